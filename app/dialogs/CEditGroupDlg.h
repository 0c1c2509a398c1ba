#pragma once
// "Edit Group": defines a named group from the selected objects, or removes
// one, in a document.

#include "app/dialogs/CSmartDialog.h"

#include <QPointer>
#include <QTimer>

#include <set>
#include <string>

class CViewerDoc;
class QComboBox;
class QPushButton;

class CEditGroupDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 209;
    static constexpr int maxNameLength = 1024;

    // Closes itself when document closes.
    CEditGroupDlg(CViewerDoc* document, QWidget* parent);

    // Asks before replacing a group of the name; closes once the group is made.
    void OnDefine();
    // Closes once the group is gone.
    void OnRemove();

    QComboBox* GetNameBox() const { return m_name; }
    QPushButton* GetDefineButton() const { return m_define; }
    QPushButton* GetRemoveButton() const { return m_remove; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The idle rule: Define needs a selection and a name, Remove a group's name.
    void UpdateControls();
    std::string GroupName() const;

    QPointer<CViewerDoc> m_document;
    std::set<std::string> m_groupLabels;
    bool m_anySelected = false;
    QComboBox* m_name;
    QPushButton* m_define;
    QPushButton* m_remove;
    QTimer m_idle;
};
