// Building a cell from its source atoms: symmetry images, special positions,
// duplicates, bonds across faces, packing, tiling and unbuilding.

#include "datamodel/crystal/Cell3d.h"

#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "tests/support/DocumentText.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using PointExpectations::ExpectPointNear;

class Cell3dBuildTest : public testing::Test {
protected:
    // Makes a cubic cell of the given edge with right angles and the given group symbol, under the
    // shared root. It is stored in cell, which the other helpers use, and the root deletes it
    // unless a test deletes it first.
    Cell3d* MakeCell(const char* group, double edge)
    {
        double lengths[3] = {edge, edge, edge};
        double angles[3] = {90, 90, 90};
        cell = new Cell3d(&root, angles, lengths, group, "", 0);
        return cell;
    }

    // Takes a fractional position and stores the Cartesian one, so it must be called after the
    // cell's geometry is set; the atom becomes a child of the cell.
    Atom3d* AddAtom(const char* element, const Point3d& fractional)
    {
        auto* atom = new Atom3d(cell, element);
        atom->SetXYZ(fractional * cell->GetFracToCart());
        return atom;
    }

    static Cell3d::BuildInfo Settings(Cell::SymBuildHint hint, bool proximity = false,
                                      LatticeOffset tile = LatticeOffset(1, 1, 1))
    {
        // Every build in these tests uses a tolerance of 0.05; only proximity bonding and the tile
        // (one cell by default) vary.
        return Cell3d::BuildInfo(hint, 0.05, proximity, tile);
    }

    // Walks the whole subtree, so images nested under other images, such as periodic copies under
    // a symmetry image, are counted too. The lambda returns false to keep visiting.
    std::vector<ReplicateAtom*> Images() const
    {
        std::vector<ReplicateAtom*> images;
        cell->VisitDescendents([&](Object& object) {
            if (object.IsA(ReplicateAtom::classType))
                images.push_back(static_cast<ReplicateAtom*>(&object));
            return false;
        });
        return images;
    }

    // Collects atoms of any kind, source or image, that are not clipped; these are what a build
    // leaves shown.
    std::vector<Atom*> ShownAtoms() const
    {
        std::vector<Atom*> shown;
        cell->VisitDescendents([&](Object& object) {
            if (object.IsA(Atom::classType) && !object.IsClipped())
                shown.push_back(static_cast<Atom*>(&object));
            return false;
        });
        return shown;
    }

    // Counts only Atom3d objects, which are the source atoms, not their replicate images.
    int SourceAtoms() const
    {
        int count = 0;
        cell->VisitDescendents([&](Object& object) {
            count += object.IsA(Atom3d::classType) ? 1 : 0;
            return false;
        });
        return count;
    }

    // Uses the row-vector convention: Cartesian times CartToFrac gives fractional.
    Point3d Fractional(const Atom* atom) const { return atom->GetXYZ() * cell->GetCartToFrac(); }

    Object root;
    Cell3d* cell = nullptr;
};

TEST_F(Cell3dBuildTest, AnAtomAtTheInversionCentreGetsNoImage)
{
    MakeCell("P -1", 10);
    AddAtom("C", Point3d(0, 0, 0));
    // The inversion of (0, 0, 0) is the point itself, so the build makes no replicate.
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly)));
    EXPECT_TRUE(Images().empty());
}

TEST_F(Cell3dBuildTest, AnAtomAtHalfGetsAPeriodicImageOfItself)
{
    // Runs at a small and a large edge so the special-position check is tried at both scales. The
    // cell is deleted at the end of each pass so MakeCell starts fresh.
    for (const double edge : {10.0, 1500.0}) {
        SCOPED_TRACE(edge);
        MakeCell("P -1", edge);
        // Inversion maps (0.5, 0.5, 0.5) to (-0.5, -0.5, -0.5), which is the same site one lattice
        // translation (-1, -1, -1) away. So the single image is periodic, not symmetric, and hangs
        // under the source atom.
        Atom3d* atom = AddAtom("C", Point3d(0.5, 0.5, 0.5));
        EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly)));
        const auto images = Images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_FALSE(images[0]->IsSymmetric());
        EXPECT_TRUE(images[0]->GetLatticeOffset().IsSame(LatticeOffset(-1, -1, -1)));
        EXPECT_EQ(images[0]->GetParent(), atom);
        ExpectPointNear(Fractional(images[0]), Point3d(-0.5, -0.5, -0.5), 1e-6);
        delete cell;
    }
}

TEST_F(Cell3dBuildTest, DefaultPackingShowsTheImageInsideTheCell)
{
    MakeCell("P -1", 10);
    // Inversion gives (-0.25, -0.25, -0.25), outside the cell. Packing clips that symmetric image
    // and shows its periodic child, shifted by (1, 1, 1) to (0.75, 0.75, 0.75).
    AddAtom("C", Point3d(0.25, 0.25, 0.25));
    EXPECT_TRUE(cell->Build(Settings(Cell::DefaultPacking)));
    ReplicateAtom* symmetric = nullptr;
    for (ReplicateAtom* image : Images())
        if (image->IsSymmetric() && !image->IsPeriodic())
            symmetric = image;
    ASSERT_NE(symmetric, nullptr);
    ExpectPointNear(Fractional(symmetric), Point3d(-0.25, -0.25, -0.25), 1e-6);
    EXPECT_TRUE(symmetric->IsClipped());
    const auto shown = ShownAtoms();
    ASSERT_EQ(shown.size(), 2u);
    ExpectPointNear(Fractional(shown[0]), Point3d(0.25, 0.25, 0.25), 1e-6);
    ExpectPointNear(Fractional(shown[1]), Point3d(0.75, 0.75, 0.75), 1e-6);
    EXPECT_EQ(shown[1]->GetParent(), symmetric);
}

TEST_F(Cell3dBuildTest, DuplicatesOfTheFileAreDeletedKeepingTheFirst)
{
    // In each case the second atom coincides with the first after a translation or after the
    // inversion: (0.9, 0.8, 0.7) is -(0.1, 0.2, 0.3) + (1, 1, 1). The build deletes the later atom
    // even though its element differs.
    const struct {
        const char* name;
        Point3d first;
        Point3d second;
    } cases[] = {
        {"a lattice translation apart", Point3d(0, 0.2, 0.3), Point3d(1, 0.2, 0.3)},
        {"symmetry equivalent", Point3d(0.1, 0.2, 0.3), Point3d(0.9, 0.8, 0.7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCell("P -1", 10);
        Atom3d* first = AddAtom("C", c.first);
        AddAtom("N", c.second);
        EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly)));
        EXPECT_EQ(SourceAtoms(), 1);
        EXPECT_EQ(cell->GetChild(0), first);
        delete cell;
    }
}

TEST_F(Cell3dBuildTest, ASecondBuildDoesNothingAndATileOnlyReDisplays)
{
    MakeCell("P -1", 10);
    AddAtom("C", Point3d(0.1, 0.2, 0.3));
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly)));
    // The same settings again report no change. A new tile returns true but keeps the existing
    // symmetry image rather than rebuilding it.
    EXPECT_FALSE(cell->Build(Settings(Cell::SourceOnly)));
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly, false, LatticeOffset(2, 1, 1))));
    EXPECT_EQ(Images()[0], images[0]) << "the symmetry image is kept";
}

TEST_F(Cell3dBuildTest, ATileRepeatsEveryShownAtomAlongA)
{
    MakeCell("P -1", 10);
    Atom3d* atom = AddAtom("C", Point3d(0.1, 0.2, 0.3));
    // A tile of 2 along a adds one copy of the source atom at lattice offset (1, 0, 0), parented
    // to that atom.
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly, false, LatticeOffset(2, 1, 1))));
    const auto shown = ShownAtoms();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->GetParent(), atom);
    EXPECT_TRUE(shown[1]->GetLatticeOffset().IsSame(LatticeOffset(1, 0, 0)));
}

TEST_F(Cell3dBuildTest, TileSettingsRefuseNegativeCounts)
{
    MakeCell("P 1", 10);
    AddAtom("C", Point3d(0.1, 0.2, 0.3));
    // A zero count is accepted and still shows the one source atom. A negative count is refused
    // and leaves the previous settings in place.
    EXPECT_TRUE(cell->SetTileSettings(LatticeOffset(0, 1, 1)));
    EXPECT_TRUE(cell->Build(cell->GetBuildInfo()));
    EXPECT_EQ(ShownAtoms().size(), 1u);
    EXPECT_FALSE(cell->SetTileSettings(LatticeOffset(-1, 1, 1)));
    EXPECT_TRUE(cell->GetTileSettings().IsSame(LatticeOffset(0, 1, 1)));
}

TEST_F(Cell3dBuildTest, HugeTilesAndOddTolerancesAreUsedWithinTheirRanges)
{
    MakeCell("P 1", 10);
    AddAtom("C", Point3d(0.1, 0.2, 0.3));
    // A tile of 32767 along a shows 9 atoms and is reported back as 9, so counts above 9 are held
    // at 9. A NaN tolerance does not stop the build.
    EXPECT_TRUE(cell->Build(Cell3d::BuildInfo(Cell::SourceOnly, NAN, false, LatticeOffset(32767, 1, 1))));
    EXPECT_EQ(ShownAtoms().size(), 9u);
    // The cell reports the tile it uses, and the same settings again are no change.
    EXPECT_TRUE(cell->GetTileSettings().IsSame(LatticeOffset(9, 1, 1)));
    // This uses the same tile as the NaN build but a different tolerance, so the first Build
    // changes something and the repeat does not.
    const Cell3d::BuildInfo huge(Cell::SourceOnly, 0.05, false, LatticeOffset(32767, 1, 1));
    EXPECT_TRUE(cell->Build(huge));
    EXPECT_FALSE(cell->Build(huge));
    // The cap applies to each axis separately: 12 becomes 9 and 3 is kept.
    EXPECT_TRUE(cell->SetTileSettings(LatticeOffset(12, 1, 3)));
    EXPECT_TRUE(cell->GetTileSettings().IsSame(LatticeOffset(9, 1, 3)));
    EXPECT_DOUBLE_EQ(cell->GetSpecialPositionTol(), 0.05);
    // A tolerance of 1e6 is held at 0.5.
    EXPECT_TRUE(cell->Build(Cell3d::BuildInfo(Cell::SourceOnly, 1e6, false, LatticeOffset(1, 1, 1))));
    EXPECT_DOUBLE_EQ(cell->GetSpecialPositionTol(), 0.5);
}

TEST_F(Cell3dBuildTest, ProximityBondsCrossTheFaces)
{
    MakeCell("P 1", 10);
    // Across the a face the atoms are 0.02 - (0.88 - 1) = 0.14 of the 10 Å edge apart, which is
    // 1.4 Å; inside the cell they are 8.6 Å apart. The bond goes to a clipped image of the right
    // atom at offset (-1, 0, 0), not to the right atom itself.
    Atom3d* left = AddAtom("C", Point3d(0.02, 0.5, 0.5));
    Atom3d* right = AddAtom("C", Point3d(0.88, 0.5, 0.5));
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly, true)));
    ASSERT_EQ(left->GetNumBonds(), 1);
    const auto* partner = static_cast<const Atom*>(left->GetAttached(0));
    EXPECT_EQ(partner->GetParent(), right);
    EXPECT_TRUE(partner->GetLatticeOffset().IsSame(LatticeOffset(-1, 0, 0)));
    EXPECT_TRUE(partner->IsClipped());
    EXPECT_FALSE(left->IsBonded(right));
}

TEST_F(Cell3dBuildTest, AtomsThatBondNothingGetNoBonds)
{
    MakeCell("P 1", 10);
    // The two sodium atoms are 0.04 of the edge, or 0.4 Å, apart across the face, yet proximity
    // bonding gives neither of them a bond.
    Atom3d* a = AddAtom("Na", Point3d(0.02, 0.5, 0.5));
    Atom3d* b = AddAtom("Na", Point3d(0.98, 0.5, 0.5));
    EXPECT_TRUE(cell->Build(Settings(Cell::SourceOnly, true)));
    EXPECT_EQ(a->GetNumBonds() + b->GetNumBonds(), 0);
}

TEST_F(Cell3dBuildTest, WrappingBringsEveryAtomIntoTheCell)
{
    // P 21 21 21 has four operators, so one source atom wraps to four shown atoms, each inside the
    // cell.
    MakeCell("P 21 21 21", 10);
    AddAtom("C", Point3d(0.1, 0.2, 0.3));
    EXPECT_TRUE(cell->Build(Settings(Cell::WrapIntoCell)));
    const auto shown = ShownAtoms();
    EXPECT_EQ(shown.size(), 4u);
    for (const Atom* atom : shown) {
        Point3d f = Fractional(atom);
        EXPECT_TRUE(cell->InsideCell(f, true, false));
    }
}

TEST_F(Cell3dBuildTest, UnbuildLeavesOnlyTheSourceAtomsShown)
{
    MakeCell("P 21 21 21", 10);
    AddAtom("C", Point3d(0.1, 0.2, 0.3));
    AddAtom("O", Point3d(0.15, 0.2, 0.3));
    // Builds with packing, bonding and a 2 x 2 x 2 tile so that Unbuild has every kind of image to
    // remove; afterwards only the two source atoms stay shown.
    EXPECT_TRUE(cell->Build(Settings(Cell::DefaultPacking, true, LatticeOffset(2, 2, 2))));
    EXPECT_FALSE(Images().empty());
    EXPECT_TRUE(cell->Unbuild());
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(ShownAtoms().size(), 2u);
}

TEST_F(Cell3dBuildTest, AMoleculeIsPackedWhole)
{
    // A C-O pair across the a face: packing moves it whole, never splits it.
    MakeCell("P 1", 10);
    // The O sits 0.12 of the edge past the C, outside the cell. Both stay shown 1.2 Å apart and
    // still bonded, so the pair was moved together.
    Atom3d* c = AddAtom("C", Point3d(0.99, 0.5, 0.5));
    Atom3d* o = AddAtom("O", Point3d(1.11, 0.5, 0.5));
    c->MakeBond(o, Bond::Single);
    EXPECT_TRUE(cell->Build(Settings(Cell::DefaultPacking)));
    const auto shown = ShownAtoms();
    ASSERT_EQ(shown.size(), 2u);
    const double distance = std::sqrt(Distance2(shown[0]->GetXYZ(), shown[1]->GetXYZ()));
    EXPECT_NEAR(distance, 1.2, 1e-4);
    EXPECT_TRUE(shown[0]->IsBonded(shown[1]));
}

// A structure of cell_build_gemmi.tsv: the cell, its listed sites and gemmi's
// sites of the whole unit cell.
struct GemmiStructure {
    // One element and its fractional position, as read from a data row.
    struct Site {
        std::string element;
        Point3d fractional;
    };
    double lengths[3] = {0, 0, 0};
    double angles[3] = {0, 0, 0};
    std::string group;
    std::vector<Site> sites;
    std::vector<Site> cellSites;
};

// Reads tab-separated rows. A "structure" row gives a name, six cell parameters and, as the rest
// of the line, the group. "site" rows carry a label before element and x y z, and rows of any
// other kind are read as element x y z into cellSites. Rows before the first structure are
// skipped.
std::map<std::string, GemmiStructure> ReadGemmiStructures()
{
    std::map<std::string, GemmiStructure> structures;
    std::ifstream in(ZYL_TEST_DATA_DIR "/crystal/cell_build_gemmi.tsv");
    std::string line;
    GemmiStructure* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // Uses the classic locale so decimal points parse whatever the global locale is.
        fields.imbue(std::locale::classic());
        std::string kind;
        std::getline(fields, kind, '\t');
        if (kind == "structure") {
            std::string name;
            std::getline(fields, name, '\t');
            current = &structures[name];
            fields >> current->lengths[0] >> current->lengths[1] >> current->lengths[2] >> current->angles[0] >>
                current->angles[1] >> current->angles[2];
            // Skips the separator after the six numbers so the group keeps its inner spaces.
            fields.get();
            std::getline(fields, current->group);
            continue;
        }
        if (current == nullptr)
            continue;
        GemmiStructure::Site site;
        if (kind == "site") {
            std::string label;
            std::getline(fields, label, '\t');
        }
        double x = 0;
        double y = 0;
        double z = 0;
        fields >> site.element >> x >> y >> z;
        site.fractional = Point3d(x, y, z);
        (kind == "site" ? current->sites : current->cellSites).push_back(site);
    }
    return structures;
}

class Cell3dGemmiTest : public Cell3dBuildTest {
protected:
    const GemmiStructure& Load(const std::string& name)
    {
        // The file is read once, on first use, and the result is shared by every test of this
        // fixture.
        static const std::map<std::string, GemmiStructure> structures = ReadGemmiStructures();
        const GemmiStructure& s = structures.at(name);
        double lengths[3] = {s.lengths[0], s.lengths[1], s.lengths[2]};
        double angles[3] = {s.angles[0], s.angles[1], s.angles[2]};
        // Replaces cell with one built from the named structure, then adds its listed sites as
        // source atoms.
        cell = new Cell3d(&root, angles, lengths, s.group.c_str(), "", 0);
        for (const GemmiStructure::Site& site : s.sites)
            AddAtom(site.element.c_str(), site.fractional);
        return s;
    }

    // The Cartesian distance between two fractional points, across the
    // faces.
    double PeriodicDistance(const Point3d& a, const Point3d& b) const
    {
        // Moves each component into [-0.5, 0.5). For example, 0.97 becomes 0.97 - floor(1.47) =
        // -0.03, so a point just past a face matches its partner on the opposite face.
        Point3d d = a - b;
        for (int axis = 0; axis < 3; ++axis)
            d[axis] -= std::floor(d[axis] + 0.5);
        const Point3d cartesian = d * cell->GetFracToCart();
        return std::sqrt(Distance2(cartesian, Point3d(0, 0, 0)));
    }

    // Every shown atom matches one gemmi site and every site one atom.
    void ExpectSitesOneForOne(const std::vector<GemmiStructure::Site>& sites, const std::vector<Atom*>& shown)
    {
        // Matches greedily: each shown atom takes the first unused site of the same element within
        // 0.01 Å, and the used flags stop two atoms taking the same site.
        ASSERT_EQ(shown.size(), sites.size());
        std::vector<bool> used(sites.size(), false);
        for (const Atom* atom : shown) {
            const Point3d f = Fractional(atom);
            bool matched = false;
            for (size_t i = 0; i < sites.size() && !matched; ++i) {
                if (used[i] || sites[i].element != atom->GetElementSymbol())
                    continue;
                if (PeriodicDistance(f, sites[i].fractional) < 0.01)
                    used[i] = matched = true;
            }
            EXPECT_TRUE(matched) << atom->GetLabel();
        }
    }
};

TEST_F(Cell3dGemmiTest, WrappingGivesGemmisUnitCellSites)
{
    // Wrapping must put every atom inside the cell and give exactly the sites gemmi lists for the
    // unit cell.
    for (const char* name : {"ethyl98K", "SiC"}) {
        SCOPED_TRACE(name);
        const GemmiStructure& s = Load(name);
        EXPECT_TRUE(cell->Build(Settings(Cell::WrapIntoCell)));
        const auto shown = ShownAtoms();
        for (const Atom* atom : shown) {
            Point3d f = Fractional(atom);
            EXPECT_TRUE(cell->InsideCell(f, true, false)) << atom->GetLabel();
        }
        ExpectSitesOneForOne(s.cellSites, shown);
        delete cell;
    }
}

TEST_F(Cell3dGemmiTest, ATiledCellRepeatsGemmisSitesAtTheLatticeTranslates)
{
    const GemmiStructure& s = Load("ethyl98K");
    EXPECT_TRUE(cell->Build(Settings(Cell::WrapIntoCell, false, LatticeOffset(2, 2, 2))));
    std::vector<GemmiStructure::Site> translated;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (const GemmiStructure::Site& site : s.cellSites) {
                    // gemmi's sites are the operators' images, not wrapped.
                    Point3d f = site.fractional;
                    // f - floor(f) wraps each coordinate into [0, 1) before the cell translate (i,
                    // j, k) is added.
                    for (int axis = 0; axis < 3; ++axis)
                        f[axis] -= std::floor(f[axis]);
                    translated.push_back({site.element, f + Point3d(i, j, k)});
                }
    const auto shown = ShownAtoms();
    ASSERT_EQ(shown.size(), translated.size());
    // Within the 2 x 2 x 2 block, so compared without wrapping.
    std::vector<bool> used(translated.size(), false);
    for (const Atom* atom : shown) {
        bool matched = false;
        for (size_t i = 0; i < translated.size() && !matched; ++i) {
            // There is no periodic reduction here: an atom in the second cell must match the site
            // translated into that cell, not the site's copy in the first cell.
            const Point3d d = (Fractional(atom) - translated[i].fractional) * cell->GetFracToCart();
            if (!used[i] && std::sqrt(Distance2(d, Point3d(0, 0, 0))) < 0.01)
                used[i] = matched = true;
        }
        EXPECT_TRUE(matched) << atom->GetLabel();
    }
}

TEST_F(Cell3dGemmiTest, SiliconCarbidePacksTheTextbookCell)
{
    Load("SiC");
    // Packing with bonding must show 14 silicon and 4 carbon, with 8 of the silicon on three cell
    // faces at once. Every shown atom has 4 bonds, including those on the faces.
    EXPECT_TRUE(cell->Build(Settings(Cell::DefaultPacking, true)));
    int silicon = 0;
    int carbon = 0;
    int corners = 0;
    for (Atom* atom : ShownAtoms()) {
        Point3d f = Fractional(atom);
        (atom->GetElementSymbol() == "Si" ? silicon : carbon) += 1;
        // An OnCellEdge result of 3 is counted as a corner.
        corners += atom->GetElementSymbol() == "Si" && cell->OnCellEdge(f, true) == 3 ? 1 : 0;
        EXPECT_EQ(atom->GetNumBonds(), 4) << atom->GetLabel();
    }
    EXPECT_EQ(silicon, 14);
    EXPECT_EQ(corners, 8);
    EXPECT_EQ(carbon, 4);
}

// The tree as text with every atom's bond count, to compare two builds.
std::string BuiltText(const Object& root)
{
    // Appends each atom's label and bond count to the tree text, so a difference in bonding shows
    // up as a difference in the text.
    std::string text = DocumentText::Describe(root);
    root.VisitDescendents([&](Object& object) {
        if (object.IsA(Atom::classType))
            text += object.GetLabel() + " " + std::to_string(static_cast<Atom&>(object).GetNumBonds()) + "\n";
        return false;
    });
    return text;
}

TEST_F(Cell3dGemmiTest, TheSameSettingsBuildTheSameCell)
{
    const Cell3d::BuildInfo settings = Settings(Cell::DefaultPacking, true, LatticeOffset(2, 1, 1));
    Cell3d::BuildInfo other = settings;
    // The same settings with only the tolerance changed to 0.06; building with it between builds
    // with settings forces a real rebuild.
    other.SetSameTol(0.06);
    Load("ethyl98K");
    EXPECT_TRUE(cell->Build(settings));
    const std::string first = BuiltText(root);
    delete cell;
    Load("ethyl98K");
    EXPECT_TRUE(cell->Build(settings));
    // An empty first difference means the two texts agree, so two fresh loads with the same
    // settings must build the same tree.
    EXPECT_EQ(DocumentText::FirstDifference(BuiltText(root), first), "") << "a new document";

    // The source atoms keep the bonds found across them, so rebuilds are
    // compared with rebuilds.
    std::string rebuilt;
    // Each pass builds with other and then with settings, so the second build always changes
    // something. The text after the first pass is then compared with the text after the second.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(cell->Build(other));
        EXPECT_TRUE(cell->Build(settings));
        if (i == 0)
            rebuilt = BuiltText(root);
    }
    EXPECT_EQ(DocumentText::FirstDifference(BuiltText(root), rebuilt), "") << "a rebuild";
}

} // namespace
} // namespace Orlun_MolecularDataModel
