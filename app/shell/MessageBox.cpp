#include "app/shell/MessageBox.h"

#include <iostream>
#include <utility>

namespace {
MessageHook& Hook()
{
    static MessageHook hook;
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
