/*
 * Script command that turns its argument text into a message, with escaped line breaks, and shows
 * it when run.
 */
#include "app/shell/CmdUserMessage.h"

#include "app/shell/MessageBox.h"

#include <utility>

CmdUserMessage::CmdUserMessage(std::string text) : m_text(std::move(text)) {}

Orlun_MolecularDataModel::Command* CmdUserMessage::Create(const char* args)
{
    std::string text;
    for (const char* c = args != nullptr ? args : ""; *c != '\0'; ++c) {
        if (c[0] == '\\' && c[1] == 'n') {
            text += "\r\n";
            // Also steps past the n, so a backslash and n between a and b yield a, CR, LF, b; a
            // lone backslash at the very end is kept.
            ++c;
        } else {
            text += *c;
        }
    }
    return new CmdUserMessage(std::move(text));
}

Orlun_MolecularDataModel::Command* CmdUserMessage::Copy() const
{
    return new CmdUserMessage(*this);
}

bool CmdUserMessage::Do(ChemDoc*)
{
    ShowMessage(m_text);
    return true;
}
