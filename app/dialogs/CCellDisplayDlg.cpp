/*
 * Makes the Cell style page a Crystal Builder page that runs its own command on Apply, with a
 * caption from a resource string.
 */
#include "app/dialogs/CCellDisplayDlg.h"

#include "app/dialogs/CSmartPropSheet.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdDisplayStyle.h"

#include <memory>

CCellDisplayDlg::CCellDisplayDlg()
{
    setWindowTitle(QString::fromStdString(LoadResourceString(captionId)));
}

bool CCellDisplayDlg::OnApply()
{
    const std::unique_ptr<CmdDisplayStyle> command(CreateCommand());
    // Null with nothing changed counts as success; null from failed validation refuses the apply.
    if (command == nullptr)
        return !IsModified();
    CViewerDoc* document = CSmartPropSheet::GetCurrentDocument();
    if (document == nullptr || !document->ExecuteCommand(command.get(), false, true))
        return false;
    SetModified(false);
    return true;
}
