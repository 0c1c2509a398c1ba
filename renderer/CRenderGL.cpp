/*
 * Draws a display list of 3D primitives and 2D overlay shapes with fixed-function OpenGL, and
 * picks from the same list under GL_SELECT. Render clears the frame and sets blend and line state
 * for the list's render mode. RenderPrimitives then runs one or two eye passes: SetUp3D loads the
 * matrices and records m_modelView and m_degenerateFrame, Do3DPrimitives draws unlit and then lit
 * geometry, and SetUpOverlayTransform with SetOverlayProjection sets up pixel space for
 * Do2DPrimitives. Lit triangles collect in one shared batch and markers and glyphs collect in
 * m_rects, and each is flushed whenever the GL state has to change. Pick reruns the drawing with
 * m_selectionMode set, loading one name per primitive and, when enabled, culling against the
 * planes that SetPickVolume builds.
 */
#include "renderer/CRenderGL.h"

#include "renderer/CDC.h"
#include "renderer/GLFunctions.h"
#include "renderer/GlyphAtlas.h"
#include "renderer/TubeFrame.h"
#include "renderer/ViewFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

using namespace Orlun_MolecularDataModel;

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRenderGL, CRender3D, "CRenderGL", 0)

namespace {

// The marker bitmap: 8 x 8 pixels at most, rows padded to 4 bytes.
constexpr std::array<GLubyte, 64> solidPattern = [] {
    std::array<GLubyte, 64> pattern{};
    // Every bit is set, so a bitmap call lights each pixel of its w x h area in the current raster
    // colour; 64 bytes is more than eight padded rows need.
    pattern.fill(0xFF);
    return pattern;
}();

// Unlit primitives show their colour as it is; alpha plays no part.
void SetColor(const GLFunctions& gl, const Color& color)
{
    gl.Color3ub(color.GetR(), color.GetG(), color.GetB());
}

// Keeps only red, green and blue, so the result carries the three-argument constructor's alpha;
// cones and single triangles are drawn through it.
Color Opaque(const Color& color)
{
    return Color(color.GetR(), color.GetG(), color.GetB());
}

// x, y and z of the image of p under an affine matrix.
void TransformPoint(const Point3d& p, const Matrix4x4& m, double out[3])
{
    // Row-vector convention, (p, 1) x m, reading columns 0 to 2 only; the fourth column is
    // ignored, so a projective m gives wrong results. Example: a translation by (1, 2, 3) stored
    // in row 3 maps the origin to (1, 2, 3).
    for (int k = 0; k < 3; ++k)
        out[k] = p.GetX() * m.Get(0, k) + p.GetY() * m.Get(1, k) + p.GetZ() * m.Get(2, k) + m.Get(3, k);
}

// Guards triangle indices against the vertex range; DrawMeshTriangles skips any triangle that has
// a corner outside it.
bool IsCornerOf(const TriangleMeshPrimitive& mesh, int index)
{
    return index >= 0 && index < mesh.GetNumVertices();
}

bool HasCorners(const TriangleMeshPrimitive& mesh, const TriangleIndex& t)
{
    return IsCornerOf(mesh, t.a) && IsCornerOf(mesh, t.b) && IsCornerOf(mesh, t.c);
}

// The first column (or row) of pixels that a bitmap call from a raster
// position puts a bitmap's bits in: its origin taken from the position,
// rounded down after a hair more, as the GL driver does, in single
// precision as it keeps the position.
int BitmapPixel(float raster, float origin)
{
    // Example: raster 10.5 with origin 4 gives floor(6.5001) = 6; a raster of 9.99995 with origin
    // 0 gives floor(10.00005) = 10 rather than 9, which is what the added hair is for.
    return static_cast<int>(std::floor(raster + 1e-4f - origin));
}

} // namespace

// The five entries of each array are indexed by GetLevel: entry 0 for fast drawing, entries 1 to 3
// for quality 0 to 2, and entry 4 for any other quality.
CRenderGL::CRenderGL()
    : m_sphereTessellations{SphereTessellation(6, 4), SphereTessellation(10, 8), SphereTessellation(16, 10),
                            SphereTessellation(24, 16), SphereTessellation(48, 32)},
      m_cylinderTessellations{CylinderTessellation(4), CylinderTessellation(12), CylinderTessellation(16),
                              CylinderTessellation(24), CylinderTessellation(48)}
{
}

CRenderGL::~CRenderGL() = default;

// ---- State ----

void CRenderGL::SetWindowSize(int cx, int cy)
{
    SetWindowSize(CSize(cx, cy));
}

void CRenderGL::SetWindowSize(const CSize& size)
{
    // A size that is zero or negative in either direction is dropped and the previous size stays,
    // so view widths used in later divisions keep their last valid value.
    if (m_errorCode != 0 || size.cx <= 0 || size.cy <= 0)
        return;
    m_view.windowSize = size;
}

Color CRenderGL::GetBkColor()
{
    // The stored background is the fallback when no GL call can be made; otherwise the clear
    // colour is read back and overwrites it.
    MakeCurrent(true);
    float rgba[4] = {m_fog.background.GetR() / 255.0f, m_fog.background.GetG() / 255.0f,
                     m_fog.background.GetB() / 255.0f, 1.0f};
    if (CanCallGL())
        m_gl->GetFloatv(GL_COLOR_CLEAR_VALUE, rgba);
    // Channels are scaled back to 0..255 and truncated toward zero, not rounded.
    return Color(static_cast<int>(rgba[0] * 255), static_cast<int>(rgba[1] * 255), static_cast<int>(rgba[2] * 255));
}

void CRenderGL::SetBkColor(Color color)
{
    if (m_errorCode != 0)
        return;
    MakeCurrent(true);
    if (CanCallGL())
        m_gl->ClearColor(color.GetR() / 255.0f, color.GetG() / 255.0f, color.GetB() / 255.0f, 1.0f);
    // Stored even when GL can't be called, because SetUp3D takes the fog colour from this field on
    // every frame.
    m_fog.background = color;
}

void CRenderGL::Clear()
{
    if (m_errorCode != 0)
        return;
    MakeCurrent(true);
    if (!CanCallGL())
        return;
    const GLFunctions& gl = *m_gl;
    if (IsDoubleBuffered())
        gl.DrawBuffer(m_drawBuffers[ViewFrame::Centre]);
    // Clears both colour and depth, then waits for completion; in double-buffered mode the swap is
    // what makes the blank frame visible.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Flush();
    gl.Finish();
    if (IsDoubleBuffered())
        SwapBuffers();
}

LightSource CRenderGL::GetLight(int i) const
{
    // An out-of-range index reads light 0 instead of failing; SetLight ignores out-of-range
    // indices.
    return m_lights.lights[i >= 0 && i < numLights ? i : 0];
}

void CRenderGL::SetLight(int i, const LightSource& light)
{
    if (i >= 0 && i < numLights)
        m_lights.lights[i] = light;
}

const Plane& CRenderGL::GetClipPlane(int i) const
{
    // Out-of-range indices read plane 0 here; the setters below silently ignore them, and the
    // enabled flag reads as 0.
    return m_clipPlanes[i >= 0 && i < numClipPlanes ? i : 0].plane;
}

void CRenderGL::SetClipPlane(int i, const Plane& plane)
{
    if (i >= 0 && i < numClipPlanes)
        m_clipPlanes[i].plane = plane;
}

void CRenderGL::SetClipPlaneEnabled(int i, int on)
{
    if (i >= 0 && i < numClipPlanes)
        m_clipPlanes[i].enabled = on != 0;
}

int CRenderGL::GetClipPlaneEnabled(int i) const
{
    return i >= 0 && i < numClipPlanes && m_clipPlanes[i].enabled ? 1 : 0;
}

void CRenderGL::SetClipPlaneType(int i, ClipPlaneType type)
{
    if (i >= 0 && i < numClipPlanes)
        m_clipPlanes[i].type = type;
}

CRender3D::ClipPlaneType CRenderGL::GetClipPlaneType(int i) const
{
    // FixedToViewer is the answer for any index outside the table.
    return i >= 0 && i < numClipPlanes ? m_clipPlanes[i].type : FixedToViewer;
}

void CRenderGL::SetPerspectiveAngle(float degrees)
{
    MakeCurrent(true);
    // Clamped, so for example 200 is stored as 160 and 2 as 5.
    m_view.perspectiveAngle = std::clamp(degrees, 5.0f, 160.0f);
}

float CRenderGL::GetViewingDistance() const
{
    // The distance is worked out on a copy set to perspective, so it is defined even while the
    // view is orthographic.
    ViewState perspective = m_view;
    perspective.projection = Perspective;
    return static_cast<float>(ViewFrame(perspective, false, ViewFrame::Centre).GetViewingDistance());
}

void CRenderGL::GetModelMatrix(Matrix4x4* matrix) const
{
    *matrix = m_view.modelMatrix;
}

void CRenderGL::SetModelMatrix(const Matrix4x4* matrix)
{
    m_view.modelMatrix = *matrix;
}

void CRenderGL::SetGraphicsAttributes(const GraphicsAttributes& attributes)
{
    if (m_errorCode != 0)
        return;
    // Each attribute goes through its own setter, so their rules apply here too: the perspective
    // clamp, and the error check in SetBkColor.
    SetBkColor(attributes.GetBkColor());
    SetFog(attributes.GetFog());
    for (int i = 0; i < numLights; ++i)
        SetLight(i, attributes.GetLight(i));
    SetModelMatrix(&attributes.GetMatrix());
    SetPerspectiveAngle(static_cast<float>(attributes.GetPerspectiveAngle()));
    SetProjection(static_cast<Projection>(attributes.GetProjection()));
    SetQuality(attributes.GetQuality());
    SetStereoAngle(static_cast<float>(attributes.GetStereoAngle()));
    SetStereoSeparationAdjFactor(static_cast<float>(attributes.GetStereoSeparationFactor()));
    SetStereoSkewAdjFactor(static_cast<float>(attributes.GetStereoSkewFactor()));
    SetStereo(attributes.GetStereo());
    SetViewSize(static_cast<float>(attributes.GetViewSize()));
}

void CRenderGL::SetError(int code)
{
    // Only a change of code counts: repeating the same code reports nothing, and setting 0 clears
    // the error without a report.
    if (code == m_errorCode)
        return;
    m_errorCode = code;
    if (code != 0)
        ReportError();
}

// ---- Binding ----

bool CRenderGL::BindGL(const CDC& dc)
{
    // Loads into a fresh table and replaces m_gl only on success, so a failed load leaves the
    // previous table and draw buffers in place.
    auto gl = std::make_unique<GLFunctions>();
    if (!gl->Load(dc))
        return false;
    // Draw buffers for the three eyes are indexed as ViewFrame::Left, Centre and Right are used
    // elsewhere.
    for (int eye = 0; eye < 3; ++eye)
        m_drawBuffers[eye] = dc.GetDrawBuffer(eye);
    m_gl = std::move(gl);
    return true;
}

void CRenderGL::SetFixedState()
{
    // Needs m_gl bound. Sets state that Render never resets: depth testing, a directional light 0
    // along +z (w = 0), the global ambient, front specular material and linear fog.
    const GLFunctions& gl = *m_gl;
    gl.ClearDepth(1.0);
    gl.Enable(GL_DEPTH_TEST);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    const GLfloat lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat lightDiffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    // EnableLighting later rewrites this light's diffuse colour and position whenever a light is
    // enabled, but copies its specular to every enabled light.
    gl.Lightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    gl.Lightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    gl.Materialfv(GL_FRONT, GL_SPECULAR, specular);
    gl.Materialf(GL_FRONT, GL_SHININESS, 50.0f);
    gl.Fogi(GL_FOG_MODE, GL_LINEAR);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Hint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
}

// ---- Mapping between model and window ----

Matrix4x4 CRenderGL::GetModelToScreenTransform()
{
    MakeCurrent(true);
    // Besides returning the matrix, this reloads the GL projection and model-view and updates
    // m_modelView and m_degenerateFrame.
    return SetUp3D(ViewFrame::Centre, true, false);
}

Matrix4x4 CRenderGL::GetModelToScreen2dTransform()
{
    MakeCurrent(true);
    return SetUpOverlayTransform();
}

int CRenderGL::ModelToScreen(Point3d& p)
{
    // Always reports success; a degenerate matrix still gives some point.
    p = p * GetModelToScreenTransform();
    return 1;
}

int CRenderGL::ScreenToModel(Point3d& p)
{
    Matrix4x4 inverse = GetModelToScreenTransform();
    // When the transform has no inverse, the call returns 0 and p is left unchanged.
    if (!inverse.Invert())
        return 0;
    p = p * inverse;
    return 1;
}

int CRenderGL::ModelToScreen2d(Point3d& p)
{
    const Point3d q = p * GetModelToScreen2dTransform();
    // The overlay has no depth, so z is dropped from the result.
    p = Point3d(q.GetX(), q.GetY(), 0.0);
    return 1;
}

int CRenderGL::ScreenToModel2d(Point3d& p)
{
    Matrix4x4 inverse = GetModelToScreen2dTransform();
    if (!inverse.Invert())
        return 0;
    // z is zeroed before the inverse is applied, so any depth the caller passes in plays no part.
    const Point3d q = Point3d(p.GetX(), p.GetY(), 0.0) * inverse;
    p = Point3d(q.GetX(), q.GetY(), 0.0);
    return 1;
}

// ---- Frames ----

Matrix4x4 CRenderGL::SetUp3D(int eye, bool loadIdentity, bool turn)
{
    const ViewFrame frame(m_view, m_fog.on, eye);
    Matrix4x4 model = m_view.modelMatrix;
    // The right half of a side-by-side pair is the model turned about Y by the stereo angle; no
    // other call passes turn.
    if (turn && m_view.IsSideBySide())
        model *= Matrix4x4(Y, m_view.stereoAngle);
    const Matrix4x4 centre = ViewFrame::CentreTranslation(m_view);
    // Row-vector order: the model matrix applies first and then the centring translation, matching
    // the GL stack built below.
    m_modelView = model * centre;
    // A model matrix never set gives every point a weight of 0.
    const bool weightless = model(0, 3) == 0 && model(1, 3) == 0 && model(2, 3) == 0 && model(3, 3) == 0;
    // Primitives are skipped for the pass when this is set; RenderPrimitives and SelectionPass
    // read it right after the call.
    m_degenerateFrame = frame.IsDegenerate() || weightless;
    if (CanCallGL()) {
        const GLFunctions& gl = *m_gl;
        gl.MatrixMode(GL_PROJECTION);
        if (loadIdentity)
            gl.LoadIdentity();
        gl.MultMatrixd(frame.GetProjection());
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        if (m_fog.on)
            gl.Enable(GL_FOG);
        else
            gl.Disable(GL_FOG);
        const double v = m_view.viewSize;
        // Fog runs from 0.2 to 1.2 view sizes; a view size of 50 fogs from 10 to 60.
        gl.Fogf(GL_FOG_START, static_cast<GLfloat>(0.2 * v));
        gl.Fogf(GL_FOG_END, static_cast<GLfloat>(1.2 * v));
        const Color& bk = m_fog.background;
        const GLfloat fogColor[4] = {bk.GetR() / 255.0f, bk.GetG() / 255.0f, bk.GetB() / 255.0f, 1.0f};
        gl.Fogfv(GL_FOG_COLOR, fogColor);
        gl.MultMatrixd(centre);
        // Planes are fixed in whatever model-view is current when glClipPlane is called, so planes
        // applied before the model matrix stay with the viewer and those applied after turn with
        // the model.
        ApplyClipPlanes(FixedToViewer);
        gl.MultMatrixd(model);
        ApplyClipPlanes(MovesWithModel);
    }
    // The full model-to-window mapping in row-vector order: model-view, then projection, then
    // window matrix.
    return m_modelView * frame.GetProjection() * frame.GetWindowMatrix();
}

Matrix4x4 CRenderGL::SetUpOverlayTransform()
{
    // The overlay uses only the centring translation, never the model matrix, so 2D positions
    // don't turn with the model.
    const ViewFrame frame = ViewFrame::Overlay(m_view);
    const Matrix4x4 centre = ViewFrame::CentreTranslation(m_view);
    if (CanCallGL()) {
        const GLFunctions& gl = *m_gl;
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.MultMatrixd(frame.GetProjection());
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadMatrixd(centre);
    }
    return centre * frame.GetProjection() * frame.GetWindowMatrix();
}

void CRenderGL::SetOverlayProjection()
{
    const GLFunctions& gl = *m_gl;
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    GLint largest[2] = {0, 0};
    gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    // The viewport is as large as GL allows and centred on the window's lower-left corner; callers
    // then translate by half the window. Example: a maximum of 16384 gives a viewport from -8192
    // to 8192.
    gl.Viewport(-largest[0] / 2, -largest[1] / 2, largest[0], largest[1]);
    // One unit is one pixel here, so overlay shapes, glyph origins and widths are in pixels.
    gl.MultMatrixd(ViewFrame::PixelProjection(largest[0], largest[1]));
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
}

void CRenderGL::ApplyClipPlanes(ClipPlaneType type)
{
    const GLFunctions& gl = *m_gl;
    // Plane i always maps to GL_CLIP_PLANE0 + i; planes of the other type are left as they are, so
    // both calls together settle every plane.
    for (int i = 0; i < numClipPlanes; ++i) {
        const ClipPlaneEntry& entry = m_clipPlanes[i];
        if (entry.type != type)
            continue;
        if (entry.enabled) {
            GLdouble equation[4];
            entry.plane.GetABCD(equation[0], equation[1], equation[2], equation[3]);
            gl.ClipPlane(GL_CLIP_PLANE0 + i, equation);
            gl.Enable(GL_CLIP_PLANE0 + i);
        } else {
            gl.Disable(GL_CLIP_PLANE0 + i);
        }
    }
}

void CRenderGL::Render(const DisplayList3D* list)
{
    if (m_errorCode != 0)
        return;
    // Without this the GL calls below would reach whichever context is current.
    MakeCurrent(true);
    // A failed switch leaves another renderer's context current.
    if (!CanCallGL())
        return;
    const GLFunctions& gl = *m_gl;
    if (IsDoubleBuffered())
        gl.DrawBuffer(m_drawBuffers[ViewFrame::Centre]);
    // The viewport covers the whole window for the clear; RenderPrimitives narrows it per eye.
    gl.Viewport(0, 0, m_view.windowSize.cx, m_view.windowSize.cy);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_CULL_FACE);
    if (list != nullptr) {
        // Fast mode turns blending off, uses one-pixel lines and points, and uses GL_LESS; quality
        // mode blends, uses m_lineWidth, and uses GL_LEQUAL so equal depths still draw.
        const bool fast = list->GetRenderMode() == DisplayList3D::Fast;
        if (fast) {
            gl.Disable(GL_BLEND);
            gl.LineWidth(1.0f);
            gl.PointSize(1.0f);
            gl.DepthFunc(GL_LESS);
        } else {
            gl.Enable(GL_BLEND);
            gl.LineWidth(m_lineWidth);
            gl.PointSize(m_lineWidth);
            gl.DepthFunc(GL_LEQUAL);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Line smoothing is touched only when allowed; otherwise its state is left as it was.
        if (m_smoothingAllowed) {
            if (fast)
                gl.Disable(GL_LINE_SMOOTH);
            else
                gl.Enable(GL_LINE_SMOOTH);
        }
        // A null list still clears and swaps, which shows a blank frame.
        RenderPrimitives(*list);
    }
    gl.Finish();
    if (IsDoubleBuffered())
        SwapBuffers();
}

void CRenderGL::RenderPrimitives(const DisplayList3D& list)
{
    const GLFunctions& gl = *m_gl;
    const int w = m_view.windowSize.cx;
    const int h = m_view.windowSize.cy;
    const bool quadBuffered = m_view.hardwareStereo;
    const bool sideBySide = m_view.IsSideBySide();

    // Hardware stereo draws the left eye into the left buffer first; side-by-side draws into the
    // left half of one buffer.
    if (quadBuffered)
        gl.DrawBuffer(m_drawBuffers[ViewFrame::Left]);
    Matrix4x4 t = SetUp3D(quadBuffered ? ViewFrame::Left : ViewFrame::Centre, true, false);
    // A side-by-side eye gets half the window width; the overlay is then clipped to the same half
    // with the scissor.
    gl.Viewport(0, 0, sideBySide ? w / 2 : w, h);
    if (!m_degenerateFrame)
        Do3DPrimitives(list, t);

    Matrix4x4 s = SetUpOverlayTransform();
    Matrix4x4 inverseS = s;
    // The inverse is passed along without checking; a singular overlay transform is not caught
    // here.
    inverseS.Invert();
    SetOverlayProjection();
    if (sideBySide) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(0, 0, w / 2, h);
        // Puts the overlay origin at the centre of the left half, a quarter of the way across, as
        // WindowToOverlay assumes.
        gl.Translated(w / 4.0, h / 2.0, 0.0);
    } else {
        gl.Translated(w / 2.0, h / 2.0, 0.0);
    }
    Do2DPrimitives(list, s, inverseS);

    // A mono view is done after one 3D pass and one overlay pass.
    if (!quadBuffered && !sideBySide)
        return;
    if (sideBySide) {
        t = SetUp3D(ViewFrame::Centre, true, true);
        gl.Viewport(w / 2, 0, w / 2, h);
        // The scissor starts at the middle of the window, so the right eye's overlay can't spill
        // into the left half.
        gl.Scissor(w / 2, 0, w, h);
    } else {
        gl.DrawBuffer(m_drawBuffers[ViewFrame::Right]);
        gl.Viewport(0, 0, w, h);
        // Only depth is cleared, so the left eye's depth values don't hide the right eye's
        // geometry.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        t = SetUp3D(ViewFrame::Right, true, false);
    }
    if (!m_degenerateFrame)
        Do3DPrimitives(list, t);

    s = SetUpOverlayTransform();
    inverseS = s;
    inverseS.Invert();
    SetOverlayProjection();
    // Three quarters of the way across is the centre of the right half; in quad-buffered mode it
    // is the window centre again.
    gl.Translated(sideBySide ? 3 * w / 4.0 : w / 2.0, h / 2.0, 0.0);
    Do2DPrimitives(list, s, inverseS);
    if (sideBySide)
        gl.Disable(GL_SCISSOR_TEST);
}

void CRenderGL::Do3DPrimitives(const DisplayList3D& list, const Matrix4x4& t)
{
    const GLFunctions& gl = *m_gl;
    // Lines, markers and 3D texts are drawn unlit, in flat shade mode, before any lit geometry.
    EnableLighting(false);
    // Picking needs each line, dashed line and dot under its own name, so the batched line arrays
    // are used only when drawing.
    if (m_selectionMode) {
        // Each under its own name.
        for (int i = 0; i < list.GetNumLines(); ++i)
            Line(list.GetLine(i));
        for (int i = 0; i < list.GetNumDashedLines(); ++i)
            DashedLine(list.GetDashedLine(i));
        for (int i = 0; i < list.GetNumDots(); ++i)
            Dot(list.GetDot(i));
    } else {
        m_lineArrays.Update(list);
        m_lineArrays.Draw(gl);
    }
    for (int i = 0; i < list.GetNumArcs(); ++i)
        Arc(list.GetArc(i));
    if (m_selectionMode) {
        for (int i = 0; i < list.GetNumRect2D(); ++i)
            Rect2D(list.GetRect2D(i));
    } else {
        // Captured after SetUp3D has loaded this eye's matrices; every AddMarker and Text3D of
        // this pass projects through it.
        m_raster = RasterProjection::Current(gl);
        for (int i = 0; i < list.GetNumRect2D(); ++i)
            AddMarker(m_raster, list.GetRect2D(i));
    }
    // Annotation texts are skipped here because Do2DPrimitives draws them in overlay space.
    for (int i = 0; i < list.GetNumText3D(); ++i)
        if (!list.GetText3D(i).GetIsAnnotation())
            Text3D(list.GetText3D(i));
    // Gathered markers and glyphs go out before lighting changes.
    FlushRects();
    EnableLighting(true);

    // Computed once per pass from the current m_modelView; each cylinder uses it to turn its half
    // tube toward the viewer.
    const Point3d eye = EyePoint();
    const bool fast = list.GetRenderMode() == DisplayList3D::Fast;
    for (int i = 0; i < list.GetNumOpaqueSpheres(); ++i)
        Sphere(list.GetOpaqueSphere(i), fast);
    for (int i = 0; i < list.GetNumOpaqueEllipsoids(); ++i)
        Ellipsoid(list.GetOpaqueEllipsoid(i), fast);
    for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i)
        Cylinder(list.GetOpaqueCylinder(i), fast, eye);
    // Flushed before culling is turned off, so spheres and cylinders already gathered are still
    // back-face culled.
    FlushBatch();
    // Cones are open at the base: their inside may show.
    gl.Disable(GL_CULL_FACE);
    gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    for (int i = 0; i < list.GetNumCones(); ++i)
        Cone(list.GetCone(i), fast);
    // The cones are flushed while two-sided lighting is still on, so none of them is drawn with
    // the restored state.
    FlushBatch();
    gl.Enable(GL_CULL_FACE);
    gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    for (int i = 0; i < list.GetNumTriangles(); ++i)
        Triangle(list.GetTriangle(i));
    // Empty meshes are skipped; TriangleMesh reads vertex 0 when culling.
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        if (list.GetOpaqueTriangleMesh(i).GetNumVertices() > 0)
            TriangleMesh(list.GetOpaqueTriangleMesh(i));
    // Transparent shapes come after every opaque one, so they blend over what is already in the
    // colour and depth buffers.
    for (int i = 0; i < list.GetNumTransparentSpheres(); ++i)
        Sphere(list.GetTransparentSphere(i), fast);
    for (int i = 0; i < list.GetNumTransparentEllipsoids(); ++i)
        Ellipsoid(list.GetTransparentEllipsoid(i), fast);
    for (int i = 0; i < list.GetNumTransparentCylinders(); ++i)
        Cylinder(list.GetTransparentCylinder(i), fast, eye);
    for (int i = 0; i < list.GetNumTransparentTriangleMeshes(); ++i)
        if (list.GetTransparentTriangleMesh(i).GetNumVertices() > 0)
            TriangleMesh(list.GetTransparentTriangleMesh(i));
    FlushBatch();

    // The one thing a frame writes into the list, as the list's contract has it.
    auto& writable = const_cast<DisplayList3D&>(list);
    // Each callout's model location is stored in window coordinates through t; TextCallout reads
    // it in the overlay pass that follows. In stereo the second eye overwrites the first eye's
    // value.
    for (int i = 0; i < list.GetNumTextCallouts(); ++i) {
        const Point3d p = list.GetTextCallout(i).GetLocation() * t;
        writable.GetTextCallout(i).SetLocation2d(Point2d(p.GetX(), p.GetY()));
    }
}

void CRenderGL::Do2DPrimitives(const DisplayList3D& list, const Matrix4x4& s, const Matrix4x4& inverseS)
{
    const GLFunctions& gl = *m_gl;
    // Without lighting, overlay colours show exactly as given.
    EnableLighting(false);
    // Shapes of any orientation fill: a rectangle or ellipse of negative
    // size winds the other way.
    gl.PushAttrib(GL_DEPTH_BUFFER_BIT | GL_FOG_BIT | GL_POLYGON_BIT);
    // With depth testing and fog off, overlays always land on top and in full colour; PopAttrib
    // restores both, along with culling.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_FOG);
    gl.Disable(GL_CULL_FACE);
    if (!m_selectionMode)
        m_raster = RasterProjection::Current(gl);
    for (int i = 0; i < list.GetNumText3D(); ++i)
        if (list.GetText3D(i).GetIsAnnotation())
            Text2D(list.GetText3D(i));
    for (int i = 0; i < list.GetNumLineSegments(); ++i)
        LineSegment(list.GetLineSegment(i));
    for (int i = 0; i < list.GetNumPolylines(); ++i)
        Polyline(list.GetPolyline(i));
    for (int i = 0; i < list.GetNumRectangles(); ++i)
        Rectangle(list.GetRectangle(i));
    for (int i = 0; i < list.GetNumEllipses(); ++i)
        Ellipse(list.GetEllipse(i));
    for (int i = 0; i < list.GetNumTextStrings(); ++i)
        TextString(list.GetTextString(i), s, inverseS);
    for (int i = 0; i < list.GetNumTextBoxes(); ++i) {
        Point2d lo;
        Point2d hi;
        TextBox(list.GetTextBox(i), lo, hi, s, inverseS);
    }
    for (int i = 0; i < list.GetNumTextCallouts(); ++i)
        TextCallout(list.GetTextCallout(i), s, inverseS);
    // The trackball is drawn after every other overlay, so it appears on top of them.
    TrackBall();
    FlushRects();
    EnableLighting(true);
    gl.PopAttrib();
}

void CRenderGL::EnableLighting(bool on)
{
    if (m_errorCode != 0)
        return;
    const GLFunctions& gl = *m_gl;
    // Re-read on every call; FlushBatch passes this flag to the batch so vertex colours drive
    // materials only when GL_COLOR_MATERIAL is on.
    m_lights.colorMaterial = GetIsHardwareAccelerated() != 0;
    m_lights.lighting = on;
    if (!on) {
        gl.Disable(GL_LIGHTING);
        // Flat shading is in force for every unlit primitive drawn after this.
        gl.ShadeModel(GL_FLAT);
        if (m_lights.colorMaterial)
            gl.Disable(GL_COLOR_MATERIAL);
        return;
    }
    gl.ShadeModel(GL_SMOOTH);
    gl.Enable(GL_LIGHTING);
    // Lights given under the identity stay fixed to the viewer.
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    GLfloat specular[4];
    // Light 0's specular is read once and copied to each enabled light, so they all share it.
    gl.GetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    int next = 0;
    // Enabled lights are packed into consecutive GL lights. Example: with lights 0 and 2 enabled,
    // they become GL_LIGHT0 and GL_LIGHT1, and every GL light from GL_LIGHT2 up is turned off.
    for (const LightSource& entry : m_lights.lights) {
        if (!entry.GetEnabled())
            continue;
        const GLenum light = GL_LIGHT0 + next++;
        const Color c = entry.GetColor();
        // The diffuse colour is 0.8 of the light's colour: (255, 128, 0) gives (0.8, about 0.40,
        // 0), with an alpha of 0.8.
        const GLfloat diffuse[4] = {0.8f * c.GetR() / 255.0f, 0.8f * c.GetG() / 255.0f, 0.8f * c.GetB() / 255.0f,
                                    0.8f};
        const Point3d p = entry.GetPosition();
        // w = 0 makes every light directional, coming from the given position as a direction.
        const GLfloat position[4] = {static_cast<GLfloat>(p.GetX()), static_cast<GLfloat>(p.GetY()),
                                     static_cast<GLfloat>(p.GetZ()), 0.0f};
        gl.Lightfv(light, GL_DIFFUSE, diffuse);
        gl.Lightfv(light, GL_POSITION, position);
        gl.Lightfv(light, GL_SPECULAR, specular);
        gl.Enable(light);
    }
    for (; next < numLights; ++next)
        gl.Disable(GL_LIGHT0 + next);
    gl.PopMatrix();
    if (m_lights.colorMaterial) {
        // Vertex colours then set both ambient and diffuse material.
        gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        gl.Enable(GL_COLOR_MATERIAL);
    } else {
        gl.Disable(GL_COLOR_MATERIAL);
    }
}

// ---- Picking ----

namespace {

// The selection buffer of a first pass: enough for the hits of a click.
constexpr std::size_t selectionBufferWords = 2000;
// A hit record with one name: the count, two depths and the name.
constexpr std::size_t wordsPerHit = 4;

} // namespace

// Returns the number of ids collected, which is 0 on error or when GL can't be called. The same id
// can appear more than once when it was loaded for several primitives that were hit.
int CRenderGL::Pick(const DisplayList3D& list, const CRect& rect, OIDArray& oids)
{
    if (m_errorCode != 0)
        return 0;
    MakeCurrent(true);
    oids.clear();
    if (!CanCallGL())
        return 0;
    // 2000 words hold 500 records of one name each.
    std::vector<uint32_t> buffer(selectionBufferWords);
    int hits = SelectionPass(list, rect, buffer);
    // glRenderMode returns a negative count when the selection buffer overflowed.
    if (hits < 0) {
        // Too many hits for the buffer: every name loaded can close at most
        // one record, so a buffer of that many records holds them all.
        buffer.assign(wordsPerHit * (m_namesLoaded + 1), 0);
        hits = SelectionPass(list, rect, buffer);
    }
    // Each record holds a name count, two depths and then the names. Example: [1, z1, z2, 42]
    // yields id 42. Name 0, used for the initial entry and the trackball, is dropped.
    std::size_t at = 0;
    for (int hit = 0; hit < hits && at < buffer.size(); ++hit) {
        const std::size_t names = buffer[at];
        at += 3;
        for (std::size_t k = 0; k < names && at < buffer.size(); ++k, ++at)
            if (buffer[at] != 0)
                oids.push_back(buffer[at]);
    }
    return static_cast<int>(oids.size());
}

int CRenderGL::SelectionPass(const DisplayList3D& list, const CRect& rect, std::vector<uint32_t>& buffer)
{
    const GLFunctions& gl = *m_gl;
    // The buffer must stay alive and unresized until RenderMode(GL_RENDER) returns, since GL
    // writes into it then.
    gl.SelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    gl.RenderMode(GL_SELECT);
    m_selectionMode = true;
    m_namesLoaded = 0;
    gl.InitNames();
    // The name stack holds one entry; each LoadName replaces it, so each record has one name.
    gl.PushName(0);

    const int w = m_view.GetViewWidth();
    const int h = m_view.windowSize.cy;
    gl.Viewport(0, 0, w, h);
    GLint viewport[4];
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    // OpenGL's rows count from the bottom. A rectangle of no extent picks
    // the pixel at its corner rather than the whole view.
    CRect area(rect.left, h - rect.top, rect.right, h - rect.bottom);
    area.NormalizeRect();
    const int width = std::max(area.Width(), 1);
    const int height = std::max(area.Height(), 1);
    const Matrix4x4 pick =
        ViewFrame::PickMatrix(area.left + width / 2, area.top + height / 2, width, height, viewport);

    // This first call yields t and m_modelView with the plain projection; t is what turns callout
    // locations into window coordinates.
    const Matrix4x4 t = SetUp3D(ViewFrame::Centre, true, false);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.MultMatrixd(pick);
    // Loading false keeps the pick matrix on the projection stack, so GL selects only inside the
    // picked area.
    SetUp3D(ViewFrame::Centre, false, false);
    if (!m_degenerateFrame) {
        // The same composition as the GL stack, in row-vector order, so the culling planes match
        // what GL selects.
        SetPickVolume(m_modelView * ViewFrame(m_view, m_fog.on, ViewFrame::Centre).GetProjection() * pick);
        m_cullToPickVolume = m_pickCulling;
        Do3DPrimitives(list, t);
        // Culling is reset here, so ordinary drawing never culls.
        m_cullToPickVolume = false;
    }

    const Matrix4x4 s = SetUpOverlayTransform();
    Matrix4x4 inverseS = s;
    inverseS.Invert();
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.MultMatrixd(pick);
    gl.Viewport(0, 0, w, h);
    // The overlay pass uses the real window viewport under the pick matrix, not the oversized one
    // used for drawing.
    gl.MultMatrixd(ViewFrame::PixelProjection(w, h));
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    Do2DPrimitives(list, s, inverseS);

    // Returns the hit count, or a negative value on overflow, which Pick handles with a larger
    // buffer.
    const int hits = gl.RenderMode(GL_RENDER);
    m_selectionMode = false;
    return hits;
}

// Row-vector form of extracting planes from a matrix: each plane is column 3 plus or minus a
// column axis, normalised so that evaluating it gives a distance in model units. Example: an
// identity m gives (1, 0, 0, 1) for axis 0, meaning x >= -1.
void CRenderGL::SetPickVolume(const Matrix4x4& m)
{
    // Clip coordinates c = (p, 1) x m lie inside where -w <= c.x, c.y, c.z <= w.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? 1.0 : -1.0;
            std::array<double, 4>& plane = m_pickPlanes[2 * axis + side];
            for (int i = 0; i < 4; ++i)
                plane[i] = m.Get(i, 3) + sign * m.Get(i, axis);
            const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            for (double& coefficient : plane)
                coefficient = length > 0 ? coefficient / length : 0.0;
        }
    }
}

bool CRenderGL::SegmentMissesPickVolume(const Point3d& a, const Point3d& b, double radius) const
{
    // The segment's bounding sphere: centred at its midpoint, reaching half its length plus the
    // radius.
    return m_cullToPickVolume && MissesPickVolume(MidPoint(a, b), Distance(a, b) / 2 + radius);
}

// Returns true only when the sphere lies wholly on the outer side of at least one plane; a sphere
// that straddles a plane is kept.
bool CRenderGL::MissesPickVolume(const Point3d& centre, double radius) const
{
    if (!m_cullToPickVolume)
        return false;
    for (const std::array<double, 4>& plane : m_pickPlanes) {
        const double distance =
            plane[0] * centre.GetX() + plane[1] * centre.GetY() + plane[2] * centre.GetZ() + plane[3];
        // A hair of margin for rounding: culling must never drop a hit.
        if (distance < -radius - 1e-6 * (std::fabs(plane[3]) + radius + 1.0))
            return true;
    }
    return false;
}

// Must be called after SetUp3D, because it inverts the current m_modelView.
Point3d CRenderGL::EyePoint() const
{
    Matrix4x4 inverse = m_modelView;
    // A model-view without inverse (no model matrix yet) keeps the eye
    // where the viewer is.
    const bool inverted = inverse.Invert();
    if (m_view.projection == Perspective) {
        // The eye sits this far along +z in eye space, half a view size in from the viewing
        // distance and never closer than 0.1; it is then taken into model coordinates.
        const double d = std::max(GetViewingDistance() - m_view.viewSize / 2, 0.1);
        const Point3d eye(0.0, 0.0, d);
        return inverted ? eye * inverse : eye;
    }
    // A direction: the model-view's translation must not turn it.
    return inverted ? inverse.Rotate(Point3d::kVector) : Point3d::kVector;
}

// Example: fast gives 0; quality 0, 1 and 2 give 1, 2 and 3; quality 5 or -1 gives 4.
int CRenderGL::GetLevel(bool fast) const
{
    if (fast)
        return 0;
    return m_quality >= 0 && m_quality <= 2 ? m_quality + 1 : 4;
}

void CRenderGL::LoadName(unsigned int id)
{
    if (!m_selectionMode)
        return;
    // Triangles gathered so far are drawn before the name changes, so they are recorded under the
    // name they were added with.
    FlushBatch();
    m_gl->LoadName(id);
    // Pick sizes its retry buffer from this count.
    ++m_namesLoaded;
}

TriangleBatch& CRenderGL::Batch(BatchSpace space)
{
    // Eye-space and model-space triangles need different model-views, so a change of space draws
    // the old contents first.
    if (space != m_batchSpace) {
        FlushBatch();
        m_batchSpace = space;
    }
    return m_batch;
}

void CRenderGL::FlushBatch()
{
    // An empty batch is cleared without any GL call.
    if (m_batch.GetNumTriangles() == 0) {
        m_batch.Clear();
        return;
    }
    const GLFunctions& gl = *m_gl;
    // Eye-space vertices were already transformed, so they are drawn under an identity model-view
    // pushed just for the draw.
    if (m_batchSpace == BatchSpace::Eye) {
        gl.MatrixMode(GL_MODELVIEW);
        gl.PushMatrix();
        gl.LoadIdentity();
        m_batch.Draw(gl, m_lights.colorMaterial);
        gl.PopMatrix();
    } else {
        m_batch.Draw(gl, m_lights.colorMaterial);
    }
}

void CRenderGL::FlushBatchIfFull()
{
    if (m_batch.IsFull())
        FlushBatch();
}

// ---- Unlit primitives ----

void CRenderGL::Line(const LinePrimitive& line)
{
    const GLFunctions& gl = *m_gl;
    // The culling helpers return false whenever culling is off, so drawing never skips here.
    if (SegmentMissesPickVolume(line.GetEnd1(), line.GetEnd2(), 0.0))
        return;
    // A line with a second id is split at its midpoint: a click on the first half hits ID1 and a
    // click on the second half hits ID2. No colour is set, since selection doesn't draw.
    if (m_selectionMode && line.GetID2() != 0) {
        const Point3d middle = MidPoint(line.GetEnd1(), line.GetEnd2());
        const Point3d* halves[2][2] = {{&line.GetEnd1(), &middle}, {&middle, &line.GetEnd2()}};
        const unsigned int names[2] = {line.GetID1(), line.GetID2()};
        for (int k = 0; k < 2; ++k) {
            LoadName(names[k]);
            gl.Begin(GL_LINES);
            gl.Vertex3fv(*halves[k][0]);
            gl.Vertex3fv(*halves[k][1]);
            gl.End();
        }
        return;
    }
    LoadName(line.GetID1());
    gl.Begin(GL_LINES);
    SetColor(gl, line.GetColor1());
    gl.Vertex3fv(line.GetEnd1());
    SetColor(gl, line.GetColor2());
    gl.Vertex3fv(line.GetEnd2());
    gl.End();
}

void CRenderGL::DashedLine(const DashedLinePrimitive& line)
{
    const GLFunctions& gl = *m_gl;
    if (SegmentMissesPickVolume(line.GetEnd1(), line.GetEnd2(), 0.0))
        return;
    LoadName(line.GetID());
    // The returned points are consumed in pairs by GL_LINES; the name is loaded even when there
    // are no dashes.
    const std::vector<Point3d> ends = LineArrays::DashEnds(line);
    if (ends.empty())
        return;
    SetColor(gl, line.GetColor1());
    gl.Begin(GL_LINES);
    for (const Point3d& end : ends)
        gl.Vertex3fv(end);
    gl.End();
}

void CRenderGL::Dot(const DotPrimitive& dot)
{
    const GLFunctions& gl = *m_gl;
    if (MissesPickVolume(dot.GetCoord(), 0.0))
        return;
    LoadName(dot.GetID());
    SetColor(gl, dot.GetColor());
    gl.Begin(GL_POINTS);
    gl.Vertex3fv(dot.GetCoord());
    gl.End();
}

void CRenderGL::Arc(const ArcPrimitive& arc)
{
    const GLFunctions& gl = *m_gl;
    // Arcs are never culled against the pick volume and are drawn as one strip through their
    // points.
    LoadName(arc.GetID());
    SetColor(gl, arc.GetColor());
    gl.Begin(GL_LINE_STRIP);
    for (int i = 0; i < arc.GetNumPoints(); ++i)
        gl.Vertex3fv(arc.GetPointAt(i));
    gl.End();
}

void CRenderGL::Rect2D(const Rect2DPrimitive& marker)
{
    const GLFunctions& gl = *m_gl;
    // Outside selection this takes the current projection at call time, so TextBox's handle
    // follows its translated model-view.
    if (!m_selectionMode) {
        AddMarker(RasterProjection::Current(gl), marker);
        return;
    }
    // Only a raster position inside the pick volume makes a hit.
    if (MissesPickVolume(marker.GetCoord(), 0.0))
        return;
    LoadName(marker.GetID());
    SetColor(gl, marker.GetColor());
    gl.RasterPos3fv(marker.GetCoord());
    // Sizes are capped at 8 pixels, the bitmap's extent, and the origin is half the size. Example:
    // 12 x 5 becomes 8 x 5 with origin (4, 2.5).
    const int w = std::min(marker.GetWidth(), 8);
    const int h = std::min(marker.GetHeight(), 8);
    if (w > 0 && h > 0)
        gl.Bitmap(w, h, w / 2.0f, h / 2.0f, 0.0f, 0.0f, solidPattern.data());
}

void CRenderGL::AddMarker(const RasterProjection& raster, const Rect2DPrimitive& marker)
{
    const int w = std::min(marker.GetWidth(), 8);
    const int h = std::min(marker.GetHeight(), 8);
    if (w <= 0 || h <= 0)
        return;
    const RasterPoint at = raster.Project(marker.GetCoord());
    // Example: w = 5 gives origin 2.5, so raster x 100.3 puts the left column at floor(97.8001) =
    // 97. Invalid raster positions are dropped, as GL drops their bitmaps.
    if (at.valid)
        m_rects.AddSolid(BitmapPixel(at.x, w / 2.0f), BitmapPixel(at.y, h / 2.0f), w, h, at.z, marker.GetColor());
}

// ---- Lit primitives ----

void CRenderGL::Sphere(const SpherePrimitive& sphere, bool fast)
{
    if (MissesPickVolume(sphere.GetCenter(), sphere.GetRadius()))
        return;
    LoadName(sphere.GetID());
    // The tessellation's pole faces the viewer: only the centre moves with
    // the model-view, so the sphere is built in eye coordinates.
    double centre[3];
    TransformPoint(sphere.GetCenter(), m_modelView, centre);
    // An alpha that is not 0 marks the sphere as transparent.
    const bool transparent = sphere.GetColor().GetA() != 0;
    // The pick culling above uses the untransformed centre and radius.
    m_sphereTessellations[GetLevel(fast)].AddSphere(Batch(BatchSpace::Eye), centre, sphere.GetRadius(),
                                                    sphere.GetColor(), transparent);
    FlushBatchIfFull();
}

void CRenderGL::Ellipsoid(const EllipsoidPrimitive& ellipsoid, bool fast)
{
    const GLFunctions& gl = *m_gl;
    Matrix4x4 place;
    // Row-vector order: scale, then the ellipsoid's own matrix, then below the translation to its
    // centre.
    place.SetScale(ellipsoid.GetSize());
    place *= ellipsoid.GetMatrix();
    // No axis reaches further than the rows of its linear part together.
    double reach = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            reach += place.Get(i, j) * place.Get(i, j);
    if (MissesPickVolume(ellipsoid.GetCenter(), std::sqrt(reach)))
        return;
    LoadName(ellipsoid.GetID());
    // Drawn under its own model-view, with normals renormalised after the scaling.
    FlushBatch();
    Matrix4x4 translation;
    translation.SetTranslation(ellipsoid.GetCenter());
    place *= translation;
    // The scaling leaves the unit sphere's normals the wrong length, and GL_NORMALIZE rescales
    // them for lighting.
    gl.Enable(GL_NORMALIZE);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.MultMatrixd(place);
    const double origin[3] = {0.0, 0.0, 0.0};
    m_sphereTessellations[GetLevel(fast)].AddSphere(Batch(BatchSpace::Model), origin, 1.0, ellipsoid.GetColor(),
                                                    true);
    // The ellipsoid is drawn before its model-view is popped; the next primitive starts with an
    // empty batch.
    FlushBatch();
    gl.PopMatrix();
    gl.Disable(GL_NORMALIZE);
}

void CRenderGL::Cylinder(const CylinderPrimitive& cylinder, bool fast, const Point3d& eye)
{
    if (SegmentMissesPickVolume(cylinder.GetEnd1(), cylinder.GetEnd2(), cylinder.GetRadius()))
        return;
    // One colour draws a single tube. Two colours split it at the midpoint into two tubes of equal
    // radius, id and capping, each in its own colour.
    if (cylinder.GetColor1() == cylinder.GetColor2()) {
        CylinderHalf(cylinder, fast, eye);
        return;
    }
    const Point3d middle = MidPoint(cylinder.GetEnd1(), cylinder.GetEnd2());
    CylinderPrimitive first(cylinder.GetEnd1(), cylinder.GetColor1(), middle, cylinder.GetColor1(),
                            cylinder.GetRadius(), cylinder.GetID());
    CylinderPrimitive second(middle, cylinder.GetColor2(), cylinder.GetEnd2(), cylinder.GetColor2(),
                             cylinder.GetRadius(), cylinder.GetID());
    first.SetIsCapped(cylinder.GetIsCapped());
    second.SetIsCapped(cylinder.GetIsCapped());
    CylinderHalf(first, fast, eye);
    CylinderHalf(second, fast, eye);
}

void CRenderGL::CylinderHalf(const CylinderPrimitive& cylinder, bool fast, const Point3d& eye)
{
    LoadName(cylinder.GetID());
    const Color color = cylinder.GetColor1();
    // A half tube is used only for an opaque (alpha 0) capped cylinder.
    const bool half = color.GetA() == 0 && cylinder.GetIsCapped();
    const Point3d& end1 = cylinder.GetEnd1();
    const Point3d& end2 = cylinder.GetEnd2();
    Matrix4x4 frame;
    bool placed;
    if (half) {
        // In perspective the viewer direction runs from the midpoint to the eye point; in
        // orthographic view EyePoint already gives a direction.
        const Point3d towardsViewer = m_view.projection == Perspective ? eye - MidPoint(end1, end2) : eye;
        placed = HalfTubeFrame(end1, end2, towardsViewer, frame);
    } else {
        placed = AxisFrame(end1, end2, frame);
    }
    // When the frame can't be placed, nothing is drawn, but the name has already been loaded.
    if (!placed)
        return;
    m_cylinderTessellations[GetLevel(fast)].AddTube(Batch(BatchSpace::Model), frame, cylinder.GetRadius(),
                                                    Distance(end1, end2), half, color);
    FlushBatchIfFull();
}

void CRenderGL::Cone(const ConePrimitive& cone, bool fast)
{
    if (SegmentMissesPickVolume(cone.GetBase(), cone.GetTip(), cone.GetRadius()))
        return;
    LoadName(cone.GetID());
    Matrix4x4 frame;
    if (!AxisFrame(cone.GetBase(), cone.GetTip(), frame))
        return;
    m_cylinderTessellations[GetLevel(fast)].AddCone(Batch(BatchSpace::Model), frame, cone.GetRadius(),
                                                    Distance(cone.GetBase(), cone.GetTip()), Opaque(cone.GetColor()));
    FlushBatchIfFull();
}

void CRenderGL::Triangle(const TrianglePrimitive& triangle)
{
    const Point3d centre = (triangle.GetEnd1() + triangle.GetEnd2() + triangle.GetEnd3()) / 3.0;
    // A sphere around the centroid reaching the farthest corner. Example: (0,0,0), (3,0,0) and
    // (0,3,0) give centre (1, 1, 0) and reach sqrt(5), about 2.24.
    const double reach = std::max({Distance(centre, triangle.GetEnd1()), Distance(centre, triangle.GetEnd2()),
                                   Distance(centre, triangle.GetEnd3())});
    if (MissesPickVolume(centre, reach))
        return;
    LoadName(triangle.GetID());
    TriangleBatch& batch = Batch(BatchSpace::Model);
    const Color color = Opaque(triangle.GetColor());
    const Point3d& n = triangle.GetNormal();
    // Each of the three corners gets the one face normal, so the triangle shades flat.
    const double normal[3] = {n.GetX(), n.GetY(), n.GetZ()};
    unsigned int corners[3];
    const Point3d* points[3] = {&triangle.GetEnd1(), &triangle.GetEnd2(), &triangle.GetEnd3()};
    for (int k = 0; k < 3; ++k) {
        const double position[3] = {points[k]->GetX(), points[k]->GetY(), points[k]->GetZ()};
        corners[k] = batch.AddVertex(position, normal, color);
    }
    batch.AddTriangle(corners[0], corners[1], corners[2]);
    FlushBatchIfFull();
}

void CRenderGL::TriangleMesh(const TriangleMeshPrimitive& mesh)
{
    const GLFunctions& gl = *m_gl;
    // Culls with the bounding box's diagonal taken as a segment: a sphere around the box centre
    // reaching half the diagonal. Vertex 0 must exist, which the callers ensure.
    if (m_cullToPickVolume) {
        Point3d low = mesh.GetVertexAt(0).GetPoint();
        Point3d high = low;
        for (int i = 1; i < mesh.GetNumVertices(); ++i) {
            const Point3d& p = mesh.GetVertexAt(i).GetPoint();
            low = Point3d(std::min(low.GetX(), p.GetX()), std::min(low.GetY(), p.GetY()), std::min(low.GetZ(), p.GetZ()));
            high =
                Point3d(std::max(high.GetX(), p.GetX()), std::max(high.GetY(), p.GetY()), std::max(high.GetZ(), p.GetZ()));
        }
        if (SegmentMissesPickVolume(low, high, 0.0))
            return;
    }
    const bool twoSided = mesh.GetTwoSided();
    if (twoSided) {
        // Triangles gathered earlier are drawn while culling is still on; the flush after the mesh
        // draws it two-sided before the state is restored.
        FlushBatch();
        gl.Disable(GL_CULL_FACE);
        gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    }
    // Ids per triangle are used only when there is at least one id for each vertex, since
    // DrawTriangles reads the id of each triangle's first corner.
    const bool perVertexIDs = mesh.GetNumOIDs() > 0 && mesh.GetNumOIDs() >= mesh.GetNumVertices();
    if (m_selectionMode && perVertexIDs)
        DrawTriangles(mesh);
    else
        DrawMesh(mesh);
    if (twoSided) {
        FlushBatch();
        gl.Enable(GL_CULL_FACE);
        gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
}

void CRenderGL::DrawMesh(const TriangleMeshPrimitive& mesh)
{
    LoadName(mesh.GetID());
    DrawMeshTriangles(mesh, false);
}

void CRenderGL::DrawTriangles(const TriangleMeshPrimitive& mesh)
{
    DrawMeshTriangles(mesh, true);
}

void CRenderGL::DrawMeshTriangles(const TriangleMeshPrimitive& mesh, bool nameEach)
{
    const GLFunctions& gl = *m_gl;
    const bool wire = mesh.GetRepresentation() != LitPrimitive::Solid;
    // Wire meshes are drawn as unlit line loops; lit triangles already in the batch are drawn
    // first, while lighting is still on.
    if (wire) {
        FlushBatch();
        gl.Disable(GL_LIGHTING);
    }
    for (int i = 0; i < mesh.GetNumTriangles(); ++i) {
        const TriangleIndex& t = mesh.GetTriangleAt(i);
        if (!HasCorners(mesh, t))
            continue;
        // In per-triangle picking the name comes from corner a only.
        if (nameEach)
            LoadName(mesh.GetOIDAt(t.a));
        if (wire) {
            gl.Begin(GL_LINE_LOOP);
            DrawOneTriangleOutline(mesh.GetVertexAt(t.a), mesh.GetVertexAt(t.b), mesh.GetVertexAt(t.c));
            gl.End();
        } else {
            DrawOneTriangle(mesh.GetVertexAt(t.a), mesh.GetVertexAt(t.b), mesh.GetVertexAt(t.c));
        }
    }
    if (wire)
        gl.Enable(GL_LIGHTING);
}

void CRenderGL::DrawOneTriangle(const VertexNormal& a, const VertexNormal& b, const VertexNormal& c)
{
    TriangleBatch& batch = Batch(BatchSpace::Model);
    unsigned int corners[3];
    const VertexNormal* vertices[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        const Point3d& p = vertices[k]->GetPoint();
        const Point3d& n = vertices[k]->GetNormal();
        const double position[3] = {p.GetX(), p.GetY(), p.GetZ()};
        const double normal[3] = {n.GetX(), n.GetY(), n.GetZ()};
        // Each corner keeps its own normal and colour, so the shading is smooth across the mesh.
        corners[k] = batch.AddVertex(position, normal, vertices[k]->GetColor());
    }
    batch.AddTriangle(corners[0], corners[1], corners[2]);
    FlushBatchIfFull();
}

void CRenderGL::DrawOneTriangleOutline(const VertexNormal& a, const VertexNormal& b, const VertexNormal& c)
{
    const GLFunctions& gl = *m_gl;
    // The caller's Begin(GL_LINE_LOOP) and End bracket these three vertices.
    for (const VertexNormal* v : {&a, &b, &c}) {
        SetColor(gl, v->GetColor());
        gl.Vertex3fv(v->GetPoint());
    }
}

// ---- Texts and overlay shapes ----

namespace {

// Outline glyphs are one em tall; this much of a point size makes them
// cover their bitmap glyphs (and a little more, to be easy to hit).
double FamilyScale(int family)
{
    // Families not listed keep a scale of 1.
    switch (family) {
    case TextPrimitive::Helvetica:
    case TextPrimitive::Times:
        return 2.2;
    case TextPrimitive::Courier:
        return 2.15;
    default:
        return 1.0;
    }
}

// Corners of an ellipse: one every two pixels or so of its circumference,
// whatever the zoom, and enough for a small one to look round.
int EllipseVertexCount(const Point2d& radii)
{
    const double rx = std::fabs(radii.GetX());
    const double ry = std::fabs(radii.GetY());
    // Zero, NaN or infinite radii give no corners and so no ellipse.
    if (!(rx > 0 || ry > 0) || !std::isfinite(rx + ry))
        return 0;
    // pi (rx + ry) approximates the circumference. Example: radii 10 and 10 give ceil(31.4) = 32
    // corners; radii 1 and 1 give 4, which is raised to 16. The cap is 4096.
    return static_cast<int>(std::clamp(std::ceil(std::numbers::pi * (rx + ry) / 2), 16.0, 4096.0));
}

// A view without extent or a location never projected maps to huge or
// undefined points: nothing can be placed there.
bool IsPlaceable(const Point2d& p)
{
    constexpr double farthest = 1e7;
    // NaN fails both comparisons, so an undefined point is never placeable.
    return std::fabs(p.GetX()) <= farthest && std::fabs(p.GetY()) <= farthest;
}

bool IsWhiteSpace(char c)
{
    // A lone "\r" counts as white space, not as a newline.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the newline at text[i]: "\n" or "\r\n"; 0 for none.
std::size_t NewlineAt(std::string_view text, std::size_t i)
{
    if (i < text.size() && text[i] == '\n')
        return 1;
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
        return 2;
    return 0;
}

} // namespace

Point2d CRenderGL::WindowToOverlay(double x, double y) const
{
    const int w = m_view.windowSize.cx;
    const int h = m_view.windowSize.cy;
    // In a side-by-side view the overlay origin is the centre of the left half. Example: an 800 x
    // 600 mono window maps (400, 300) to (0, 0) and (0, 0) to (-400, 300).
    const int centre = m_view.IsSideBySide() ? w / 4 : w / 2;
    return Point2d(x - centre, h / 2 - y);
}

Point2d CRenderGL::ToOverlay(const Point2d& origin, const Matrix4x4& s) const
{
    // s maps the point into window coordinates, which then go through WindowToOverlay.
    const Point3d window = Point3d(origin.GetX(), origin.GetY(), 0.0) * s;
    return WindowToOverlay(window.GetX(), window.GetY());
}

int CRenderGL::SetListBase(unsigned int base)
{
    // Only texts set the list base, so the renderer knows it: saving the
    // list attribute group, or asking for the base, costs a label more than
    // drawing it.
    const auto previous = static_cast<int>(m_listBase);
    // The GL call is made only on a change, and the previous value is returned so callers can
    // restore it.
    if (base != m_listBase)
        m_gl->ListBase(base);
    m_listBase = base;
    return previous;
}

void CRenderGL::DrawText(unsigned int base, std::string_view text)
{
    // Lists from 0 on are other fonts' (or nothing): a font without lists
    // draws nothing.
    if (base == 0 || text.empty())
        return;
    // Gathered glyph and marker rectangles are drawn before the list calls, keeping drawing order.
    FlushRects();
    const GLFunctions& gl = *m_gl;
    const GLint previous = SetListBase(base);
    // The count is capped at INT32_MAX because GLsizei is a signed int.
    gl.CallLists(static_cast<GLsizei>(std::min<std::size_t>(text.size(), INT32_MAX)), GL_UNSIGNED_BYTE, text.data());
    SetListBase(previous);
}

GlyphAtlas* CRenderGL::DrawingAtlas(unsigned int base, int family, int size)
{
    // The atlas is used only when drawing with a font that has lists; picking always goes through
    // the lists.
    return m_selectionMode || base == 0 ? nullptr : GetGlyphAtlas(family, size);
}

void CRenderGL::AddText(GlyphAtlas& atlas, std::string_view text, const RasterPoint& at, const Color& color)
{
    if (!at.valid)
        return;
    // A whole-string strip, when the atlas gives one, is placed as a single cell offset by its own
    // left and bottom.
    if (const GlyphAtlas::Cell* strip = atlas.FindOrAddStrip(*m_gl, text)) {
        m_rects.AddCell(atlas, *strip, BitmapPixel(at.x, 0.0f) + strip->left, BitmapPixel(at.y, 0.0f) + strip->bottom,
                        at.z, color);
        return;
    }
    // Each glyph's bitmap call moves the raster position on by its advance.
    float pen = at.x;
    for (const char byte : text) {
        const GlyphAtlas::Glyph& glyph = atlas.GetGlyph(static_cast<unsigned char>(byte));
        const GlyphAtlas::Cell& cell = glyph.cell;
        if (cell.width > 0)
            m_rects.AddCell(atlas, cell, BitmapPixel(pen, static_cast<float>(-cell.left)),
                            BitmapPixel(at.y, static_cast<float>(-cell.bottom)), at.z, color);
        pen += static_cast<float>(glyph.advance);
    }
}

void CRenderGL::FlushRects()
{
    // Gathered rectangles are drawn in window pixels, sized to the whole window.
    m_rects.Draw(*m_gl, m_view.windowSize.cx, m_view.windowSize.cy);
}

void CRenderGL::FillAndOutline(const UnlitShapePrimitive& shape, const std::vector<Point2d>& corners)
{
    FlushRects();
    const GLFunctions& gl = *m_gl;
    // The fill is drawn first so the outline lies on top; the outline's line width stays set
    // afterwards.
    if (shape.GetIsFilled()) {
        SetColor(gl, shape.GetBackgroundColor());
        gl.Begin(GL_POLYGON);
        for (const Point2d& p : corners)
            gl.Vertex2d(p.GetX(), p.GetY());
        gl.End();
    }
    if (shape.GetIsOutlined()) {
        SetColor(gl, shape.GetForegroundColor());
        gl.LineWidth(static_cast<GLfloat>(shape.GetOutlineWidth()));
        gl.Begin(GL_LINE_LOOP);
        for (const Point2d& p : corners)
            gl.Vertex2d(p.GetX(), p.GetY());
        gl.End();
    }
}

void CRenderGL::Text3D(const Text3DPrimitive& text)
{
    const GLFunctions& gl = *m_gl;
    const int family = text.GetFontFamily();
    // At the position, but with the model's turn taken out: the text faces
    // the viewer.
    double eye[3];
    // Only the position goes through the model-view; the matrix loaded below is a bare
    // translation, which drops the model's turn.
    TransformPoint(text.GetPosition(), m_modelView, eye);
    const Point3d anchor(eye[0], eye[1], eye[2] + text.GetZOffset());
    // Picking uses the polygon font, whose outline glyphs cover an area that can be hit; drawing
    // uses the bitmap font at the text's size.
    const unsigned int base = m_selectionMode ? CreatePolygonFont(family) : CreateBitmapFont(family, text.GetSize());
    if (GlyphAtlas* atlas = DrawingAtlas(base, family, text.GetSize())) {
        AddText(*atlas, text.GetText(), m_raster.ProjectEye(anchor), text.GetColor());
        return;
    }
    LoadName(text.GetID());
    gl.PushMatrix();
    Matrix4x4 facing;
    facing.SetTranslation(anchor.GetX(), anchor.GetY(), anchor.GetZ());
    gl.LoadMatrixd(facing);
    // Pixels of the family's outline to model units.
    const double scale = FamilyScale(family) * text.GetSize() * m_view.viewSize /
                         std::min(m_view.GetViewWidth(), m_view.windowSize.cy);
    gl.Scaled(scale, scale, 1.0);
    SetColor(gl, text.GetColor());
    if (!m_selectionMode)
        gl.RasterPos2d(0.0, 0.0);
    DrawText(base, text.GetText());
    gl.PopMatrix();
}

void CRenderGL::Text2D(const Text3DPrimitive& text)
{
    Text2D(text.GetText(), text.GetPosition().GetX(), text.GetPosition().GetY(), text.GetFontFamily(), text.GetSize(),
           text.GetColor(), text.GetID());
}

void CRenderGL::Text2D(std::string_view text, double x, double y, int family, int size, const Color& color,
                       unsigned int id)
{
    const GLFunctions& gl = *m_gl;
    const unsigned int base = m_selectionMode ? CreatePolygonFont(family) : CreateBitmapFont(family, size);
    if (GlyphAtlas* atlas = DrawingAtlas(base, family, size)) {
        AddText(*atlas, text, m_raster.Project(Point3d(x, y, 0.0)), color);
        return;
    }
    gl.PushMatrix();
    LoadName(id);
    gl.Translated(x, y, 0.0);
    // Overlay units are pixels, so the outline font scales by family and point size only. Example:
    // 2.2 x 12 = 26.4.
    const double scale = FamilyScale(family) * size;
    gl.Scaled(scale, scale, 1.0);
    SetColor(gl, color);
    if (!m_selectionMode)
        gl.RasterPos2d(0.0, 0.0);
    DrawText(base, text);
    gl.PopMatrix();
}

void CRenderGL::StrokeLine(const UnlitLinePrimitive& line, unsigned int mode, std::size_t count)
{
    FlushRects();
    const GLFunctions& gl = *m_gl;
    LoadName(line.GetID());
    SetColor(gl, line.GetColor());
    // The width is left set after the line; Render and TrackBall set it again.
    gl.LineWidth(static_cast<GLfloat>(line.GetWidth()));
    const Point2d::Array& points = line.GetPoints();
    gl.Begin(mode);
    for (std::size_t i = 0; i < count; ++i)
        gl.Vertex2d(points[i].GetX(), points[i].GetY());
    gl.End();
}

void CRenderGL::LineSegment(const LineSegmentPrimitive& segment)
{
    // A segment whose points were never set has none.
    StrokeLine(segment, GL_LINES, segment.GetPoints().size() < 2 ? 0 : 2);
}

void CRenderGL::Polyline(const PolylinePrimitive& polyline)
{
    // Every point is used; a polyline with no points sends an empty Begin and End pair.
    StrokeLine(polyline, GL_LINE_STRIP, polyline.GetPoints().size());
}

void CRenderGL::Rectangle(const RectanglePrimitive& rectangle)
{
    LoadName(rectangle.GetID());
    const Point2d& o = rectangle.GetOrigin();
    const Point2d& size = rectangle.GetSize();
    // The corners go around from the origin; a negative size reverses the winding, which is fine
    // with culling off.
    FillAndOutline(rectangle, {o, Point2d(o.GetX() + size.GetX(), o.GetY()), o + size,
                               Point2d(o.GetX(), o.GetY() + size.GetY())});
}

void CRenderGL::Ellipse(const EllipsePrimitive& ellipse)
{
    LoadName(ellipse.GetID());
    const Point2d& centre = ellipse.GetOrigin();
    const Point2d& radii = ellipse.GetSize();
    const int n = EllipseVertexCount(radii);
    if (n == 0)
        return;
    std::vector<Point2d> corners;
    corners.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Corners are spaced evenly by angle; negative radii mirror the ellipse.
        const double angle = 2 * std::numbers::pi * k / n;
        corners.emplace_back(centre.GetX() + radii.GetX() * std::cos(angle),
                             centre.GetY() + radii.GetY() * std::sin(angle));
    }
    FillAndOutline(ellipse, corners);
}

void CRenderGL::TextString(const TextStringPrimitive& text, const Matrix4x4& s, const Matrix4x4&)
{
    const GLFunctions& gl = *m_gl;
    const int family = text.GetFontFamily();
    const int size = text.GetFontSize();
    // The bitmap font is created even when picking, because the ascent and string extent below
    // come from it.
    CreateBitmapFont(family, size);
    // The origin is the text's top left.
    const Point2d q = ToOverlay(text.GetOrigin(), s);
    if (!IsPlaceable(q))
        return;
    // The origin is the top left, so the baseline lies one ascent below it.
    const Point2d baseline(q.GetX(), q.GetY() - GetBitmapAscent(family, size));
    if (text.GetIsFilled() || text.GetIsOutlined()) {
        LoadName(text.GetID());
        gl.PushMatrix();
        gl.Translated(baseline.GetX(), baseline.GetY(), 0.0);
        Point2d lo;
        Point2d hi;
        BitmapStringRectangle(family, size, text.GetTextString(), lo, hi);
        // The rectangle is in baseline-relative coordinates, which is why the model-view is
        // translated to the baseline first.
        FillAndOutline(text, {lo, Point2d(hi.GetX(), lo.GetY()), hi, Point2d(lo.GetX(), hi.GetY())});
        gl.PopMatrix();
    }
    Text2D(text.GetTextString(), baseline.GetX(), baseline.GetY(), family, size, text.GetForegroundColor(),
           text.GetID());
}

void CRenderGL::Text2DBox(const Point2d& position, std::string_view text, unsigned int base, int family, int size,
                          const Color& color, double width, bool draw, Point2d& lo, Point2d& hi)
{
    // Empty text measures one line tall and the full box width.
    if (text.empty()) {
        lo = Point2d(0.0, -GetBitmapHeight(family, size));
        hi = Point2d(width, 0.0);
        return;
    }
    const GLFunctions& gl = *m_gl;
    // Words drawn from the atlas, or else from the font's lists.
    GlyphAtlas* atlas = draw ? DrawingAtlas(base, family, size) : nullptr;
    // When drawing goes through the lists, the list base and colour are set once for all the
    // words.
    const bool drawing = draw && base != 0 && atlas == nullptr;
    GLint previousBase = 0;
    if (drawing) {
        FlushRects();
        previousBase = SetListBase(base);
        SetColor(gl, color);
    }
    const double scale = FamilyScale(family) * size;
    const int lineHeight = GetBitmapHeight(family, size);
    double x = 0.0;
    // Layout is relative to position: the first baseline is one ascent down, and each wrap or
    // newline moves down one bitmap line height.
    double y = -GetBitmapAscent(family, size);
    lo = Point2d(0.0, y);
    hi = Point2d(0.0, 0.0);
    std::string word;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && !IsWhiteSpace(text[end]))
            ++end;
        word.assign(text.substr(i, end - i));
        // Newlines right after the word end its line, as many lines as
        // there are; otherwise the word takes a blank with it.
        int newlines = 0;
        while (const std::size_t length = NewlineAt(text, end)) {
            ++newlines;
            end += length;
        }
        if (newlines == 0)
            word += ' ';
        Point2d wordLo;
        Point2d wordHi;
        // The measured width includes the blank added above. Example: width 100 with words "ab "
        // (40) and "cd " (70): the second would end at 110, so it moves to x = 0 on the next line
        // and x becomes 70.
        BitmapStringRectangle(family, size, word, wordLo, wordHi);
        const double wordWidth = wordHi.GetX();
        // A word too wide for any line stays where a line begins.
        if (x > 0 && x + wordWidth > width) {
            x = 0.0;
            y -= lineHeight;
        }
        if (atlas != nullptr) {
            AddText(*atlas, word, m_raster.Project(Point3d(position.GetX() + x, position.GetY() + y, 0.0)), color);
        } else if (drawing) {
            gl.PushMatrix();
            gl.Translated(position.GetX() + x, position.GetY() + y, 0.0);
            gl.Scaled(scale, scale, 1.0);
            if (!m_selectionMode)
                gl.RasterPos2d(0.0, 0.0);
            gl.CallLists(static_cast<GLsizei>(word.size()), GL_UNSIGNED_BYTE, word.data());
            gl.PopMatrix();
        }
        x += wordWidth;
        while (end < text.size() && IsWhiteSpace(text[end]))
            ++end;
        // hi.x tracks the widest line end and lo.y the lowest baseline; the descent is subtracted
        // after the loop.
        hi.SetX(std::max(hi.GetX(), x));
        lo.SetY(std::min(lo.GetY(), y));
        if (newlines > 0) {
            x = 0.0;
            // Several newlines in a row move down as many lines, which leaves blank lines.
            y -= static_cast<double>(newlines) * lineHeight;
        }
        i = end;
    }
    if (drawing)
        SetListBase(previousBase);
    // Extends the box below the last baseline by one descent.
    lo.SetY(lo.GetY() - GetBitmapDescent(family, size));
}

void CRenderGL::TextBox(const TextBoxPrimitive& box, Point2d& lo, Point2d& hi, const Matrix4x4& s, const Matrix4x4&)
{
    const GLFunctions& gl = *m_gl;
    const int family = box.GetFontFamily();
    const int size = box.GetFontSize();
    // The layout measures with the bitmap font, when picking too.
    const unsigned int bitmapFont = CreateBitmapFont(family, size);
    const Point2d q = ToOverlay(box.GetOrigin(), s);
    if (!IsPlaceable(q))
        return;
    // The box width is scaled by m_fontScale before the layout wraps against it.
    const double width = box.GetBoxWidth() * m_fontScale;
    if (box.GetIsFilled() || box.GetIsOutlined()) {
        gl.PushMatrix();
        LoadName(box.GetID());
        gl.Translated(q.GetX(), q.GetY(), 0.0);
        Point2d t;
        Point2d b;
        // A measuring pass only (draw is false): it gives the box extent without drawing any text.
        Text2DBox(q, box.GetTextString(), bitmapFont, family, size, box.GetForegroundColor(), width, false, t, b);
        // The fill always spans the full box width, however short the lines are.
        b.SetX(width);
        FillAndOutline(box, {t, Point2d(b.GetX(), t.GetY()), b, Point2d(t.GetX(), b.GetY())});
        if (box.GetShowHandles())
            Rect2D(Rect2DPrimitive(Point3d(b.GetX(), b.GetY(), 0.0), box.GetForegroundColor(), 5, 5, box.GetID()));
        gl.PopMatrix();
    }
    LoadName(box.GetID());
    const unsigned int base = m_selectionMode ? CreatePolygonFont(family) : bitmapFont;
    // lo and hi receive the extent of the drawn text for the caller.
    Text2DBox(q, box.GetTextString(), base, family, size, box.GetForegroundColor(), width, true, lo, hi);
}

void CRenderGL::TextCallout(const TextCalloutPrimitive& callout, const Matrix4x4& s, const Matrix4x4& inverseS)
{
    const Point2d q = ToOverlay(callout.GetOrigin(), s);
    if (!IsPlaceable(q))
        return;
    Point2d t;
    Point2d b;
    TextBox(callout, t, b, s, inverseS);
    // TextBox leaves hi at the widest line; the callout measures its box at full width instead.
    b.SetX(callout.GetBoxWidth() * m_fontScale);
    // Corners are sorted so that corners[0] is the low corner and corners[2] the high one, as the
    // containment test needs.
    if (t.GetX() > b.GetX()) {
        const double x = t.GetX();
        t.SetX(b.GetX());
        b.SetX(x);
    }
    if (t.GetY() > b.GetY()) {
        const double y = t.GetY();
        t.SetY(b.GetY());
        b.SetY(y);
    }
    const Point2d corners[4] = {q + t, q + Point2d(b.GetX(), t.GetY()), q + b, q + Point2d(t.GetX(), b.GetY())};
    // The location was stored in window coordinates by Do3DPrimitives; a location never set fails
    // the placeable check.
    const Point2d p = WindowToOverlay(callout.GetLocation2d().GetX(), callout.GetLocation2d().GetY());
    if (!IsPlaceable(p))
        return;
    // A location inside the box draws no pointer line.
    if (corners[0].GetX() <= p.GetX() && p.GetX() <= corners[2].GetX() && corners[0].GetY() <= p.GetY() &&
        p.GetY() <= corners[2].GetY())
        return;
    int nearest = 0;
    for (int k = 1; k < 4; ++k)
        if (corners[k].Distance(p) < corners[nearest].Distance(p))
            nearest = k;
    // The pointer runs from the location to the nearest of the four corners, in the callout's
    // colour and outline width.
    LineSegment(LineSegmentPrimitive(p, corners[nearest], callout.GetForegroundColor(), callout.GetOutlineWidth(),
                                     callout.GetID()));
}

void CRenderGL::TrackBall()
{
    // The static arc is built once, on the first call, and only its scale changes per frame.
    static const ArcPrimitive circle(Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 0), 360.0, 720,
                                     Color(0, 180, 0), 2, 2);
    if (m_trackBallRadius <= 0)
        return;
    FlushRects();
    const GLFunctions& gl = *m_gl;
    // The circle is not the last primitive's: clicking it picks nothing.
    LoadName(0);
    gl.PushMatrix();
    if (m_smoothingAllowed)
        gl.Disable(GL_LINE_SMOOTH);
    gl.LineWidth(4.0f);
    const double r = m_trackBallRadius;
    gl.Scaled(r, r, r);
    SetColor(gl, circle.GetColor());
    gl.Begin(GL_LINE_STRIP);
    for (int i = 0; i < circle.GetNumPoints(); ++i)
        gl.Vertex3fv(circle.GetPointAt(i));
    gl.End();
    if (m_smoothingAllowed)
        gl.Enable(GL_LINE_SMOOTH);
    gl.LineWidth(m_lineWidth);
    gl.PopMatrix();
}
