// Bonding by distance: real structures against the bonds that Open Babel
// perceives in them (tests/data/xyz, made by generate_bonds.sh), and the cases
// at the edges.

#include "AtomTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// One frame of an XYZ file; ReadXyz pushes a symbol and a position for each atom line, so
// symbols[i] and positions[i] describe the same atom.
struct Frame {
    std::vector<std::string> symbols;
    std::vector<Point3d> positions;
};

using BondSet = std::set<std::pair<int, int>>;

// The frames of an XYZ file: a count line, a comment line, then per atom a
// symbol and three coordinates.
std::vector<Frame> ReadXyz(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Frame> frames;
    std::string line;
    while (std::getline(in, line)) {
        // Blank or whitespace-only lines, such as a lone "\r" between frames, are skipped here
        // because std::stoi would throw std::invalid_argument on them.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        const int count = std::stoi(line);
        // The comment line is read and thrown away.
        std::getline(in, line);
        Frame frame;
        // The loop also stops when the file ends, so a cut-off frame keeps fewer atoms than its
        // count line says, without failing.
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            std::istringstream fields(line);
            std::string symbol;
            double x = 0, y = 0, z = 0;
            // Any field that is missing leaves its coordinate at 0, and a missing symbol leaves it
            // as an empty string.
            fields >> symbol >> x >> y >> z;
            frame.symbols.push_back(symbol);
            frame.positions.emplace_back(x, y, z);
        }
        frames.push_back(frame);
    }
    return frames;
}

// The bonds of each record of an SD file, as pairs of atom indices from 0.
std::vector<BondSet> ReadSdBonds(const std::string& path)
{
    std::ifstream in(path);
    std::vector<BondSet> records;
    std::string line;
    while (std::getline(in, line)) {
        // Together with the read in the loop condition, this skips the three header lines of the
        // record and leaves the counts line in line.
        std::getline(in, line);
        std::getline(in, line);
        std::getline(in, line);
        // The counts line has fixed-width columns: the atom count is in columns 0-2 and the bond
        // count in 3-5, so " 24 25" gives 24 atoms and 25 bonds.
        const int atoms = std::stoi(line.substr(0, 3));
        const int bonds = std::stoi(line.substr(3, 3));
        for (int i = 0; i < atoms; ++i)
            std::getline(in, line);
        BondSet set;
        for (int i = 0; i < bonds; ++i) {
            std::getline(in, line);
            // SD atom numbers start at 1, while the frame's atoms are indexed from 0. std::minmax
            // orders each pair, so a bond written as 5-2 and one written as 2-5 become the same
            // key.
            const int a = std::stoi(line.substr(0, 3)) - 1;
            const int b = std::stoi(line.substr(3, 3)) - 1;
            set.insert(std::minmax(a, b));
        }
        // Skips the property lines up to the "$$$$" separator, so the next pass of the outer loop
        // starts at the first line of the next record.
        while (std::getline(in, line) && line.rfind("$$$$", 0) != 0) {
        }
        records.push_back(set);
    }
    return records;
}

// Turns each Bond among the direct children of root into a sorted pair of indices into atoms. A
// bond whose atom is not in atoms gets the index atoms.size().
BondSet Bonded(const Object& root, const std::vector<Atom3d*>& atoms)
{
    BondSet bonds;
    for (int i = 0; i < root.GetNumChildren(); ++i) {
        const Object* child = root.GetChild(i);
        if (!child->IsA(Bond::classType))
            continue;
        const auto* bond = static_cast<const Bond*>(child);
        const int a = static_cast<int>(std::find(atoms.begin(), atoms.end(), bond->GetAtom1()) - atoms.begin());
        const int b = static_cast<int>(std::find(atoms.begin(), atoms.end(), bond->GetAtom2()) - atoms.begin());
        bonds.insert(std::minmax(a, b));
    }
    return bonds;
}

TEST(ConstructBonds, AgreesWithOpenBabel)
{
    for (const char* name : {"caffeine", "test20", "ligs3d", "HKUST1"}) {
        const std::string base = std::string(ZYL_TEST_DATA_DIR) + "/xyz/" + name;
        const std::vector<Frame> frames = ReadXyz(base + ".xyz");
        const std::vector<BondSet> expected = ReadSdBonds(base + ".obabel.sdf");
        // Each XYZ frame must line up with one SD record, because the frames are compared with the
        // records by position.
        ASSERT_EQ(frames.size(), expected.size()) << name;
        for (size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(std::string(name) + " frame " + std::to_string(f));
            Object root;
            std::vector<Atom3d*> atoms;
            for (size_t i = 0; i < frames[f].symbols.size(); ++i) {
                atoms.push_back(new Atom3d(&root, frames[f].symbols[i].c_str()));
                atoms.back()->SetXYZ(frames[f].positions[i]);
            }
            // The count is checked as well as the set, because the set would merge a duplicate
            // bond into one entry, while the returned count would show it.
            const int made = Atom::ConstructBonds(&root);
            EXPECT_EQ(made, static_cast<int>(expected[f].size()));
            EXPECT_EQ(Bonded(root, atoms), expected[f]);
        }
    }
}

TEST(ConstructBonds, PairsAtTheEdges)
{
    const struct {
        const char* name;
        const char* first;
        const char* second;
        double distance;
        bool bonded;
    } rows[] = {
        {"carbons 1.5 apart", "C", "C", 1.5, true},
        {"carbons 1.8 apart", "C", "C", 1.8, false},
        {"carbons just apart", "C", "C", 0.41, true},
        {"carbons 0.39 apart: one atom given twice", "C", "C", 0.39, false},
        {"coincident carbons", "C", "C", 0.0, false},
        {"sodium pair, close", "Na", "Na", 0.5, false},
        {"sodium pair", "Na", "Na", 3.0, false},
        {"sodium and oxygen", "Na", "O", 0.8, true},
        {"sodium and oxygen beyond the oxygen's reach", "Na", "O", 0.85, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        NewAtom(root, row.first);
        NewAtom(root, row.second, row.distance);
        // Exactly two atoms are placed, so the only possible results are one bond or none.
        EXPECT_EQ(Atom::ConstructBonds(&root), row.bonded ? 1 : 0);
    }
}

TEST(ConstructBonds, WaterAndEmptyTrees)
{
    // A null root is accepted and gives 0. So does a tree that holds only a plain Object with no
    // atoms.
    EXPECT_EQ(Atom::ConstructBonds(nullptr), 0);
    Object empty;
    new Object(&empty);
    EXPECT_EQ(Atom::ConstructBonds(&empty), 0);

    Object root;
    Object* molecule = new Object(&root);
    Atom3d* oxygen = NewAtom(*molecule, "O");
    NewAtom(*molecule, "H", 0.757, 0.586, 0);
    NewAtom(*molecule, "H", -0.757, 0.586, 0);
    EXPECT_EQ(Atom::ConstructBonds(&root), 2);
    ASSERT_EQ(oxygen->GetNumBonds(), 2);
    // Bond IDs start at 1 and go up in the order the bonds are made.
    EXPECT_EQ(oxygen->GetBond(0)->GetID(), 1);
    EXPECT_EQ(oxygen->GetBond(1)->GetID(), 2);
    // The new bond goes under the atoms' parent, the molecule, not under the root that was passed
    // in.
    EXPECT_EQ(oxygen->GetBond(0)->GetParent(), molecule);
    // Bonds that exist already are not made again.
    EXPECT_EQ(Atom::ConstructBonds(&root), 0);
    // Only the atoms below the root count.
    Atom3d* outside = NewAtom(root, "H", 0, -0.9, 0);
    // Only the molecule is searched this time, so the outside hydrogen 0.9 from the oxygen is not
    // considered, and the O-H bonds inside the molecule already exist.
    EXPECT_EQ(Atom::ConstructBonds(molecule), 0);
    EXPECT_EQ(outside->GetNumBonds(), 0);
}

TEST(ConstructBonds, AtomsGivenManyTimesOverAreNotBonded)
{
    Object root;
    // The fifty atoms are all made the same way, which the test name treats as one atom given over
    // and over. A bond between any of the 1225 pairs would make the count nonzero.
    for (int i = 0; i < 50; ++i)
        NewAtom(root, "C");
    EXPECT_EQ(Atom::ConstructBonds(&root), 0);
}

TEST(ConstructBonds, StructuresFarFromTheOrigin)
{
    // 2000 from the origin, beyond 645 cut-offs of the largest bonding
    // distance here, and a structure that reaches from there to the origin.
    for (const Point3d& shift : {Point3d(2000, 2000, 2000), Point3d(-2000, 0, 0)}) {
        Object root;
        std::vector<Atom3d*> chain;
        for (int i = 0; i < 4; ++i)
            chain.push_back(NewAtom(root, "C", shift.GetX() + 1.5 * i, shift.GetY(), shift.GetZ()));
        NewAtom(root, "O");
        NewAtom(root, "H", 0.96);
        // The four carbons 1.5 apart give 3 bonds and the O-H pair 0.96 apart gives 1, for 4 in
        // total.
        EXPECT_EQ(Atom::ConstructBonds(&root), 4);
        // An inner carbon of the chain is bonded to both of its neighbours and to nothing further
        // along.
        EXPECT_EQ(chain[1]->GetNumBonds(), 2);
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
