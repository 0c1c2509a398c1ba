/*
 * Fills the shell's DocumentDialogs entries with lambdas that open the real dialogs. Each lambda
 * builds its dialog over the active window, runs it modally and returns when it closes. The shell
 * then calls these entries without depending on the dialog classes.
 */
#include "app/dialogs/DocumentMenuDialogs.h"

#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/CCrystalBuilder.h"
#include "app/dialogs/CDisplayStyleSheet.h"
#include "app/dialogs/CEditGroupDlg.h"
#include "app/dialogs/CLabelDlg.h"
#include "app/dialogs/COpenLocationDlg.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/CSelectFilterDlg.h"
#include "app/dialogs/CVisibleFilterDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/ObjectMenu.h"
#include "datamodel/molecule/Element.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

void SetDocumentMenuDialogs()
{
    DocumentDialogs::displayStyle = [](CViewerDoc& doc) {
        CDisplayStyleSheet::RunForDocument(&doc, QApplication::activeWindow());
    };
    DocumentDialogs::selectFilter = [](CViewerDoc& doc) {
        // The document is set before exec, so the filter acts on this document.
        CSelectFilterDlg dialog(QApplication::activeWindow());
        dialog.SetDocument(&doc);
        dialog.exec();
    };
    DocumentDialogs::visibleFilter = [](CViewerDoc& doc) {
        CVisibleFilterDlg dialog(QApplication::activeWindow());
        dialog.SetDocument(&doc);
        dialog.exec();
    };
    DocumentDialogs::group = [](CViewerDoc& doc) { CEditGroupDlg(&doc, QApplication::activeWindow()).exec(); };
    DocumentDialogs::properties = [](CViewerDoc& doc, Orlun_MolecularDataModel::Object& object) {
        CPropertiesDlg(&doc, &object, QApplication::activeWindow()).exec();
    };
    DocumentDialogs::label = [](CViewerDoc& doc) { CLabelDlg(&doc, QApplication::activeWindow()).exec(); };
    DocumentDialogs::pasteFromLocation = [](CViewerDoc& doc) {
        COpenLocationDlg(&doc, QApplication::activeWindow()).exec();
    };
    DocumentDialogs::options = [](CViewerDoc& doc) { COptionsSheet::ShowDocumentOptions(doc); };
    DocumentDialogs::crystalBuilder = [](CViewerDoc& doc) {
        CCrystalBuilder sheet(&doc, QApplication::activeWindow());
        // The sheet is shown only when it added at least one page.
        if (!sheet.GetAddedPages().empty())
            sheet.DoModal();
    };
    DocumentDialogs::elementProperties = [](CViewerDoc& doc) {
        // The dialog may outlive a document closed behind it.
        const QPointer<CViewerDoc> target(&doc);
        CPeriodicTableDlg dialog(QApplication::activeWindow());
        dialog.exec();
        // Changes are applied only when the dialog reports one and the document still exists after
        // the modal run.
        if (dialog.IsChanged() && target != nullptr)
            CPeriodicTableDlg::ApplyElementChanges(*target);
    };
    DocumentDialogs::elementPicker = []() -> std::optional<std::string> {
        CChangeElementDlg dialog(QApplication::activeWindow());
        // Cancelling, or closing without a chosen element, yields no symbol.
        if (dialog.exec() != QDialog::Accepted || dialog.GetElement() == nullptr)
            return std::nullopt;
        return dialog.GetElement()->GetSymbol();
    };
    DocumentDialogs::featurePopup = [](const DocumentDialogs::Items& items) -> unsigned {
        std::vector<ObjectMenu::Row> rows;
        // Copies each item's id and text into a menu row.
        for (const auto& [id, text] : items)
            rows.push_back({id, text});
        // Without an owner the items run nothing themselves.
        const std::unique_ptr<QMenu> menu = ObjectMenu::Build(rows, nullptr);
        // exec blocks at the cursor; the chosen action's data is read back as the id, and a
        // dismissed menu gives 0.
        const QAction* chosen = menu->exec(QCursor::pos());
        return chosen != nullptr ? chosen->data().toUInt() : 0;
    };
}
