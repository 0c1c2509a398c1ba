// A probe radius whose solvent surface over 1aon would keep the program busy
// for hours: the Properties dialog's command and the script's "setproperty"
// refuse it at once, saying why, and leave the document as it was; a stored
// document keeps it, and its surface, solvent or open, is not built but shows
// why.

#include "commands/CmdModifyProperty.h"
#include "commands/CmdProperty.h"
#include "commands/tests/CommandDocs.h"
#include "core/DisplayList3D.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr const char* farTooLarge = "20";

class SurfaceProbeRadius : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        doc = CommandDocs::Read("../../../datamodel/tests/data/pdb/1aon.pdb").release();
        OrdCollection atoms;
        for (Atom3d* atom : CommandDocs::Below<Atom3d>(doc->GetTreeRoot()))
            atoms.Add(atom);
        ASSERT_GT(atoms.GetSize(), 50000);
        // Solvent style; never drawn here at a radius it builds.
        surface = new SolidSurface(doc->GetTreeRoot(), atoms);
        surface->SetDisplayStyle(1);
    }
    static void TearDownTestSuite()
    {
        delete doc;
        doc = nullptr;
    }

    static ChemDoc* doc;
    static SolidSurface* surface;
};

ChemDoc* SurfaceProbeRadius::doc = nullptr;
SolidSurface* SurfaceProbeRadius::surface = nullptr;

TEST_F(SurfaceProbeRadius, ThePropertyRefusesItAndTheDocumentStaysAsItWas)
{
    const std::string before = DocumentText::Describe(*doc);
    EXPECT_FALSE(surface->SetPropertyFromString("Probe Radius", farTooLarge));

    std::vector<std::string> names{"Probe Radius"};
    std::vector<std::string> values{farTooLarge};
    CmdModifyProperty dialogs(surface, names, values);
    EXPECT_FALSE(dialogs.Do(doc));
    std::vector<bool> results;
    dialogs.GetResults(results);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(dialogs.GetErrorMessage(), SolidSurface::probeRadiusRefusedMessage);

    std::unique_ptr<Command> script(CmdSetProperty::Create("SolidSurface Probe Radius=1.40 : Probe Radius=20"));
    EXPECT_FALSE(script->Do(doc));
    EXPECT_EQ(static_cast<CmdSetProperty&>(*script).GetChangeCount(), 0);
    EXPECT_EQ(script->GetErrorMessage(), SolidSurface::probeRadiusRefusedMessage);

    EXPECT_EQ(surface->GetProbeRadius(), SolidSurface::defaultProbeRadius);
    EXPECT_EQ(DocumentText::Describe(*doc), before);
}

TEST_F(SurfaceProbeRadius, TheDialogsLargestRadiusIsTaken)
{
    EXPECT_TRUE(surface->SetPropertyFromString("Probe Radius", "5"));
    EXPECT_EQ(surface->GetProbeRadius(), 5.0);
    surface->SetProbeRadius(SolidSurface::defaultProbeRadius);
}

TEST_F(SurfaceProbeRadius, AStoredDocumentKeepsItAndTheSurfaceShowsWhyItIsNotBuilt)
{
    surface->SetProbeRadius(20.0);
    const ArchiveBytes::Bytes stored = CommandDocs::Bytes(*doc);
    surface->SetProbeRadius(SolidSurface::defaultProbeRadius);

    ChemDoc loaded;
    ArchiveBytes::Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    const std::vector<SolidSurface*> surfaces = CommandDocs::Below<SolidSurface>(loaded.GetTreeRoot());
    ASSERT_EQ(surfaces.size(), 1u);
    SolidSurface& read = *surfaces[0];
    EXPECT_EQ(read.GetProbeRadius(), 20.0);

    DisplayList3D list;
    read.NormalDisplay(list);
    EXPECT_EQ(read.GetTriangleMesh().GetNumTriangles(), 0);
    EXPECT_EQ(read.GetVolume(), 0.0f);
    ASSERT_EQ(list.GetNumText3D(), 1);
    EXPECT_STREQ(list.GetText3D(0).GetText(), SolidSurface::probeRadiusTooLargeMessage);
    // Stored again, it still holds the radius.
    const ArchiveBytes::Bytes again = CommandDocs::Bytes(loaded);
    ChemDoc reloaded;
    ArchiveBytes::Load(again, [&](CArchive& ar) { reloaded.Serialize(ar); });
    EXPECT_EQ(CommandDocs::Below<SolidSurface>(reloaded.GetTreeRoot()).at(0)->GetProbeRadius(), 20.0);
}

// An open surface of any style searches as far as the probe radius from its
// atoms and its vertices for the atoms that cut it: stored with such a
// radius, it is not built either.
TEST_F(SurfaceProbeRadius, AStoredOpenSurfaceOfAnyStyleIsNotBuiltEither)
{
    for (const int style : {2, 3}) {
        SCOPED_TRACE(style);
        surface->SetDisplayStyle(style);
        surface->EnableOpenSurface(style);
        surface->SetProbeRadius(20.0);
        const ArchiveBytes::Bytes stored = CommandDocs::Bytes(*doc);
        surface->SetProbeRadius(SolidSurface::defaultProbeRadius);
        surface->DisableOpenSurface(style);
        surface->SetDisplayStyle(1);

        ChemDoc loaded;
        ArchiveBytes::Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        const std::vector<SolidSurface*> surfaces = CommandDocs::Below<SolidSurface>(loaded.GetTreeRoot());
        ASSERT_EQ(surfaces.size(), 1u);
        ASSERT_TRUE(surfaces[0]->CheckOpenSurface(style));
        DisplayList3D list;
        surfaces[0]->NormalDisplay(list);
        EXPECT_EQ(surfaces[0]->GetTriangleMesh().GetNumTriangles(), 0);
        EXPECT_EQ(surfaces[0]->GetNumNeighboringAtoms(), 0);
        ASSERT_EQ(list.GetNumText3D(), 1);
        EXPECT_STREQ(list.GetText3D(0).GetText(), SolidSurface::probeRadiusTooLargeMessage);
    }
}

} // namespace
