#pragma once
// The 3-D renderer interface the application drives its views through:
// view settings, lights, clip planes, stereo, the model matrix, the mapping
// between model and window, and drawing a display list. It holds no data.

#include "core/DisplayList3D.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"
#include "core/OIDArray.h"
#include "core/Plane.h"
#include "platform/CPalette.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "renderer/CRender.h"

#include <vector>

class CDC;

class CRender3D : public CRender {
    PLATFORM_DECLARE_RUNTIME_CLASS(CRender3D)

public:
    enum Projection { Orthographic = 0, Perspective = 1 };
    enum ClipPlaneType {
        // Fixed to the viewer: the plane stays put while the model turns.
        FixedToViewer = 0,
        // Given in model coordinates: the plane turns with the model.
        MovesWithModel = 1,
    };

    // Binds the renderer to its target: 1 on success, 0 on failure. The last
    // three arguments are not used.
    virtual int Create(CDC* dc, int doubleBuffered, int, int, int) = 0;
    // The palette of an 8-bit target; null for every other.
    virtual CPalette* GetPalette() = 0;

    virtual float GetViewSize() const = 0;
    virtual void SetViewSize(float size) = 0;
    virtual float GetZNearAdj() const = 0;
    virtual void SetZNearAdj(float percent) = 0;
    virtual float GetZFarAdj() const = 0;
    virtual void SetZFarAdj(float percent) = 0;

    virtual int GetMaxLights() const = 0;
    virtual Orlun_MolecularDataModel::LightSource GetLight(int i) const = 0;
    virtual void SetLight(int i, const Orlun_MolecularDataModel::LightSource& light) = 0;

    virtual int GetMaxClipPlanes() const = 0;
    virtual const Orlun_MolecularDataModel::Plane& GetClipPlane(int i) const = 0;
    virtual void SetClipPlane(int i, const Orlun_MolecularDataModel::Plane& plane) = 0;
    virtual void SetClipPlaneEnabled(int i, int on) = 0;
    virtual int GetClipPlaneEnabled(int i) const = 0;
    virtual void SetClipPlaneType(int i, ClipPlaneType type) = 0;
    virtual ClipPlaneType GetClipPlaneType(int i) const = 0;

    virtual int GetFog() const = 0;
    virtual void SetFog(int on) = 0;
    virtual int GetStereo() const = 0;
    virtual void SetStereo(int on) = 0;
    virtual float GetStereoAngle() const = 0;
    virtual void SetStereoAngle(float degrees) = 0;
    virtual float GetLineWidth() const = 0;
    virtual void SetLineWidth(float width) = 0;
    virtual float GetFontScale() const = 0;
    virtual void SetFontScale(float scale) = 0;
    virtual Projection GetProjection() const = 0;
    virtual void SetProjection(Projection projection) = 0;
    virtual float GetPerspectiveAngle() const = 0;
    virtual void SetPerspectiveAngle(float degrees) = 0;
    virtual float GetViewingDistance() const = 0;
    virtual int GetQuality() const = 0;
    virtual void SetQuality(int quality) = 0;
    virtual void GetModelMatrix(Orlun_MolecularDataModel::Matrix4x4* matrix) const = 0;
    virtual void SetModelMatrix(const Orlun_MolecularDataModel::Matrix4x4* matrix) = 0;

    // Model coordinates to window pixels (x right, y down from the top left)
    // and normalised depth (-1 near, +1 far), and back.
    virtual int ModelToScreen(Orlun_MolecularDataModel::Point3d& p) = 0;
    virtual int ScreenToModel(Orlun_MolecularDataModel::Point3d& p) = 0;
    // 2-D view coordinates (model units, origin at the view centre, y up) to
    // window pixels, and back; z becomes 0.
    virtual int ModelToScreen2d(Orlun_MolecularDataModel::Point3d& p) = 0;
    virtual int ScreenToModel2d(Orlun_MolecularDataModel::Point3d& p) = 0;

    virtual void SetTrackBallRadius(int pixels) = 0;
    virtual void Render(const Orlun_MolecularDataModel::DisplayList3D* list) = 0;

    // Lasso pick by the list's pick dots: appends the identifier of each dot
    // that lands on the polygon's mask (window pixels, non-zero winding, the
    // outline included), one for each run of consecutive dots of an object;
    // text boxes and callouts count by their origin moved right by their
    // scaled box width. The mask is rect's width x height, from the window's
    // top left. Returns the number of identifiers in oids.
    virtual int Pick(const Orlun_MolecularDataModel::DisplayList3D& list, const CRect& rect,
                     const std::vector<CPoint>& polygon, Orlun_MolecularDataModel::OIDArray& oids);
    // The same with the dots that land in rect.
    virtual int Pick(const Orlun_MolecularDataModel::DisplayList3D& list, const CRect& rect,
                     Orlun_MolecularDataModel::OIDArray& oids);

    virtual int IsHardwareStereoAvailable() { return 0; }
    virtual void SetStereoSeparationAdjFactor(float) {}
    virtual float GetStereoSeparationAdjFactor() const { return 1.0f; }
    virtual void SetStereoSkewAdjFactor(float) {}
    virtual float GetStereoSkewAdjFactor() const { return 1.0f; }
    virtual int IsDoubleBuffered() const { return 0; }

protected:
    CRender3D() = default;

    // The mappings of ModelToScreen and ModelToScreen2d as matrices, made
    // once for the many points of a pick.
    virtual Orlun_MolecularDataModel::Matrix4x4 GetModelToScreenTransform() = 0;
    virtual Orlun_MolecularDataModel::Matrix4x4 GetModelToScreen2dTransform() = 0;

private:
    // The pick by dots, each dot's window pixel tested by inside.
    template <typename Inside>
    int PickDots(const Orlun_MolecularDataModel::DisplayList3D& list, const Inside& inside,
                 Orlun_MolecularDataModel::OIDArray& oids);
};
