#pragma once
// Base of the Display Style sheet's pages. Each page edits one display-style
// command filled from the sheet's document and, on Apply, hands the sheet a
// copy of it with the controls' values; the sheet runs the copies as one.

#include "app/dialogs/CColorButton.h"
#include "app/dialogs/CSmartPropPage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CmdDisplayStyle;
class CNumericEdit;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

class CDisplayStylePage : public CSmartPropPage {
public:
    // The colour chosen from current on; none when the dialog was cancelled.
    using ColorChooser = std::function<std::optional<COLORREF>(COLORREF current, QWidget* parent)>;

    explicit CDisplayStylePage(unsigned templateId);

    // A new copy of the page's command with the controls' values, the
    // caller's to delete; null when the page is unchanged or a value is out
    // of its range. The page stays modified: the sheet clears the flag once
    // the copy has run.
    virtual CmdDisplayStyle* CreateCommand() = 0;
    // The first edit whose value is out of its range, as the refusal.
    std::string ValidateControls() override;

    CColorButton* GetSwatch() const { return m_swatch; }

    // The colour dialog swatch clicks open (tests answer in its place);
    // returns the one it replaces. Null restores the system dialog.
    static ColorChooser SetColorChooser(ColorChooser chooser);

protected:
    struct Radio {
        int id;
        const char* text;
    };

    // A group whose clicks mark the page; its radios are numbered in the
    // order they are added.
    QButtonGroup* AddRadioGroup();
    QRadioButton* AddRadio(QButtonGroup* group, int id, const char* text);
    // A group of radios one below the other in layout.
    QButtonGroup* AddRadios(QBoxLayout* layout, const std::vector<Radio>& radios);
    // "Color By:" (0) beside the scheme list 1022 and "Custom" (1) beside
    // the swatch; choosing a scheme marks the page.
    QGroupBox* AddColoringBox(QButtonGroup** coloring, QComboBox** schemes);
    QCheckBox* AddCheck(int id, const char* text);
    QComboBox* AddList(int id);
    // An edit refused outside minimum .. maximum.
    CNumericEdit* AddRangedEdit(int id, double value, double minimum, double maximum);
    // Adds the swatch's handler: after a colour is chosen, chosen runs and
    // the page is modified; a cancel changes nothing.
    void OnSwatchColorChosen(std::function<void()> chosen);

    // Checks the radio numbered index, none for -1.
    static void CheckRadio(QButtonGroup* group, int index);
    static void Uncheck(QAbstractButton* button);
    static void Enable(const std::vector<QWidget*>& controls, bool enable);
    // The non-empty names.
    static void FillSchemeList(QComboBox* list, const std::vector<std::string>& schemes);
    // Selects the entry text; false, selection unchanged, without one.
    static bool SelectScheme(QComboBox* list, const std::string& text);
    static std::string SchemeText(const QComboBox* list);

private:
    struct RangedEdit {
        CNumericEdit* edit;
        double minimum;
        double maximum;
    };

    std::vector<RangedEdit> m_rangedEdits;
    CColorButton* m_swatch;
};
