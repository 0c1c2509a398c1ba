/*
 * Tests how CmdDisplayStyleAtom applies style, colour and sizes to atoms, and which atoms it
 * picks: the selected ones, otherwise all visible ones. Sizes are clamped when applied, both to
 * the atoms and to the class-wide defaults. The tests also cover the validation bounds, how
 * SetInitialValues reads the values that every applicable atom shares, and when the command is
 * suitable. The fixture gives each test three carbons drawn as Line in one molecule.
 */
#include "commands/CmdDisplayStyleAtom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/AtomSizeDefaults.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Three carbons in one molecule, and the atom size defaults kept.
class AtomStyle : public testing::Test {
protected:
    AtomStyle()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        for (int i = 0; i < 3; ++i) {
            // Atoms are made here from the element symbol string rather than an ElementType.
            atoms.push_back(new Atom3d(molecule, "C"));
            atoms.back()->SetDisplayStyle(Atom::Line);
        }
    }

    ChemDoc doc;
    std::vector<Atom3d*> atoms;

private:
    AtomSizeDefaults m_defaults;
};

} // namespace

TEST_F(AtomStyle, ChangesTheSelectedOrAllVisibleAtomsNeverHiddenOnes)
{
    // In this test atoms[2] is the hidden atom.
    atoms[2]->SetInvisible(false);
    CmdDisplayStyleAtom command;
    command.SetStyle(Atom::Stick);
    // Only atom 0 is selected, so only atom 0 takes Stick.
    atoms[0]->Select(false);
    EXPECT_TRUE(command.Execute(&doc));
    EXPECT_EQ(atoms[0]->GetDisplayStyle(), Atom::Stick);
    EXPECT_EQ(atoms[1]->GetDisplayStyle(), Atom::Line);

    // With the selection cleared, every visible atom takes the style; hidden atoms[2] keeps Line.
    doc.GetTreeRoot()->UnSelect(true);
    EXPECT_TRUE(command.Execute(&doc));
    EXPECT_EQ(atoms[1]->GetDisplayStyle(), Atom::Stick);
    EXPECT_EQ(atoms[2]->GetDisplayStyle(), Atom::Line);

    atoms[2]->Select(false); // hidden and selected: nothing applies
    // Execute still reports success when no atom takes the style.
    EXPECT_TRUE(command.Execute(&doc));
    EXPECT_EQ(atoms[2]->GetDisplayStyle(), Atom::Line);
}

TEST_F(AtomStyle, AColourWinsOverAScheme)
{
    CmdDisplayStyleAtom command;
    // The scheme is set before the colour, so both stay defined; the atoms end with the colour.
    command.SetScheme("Charge");
    command.SetColor(Color(10, 20, 30));
    command.Execute(&doc);
    for (const Atom3d* atom : atoms)
        EXPECT_EQ(atom->GetColor(), Color(10, 20, 30));
}

TEST_F(AtomStyle, SizesGoToAtomsAndDefaultsClampedToWhatAnAtomHolds)
{
    CmdDisplayStyleAtom command;
    // 3.0 is above the valid CPK range, which ends at 2.55. The command keeps 3.0, and only
    // Execute clamps it.
    command.SetCPKScale(3.0f);
    command.SetBallSize(0.5f);
    EXPECT_FLOAT_EQ(command.GetCPKScale(), 3.0f); // stored as given
    EXPECT_TRUE(command.Execute(&doc));
    // Hundredths truncated: 2.55f keeps 254.
    EXPECT_NEAR(atoms[0]->GetCPKScale(), 2.55, 0.011);
    EXPECT_NEAR(atoms[0]->GetBallSize(), 0.5, 1e-6);
    // Execute also writes the clamped values to the Atom3d class defaults, which is why the
    // fixture keeps the defaults.
    EXPECT_NEAR(Atom3d::GetCPKScaleDefault(), 2.55, 0.011);
    EXPECT_NEAR(Atom3d::GetBallSizeDefault(), 0.5, 1e-6);
}

TEST_F(AtomStyle, ASizeWithNoAtomsStillSetsTheDefault)
{
    // A document with no atoms still succeeds and still updates the stick radius default.
    ChemDoc empty;
    CmdDisplayStyleAtom command;
    command.SetStickSize(0.35f);
    EXPECT_TRUE(command.Execute(&empty));
    EXPECT_NEAR(Atom3d::GetStickRadiusDefault(), 0.35, 0.011);
}

TEST(AtomStyleBounds, Validate)
{
    const CmdDisplayStyleAtom command;
    // Each case calls one const validator through a member-function pointer. The table pins the
    // bounds: CPK scale accepts 0.1 and 2.55 but not 0.05 or 3.0; ball size accepts 2.0 but not
    // 3.0; stick size accepts 1.0 but not 1.01.
    const struct {
        bool (CmdDisplayStyleAtom::*validate)(double) const;
        double value;
        bool valid;
    } cases[] = {
        {&CmdDisplayStyleAtom::ValidateCPKScale, 0.1, true},   {&CmdDisplayStyleAtom::ValidateCPKScale, 2.55, true},
        {&CmdDisplayStyleAtom::ValidateCPKScale, 3.0, false},  {&CmdDisplayStyleAtom::ValidateCPKScale, 0.05, false},
        {&CmdDisplayStyleAtom::ValidateBallSize, 2.0, true},   {&CmdDisplayStyleAtom::ValidateBallSize, 3.0, false},
        {&CmdDisplayStyleAtom::ValidateStickSize, 1.0, true},  {&CmdDisplayStyleAtom::ValidateStickSize, 1.01, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ((command.*c.validate)(c.value), c.valid) << c.value;
}

TEST_F(AtomStyle, InitialValuesAreWhatAllApplicableAtomsShare)
{
    const struct {
        float second;
        bool defined;
    } cases[] = {{0.40f, true}, {0.405f, true}, {0.42f, false}};
    for (const auto& c : cases) {
        for (Atom3d* atom : atoms)
            atom->SetBallSize(0.40f);
        atoms[1]->SetBallSize(c.second);
        CmdDisplayStyleAtom command;
        command.SetInitialValues(doc.GetTreeRoot());
        EXPECT_EQ(command.IsBallSizeDefined(), c.defined) << c.second;
        if (c.defined) {
            EXPECT_NEAR(command.GetBallSize(), 0.40, 1e-6);
        }
        // All three atoms share Line and a colour but no scheme, while the scheme list is still
        // filled.
        EXPECT_TRUE(command.IsStyleDefined());
        EXPECT_EQ(command.GetStyle(), Atom::Line);
        EXPECT_TRUE(command.IsColorDefined());
        EXPECT_FALSE(command.IsSchemeDefined());
        EXPECT_FALSE(command.GetSchemeList().empty());
    }
    // Giving one atom a different style and colour undefines both, while the CPK scale they all
    // share stays defined.
    atoms[2]->SetDisplayStyle(Atom::CPK);
    atoms[2]->SetColor(Color(1, 1, 1));
    CmdDisplayStyleAtom command;
    command.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(command.IsStyleDefined());
    EXPECT_FALSE(command.IsColorDefined());
    EXPECT_TRUE(command.IsCPKScaleDefined());
}

TEST_F(AtomStyle, IsSuitable)
{
    CmdDisplayStyleAtom command;
    EXPECT_TRUE(command.IsSuitable(&doc));
    // Selecting the molecule, which is not an atom, leaves nothing to apply to.
    doc.GetTreeRoot()->GetChild(0)->Select(false); // the molecule alone
    EXPECT_FALSE(command.IsSuitable(&doc));
    ChemDoc empty;
    EXPECT_FALSE(command.IsSuitable(&empty));
}
