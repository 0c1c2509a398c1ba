/*
 * Turns the generic filter dialog into show and hide. It relabels the four buttons, runs the
 * all-visible or all-invisible command for the whole-document buttons, and hands filtered apply
 * and remove a new CmdVisibleFiltered.
 */
#include "app/dialogs/CVisibleFilterDlg.h"

#include "commands/CmdFiltered.h"
#include "commands/CmdVisible.h"

#include <QPushButton>

CVisibleFilterDlg::CVisibleFilterDlg(QWidget* parent) : CFilterDlg(parent)
{
    setWindowTitle("Visible");
    GetApplyButton()->setText("Visible");
    GetRemoveButton()->setText("Invisible");
    GetApplyToAllButton()->setText("All Visible");
    GetRemoveFromAllButton()->setText("All Invisible");
}

void CVisibleFilterDlg::ApplyToAll()
{
    CmdVisibleAll command;
    Execute(command);
}

void CVisibleFilterDlg::RemoveFromAll()
{
    CmdInVisibleAll command;
    Execute(command);
}

CmdFiltered* CVisibleFilterDlg::CreateFilterCommand(bool on)
{
    // A new object on each call, with on passed through.
    return new CmdVisibleFiltered(on);
}
