/*
 * Tests for the monitor commands, each run on carbon chains built with the BuiltMolecules helpers.
 * A test selects some atoms, runs the command and then finds what was made by walking the tree for
 * the monitor's class. The checks cover the number of selected atoms each command needs, where the
 * monitor is parented (under the molecule or the tree root), whether the selection is cleared
 * afterwards, tree-wide monitors versus monitors of the selection, one chirality monitor per
 * molecule, commands keeping the objects they were built with, and refusal of null or empty
 * documents.
 */
#include "commands/CmdMonitor.h"
#include "commands/tests/BuiltMolecules.h"

#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;
using BuiltMolecules::ZigZag;

namespace {

// A linear scan that is true when any monitored item is this exact object pointer.
bool Watches(const Monitor& monitor, const Object* object)
{
    for (int i = 0; i < monitor.GetNumItemsMonitoring(); ++i)
        if (monitor.GetItem(i) == object)
            return true;
    return false;
}

// The static_cast to Monitor is valid only because the walk returns just objects of the given
// monitor class.
std::vector<Monitor*> MonitorsOf(ChemDoc& doc, unsigned classType)
{
    std::vector<Monitor*> monitors;
    DescendentIterator walk(doc.GetTreeRoot(), classType, false);
    while (Object* object = walk.GetNext())
        monitors.push_back(static_cast<Monitor*>(object));
    return monitors;
}

// Selects atoms 0 to count-1, passing false to Select as every test here does; count must not
// exceed the vector's size, and a count of 0 selects nothing.
void SelectFirst(const std::vector<Atom3d*>& atoms, int count)
{
    for (int i = 0; i < count; ++i)
        atoms[i]->Select(false);
}

} // namespace

// The selection decides what is made, and where; a refused run makes nothing.
TEST(CmdMonitor, SelectedAtomsGiveTheirClassUnderTheMolecule)
{
    // A distance needs exactly two atoms and an angle three, so three and two are refused; the
    // dihedral and the torsion take four. When made is false, both IsSuitable and Do return false,
    // nothing is created and the selection stays.
    const struct {
        const char* name;
        std::function<CmdMonitor*()> make;
        int selected;
        unsigned classType;
        bool made;
    } cases[] = {
        {"distance of two", [] { return new CmdDistanceMonitor; }, 2, DistanceMonitor::classType, true},
        {"distance of three", [] { return new CmdDistanceMonitor; }, 3, DistanceMonitor::classType, false},
        {"angle of three", [] { return new CmdAngleMonitor; }, 3, AngleMonitor::classType, true},
        {"angle of two", [] { return new CmdAngleMonitor; }, 2, AngleMonitor::classType, false},
        {"dihedral of four", [] { return new CmdDihedralMonitor; }, 4, DihedralMonitor::classType, true},
        {"torsion of four", [] { return new CmdTorsionMonitor; }, 4, TorsionMonitor::classType, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc doc;
        Molecule* molecule = nullptr;
        // The last argument receives the molecule that holds the chain, so the monitor's parent
        // can be compared with it.
        const std::vector<Atom3d*> atoms = Carbons(doc, ZigZag(5), false, &molecule);
        SelectFirst(atoms, c.selected);
        std::unique_ptr<CmdMonitor> command(c.make());
        EXPECT_EQ(command->IsSuitable(&doc), c.made);
        EXPECT_EQ(command->Do(&doc), c.made);
        const std::vector<Monitor*> made = MonitorsOf(doc, c.classType);
        ASSERT_EQ(made.size(), c.made ? 1u : 0u);
        if (!c.made) {
            EXPECT_TRUE(doc.GetTreeRoot()->IsAnySelected());
            continue;
        }
        // A made monitor sits under the atoms' molecule, watches as many items as were selected,
        // and clears the selection.
        EXPECT_EQ(made[0]->GetParent(), molecule);
        EXPECT_EQ(made[0]->GetNumItemsMonitoring(), c.selected);
        EXPECT_FALSE(doc.GetTreeRoot()->IsAnySelected());
    }
}

// A twisted bond's kept monitor: a plain dihedral monitor on the tree root,
// leaving the rest of the selection as it was.
TEST(CmdMonitor, BondDihedralMonitorSitsOnTheRootAndKeepsTheSelection)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Carbons(doc, ZigZag(5));
    DescendentIterator bonds(doc.GetTreeRoot(), Bond::classType, false);
    // The first bond is skipped, so the command gets the second bond from the iterator.
    bonds.GetNext();
    Object* middle = bonds.GetNext();
    ASSERT_NE(middle, nullptr);
    atoms[4]->Select(false);
    OrdCollection bond;
    bond.Add(middle);
    CmdBondDihedralMonitor command;
    // The bond is handed over directly; the selected atom 4 plays no part in what is measured.
    command.SetObjects(bond);
    ASSERT_TRUE(command.Do(&doc));
    const std::vector<Monitor*> made = MonitorsOf(doc, DihedralMonitor::classType);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetClassType(), DihedralMonitor::classType);
    EXPECT_EQ(made[0]->GetParent(), doc.GetTreeRoot());
    EXPECT_FALSE(made[0]->IsSelected());
    EXPECT_TRUE(atoms[4]->IsSelected());
    EXPECT_EQ(static_cast<DihedralMonitor*>(made[0])->GetMeasuredBond(), middle);
}

// Fewer than two atoms watch the whole document; more watch those atoms.
TEST(CmdMonitor, AtomMonitorsWatchTheSelectionOrTheDocument)
{
    // Each class is run with 0, 1 and 3 selected atoms: the monitor always sits on the tree root
    // and the selection is cleared afterwards.
    const struct {
        const char* name;
        std::function<CmdMonitor*()> make;
        unsigned classType;
        std::function<bool(const Monitor&)> treeWide;
    } cases[] = {
        {"bump", [] { return new CmdBumpMonitor; }, BumpMonitor::classType,
         [](const Monitor& m) { return static_cast<const BumpMonitor&>(m).IsTreeMonitor(); }},
        {"hbond", [] { return new CmdHBondMonitor; }, HBondMonitor::classType,
         [](const Monitor& m) { return static_cast<const HBondMonitor&>(m).IsTreeMonitor(); }},
        {"structure", [] { return new CmdStructureMonitor; }, StructureMonitor::classType,
         [](const Monitor& m) { return static_cast<const StructureMonitor&>(m).IsTreeMonitor(); }},
    };
    for (const auto& c : cases) {
        for (const int selected : {0, 1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(selected));
            ChemDoc doc;
            const std::vector<Atom3d*> atoms = Carbons(doc, ZigZag(5));
            SelectFirst(atoms, selected);
            std::unique_ptr<CmdMonitor> command(c.make());
            EXPECT_TRUE(command->IsSuitable(&doc));
            ASSERT_TRUE(command->Do(&doc));
            const std::vector<Monitor*> made = MonitorsOf(doc, c.classType);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0]->GetParent(), doc.GetTreeRoot());
            // Tree-wide for 0 and 1 selected atoms, bound to the atoms for 3.
            EXPECT_EQ(c.treeWide(*made[0]), selected < 2);
            EXPECT_FALSE(doc.GetTreeRoot()->IsAnySelected());
        }
    }
}

TEST(CmdMonitor, ChiralityMakesOneMonitorPerMoleculeOfTheSelection)
{
    ChemDoc doc;
    Molecule* first = nullptr;
    Molecule* second = nullptr;
    const std::vector<Atom3d*> a = Carbons(doc, ZigZag(3), false, &first);
    // The second chain is offset by 10 in y, so the two molecules are separate.
    const std::vector<Atom3d*> b = Carbons(doc, ZigZag(3, Point3d(0.0, 10.0, 0.0)), false, &second);
    a[0]->Select(false);
    a[1]->Select(false);
    // Two atoms from the first molecule and one from the second give two monitors, in tree order,
    // one under each molecule.
    b[2]->Select(false);
    CmdChiralityMonitor command;
    ASSERT_TRUE(command.Do(&doc));
    const std::vector<Monitor*> made = MonitorsOf(doc, ChiralityMonitor::classType);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetParent(), first);
    EXPECT_EQ(made[1]->GetParent(), second);

    ChemDoc whole;
    // With nothing selected, a single monitor is made and placed on the tree root.
    Carbons(whole, ZigZag(3));
    ASSERT_TRUE(CmdChiralityMonitor().Do(&whole));
    const std::vector<Monitor*> one = MonitorsOf(whole, ChiralityMonitor::classType);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->GetParent(), whole.GetTreeRoot());
}

// Built with a document, the command keeps that selection: its copy measures
// the same atoms whatever is selected later.
TEST(CmdMonitor, ACommandMadeWithADocumentKeepsItsObjects)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Carbons(doc, ZigZag(5));
    atoms[3]->Select(false);
    atoms[4]->Select(false);
    // Built with the document while atoms 3 and 4 are selected; the selection is then switched to
    // atom 0, yet the copy still watches atoms 3 and 4.
    const CmdDistanceMonitor command(&doc);
    doc.GetTreeRoot()->UnSelect(true);
    atoms[0]->Select(false);
    std::unique_ptr<Command> copy(command.Copy());
    ASSERT_TRUE(copy->Do(&doc));
    const std::vector<Monitor*> made = MonitorsOf(doc, DistanceMonitor::classType);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Watches(*made[0], atoms[3]));
    EXPECT_TRUE(Watches(*made[0], atoms[4]));
}

TEST(CmdMonitor, NoDocumentNoMonitor)
{
    std::vector<std::unique_ptr<CmdMonitor>> commands;
    // Distance, angle and torsion are given a null document; the other four use their default
    // constructors. Every one must refuse a null document and an empty one.
    commands.emplace_back(new CmdDistanceMonitor(nullptr));
    commands.emplace_back(new CmdAngleMonitor(nullptr));
    commands.emplace_back(new CmdTorsionMonitor(nullptr));
    commands.emplace_back(new CmdHBondMonitor);
    commands.emplace_back(new CmdBumpMonitor);
    commands.emplace_back(new CmdStructureMonitor);
    commands.emplace_back(new CmdChiralityMonitor);
    ChemDoc empty;
    for (auto& command : commands) {
        SCOPED_TRACE(command->GetName());
        EXPECT_FALSE(command->IsSuitable(nullptr));
        EXPECT_FALSE(command->Do(nullptr));
        EXPECT_FALSE(command->IsSuitable(&empty));
    }
}
