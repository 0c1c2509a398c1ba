// A renderer drawing into a Qt window under Xvfb, beside one drawing into a
// picture in memory in the same process. Expected pixels are computed from
// the scene: a sphere of radius 4 in a 201 x 201 view of 10 units.

#include "app/shell/CClientDC.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "renderer/AttachRendererDLL.h"
#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"
#include "tests/support/DisplayDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int size = 201;
constexpr double pixelsPerUnit = size / 10.0;
constexpr double radius = 4.0;
const Color colour(100, 60, 20);

// A view as the program will have it: the renderer made in initializeGL,
// sized in resizeGL, drawing in paintGL.
class View : public QOpenGLWidget {
public:
    View() : dc(this) {}

    CClientDC dc;
    CRenderWGL renderer;
    const DisplayList3D* list = nullptr;
    int created = -1;

protected:
    void initializeGL() override { created = renderer.Create(&dc, 1, 0, 24, 16); }
    void resizeGL(int w, int h) override { renderer.SetWindowSize(w, h); }
    void paintGL() override { renderer.Render(list); }
};

void SetUpLikeAView(CRenderWGL& r)
{
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    r.SetQuality(3);
    r.SetLight(0, LightSource(Point3d(0, 0, 1), Color::White(), true));
}

void FillScene(DisplayList3D& list)
{
    list.Add(SpherePrimitive(Point3d(0, 0, 0), radius, colour, 1));
    list.Add(Text3DPrimitive("label", Point3d(-4.5, -4.5, 0), 0.0, Color(255, 255, 0), TextPrimitive::Helvetica, 12, 2));
}

struct Picture {
    std::function<QRgb(int, int)> at;
};

// The sphere's expectations: the inscribed polygon of its 48 slices, lit at
// its centre with ambient, diffuse and specular light; the label drawn.
void ExpectTheScene(const std::function<QRgb(int, int)>& at, const char* target)
{
    int sphere = 0, label = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = at(x, y);
            sphere += qBlue(p) != qRed(p) || (qRed(p) != 0 && qRed(p) != 255) ? 1 : 0;
            label += p == qRgb(255, 255, 0) ? 1 : 0;
        }
    const double r = radius * pixelsPerUnit;
    const double polygon = 48 / 2.0 * r * r * std::sin(2 * M_PI / 48);
    EXPECT_NEAR(sphere, polygon, 0.01 * polygon) << target;
    EXPECT_GT(label, 20) << target;
    const auto lit = [](int c) { return std::min(255.0, 0.2 * c + 0.8 * c + 0.5 * 255); };
    const QRgb centre = at(100, 100);
    EXPECT_NEAR(qRed(centre), lit(100), 5) << target;
    EXPECT_NEAR(qGreen(centre), lit(60), 5) << target;
    EXPECT_NEAR(qBlue(centre), lit(20), 5) << target;
}

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(WindowTarget, DrawsAndPicksBesideAPictureInMemory)
{
    DisplayList3D list;
    FillScene(list);

    View view;
    view.list = &list;
    view.resize(size, size);
    view.show();
    ASSERT_TRUE(WaitFor([&] { return view.created >= 0; })) << "the widget never made its context";
    ASSERT_EQ(view.created, 1);
    SetUpLikeAView(view.renderer);
    EXPECT_EQ(view.renderer.IsDoubleBuffered(), 1);
    EXPECT_EQ(view.renderer.GetIsHardwareAccelerated(), 0) << "software while acceleration is disabled";
    EXPECT_EQ(view.renderer.IsHardwareStereoAvailable(), 0);
    EXPECT_EQ(view.renderer.GetHardwareStereo(), 0);
    EXPECT_EQ(view.renderer.GetWindowSize(), CSize(size, size));

    // The picture in memory, drawn between the window's frames.
    COffscreenDC memory;
    ASSERT_TRUE(memory.Create(size, size, 24));
    CRenderWGL picture;
    ASSERT_EQ(picture.Create(&memory, 0, 0, 0, 16), 1);
    picture.SetWindowSize(size, size);
    SetUpLikeAView(picture);
    picture.Render(&list);

    const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    ExpectTheScene([&image](int x, int y) { return image.pixel(x, y); }, "window");

    const std::vector<uint8_t> bits = memory.GetBitmapBits();
    const int stride = (size * 3 + 3) / 4 * 4;
    ExpectTheScene(
        [&](int x, int y) {
            const uint8_t* p = &bits[static_cast<std::size_t>(size - 1 - y) * stride + 3 * x];
            return qRgb(p[2], p[1], p[0]);
        },
        "memory");

    // Picks in the window's context, outside paintGL.
    OIDArray oids;
    EXPECT_EQ(view.renderer.Pick(list, CRect(98, 98, 103, 103), oids), 1);
    EXPECT_EQ(oids, OIDArray{1});
    EXPECT_EQ(view.renderer.Pick(list, CRect(2, 2, 7, 7), oids), 0);
    OIDArray lassoed;
    view.renderer.Pick(list, CRect(0, 0, size, size), {CPoint(0, 0), CPoint(size, 0), CPoint(size, size), CPoint(0, size)},
                       lassoed);
    // The lasso takes the sphere and the label by their pick dots.
    EXPECT_EQ(lassoed, (OIDArray{1, 2}));

    ASSERT_EQ(view.dc.MakeCurrent(), 0);
    const auto getError = reinterpret_cast<GLenum (*)()>(view.dc.GetProcAddress("glGetError"));
    ASSERT_NE(getError, nullptr);
    EXPECT_EQ(getError(), GLenum(GL_NO_ERROR));
    view.doneCurrent();
    EXPECT_EQ(view.renderer.GetError(), 0);
}

// Without a context (never shown) the target refuses the switch.
TEST(WindowTarget, AWidgetNeverShownHasNoContext)
{
    QOpenGLWidget widget;
    CClientDC dc(&widget);
    EXPECT_EQ(dc.MakeCurrent(), CClientDC::noContext);
    EXPECT_EQ(dc.GetProcAddress("glBegin"), nullptr);
    CRenderWGL r;
    EXPECT_EQ(r.Create(&dc, 1, 0, 24, 16), 0);
}

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    KeepDisplayDriverLoaded();
    QApplication app(argc, argv);
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
