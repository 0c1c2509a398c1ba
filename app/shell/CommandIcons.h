#pragma once
// The pictures of the commands' toolbar buttons and menu items: one set,
// drawn with a painter in the program's own line style, so that they scale to
// any screen.

#include <QIcon>

// The command's picture; a null icon for a command without one (its button
// shows its text).
QIcon CommandIcon(unsigned command);
