#pragma once
// The Crystal Builder's "Style" page: the Cell page of the display-style
// sheet, applying its whole style at once as an undo step of its own.

#include "app/dialogs/CCellStylePage.h"

class CCellDisplayDlg : public CCellStylePage {
public:
    static constexpr unsigned captionId = 159;

    CCellDisplayDlg();

    // Runs the page's command on the sheet's document; the page stays
    // modified when it fails, so that the change is not lost.
    bool OnApply() override;
};
