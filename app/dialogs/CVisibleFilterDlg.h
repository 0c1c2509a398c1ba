#pragma once
// The filter dialog showing and hiding: "Visible", "Invisible".

#include "app/dialogs/CFilterDlg.h"

class CVisibleFilterDlg : public CFilterDlg {
public:
    explicit CVisibleFilterDlg(QWidget* parent);

    void ApplyToAll() override;
    void RemoveFromAll() override;
    CmdFiltered* CreateFilterCommand(bool on) override;
};
