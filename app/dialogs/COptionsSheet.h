#pragma once
// The sheet that edits the program's preferences: "Default Options" the
// program's defaults, "Options" a document's (with its lights). Its pages
// write into one preferences record; OK and Apply check every page, then
// apply the record once. "Restore Defaults" resets the record and every
// page, and stays disabled until a value changes.

#include "app/dialogs/CSmartPropSheet.h"

#include <vector>

class CViewerOptions;
class COptionsPage;

class COptionsSheet : public CSmartPropSheet {
public:
    static constexpr unsigned restoreDefaultsId = 127;

    // record is the caller's and outlives the sheet.
    COptionsSheet(unsigned captionId, CViewerOptions* record);

    // The sheets as the program opens them: the program's defaults, and the
    // options of document. Return the sheet's result.
    static int ShowDefaultOptions();
    static int ShowDocumentOptions(CViewerDoc& document);

    void OnRestoreDefaults();
    // A page changed a value.
    void OnOptionsChanged();
    void RenameCancelToClose();
    // Checks every page, then applies the record once; false when a page
    // refused.
    bool ApplyOptions();

    QPushButton* GetRestoreDefaultsButton() const { return m_restoreDefaults; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Beside the tab's left edge, on OK's row, half as wide again as OK.
    void PlaceRestoreDefaults();
    std::vector<COptionsPage*> GetPages() const;

    CViewerOptions* m_record;
    QPushButton* m_restoreDefaults;
};
