#pragma once
// Lets the event loop run for a while in a windowed test, then deletes what
// it would delete when it gets control back.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

inline void SettleEvents(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
