/*
 * Answers whether a call may proceed: connected, an application exists, and the caller runs on the
 * application's thread.
 */
#include "app/shell/automation/AutomationObject.h"

#include <QCoreApplication>
#include <QThread>

bool AutomationObject::CanCall() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    return m_connected && application != nullptr && QThread::currentThread() == application->thread();
}
