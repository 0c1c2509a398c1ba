#pragma once
// The object menus of a right click: the hierarchy view's and the 3-D view's
// fixed items, then a common part built from the topmost selected objects.
// The rows are plain data so that they can be checked without a window; the
// menu's choice runs along the main frame's route, so it reaches the active
// view and document.

#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QMenu;

namespace Orlun_MolecularDataModel {
class TreeRoot;
}

class ObjectMenu {
public:
    enum : unsigned {
        idInvertSelection = 32922,
        idDisplayBonds = 32977,
        idDisplayStyle = 32792,
        idLabel = 32793,
        idSelectParent = 32829,
        idProperties = 32804,
    };

    // A command and its text; command 0 is a separator.
    struct Row {
        unsigned id = 0;
        std::string text;
        bool operator==(const Row& other) const = default;
    };

    // root may be null (no common items then).
    static std::vector<Row> TreeRows(Orlun_MolecularDataModel::TreeRoot* root);
    static std::vector<Row> ViewRows(Orlun_MolecularDataModel::TreeRoot* root);
    // A separator, Select Parent and Properties as the selection allows; the
    // separator goes when neither was added.
    static void AppendCommonRows(std::vector<Row>& rows, Orlun_MolecularDataModel::TreeRoot* root);

    // The menu of rows; its items run their commands through owner (may be
    // null: the items then do nothing).
    static std::unique_ptr<QMenu> Build(const std::vector<Row>& rows, CMainFrame* owner);
    // Build, then the menu at globalPosition until it closes.
    static void Track(const std::vector<Row>& rows, CMainFrame* owner, const QPoint& globalPosition);
};
