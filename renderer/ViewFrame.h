#pragma once
// The projection of one frame, computed from the view state alone: the
// numbers of the frame set-up, the projection matrix P and the window matrix
// W, in the row-vector convention of Matrix4x4 (the layout glLoadMatrixd
// takes). A model point p, after the model-view MV, lands in window pixels
// with p x MV x P x W.

#include "renderer/ViewState.h"

class ViewFrame {
public:
    // The eyes of the stereo passes.
    enum Eye { Centre = 0, Left = 1, Right = 2 };

    // The 3-D pass of an eye; the fog flag decides the orthographic depth.
    ViewFrame(const ViewState& view, bool fog, int eye);
    // The overlay's frame: orthographic, no fog, the centre eye.
    static ViewFrame Overlay(const ViewState& view);

    // Half extents of the view at the model centre.
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    // Perspective only: the viewing distance L, the unadjusted near distance
    // N0, the half extents Xn, Yn at the near plane, the eye shift S and the
    // frustum skew K of a stereo eye.
    double GetViewingDistance() const { return m_viewingDistance; }
    double GetN0() const { return m_n0; }
    double GetXn() const { return m_xn; }
    double GetYn() const { return m_yn; }
    double GetEyeShift() const { return m_eyeShift; }
    double GetSkew() const { return m_skew; }
    // The near and far arguments of the frustum or ortho call.
    double GetNear() const { return m_near; }
    double GetFar() const { return m_far; }

    // A view without extent or depth range (a view size of 0, adjustments
    // that meet): its projection is all zeros and it shows nothing.
    bool IsDegenerate() const { return m_degenerate; }
    const Orlun_MolecularDataModel::Matrix4x4& GetProjection() const { return m_projection; }
    // Normalised device coordinates to window pixels: x right and y down
    // from the top left of the (left) view, depth unchanged.
    Orlun_MolecularDataModel::Matrix4x4 GetWindowMatrix() const;

    // The overlay's pixel projection for a viewport of a x b pixels: one
    // unit is one pixel, the origin at the viewport centre, y up.
    static Orlun_MolecularDataModel::Matrix4x4 PixelProjection(double a, double b);

    // The pick matrix that makes the width x height pixels centred on
    // (x, y) (GL window coordinates, y up) fill the viewport (x, y, width,
    // height): a scale, then a translation, as gluPickMatrix builds it.
    static Orlun_MolecularDataModel::Matrix4x4 PickMatrix(double x, double y, double width, double height,
                                                          const int viewport[4]);

    // The translation that puts the model centre half the view size in
    // front of the model-view origin.
    static Orlun_MolecularDataModel::Matrix4x4 CentreTranslation(const ViewState& view);

private:
    void SetPerspective(const ViewState& view, int eye);
    void SetOrthographic(const ViewState& view, bool fog);

    double m_x = 0.0;
    double m_y = 0.0;
    double m_viewingDistance = 0.0;
    double m_n0 = 0.0;
    double m_xn = 0.0;
    double m_yn = 0.0;
    double m_eyeShift = 0.0;
    double m_skew = 0.0;
    double m_near = 0.0;
    double m_far = 0.0;
    bool m_degenerate = false;
    double m_windowHalfWidth = 0.0;
    double m_windowHalfHeight = 0.0;
    Orlun_MolecularDataModel::Matrix4x4 m_projection;
};
