#pragma once
// The desktop's helper programs (xdg-open, xdg-email), run without waiting
// for them: a browser or mail program may stay open long after it started.

#include <QString>
#include <QStringList>

#include <functional>

// Starts program (a name on the path, or a path) with arguments. failed gets
// the program's exit code once it ends in failure, or -1 at once when it is
// missing or cannot start, and later when it crashes.
void StartDesktopProgram(const QString& program, const QStringList& arguments, std::function<void(int exitCode)> failed);
