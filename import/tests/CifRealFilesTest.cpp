// Every real CIF and mmCIF file, read once, against what gemmi reads from it
// (data/cif/cif-gemmi.txt, written by data/cif/generate_cif_gemmi.py).
// Small-molecule blocks: the cell, the group, every site with its label,
// element and fractional position, and after the build every site of the
// unit cell, one for one within 0.01 A. mmCIF files, per model: the atoms,
// residues, coordinate sums, atoms per chain and per element.

#include "import/formats/ImportCIF.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace Orlun_MolecularDataModel {

namespace {

// One expected site: the label and element come from "site" lines, and "cellsite" lines supply
// only the fractional position.
struct Site {
    std::string label;
    std::string element;
    Point3d fractional;
};

// One small-molecule block: parameters holds a, b, c, alpha, beta and gamma in that order, group
// holds the space-group table number, and cellSites holds every expected place of the built unit
// cell.
struct Block {
    std::string name;
    double parameters[6] = {};
    int group = 0;
    std::vector<Site> sites;
    std::vector<Point3d> cellSites;
};

// Expected tallies for one mmCIF model: sum is the total of the Cartesian coordinates on each
// axis, chains counts atoms by chain label and elements counts them by element symbol.
struct Model {
    int atoms = 0;
    int residues = 0;
    double sum[3] = {};
    std::map<std::string, int> chains;
    std::map<std::string, int> elements;
};

// A refused file has neither blocks nor models.
struct Expected {
    bool refused = false;
    std::vector<Block> blocks;
    std::vector<Model> models;
};

// Reads the fixture line by line by its first word: "file" starts an entry, and every other record
// fills in the current file's last block or last model; lines of any other kind are ignored.
std::map<std::string, Expected> ReadFixture()
{
    std::map<std::string, Expected> files;
    std::ifstream in(ZYL_TEST_DATA_DIR "/cif/cif-gemmi.txt");
    Expected* file = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "file") {
            std::string name;
            words >> name;
            // files[name] creates the entry; pointers into a std::map stay valid when more entries
            // are added, so file remains usable.
            file = &files[name];
        } else if (kind == "refused") {
            file->refused = true;
        } else if (kind == "block") {
            file->blocks.emplace_back();
            words >> file->blocks.back().name;
        } else if (kind == "cell") {
            for (double& value : file->blocks.back().parameters)
                words >> value;
        } else if (kind == "group") {
            words >> file->blocks.back().group;
        } else if (kind == "site" || kind == "cellsite") {
            Site site;
            double x = 0, y = 0, z = 0;
            // "site" lines carry a label and an element before the three coordinates; "cellsite"
            // lines carry only the coordinates.
            if (kind == "site")
                words >> site.label >> site.element;
            words >> x >> y >> z;
            site.fractional = Point3d(x, y, z);
            if (kind == "site")
                file->blocks.back().sites.push_back(site);
            else
                file->blocks.back().cellSites.push_back(site.fractional);
        } else if (kind == "model") {
            Model model;
            std::string word;
            int index = 0;
            // The words between the numbers are read into word and thrown away; the model's index
            // is not kept.
            words >> index >> word >> model.atoms >> word >> model.residues >> word >> model.sum[0] >> model.sum[1] >>
                model.sum[2];
            file->models.push_back(model);
        } else if (kind == "chain" || kind == "element") {
            std::string name;
            int count = 0;
            words >> name >> count;
            (kind == "chain" ? file->models.back().chains : file->models.back().elements)[name] = count;
        }
    }
    return files;
}

// Collects the descendants of root whose class is T, in the iterator's order; the static_cast
// relies on the iterator returning only T::classType objects.
template <typename T>
std::vector<T*> RealCifObjects(const Object* root)
{
    std::vector<T*> found;
    DescendentIterator walk(root, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

// The reader without the rings and charges computed after reading: nothing
// compared here depends on them.
class RecordsOnlyCIF : public ImportCIF {
public:
    // Skips the post-read step entirely, so only the records as read are compared.
    void PostProcess(Object*) override {}
};

double Wrapped(double value)
{
    // Wraps into [0, 1), e.g. 1.25 gives 0.25 and -0.25 gives 0.75.
    return value - std::floor(value);
}

// The distance of two fractional points, the nearest lattice translation
// apart.
double PeriodicDistance(const Point3d& a, const Point3d& b, const Matrix3x3& fracToCart)
{
    Point3d delta = a - b;
    for (int axis = 0; axis < 3; ++axis)
        delta[axis] -= std::round(delta[axis]);
    return (delta * fracToCart).Length();
}

void CompareBlock(const Cell3d& cell, const Block& block)
{
    // Names the block in every failure reported below.
    SCOPED_TRACE(block.name);
    const double parameters[6] = {cell.GetA(),     cell.GetB(),    cell.GetC(),
                                  cell.GetAlpha(), cell.GetBeta(), cell.GetGamma()};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(parameters[i], block.parameters[i], 1e-4);
    // The cell's space group must have the same table number that gemmi reports.
    EXPECT_EQ(cell.GetSymmetry()->GetTableNumber(), block.group);

    const Matrix3x3 cartToFrac = cell.GetCartToFrac();
    const Matrix3x3 fracToCart = cell.GetFracToCart();
    // The build keeps one atom of sites that share a place (disorder).
    std::vector<Site> sites;
    // Keeps the first site of any group lying within 0.01 A of each other, preserving order so
    // that index i lines up with the i-th built atom.
    for (const Site& site : block.sites) {
        bool shared = false;
        for (const Site& kept : sites)
            shared = shared || PeriodicDistance(kept.fractional, site.fractional, fracToCart) < 0.01;
        if (!shared)
            sites.push_back(site);
    }
    const std::vector<Atom3d*> atoms = RealCifObjects<Atom3d>(&cell);
    ASSERT_EQ(atoms.size(), sites.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_EQ(atoms[i]->GetLabel(), sites[i].label);
        EXPECT_EQ(atoms[i]->GetElementSymbol(), sites[i].element) << sites[i].label;
        // The atom's Cartesian position is brought back to fractional coordinates and must lie
        // within 1e-3 A of its site, up to a lattice translation.
        EXPECT_LT(PeriodicDistance(atoms[i]->GetXYZ() * cartToFrac, sites[i].fractional, fracToCart), 1e-3)
            << sites[i].label;
    }

    // Every atom of the built cell, images too, wrapped into it: each place once.
    std::vector<Point3d> places;
    // Atom rather than Atom3d, so the symmetry images the build made are counted too; each place
    // is wrapped into the cell and kept only once.
    for (const Atom* atom : RealCifObjects<Atom>(&cell)) {
        Point3d fractional = atom->GetXYZ() * cartToFrac;
        for (int axis = 0; axis < 3; ++axis)
            fractional[axis] = Wrapped(fractional[axis]);
        bool known = false;
        for (const Point3d& place : places)
            known = known || PeriodicDistance(place, fractional, fracToCart) < 0.01;
        if (!known)
            places.push_back(fractional);
    }
    std::vector<Point3d> cellSites;
    // gemmi's cell sites are deduplicated the same way, so sites that coincide count as a single
    // place.
    for (const Point3d& site : block.cellSites) {
        bool known = false;
        for (const Point3d& place : cellSites)
            known = known || PeriodicDistance(place, site, fracToCart) < 0.01;
        if (!known)
            cellSites.push_back(site);
    }
    // The numbers of distinct places must match, and every expected place must have a built one
    // within 0.01 A.
    EXPECT_EQ(places.size(), cellSites.size());
    for (const Point3d& expected : cellSites) {
        bool found = false;
        for (const Point3d& place : places)
            found = found || PeriodicDistance(place, expected, fracToCart) < 0.01;
        EXPECT_TRUE(found) << expected.GetX() << " " << expected.GetY() << " " << expected.GetZ();
    }
}

void CompareModel(const Molecule& molecule, const Model& model)
{
    // The same tallies as the fixture, built from the molecule so that the two can be compared
    // field by field.
    Model counts;
    counts.residues = static_cast<int>(RealCifObjects<Residue>(&molecule).size());
    for (const Atom3d* atom : RealCifObjects<Atom3d>(&molecule)) {
        ++counts.atoms;
        const Point3d position = atom->GetXYZ();
        for (int axis = 0; axis < 3; ++axis)
            counts.sum[axis] += position[axis];
        // The atom's parent's parent is taken as its chain, and atoms are counted under that
        // object's label.
        const auto* chain = static_cast<const Object*>(static_cast<const Object*>(atom->GetParent())->GetParent());
        ++counts.chains[chain->GetLabel()];
        ++counts.elements[atom->GetElementSymbol()];
    }
    EXPECT_EQ(counts.atoms, model.atoms);
    EXPECT_EQ(counts.residues, model.residues);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(counts.sum[axis], model.sum[axis], 0.05);
    EXPECT_EQ(counts.chains, model.chains);
    EXPECT_EQ(counts.elements, model.elements);
}

class CifRealFiles : public testing::TestWithParam<std::string> {};

TEST_P(CifRealFiles, ReadAsGemmiReadsThem)
{
    // Static, so the fixture is read once and shared by every file's test.
    static const std::map<std::string, Expected> fixture = ReadFixture();
    const auto expected = fixture.find(GetParam());
    ASSERT_NE(expected, fixture.end());
    TreeRoot root;
    RecordsOnlyCIF reader;
    const bool read = ReadText::Import(reader, ReadText::TestFile("cif/" + GetParam()), &root);
    // A refused file must fail to import, give a message, and leave the root empty.
    if (expected->second.refused) {
        EXPECT_FALSE(read);
        EXPECT_FALSE(reader.GetErrorMessage().empty());
        EXPECT_EQ(root.GetNumChildren(), 0);
        return;
    }
    ASSERT_TRUE(read) << reader.GetErrorMessage();
    // A file with blocks is read as a small-molecule file; otherwise it is compared model by model
    // as mmCIF.
    if (!expected->second.blocks.empty()) {
        const std::vector<Cell3d*> cells = RealCifObjects<Cell3d>(&root);
        ASSERT_EQ(cells.size(), expected->second.blocks.size());
        // The root's direct children must be as many as the cells found below it.
        EXPECT_EQ(root.GetNumChildren(), static_cast<int>(cells.size()));
        for (size_t i = 0; i < cells.size(); ++i)
            CompareBlock(*cells[i], expected->second.blocks[i]);
    } else {
        const std::vector<Molecule*> molecules = ReadText::Molecules(&root);
        ASSERT_EQ(molecules.size(), expected->second.models.size());
        for (size_t i = 0; i < molecules.size(); ++i) {
            // Models are numbered from 1 in failure reports.
            SCOPED_TRACE("model " + std::to_string(i + 1));
            CompareModel(*molecules[i], expected->second.models[i]);
        }
    }
}

// Each name must have a "file" entry in the fixture, or the test fails when it looks it up.
const std::vector<std::string> realFiles = {
    "1011031.cif", "1bna.cif",     "1cbs-dssp.cif", "1cbs.cif",        "1crn.cif",
    "2BEG.cif",    "4003024.cif",  "CAFINE.cif",    "Fe2O3_mp-715572_conventional_standard.cif",
    "HEM.cif",     "hashizume.cif", "ice_IV.cif",   "paracetamol.cif", "test04.cif",
    "test07.cif",
};

// Test names are the file name cut at the first dot, with non-alphanumerics turned into
// underscores, e.g. "1cbs-dssp.cif" gives "1cbs_dssp".
INSTANTIATE_TEST_SUITE_P(CifFiles, CifRealFiles, testing::ValuesIn(realFiles),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

} // namespace Orlun_MolecularDataModel
