// The property commands: objects found by a path of selection texts, their
// properties read and written, and what a run leaves in the undo history.

#include "commands/CmdModifyProperty.h"
#include "commands/CmdProperty.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A molecule "Three" of atoms A1, A2, A3; A1 and A3 carry the user property "tag".
struct ThreeAtoms {
    ChemDoc doc;
    std::vector<Atom3d*> atoms;

    ThreeAtoms()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        molecule->SetLabel("Three");
        for (int i = 1; i <= 3; ++i) {
            auto* atom = new Atom3d(molecule, static_cast<ElementType>(6));
            atom->SetLabel("A" + std::to_string(i));
            atom->SetXYZ(Point3d(i, 0.5 * i, -0.25 * i));
            atoms.push_back(atom);
        }
        // Only A1 and A3 get "tag", so A2 is an object the path does find but that lacks the
        // property; the queries below are expected to skip it.
        atoms[0]->SetProperty("tag", "first", 0);
        atoms[2]->SetProperty("tag", "third", 0);
    }
};

// Two path steps separated by ';': the molecule step, then an atom step whose comma-separated
// alternatives match each of the three labels. The tests append " : name" or " : name=value" to
// make a full specification.
const char threeAtoms[] = "Molecule label=Three; Atom label=A1,label=A2,label=A3";

// A failed Do is reported as a test failure, but the result string is still returned so the caller
// can compare its text.
std::string RunQuery(Command& command, ChemDoc& doc, const char* separator)
{
    EXPECT_TRUE(command.Do(&doc));
    return command.GetResultString(separator);
}

} // namespace

// Spaces around the property name are ignored (second case). An atom step under an atom fails, as
// do a missing ':', an empty path and an unmatched label, and every failing case leaves an empty
// result string.
TEST(PropertyCommands, PathsFindTheirObjects)
{
    ThreeAtoms three;
    const struct {
        std::string specification;
        bool runs;
        const char* values; // terse, joined by "|"
    } cases[] = {
        {std::string(threeAtoms) + " : tag", true, "first|third"},
        {std::string(threeAtoms) + ":  tag  ", true, "first|third"},
        {"Atom label=A2 : label", true, "A2"},
        {"Molecule label=Three ; Atom label=A3 : tag", true, "third"},
        {"Atom label=A3 ; Atom label=A1 : tag", false, ""}, // an atom holds no atom
        {"Atom label=A1 tag", false, ""},                  // no ':'
        {" : tag", false, ""},                             // no path step
        {"Atom label=Z9 : tag", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specification);
        // A new command for each case, so no found objects or results carry over from an earlier
        // case.
        CmdGetTerseProperty command(c.specification);
        EXPECT_EQ(command.Do(&three.doc), c.runs);
        EXPECT_EQ(command.GetResultString("|"), c.values);
    }
}

TEST(PropertyCommands, QueryListsOnlyTheObjectsWithTheProperty)
{
    ThreeAtoms three;
    // Each entry gives the object's identifying path (label, id, index) and then name=value. A2
    // has no "tag", so only two entries appear.
    CmdGetProperty query(std::string(threeAtoms) + " : tag");
    // The separator goes between entries only: the expected text ends with "tag=third" and has no
    // trailing "\r\n".
    const std::string result = RunQuery(query, three.doc, "\r\n");
    EXPECT_EQ(result, "Atom label=A1 ; id=" + three.atoms[0]->GetPropertyAsString("id") + " ; index=" +
                          three.atoms[0]->GetPropertyAsString("index") + " : tag=first\r\n" +
                          "Atom label=A3 ; id=" + three.atoms[2]->GetPropertyAsString("id") + " ; index=" +
                          three.atoms[2]->GetPropertyAsString("index") + " : tag=third");
    // Without a separator, one NUL between the entries.
    CmdGetTerseProperty terse(std::string(threeAtoms) + " : tag");
    // With a null separator the entries are joined by a single NUL. The explicit length 11 (5 + 1
    // + 5) is needed because a plain literal would stop at the NUL. An empty separator gives the
    // same text (next line).
    EXPECT_EQ(RunQuery(terse, three.doc, nullptr), std::string("first\0third", 11));
    EXPECT_EQ(terse.GetResultString(""), std::string("first\0third", 11));
}

TEST(PropertyCommands, ARunListsEachObjectOnceAndIdentifiesOnTheFirstRunOnly)
{
    ThreeAtoms three;
    CmdGetTerseProperty query(std::string(threeAtoms) + " : tag");
    const std::string first = RunQuery(query, three.doc, "|");
    // A second run on the unchanged document gives the same text.
    EXPECT_EQ(RunQuery(query, three.doc, "|"), first);
    // The stored objects, even when the path would now find others.
    three.atoms[1]->SetProperty("tag", "second", 0);
    three.atoms[0]->SetLabel("renamed");
    // A1 no longer matches "label=A1" yet is still reported, and A2 now shows its new value: the
    // objects found on the first run are kept, while the property is read again on each run.
    EXPECT_EQ(RunQuery(query, three.doc, "|"), "first|second|third");
    // The copy carries the stored objects with it, so it reports the same three values.
    std::unique_ptr<Command> copy(query.Copy());
    EXPECT_EQ(RunQuery(*copy, three.doc, "|"), "first|second|third");
}

TEST(PropertyCommands, QueriesRecordNothing)
{
    // Neither query kind is run here; both are expected to be non-undoable and to ask for no view
    // update.
    for (Command* command : {static_cast<Command*>(new CmdGetProperty("Atom label=A1 : XYZ")),
                             static_cast<Command*>(new CmdGetTerseProperty("Atom label=A1 : XYZ"))}) {
        EXPECT_FALSE(command->IsUndoable());
        EXPECT_EQ(command->GetUpdateHint(), Command::updateNothing);
        delete command;
    }
}

TEST(PropertyCommands, SetCountsTheObjectsThatTookTheValue)
{
    ThreeAtoms three;
    CmdSetProperty nothing("Atom label=Z9 : label=B");
    EXPECT_FALSE(nothing.Do(&three.doc));
    // With nothing found, Do fails and the result is the count "0".
    EXPECT_EQ(nothing.GetResultString(nullptr), "0");

    CmdSetProperty set(std::string(threeAtoms) + " : X=2.5");
    ASSERT_TRUE(set.Do(&three.doc));
    EXPECT_EQ(set.GetChangeCount(), 3);
    // The result string is the change count written as text.
    EXPECT_EQ(set.GetResultString(nullptr), "3");
    // The value is read back with four decimals: "2.5000".
    EXPECT_EQ(three.atoms[1]->GetPropertyAsString("X"), "2.5000");

    // Refused everywhere: no change, no undo entry.
    CmdSetProperty refused(std::string(threeAtoms) + " : XYZ=not numbers");
    EXPECT_FALSE(refused.Do(&three.doc));
    // A null document fails, even for a command that has already run.
    EXPECT_FALSE(set.Do(nullptr));
}

// The second value is refused; the first is set and the run succeeds, so the
// change gets an undo entry whose replay gives the same document.
TEST(PropertyCommands, APartlyRefusedModifySucceedsAndReplays)
{
    ThreeAtoms three;
    // Names and values are paired by position. "nonsense" is refused for XYZ, while label and X
    // accept their values.
    std::vector<std::string> names{"label", "XYZ", "X"};
    std::vector<std::string> values{"Changed", "nonsense", "7"};
    CmdModifyProperty modify(three.atoms[1], names, values);
    EXPECT_EQ(modify.GetName(), "Modify Properties");
    // The checkpoint is taken before Do so that the stored copy can later be replayed on the
    // untouched document.
    std::unique_ptr<ChemDoc> before(three.doc.CreateCheckpoint());
    ASSERT_TRUE(modify.Do(&three.doc));
    std::vector<bool> results;
    modify.GetResults(results);
    // One result per name/value pair, in the order given.
    EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
    const std::string after = DocumentText::Describe(three.doc);

    std::unique_ptr<Command> stored(modify.Copy());
    three.doc.RestoreCheckpoint(before.get());
    ASSERT_TRUE(stored->Do(&three.doc));
    // An empty first difference means the replay produced the same description as the original
    // run.
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(three.doc), after), "");
}

TEST(PropertyCommands, AModifyThatChangesNothingFails)
{
    ThreeAtoms three;
    std::vector<std::string> one{"label"};
    std::vector<std::string> two{"a", "b"};
    std::vector<std::string> refused{"nonsense"};
    // Two names with one value: the lists differ in length, so Do fails.
    CmdModifyProperty unequal(three.atoms[0], two, one);
    EXPECT_FALSE(unequal.Do(&three.doc));
    CmdModifyProperty allRefused(three.atoms[0], one, refused);
    // With a single pair the name is singular, unlike "Modify Properties" above. This command is
    // only named, never run.
    EXPECT_EQ(allRefused.GetName(), "Modify Property");
    std::vector<std::string> xyz{"XYZ"};
    // The only pair, XYZ=nonsense, is refused, so nothing changes and Do fails.
    CmdModifyProperty refusedValue(three.atoms[0], xyz, refused);
    EXPECT_FALSE(refusedValue.Do(&three.doc));
    // A default-constructed command fails to run, yet it still reports that it modifies the
    // document.
    EXPECT_FALSE(CmdModifyProperty().Do(&three.doc));
    EXPECT_TRUE(CmdModifyProperty().ModifiesDocument());
}

TEST(PropertyCommands, CoordinatesInTheCLocaleWhateverTheUsers)
{
    // The locale name is copied into a std::string, because the pointer setlocale returns may be
    // overwritten by later setlocale calls.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ThreeAtoms three;
    CmdSetProperty set("Atom label=A2 : XYZ=1.5 -2.25 3.125");
    const bool ran = set.Do(&three.doc);
    CmdGetTerseProperty get("Atom label=A2 : XYZ");
    const bool got = get.Do(&three.doc);
    const std::string result = get.GetResultString(nullptr);
    // The locale is restored before any check, with the results held in locals, so the German
    // locale is in effect only while the commands run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(got);
    // A decimal point and four decimals for each coordinate, whatever the user's locale would
    // write.
    EXPECT_EQ(result, "1.5000 -2.2500 3.1250");
}
