/*
 * Recentres the view in two passes. The 3-D content moves so that the centre from CmdFitView's 3-D
 * helper reaches the origin, and then the visible 2-D objects move by the negated 2-D centre.
 */
#include "commands/CmdCenter.h"

#include "commands/CmdFitView.h"
#include "commands/ViewMoves.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

Command* CmdCenter::Create(const char*)
{
    return new CmdCenter;
}

Command* CmdCenter::Copy() const
{
    return new CmdCenter(*this);
}

bool CmdCenter::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->GetNumChildren() > 0;
}

bool CmdCenter::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot* root = doc->GetTreeRoot();
    // One scope serves both passes: when anything is selected, only the selection counts.
    const bool selectedOnly = root->IsAnySelected();
    Point3d min;
    Point3d max;
    // The mean of the dots, not the middle of the box.
    ViewMoves::MoveToOrigin(*doc, CmdFitView::GetBoundingBox3d(doc, min, max, selectedOnly));
    Point2d min2;
    Point2d max2;
    const Point2d centre2 = CmdFitView::GetBoundingBox2d(doc, min2, max2, selectedOnly);
    // A 2-D centre of (3, -2) gives a shift of (-3, 2).
    ViewMoves::TranslateVisible2d(*root, Point2d(-centre2.GetX(), -centre2.GetY()));
    return true;
}
