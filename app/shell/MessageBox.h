#pragma once
// The program's message boxes and wait cursor, replaceable: the windowed
// program shows dialogs and the busy cursor, tests record the text and
// answer. Without a hook a message goes to stderr and a question is
// cancelled.

#include <functional>
#include <string>

using MessageHook = std::function<void(const std::string&)>;

void ShowMessage(const std::string& text);
// Returns the hook it replaces; an empty hook restores stderr.
MessageHook SetMessageHook(MessageHook hook);

enum class Answer { yes, no, cancel };
using QuestionHook = std::function<Answer(const std::string&)>;

// A Yes/No/Cancel question.
Answer AskYesNoCancel(const std::string& text);
QuestionHook SetQuestionHook(QuestionHook hook);

// Called with true when a wait starts and false when it ends.
using WaitCursorHook = std::function<void(bool waiting)>;
WaitCursorHook SetWaitCursorHook(WaitCursorHook hook);

// Shows the wait cursor for its lifetime, also while an exception passes.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
