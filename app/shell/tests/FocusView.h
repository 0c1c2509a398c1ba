#pragma once
// Gives a shown 3-D view the focus and waits until its GL context is made and
// the focus has arrived, then draws it once, as a user's first input finds it.

#include "app/shell/CViewerView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

inline void FocusView(CViewerView* view)
{
    view->setFocus();
    QElapsedTimer waited;
    waited.start();
    while ((!view->isValid() || !view->hasFocus()) && waited.elapsed() < 10000)
        QApplication::processEvents();
    EXPECT_TRUE(view->isValid());
    view->repaint();
}
