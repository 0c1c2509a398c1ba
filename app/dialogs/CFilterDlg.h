#pragma once
// "Select": selects (or, in the visibility form, shows) every object of a
// document that meets the checked criteria: type, element, name, identifier,
// distance from the selection, group; each but the group can be negated.
// One filtered command runs per action; the dialog stays open until Close.

#include "app/dialogs/CSmartDialog.h"
#include "datamodel/molecule/ElementArray.h"

#include <QPointer>

namespace Orlun_MolecularDataModel {
class Command;
} // namespace Orlun_MolecularDataModel

class CNotButton;
class CNumericEdit;
class CViewerDoc;
class CmdFiltered;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFilterDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 146;
    static constexpr int maxListText = 1024;

    enum Row { typeRow, elementRow, nameRow, idRow, radiusRow, groupRow, rowCount };

    explicit CFilterDlg(QWidget* parent);

    // Set before the dialog opens; the dialog closes when document does.
    void SetDocument(CViewerDoc* document);

    virtual void ApplyToAll() = 0;
    virtual void RemoveFromAll() = 0;
    // A new command that the caller owns; on selects or shows.
    virtual CmdFiltered* CreateFilterCommand(bool on) = 0;

    // The four actions: buttons 1087, 1030, 1184 and 1185.
    void OnApply();
    void OnRemove();
    void OnApplyToAll();
    void OnRemoveFromAll();

    QCheckBox* GetCheckBox(Row row) const { return m_checks[row]; }
    // None for the group row.
    CNotButton* GetNotButton(Row row) const { return row == groupRow ? nullptr : m_nots[row]; }
    QComboBox* GetTypeList() const { return m_typeList; }
    QComboBox* GetElementList() const { return m_elementList; }
    QComboBox* GetGroupList() const { return m_groupList; }
    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    QLineEdit* GetIdEdit() const { return m_idEdit; }
    CNumericEdit* GetRadiusEdit() const { return m_radiusEdit; }
    QPushButton* GetApplyButton() const { return m_apply; }
    QPushButton* GetRemoveButton() const { return m_remove; }
    QPushButton* GetApplyToAllButton() const { return m_applyToAll; }
    QPushButton* GetRemoveFromAllButton() const { return m_removeFromAll; }

protected:
    void showEvent(QShowEvent* event) override;
    // Runs command on the document without merging, updating the views.
    void Execute(Orlun_MolecularDataModel::Command& command);

private:
    void FillLists();
    void RunFilter(bool on);
    void ClearCriteria();
    void UpdateButtons();
    void UpdateCriteria();
    void EnableRow(Row row, bool enable);
    void OnCheckClicked(Row row);
    void OnNotClicked(Row row);
    void OnTypeChosen();
    void OnElementChosen();

    QPointer<CViewerDoc> m_document;
    Orlun_MolecularDataModel::ElementArray m_elements;
    bool m_anySelected = false;
    QCheckBox* m_checks[rowCount];
    CNotButton* m_nots[groupRow];
    QComboBox* m_typeList;
    QComboBox* m_elementList;
    QComboBox* m_groupList;
    QLineEdit* m_nameEdit;
    QLineEdit* m_idEdit;
    CNumericEdit* m_radiusEdit;
    QPushButton* m_apply;
    QPushButton* m_remove;
    QPushButton* m_applyToAll;
    QPushButton* m_removeFromAll;
    // The value control of each row.
    QWidget* m_values[rowCount];
};
