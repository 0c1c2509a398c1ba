/*
 * Selects with the left button and moves the selection. A press on a selected object starts a
 * move, or a text-box widening if the press is at the box's handle. Any other press starts a lasso
 * or box drag that the release turns into one select command. Release, right button, Esc and Reset
 * each clear the shared drag state and restore the cursor.
 */
#include "app/shell/CSelectTool.h"

#include "app/shell/CViewerView.h"
#include "app/shell/CommandIcons.h"
#include "commands/CmdSelect.h"
#include "commands/CmdTranslateSelection.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>
#include <cstdlib>

using namespace Orlun_MolecularDataModel;

CSelectTool::CSelectTool(CViewerView& view) : CMouseTool(view), m_band(&view) {}

void CSelectTool::OnLButtonDown(unsigned flags, int x, int y)
{
    CMouseTool::OnLButtonDown(flags, x, y);
    m_lasso.clear();
    m_band.Erase();
    m_moving = false;
    m_resizing = false;
    // All objects near the press are picked; the first selected one among them decides whether
    // this is a move.
    const int tolerance = PickingTolerance();
    m_view.PickObjects(x, y, tolerance, m_picked);
    const TreeNode* hit = nullptr;
    for (uint32_t oid : m_picked) {
        const Object* object = Object::GetObject(oid);
        if (object != nullptr && object->IsSelected()) {
            hit = object;
            break;
        }
    }
    if (hit == nullptr) {
        // The press point starts the lasso; in box mode it is simply unused.
        m_lasso.push_back(CPoint(x, y));
        return;
    }
    m_moving = true;
    CRenderWGL* renderer = m_view.GetRenderer();
    if (hit->IsA(TextBoxAnnotation::classType) && renderer != nullptr) {
        const auto* box = static_cast<const TextBoxAnnotation*>(hit);
        const Point2d position = box->GetXY();
        Point3d corner(position.GetX(), position.GetY(), 0);
        renderer->ModelToScreen2d(corner);
        // The handle sits at the box's top edge, its width scaled by the font scale to the right
        // of its corner. A press within tolerance of it in both x and y resizes instead of moving.
        const double handleX = corner.GetX() + box->GetBoxWidth() * renderer->GetFontScale();
        m_resizing = std::abs(handleX - x) <= tolerance && std::abs(corner.GetY() - y) <= tolerance;
    }
    m_view.setCursor(CommandCursor(moveSelectionCursor));
    m_view.SetMoving(true);
}

void CSelectTool::OnMouseMove(unsigned flags, int x, int y)
{
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    if (m_moving) {
        const int dx = x - m_point.x;
        const int dy = y - m_point.y;
        // Resizing passes no 3D move, only the 2D offset with the resize flag.
        CmdTranslateSelection move(m_resizing ? Point3d() : ScreenOffsetToModel(dx, dy, 0));
        CRenderWGL* renderer = m_view.GetRenderer();
        // Falls back to 1 when there is no renderer or the scale is not positive, so the division
        // below stays defined.
        const float fontScale = renderer != nullptr && renderer->GetFontScale() > 0 ? renderer->GetFontScale() : 1.0f;
        // When resizing, dx is in unscaled box units and the y offset is positive upwards.
        const Point2d offset = m_resizing ? Point2d(dx / fontScale, m_point.y - y)
                                          : ScreenOffsetToModel2d(m_point.x, m_point.y, x, y);
        move.Set2DTranslation(offset, Point2d(x, y), m_resizing);
        // The drag's first step starts an undo entry of its own; the later
        // ones join it.
        RunCommand(move, m_dragChanged, false);
    } else if (IsLasso()) {
        m_lasso.push_back(CPoint(x, y));
        m_band.ShowLasso(m_lasso, GetRubberBandColor());
    } else {
        m_band.ShowBox(m_pressPoint, CPoint(x, y), GetRubberBandColor());
    }
    CMouseTool::OnMouseMove(flags, x, y);
}

void CSelectTool::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_dragCount == 0)
        return;
    m_point = CPoint(x, y);
    const bool extend = (flags & shiftKey) != 0;
    bool changed = false;
    // A click selects the object nearest the press point, added to the selection with Shift.
    if (IsClick()) {
        m_band.Erase();
        unsigned oid = 0;
        m_view.PickNearest(m_pressPoint.x, m_pressPoint.y, PickingTolerance(), oid);
        m_pickedId = oid;
        SelectObject(oid, extend);
    } else if (!m_moving) {
        OIDArray ids;
        if (IsLasso()) {
            // Closes the polygon through the release point back to its first point.
            m_lasso.push_back(CPoint(x, y));
            m_lasso.push_back(m_lasso.front());
            m_view.PickInPolygon(m_lasso, ids);
        } else {
            const int tolerance = PickingTolerance();
            int left = std::min(m_pressPoint.x, x);
            int right = std::max(m_pressPoint.x, x);
            int top = std::min(m_pressPoint.y, y);
            int bottom = std::max(m_pressPoint.y, y);
            // A flat box is widened by the tolerance on every side: press (100,50), release
            // (100,80), tolerance 3 gives (97,47)–(103,83).
            if (left == right || top == bottom) {
                left -= tolerance;
                right += tolerance;
                top -= tolerance;
                bottom += tolerance;
            }
            m_view.PickInRectangle(left, top, right, bottom, ids);
        }
        m_band.Erase();
        // An object drawn by several dots is picked as often: a third of a
        // protein's picks repeat, and each one costs a reference and a flag.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        TreeRoot* root = m_view.GetDocument().GetChemDoc().GetTreeRoot();
        if (root != nullptr) {
            OIV::Array objects;
            objects.AddObjects(*root, ids);
            // An empty pick still runs when anything is selected, so a drag over nothing clears
            // the selection.
            if (!objects.empty() || root->IsAnySelected()) {
                CmdSelect select(objects, extend ? 1 : 0, 1);
                changed = RunCommand(select, false, false);
            }
        }
    } else {
        changed = m_dragChanged;
    }
    // The drag state is cleared here directly, not through the base tool's release.
    m_dragCount = 0;
    m_dragChanged = false;
    m_moving = false;
    m_resizing = false;
    m_lasso.clear();
    m_view.ReleaseCapture();
    m_view.SetMoving(false);
    m_view.setCursor(GetCursor());
    if (changed)
        m_view.UpdateDocument(Command::updateDisplayLists);
}

void CSelectTool::OnRButtonDown(unsigned flags, int x, int y)
{
    // Only a box or lasso drag is cancelled; a move goes on.
    if (m_dragCount > 0 && !m_moving)
        CancelBand();
    CMouseTool::OnRButtonDown(flags, x, y);
}

void CSelectTool::OnChar(unsigned key, unsigned, unsigned)
{
    if (key == keyEscape && m_dragCount > 0 && !m_moving)
        CancelBand();
}

void CSelectTool::CancelBand()
{
    m_band.Erase();
    Reset(true);
}

void CSelectTool::Reset(bool releaseCapture)
{
    if (m_dragCount > 0) {
        m_band.Erase();
        // A move cut short is still a change of the document.
        if (m_dragChanged)
            m_view.UpdateDocument(0);
        else
            m_view.ViewChanged(0);
    }
    m_lasso.clear();
    m_moving = false;
    m_resizing = false;
    m_view.setCursor(GetCursor());
    CMouseTool::Reset(releaseCapture);
}
