#pragma once
// The Crystal Builder's "Space Groups" page: the cell's space group and its
// setting, chosen from the table or typed, with the group's information and
// operators shown for what is chosen.

#include "app/dialogs/CCellBaseDlg.h"

class QComboBox;
class QPlainTextEdit;

class CCellSpaceGroupDlg : public CCellBaseDlg {
public:
    static constexpr unsigned templateId = 1005;

    CCellSpaceGroupDlg();

    // Without a cell shows group 1 and is modified.
    void ReadFromTree(TreeRoot* root) override;
    // Runs CmdCellSpacegroup with the entry and qualifier texts when
    // modified; a text that names no group fails and keeps the page modified.
    bool OnApply() override;

    // The list's form of a group: "%-3d  %s".
    static std::string EntryText(int number, const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillQualifiers(const std::string& entry);
    void RefreshTexts();
    void OnGroupChosen();

    std::string m_qualifier;
    QComboBox* m_group;
    QComboBox* m_qualifiers;
    QPlainTextEdit* m_information;
    QPlainTextEdit* m_positions;
};
