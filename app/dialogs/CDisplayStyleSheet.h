#pragma once
// "Display Style": a page per kind of object the document holds; Apply runs
// the changed pages' commands as one command, so one undo step covers them.

#include "app/dialogs/CSmartPropSheet.h"

class CDisplayStyleSheet : public CSmartPropSheet {
public:
    static constexpr unsigned captionId = 132;

    CDisplayStyleSheet(unsigned captionId, QWidget* parent, unsigned selectPage, CViewerDoc* document);

    // The document's Display Style command: offers the six pages (Atom,
    // Label, Protein, DNA/RNA, Cell, Surface) and runs the sheet when one
    // applies. The sheet's result; Rejected, nothing shown, without pages.
    static int RunForDocument(CViewerDoc* document, QWidget* parent);

protected:
    // The first changed page's command carries the others' and runs once on
    // the document; false, pages left modified, when it fails.
    bool ApplyCheckedPages() override;
};
