#pragma once
// A Crystal Builder page kept for Miller planes; it has no behaviour yet
// and the builder does not offer it.

#include "app/dialogs/CCellBaseDlg.h"

class CCellVisualizeDlg : public CCellBaseDlg {
public:
    static constexpr unsigned templateId = 143;

    CCellVisualizeDlg();
};
