/*
 * Three independent helpers with no shared state: a translation appended to the document's model
 * matrix, a walk that shifts visible 2-D objects, and a view size derived from a bounding box.
 */
#include "commands/ViewMoves.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric2d.h"

#include <algorithm>
#include <cfloat>

using namespace Orlun_MolecularDataModel;

namespace ViewMoves {

void MoveToOrigin(ChemDoc& doc, const Point3d& centre)
{
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(-centre.GetX(), -centre.GetY(), -centre.GetZ());
    *doc.GetMatrix() *= translation;
}

void TranslateVisible2d(Object& root, const Point2d& delta)
{
    root.VisitDescendents([&](Object& object) {
        if (object.IsA(Geometric2d::classType) && object.IsVisible())
            static_cast<Geometric2d&>(object).Translate(delta);
        return false;
    });
}

double FittingViewSize(const Point3d& min, const Point3d& max)
{
    double side = std::max({max.GetX() - min.GetX(), max.GetY() - min.GetY(), max.GetZ() - min.GetZ()});
    // The negated test also catches NaN: a largest side of 0.5 or NaN becomes 5, giving a view
    // size of 10, while a side of 20 gives 25.
    if (!(side >= 1.0))
        side = 5.0;
    // A box wider than the largest float still gets a finite view size.
    return std::min(side + 5.0, static_cast<double>(FLT_MAX));
}

} // namespace ViewMoves
