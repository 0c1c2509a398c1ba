#pragma once
// The "Crystal Builder" sheet of a document with its pages. Each changed page
// applies its own command in page order, so a new cell gets its parameters
// before its space group and build preferences; each is an undo step of its
// own.

#include "app/dialogs/CCellDisplayDlg.h"
#include "app/dialogs/CCellParametersDlg.h"
#include "app/dialogs/CCellPrefsDlg.h"
#include "app/dialogs/CCellSpaceGroupDlg.h"
#include "app/dialogs/CSmartPropSheet.h"

class CCrystalBuilder : public CSmartPropSheet {
public:
    static constexpr unsigned captionId = 158;

    // Offers the pages, which read the document's first 3-D cell.
    CCrystalBuilder(CViewerDoc* document, QWidget* parent);

    CCellParametersDlg& GetParametersPage() { return m_parameters; }
    CCellDisplayDlg& GetDisplayPage() { return m_display; }
    CCellSpaceGroupDlg& GetSpaceGroupPage() { return m_spaceGroup; }
    CCellPrefsDlg& GetPrefsPage() { return m_prefs; }

private:
    CCellParametersDlg m_parameters;
    CCellDisplayDlg m_display;
    CCellSpaceGroupDlg m_spaceGroup;
    CCellPrefsDlg m_prefs;
};
