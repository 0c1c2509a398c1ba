// Data-model text files: the two real files against the table a script took
// from their lines, the symmetry images of version-3 files against gemmi's,
// version-1 cells built with the file's settings, the option table, and the
// mended faults (nested objects, two periodic models, misaligned vectors,
// images without a source, bounded words, strict numbers, cut files).

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQRT.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ReadText::Molecules;

// Collects, in the order DescendentIterator yields them, the descendants of parent for T's class
// type. Each one is cast to T with no further check. An empty result means none were found, and
// several tests assert exactly that.
template <typename T>
std::vector<T*> QrtObjects(const Object* parent)
{
    std::vector<T*> found;
    DescendentIterator walk(parent, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

// The symmetry images of a source atom: its ReplicateAtom children with an
// operator, not periodic.
std::vector<Point3d> SymmetryImagesOf(const Atom* source)
{
    // Looks only at the source's direct children and skips null ones. A child counts only if it is
    // a ReplicateAtom that is symmetric and not periodic, so periodic images never appear here.
    // The result follows child order, so callers match it as an unordered set.
    std::vector<Point3d> images;
    for (int i = 0; i < source->GetNumChildren(); ++i) {
        const Object* child = source->GetChild(i);
        if (child != nullptr && child->IsA(ReplicateAtom::classType)) {
            const auto* image = static_cast<const ReplicateAtom*>(child);
            if (image->IsSymmetric() && !image->IsPeriodic())
                images.push_back(image->GetXYZ());
        }
    }
    return images;
}

// Compares each axis separately, with the bound included. For example, (0,0,0) and (1e-5,-1e-5,0)
// are near at a tolerance of 1e-5.
bool Near(const Point3d& a, const Point3d& b, double tolerance)
{
    return std::fabs(a.GetX() - b.GetX()) <= tolerance && std::fabs(a.GetY() - b.GetY()) <= tolerance &&
           std::fabs(a.GetZ() - b.GetZ()) <= tolerance;
}

// The version-3 header that the hand-written texts start with. HandlerAnswers shows it must be the
// very first line.
const char header3[] = "# QRT TARVEX2 DataModel File Version 3 8\n";

// A periodic model of version 3 with one carbon, the given model lines before it.
std::string PeriodicModel(const std::string& modelLines)
{
    // The caller's lines go after PeriodicType and before the atom, so cell and symmetry
    // attributes come ahead of the one carbon at (1 2 3) with Id 1. Each caller line begins with a
    // space and ends with a newline to fit the layout.
    return std::string(header3) + "(1 Model\n (A I PeriodicType 100)\n" + modelLines +
           " (2 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (1 2 3))\n  (A I Id 1)\n )\n)\n";
}

using ImportQRTTest = ReadText::ReaderTest<ImportQRT>;

TEST_F(ImportQRTTest, HandlerAnswers)
{
    // The type check is case-sensitive: "qrt" is accepted and "QRT" is refused.
    EXPECT_EQ(m_handler.GetFileType(), "qrt");
    EXPECT_TRUE(m_handler.IsFileType("qrt"));
    EXPECT_FALSE(m_handler.IsFileType("QRT"));
    EXPECT_EQ(m_handler.GetFilterString(), "Tarvex2 Files (*.qrt) |*.qrt|");
    EXPECT_FALSE(m_handler.IsExporter());
    // Only the header on the first line with the full format name is accepted. The same header
    // after a blank line is refused, and so is a shorter name.
    const std::pair<std::string, bool> texts[] = {
        {"# QRT TARVEX2 DataModel File Version 3 0\n(1 Model\n)\n", true},
        {"\n# QRT TARVEX2 DataModel File Version 3 0\n", false},
        {"# QRT TARVEX DataModel\n", false},
    };
    for (const auto& [text, accepted] : texts) {
        // A fresh memory file and archive for each text, so every Test call reads from the start.
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(m_handler.Test(ar), accepted) << text;
    }
}

// One "atom" line of the table. The label "-" stands for an atom whose label is not checked.
struct TableAtom {
    std::string symbol;
    double charge;
    Point3d position;
    std::string label;
};
// atomCount comes from the file line itself and is checked against the atoms read, not against how
// many atom lines follow.
struct TableFile {
    std::map<int, TableAtom> atoms;
    std::vector<std::pair<int, int>> bonds;
    size_t atomCount = 0;
};

// Each line is dispatched on its first word, and unknown words and blank lines are ignored. A
// "file" line opens an entry, and the atom and bond lines after it fill that entry until the next
// file line. A repeated atom ID overwrites the earlier one.
std::map<std::string, TableFile> ReadTable()
{
    std::map<std::string, TableFile> files;
    std::istringstream in(ReadText::TestFile("qrt/qrt-table.txt"));
    std::string line;
    TableFile* file = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "file") {
            std::string name;
            words >> name;
            // files[name] creates the entry or reuses it. A repeated file name therefore adds to
            // the same entry and replaces its count.
            file = &files[name];
            words >> file->atomCount;
        } else if (kind == "atom") {
            int id = 0;
            TableAtom atom;
            double x, y, z;
            words >> id >> atom.symbol >> atom.charge >> x >> y >> z >> atom.label;
            atom.position = Point3d(x, y, z);
            file->atoms[id] = atom;
        } else if (kind == "bond") {
            int first = 0, second = 0;
            words >> first >> second;
            // Stored as (smaller, larger), so "bond 5 2" and "bond 2 5" both become (2, 5) and
            // compare equal with the tree's bonds.
            file->bonds.emplace_back(std::min(first, second), std::max(first, second));
        }
    }
    return files;
}

TEST_F(ImportQRTTest, RealFilesReadAsTheirLinesSay)
{
    // Makes the importer keep the charges written in the file, so the charge comparison below
    // checks the file's values.
    Importer::SetUseAtomChargesFromFile(true);
    const std::map<std::string, TableFile> table = ReadTable();
    // Exactly two real files are described by the table.
    ASSERT_EQ(table.size(), 2u);
    for (const auto& [name, expected] : table) {
        // Each file is read into its own fresh root, so the atom and bond counts never mix between
        // files.
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile("qrt/" + name), &root))
            << name << ": " << m_handler.GetErrorMessage();
        EXPECT_EQ(m_handler.GetErrorMessage(), "") << name;
        ASSERT_EQ(Molecules(&root).size(), 1u) << name;
        const std::vector<Atom3d*> atoms = QrtObjects<Atom3d>(&root);
        ASSERT_EQ(atoms.size(), expected.atomCount) << name;
        for (const Atom3d* atom : atoms) {
            // Atoms are matched by ID. An ID the table lacks stops this file's checks at once.
            const auto found = expected.atoms.find(atom->GetID());
            ASSERT_NE(found, expected.atoms.end()) << name << " atom " << atom->GetID();
            const TableAtom& want = found->second;
            const std::string where = name + " atom " + std::to_string(atom->GetID());
            EXPECT_EQ(atom->GetElementSymbol(), want.symbol) << where;
            EXPECT_NEAR(atom->GetCharge(), want.charge, 1e-6) << where;
            EXPECT_TRUE(Near(atom->GetXYZ(), want.position, 1e-4)) << where;
            // An atom without a label answers its element and ID.
            if (want.label != "-") {
                EXPECT_EQ(atom->GetLabel(), want.label) << where;
            }
        }
        std::vector<std::pair<int, int>> bonds;
        // Only bonds whose two ends are both Atom3d are compared. A bond touching an image or
        // another atom kind is skipped, and every compared bond must be single.
        for (const Bond* bond : QrtObjects<Bond>(&root)) {
            const auto* a = static_cast<const Object*>(bond->GetAtom1());
            const auto* b = static_cast<const Object*>(bond->GetAtom2());
            if (!a->IsA(Atom3d::classType) || !b->IsA(Atom3d::classType))
                continue;
            EXPECT_EQ(bond->GetType(), Bond::Single) << name;
            bonds.emplace_back(std::min(a->GetID(), b->GetID()), std::max(a->GetID(), b->GetID()));
        }
        // Both lists are sorted so the tree's bond order does not matter. Duplicates still count,
        // so a bond read twice fails.
        std::vector<std::pair<int, int>> wanted = expected.bonds;
        std::sort(bonds.begin(), bonds.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(bonds, wanted) << name;
    }
}

TEST_F(ImportQRTTest, WaterBoxCellIsDisplayedFromTheFileNotBuilt)
{
    // Cell display is switched on so the cell and its settings from the file become a Cell3d at
    // the top of the tree.
    Importer::SetDisplayUnitCell(true);
    ASSERT_TRUE(Read(ReadText::TestFile("qrt/water32.qrt"))) << m_handler.GetErrorMessage();
    TreeRoot* root = m_doc.GetTreeRoot();
    // The root holds only the cell, and the model sits under the cell rather than beside it.
    ASSERT_EQ(root->GetNumChildren(), 1);
    ASSERT_TRUE(root->GetChild(0)->IsA(Cell3d::classType));
    auto* cell = static_cast<Cell3d*>(root->GetChild(0));
    EXPECT_EQ(cell->GetDisplayStyle(), 1);
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 1);
    EXPECT_NEAR(cell->GetA(), 100.0, 1e-4);
    EXPECT_NEAR(cell->GetB(), 100.0, 1e-4);
    EXPECT_NEAR(cell->GetC(), 100.0, 1e-4);
    ASSERT_EQ(cell->GetNumChildren(), 1);
    const Object* molecule = cell->GetChild(0);
    ASSERT_TRUE(molecule->IsA(Molecule::classType));
    EXPECT_EQ(molecule->GetLabel(), "Model2");
    // The file's settings: bonding 16 on, display 192 the default packing.
    const Cell3d::BuildInfo settings = cell->GetBuildInfo();
    EXPECT_TRUE(settings.GetProximityBonding());
    EXPECT_EQ(settings.GetSymMethod(), Cell::DefaultPacking);
    EXPECT_DOUBLE_EQ(settings.GetSameTol(), 0.05);
    // Not built: a P1 build would bond the waters across the faces.
    for (const Bond* bond : QrtObjects<Bond>(root))
        EXPECT_TRUE(bond->GetLatticeOffset().IsSame(LatticeOffset()));
    // The atom count stays that of the file, with no copies added by a build.
    EXPECT_EQ(QrtObjects<Atom3d>(root).size(), 96u);
}

TEST_F(ImportQRTTest, GlucoseKeepsItsLabelsTrimmedAndItsModelLabel)
{
    ASSERT_TRUE(Read(ReadText::TestFile("qrt/alphaglucose.qrt"))) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 1u);
    EXPECT_EQ(molecules[0]->GetLabel(), "glucose-631Gd-RESP");
    // The model keeps its label from the file and carries the 3DMol property.
    EXPECT_TRUE(molecules[0]->HasProperty("3DMol"));
    // No amino-acid chain: the protein sequence and the empty groups went.
    EXPECT_TRUE(QrtObjects<ProteinSequence>(molecules[0]).empty());
    EXPECT_TRUE(QrtObjects<NamedCollection>(molecules[0]).empty());
    // Every atom's label is exactly its element symbol.
    for (const Atom3d* atom : QrtObjects<Atom3d>(molecules[0]))
        EXPECT_EQ(atom->GetLabel(), atom->GetElementSymbol()) << atom->GetID();
}

// A test file, the space-group table number it uses, and the setting choice passed to
// LoadSpaceGroup for comparison.
struct ImageFile {
    const char* name;
    int group;
    int choice;
};

TEST_F(ImportQRTTest, Version3ImagesSitWhereGemmiPutsThemInTheMappedSetting)
{
    // Keyed by (file, source ID) because one source has several images. The order within a key is
    // irrelevant.
    std::multimap<std::pair<std::string, int>, Point3d> expected;
    std::istringstream in(ReadText::TestFile("qrt/images-gemmi.txt"));
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' carry no image.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string file;
        int id = 0;
        double x, y, z;
        words >> file >> id >> x >> y >> z;
        expected.emplace(std::make_pair(file, id), Point3d(x, y, z));
    }
    const ImageFile files[] = {{"p21c-images.qrt", 14, 1}, {"group68-images.qrt", 68, 5}};
    for (const ImageFile& file : files) {
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile(std::string("qrt/") + file.name), &root))
            << file.name << ": " << m_handler.GetErrorMessage();
        const std::vector<Cell3d*> cells = QrtObjects<Cell3d>(&root);
        ASSERT_EQ(cells.size(), 1u) << file.name;
        Symmetry setting;
        // The reference setting. The file's cell must carry the same symmetry name.
        ASSERT_TRUE(setting.LoadSpaceGroup(file.group, "", file.choice));
        EXPECT_EQ(cells[0]->GetSymmetry()->GetName(), setting.GetName()) << file.name;
        // Converts Cartesian differences to fractional ones, so a difference of a whole cell
        // becomes whole numbers.
        const Matrix3x3 cartToFrac = cells[0]->GetCartToFrac();
        for (int id : {1, 2}) {
            const auto* source = static_cast<Atom*>(root.FindDescendent(id, Atom3d::classType));
            ASSERT_NE(source, nullptr) << file.name << " " << id;
            std::vector<Point3d> images = SymmetryImagesOf(source);
            const auto [first, last] = expected.equal_range({file.name, id});
            // The number of images must match the expected lines before any of them are paired.
            ASSERT_EQ(images.size(), static_cast<size_t>(std::distance(first, last))) << file.name << " " << id;
            for (auto want = first; want != last; ++want) {
                // The same image up to a whole cell: the table keeps a
                // translation of 1 where a factor is a pure translation.
                const auto match = std::find_if(images.begin(), images.end(), [&](const Point3d& p) {
                    // The difference is taken in fractional units and must lie within 1e-5 of
                    // whole numbers. A difference of exactly one a vector gives (1,0,0) and
                    // matches, while a half-cell difference gives 0.5, rounds to 1, and is 0.5
                    // away, so it fails.
                    const Point3d shift = (p - want->second) * cartToFrac;
                    return Near(shift, Point3d(std::round(shift.GetX()), std::round(shift.GetY()),
                                               std::round(shift.GetZ())), 1e-5);
                });
                ASSERT_NE(match, images.end()) << file.name << " source " << id << ": no image at "
                                               << want->second.GetX() << " " << want->second.GetY() << " "
                                               << want->second.GetZ();
                // Each found image is used up, so two expected lines cannot both pair with one
                // image.
                images.erase(match);
            }
        }
    }
}

TEST_F(ImportQRTTest, Version3PeriodicImagesBondsAndImagesWithoutSource)
{
    ASSERT_TRUE(Read(ReadText::TestFile("qrt/p21c-images.qrt"))) << m_handler.GetErrorMessage();
    // The image past the group's four operators and the one no atom lists.
    EXPECT_EQ(m_handler.GetErrorMessage(), "2 replicated atoms without a source or operator were left out.");
    TreeRoot* root = m_doc.GetTreeRoot();
    // IDs 90 and 91 are absent from the tree, not merely unattached.
    EXPECT_EQ(root->FindDescendent(90), nullptr);
    EXPECT_EQ(root->FindDescendent(91), nullptr);
    // ID 10 is a periodic copy of atom 1, shifted one cell along a and kept as that atom's child.
    auto* periodic = static_cast<ReplicateAtom*>(root->FindDescendent(10, ReplicateAtom::classType));
    ASSERT_NE(periodic, nullptr);
    EXPECT_TRUE(periodic->IsPeriodic());
    EXPECT_TRUE(periodic->GetLatticeOffset().IsSame(LatticeOffset(1, 0, 0)));
    EXPECT_EQ(periodic->GetParent()->GetID(), 1);
    EXPECT_TRUE(Near(periodic->GetXYZ(), Point3d(7.5728584781, 2.07, 1.7108586864), 1e-4));
    // The images' bond takes the type of the bond it images.
    auto* image = static_cast<Atom*>(root->FindDescendent(3, ReplicateAtom::classType));
    auto* partner = static_cast<Atom*>(root->FindDescendent(7, ReplicateAtom::classType));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(partner, nullptr);
    const Bond* bond = image->FindBond(partner);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->GetType(), Bond::Double);
}

TEST_F(ImportQRTTest, Version1CellIsBuiltWithTheFilesSettingsAndItsImagesDropped)
{
    // A version-1 model: a 6 x 7 x 8 cell, option 7 of group 14, a range along a, tolerance,
    // bonding and display settings, one real atom, and one symmetry image with no Id.
    const std::string text = "# QRT TARVEX2 DataModel File Version 1 0\n"
                             "(1 Model\n (A I PeriodicType 100)\n"
                             " (A D A3 (6 0 0))\n (A D B3 (0 7 0))\n (A D C3 (0 0 8))\n"
                             " (A C SpaceGroup \"14 7\")\n (A I ARange3 (0 2))\n (A D CRY/TOLERANCE 0.1)\n"
                             " (A I CRY/BONDING 0)\n (A I CRY/DISPLAY (64 0))\n"
                             " (2 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (1 2 3))\n  (A I Id 1)\n )\n"
                             " (3 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (5 5 5))\n  (A C SymType \"Symmetry\")\n )\n"
                             ")\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Cell3d*> cells = QrtObjects<Cell3d>(m_doc.GetTreeRoot());
    ASSERT_EQ(cells.size(), 1u);
    const Cell3d::BuildInfo settings = cells[0]->GetBuildInfo();
    // This file's display value gives WrapIntoCell, where the water box's gives the default
    // packing.
    EXPECT_EQ(settings.GetSymMethod(), Cell::WrapIntoCell);
    EXPECT_DOUBLE_EQ(settings.GetSameTol(), 0.1);
    EXPECT_FALSE(settings.GetProximityBonding());
    // ARange3 (0 2) sets the count along a to 2, and b and c stay at 1, which gives (2,1,1).
    EXPECT_TRUE(settings.GetTile().IsSame(LatticeOffset(2, 1, 1)));
    // Option 7 of group 14 is its first setting.
    Symmetry first;
    ASSERT_TRUE(first.LoadSpaceGroup(14, "", 1));
    EXPECT_EQ(cells[0]->GetSymmetry()->GetName(), first.GetName());
    const std::vector<Atom3d*> atoms = QrtObjects<Atom3d>(m_doc.GetTreeRoot());
    // The file's SymType image is not kept as an Atom3d, so only the real atom remains.
    ASSERT_EQ(atoms.size(), 1u);
    // Rebuilt from the group's four operators, the identity giving no copy, so three images.
    EXPECT_EQ(SymmetryImagesOf(atoms[0]).size(), 3u);
}

// A group number, the option written in the file, and the setting choice that option must map to.
struct OptionCase {
    int group;
    int option;
    int choice;
};

TEST_F(ImportQRTTest, FileOptionsChooseTheSettingThroughTheOptionTable)
{
    // The same group with different options maps to different settings, as with 68/11 giving
    // choice 5 and 68/5 giving choice 7. An option can also differ from its choice, as with 17/2
    // giving 3.
    const OptionCase cases[] = {
        {17, 2, 3}, {3, 3, 1}, {225, 1, 1}, {68, 11, 5}, {68, 5, 7}, {50, 3, 5}, {62, 6, 3}, {73, 2, 1}, {17, 4, 4},
    };
    for (const OptionCase& c : cases) {
        TreeRoot root;
        // The option follows the group number inside the SpaceGroup string, such as "68 11".
        const std::string text = PeriodicModel(" (A C SpaceGroup \"" + std::to_string(c.group) + " " +
                                               std::to_string(c.option) + "\")\n");
        ASSERT_TRUE(ReadText::Import(m_handler, text, &root)) << m_handler.GetErrorMessage();
        const std::vector<Cell3d*> cells = QrtObjects<Cell3d>(&root);
        ASSERT_EQ(cells.size(), 1u);
        Symmetry expected;
        ASSERT_TRUE(expected.LoadSpaceGroup(c.group, "", c.choice));
        EXPECT_EQ(cells[0]->GetSymmetry()->GetName(), expected.GetName()) << c.group << "/" << c.option;
        // The table number stays the group number whatever the option.
        EXPECT_EQ(cells[0]->GetSymmetry()->GetTableNumber(), c.group);
    }
}

TEST_F(ImportQRTTest, EachPeriodicModelKeepsItsOwnCellAndSettings)
{
    const std::string text = std::string(header3) +
                             "(1 Model\n (A I PeriodicType 100)\n (A D A3 (10 0 0))\n (A D B3 (0 10 0))\n"
                             " (A D C3 (0 0 10))\n (A I ARange3 (0 3))\n"
                             " (2 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (1 1 1))\n  (A I Id 1)\n )\n)\n"
                             "(3 Model\n (A I PeriodicType 100)\n (A D A3 (20 0 0))\n (A D B3 (0 20 0))\n"
                             " (A D C3 (0 0 20))\n (A C SpaceGroup \"2 1\")\n"
                             " (4 Atom\n  (A C ACL \"8 O\")\n  (A D XYZ (2 2 2))\n  (A I Id 2)\n"
                             "  (A O SymChildren (5))\n )\n"
                             " (5 Atom\n  (A C ACL \"8 O\")\n  (A D XYZ (-2 -2 -2))\n  (A C SymType \"Symmetry\")\n"
                             "  (A I Id 5)\n )\n)\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    TreeRoot* root = m_doc.GetTreeRoot();
    // One cell for each model, in file order, both at the top of the tree.
    ASSERT_EQ(root->GetNumChildren(), 2);
    const auto* first = static_cast<Cell3d*>(root->GetChild(0));
    const auto* second = static_cast<Cell3d*>(root->GetChild(1));
    ASSERT_TRUE(first->IsA(Cell3d::classType));
    ASSERT_TRUE(second->IsA(Cell3d::classType));
    EXPECT_NEAR(first->GetA(), 10.0, 1e-5);
    EXPECT_NEAR(second->GetA(), 20.0, 1e-5);
    // The first model has no SpaceGroup line and gets table number 1. The second gets 2 from "2
    // 1".
    EXPECT_EQ(first->GetSymmetry()->GetTableNumber(), 1);
    EXPECT_EQ(second->GetSymmetry()->GetTableNumber(), 2);
    // The first model's ARange3 (0 3) gives (3,1,1). The second model has no range and keeps
    // (1,1,1).
    EXPECT_TRUE(first->GetBuildInfo().GetTile().IsSame(LatticeOffset(3, 1, 1)));
    EXPECT_TRUE(second->GetBuildInfo().GetTile().IsSame(LatticeOffset(1, 1, 1)));
    ASSERT_NE(first->FindDescendent(1, Atom3d::classType), nullptr);
    // The oxygen must sit under the second cell, not the first.
    const auto* oxygen = static_cast<Atom*>(second->FindDescendent(2, Atom3d::classType));
    ASSERT_NE(oxygen, nullptr);
    // The inversion of the second model's own cell.
    const std::vector<Point3d> images = SymmetryImagesOf(oxygen);
    ASSERT_EQ(images.size(), 1u);
    // (-2,-2,-2) is (2,2,2) inverted through the origin, the same place the file gives for its
    // image 5.
    EXPECT_TRUE(Near(images[0], Point3d(-2, -2, -2), 1e-4));
}

TEST_F(ImportQRTTest, EachCloseEndsItsOwnObject)
{
    // Unknown objects Foo, Bar and Extra nest their own attributes. Their labels and Ids must not
    // reach the model or the atom, and the empty sequence 4 gives no chain.
    const std::string text = std::string(header3) +
                             "(1 Model\n (A C Label \"outer model\")\n"
                             " (2 Foo\n  (A C Label \"not mine\")\n  (3 Bar\n   (A I Id 9)\n  )\n"
                             "  (A C Label \"still not mine\")\n )\n"
                             " (4 Sequence\n )\n"
                             " (5 Sequence\n  (6 Subunit\n   (A C SubId \"12\")\n   (A C Label \"ALA\")\n"
                             "   (7 Atom\n    (A C ACL \"7 N\")\n    (A C Label \"N\")\n    (A I Id 7)\n   )\n  )\n"
                             "  (8 Subunit\n   (A C SubId \"13\")\n   (A C Label \"GLY\")\n"
                             "   (9 Atom\n    (A C ACL \"6 C\")\n    (A C Label \"CA\")\n    (A I Id 9)\n"
                             "    (10 Extra\n     (A I Id 99)\n    )\n   )\n  )\n )\n"
                             " (20 Symmetry\n  (21 SymOp\n   (A C Op \"x,y,z\")\n  )\n"
                             "  (22 Atom\n   (A I Id 22)\n  )\n )\n"
                             " (11 Atom\n  (A C ACL \"8 O\")\n  (A I Id 11)\n )\n"
                             ")\n"
                             "(12 Atom\n (A C ACL \"1 H\")\n (A I Id 12)\n)\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 1u);
    Molecule* molecule = molecules[0];
    EXPECT_EQ(molecule->GetLabel(), "outer model");
    const std::vector<Chain*> chains = QrtObjects<Chain>(molecule);
    // Only sequence 5, which has subunits, becomes a chain.
    ASSERT_EQ(chains.size(), 1u);
    const std::vector<Residue*> residues = QrtObjects<Residue>(chains[0]);
    ASSERT_EQ(residues.size(), 2u);
    // A residue label joins the subunit's Label and SubId ("ALA" and "12"), and its ID is the
    // SubId.
    EXPECT_EQ(residues[0]->GetLabel(), "ALA12");
    EXPECT_EQ(residues[0]->GetID(), 12);
    EXPECT_EQ(residues[1]->GetLabel(), "GLY13");
    ASSERT_NE(residues[0]->FindDescendent(7, Atom3d::classType), nullptr);
    ASSERT_NE(residues[1]->FindDescendent(9, Atom3d::classType), nullptr);
    // The atom after the sequence is the model's; the last one stands outside it.
    const Object* oxygen = molecule->FindDescendent(11, Atom3d::classType);
    ASSERT_NE(oxygen, nullptr);
    EXPECT_EQ(oxygen->GetParent(), molecule);
    // Nothing inside a symmetry object is read.
    EXPECT_EQ(m_doc.GetTreeRoot()->FindDescendent(22), nullptr);
    const Object* hydrogen = m_doc.GetTreeRoot()->FindDescendent(12, Atom3d::classType);
    ASSERT_NE(hydrogen, nullptr);
    EXPECT_EQ(hydrogen->GetParent(), m_doc.GetTreeRoot());
    // An amino-acid chain keeps the sequence and the backbone group.
    EXPECT_EQ(QrtObjects<ProteinSequence>(molecule).size(), 1u);
    EXPECT_NE(molecule->FindDescendent("Backbone", NamedCollection::classType), nullptr);
}

TEST_F(ImportQRTTest, MisalignedVectorsLeaveANoteAndTheAtomsInTheCellsFrame)
{
    // The file's cell turned by 90 degrees about z.
    const std::string text = PeriodicModel(" (A D A3 (0 10 0))\n (A D B3 (-10 0 0))\n (A D C3 (0 0 10))\n");
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    // The note comes back although the read succeeds.
    EXPECT_EQ(m_handler.GetErrorMessage(), "Cell vectors are aligned incorrectly.");
    // With a set along x, the fractions (0.2, -0.1, 0.3) give x = 2, y = -1, z = 3.
    const std::vector<Atom3d*> atoms = QrtObjects<Atom3d>(m_doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 1u);
    // (1, 2, 3) is 0.2 a - 0.1 b + 0.3 c in the file's frame.
    EXPECT_TRUE(Near(atoms[0]->GetXYZ(), Point3d(2, -1, 3), 1e-5));
}

TEST_F(ImportQRTTest, BoundedWordsAndStrictNumbers)
{
    // Both the ACL value and the label are far longer than the text limit.
    const std::string longLabel(5000, 'L');
    const std::string text = std::string(header3) + "(1 Model\n (2 Atom\n  (A C ACL \"6 " + std::string(3000, 'C') +
                             "\")\n  (A C Label \"" + longLabel + "\")\n  (A I Id 4)\n )\n)\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    const std::vector<Atom3d*> atoms = QrtObjects<Atom3d>(m_doc.GetTreeRoot());
    ASSERT_EQ(atoms.size(), 1u);
    // A long label is cut to its first textLimit characters instead of failing the read.
    EXPECT_EQ(atoms[0]->GetLabel(), longLabel.substr(0, ImportQRT::textLimit));
    EXPECT_EQ(atoms[0]->GetID(), 4);

    const std::pair<std::string, std::string> refused[] = {
        {"  (A D XYZ (1 2 abc))\n", "Line 4: the value of XYZ does not read."},
        {"  (A F Charge 1,5)\n", "Line 4: the value of Charge does not read."},
        {"  (A I Id 2.5)\n", "Line 4: the value of Id does not read."},
        {"  (A D XYZ (1 2 1" + std::string(400, '0') + "))\n", "Line 4: the value of XYZ does not read."},
        {"  (A C ACL \"C\")\n", "Line 4: the value of ACL does not read."},
    };
    for (const auto& [line, message] : refused) {
        TreeRoot root;
        const std::string bad = std::string(header3) + "(1 Model\n (2 Atom\n" + line + " )\n)\n";
        EXPECT_FALSE(ReadText::Import(m_handler, bad, &root)) << line;
        EXPECT_EQ(m_handler.GetErrorMessage(), message) << line;
        // A refused file adds nothing to the root.
        EXPECT_EQ(root.GetNumChildren(), 0) << line;
    }
}

TEST_F(ImportQRTTest, CutFilesFailAndLeaveTheParentAlone)
{
    const std::string whole = ReadText::TestFile("qrt/p21c-images.qrt");
    // Cut inside the first atom.
    const std::string cut = whole.substr(0, whole.find("(A I Id 1)"));
    // The cut file fails with the end-of-file message and leaves the document's tree empty.
    EXPECT_FALSE(Read(cut));
    EXPECT_EQ(m_handler.GetErrorMessage(), "Unexpected end of file.");
    EXPECT_EQ(m_doc.GetTreeRoot()->GetNumChildren(), 0);
    // Every cut at a line end reads or fails cleanly, through the registry too.
    std::vector<std::string> failing;
    // Each prefix ends just after a newline, from the first line up to the whole file. Some
    // prefixes read and others fail, and each failing one must leave its root empty.
    for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1)) {
        TreeRoot root;
        if (!ReadText::Import(m_handler, whole.substr(0, end + 1), &root)) {
            EXPECT_EQ(root.GetNumChildren(), 0);
            failing.push_back(whole.substr(0, end + 1));
        }
    }
    // At least one cut must fail, or the loop checked nothing.
    EXPECT_FALSE(failing.empty());
    // Failing prefixes are found in growing length, so these are the shortest and the longest.
    ExpectFailuresLeaveTheDocument("qrt", {failing.front(), failing.back()});
}

TEST_F(ImportQRTTest, FlatModelsStayWhereTheFileHasThem)
{
    // Turns on the 2D-to-3D conversion, which this flat model must not trigger.
    Importer::SetConvert2DMoleculesTo3D(true);
    const std::string text = std::string(header3) +
                             "(1 Model\n (2 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (0 0 0))\n )\n"
                             " (3 Atom\n  (A C ACL \"6 C\")\n  (A D XYZ (1.5 0 0))\n )\n"
                             " (4 Atom\n  (A C ACL \"8 O\")\n  (A D XYZ (2 1.2 0))\n )\n"
                             " (5 Bond\n  (A O Atom1 2)\n  (A O Atom2 3)\n  (A I Type 8)\n )\n)\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    for (const Atom3d* atom : QrtObjects<Atom3d>(m_doc.GetTreeRoot()))
        EXPECT_EQ(atom->GetXYZ().GetZ(), 0.0);
    const std::vector<Bond*> bonds = QrtObjects<Bond>(m_doc.GetTreeRoot());
    ASSERT_EQ(bonds.size(), 1u);
    // Bond Type 8 is read as an aromatic bond.
    EXPECT_EQ(bonds[0]->GetType(), Bond::Aromatic);
}

TEST_F(ImportQRTTest, NumbersReadAlikeUnderADecimalCommaLocale)
{
    // Copies the current numeric locale as a string, since the pointer setlocale returns can be
    // overwritten by the next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    const bool read = Read(PeriodicModel(" (A D A3 (12.5 0 0))\n (A D CRY/TOLERANCE 0.25)\n"));
    // Restored before any assertion, so a failing read cannot leave the comma locale set for later
    // tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(read) << m_handler.GetErrorMessage();
    const std::vector<Cell3d*> cells = QrtObjects<Cell3d>(m_doc.GetTreeRoot());
    ASSERT_EQ(cells.size(), 1u);
    // Written with '.' in the file, 12.5 and 0.25 still read whole under a locale whose decimal
    // mark is a comma.
    EXPECT_NEAR(cells[0]->GetA(), 12.5, 1e-5);
    EXPECT_DOUBLE_EQ(cells[0]->GetBuildInfo().GetSameTol(), 0.25);
}

} // namespace

} // namespace Orlun_MolecularDataModel
