#pragma once
// Menu items and toolbar buttons reached as a user reaches them: a click on
// the menu bar's title opens the menu, a click on the item chooses it.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

// The menu once it shows, waiting for it a while; null when it does not.
inline QMenu* ShownMenu(QMenu* menu)
{
    QElapsedTimer waited;
    waited.start();
    while (!menu->isVisible() && waited.elapsed() < 5000)
        QApplication::processEvents();
    return menu->isVisible() ? menu : nullptr;
}

// The menu of the title (compared without '&'), opened by a click; null when
// the bar has no such menu or it did not open.
inline QMenu* OpenMenuByClick(QMenuBar& bar, const QString& title)
{
    for (QAction* top : bar.actions()) {
        if (top->menu() == nullptr || QString(top->text()).remove('&') != QString(title).remove('&'))
            continue;
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(top).center());
        return ShownMenu(top->menu());
    }
    return nullptr;
}

// Opens the menu and clicks its first shown item that matches; false, with
// the menu closed again, when none does.
inline bool ClickMenuItem(QMenuBar& bar, const QString& title, const std::function<bool(const QAction&)>& matches)
{
    QMenu* menu = OpenMenuByClick(bar, title);
    if (menu == nullptr)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && matches(*action)) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return true;
        }
    }
    menu->close();
    return false;
}

// Clicks the item of the command id wherever it sits: the menu's title on
// the bar, each submenu's entry on the way down, then the item; false when
// no menu holds it or a step did not show.
inline bool ClickMenuCommand(QMenuBar& bar, unsigned id)
{
    // The entries from a menu down to the item.
    std::function<bool(const QMenu&, std::vector<QAction*>&)> find = [&](const QMenu& menu,
                                                                         std::vector<QAction*>& path) {
        for (QAction* action : menu.actions()) {
            path.push_back(action);
            if (action->menu() != nullptr ? find(*action->menu(), path) : action->data().toUInt() == id)
                return true;
            path.pop_back();
        }
        return false;
    };
    for (QAction* top : bar.actions()) {
        std::vector<QAction*> path;
        if (top->menu() == nullptr || !find(*top->menu(), path))
            continue;
        QMenu* menu = OpenMenuByClick(bar, top->text());
        for (QAction* step : path) {
            if (menu == nullptr)
                break;
            if (!step->isVisible()) {
                menu->close();
                break;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(step).center());
            if (step->menu() == nullptr)
                return true;
            menu = ShownMenu(step->menu());
        }
        return false;
    }
    return false;
}

// The button of the command id on a shown toolbar of window; null when none.
inline QToolButton* ShownToolButton(QWidget& window, unsigned id)
{
    for (QToolBar* toolbar : window.findChildren<QToolBar*>()) {
        if (!toolbar->isVisible())
            continue;
        for (QAction* action : toolbar->actions()) {
            if (action->data().toUInt() == id)
                return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        }
    }
    return nullptr;
}
