/*
 * Keeps every CQRTToolBar in a program-wide registry indexed by command number, by name and by
 * creation order; the constructor registers and the destructor unregisters. RegisterToolbar also
 * serves renames, dropping a toolbar's old keys before adding the new ones. The full-screen list
 * holds QPointers so toolbars deleted meanwhile are skipped on restore. A flag lets
 * UpdateToolbarNames do its work only after titles may have changed.
 */
#include "app/shell/CQRTToolBar.h"

#include <QAction>
#include <QPointer>

#include <algorithm>
#include <map>

namespace {

struct Registry {
    std::map<unsigned, CQRTToolBar*> byNumber;
    std::map<std::string, CQRTToolBar*> byName;
    std::vector<CQRTToolBar*> ordered;
    std::vector<QPointer<CQRTToolBar>> fullScreen;
    bool namesMayHaveChanged = false;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

template <typename Map, typename Key>
void EraseIf(Map& map, const Key& key, const CQRTToolBar* toolbar)
{
    // Erases the key only while it still points at this toolbar, so a later toolbar that took the
    // same number or name keeps its entry.
    const auto found = map.find(key);
    if (found != map.end() && found->second == toolbar)
        map.erase(found);
}

} // namespace

CQRTToolBar::CQRTToolBar(const std::string& name, unsigned number, QWidget* parent) : QToolBar(parent)
{
    RegisterToolbar(*this, name, number);
}

CQRTToolBar::~CQRTToolBar()
{
    UnregisterToolbar(*this);
}

std::vector<unsigned> CQRTToolBar::GetCommands() const
{
    std::vector<unsigned> commands;
    for (const QAction* action : actions()) {
        if (!action->isSeparator())
            commands.push_back(action->data().toUInt());
    }
    return commands;
}

void CQRTToolBar::SetCommands(const std::vector<unsigned>& commands)
{
    // Separators are deleted too; the new actions are labelled with their number text.
    for (QAction* action : actions()) {
        removeAction(action);
        delete action;
    }
    for (unsigned command : commands)
        AddCommand(command);
}

void CQRTToolBar::AddCommand(unsigned command)
{
    QAction* action = addAction(QString::number(command));
    action->setData(command);
}

void CQRTToolBar::RemoveCommand(unsigned command)
{
    for (QAction* action : actions()) {
        // Every action with the number goes, not just the first.
        if (!action->isSeparator() && action->data().toUInt() == command) {
            removeAction(action);
            delete action;
        }
    }
}

void RegisterToolbar(CQRTToolBar& toolbar, const std::string& name, unsigned number)
{
    Registry& registry = TheRegistry();
    EraseIf(registry.byNumber, toolbar.m_commandNumber, &toolbar);
    toolbar.m_commandNumber = number;
    // Number 0 and an empty name are not indexed, so such toolbars are reached only through
    // GetToolbars.
    if (number != 0)
        registry.byNumber[number] = &toolbar;
    EraseIf(registry.byName, toolbar.m_toolbarName, &toolbar);
    toolbar.m_toolbarName = name;
    toolbar.setWindowTitle(QString::fromStdString(name));
    // Qt's layout state finds toolbars by object name.
    toolbar.setObjectName(QString::fromStdString("toolbar " + std::to_string(number)));
    if (!name.empty())
        registry.byName[name] = &toolbar;
    // A re-registration keeps the toolbar's first place in the order.
    if (std::find(registry.ordered.begin(), registry.ordered.end(), &toolbar) == registry.ordered.end())
        registry.ordered.push_back(&toolbar);
}

void UnregisterToolbar(CQRTToolBar& toolbar)
{
    Registry& registry = TheRegistry();
    EraseIf(registry.byNumber, toolbar.m_commandNumber, &toolbar);
    EraseIf(registry.byName, toolbar.m_toolbarName, &toolbar);
    std::erase(registry.ordered, &toolbar);
}

CQRTToolBar* FindToolbar(unsigned number)
{
    const auto& byNumber = TheRegistry().byNumber;
    const auto found = byNumber.find(number);
    return found != byNumber.end() ? found->second : nullptr;
}

CQRTToolBar* FindToolbar(const std::string& name)
{
    const auto& byName = TheRegistry().byName;
    const auto found = byName.find(name);
    return found != byName.end() ? found->second : nullptr;
}

const std::vector<CQRTToolBar*>& GetToolbars()
{
    return TheRegistry().ordered;
}

void HideToolbarsForFullScreen()
{
    Registry& registry = TheRegistry();
    registry.fullScreen.clear();
    // Only toolbars visible now are recorded, so the restore reshows just those; the clear drops
    // any earlier list.
    for (CQRTToolBar* toolbar : registry.ordered) {
        if (toolbar->isVisible()) {
            toolbar->hide();
            registry.fullScreen.emplace_back(toolbar);
        }
    }
}

// Queues a toolbar to be shown at the restore though the hiding pass did not hide it.
void AddToFullScreenList(CQRTToolBar& toolbar)
{
    TheRegistry().fullScreen.emplace_back(&toolbar);
}

void RestoreToolbarsAfterFullScreen()
{
    // Exchanging empties the list first, so a second restore shows nothing.
    for (const QPointer<CQRTToolBar>& toolbar : std::exchange(TheRegistry().fullScreen, {})) {
        if (toolbar != nullptr)
            toolbar->show();
    }
}

void SetToolbarNamesMayHaveChanged()
{
    TheRegistry().namesMayHaveChanged = true;
}

void UpdateToolbarNames()
{
    Registry& registry = TheRegistry();
    if (!std::exchange(registry.namesMayHaveChanged, false))
        return;
    // Iterates a copy because RegisterToolbar edits the registry; a toolbar whose window title no
    // longer matches its name is re-registered under the title, keeping its number.
    for (CQRTToolBar* toolbar : std::vector<CQRTToolBar*>(registry.ordered)) {
        const std::string title = toolbar->windowTitle().toStdString();
        if (title != toolbar->GetToolbarName())
            RegisterToolbar(*toolbar, title, toolbar->GetCommandNumber());
    }
}
