#pragma once
// The Customize box: shows, hides, renames, creates and deletes the main
// window's toolbars, and adds, removes and orders a toolbar's buttons from the
// menus' commands. Changes apply at once.

#include <QDialog>

#include <string>

class CMainFrame;
class CQRTToolBar;
class QComboBox;
class QListWidget;
class QListWidgetItem;

class CCustomizeDlg : public QDialog {
public:
    explicit CCustomizeDlg(CMainFrame& frame, QWidget* parent = nullptr);

    CQRTToolBar* GetSelectedToolbar() const;
    void SelectToolbar(const CQRTToolBar& toolbar);

    // A toolbar of the user's, selected; null when all numbers are taken.
    CQRTToolBar* NewToolbar(const std::string& name);
    // False for an empty name or one another toolbar has.
    bool RenameToolbar(const std::string& name);
    // Only toolbars of the user's go; false for the program's own.
    bool DeleteToolbar();
    void ShowToolbar(bool show);

    // Buttons of the selected toolbar; commands outside the menus are refused.
    bool AddButton(unsigned command);
    void RemoveButton(int index);
    // Moves the button one place towards the start (up) or the end.
    void MoveButton(int index, bool up);

private:
    void FillToolbars();
    void FillButtons();
    void OnToolbarChecked(QListWidgetItem* item);
    void AskNewToolbar();
    void AskRename();

    CMainFrame& m_frame;
    QListWidget* m_toolbars;
    QListWidget* m_buttons;
    QComboBox* m_commands;
};
