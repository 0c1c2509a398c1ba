#include "commands/CmdFitView.h"

#include "commands/ViewMoves.h"
#include "core/ExtentBox.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The box and mean of the chosen pick dots of the document's extents; the 3-D
// dots go through the model matrix. Dots at no finite place are left out.
Point3d MeasureDots(const ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly, bool with3d, bool with2d)
{
    ExtentBox box;
    doc->WidenByExtents(box, with3d, with2d, selectedOnly);
    return box.GetBox(min, max);
}

Point3d Middle(const Point3d& min, const Point3d& max)
{
    // Halved before adding: the sum of two large floats is no float.
    return Point3d(min.GetX() * 0.5 + max.GetX() * 0.5, min.GetY() * 0.5 + max.GetY() * 0.5,
                   min.GetZ() * 0.5 + max.GetZ() * 0.5);
}

} // namespace

Command* CmdFitView::Create(const char*)
{
    return new CmdFitView;
}

Command* CmdFitView::Copy() const
{
    return new CmdFitView(*this);
}

Point3d CmdFitView::GetBoundingBox(const ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly)
{
    return MeasureDots(doc, min, max, selectedOnly, true, true);
}

Point3d CmdFitView::GetBoundingBox3d(const ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly)
{
    return MeasureDots(doc, min, max, selectedOnly, true, false);
}

Point2d CmdFitView::GetBoundingBox2d(const ChemDoc* doc, Point2d& min, Point2d& max, bool selectedOnly)
{
    Point3d min3;
    Point3d max3;
    const Point3d mean = MeasureDots(doc, min3, max3, selectedOnly, false, true);
    min = Point2d(min3.GetX(), min3.GetY());
    max = Point2d(max3.GetX(), max3.GetY());
    return Point2d(mean.GetX(), mean.GetY());
}

bool CmdFitView::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->GetNumChildren() > 0;
}

bool CmdFitView::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot* root = doc->GetTreeRoot();
    // One walk for both answers: a tree of a million atoms is walked in
    // milliseconds, but not four times over.
    bool any3d = false;
    bool any2d = false;
    root->VisitDescendents([&](Object& object) {
        if (object.IsSelected()) {
            any3d = any3d || object.IsA(Geometric::classType);
            any2d = any2d || object.IsA(Geometric2d::classType);
        }
        return any3d && any2d;
    });
    FitToScreen(doc, root, any3d, any2d);
    return true;
}

void CmdFitView::FitToScreen(ChemDoc* doc, TreeRoot* root, bool any3dSelected, bool any2dSelected)
{
    if (any2dSelected && !any3dSelected) {
        Point2d min;
        Point2d max;
        GetBoundingBox2d(doc, min, max, true);
        ViewMoves::TranslateVisible2d(*root, Point2d(-(min.GetX() * 0.5 + max.GetX() * 0.5), -(min.GetY() * 0.5 + max.GetY() * 0.5)));
        // One annotation alone keeps the view size.
        if (root->GetNumSelected(Geometric2d::classType, TreeRoot::allObjects) >= 2)
            doc->SetViewSize(ViewMoves::FittingViewSize(Point3d(min.GetX(), min.GetY(), 0.0), Point3d(max.GetX(), max.GetY(), 0.0)));
        return;
    }
    Point3d min;
    Point3d max;
    if (any3dSelected && !any2dSelected) {
        GetBoundingBox3d(doc, min, max, true);
        ViewMoves::MoveToOrigin(*doc, Middle(min, max));
        doc->SetViewSize(ViewMoves::FittingViewSize(min, max));
        return;
    }
    const bool both = any3dSelected && any2dSelected;
    GetBoundingBox(doc, min, max, both);
    const Point3d centre = Middle(min, max);
    ViewMoves::MoveToOrigin(*doc, centre);
    doc->SetViewSize(ViewMoves::FittingViewSize(min, max));
    // The selected annotations when both kinds are selected, else the
    // applicable ones: the visible ones, of the selection when anything is.
    const bool anySelected = both || root->VisitDescendents([](Object& object) { return object.IsSelected(); });
    std::vector<Geometric2d*> carried;
    root->VisitDescendents([&](Object& object) {
        if (object.IsA(Geometric2d::classType) && (both || object.IsVisible()) &&
            (!anySelected || object.IsSelected()))
            carried.push_back(static_cast<Geometric2d*>(&object));
        return false;
    });
    for (Geometric2d* annotation : carried)
        annotation->Translate(Point2d(-centre.GetX(), -centre.GetY()));
}
