/*
 * Builds and runs the Display Style sheet and applies its pages as one command. RunForDocument
 * offers the six pages in a fixed order, skipping those whose IsApplicable refuses.
 * ApplyCheckedPages walks the added pages in that same order, makes the first changed page's
 * command the carrier, adds the rest to it, and calls ExecuteCommand once.
 */
#include "app/dialogs/CDisplayStyleSheet.h"

#include "app/dialogs/CAtomStylePage.h"
#include "app/dialogs/CCellStylePage.h"
#include "app/dialogs/CDisplayStylePage.h"
#include "app/dialogs/CDnaRnaStylePage.h"
#include "app/dialogs/CLabelStylePage.h"
#include "app/dialogs/CProteinStylePage.h"
#include "app/dialogs/CSurfaceStylePage.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdDisplayStyle.h"

#include <memory>

CDisplayStyleSheet::CDisplayStyleSheet(unsigned captionId, QWidget* parent, unsigned selectPage, CViewerDoc* document)
    : CSmartPropSheet(captionId, parent, selectPage, document)
{
}

int CDisplayStyleSheet::RunForDocument(CViewerDoc* document, QWidget* parent)
{
    // The pages go before the sheet, which then holds none.
    CAtomStylePage atom;
    CLabelStylePage label;
    CProteinStylePage protein;
    CDnaRnaStylePage dna;
    CCellStylePage cell;
    CSurfaceStylePage surface;
    CDisplayStyleSheet sheet(captionId, parent, 0, document);
    for (CDisplayStylePage* page : {static_cast<CDisplayStylePage*>(&atom), static_cast<CDisplayStylePage*>(&label),
                                    static_cast<CDisplayStylePage*>(&protein), static_cast<CDisplayStylePage*>(&dna),
                                    static_cast<CDisplayStylePage*>(&cell), static_cast<CDisplayStylePage*>(&surface)})
        sheet.AddPageIfApplicable(page);
    if (sheet.GetAddedPages().empty())
        return Rejected;
    return sheet.DoModal();
}

bool CDisplayStyleSheet::ApplyCheckedPages()
{
    std::unique_ptr<CmdDisplayStyle> carrier;
    for (CSmartPropPage* page : GetAddedPages()) {
        auto* stylePage = dynamic_cast<CDisplayStylePage*>(page);
        // Pages the user left untouched add nothing, and neither do pages that are not
        // display-style pages.
        if (stylePage == nullptr || !stylePage->IsModified())
            continue;
        std::unique_ptr<CmdDisplayStyle> command(stylePage->CreateCommand());
        // A null command means the page is unchanged or a value is out of range; that page is
        // skipped while the others still apply.
        if (command == nullptr)
            continue;
        // If both the Atom and Cell pages changed, Atom's command carries Cell's, because the
        // carrier is the first in page order.
        if (carrier == nullptr)
            carrier = std::move(command);
        else
            carrier->AddDisplayStyleCommand(command.get());
    }
    CViewerDoc* document = GetCurrentDocument();
    // With nothing changed or no document, it returns true and nothing runs.
    if (carrier == nullptr || document == nullptr)
        return true;
    return document->ExecuteCommand(carrier.get(), false, true);
}
