#pragma once
// The program's message box, replaceable: the windowed program shows a
// dialog, tests record the text. Without a hook the text goes to stderr.

#include <functional>
#include <string>

using MessageHook = std::function<void(const std::string&)>;

void ShowMessage(const std::string& text);
// Returns the hook it replaces; an empty hook restores stderr.
MessageHook SetMessageHook(MessageHook hook);
