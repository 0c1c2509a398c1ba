/*
 * Tests CmdCreateFeature on a four-carbon zig-zag chain: which feature each kind builds from the
 * selected atoms, how its numeric parameters are read, and where the results go. A successful run
 * makes one Query under the root, moves the molecule under it, places the new features there and
 * leaves the new feature selected instead of the atoms. A refused or unknown kind leaves the tree
 * as it was. CarbonChain gives each case a fresh document, so no run affects another.
 */
#include "commands/CmdCreateFeature.h"
#include "commands/tests/BuiltMolecules.h"
#include "commands/tests/CommandDocs.h"

#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;
using BuiltMolecules::ZigZag;
using CommandDocs::Below;

namespace {

// Select(n) selects the first n atoms in chain order.
struct CarbonChain {
    ChemDoc doc;
    Molecule* molecule = nullptr;
    std::vector<Atom3d*> atoms;
    // Carbons builds the atoms in a new molecule and reports that molecule through the out
    // pointer.
    CarbonChain() { atoms = Carbons(doc, ZigZag(4), false, &molecule); }
    TreeRoot* Root() { return doc.GetTreeRoot(); }
    void Select(int count)
    {
        for (int i = 0; i < count; ++i)
            atoms[i]->Select(false);
    }
};

} // namespace

// Kind names match regardless of case and GetName keeps the spelling given. Numbers are split on
// blanks, and " 1 2 3 " gives bounds 1 and 3. A non-number, and nan with inf, give zero bounds.
TEST(CmdCreateFeature, ADistanceOnTwoAtomsTakesItsBoundsAndMovesTheMolecule)
{
    const struct {
        const char* kind;
        const char* parameters;
        float lower;
        float upper;
    } cases[] = {
        {"Distance", "2.5 4.0", 2.5f, 4.0f}, {"distance", "2.5  4.0", 2.5f, 4.0f}, {"DISTANCE", " 1 2 3 ", 1.0f, 3.0f},
        {"Distance", "abc", 0.0f, 0.0f},     {"Distance", "nan inf", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + c.parameters + "\"");
        CarbonChain chain;
        chain.Select(2);
        CmdCreateFeature command(c.kind, c.parameters, "");
        EXPECT_EQ(command.GetName(), c.kind);
        ASSERT_TRUE(command.Do(&chain.doc));
        const std::vector<Query*> queries = Below<Query>(chain.Root());
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(chain.molecule->GetParent(), queries[0]);
        const std::vector<DistanceFeature*> made = Below<DistanceFeature>(queries[0]);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetParent(), queries[0]);
        EXPECT_EQ(made[0]->GetLower(), c.lower);
        EXPECT_EQ(made[0]->GetUpper(), c.upper);
        EXPECT_TRUE(made[0]->IsSelected());
        EXPECT_FALSE(chain.atoms[0]->IsSelected());
    }
}

// "50%" sets offset 50 with the percent flag; a negative radius is stored as its magnitude, so
// -3.0 gives 3.
TEST(CmdCreateFeature, PercentAndNegativeRadius)
{
    CarbonChain offset;
    offset.Select(2);
    ASSERT_TRUE(CmdCreateFeature("PointOffset", "50%", "").Do(&offset.doc));
    const std::vector<PointOffsetFeature*> offsets = Below<PointOffsetFeature>(offset.Root());
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0]->GetOffset(), 50.0f);
    EXPECT_TRUE(offsets[0]->GetIsPercent());

    CarbonChain sphere;
    sphere.Select(1);
    ASSERT_TRUE(CmdCreateFeature("ExclusionSphere", "-3.0", "").Do(&sphere.doc));
    const std::vector<ExclusionFeature*> spheres = Below<ExclusionFeature>(sphere.Root());
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0]->GetRadius(), 3.0f);
}

// One Location feature is made per selected atom, each with the given radius; only the last one
// made stays selected.
TEST(CmdCreateFeature, ALocationPerAtomTheLastSelected)
{
    CarbonChain chain;
    chain.Select(2);
    ASSERT_TRUE(CmdCreateFeature("Location", "1.5", "").Do(&chain.doc));
    const std::vector<LocationFeature*> made = Below<LocationFeature>(chain.Root());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->IsSelected());
    EXPECT_TRUE(made[1]->IsSelected());
    EXPECT_EQ(made[1]->GetRadius(), 1.5f);
}

// A refused or unknown kind changes nothing: no query made, no molecule
// moved; a query that was there before stays, even empty.
TEST(CmdCreateFeature, NothingBuiltLeavesTheDocumentAlone)
{
    // One selected atom is too few for a distance, so Do fails.
    CarbonChain refused;
    refused.Select(1);
    EXPECT_FALSE(CmdCreateFeature("Distance", "2.5 4.0", "").Do(&refused.doc));
    EXPECT_TRUE(Below<Query>(refused.Root()).empty());
    EXPECT_EQ(refused.molecule->GetParent(), refused.Root());

    CarbonChain unknown;
    unknown.Select(2);
    EXPECT_FALSE(CmdCreateFeature("Nonsense", "", "").Do(&unknown.doc));
    EXPECT_TRUE(Below<Query>(unknown.Root()).empty());

    CarbonChain earlier;
    earlier.Select(2);
    auto* empty = new Query(earlier.Root());
    EXPECT_FALSE(CmdCreateFeature("Nonsense", "", "").Do(&earlier.doc));
    const std::vector<Query*> queries = Below<Query>(earlier.Root());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], empty);

    // A null document makes Do fail.
    EXPECT_FALSE(CmdCreateFeature("Distance", "", "").Do(nullptr));
}

// Create takes the first word as the kind and passes the rest on as parameters.
TEST(CmdCreateFeature, CreateSplitsTheKindFromItsParameters)
{
    std::unique_ptr<Command> command(CmdCreateFeature::Create("Distance 2.5 4.0"));
    EXPECT_EQ(command->GetName(), "Distance");
    CarbonChain chain;
    chain.Select(2);
    ASSERT_TRUE(command->Do(&chain.doc));
    const std::vector<DistanceFeature*> made = Below<DistanceFeature>(chain.Root());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetUpper(), 4.0f);
}

// Numbers are read the same way under a locale that uses a comma for decimals: 2.5 still parses,
// and "4,0" gives 4. The old locale is restored before any assertion, so a failure cannot leave
// the process in the test locale.
TEST(CmdCreateFeature, ParametersIgnoreTheUserLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    CarbonChain chain;
    chain.Select(2);
    const bool ran = CmdCreateFeature("Distance", "2.5 4,0", "").Do(&chain.doc);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(ran);
    const std::vector<DistanceFeature*> made = Below<DistanceFeature>(chain.Root());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetLower(), 2.5f);
    EXPECT_EQ(made[0]->GetUpper(), 4.0f) << "the leading number of \"4,0\"";
}

// The normal hangs under its own plane, beside the centroid it is built on.
TEST(CmdCreateFeature, ANormalMakesItsPlaneAndCentroid)
{
    CarbonChain chain;
    chain.Select(4);
    ASSERT_TRUE(CmdCreateFeature("Normal", "", "").Do(&chain.doc));
    const std::vector<Query*> queries = Below<Query>(chain.Root());
    ASSERT_EQ(queries.size(), 1u);
    const std::vector<NormalFeature*> normals = Below<NormalFeature>(queries[0]);
    ASSERT_EQ(normals.size(), 1u);
    // The normal's parent is a plane feature, and one centroid sits below the same query.
    EXPECT_TRUE(normals[0]->GetParent()->IsA(PlaneFeature::classType));
    EXPECT_EQ(Below<CentroidFeature>(queries[0]).size(), 1u);
}
