// The non-bonded pair list against every pair of the working set tried by
// its rules, over rebuilds that find other pairs in the scratch of the last.

#include "ForceFieldTestSupport.h"

#include "core/Random.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

using ListedPair = std::tuple<int, int, int>; // first, second, flags

// Every pair i < j within 6 A, by i then j, that is not fixed at both
// ends, has no radius of 0 and is neither bonded nor 1-3.
std::vector<ListedPair> PairsByTheRules(const OpenClean& clean)
{
    std::vector<ListedPair> pairs;
    const int count = clean.GetNumAtoms();
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const auto a = static_cast<size_t>(i);
            const auto b = static_cast<size_t>(j);
            const int flags = clean.GetPairFlags(i, j);
            if ((clean.m_fixed[a] && clean.m_fixed[b]) || clean.m_vdwRadius[a] == 0.0 ||
                clean.m_vdwRadius[b] == 0.0 || (flags != 0 && flags != Clean3d::OneFour) ||
                !((clean.m_positions[a] - clean.m_positions[b]).Length2() < 36.0))
                continue;
            pairs.emplace_back(i, j, flags);
        }
    }
    return pairs;
}

// The pairs of the list, checked to come by their first atom; each row's
// pairs then by their second.
std::vector<ListedPair> ListedPairs(const OpenClean& clean)
{
    std::vector<ListedPair> pairs;
    for (size_t k = 0; k < clean.m_pairFirst.size(); ++k) {
        if (k > 0) {
            EXPECT_LE(clean.m_pairFirst[k - 1], clean.m_pairFirst[k]);
        }
        pairs.emplace_back(clean.m_pairFirst[k], clean.m_pairSecond[k], clean.m_pairFlags[k]);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(NonbondPairs, ListHoldsThePairsItsRulesKeepByFirstAtom)
{
    // The ligands of cdk2.sdf lie over one another in the same pocket: many
    // pairs between molecules, 1-4 pairs within them. Every third molecule
    // is fixed, and so are some single atoms; some hydrogens carry charges
    // that leave them no radius.
    Object root;
    const std::vector<V2000Reader::Record> records = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/cdk2.sdf", root);
    OrdCollection move;
    OrdCollection fixed;
    for (size_t r = 0; r < records.size(); ++r) {
        (r % 3 == 0 ? fixed : move).Add(records[r].molecule);
        fixed.Add(records[r].atoms[r % records[r].atoms.size()]);
        for (size_t i = 0; i < records[r].atoms.size(); i += 3) {
            if (records[r].atoms[i]->GetAtomicNumber() == 1)
                records[r].atoms[i]->SetCharge(0.6);
        }
    }
    OpenClean clean;
    clean.SetApplyTo(&move, &fixed);
    ASSERT_GT(clean.GetNumAtoms(), 500);

    RandomInteger generator(31);
    UniformRandomSequence offset(generator, -1.5, 1.5);
    for (const int cycle : {0, 20, 40}) {
        SCOPED_TRACE(cycle);
        clean.Evaluate(cycle);
        const std::vector<ListedPair> expected = PairsByTheRules(clean);
        EXPECT_EQ(ListedPairs(clean), expected);
        int oneFour = 0;
        for (const ListedPair& pair : expected)
            oneFour += std::get<2>(pair) == Clean3d::OneFour ? 1 : 0;
        EXPECT_GT(oneFour, 100);
        // Moved so that the next rebuild finds another set of pairs.
        for (Vector3d& p : clean.m_positions)
            p += Vector3d(offset(), offset(), offset());
    }
    // The rules that leave pairs out had some to leave out.
    int noRadius = 0;
    int fixedNear = 0;
    for (size_t i = 0; i < clean.m_positions.size(); ++i) {
        noRadius += clean.m_vdwRadius[i] == 0.0 ? 1 : 0;
        for (size_t j = i + 1; j < clean.m_positions.size(); ++j) {
            const bool near = (clean.m_positions[i] - clean.m_positions[j]).Length2() < 36.0;
            fixedNear += near && clean.m_fixed[i] && clean.m_fixed[j] ? 1 : 0;
        }
    }
    EXPECT_GT(noRadius, 10);
    EXPECT_GT(fixedNear, 50);
}

} // namespace
} // namespace Orlun_MolecularDataModel
