#pragma once
// The pictures of the commands' toolbar buttons and menu items: one set,
// drawn with a painter in the program's own line style, so that they scale to
// any screen.

#include <QCursor>
#include <QIcon>

// The command's picture; a null icon for a command without one (its button
// shows its text).
QIcon CommandIcon(unsigned command);

// The cursor of a mouse tool or of a drag, drawn from the command's picture
// with a white rim, so that it shows on dark and light backgrounds; the hot
// spot is the picture's working point. Drawn once, on first use.
QCursor CommandCursor(unsigned resource);

// The cursor while the selection is dragged along.
inline constexpr unsigned moveSelectionCursor = 163;
