// Nucleotides: purines and pyrimidines, sugar and base atoms by name, schemes,
// copies and stored forms.

#include "datamodel/molecule/NucleicAcid.h"

#include "StoredFormsSupport.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Creates an atom under parent whose element text is the label's first character, so "C1'" gives
// "C" and "P" gives "P". The full label and the position are then set, and the position defaults
// to the origin. The atom is built with the parent pointer, and the test never deletes it.
Atom3d* NewNamedAtom(Object& parent, const std::string& label, const Point3d& position = Point3d())
{
    auto* atom = new Atom3d(&parent, label.substr(0, 1).c_str());
    atom->SetLabel(label);
    atom->SetXYZ(position);
    return atom;
}

} // namespace

// One-letter and three-letter codes both count. A trailing "3'" or "5'" on a code, as in "G3'" or
// "U5'", still counts. "1MA", "PSU" and "UNK" are neither kind.
TEST(NucleicAcid, TellsPurinesFromPyrimidinesByType)
{
    const struct {
        const char* name;
        bool purine;
        bool pyrimidine;
    } cases[] = {
        {"ADE", true, false}, {"G3'", true, false},  {"T", false, true},   {"CYT", false, true},
        {"U5'", false, true}, {"1MA", false, false}, {"PSU", false, false}, {"UNK", false, false},
    };
    for (const auto& test : cases) {
        // A fresh residue for each row keeps one row's type from carrying into the next.
        NucleicAcid residue;
        residue.SetType(test.name);
        EXPECT_EQ(residue.IsPurine(), test.purine) << test.name;
        EXPECT_EQ(residue.IsPyrimidine(), test.pyrimidine) << test.name;
    }
}

// For each prefix the labels prefix+"P", prefix+"*" and prefix+"'" are added in that order. After
// each addition the finder returns the atom just added, not the earlier ones.
TEST(NucleicAcid, FindsSugarAtomsUnderAnyOfTheirThreeNames)
{
    using Finder = std::function<Atom3d*(const NucleicAcid&)>;
    const struct {
        const char* prefix;
        Finder find;
    } sugar[] = {
        {"C1", &NucleicAcid::GetC1Prime}, {"C2", &NucleicAcid::GetC2Prime}, {"C3", &NucleicAcid::GetC3Prime},
        {"C4", &NucleicAcid::GetC4Prime}, {"O4", &NucleicAcid::GetO4Prime}, {"C5", &NucleicAcid::GetC5Prime},
    };
    for (const auto& atom : sugar) {
        SCOPED_TRACE(atom.prefix);
        NucleicAcid residue;
        (new Object(&residue))->SetLabel(std::string(atom.prefix) + "'");
        // A plain Object labelled like the sugar atom is not returned, so the finder answers only
        // with Atom3d children.
        EXPECT_EQ(atom.find(residue), nullptr);
        Atom3d* p = NewNamedAtom(residue, std::string(atom.prefix) + "P");
        EXPECT_EQ(atom.find(residue), p);
        Atom3d* star = NewNamedAtom(residue, std::string(atom.prefix) + "*");
        EXPECT_EQ(atom.find(residue), star);
        Atom3d* prime = NewNamedAtom(residue, std::string(atom.prefix) + "'");
        EXPECT_EQ(atom.find(residue), prime);
    }
}

TEST(NucleicAcid, FindsBaseAndPhosphateAtomsByName)
{
    using Finder = std::function<Atom3d*(const NucleicAcid&)>;
    const struct {
        const char* label;
        Finder find;
    } base[] = {
        {"C1", &NucleicAcid::GetC1}, {"C2", &NucleicAcid::GetC2}, {"C3", &NucleicAcid::GetC3},
        {"C4", &NucleicAcid::GetC4}, {"C5", &NucleicAcid::GetC5}, {"C6", &NucleicAcid::GetC6},
        {"C8", &NucleicAcid::GetC8}, {"N1", &NucleicAcid::GetN1}, {"N3", &NucleicAcid::GetN3},
        {"N7", &NucleicAcid::GetN7}, {"N9", &NucleicAcid::GetN9}, {"P", &NucleicAcid::GetP},
    };
    // One residue serves every row, so atoms from earlier rows stay present and each finder has to
    // pick its own label from among them.
    NucleicAcid residue;
    for (const auto& atom : base)
        EXPECT_EQ(atom.find(residue), nullptr) << atom.label;
    for (const auto& atom : base) {
        // A primed decoy such as "C1'" goes in before the exact label, so GetC1 must not take the
        // sugar's C1' for the base's C1.
        NewNamedAtom(residue, std::string(atom.label) + "'");
        Atom3d* found = NewNamedAtom(residue, atom.label);
        EXPECT_EQ(atom.find(residue), found) << atom.label;
    }
}

TEST(NucleicAcid, KeepsItsSchemeAndColoursThroughObject)
{
    TreeRoot root;
    auto* chain = new NucleicAcidChain(&root);
    // This first residue takes index 0, so the residue under test has index 1 in the chain.
    new NucleicAcid(chain);
    auto* residue = new NucleicAcid(chain);
    residue->SetType("A");
    std::vector<std::string> schemes;
    // Only one scheme name is offered, that of the chain class.
    EXPECT_EQ(residue->GetColorSchemes(schemes), 1);
    EXPECT_EQ(schemes, std::vector<std::string>{"NucleicAcidChain"});
    residue->SetColorScheme("");
    // With an empty scheme name the residue answers red, 255 0 0.
    EXPECT_EQ(residue->GetColor(), Color(255, 0, 0));
    // The residue's index in the chain picks the colour.
    residue->SetColorScheme("NucleicAcid");
    EXPECT_EQ(residue->GetColorScheme(), "NucleicAcid");
    EXPECT_EQ(residue->GetColor(), Color(0, 255, 255));
}

TEST(NucleicAcid, PutsItsLabelBesideItsPhosphorus)
{
    NucleicAcid residue;
    // Without a phosphorus the label sits at the offset (0.5, 0.3, 0) from the origin. The N1 atom
    // added next, at (4, 4, 4), does not move it; only P does.
    PointExpectations::ExpectPointNear(residue.GetAnnotationXYZ(), Point3d(0.5, 0.3, 0));
    NewNamedAtom(residue, "N1", Point3d(4, 4, 4));
    Atom3d* phosphorus = NewNamedAtom(residue, "P", Point3d(1, 2, 3));
    PointExpectations::ExpectPointNear(residue.GetAnnotationXYZ(),
                                       phosphorus->GetAnnotationXYZ() + Point3d(0.5, 0.3, 0));
}

TEST(NucleicAcid, CopiesAndStoredFormsKeepTemplateAndSchemeName)
{
    auto root = std::make_unique<Object>();
    auto* residue = new NucleicAcid(root.get());
    residue->SetType("G");
    residue->SetColorScheme("Custom");
    // The tree copy is taken before the stored forms are read. The unique_ptr owns the copy, while
    // the residue stays under root.
    const std::unique_ptr<Object> copy(residue->TreeCopy());
    const StoredFormsTest::ReadBack read(*root);
    std::vector<Object*> backs = read.FirstChildren();
    // The stored forms read back as two first children, and the copy joins them so all three pass
    // the same checks.
    ASSERT_EQ(backs.size(), 2u);
    backs.push_back(copy.get());
    for (const Object* back : backs) {
        // The ASSERT ends the test before the static_cast below could act on an object of another
        // class.
        ASSERT_TRUE(back->IsA(NucleicAcid::classType));
        // The stored forms keep the kind: a guanosine reads back under the
        // pool's first name for it.
        EXPECT_EQ(static_cast<const NucleicAcid*>(back)->GetType(), ResidueStuff::Guanosine);
        EXPECT_EQ(back->GetColorScheme(), "Custom");
    }
}
