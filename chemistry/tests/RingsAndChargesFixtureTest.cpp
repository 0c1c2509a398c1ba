// Rings, aromatic bonds and Gasteiger charges of real molecules against
// RDKit and Open Babel (data/rings_charges.txt, written by
// data/make_rings_charges.py), each molecule perceived and charged as the
// import post-processing does.

#include "RingChecks.h"

#include "chemistry/GasteigerCharge.h"
#include "chemistry/RingPerception.h"
#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// Expected charges of one atom. openBabel holds meaning only when hasOpenBabel is set. A mark
// other than "-" excludes the atom from the charge comparison.
struct FixtureAtom {
    double rdkit = 0;
    bool hasOpenBabel = false;
    double openBabel = 0;
    std::string mark; // "-": the model follows RDKit's rules here
};

// One molecule of the fixture: its file, its place among that file's records, and the expected
// ring bonds, aromatic bonds and per-atom charges, all by bond or atom position.
struct FixtureRecord {
    std::string file;
    int index = 0;
    std::string name;
    bool skipped = false;
    int cyclomatic = 0;
    std::set<int> ringBonds;
    std::set<int> aromaticBonds;
    std::string aromaticMark; // empty: the model's aromatic bonds are RDKit's
    std::vector<FixtureAtom> atoms;
};

// Integers are read until extraction fails, and repeated indices collapse in the set.
std::set<int> ReadIndices(std::istringstream& fields)
{
    std::set<int> indices;
    for (int index = 0; fields >> index;)
        indices.insert(index);
    return indices;
}

// Each line starts with a keyword. "record" opens a new record, and the other keywords fill the
// last one opened. Unknown keywords are ignored. A file that cannot be opened yields no records,
// which ForEachRecord's assertion reports.
std::vector<FixtureRecord> ReadFixture()
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/rings_charges.txt");
    std::vector<FixtureRecord> records;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "record") {
            records.emplace_back();
            fields >> records.back().file >> records.back().index >> records.back().name;
        } else if (kind == "skipped") {
            records.back().skipped = true;
        } else if (kind == "cyclomatic") {
            fields >> records.back().cyclomatic;
        } else if (kind == "ringbonds") {
            records.back().ringBonds = ReadIndices(fields);
        } else if (kind == "aromatic") {
            records.back().aromaticBonds = ReadIndices(fields);
        } else if (kind == "aromark") {
            fields >> records.back().aromaticMark;
        } else if (kind == "atom") {
            FixtureAtom atom;
            int index = 0;
            std::string openBabel;
            // The Open Babel charge is read as text so that "-" can mark it as absent.
            fields >> index >> atom.rdkit >> openBabel >> atom.mark;
            if (openBabel != "-") {
                atom.hasOpenBabel = true;
                atom.openBabel = std::stod(openBabel);
            }
            records.back().atoms.push_back(atom);
        }
    }
    return records;
}

// Gives the positions in bonds of those bonds that are members of set, so they can be compared
// with the fixture's indices.
std::set<int> IndicesIn(const std::vector<Bond*>& bonds, const SetCollection& set)
{
    std::set<int> indices;
    for (size_t i = 0; i < bonds.size(); ++i)
        if (set.IsMember(bonds[i]))
            indices.insert(static_cast<int>(i));
    return indices;
}

class RingsAndCharges : public testing::Test {
protected:
    // The fixture is read once for the whole suite and shared by every test in it.
    static void SetUpTestSuite() { fixture = new std::vector<FixtureRecord>(ReadFixture()); }
    static void TearDownTestSuite()
    {
        delete fixture;
        fixture = nullptr;
    }

    // Calls check on each record of the fixture with the file's record read
    // and perceived.
    template <typename Check>
    void ForEachRecord(Check check)
    {
        ASSERT_FALSE(fixture->empty()) << "rings_charges.txt";
        // Each data file is read once per call and cached. All its records live under the one
        // root.
        std::map<std::string, std::vector<V2000Reader::Record>> files;
        Object root;
        for (const FixtureRecord& expected : *fixture) {
            if (files.count(expected.file) == 0)
                files[expected.file] = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/" + expected.file, root);
            // at() throws when the fixture names a record past the end of the file.
            const V2000Reader::Record& record = files[expected.file].at(static_cast<size_t>(expected.index));
            SCOPED_TRACE(expected.file + " " + std::to_string(expected.index) + " " + expected.name);
            // The trace is set before the skip, so the skipped record is still named if reading it
            // failed.
            if (expected.skipped)
                continue;
            // The per-atom checks index both lists by position, so their sizes must match first.
            ASSERT_EQ(record.atoms.size(), expected.atoms.size());
            // Perception and aromaticity are on and smallest is left at its default, the same
            // setup PerceiveAndCharge uses.
            RingPerception perceiver;
            perceiver.SetApplyTo(record.molecule);
            perceiver.SetApplyPerception(true);
            perceiver.SetApplyAromaticity(true);
            perceiver.Perceive();
            check(expected, record, perceiver);
        }
    }

    static std::vector<FixtureRecord>* fixture;
};

std::vector<FixtureRecord>* RingsAndCharges::fixture = nullptr;

TEST_F(RingsAndCharges, RingBondsAreRdkitsAndEachSetIsACycle)
{
    ForEachRecord([](const FixtureRecord& expected, const V2000Reader::Record& record,
                     const RingPerception& perceiver) {
        // Both the perceiver's union and each bond's own flag must match RDKit's ring bonds.
        EXPECT_EQ(IndicesIn(record.bonds, perceiver.GetRingBonds()), expected.ringBonds);
        for (size_t i = 0; i < record.bonds.size(); ++i)
            EXPECT_EQ(record.bonds[i]->IsInRing(), expected.ringBonds.count(static_cast<int>(i)) == 1) << i;
        RingChecks::ExpectCyclesCoveringTheRingBonds(perceiver, expected.cyclomatic);
    });
}

TEST_F(RingsAndCharges, AromaticBondsAreRdkitsButWhereMarked)
{
    ForEachRecord([](const FixtureRecord& expected, const V2000Reader::Record& record,
                     const RingPerception& perceiver) {
        const std::set<int> aromatic = IndicesIn(record.bonds, perceiver.GetAromaticBonds());
        for (int i : aromatic)
            EXPECT_EQ(record.bonds[static_cast<size_t>(i)]->GetType(), Bond::Aromatic) << i;
        // An empty mark means the aromatic bonds must equal RDKit's exactly.
        if (expected.aromaticMark.empty()) {
            EXPECT_EQ(aromatic, expected.aromaticBonds);
            return;
        }
        // Rings with a carbon whose only double bond leaves the ring: the
        // model's rule is the stricter, it finds fewer.
        EXPECT_NE(aromatic, expected.aromaticBonds) << "marked " << expected.aromaticMark << " but equal";
        EXPECT_TRUE(std::includes(expected.aromaticBonds.begin(), expected.aromaticBonds.end(), aromatic.begin(),
                                  aromatic.end()));
    });
}

TEST_F(RingsAndCharges, ChargesAreRdkitsAndOpenBabelsButWhereMarked)
{
    ForEachRecord([](const FixtureRecord& expected, const V2000Reader::Record& record, const RingPerception&) {
        const GasteigerCharge charges(record.molecule, true);
        for (size_t i = 0; i < record.atoms.size(); ++i) {
            const FixtureAtom& atom = expected.atoms[i];
            const double charge = record.atoms[i]->GetCharge();
            // The charges stored on the atoms must match what the charge object reports for them.
            EXPECT_FLOAT_EQ(charges.GetCharge(record.atoms[i]), static_cast<float>(charge));
            if (atom.mark != "-")
                continue;
            EXPECT_NEAR(charge, atom.rdkit, 0.01) << "atom " << i;
            if (atom.hasOpenBabel) {
                EXPECT_NEAR(charge, atom.openBabel, 0.01) << "atom " << i << " against Open Babel";
            }
        }
        // Charge flows between atoms but is never made: the total is what the
        // final adjustments add, in halves.
        const double total = charges.GetTotalCharge();
        // The total must sit on a multiple of 0.5. A total of 0.3 rounds to round(0.6) / 2 = 0.5
        // and fails, while 1.0 passes.
        EXPECT_NEAR(total, std::round(2 * total) / 2, 1e-4);
    });
}

// What a run gives, by the atoms' and bonds' places in their record.
struct RunResult {
    // One vector per ring, in the perceiver's ring order, each listing positions in the set's
    // iteration order, so order differences count as a change.
    std::vector<std::vector<int>> ringAtoms;
    std::vector<std::vector<int>> ringBonds;
    std::set<int> aromaticBonds;
    std::vector<double> charges;

    // The defaulted comparison checks every field, with the charges compared exactly as doubles.
    bool operator==(const RunResult&) const = default;
};

// Maps each set member to its position in items, in the set's own order. A member absent from
// items maps to items.size().
template <typename T>
std::vector<int> PlacesIn(const std::vector<T*>& items, const SetCollection& set)
{
    std::vector<int> places;
    for (POSITION pos = set.GetStartPosition(); pos != nullptr;) {
        const Object* member = set.GetNext(pos);
        places.push_back(static_cast<int>(std::find(items.begin(), items.end(), member) - items.begin()));
    }
    return places;
}

// Reads the whole file under a fresh root and perceives and charges each record with the fixture
// tests' settings.
std::vector<RunResult> PerceiveAndCharge(const char* file)
{
    Object root;
    std::vector<RunResult> results;
    for (const V2000Reader::Record& record : V2000Reader::ReadFile(std::string(ZYL_TEST_DATA_DIR "/") + file, root)) {
        RingPerception perceiver;
        perceiver.SetApplyTo(record.molecule);
        perceiver.SetApplyPerception(true);
        perceiver.SetApplyAromaticity(true);
        perceiver.Perceive();
        const GasteigerCharge charges(record.molecule, true);
        RunResult result;
        for (int ring = 0; ring < static_cast<int>(perceiver.GetNumRings()); ++ring) {
            result.ringAtoms.push_back(PlacesIn(record.atoms, perceiver.GetRingAtoms(ring)));
            result.ringBonds.push_back(PlacesIn(record.bonds, perceiver.GetRingBonds(ring)));
        }
        result.aromaticBonds = IndicesIn(record.bonds, perceiver.GetAromaticBonds());
        for (const Atom3d* atom : record.atoms)
            result.charges.push_back(atom->GetCharge());
        results.push_back(result);
    }
    return results;
}

// Nothing follows addresses: molecules read again after the heap has been
// filled, so that they land elsewhere, give the same rings in the same order
// and the same charges to the last bit.
TEST(RingsAndChargesRerun, SameResultsWhereverTheObjectsLie)
{
    const std::vector<RunResult> first = PerceiveAndCharge("cdk2.sdf");
    Object filler;
    std::vector<std::unique_ptr<char[]>> blocks;
    // Twenty thousand atoms and raw blocks of 16 to 215 bytes fill the heap, so the second reading
    // allocates at other addresses.
    for (int i = 0; i < 20000; ++i) {
        new Atom3d(&filler, "C");
        blocks.emplace_back(new char[static_cast<size_t>(16 + i % 200)]);
    }
    const std::vector<RunResult> again = PerceiveAndCharge("cdk2.sdf");
    ASSERT_EQ(again.size(), first.size());
    // Any difference in ring order, member order or a charge bit fails the record.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(again[i] == first[i]) << "record " << i;
}

} // namespace
} // namespace Orlun_MolecularDataModel
