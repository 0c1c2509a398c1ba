#pragma once
// The view settings of a renderer that decide how a frame projects the
// model: the first record of its state.

#include "core/Matrix4x4.h"
#include "platform/CSize.h"

struct ViewState {
    // Side-by-side stereo: two half-width views, the right one turned.
    bool IsSideBySide() const { return stereo && !hardwareStereo; }
    // The width of one view: half the window in side-by-side stereo, but at
    // least one pixel, so that a one-pixel window does not lose its view.
    int GetViewWidth() const;

    // A CRender3D::Projection: 0 orthographic, 1 perspective.
    int projection = 0;
    // Degrees.
    double perspectiveAngle = 45.0;
    CSize windowSize{1, 1};
    // Model units spanned by the smaller window dimension.
    double viewSize = 10.0;
    // Percent of the depth range.
    double zNearAdj = 0.0;
    double zFarAdj = 0.0;
    bool stereo = false;
    // Degrees.
    double stereoAngle = 3.5;
    bool hardwareStereo = false;
    double stereoSeparationFactor = 1.0;
    double stereoSkewFactor = 1.0;
    // All zeros until the application sets it.
    Orlun_MolecularDataModel::Matrix4x4 modelMatrix;
};
