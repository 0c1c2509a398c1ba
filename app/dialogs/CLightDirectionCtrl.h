#pragma once
// A small 3-D window that shows the four lights of a document around a
// sphere; dragging a light turns its direction. It draws with a renderer of
// its own, which holds the lights' state: the renderer is made on first use
// and tried again after a failure (a window has no context before its first
// show). The drawing, picking and turning are plain functions, so that they
// run without a display.

#include "app/dialogs/CColorButton.h"
#include "core/DisplayList3D.h"
#include "core/Point3d.h"

#include <QOpenGLWidget>

#include <functional>
#include <memory>

class CDC;
class CRender3D;
class CRenderWGL;

class CLightDirectionCtrl : public QOpenGLWidget {
public:
    static constexpr unsigned sphereId = 1000;
    static constexpr unsigned firstLightId = 5000;

    using LightHandler = std::function<void(int light)>;

    // Draws into the window's own context, or into target when one is given
    // (a picture without a display).
    explicit CLightDirectionCtrl(QWidget* parent = nullptr, std::unique_ptr<CDC> target = nullptr);
    ~CLightDirectionCtrl() override;

    // Indexes outside the renderer's lights are ignored; setters redraw.
    void SetLightEnabled(int i, bool on);
    // False without a renderer.
    bool IsLightEnabled(int i);
    void SetLightColor(int i, COLORREF color);
    // Black without a renderer.
    COLORREF GetLightColor(int i);
    void SetLightDirection(int i, float x, float y, float z);
    // Leaves the outputs alone without a renderer or for a null one.
    void GetLightDirection(int i, float* x, float* y, float* z);

    // Told the light's index when a drag of a light ends.
    void SetDirectionChangedHandler(LightHandler handler) { m_directionChanged = std::move(handler); }
    // Told once the renderer exists, with its initial lights: the owner
    // gives it the lights it shows.
    void SetRendererCreatedHandler(std::function<void()> handler) { m_rendererCreated = std::move(handler); }

    // The mouse as the window gets it; flags as the mouse tools' (Shift 4).
    void OnLButtonDown(int x, int y);
    void OnMouseMove(unsigned flags, int x, int y);
    void OnLButtonUp();

    // Draws the lights now (into the target, or the window's context when
    // it is current).
    void Paint();
    // Null until made.
    CRenderWGL* GetRenderer() const { return m_renderer.get(); }
    int GetDraggedLight() const { return m_draggedLight; }

    // The sphere (id 1000) and, per lit light i (ids 5000 + i), a cone, a
    // stem and, with labels, its number.
    static void BuildDisplayList(const CRender3D& renderer, bool labels,
                                 Orlun_MolecularDataModel::DisplayList3D& list);
    // The lit light whose drawn cone or stem passes within tolerance pixels
    // of (x, y), the nearest; -1 for none.
    static int PickLight(CRender3D& renderer, int x, int y, int tolerance);
    // Where a light is drawn from: the unit direction, +z for a zero or
    // non-finite one.
    static Orlun_MolecularDataModel::Point3d DrawnDirection(const Orlun_MolecularDataModel::Point3d& direction);
    // The angles in degrees about x, y and z of a drag from (xl, yl) to
    // (x, y) in a window of width x height: the mouse tools' track surface.
    static Orlun_MolecularDataModel::Point3d DragAngles(int width, int height, int x, int y, int xl, int yl,
                                                        unsigned flags);
    // direction turned about x, then y, then z by the angles in degrees.
    static Orlun_MolecularDataModel::Point3d TurnDirection(const Orlun_MolecularDataModel::Point3d& direction,
                                                           const Orlun_MolecularDataModel::Point3d& angles);

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The renderer, made when missing; null when that fails.
    CRenderWGL* EnsureRenderer();
    bool IsValidLight(int i) const;
    void Redraw();

    int m_width = 0;
    int m_height = 0;
    bool m_leftButtonDown = false;
    int m_lastX = 0;
    int m_lastY = 0;
    std::unique_ptr<CDC> m_dc;
    std::unique_ptr<CRenderWGL> m_renderer;
    Orlun_MolecularDataModel::DisplayList3D m_list;
    int m_draggedLight = -1;
    bool m_labelLights = false;
    LightHandler m_directionChanged;
    std::function<void()> m_rendererCreated;
};
