#pragma once
// Base of the options sheet's pages: each edits a part of one preferences
// record, writing a control's value into it as soon as the value changes.
// Applying the sheet runs Apply once, whichever pages were opened.

#include "app/dialogs/CColorButton.h"
#include "app/dialogs/CSmartPropPage.h"

#include <QPointer>

#include <functional>
#include <string>

class CViewerDoc;
class CViewerOptions;

namespace Orlun_MolecularDataModel {
class DataModelOptions;
class ImportOptions;
}

class COptionsPage : public CSmartPropPage {
public:
    // Shows the colour dialog on color; false when the user cancels.
    using ColorChooser = std::function<bool(QWidget* parent, COLORREF& color)>;

    // document is null for the program's defaults; neither is owned. A page
    // whose document has closed applies nothing.
    COptionsPage(unsigned templateId, CViewerDoc* document, CViewerOptions* record);

    // Sets the document's options (one "Set Options" step) when there is a
    // document, makes the record the program's defaults and renames the
    // sheet's Cancel "Close".
    virtual void Apply();
    // Marks the page changed and tells the sheet.
    virtual void NotifyChanged();
    // Shows the record in the controls, telling nobody.
    virtual void UpdateFromRecord() {}

    // Replaces the system colour dialog (tests); returns the one replaced.
    static ColorChooser SetColorChooser(ColorChooser chooser);

protected:
    static bool ChooseColor(QWidget* parent, COLORREF& color);

    Orlun_MolecularDataModel::DataModelOptions* m_options;
    Orlun_MolecularDataModel::ImportOptions* m_importOptions;
    CViewerOptions* m_record;
    QPointer<CViewerDoc> m_document;
    // Built for a document: once it is gone the page has nothing to apply.
    const bool m_forDocument;
};
