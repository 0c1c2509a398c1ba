// Tethers: which selections make one, the numbers and lines drawn, the
// property, and the tether's life as tethered objects go.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

struct ThreeMolecules {
    TreeRoot root;
    // atoms[m][0] and atoms[m][1] are molecule m's two chain atoms.
    std::vector<std::vector<Atom3d*>> atoms;

    ThreeMolecules()
    {
        for (int m = 0; m < 3; ++m) {
            auto* molecule = new Molecule(&root);
            atoms.push_back(NewChain(*molecule, 2));
            // Each molecule is moved 5 further along y than the one before, so molecule m's atoms
            // sit 5*m from the first molecule's.
            for (Atom3d* atom : atoms.back())
                atom->SetXYZ(atom->GetXYZ() + Point3d(0, 5.0 * m, 0));
        }
    }
    // The first atom of each of the first count molecules.
    OrdCollection FirstAtoms(int count) const
    {
        OrdCollection selection;
        for (int m = 0; m < count; ++m)
            selection.Add(atoms[static_cast<size_t>(m)][0]);
        return selection;
    }
};

TEST(TupleMonitor, CanCreateFromOneObjectPerMolecule)
{
    ThreeMolecules three;
    const auto& atoms = three.atoms;
    OrdCollection oneMolecule;
    oneMolecule.Add(atoms[0][0]);
    oneMolecule.Add(atoms[0][1]);
    OrdCollection bondAndAtom;
    bondAndAtom.Add(atoms[0][0]->FindBond(atoms[0][1]));
    bondAndAtom.Add(atoms[1][0]);
    OrdCollection withPlainObject = three.FirstAtoms(1);
    withPlainObject.Add(new Geometric(&three.root));
    // Each row holds its own copy of a selection; CanCreate is true only for one atom in each of
    // two or more molecules.
    const struct {
        const char* what;
        OrdCollection selection;
        bool can;
    } rows[] = {
        {"two atoms of one molecule", oneMolecule, false},
        {"one atom in each of two", three.FirstAtoms(2), true},
        {"one atom in each of three", three.FirstAtoms(3), true},
        {"a bond of one and an atom of another", bondAndAtom, false},
        {"one atom", three.FirstAtoms(1), false},
        {"an atom and a plain object", withPlainObject, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TupleMonitor::CanCreate(row.selection), row.can) << row.what;
}

TEST(TupleMonitor, DrawsItsNumberAtEachObjectAndLinesWhenAsked)
{
    ThreeMolecules three;
    // The tether takes the first atom of each molecule, and SetID(7) sets the number drawn at each
    // of them.
    auto* tether = new TupleMonitor(&three.root, three.FirstAtoms(3));
    tether->SetID(7);
    EXPECT_EQ(tether->GetCommonName(), "Tether");
    ASSERT_EQ(tether->GetNumItemsMonitoring(), 3);
    DisplayList3D numbers;
    // With lines off, Display draws one number per object and no line.
    tether->Display(numbers);
    ASSERT_EQ(numbers.GetNumText3D(), 3);
    EXPECT_EQ(numbers.GetNumLines(), 0);
    const Atom3d* first = three.atoms[0][0];
    for (int i = 0; i < 3; ++i) {
        const Text3DPrimitive& label = numbers.GetText3D(i);
        EXPECT_STREQ(label.GetText(), "7");
        EXPECT_EQ(label.GetPosition(), three.atoms[static_cast<size_t>(i)][0]->GetXYZ());
        // Each label's z offset equals the distance from the first atom to that atom's annotation
        // point.
        EXPECT_FLOAT_EQ(static_cast<float>(label.GetZOffset()),
                        static_cast<float>(Distance(first->GetXYZ(), first->GetAnnotationXYZ())));
        EXPECT_EQ(label.GetColor(), Color(50, 255, 50, 0));
        EXPECT_EQ(label.GetSize(), 12);
    }

    ASSERT_TRUE(tether->SetPropertyFromString("Show lines", "TRUE"));
    three.atoms[2][0]->SetInvisible(false);
    DisplayList3D lines;
    tether->Display(lines);
    // The hidden atom has no number and no line; the first has a line of length 0.
    EXPECT_EQ(lines.GetNumText3D(), 2);
    ASSERT_EQ(lines.GetNumLines(), 2);
    EXPECT_EQ(lines.GetLine(0).GetEnd1(), first->GetXYZ());
    EXPECT_EQ(lines.GetLine(0).GetEnd2(), first->GetXYZ());
    EXPECT_EQ(lines.GetLine(1).GetEnd2(), three.atoms[1][0]->GetXYZ());
}

TEST(TupleMonitor, LivesWhileItHoldsTwoObjects)
{
    ThreeMolecules three;
    auto* ofThree = new TupleMonitor(&three.root, three.FirstAtoms(3));
    const uint32_t three_oid = ofThree->GetOID();
    OrdCollection pair;
    pair.Add(three.atoms[0][1]);
    pair.Add(three.atoms[1][1]);
    const uint32_t two_oid = (new TupleMonitor(&three.root, pair))->GetOID();
    // Deleting the third molecule takes its atom from the three-atom tether, which keeps two
    // objects and stays alive; the pair is untouched.
    delete three.atoms[2][0]->GetParent();
    ASSERT_NE(Base::GetObject(three_oid), nullptr);
    EXPECT_EQ(ofThree->GetNumItemsMonitoring(), 2);
    EXPECT_NE(Base::GetObject(two_oid), nullptr);
    // The pair is left with one object, so it is deleted and its identifier no longer finds an
    // object; the other tether still holds two.
    delete three.atoms[1][1];
    EXPECT_EQ(Base::GetObject(two_oid), nullptr);
    EXPECT_NE(Base::GetObject(three_oid), nullptr);
}

TEST(TupleMonitor, WithFewerThanTwoObjectsItDrawsNothing)
{
    ThreeMolecules three;
    auto* tether = new TupleMonitor(&three.root, three.FirstAtoms(1));
    ASSERT_EQ(tether->GetNumItemsMonitoring(), 1);
    // Lines are turned on, yet a tether of one object still draws neither numbers nor lines.
    tether->SetDisplayLines(true);
    DisplayList3D list;
    tether->Display(list);
    EXPECT_EQ(list.GetNumText3D() + list.GetNumLines(), 0);
    // A default-constructed tether monitors nothing; NormalDisplay on it adds nothing, so the
    // list's totals stay 0.
    TupleMonitor empty;
    empty.NormalDisplay(list);
    EXPECT_EQ(list.GetNumText3D() + list.GetNumLines(), 0);
}

TEST(TupleMonitor, TheShowLinesProperty)
{
    const struct {
        const char* text;
        bool on;
    } rows[] = {{"y", true}, {"Yes", true}, {"True", true}, {"true", true},
                {"no", false}, {"1", false}, {"", false}, {"Truer", false}};
    for (const auto& row : rows) {
        TupleMonitor tether;
        // Each row starts from the opposite state, so every row shows the setting change.
        tether.SetDisplayLines(!row.on);
        // The property name is matched without regard to case, and the call succeeds for every
        // value text.
        EXPECT_TRUE(tether.SetPropertyFromString("show LINES", row.text));
        EXPECT_EQ(tether.GetDisplayLines(), row.on) << row.text;
        EXPECT_EQ(tether.GetPropertyAsString("Show lines"), row.on ? "True" : "False");
    }
    TupleMonitor tether;
    // An empty property name is refused.
    EXPECT_FALSE(tether.SetPropertyFromString("", "y"));
    ObjectProperty::Array properties;
    tether.GetProperties(properties);
    ASSERT_FALSE(properties.empty());
    // Show lines is the last property listed, and it is a writable boolean.
    EXPECT_EQ(properties.back().GetName(), "Show lines");
    EXPECT_TRUE(properties.back().IsWritable());
    EXPECT_EQ(properties.back().GetPropertyType(), ObjectProperty::BooleanProperty);
    EXPECT_EQ(tether.GetPropertyAsObjectProperty("Show Lines").GetStringValue(), "False");
}

TEST(TupleMonitor, BothStoredFormsKeepTheLines)
{
    Object root;
    auto* first = new Molecule(&root);
    auto* second = new Molecule(&root);
    OrdCollection selection;
    selection.Add(NewAtom(*first, "C"));
    selection.Add(NewAtom(*second, "C", 3, 0, 0));
    auto* tether = new TupleMonitor(&root, selection);
    tether->SetDisplayLines(true);

    StoredFormsTest::ReadBack read(root);
    // ReadBack gives one root per stored form, two in all.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 3);
        // Children 0 and 1 are the molecules and child 2 is the tether, in the order they were
        // created.
        auto* readTether = static_cast<TupleMonitor*>(copy->GetChild(2));
        ASSERT_TRUE(readTether->IsA(TupleMonitor::classType));
        EXPECT_TRUE(readTether->GetDisplayLines());
        EXPECT_EQ(readTether->GetNumItemsMonitoring(), 2);
        EXPECT_EQ(readTether->GetColor(), Color(50, 255, 50, 0));
        // Deleting the first molecule leaves the tether with one object, so it goes too and only
        // the second molecule remains.
        delete copy->GetChild(0);
        EXPECT_EQ(copy->GetNumChildren(), 1) << "the tether went with an object of two";
    }
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    // The keyed form stores the lines flag under its own key.
    EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text("TupleMonitor Display Lines")), std::string::npos);
}

} // namespace
} // namespace Orlun_MolecularDataModel
