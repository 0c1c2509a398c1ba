/*
 * Shows the lights around a sphere and lets the user drag one to turn it. A renderer made on first
 * need by EnsureRenderer holds the lights, and every getter and setter goes through it, so calls
 * made before the first paint still work. Paint rebuilds a display list from the renderer's lights
 * on each call, giving a sphere, then a cone, a stem and a number for each lit light, and renders
 * it. Picking projects each lit light's axis to window pixels and measures the mouse's distance to
 * it. A left press picks a light, each move turns it by the rotate tool's angles, and the release
 * reports it.
 */
#include "app/dialogs/CLightDirectionCtrl.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CClientDC.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CRotateTool.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"
#include "renderer/CRenderWGL.h"
#include "renderer/GLFunctions.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// The control's lights are lit by a bright ambient light, so that a light
// turned away from the viewer still shows its colour.
class LightControlRenderer : public CRenderWGL {
public:
    // The context is made current first, because the ambient light model is set on whichever
    // context is current.
    void SetAmbientLight(const float (&rgba)[4])
    {
        MakeCurrent(true);
        if (const GLFunctions* gl = GetGL())
            gl->LightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
    }
};

// Distance from p to the segment a..b, all in window pixels.
double DistanceToSegment(double px, double py, const Point3d& a, const Point3d& b)
{
    // Worked example: with a=(0,0), b=(10,0) and p=(5,3), t is 0.5 and the distance is 3; with
    // p=(15,0), t clamps to 1 and the distance is 5. A zero-length segment keeps t at 0 and
    // measures to a.
    const double dx = b.GetX() - a.GetX();
    const double dy = b.GetY() - a.GetY();
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((px - a.GetX()) * dx + (py - a.GetY()) * dy) / length2, 0.0, 1.0);
    return std::hypot(px - (a.GetX() + t * dx), py - (a.GetY() + t * dy));
}

// Radii in model units. PickLight turns coneRadius into pixels with the projected scale.
constexpr double coneRadius = 0.15;
constexpr double stemRadius = 0.09;

} // namespace

CLightDirectionCtrl::CLightDirectionCtrl(QWidget* parent, std::unique_ptr<CDC> target)
    : QOpenGLWidget(parent), m_dc(std::move(target))
{
    // A window target sets the widget's format, which must come before it
    // is first shown.
    if (m_dc == nullptr)
        m_dc = std::make_unique<CClientDC>(this);
}

CLightDirectionCtrl::~CLightDirectionCtrl()
{
    // The renderer frees its fonts while its target still exists.
    m_renderer.reset();
    m_dc.reset();
}

CRenderWGL* CLightDirectionCtrl::EnsureRenderer()
{
    if (m_renderer != nullptr)
        return m_renderer.get();
    auto renderer = std::make_unique<LightControlRenderer>();
    // On failure m_renderer stays null, so the next call to EnsureRenderer tries again.
    if (renderer->Create(m_dc.get(), 1, 0, 24, 16) == 0)
        return nullptr;
    renderer->SetAmbientLight({0.8f, 0.8f, 0.8f, 1.0f});
    renderer->SetQuality(3);
    // Starting directions, one per light; a renderer with fewer lights takes only the first of
    // them.
    const Point3d directions[] = {Point3d(0, 0, 1), Point3d(-1, 1, 1), Point3d(1, 1, 1), Point3d(0, -1, 1)};
    for (int i = 0; i < renderer->GetMaxLights() && i < 4; ++i)
        renderer->SetLight(i, LightSource(directions[i], Color(255, 255, 255), i == 0));
    renderer->SetViewSize(5.0f);
    // Picks may come before the first paint.
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    renderer->SetModelMatrix(&identity);
    m_renderer = std::move(renderer);
    m_labelLights = true;
    // The handler runs before the first Redraw, so the owner's lights replace these defaults
    // before anything is drawn.
    if (m_rendererCreated)
        m_rendererCreated();
    Redraw();
    return m_renderer.get();
}

bool CLightDirectionCtrl::IsValidLight(int i) const
{
    // Needs m_renderer: each caller first checks EnsureRenderer.
    return i >= 0 && i < m_renderer->GetMaxLights();
}

void CLightDirectionCtrl::SetLightEnabled(int i, bool on)
{
    if (EnsureRenderer() == nullptr || !IsValidLight(i))
        return;
    LightSource light = m_renderer->GetLight(i);
    light.SetEnabled(on);
    m_renderer->SetLight(i, light);
    Redraw();
}

bool CLightDirectionCtrl::IsLightEnabled(int i)
{
    return EnsureRenderer() != nullptr && IsValidLight(i) && m_renderer->GetLight(i).GetEnabled();
}

void CLightDirectionCtrl::SetLightColor(int i, COLORREF color)
{
    if (EnsureRenderer() == nullptr || !IsValidLight(i))
        return;
    LightSource light = m_renderer->GetLight(i);
    // The top byte is dropped, so only the RGB part becomes the light's colour.
    light.SetColor(Color(color & 0x00FFFFFFu));
    m_renderer->SetLight(i, light);
    Redraw();
}

COLORREF CLightDirectionCtrl::GetLightColor(int i)
{
    if (EnsureRenderer() == nullptr || !IsValidLight(i))
        return 0;
    return static_cast<uint32_t>(m_renderer->GetLight(i).GetColor());
}

void CLightDirectionCtrl::SetLightDirection(int i, float x, float y, float z)
{
    if (EnsureRenderer() == nullptr || !IsValidLight(i))
        return;
    LightSource light = m_renderer->GetLight(i);
    light.SetPosition(Point3d(x, y, z));
    m_renderer->SetLight(i, light);
    Redraw();
}

void CLightDirectionCtrl::GetLightDirection(int i, float* x, float* y, float* z)
{
    if (EnsureRenderer() == nullptr || !IsValidLight(i) || x == nullptr || y == nullptr || z == nullptr)
        return;
    const Point3d position = m_renderer->GetLight(i).GetPosition();
    *x = static_cast<float>(position.GetX());
    *y = static_cast<float>(position.GetY());
    *z = static_cast<float>(position.GetZ());
}

void CLightDirectionCtrl::Redraw()
{
    // A picture has no window to wait for.
    if (m_dc->IsMemory())
        Paint();
    else
        update();
}

void CLightDirectionCtrl::paintGL()
{
    Paint();
    // The renderer clears to a transparent black, and Qt blends the widget
    // by its alpha: the control is opaque.
    if (QOpenGLFunctions* gl = context() != nullptr ? context()->functions() : nullptr) {
        // Only the alpha channel is written, so the colours the renderer drew stay as they are.
        gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

void CLightDirectionCtrl::Paint()
{
    // EnsureRenderer ends with Redraw, which paints again once the renderer is set: directly for a
    // picture, through update for a window.
    if (m_renderer == nullptr) {
        EnsureRenderer();
        return;
    }
    // The size is kept for DragAngles, which mouse moves call between paints.
    m_width = width();
    m_height = height();
    m_renderer->SetWindowSize(m_width, m_height);
    m_renderer->SetProjection(CRender3D::Orthographic);
    // The model matrix is reset on each paint, so the sphere and the lights are always drawn
    // unrotated about the origin.
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    m_renderer->SetModelMatrix(&identity);
    BuildDisplayList(*m_renderer, m_labelLights, m_list);
    m_renderer->Render(&m_list);
}

void CLightDirectionCtrl::BuildDisplayList(const CRender3D& renderer, bool labels, DisplayList3D& list)
{
    list.Clear();
    const Color blue(0.3f, 0.3f, 0.7f);
    // An alpha of 191 out of 255 leaves the sphere partly transparent.
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1.0, Color(blue.GetR(), blue.GetG(), blue.GetB(), 191), sphereId));
    for (int i = 0; i < renderer.GetMaxLights(); ++i) {
        const LightSource light = renderer.GetLight(i);
        if (!light.GetEnabled())
            continue;
        const unsigned id = firstLightId + static_cast<unsigned>(i);
        // The unit direction scaled to 1.5 puts the cone between 1.5 and 1.125 units from the
        // centre, the stem out to 1.95 and the number at 2.1, all outside the unit sphere.
        const Point3d p = DrawnDirection(light.GetPosition()) * 1.5;
        const Color color = light.GetColor();
        list.Add(ConePrimitive(p, p * 0.75, color, coneRadius, id));
        list.Add(CylinderPrimitive(p, color, p * 1.3, color, stemRadius, id));
        if (labels)
            list.Add(Text3DPrimitive(std::to_string(i + 1).c_str(), p * 1.4, Color(0, 255, 0), id));
    }
}

int CLightDirectionCtrl::PickLight(CRender3D& renderer, int x, int y, int tolerance)
{
    // Projecting a unit x step gives the scale. For example, origin at (50,50) and unit at (80,50)
    // give 30 pixels per unit, so the cone's 0.15 widens the hit line by 4.5 pixels.
    Point3d origin(0, 0, 0);
    Point3d unit(1, 0, 0);
    renderer.ModelToScreen(origin);
    renderer.ModelToScreen(unit);
    const double pixelsPerUnit = std::hypot(unit.GetX() - origin.GetX(), unit.GetY() - origin.GetY());
    int nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < renderer.GetMaxLights(); ++i) {
        const LightSource light = renderer.GetLight(i);
        if (!light.GetEnabled())
            continue;
        // The cone and the stem lie on one line, from the cone's tip out to
        // the stem's end.
        const Point3d p = DrawnDirection(light.GetPosition()) * 1.5;
        Point3d inner = p * 0.75;
        Point3d outer = p * 1.3;
        renderer.ModelToScreen(inner);
        renderer.ModelToScreen(outer);
        // The cone's radius is taken off, so a click within the drawn cone gives a negative
        // distance and still picks.
        const double distance = DistanceToSegment(x, y, inner, outer) - coneRadius * pixelsPerUnit;
        // The strict less-than keeps the lower index when two lights are equally near.
        if (distance <= tolerance && distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

Point3d CLightDirectionCtrl::DrawnDirection(const Point3d& direction)
{
    const double length = direction.Length();
    if (!std::isfinite(length) || length == 0.0)
        return Point3d(0, 0, 1);
    return direction / length;
}

Point3d CLightDirectionCtrl::DragAngles(int width, int height, int x, int y, int xl, int yl, unsigned flags)
{
    // The track surface is centred in the window, with the smaller side as its size: a 200 by 150
    // window gives centre (100,75) and size 150.
    const int cx = width / 2;
    const int cy = height / 2;
    return CRotateTool::ComputeRotationFromDrag(false, cx, cy, 2 * std::min(cx, cy), x, y, xl, yl, flags);
}

Point3d CLightDirectionCtrl::TurnDirection(const Point3d& direction, const Point3d& angles)
{
    Point3d turned = direction;
    Matrix4x4(X, angles.GetX()).Rotate(turned);
    Matrix4x4(Y, angles.GetY()).Rotate(turned);
    Matrix4x4(Z, angles.GetZ()).Rotate(turned);
    return turned;
}

void CLightDirectionCtrl::OnLButtonDown(int x, int y)
{
    m_leftButtonDown = true;
    m_lastX = x;
    m_lastY = y;
    // A press away from every light gives -1, so the moves that follow turn nothing.
    m_draggedLight = EnsureRenderer() != nullptr ? PickLight(*m_renderer, x, y, GetPickingTolerance()) : -1;
}

void CLightDirectionCtrl::OnMouseMove(unsigned flags, int x, int y)
{
    if (!m_leftButtonDown)
        return;
    // The renderer is checked here because OnMouseMove does not call EnsureRenderer.
    if (m_draggedLight >= 0 && m_renderer != nullptr) {
        const Point3d angles = DragAngles(m_width, m_height, x, y, m_lastX, m_lastY, flags);
        LightSource light = m_renderer->GetLight(m_draggedLight);
        // The turn starts from the unit drawn direction, so a dragged light's stored direction
        // becomes unit length.
        const Point3d turned = TurnDirection(DrawnDirection(light.GetPosition()), angles);
        SetLightDirection(m_draggedLight, static_cast<float>(turned.GetX()), static_cast<float>(turned.GetY()),
                          static_cast<float>(turned.GetZ()));
    }
    // The last position moves even when no light is dragged, so each move turns only by its own
    // step.
    m_lastX = x;
    m_lastY = y;
}

void CLightDirectionCtrl::OnLButtonUp()
{
    if (!m_leftButtonDown)
        return;
    m_leftButtonDown = false;
    // The handler hears of a drag once, at release, not on each move.
    if (m_draggedLight >= 0 && m_directionChanged)
        m_directionChanged(m_draggedLight);
    Redraw();
}

void CLightDirectionCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPoint at = event->position().toPoint();
    OnLButtonDown(at.x(), at.y());
}

void CLightDirectionCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Shift is the only modifier passed on to the drag.
    const unsigned flags = (event->modifiers() & Qt::ShiftModifier) != 0 ? CMouseTool::shiftKey : 0u;
    OnMouseMove(flags, at.x(), at.y());
}

void CLightDirectionCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
}
