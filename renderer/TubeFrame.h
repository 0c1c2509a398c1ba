#pragma once
// The frames that place tubes and cones (see CylinderTessellation): rows are
// the local x, y and z axes in model space, then the local origin. Both put
// the local z axis along end 2 - end 1 and the origin at end 1, and fail for
// ends that coincide, which have no axis.

#include "core/Matrix4x4.h"

// For a half tube, whose local +y side must face the viewer: towardsViewer
// is the direction from the tube to the eye (the eye itself in perspective,
// less the tube's midpoint). When it runs along the axis, any side serves.
bool HalfTubeFrame(const Orlun_MolecularDataModel::Point3d& end1, const Orlun_MolecularDataModel::Point3d& end2,
                   const Orlun_MolecularDataModel::Point3d& towardsViewer, Orlun_MolecularDataModel::Matrix4x4& frame);

// For a whole tube or a cone: the axes of Matrix4x4::SetRotation(end 2 - end 1).
bool AxisFrame(const Orlun_MolecularDataModel::Point3d& end1, const Orlun_MolecularDataModel::Point3d& end2,
               Orlun_MolecularDataModel::Matrix4x4& frame);
