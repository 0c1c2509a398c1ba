#include "app/dialogs/CCrystalBuilder.h"

CCrystalBuilder::CCrystalBuilder(CViewerDoc* document, QWidget* parent)
    : CSmartPropSheet(captionId, parent, 0, document)
{
    bool modified = false;
    for (CSmartPropPage* page : std::initializer_list<CSmartPropPage*>{&m_parameters, &m_display, &m_spaceGroup, &m_prefs}) {
        AddPageIfApplicable(page);
        modified = modified || page->IsModified();
    }
    // The pages of a new cell start modified: Apply makes the cell at once.
    EnableApply(modified);
}
