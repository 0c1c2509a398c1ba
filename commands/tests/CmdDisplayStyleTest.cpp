/*
 * Tests the CmdDisplayStyle base shared by the style commands. It covers script lines parsed by
 * each subclass's Create, the ParseStyle split, and the defined flags with their Set and Undefine
 * rules. It also covers sub-commands: Do runs the head's Execute and then each sub-command, and
 * all must succeed. Copies, assignment and Merge own copies of their sub-commands, the checkpoint
 * wish rises to the strongest part, and scheme lists are built and appended. CountingStyle counts
 * Execute calls through a shared int, so a head and its sub-command copies add to one total.
 */
#include "commands/CmdDisplayStyle.h"
#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/CmdDisplayStyleSurface.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Counts its Executes and answers as told; exposes the protected helpers.
class CountingStyle : public CmdDisplayStyle {
public:
    // m_runs is a pointer, so copies made by Copy or by adding a sub-command still count into the
    // same int.
    explicit CountingStyle(int* runs, bool result = true) : m_runs(runs), m_result(result) {}
    Command* Copy() const override { return new CountingStyle(*this); }
    bool Execute(ChemDoc*) override
    {
        ++*m_runs;
        return m_result;
    }
    using CmdDisplayStyle::BuildSchemeList;
    using CmdDisplayStyle::MakeSchemeList;
    using CmdDisplayStyle::ParseStyle;

private:
    int* m_runs;
    bool m_result;
};

// A command whose copy fails.
class NoCopy : public CountingStyle {
public:
    using CountingStyle::CountingStyle;
    // Returning null here lets the tests show that AddDisplayStyleCommand refuses a command it
    // cannot copy.
    Command* Copy() const override { return nullptr; }
};

struct Defined {
    bool style;
    long styleValue;
    bool color;
    bool scheme;
    std::string schemeName;
};

Defined DefinedOf(const Command* command)
{
    // Assumes the command is a CmdDisplayStyle; each case asserts a non-null command before
    // calling this.
    const auto* style = dynamic_cast<const CmdDisplayStyle*>(command);
    return {style->IsStyleDefined(), style->GetStyle(), style->IsColorDefined(), style->IsSchemeDefined(),
            style->GetScheme()};
}

} // namespace

TEST(CmdDisplayStyle, ScriptLines)
{
    const struct {
        Command* (*create)(const char*);
        const char* args;
        Defined expected;
    } cases[] = {
        {&CmdDisplayStyleAtom::Create, "Stick", {true, 2, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "stick", {true, 2, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "Stick 3", {true, 2, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "SCALEDBALLANDSTICKSINGLE", {true, 10, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "Off", {true, 0, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "ColorScheme Element", {false, 0, false, true, "Element"}},
        {&CmdDisplayStyleAtom::Create, " Line", {false, 0, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "Sticks", {false, 0, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, "", {false, 0, false, false, ""}},
        {&CmdDisplayStyleAtom::Create, nullptr, {false, 0, false, false, ""}},
        {&CmdDisplayStyleAminoAcidChain::Create, "Tube", {true, 5, false, true, "Secondary Type"}},
        {&CmdDisplayStyleAminoAcidChain::Create, "calphawire extra", {true, 7, false, true, "Secondary Type"}},
        {&CmdDisplayStyleAminoAcidChain::Create, "ColorScheme Residue", {false, 0, false, true, "Residue"}},
        {&CmdDisplayStyleAminoAcidChain::Create, "ColorScheme", {false, 0, false, true, "Secondary Type"}},
        {&CmdDisplayStyleAminoAcidChain::Create, " Tube", {false, 0, false, true, "Tube"}},
        {&CmdDisplayStyleNucleicAcidChain::Create, "Ladder", {true, 1, true, true, "Residue"}},
        {&CmdDisplayStyleNucleicAcidChain::Create, "ColorScheme base", {false, 0, false, true, "Base Type"}},
        {&CmdDisplayStyleNucleicAcidChain::Create, "ColorScheme Residue", {false, 0, false, true, "Residue"}},
        {&CmdDisplayStyleNucleicAcidChain::Create, "Helix", {false, 0, true, true, "Residue"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args == nullptr ? "null" : c.args);
        std::unique_ptr<Command> command(c.create(c.args));
        ASSERT_NE(command, nullptr);
        const Defined got = DefinedOf(command.get());
        EXPECT_EQ(got.style, c.expected.style);
        // The style value is only compared when defined, since an undefined style's value is not
        // fixed.
        if (got.style) {
            EXPECT_EQ(got.styleValue, c.expected.styleValue);
        }
        EXPECT_EQ(got.color, c.expected.color);
        EXPECT_EQ(got.scheme, c.expected.scheme);
        EXPECT_EQ(got.schemeName, c.expected.schemeName);
    }
    std::unique_ptr<Command> ladder(CmdDisplayStyleNucleicAcidChain::Create("Ladder"));
    EXPECT_EQ(dynamic_cast<CmdDisplayStyle&>(*ladder).GetColor(), Color(0, 255, 0));
}

TEST(CmdDisplayStyle, ParseStyleSplitsAtTheFirstBlank)
{
    const struct {
        const char* text;
        const char* word;
        const char* rest;
    } cases[] = {{"Stick 3", "Stick", "3"},
                 {"ColorScheme  Base Type", "ColorScheme", " Base Type"},
                 {" Line", "", "Line"},
                 {"Line", "Line", "kept"},
                 {nullptr, "", "kept"}};
    for (const auto& c : cases) {
        std::string word = "old";
        std::string rest = "kept";
        CountingStyle::ParseStyle(c.text, word, rest);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(CmdDisplayStyle, DefinedFlags)
{
    int runs = 0;
    CountingStyle command(&runs);
    EXPECT_FALSE(command.IsStyleDefined());
    EXPECT_FALSE(command.IsColorDefined());
    EXPECT_FALSE(command.IsSchemeDefined());
    // The base colour starts as green while undefined.
    EXPECT_EQ(command.GetColor(), Color(0, 255, 0));

    command.SetColor(Color(1, 2, 3));
    command.SetScheme("Element");
    EXPECT_FALSE(command.IsColorDefined()); // a scheme undefines the colour
    EXPECT_TRUE(command.IsSchemeDefined());
    command.SetColor(Color(1, 2, 3));
    EXPECT_TRUE(command.IsColorDefined()); // a colour keeps the scheme
    EXPECT_TRUE(command.IsSchemeDefined());

    command.SetStyle(4);
    command.UndefineStyle();
    EXPECT_FALSE(command.IsStyleDefined());
    // Undefining keeps the stored value: style 4 and colour (1, 2, 3) stay readable.
    EXPECT_EQ(command.GetStyle(), 4);
    command.UndefineColor();
    EXPECT_FALSE(command.IsColorDefined());
    EXPECT_EQ(command.GetColor(), Color(1, 2, 3));
    command.UndefineScheme();
    EXPECT_FALSE(command.IsSchemeDefined());

    // The protein class keeps the colour beside a scheme and ignores "Custom".
    CmdDisplayStyleAminoAcidChain protein;
    // Protein commands start with a scheme defined.
    EXPECT_TRUE(protein.IsSchemeDefined());
    protein.SetColor(Color(1, 2, 3));
    protein.SetScheme("Residue");
    EXPECT_TRUE(protein.IsColorDefined());
    protein.SetScheme("custom");
    // The lowercase "custom" undefines the scheme.
    EXPECT_FALSE(protein.IsSchemeDefined());
    protein.SetScheme("Residue");
    protein.UndefineScheme();
    EXPECT_FALSE(protein.IsSchemeDefined());
    // UndefineScheme keeps the name "Residue".
    EXPECT_EQ(protein.GetScheme(), "Residue");
}

TEST(CmdDisplayStyle, SubCommandsRunTheirExecuteAndAllMustSucceed)
{
    for (const bool secondSucceeds : {true, false}) {
        int runs = 0;
        CountingStyle head(&runs);
        // The temporaries die right after the call, so the head must keep copies. Do runs the head
        // and both subs, 3 runs, and fails when the second fails. Execute runs the head alone.
        EXPECT_TRUE(head.AddDisplayStyleCommand(std::make_unique<CountingStyle>(&runs, secondSucceeds).get()));
        EXPECT_TRUE(head.AddDisplayStyleCommand(std::make_unique<CountingStyle>(&runs).get()));
        EXPECT_EQ(head.Do(nullptr), secondSucceeds);
        EXPECT_EQ(runs, 3);
        // Execute alone skips the sub-commands.
        runs = 0;
        EXPECT_TRUE(head.Execute(nullptr));
        EXPECT_EQ(runs, 1);
    }
}

TEST(CmdDisplayStyle, CopiesOwnTheirSubCommands)
{
    int runs = 0;
    auto head = std::make_unique<CountingStyle>(&runs);
    head->AddDisplayStyleCommand(std::make_unique<CountingStyle>(&runs).get());
    // Neither a command whose Copy fails nor null is added, so exactly one sub-command remains.
    EXPECT_FALSE(head->AddDisplayStyleCommand(std::make_unique<NoCopy>(&runs).get()));
    EXPECT_FALSE(head->AddDisplayStyleCommand(nullptr));
    ASSERT_EQ(head->GetNumSubCommands(), 1);

    std::unique_ptr<Command> copy(head->Copy());
    CountingStyle assigned(&runs);
    assigned = *head;
    // Both the copy and the assigned object still run after the original is gone; each Do counts
    // head plus sub, 2 + 2 = 4.
    head.reset();
    assigned = assigned; // self-assignment keeps the sub-commands
    EXPECT_EQ(assigned.GetNumSubCommands(), 1);
    EXPECT_TRUE(copy->Do(nullptr));
    EXPECT_TRUE(assigned.Do(nullptr));
    EXPECT_EQ(runs, 4);
}

TEST(CmdDisplayStyle, MergeAppendsTheNewerCommandAndItsSubCommands)
{
    int runs = 0;
    CountingStyle older(&runs);
    CountingStyle newer(&runs);
    newer.AddDisplayStyleCommand(std::make_unique<CountingStyle>(&runs).get());
    // Merge adds newer as sub-command 0 without its subs, then adds newer's sub as a second entry;
    // newer keeps its own. Do then runs older plus 2 subs, 3 runs.
    ASSERT_TRUE(older.Merge(&newer));
    ASSERT_EQ(older.GetNumSubCommands(), 2);
    EXPECT_EQ(dynamic_cast<const CmdDisplayStyle*>(older.GetSubCommand(0))->GetNumSubCommands(), 0);
    EXPECT_EQ(newer.GetNumSubCommands(), 1);
    EXPECT_TRUE(older.Do(nullptr));
    EXPECT_EQ(runs, 3);
}

TEST(CmdDisplayStyle, CarrierWantsTheStrongestCheckpointOfItsParts)
{
    CmdDisplayStyleAtom carrier;
    EXPECT_EQ(carrier.WantsCheckpoint(), Command::noCheckpoint);
    const CmdDisplayStyleSurface surface;
    // Adding a surface command raises the atom command from no checkpoint to wantsCheckpoint, and
    // Copy keeps that.
    ASSERT_TRUE(carrier.AddDisplayStyleCommand(&surface));
    EXPECT_EQ(carrier.WantsCheckpoint(), Command::wantsCheckpoint);
    const std::unique_ptr<Command> copy(carrier.Copy());
    EXPECT_EQ(copy->WantsCheckpoint(), Command::wantsCheckpoint);
}

TEST(CmdDisplayStyle, SchemeLists)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    new Atom3d(molecule, "C");
    new Atom3d(molecule, "C");
    int runs = 0;
    CountingStyle command(&runs);
    command.GetSchemeList().push_back("Old");
    // MakeSchemeList appends the atoms' schemes after the existing "Old" entry instead of
    // replacing it.
    command.MakeSchemeList(&root, Atom::classType, Atom3d::classType);
    std::vector<std::string> atomSchemes;
    molecule->GetChild(0)->GetColorSchemes(atomSchemes);
    ASSERT_FALSE(atomSchemes.empty());
    std::vector<std::string> expected = {"Old"};
    expected.insert(expected.end(), atomSchemes.begin(), atomSchemes.end());
    EXPECT_EQ(command.GetSchemeList(), expected);

    // The prototypes have no parent to add its schemes.
    std::vector<std::string> built;
    CountingStyle::BuildSchemeList(&root, Atom::classType, built);
    EXPECT_EQ(built, (std::vector<std::string>{"Element", "Parent Color", "Charge"}));
    built.clear();
    // For molecules, the built list equals the schemes an actual molecule reports.
    CountingStyle::BuildSchemeList(&root, Molecule::classType, built);
    std::vector<std::string> moleculeSchemes;
    molecule->GetColorSchemes(moleculeSchemes);
    EXPECT_EQ(built, moleculeSchemes);
}
