#include "app/dialogs/CDisplayStyleSheet.h"

#include "app/dialogs/CDisplayStylePage.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdDisplayStyle.h"

#include <memory>

CDisplayStyleSheet::CDisplayStyleSheet(unsigned captionId, QWidget* parent, unsigned selectPage, CViewerDoc* document)
    : CSmartPropSheet(captionId, parent, selectPage, document)
{
}

bool CDisplayStyleSheet::ApplyCheckedPages()
{
    std::unique_ptr<CmdDisplayStyle> carrier;
    for (CSmartPropPage* page : GetAddedPages()) {
        auto* stylePage = dynamic_cast<CDisplayStylePage*>(page);
        if (stylePage == nullptr || !stylePage->IsModified())
            continue;
        std::unique_ptr<CmdDisplayStyle> command(stylePage->CreateCommand());
        if (command == nullptr)
            continue;
        if (carrier == nullptr)
            carrier = std::move(command);
        else
            carrier->AddDisplayStyleCommand(command.get());
    }
    CViewerDoc* document = GetCurrentDocument();
    if (carrier == nullptr || document == nullptr)
        return true;
    return document->ExecuteCommand(carrier.get(), false, true);
}
