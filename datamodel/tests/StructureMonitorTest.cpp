// Structure monitors: the valence rules atom by atom, the rings and labels
// drawn, the counts and flags as properties, and both stored forms.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// The three outcomes a row can expect: no ring at the atom, red rings (Over), or rings of any
// other colour (Under).
enum Mark { None, Over, Under };

// How the drawing marks the atom: by the colour of the rings around it.
Mark MarkOf(const DisplayList3D& list, const Atom3d* atom)
{
    // Starts as None, so an atom with no arc centred exactly on its coordinates reads as unmarked.
    Mark mark = None;
    // Every arc whose centre equals the atom's position sets the mark from its colour: red gives
    // Over and any other colour gives Under. When several arcs match, the last one decides.
    for (int i = 0; i < list.GetNumArcs(); ++i)
        if (list.GetArc(i).GetCenter() == atom->GetXYZ())
            mark = list.GetArc(i).GetColor() == Color::Red() ? Over : Under;
    return mark;
}

// The rule that adds and deletes hydrogens: an atom marked lacks hydrogens
// that adding hydrogens would give it, or has valence in excess.
TEST(StructureMonitor, TheValenceRules)
{
    // Each row gives the tested atom's element, the types of the bonds it gets to fresh atoms of
    // element `neighbour`, a formal charge (0 leaves it unset), whether the "nLP" property is set,
    // and the mark the drawing must show.
    const struct {
        const char* what;
        const char* element;
        std::vector<Bond::BondType> bonds;
        const char* neighbour;
        int charge;
        bool lonePairMark;
        Mark mark;
    } rows[] = {
        {"nitrogen with four bonds", "N", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "C", 0, false, Over},
        {"the same charged +1", "N", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "C", 1, false, None},
        {"the same marked nLP", "N", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "C", 0, true, None},
        {"oxygen with two bonds", "O", {Bond::Single, Bond::Single}, "C", 0, false, None},
        // 4.5: half an aromatic bond is no valence in excess.
        {"carbon in three aromatic rings", "C", {Bond::Aromatic, Bond::Aromatic, Bond::Aromatic}, "C", 0, false, None},
        {"aromatic and single", "C", {Bond::Aromatic, Bond::Aromatic, Bond::Single}, "C", 0, false, None},
        {"one aromatic, one single", "C", {Bond::Aromatic, Bond::Single}, "C", 0, false, Under},
        {"two aromatic bonds", "C", {Bond::Aromatic, Bond::Aromatic}, "C", 0, false, Under},
        {"the same marked nLP, charged +1", "C", {Bond::Aromatic, Bond::Aromatic}, "C", 1, true, Under},
        {"isolated carbon", "C", {}, "C", 0, false, Under},
        {"double and triple", "C", {Bond::Double, Bond::Triple}, "C", 0, false, Over},
        {"carbocation with three bonds", "C", {Bond::Single, Bond::Single, Bond::Single}, "C", 1, false, None},
        {"carbocation with four bonds", "C", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "C", 1, false,
         Over},
        {"borohydride", "B", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "H", -1, false, None},
        {"neutral boron with four hydrogens", "B", {Bond::Single, Bond::Single, Bond::Single, Bond::Single}, "H", 0,
         false, Over},
        {"lone sodium ion", "Na", {}, "C", 1, false, None},
        {"sodium ion with a bond", "Na", {Bond::Single}, "C", 1, false, Over},
        {"lone iron(III)", "Fe", {}, "C", 3, false, None},
        {"iron with five double bonds", "Fe", {Bond::Double, Bond::Double, Bond::Double, Bond::Double, Bond::Double},
         "C", 0, false, None},
        // Hydrogens are never added to a hydrogen.
        {"lone hydrogen", "H", {}, "C", 0, false, None},
    };
    // Each row builds its own TreeRoot, molecule and monitor, so atoms and monitors from earlier
    // rows never enter a later count.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        // The tested atom is made first, and its neighbours are added below, one per listed bond
        // type.
        Atom3d* atom = NewAtom(*molecule, row.element);
        // Neighbour i sits at (1.5, i, 0), so no two neighbours share a position. Example: three
        // bonds give neighbours at y = 0, 1 and 2.
        for (size_t i = 0; i < row.bonds.size(); ++i)
            atom->MakeBond(NewAtom(*molecule, row.neighbour, 1.5, static_cast<double>(i), 0), row.bonds[i]);
        // The charge is set only when nonzero, so rows with charge 0 keep the atom's default
        // charge.
        if (row.charge != 0)
            atom->SetFormalCharge(row.charge, 1);
        // The "nLP" property changes the outcome only in some rows. It clears the mark of
        // four-bonded nitrogen but leaves the aromatic carbon Under.
        if (row.lonePairMark)
            atom->SetProperty("nLP");
        // Built with the root alone and no selection. This is the tree form that
        // BothStoredFormsKeepTheFlags checks with IsTreeMonitor.
        auto* monitor = new StructureMonitor(&root);
        DisplayList3D list;
        // The rings are only looked at after Display has filled a fresh list.
        monitor->Display(list);
        EXPECT_EQ(MarkOf(list, atom), row.mark);
        // What the mark says, adding hydrogens does.
        const int bonds = atom->GetNumBonds();
        // The same atom then gets hydrogens added. A positive return must come exactly in the rows
        // marked Under, and every other row must get zero or less.
        const int updated = atom->UpdateHydrogens(Atom::AllAtoms, true);
        // Example: the isolated carbon row expects Under, so UpdateHydrogens must return more than
        // zero. The four-bonded nitrogen row expects Over, so it must not.
        EXPECT_EQ(updated > 0, row.mark == Under);
        // Over rows are left out of the bond check. For the other rows the bond count grows by the
        // returned count, and a zero or negative return counts as no new bonds.
        if (row.mark != Over) {
            EXPECT_EQ(atom->GetNumBonds(), bonds + std::max(updated, 0));
        }
    }
}

// Uses two atoms 5 Å apart: a lone carbon (under-valence) and an oxygen with three hydrogens
// (over-valence).
TEST(StructureMonitor, RingsLabelsAndCounts)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    Atom3d* lone = NewAtom(*molecule, "C", 0, 0, 0);
    Atom3d* crowded = NewAtom(*molecule, "O", 5, 0, 0);
    for (int i = 0; i < 3; ++i)
        crowded->MakeBond(NewAtom(*molecule, "H", 6, i, 0), Bond::Single);
    auto* monitor = new StructureMonitor(&root);
    // Counted before any drawing; the hydrogens are fine.
    EXPECT_EQ(monitor->GetPropertyAsString("Over-valence Atoms"), "1");
    EXPECT_EQ(monitor->GetPropertyAsString("Under-valence Atoms"), "1");
    EXPECT_EQ(monitor->GetNumOverValenceAtoms(), 1);

    DisplayList3D list;
    monitor->Display(list);
    // Each marked atom gets three rings. The oxygen's red rings come first (arcs 0 to 2), then the
    // carbon's cyan rings (arcs 3 to 5).
    ASSERT_EQ(list.GetNumArcs(), 6);
    // Labels are off by default, so there is no text.
    EXPECT_EQ(list.GetNumText3D(), 0);
    // Ring radius: the distance from the atom to its annotation point plus 0.1, but never below
    // 0.3. Example: an annotation point 0.5 away gives 0.6, and one at the atom itself gives 0.3.
    const float r = std::max(static_cast<float>(Distance(crowded->GetXYZ(), crowded->GetAnnotationXYZ())) + 0.1f, 0.3f);
    const Point3d p = crowded->GetXYZ();
    // The three rings are full circles about the y, z and x axes. The first two start r out along
    // x and the third r out along y.
    const Point3d normals[] = {Point3d::jVector, Point3d::kVector, Point3d::iVector};
    const Point3d starts[] = {p + r * Point3d::iVector, p + r * Point3d::iVector, p + r * Point3d::jVector};
    for (int i = 0; i < 3; ++i) {
        const ArcPrimitive& arc = list.GetArc(i);
        EXPECT_EQ(arc.GetCenter(), p);
        EXPECT_EQ(arc.GetNormal(), normals[i]);
        // The start point is compared with a tolerance because r is rounded to float before being
        // scaled.
        EXPECT_TRUE(arc.GetStart().Compare(starts[i], 1e-6));
        EXPECT_DOUBLE_EQ(arc.GetAngle(), 360.0);
        EXPECT_EQ(arc.GetNumSegments(), 20);
        EXPECT_EQ(arc.GetColor(), Color::Red());
        // Every ring carries the monitor's object id.
        EXPECT_EQ(arc.GetID(), monitor->GetOID());
        EXPECT_EQ(list.GetArc(i + 3).GetColor(), Color::Cyan());
        EXPECT_EQ(list.GetArc(i + 3).GetCenter(), lone->GetXYZ());
    }

    // The flag texts are parsed case-insensitively here. "no" hides the under-valence rings and
    // "Yes" turns labels on.
    ASSERT_TRUE(monitor->SetPropertyFromString("Show under-valence", "no"));
    ASSERT_TRUE(monitor->SetPropertyFromString("Show labels", "Yes"));
    DisplayList3D labelled;
    monitor->Display(labelled);
    // Only the oxygen's three red rings remain, because the cyan ones are hidden.
    EXPECT_EQ(labelled.GetNumArcs(), 3);
    ASSERT_EQ(labelled.GetNumText3D(), 1);
    // One label per over-valence atom, reading "Over" at size 8 and placed at the atom's
    // annotation point.
    EXPECT_STREQ(labelled.GetText3D(0).GetText(), "Over");
    EXPECT_EQ(labelled.GetText3D(0).GetPosition(), crowded->GetAnnotationXYZ());
    EXPECT_EQ(labelled.GetText3D(0).GetSize(), 8);
    // Still counted.
    EXPECT_EQ(monitor->GetPropertyAsString("Under-valence Atoms"), "1");

    // Fixed by a change below the parent, seen at the next count.
    crowded->SetFormalCharge(1, 1);
    // The count is redone when the property is read, with no Display call in between. The +1
    // charge on three-bonded oxygen clears its over-valence, as the +1 row does for nitrogen.
    EXPECT_EQ(monitor->GetPropertyAsString("Over-valence Atoms"), "0");
    delete lone;
    // Deleting the carbon leaves no under-valence atom in the tree.
    EXPECT_EQ(monitor->GetPropertyAsString("Under-valence Atoms"), "0");
}

TEST(StructureMonitor, TheFlagProperties)
{
    // Only "y", "Yes" and "true" in any case turn a flag on. "n", "1", the empty text and "truth"
    // all turn it off. Every text is accepted, since SetPropertyFromString returns true.
    const struct {
        const char* text;
        bool on;
    } rows[] = {{"y", true}, {"Yes", true}, {"true", true}, {"TRUE", true}, {"True", true},
                {"n", false}, {"1", false}, {"", false}, {"truth", false}};
    // The same table is run against both writable flags.
    for (const char* name : {"Show under-valence", "Show labels"}) {
        for (const auto& row : rows) {
            // A fresh monitor for each row, so a value set by an earlier row cannot carry over.
            StructureMonitor monitor;
            EXPECT_TRUE(monitor.SetPropertyFromString(name, row.text));
            EXPECT_EQ(monitor.GetPropertyAsString(name), row.on ? "true" : "false") << name << " " << row.text;
        }
    }
    StructureMonitor monitor;
    // Property names match regardless of case. The defaults are under-valence shown and labels
    // hidden.
    EXPECT_EQ(monitor.GetPropertyAsString("show UNDER-valence"), "true");
    EXPECT_EQ(monitor.GetPropertyAsString("Show labels"), "false");
    // The two counts are read-only, and the empty name is unknown, so all three setters report
    // failure.
    EXPECT_FALSE(monitor.SetPropertyFromString("Over-valence Atoms", "1"));
    EXPECT_FALSE(monitor.SetPropertyFromString("Under-valence Atoms", "1"));
    EXPECT_FALSE(monitor.SetPropertyFromString("", "1"));
    ObjectProperty::Array properties;
    monitor.GetProperties(properties);
    // The monitor's four properties sit at the end of the list, after any earlier entries. The
    // size check keeps the index arithmetic below from running off the front.
    ASSERT_GE(properties.size(), 4u);
    const char* names[] = {"Over-valence Atoms", "Under-valence Atoms", "Show under-valence", "Show labels"};
    for (size_t i = 0; i < 4; ++i) {
        // Example: a list of 6 entries puts the four names at indices 2 to 5.
        const ObjectProperty& property = properties[properties.size() - 4 + i];
        EXPECT_EQ(property.GetName(), names[i]);
        // The first two (the counts) are plain and read-only. The last two (the flags) are boolean
        // and writable.
        EXPECT_EQ(property.IsWritable(), i >= 2) << names[i];
        EXPECT_EQ(property.GetPropertyType(), i >= 2 ? ObjectProperty::BooleanProperty : ObjectProperty::PlainProperty);
        // Looking a property up by name gives the same string as the listed entry.
        EXPECT_EQ(monitor.GetPropertyAsObjectProperty(names[i]).GetStringValue(), property.GetStringValue());
    }
}

TEST(StructureMonitor, BothStoredFormsKeepTheFlags)
{
    // A plain Object serves as root because ReadBack takes an Object& and writes the whole tree.
    Object root;
    // Child 0 is a molecule holding one lone carbon, which is under-valence.
    Atom3d* lone = NewAtom(*new Molecule(&root), "C");
    // Child 1 is a tree monitor with both flags switched away from their defaults.
    auto* tree = new StructureMonitor(&root);
    tree->SetDisplayLabels(true);
    tree->SetDisplayUnderValence(false);
    OrdCollection selection;
    selection.Add(lone);
    // Child 2 is built with a selection holding the carbon. It must read back as a monitor that is
    // not a tree monitor.
    new StructureMonitor(&root, selection);

    // The tree is written once in each form and read back from each.
    StoredFormsTest::ReadBack read(root);
    // Two roots means both the keyed and the legacy form read back an Object.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 3);
        // Child order survives both forms: index 1 is the tree monitor and index 2 the selection
        // monitor.
        auto* readTree = static_cast<StructureMonitor*>(copy->GetChild(1));
        auto* readSelection = static_cast<StructureMonitor*>(copy->GetChild(2));
        EXPECT_TRUE(readTree->IsTreeMonitor());
        EXPECT_TRUE(readTree->GetDisplayLabels());
        EXPECT_FALSE(readTree->GetDisplayUnderValence());
        EXPECT_FALSE(readSelection->IsTreeMonitor());
        // The selection monitor keeps the default of showing under-valence atoms.
        EXPECT_TRUE(readSelection->GetDisplayUnderValence());
        // After reading, both monitors count the lone carbon as the one under-valence atom.
        EXPECT_EQ(readTree->GetPropertyAsString("Under-valence Atoms"), "1");
        EXPECT_EQ(readSelection->GetPropertyAsString("Under-valence Atoms"), "1");
    }
    // The keyed bytes must hold each flag's key as literal text.
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    for (const char* key : {"StructureMonitor Monitor Tree", "StructureMonitor Display Under Valence",
                            "StructureMonitor Display Labels"})
        EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text(key)), std::string::npos) << key;
}

} // namespace
} // namespace Orlun_MolecularDataModel
