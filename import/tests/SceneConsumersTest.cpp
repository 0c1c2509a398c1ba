// The scene files read by their consumers: 1orc.pdb as sticks with a dashed
// distance monitor, an isosurface, two atoms at one place and a text holding
// a quote and a backslash. POV-Ray renders the scene without a parse error
// into a picture that is not blank; tovrmlx3d reads the VRML without an error
// and view3dscene takes a screenshot that is not blank. Each check is skipped
// when its program is missing.

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "core/Text3DPrimitive.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ExportPOVRay.h"
#include "import/formats/ExportVRML.h"
#include "import/formats/ImportPDB.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// A writer whose list the test fills.
template <typename Writer>
class ListWriter : public Writer {
public:
    // Write is called through this because it is a member of the dependent base Writer; the
    // archive is closed at the end of the inner block, before Detach takes the bytes.
    std::string Text(const DisplayList3D& list)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            this->Write(ar, list);
        }
        const std::vector<uint8_t> bytes = file.Detach();
        return std::string(bytes.begin(), bytes.end());
    }
};

bool HasProgram(const std::string& name)
{
    // The shell's command -v succeeds only when it can find the program; its output is thrown away
    // and only the exit status counts.
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The exit status of the command, its output and errors into log.
int RunCommand(const std::string& command, const std::string& log)
{
    // std::system returns a wait status, so the exit code is read with WEXITSTATUS, and a shell
    // ended by a signal gives -1 instead.
    const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The distinct colours of a binary PPM picture or a 24-bit BMP picture (the
// few bytes that pad its rows counted along); 0 when it is neither.
size_t PictureColors(const std::string& path)
{
    const std::string bytes = ReadText::FileText(path);
    size_t at = 0;
    // A BMP needs its 54-byte header; bytes 10 to 13 hold the little-endian offset of the pixels,
    // read from the high byte down, so 36 00 00 00 gives 54.
    if (bytes.rfind("BM", 0) == 0 && bytes.size() >= 54) {
        for (int i = 3; i >= 0; --i)
            at = at * 256 + static_cast<unsigned char>(bytes[10 + static_cast<size_t>(i)]);
    } else if (bytes.rfind("P6", 0) == 0) {
        // Magic, width, height and maximum, each followed by one blank.
        for (int field = 0; field < 4 && at != std::string::npos; ++field)
            at = bytes.find_first_of(" \n\t\r", bytes.find_first_not_of(" \n\t\r", at));
        // For "P6 80 60 255\n" the loop stops on the newline after 255; a header cut short leaves
        // npos and the picture counts as having no colours.
        if (at == std::string::npos)
            return 0;
        // Steps over the single blank that ends the header, onto the first pixel byte.
        ++at;
    } else {
        return 0;
    }
    std::set<std::string> colors;
    // Each three bytes are taken as one colour; one or two bytes left at the end are ignored.
    for (; at + 3 <= bytes.size(); at += 3)
        colors.insert(bytes.substr(at, 3));
    return colors.size();
}

// The numbers of a VRML list: the text between the "[" after from and its "]".
std::vector<double> ListAfter(const std::string& text, size_t from)
{
    std::vector<double> numbers;
    const size_t open = text.find('[', from);
    const size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return numbers;
    std::string list = text.substr(open + 1, close - open - 1);
    // Commas become blanks so "1 0 0,\n0 1 0," reads as six numbers; reading stops at the first
    // word that is not a number.
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list);
    for (double number = 0; words >> number;)
        numbers.push_back(number);
    return numbers;
}

// Every bound Material holds colours for what its geometry indexes: a face
// each (PER_FACE), a coordinate each (PER_VERTEX), or the largest material
// index, the coordinate indices standing in when there are none
// (PER_VERTEX_INDEXED). The bindings that do not, as "binding at offset".
std::vector<std::string> ColorsShortOfIndices(const std::string& text)
{
    std::vector<std::string> faults;
    const std::string binding = "MaterialBinding {value ";
    // Each binding is checked against the first diffuseColor list and the first Indexed shape
    // after it; a binding lacking either is skipped.
    for (size_t at = text.find(binding); at != std::string::npos; at = text.find(binding, at + 1)) {
        const size_t valueStart = at + binding.size();
        // The value runs up to the next blank or brace, so "{value PER_FACE}" gives PER_FACE.
        const std::string value = text.substr(valueStart, text.find_first_of(" }", valueStart) - valueStart);
        const size_t colorsAt = text.find("diffuseColor [", at);
        const size_t shapeAt = text.find("Indexed", at);
        if (colorsAt == std::string::npos || shapeAt == std::string::npos)
            continue;
        const size_t colors = ListAfter(text, colorsAt).size() / 3;
        const std::vector<double> coordinates = ListAfter(text, text.find("coordIndex", shapeAt));
        // A materialIndex counts only when it comes before the brace closing the shape's
        // coordIndex; one further on belongs to a later shape, and the coordinate indices are used
        // instead.
        const size_t shapeEnd = text.find('}', text.find(']', text.find("coordIndex", shapeAt)));
        const size_t materialAt = text.find("materialIndex", shapeAt);
        const std::vector<double> materials =
            materialAt < shapeEnd ? ListAfter(text, materialAt) : coordinates;
        // PER_VERTEX needs one colour per index that is not -1; any other value needs the largest
        // material index plus one, and none when there are no indices.
        size_t needed = 0;
        // Faces are the -1 separators plus one for a last face left open: 0, 1, 2, -1, 3, 4, 5
        // gives two.
        if (value == "PER_FACE")
            needed = static_cast<size_t>(std::count(coordinates.begin(), coordinates.end(), -1.0)) +
                     (coordinates.empty() || coordinates.back() == -1.0 ? 0 : 1);
        else if (value == "PER_VERTEX")
            needed = coordinates.size() - static_cast<size_t>(std::count(coordinates.begin(), coordinates.end(), -1.0));
        else if (!materials.empty())
            needed = static_cast<size_t>(*std::max_element(materials.begin(), materials.end())) + 1;
        // Faults are named by value and the offset of the binding, so an empty result means every
        // binding has enough colours.
        if (colors < needed)
            faults.push_back(value + " at " + std::to_string(at));
    }
    return faults;
}

class SceneConsumersTest : public ScratchFolderTest {
protected:
    // The import options are library-wide, so the stick style and flat molecules are set just for
    // this read and restored before the ASSERT, which would otherwise return from SetUp with them
    // still changed.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ImportOptions saved;
        Importer::GetOptions(saved);
        Importer::SetAtomDisplayStyle(Atom::Stick);
        Importer::SetConvert2DMoleculesTo3D(false);
        ImportPDB pdb;
        const bool read = ReadText::Import(
            pdb, ReadText::FileText(std::string(ZYL_TEST_DATA_DIR) + "/../../../datamodel/tests/data/pdb/1orc.pdb"),
            &m_root);
        Importer::SetOptions(saved);
        ASSERT_TRUE(read) << pdb.GetErrorMessage();

        std::vector<Atom3d*> atoms;
        DescendentIterator walk(&m_root, Atom3d::classType, false);
        for (Object* atom = walk.GetNext(); atom != nullptr; atom = walk.GetNext())
            atoms.push_back(static_cast<Atom3d*>(atom));
        // More than 100 atoms are needed because the distance monitor below uses atoms[100].
        ASSERT_GT(atoms.size(), 100u);
        // m_center is the mean atom position, the point that the pair, the surface, the text and
        // the view are placed around.
        for (const Atom3d* atom : atoms)
            m_center = m_center + atom->GetXYZ();
        m_center = m_center * (1.0 / static_cast<double>(atoms.size()));
        Molecule* protein = static_cast<Molecule*>(ReadText::Molecules(&m_root).front());
        new DistanceMonitor(protein, atoms[0], atoms[100]);

        // The carbon and oxygen sit at one point, so their double bond has zero length.
        auto* pair = new Molecule(&m_root);
        auto* first = new Atom3d(pair, "C");
        auto* second = new Atom3d(pair, "O");
        first->SetXYZ(m_center);
        second->SetXYZ(m_center);
        first->MakeBond(second, Bond::Double);

        // Six points a side from m_center - 3 in steps of 1 reach m_center + 2; each holds the
        // squared distance to m_center, so isovalue 4 gives a sphere of radius 2 that stays inside
        // the grid.
        NComponentVolume<float> grid(1, 6, 6, 6, m_center - Point3d(3, 3, 3), 1.0f, 1.0f, 1.0f);
        std::vector<float> values;
        for (float x : grid.GetAxis(0))
            for (float y : grid.GetAxis(1))
                for (float z : grid.GetAxis(2)) {
                    const Point3d d = Point3d(x, y, z) - m_center;
                    values.push_back(static_cast<float>(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ()));
                }
        grid.SetComponent(0, values);
        auto* surface = new IsosurfaceObject(&m_root);
        surface->SetVolume(grid);
        surface->SetIsovalue(4.0f);

        DescendentIterator all(&m_root, false);
        for (Object* object = all.GetNext(); object != nullptr; object = all.GetNext())
            object->Display(m_list);
        m_list.Add(Text3DPrimitive("say \"hi\" C:\\", m_center, 0.0, Color(255, 255, 0), TextPrimitive::Helvetica,
                                   12, 0));
        // The view moves m_center to the origin; the writers' matrices and viewing distance are
        // set on the classes, so TearDown puts back identity and 20 for other tests.
        Matrix4x4 view(Matrix4x4::IdentityMatrix);
        view.SetTranslation(Point3d() - m_center);
        ExportPOVRay::SetMatrix(view);
        ExportPOVRay::SetViewingDistance(60.0f);
        ExportVRML::SetMatrix(view);
    }
    void TearDown() override
    {
        ExportPOVRay::SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
        ExportPOVRay::SetViewingDistance(20.0f);
        ExportVRML::SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
        ScratchFolderTest::TearDown();
    }

    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }

    TreeRoot m_root;
    DisplayList3D m_list;
    Point3d m_center;
};

TEST_F(SceneConsumersTest, PovRayRendersTheScene)
{
    if (!HasProgram("povray"))
        GTEST_SKIP() << "povray is not installed";
    ListWriter<ExportPOVRay> writer;
    const std::string scene = writer.Text(m_list);
    EXPECT_NE(scene.find("say \\\"hi\\\" C:\\\\"), std::string::npos);
    WriteFile("scene.pov", scene);
    const std::string log = PathOf("povray.log");
    // Run from the scratch folder so scene.pov and scene.ppm resolve there: +W80 +H60 set the
    // size, -D turns off the display and +FP asks for a PPM.
    EXPECT_EQ(RunCommand("cd '" + m_folder.string() + "' && povray +W80 +H60 -D +FP +Iscene.pov +Oscene.ppm", log), 0)
        << ReadText::FileText(log);
    // A zero exit is not taken alone; the log must also be free of "Parse Error".
    EXPECT_EQ(ReadText::FileText(log).find("Parse Error"), std::string::npos) << ReadText::FileText(log);
    EXPECT_GT(PictureColors(PathOf("scene.ppm")), 2u);
}

TEST_F(SceneConsumersTest, VrmlReadersTakeTheScene)
{
    const bool converter = HasProgram("tovrmlx3d");
    // view3dscene counts only together with xvfb-run, which gives it a display.
    const bool viewer = HasProgram("view3dscene") && HasProgram("xvfb-run");
    if (!converter && !viewer)
        GTEST_SKIP() << "tovrmlx3d and view3dscene are not installed";
    ListWriter<ExportVRML> writer;
    const std::string scene = writer.Text(m_list);
    EXPECT_NE(scene.find("say \\\"hi\\\" C:\\\\"), std::string::npos);
    WriteFile("scene.wrl", scene);
    EXPECT_EQ(ColorsShortOfIndices(scene), std::vector<std::string>());
    if (converter) {
        const std::string log = PathOf("tovrmlx3d.log");
        EXPECT_EQ(RunCommand("tovrmlx3d '" + PathOf("scene.wrl") + "' --encoding classic", log), 0)
            << ReadText::FileText(log);
        EXPECT_EQ(ReadText::FileText(log).find("Error"), std::string::npos) << ReadText::FileText(log);
    }
    if (viewer) {
        const std::string log = PathOf("view3dscene.log");
        // xvfb-run -a picks a free display for view3dscene, which saves a screenshot at time 0
        // into shot.bmp.
        EXPECT_EQ(RunCommand("xvfb-run -a view3dscene '" + PathOf("scene.wrl") + "' --screenshot 0 '" +
                          PathOf("shot.bmp") + "'",
                      log),
                  0)
            << ReadText::FileText(log);
        EXPECT_GT(PictureColors(PathOf("shot.bmp")), 2u) << ReadText::FileText(log);
    }
}

// Two faces with two colours pass; the same faces as PER_VERTEX_INDEXED reach index 5 and need six
// colours, so two fail; the mesh's materialIndex tops out at 2, so three colours are enough.
TEST(SceneColorChecker, CountsColorsAgainstIndices)
{
    const std::string perFace = "MaterialBinding {value PER_FACE} \nMaterial { \ndiffuseColor [ \n1 0 0,\n0 1 0,\n] } "
                                "IndexedFaceSet  { \ncoordIndex [ \n 0, 1, 2, -1, \n 3, 4, 5 \n] }";
    EXPECT_TRUE(ColorsShortOfIndices(perFace).empty());
    // Three colours a triangle, indexed up to 3n - 1: n colours are too few.
    const std::string indexed = "MaterialBinding {value PER_VERTEX_INDEXED} \nMaterial { \ndiffuseColor [ \n1 0 0,\n"
                                "0 1 0,\n] } IndexedFaceSet  { \ncoordIndex [ \n 0, 1, 2, -1, \n 3, 4, 5 \n] }";
    EXPECT_EQ(ColorsShortOfIndices(indexed).size(), 1u);
    const std::string mesh = "MaterialBinding {value PER_VERTEX_INDEXED} \nMaterial { \ndiffuseColor [ \n1 0 0,\n"
                             "0 1 0,\n0 0 1,\n] } IndexedFaceSet  { \ncoordIndex [ \n 0, 1, 2 \n] \n"
                             "materialIndex [ \n 0, 1, 2 \n] }";
    EXPECT_TRUE(ColorsShortOfIndices(mesh).empty());
}

} // namespace

} // namespace Orlun_MolecularDataModel
