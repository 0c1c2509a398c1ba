/*
 * Starts a helper program without waiting for it. The name is first resolved on the path, and a
 * missing program is reported at once. Otherwise the program runs in a QProcess parented to the
 * application object, and its two handlers report failures through failed and delete the process.
 */
#include "app/shell/DesktopProgram.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

void StartDesktopProgram(const QString& program, const QStringList& arguments, std::function<void(int exitCode)> failed)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        failed(-1);
        return;
    }
    // The user hears of a failure through failed, not the terminal.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Only a failed start is handled here; Qt emits no finished signal after one, so this handler
    // also deletes the process. A crash is reported by the finished handler.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed(-1);
        process->deleteLater();
    });
    // failed is copied into the first handler above before it is moved into this one, so both
    // handlers hold a usable callback.
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit)
                             failed(-1);
                         else if (code != 0)
                             failed(code);
                         process->deleteLater();
                     });
    process->start(executable, arguments);
}
