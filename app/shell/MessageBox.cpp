/*
 * Keeps three process-wide hooks in function-local statics. Each setter swaps its hook with
 * std::exchange and returns the old one, so a caller can restore it. Every call tests for an empty
 * hook before using it.
 */
#include "app/shell/MessageBox.h"

#include <iostream>
#include <utility>

namespace {
MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

QuestionHook& Question()
{
    static QuestionHook hook;
    return hook;
}

WaitCursorHook& Cursor()
{
    static WaitCursorHook hook;
    return hook;
}
} // namespace

void ShowMessage(const std::string& text)
{
    if (Hook())
        Hook()(text);
    else
        std::cerr << text << '\n';
}

MessageHook SetMessageHook(MessageHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

Answer AskYesNoCancel(const std::string& text)
{
    return Question() ? Question()(text) : Answer::cancel;
}

QuestionHook SetQuestionHook(QuestionHook hook)
{
    return std::exchange(Question(), std::move(hook));
}

WaitCursorHook SetWaitCursorHook(WaitCursorHook hook)
{
    return std::exchange(Cursor(), std::move(hook));
}

// Each of the constructor and destructor reads the hook current at that moment, so a hook replaced
// while a cursor exists receives the closing call.
CWaitCursor::CWaitCursor()
{
    if (Cursor())
        Cursor()(true);
}

CWaitCursor::~CWaitCursor()
{
    if (Cursor())
        Cursor()(false);
}
