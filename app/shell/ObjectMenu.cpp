/*
 * Builds right-click menus as rows of data and turns them into a QMenu. TreeRows and ViewRows
 * start with their fixed items, and AppendCommonRows adds the items the selection allows. Build
 * makes one action per row, whose trigger sends the row's id to the main frame. Track shows the
 * menu until it closes and then destroys it.
 */
#include "app/shell/ObjectMenu.h"

#include "app/shell/CMainFrame.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

using namespace Orlun_MolecularDataModel;

std::vector<ObjectMenu::Row> ObjectMenu::TreeRows(TreeRoot* root)
{
    std::vector<Row> rows = {{idInvertSelection, "Invert Selection"}, {0, ""}, {idDisplayBonds, "Display Bonds"}};
    AppendCommonRows(rows, root);
    return rows;
}

std::vector<ObjectMenu::Row> ObjectMenu::ViewRows(TreeRoot* root)
{
    std::vector<Row> rows = {{idDisplayStyle, "Display Style..."}, {idLabel, "Label..."}};
    AppendCommonRows(rows, root);
    return rows;
}

void ObjectMenu::AppendCommonRows(std::vector<Row>& rows, TreeRoot* root)
{
    rows.push_back({0, ""});
    // The size just after the separator was pushed; if nothing more is added the sizes are equal
    // and the separator is removed.
    const size_t separator = rows.size();
    if (root != nullptr) {
        OrdCollection selected;
        root->GetSelectionSet(selected, TreeRoot::topmostObjects);
        const int count = selected.GetSize();
        const Object* first = count > 0 ? selected.GetAt(0) : nullptr;
        if (count == 1) {
            // The tree root's part reads as an empty name and "All".
            const Object* parent = first->GetParent();
            const bool underRoot = parent == nullptr || parent == root;
            // A single atom whose parent has the common name Residue and the label ALA5 gives
            // "Select Residue ALA5".
            rows.push_back({idSelectParent, "Select " + (underRoot ? std::string() : parent->GetCommonName()) + " " +
                                                (underRoot ? std::string("All") : parent->GetLabel())});
        } else if (count > 1) {
            // With several objects selected, the text is "Select Parent" only when the first of
            // them is the root itself.
            rows.push_back({idSelectParent, first == root ? "Select Parent" : "Select Parents"});
        }
        if (count == 1) {
            const std::string label = first->GetLabel();
            // An object with no label is named by its common name.
            rows.push_back({idProperties, "Properties of " + (label.empty() ? first->GetCommonName() : label) + "..."});
        }
    }
    if (rows.size() == separator)
        rows.pop_back();
}

std::unique_ptr<QMenu> ObjectMenu::Build(const std::vector<Row>& rows, CMainFrame* owner)
{
    auto menu = std::make_unique<QMenu>();
    // The QPointer makes an item do nothing once the frame is deleted, instead of reaching a
    // dangling pointer.
    QPointer<CMainFrame> frame(owner);
    for (const Row& row : rows) {
        if (row.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(row.text));
        action->setData(row.id);
        const unsigned id = row.id;
        // The connection has the menu as its context, so it ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu.get(), [frame, id] {
            if (frame != nullptr)
                frame->RunCommand(id);
        });
        if (owner != nullptr) {
            // The item's text is the menu's own; only its state comes from the route.
            const QString text = action->text();
            // UpdateCommandUI may change the text as well, so the row's text is put back
            // afterwards.
            owner->UpdateCommandUI(action);
            action->setText(text);
        }
    }
    return menu;
}

void ObjectMenu::Track(const std::vector<Row>& rows, CMainFrame* owner, const QPoint& globalPosition)
{
    const std::unique_ptr<QMenu> menu = Build(rows, owner);
    // exec blocks until the menu closes, and the unique_ptr then deletes it.
    menu->exec(globalPosition);
}
