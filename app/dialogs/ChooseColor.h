#pragma once
// The colour dialog that the swatches open; tests replace it by a hook.

#include "app/dialogs/CColorButton.h"

#include <functional>
#include <optional>

class QWidget;

// The colour chosen starting from initial; none when cancelled.
std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent);

// Answers in place of the dialog; null restores the dialog.
using ColorChooserHook = std::function<std::optional<COLORREF>(COLORREF initial)>;
void SetColorChooserHook(ColorChooserHook hook);
