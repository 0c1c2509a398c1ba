#pragma once
// "Properties": the named properties of one object in a grid, its writable
// values editable in place. Apply and OK write the changed values in one
// modify command, so the change is one undo step.

#include "app/dialogs/CSmartDialog.h"
#include "datamodel/objects/ObjectProperty.h"

#include <QPointer>

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Event;
class Object;
} // namespace Orlun_MolecularDataModel

class CPropertyGrid;
class CViewerDoc;

class CPropertiesDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 190;
    static constexpr const char* failedMessage = "Error: Command failed! Please check for valid input values.\n";

    // Closes itself when document closes or object is deleted.
    CPropertiesDlg(CViewerDoc* document, Orlun_MolecularDataModel::Object* object, QWidget* parent);
    ~CPropertiesDlg() override;

    // A row per property of the object, its own ones first, then its user
    // properties.
    virtual void FillGrid();
    // The value cell of property at row: the control of its kind, editable
    // exactly when the property is writable.
    virtual void SetValueCell(const Orlun_MolecularDataModel::ObjectProperty* property, int row, int col);
    // Writes the edited values; false, with the first refused row current and
    // a message, when any value was refused.
    virtual bool ApplyChanges();

    // Button 1029.
    void OnApply();
    // Closes when every change was taken.
    void OnOK();

    CPropertyGrid* GetGrid() const { return m_grid; }
    bool HasPendingChanges() const { return m_pending; }

    // choice written as current is: all capitals, all small letters, or as is.
    static std::string MatchSpelling(const std::string& choice, const std::string& current);

private:
    const Orlun_MolecularDataModel::ObjectProperty& PropertyAt(int row) const;
    // The object shown, null once it or its document is gone.
    Orlun_MolecularDataModel::Object* GetObject() const;
    static void OnObjectDestroyed(Orlun_MolecularDataModel::Event& event);

    QPointer<CViewerDoc> m_document;
    // Held by identifier: the object may be deleted while the dialog is open.
    uint32_t m_objectId;
    Orlun_MolecularDataModel::ObjectProperty::Array m_properties;
    Orlun_MolecularDataModel::ObjectProperty::Array m_userProperties;
    bool m_pending = false;
    CPropertyGrid* m_grid;
};
