// The feature availability table: each entry answers as its class's own
// creation test on a table of selections, the normal feature with the plane
// test, and a selection of annotations alone enables nothing.

#include "AtomTestSupport.h"

#include "datamodel/graphics/Annotation.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/FeatureCanCreateMap.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// One row of the expected table: a name used only in failure messages, the class type used as the
// map key, and the creation test the map entry must agree with.
struct Entry {
    const char* name;
    unsigned type;
    FeatureCanCreate test;
};

const std::vector<Entry>& Entries()
{
    // Built once, on the first call. NormalFeature is paired with PlaneFeature::CanCreate, not a
    // test of its own, so the map entry for the normal must answer as the plane test does.
    static const std::vector<Entry> entries = {
        {"AcceptorFeature", AcceptorFeature::classType, &AcceptorFeature::CanCreate},
        {"AngleFeature", AngleFeature::classType, &AngleFeature::CanCreate},
        {"CentroidFeature", CentroidFeature::classType, &CentroidFeature::CanCreate},
        {"DihedralFeature", DihedralFeature::classType, &DihedralFeature::CanCreate},
        {"DistanceFeature", DistanceFeature::classType, &DistanceFeature::CanCreate},
        {"DonorFeature", DonorFeature::classType, &DonorFeature::CanCreate},
        {"ExclusionFeature", ExclusionFeature::classType, &ExclusionFeature::CanCreate},
        {"LineFeature", LineFeature::classType, &LineFeature::CanCreate},
        {"LocationFeature", LocationFeature::classType, &LocationFeature::CanCreate},
        {"NormalFeature", NormalFeature::classType, &PlaneFeature::CanCreate},
        {"RingAromaticFeature", RingAromaticFeature::classType, &RingAromaticFeature::CanCreate},
        {"PlaneFeature", PlaneFeature::classType, &PlaneFeature::CanCreate},
        {"PointOffsetFeature", PointOffsetFeature::classType, &PointOffsetFeature::CanCreate},
        {"PointFeature", PointFeature::classType, &PointFeature::CanCreate},
        {"QueryAtom", QueryAtom::classType, &QueryAtom::CanCreate},
        {"ShapeFeature", ShapeFeature::classType, &ShapeFeature::CanCreate},
        {"QueryBond", QueryBond::classType, &QueryBond::CanCreate},
    };
    return entries;
}

TEST(FeatureCanCreateMapTest, EntriesAnswerAsTheirClasses)
{
    TreeRoot root;
    // Six atoms from NewChain, plus an oxygen bonded to the first of them, give selections of 1 to
    // 7 atoms, one hetero atom and one bond.
    std::vector<Atom3d*> chain = NewChain(root, 6);
    Atom3d* oxygen = NewAtom(root, "O", 0, 1.4, 0);
    chain[0]->MakeBond(oxygen, Bond::Single);

    const auto& map = GetFeatureCanCreateMap();
    // Equal sizes, together with every entry's type being found below, mean the map holds exactly
    // these 17 types, as long as the types are distinct.
    EXPECT_EQ(map.size(), 17u);
    EXPECT_EQ(map.size(), Entries().size());

    const struct {
        const char* name;
        std::vector<Object*> items;
    } selections[] = {
        {"nothing", {}},
        {"one atom", {chain[0]}},
        {"oxygen", {oxygen}},
        {"two atoms", {chain[0], chain[1]}},
        {"three atoms", {chain[0], chain[1], chain[2]}},
        {"four atoms", {chain[0], chain[1], chain[2], chain[3]}},
        {"whole molecule", {chain[0], chain[1], chain[2], chain[3], chain[4], chain[5], oxygen}},
        {"a bond", {chain[0]->GetBond(0)}},
    };
    // Names of the entries that answered true on at least one selection.
    std::set<std::string> anyTrue;
    for (const auto& selection : selections) {
        OrdCollection items;
        for (Object* item : selection.items)
            items.Add(item);
        for (const Entry& entry : Entries()) {
            const auto found = map.find(entry.type);
            ASSERT_NE(found, map.end()) << entry.name;
            // The expected answer comes from the class's own test on the same collection, so each
            // map entry is checked against its class and not against fixed values.
            const bool expected = entry.test(items);
            EXPECT_EQ(found->second(items), expected) << entry.name << " on " << selection.name;
            if (expected)
                anyTrue.insert(entry.name);
        }
        // Three or more objects: the normal goes with the plane.
        if (selection.items.size() >= 3) {
            // This is already covered by the NormalFeature row, whose expected test is the plane
            // test; the check is repeated here by type key.
            EXPECT_EQ(map.at(NormalFeature::classType)(items), PlaneFeature::CanCreate(items)) << selection.name;
        }
    }
    // The table exercises more than the trivial answers.
    EXPECT_GE(anyTrue.size(), 8u);
}

TEST(FeatureCanCreateMapTest, AddOrderCoversTheMapOnce)
{
    // No repeats, the same size as the map, and every entry a key of the map: together these make
    // the add order a permutation of the map's keys.
    const auto& order = GetFeatureAddOrder();
    const std::set<unsigned> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), order.size());
    EXPECT_EQ(order.size(), GetFeatureCanCreateMap().size());
    for (unsigned type : order)
        EXPECT_EQ(GetFeatureCanCreateMap().count(type), 1u);
    EXPECT_EQ(order.front(), QueryAtom::classType);
    EXPECT_EQ(order.back(), PlaneFeature::classType);
}

TEST(FeatureCanCreateMapTest, AnnotationsAloneEnableNothing)
{
    TreeRoot root;
    auto* label = new Annotation(&root);
    label->Select(false);
    OrdCollection selection;
    // The selected annotation is left out, so the feature selection is empty, and an empty
    // selection passes no creation test.
    GetFeatureSelection(root, selection);
    EXPECT_EQ(selection.GetSize(), 0);
    for (const auto& [type, test] : GetFeatureCanCreateMap())
        EXPECT_FALSE(test(selection)) << type;
    EXPECT_FALSE(CanAddAnyFeature(selection));

    // An atom selected beside it enables the atom's features.
    Atom3d* atom = NewAtom(root, "O");
    atom->Select(false);
    // The second call finds only the selected atom.
    GetFeatureSelection(root, selection);
    EXPECT_EQ(selection.GetSize(), 1);
    EXPECT_TRUE(CanAddAnyFeature(selection));
}

} // namespace
} // namespace Orlun_MolecularDataModel
