/*
 * Supplies the filter dialog's three hooks with selection commands: select all, unselect all, and
 * a filtered select built with the flag given.
 */
#include "app/dialogs/CSelectFilterDlg.h"

#include "commands/CmdFiltered.h"
#include "commands/CmdSelect.h"

CSelectFilterDlg::CSelectFilterDlg(QWidget* parent) : CFilterDlg(parent) {}

void CSelectFilterDlg::ApplyToAll()
{
    CmdSelectAll command;
    Execute(command);
}

void CSelectFilterDlg::RemoveFromAll()
{
    CmdUnSelectAll command;
    Execute(command);
}

CmdFiltered* CSelectFilterDlg::CreateFilterCommand(bool on)
{
    return new CmdSelectFiltered(on);
}
