/*
 * Opens the colour dialog for a COLORREF, or asks the hook instead when one is set, so tests can
 * answer without showing a dialog.
 */
#include "app/dialogs/ChooseColor.h"

#include <QColorDialog>

namespace {

ColorChooserHook& Hook()
{
    // A function-local static, so the hook exists on first use and outlives every call.
    static ColorChooserHook hook;
    return hook;
}

} // namespace

std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent)
{
    if (Hook())
        return Hook()(initial);
    const QColor color = QColorDialog::getColor(CColorButton::ToQColor(initial), parent);
    if (!color.isValid())
        return std::nullopt;
    // COLORREF keeps red in the low byte, then green, then blue: red 0x99, green 0x66, blue 0x33
    // give 0x00336699.
    return static_cast<COLORREF>(color.red()) | static_cast<COLORREF>(color.green()) << 8 |
           static_cast<COLORREF>(color.blue()) << 16;
}

void SetColorChooserHook(ColorChooserHook hook)
{
    Hook() = std::move(hook);
}
