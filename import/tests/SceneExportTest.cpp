// Both scene writers over a document's objects: a sphere, a bicoloured
// cylinder and a contoured grid are written, balanced, and the VRML writer
// takes the document's background.

#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/graphics/SphereObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ExportPOVRay.h"
#include "import/formats/ExportVRML.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// The grid has four points a side, from -1 in steps of 0.5 (so -1, -0.5, 0, 0.5), holding 1 - r²;
// at isovalue 0.25 the surface lies where r² is 0.75, a sphere of radius about 0.87 inside the
// grid.
void FillDocument(ChemDoc& doc)
{
    TreeRoot& root = *doc.GetTreeRoot();
    auto* sphere = new SphereObject(&root);
    sphere->SetCenter(Point3d(1, 2, 3));
    sphere->SetRadius(1.5f);
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetEnd1(Point3d(0, 0, 0));
    cylinder->SetEnd2(Point3d(0, 3, 0));
    cylinder->SetRadius(0.25f);
    cylinder->SetColor1(Color(255, 0, 0));
    cylinder->SetColor2(Color(0, 0, 255));
    NComponentVolume<float> grid(1, 4, 4, 4, Point3d(-1, -1, -1), 0.5f, 0.5f, 0.5f);
    std::vector<float> values;
    for (float x : grid.GetAxis(0))
        for (float y : grid.GetAxis(1))
            for (float z : grid.GetAxis(2))
                values.push_back(1.0f - (x * x + y * y + z * z));
    grid.SetComponent(0, values);
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(grid);
    surface->SetIsovalue(0.25f);
}

// The archive is closed at the end of the inner block, before Detach takes the bytes, so
// everything written is in the text.
std::string Exported(Importer& writer, ChemDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(writer.ExportChemDoc(ar, doc));
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Searching again from at + 1 counts overlapping matches too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SceneExport, PovRaySceneOfADocument)
{
    ChemDoc doc;
    FillDocument(doc);
    ExportPOVRay writer;
    const std::string text = Exported(writer, doc);
    // Equal counts of braces are a cheap check that every block the writer opened was closed.
    EXPECT_EQ(Occurrences(text, "{"), Occurrences(text, "}"));
    EXPECT_EQ(Occurrences(text, "sphere { \n<0,0,0>, 1.500000\n"), 1u);
    // The one two-coloured cylinder is expected as two cylinder statements.
    EXPECT_EQ(Occurrences(text, "cylinder { \n"), 2u);
    EXPECT_GT(Occurrences(text, "colored_smooth_triangle ( \n"), 10u);
    // Any NaN the writer prints would read as nan, so the text must hold none.
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST(SceneExport, VrmlSceneOfADocument)
{
    ChemDoc doc;
    FillDocument(doc);
    // Each channel is written as its fraction of 255, so 51 becomes 0.20 and 255 becomes 1.00.
    doc.SetBkColor(Color(0, 51, 255));
    ExportVRML writer;
    const std::string text = Exported(writer, doc);
    EXPECT_EQ(text.rfind("#VRML V1.0 ascii\n", 0), 0u);
    EXPECT_EQ(Occurrences(text, "{"), Occurrences(text, "}"));
    EXPECT_EQ(Occurrences(text, "["), Occurrences(text, "]"));
    EXPECT_NE(text.find("string \"0.00 0.20 1.00\" \n"), std::string::npos);
    // The cylinder is defined once and drawn a second time through USE, while the sphere is
    // defined once.
    EXPECT_EQ(Occurrences(text, "DEF sphere Sphere {} \n"), 1u);
    EXPECT_EQ(Occurrences(text, "DEF cylinder Cylinder { \n"), 1u);
    EXPECT_EQ(Occurrences(text, "USE cylinder \n"), 1u);
    EXPECT_EQ(Occurrences(text, "# Triangle Mesh definition \n"), 1u);
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

} // namespace

} // namespace Orlun_MolecularDataModel
