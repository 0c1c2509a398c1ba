#include "datamodel/molecule/SecondaryPredict.h"

#include "datamodel/objects/TreeRoot.h"
#include "datamodel/tests/BackboneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace Orlun_MolecularDataModel::BackboneTest;

namespace {

// Two antiparallel strands of five residues, their middle residues paired
// (O..H 2.1 A), joined by three residues loopDistance away: chain residues 0-4,
// 5-7 and 8-12; residue k of the first strand faces residue 12 - k.
std::vector<ResidueAtoms> Hairpin(double loopDistance = 60)
{
    const std::vector<ResidueAtoms> first = IdealBackbone(Repeat(5, strandPhi, strandPsi));
    const Point3d along = Normalize(first[4].ca - first[0].ca);
    const Point3d carbonyl = first[2].o - first[2].ca;
    const Point3d across = Normalize(carbonyl - along * DotProduct(carbonyl, along));
    const std::vector<ResidueAtoms> second = TurnedHalfway(first, first[2].ca + across * 2.9,
                                                           CrossProduct(along, across));
    std::vector<ResidueAtoms> all = first;
    const std::vector<ResidueAtoms> loop = Moved(IdealBackbone(Repeat(3, strandPhi, strandPsi)), Point3d(0, 0, loopDistance));
    all.insert(all.end(), loop.begin(), loop.end());
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

void RemoveAtom(AminoAcidChain& chain, int residue, const char* label)
{
    delete Residues(chain).at(static_cast<size_t>(residue))->FindChild(std::string(label));
}

struct PredictCase {
    const char* name;
    std::vector<ResidueAtoms> backbone;
    std::function<void(AminoAcidChain&)> change;
    // The residue whose oxygen the second placement puts next to the origin.
    int oxygenNearOrigin;
    const char* expected;
};

std::vector<PredictCase> PredictCases()
{
    const std::vector<ResidueAtoms> helix = IdealBackbone(Repeat(12, alphaPhi, alphaPsi));
    const auto none = [](AminoAcidChain&) {};
    return {
        // Step 0 fails on phi and step 9 finds no hydrogen three residues on.
        {"twelve helical residues", helix, none, 9, "CCHHHHHHHHHC"},
        {"a helix residue without its oxygen", helix, [](AminoAcidChain& c) { RemoveAtom(c, 5, "O"); }, 9,
         "CCHHHHHHHHHC"},
        // Without its nitrogen residue 7 has no hydrogen: steps 4, 6 and 7
        // fail, and no run reaches four steps.
        {"a helix residue that cannot place its hydrogen", helix, [](AminoAcidChain& c) { RemoveAtom(c, 7, "N"); },
         4, "CCCCCCCCCCCC"},
        {"four helical residues", IdealBackbone(Repeat(4, alphaPhi, alphaPsi)), none, 1, "CCCC"},
        {"two antiparallel strands", Hairpin(), none, 2, "CEEECCCCCEEEC"},
        // Too large for the neighbour search's grid: every pair is tested.
        {"two strands joined from afar", Hairpin(6000), none, 2, "CEEECCCCCEEEC"},
        // Only the middle pair keeps its hydrogen bonds: a lone bridge.
        {"a single bridge", Hairpin(),
         [](AminoAcidChain& c) {
             for (int k : {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12})
                 RemoveAtom(c, k, "O");
         },
         2, "CCCCCCCCCCCCC"},
    };
}

std::string Predicted(const PredictCase& test, const Point3d& offset, bool bonded)
{
    TreeRoot root;
    AminoAcidChain* chain = NewChain(root, Moved(test.backbone, offset), bonded);
    test.change(*chain);
    chain->CalcSecondaryStructure();
    EXPECT_TRUE(chain->HasSecondaryStructure());
    return Letters(*chain);
}

} // namespace

// Away from the origin, and moved so that an oxygen lies next to it: where a
// hydrogen cannot be placed, nothing stands at the origin to bond to it.
TEST(SecondaryPredict, AssignsFromTheGeometryWhereverTheChainLies)
{
    for (const PredictCase& test : PredictCases()) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Predicted(test, Point3d(30, -20, 40), true), test.expected);
        const Point3d nearOrigin = Point3d(0.3, 0.2, 0.1) - test.backbone[static_cast<size_t>(test.oxygenNearOrigin)].o;
        EXPECT_EQ(Predicted(test, nearOrigin, true), test.expected);
    }
}

// Without bonds the hydrogen is placed from the peptide bond's atoms.
TEST(SecondaryPredict, PlacesHydrogensOfAnUnbondedChainFromThePeptideBond)
{
    for (const PredictCase& test : PredictCases()) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Predicted(test, Point3d(30, -20, 40), false), test.expected);
    }
}

namespace {

// Fourteen residues of an oxygen each, 10 A apart, and amide hydrogens only
// where a hydrogen bond (oxygen's residue, hydrogen's residue) is asked for,
// 1.9 A from that oxygen. Without torsions no helix can form.
std::string PredictedFromBonds(const std::vector<std::pair<int, int>>& bonds)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    std::vector<AminoAcid*> residues;
    for (int k = 0; k < 14; ++k) {
        residues.push_back(new AminoAcid(chain));
        NewAtom(*residues.back(), "O", "O", Point3d(40 + 10 * k, 30, -20));
    }
    for (const auto& [oxygen, hydrogen] : bonds)
        NewAtom(*residues[static_cast<size_t>(hydrogen)], "H", "H", Point3d(40 + 10 * oxygen, 31.9, -20));
    chain->CalcSecondaryStructure();
    return Letters(*chain);
}

} // namespace

// Each bridge pattern alone, twice in a row so that step 5 keeps the pairs:
// residues 3 and 4 pair with 9 and 10.
TEST(SecondaryPredict, FindsEachOfTheFourBridgePatterns)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> bonds;
    } cases[] = {
        // O(i-1)..H(j) and O(j)..H(i+1), for (3, 9) and (4, 10).
        {"parallel, j between i's neighbours", {{2, 9}, {9, 4}, {3, 10}, {10, 5}}},
        // O(j-1)..H(i) and O(i)..H(j+1), for (3, 9) and (4, 10).
        {"parallel, i between j's neighbours", {{8, 3}, {3, 10}, {9, 4}, {4, 11}}},
        // O(i)..H(j) and O(j)..H(i), for (3, 10) and (4, 9).
        {"antiparallel, bonded pair", {{3, 10}, {10, 3}, {4, 9}, {9, 4}}},
        // O(i-1)..H(j+1) and O(j-1)..H(i+1), for (3, 10) and (4, 9).
        {"antiparallel, pair between bonds", {{2, 11}, {9, 4}, {3, 10}, {8, 5}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PredictedFromBonds(test.bonds), "CCCEECCCCEECCC");
        // One bond short, the second bridge is gone and the first is lone.
        std::vector<std::pair<int, int>> fewer = test.bonds;
        fewer.pop_back();
        EXPECT_EQ(PredictedFromBonds(fewer), "CCCCCCCCCCCCCC");
    }
}

TEST(SecondaryPredict, ChangesNothingInAChainOfThreeAminoAcids)
{
    TreeRoot root;
    AminoAcidChain* chain = NewChain(root, IdealBackbone(Repeat(3, alphaPhi, alphaPsi)));
    for (AminoAcid* residue : Residues(*chain))
        residue->SetEnvironment(AminoAcid::Turn);
    chain->CalcSecondaryStructure();
    EXPECT_EQ(Letters(*chain), "TTT");
    EXPECT_FALSE(chain->HasSecondaryStructure());
}

TEST(SecondaryPredict, ReplacesEveryAssignmentAndGivesTheSameResultTwice)
{
    TreeRoot root;
    AminoAcidChain* chain = NewChain(root, IdealBackbone(Repeat(12, alphaPhi, alphaPsi)));
    Residues(*chain)[0]->SetEnvironment(AminoAcid::Turn);
    Residues(*chain)[11]->SetEnvironment(AminoAcid::Sheet);
    chain->CalcSecondaryStructure();
    EXPECT_EQ(Letters(*chain), "CCHHHHHHHHHC");
    chain->CalcSecondaryStructure();
    EXPECT_EQ(Letters(*chain), "CCHHHHHHHHHC");
}

namespace {

void CountPredictEvent(Event& event)
{
    ++*static_cast<int*>(event.GetData());
}

} // namespace

// One event per residue set to Coil, then one per assignment.
TEST(SecondaryPredict, RaisesAnEventForEveryAssignment)
{
    TreeRoot root;
    AminoAcidChain* chain = NewChain(root, IdealBackbone(Repeat(12, alphaPhi, alphaPsi)));
    int events = 0;
    chain->RegisterEvent(Object::classType, Object::eventPropertySet, CountPredictEvent, true, &events);
    chain->CalcSecondaryStructure();
    EXPECT_EQ(events, 12 + 9);
}

namespace {

class ExposedPredict : public SecondaryPredict {
public:
    using SecondaryPredict::AreHBonded;
    using SecondaryPredict::SecondaryPredict;
};

} // namespace

TEST(SecondaryPredict, BondsAnOxygenCloserThanThreePointSixToTheHydrogen)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    ExposedPredict predict(chain);
    auto* residue = new AminoAcid(chain);
    Atom3d* oxygen = NewAtom(*residue, "O", "O", Point3d(10, 10, 10));
    Point3d near(13.59, 10, 10);
    Point3d far(10, 13.61, 10);
    EXPECT_TRUE(predict.AreHBonded(oxygen, near));
    EXPECT_FALSE(predict.AreHBonded(oxygen, far));
    EXPECT_FALSE(predict.AreHBonded(nullptr, near));
}
