#pragma once
// The filter dialog selecting and unselecting.

#include "app/dialogs/CFilterDlg.h"

class CSelectFilterDlg : public CFilterDlg {
public:
    explicit CSelectFilterDlg(QWidget* parent);

    void ApplyToAll() override;
    void RemoveFromAll() override;
    CmdFiltered* CreateFilterCommand(bool on) override;
};
