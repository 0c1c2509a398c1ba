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

// The menu of the title (compared without '&'), opened by a click; null when
// the bar has no such menu or it did not open.
inline QMenu* OpenMenuByClick(QMenuBar& bar, const QString& title)
{
    for (QAction* top : bar.actions()) {
        if (top->menu() == nullptr || QString(top->text()).remove('&') != QString(title).remove('&'))
            continue;
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(top).center());
        QElapsedTimer waited;
        waited.start();
        while (!top->menu()->isVisible() && waited.elapsed() < 5000)
            QApplication::processEvents();
        return top->menu()->isVisible() ? top->menu() : nullptr;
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

// Clicks the item of the command id in the menu bar's menu that holds it;
// false when no menu does.
inline bool ClickMenuCommand(QMenuBar& bar, unsigned id)
{
    const auto isCommand = [id](const QAction& item) { return item.data().toUInt() == id; };
    for (QAction* top : bar.actions()) {
        if (top->menu() == nullptr)
            continue;
        for (QAction* action : top->menu()->actions())
            if (isCommand(*action))
                return ClickMenuItem(bar, top->text(), isCommand);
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
