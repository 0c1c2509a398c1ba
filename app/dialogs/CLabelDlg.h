#pragma once
// "Label": labels every applicable object of one class with one of its
// properties or a custom text, in a font, size and colour that the next
// opening offers again. Each Apply is one undo step.

#include "app/dialogs/CColorButton.h"
#include "app/dialogs/CSmartDialog.h"

#include <QPointer>

#include <string>
#include <vector>

class CViewerDoc;
class QComboBox;
class QGroupBox;
class QLineEdit;

class CLabelDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 145;
    static constexpr int maxCustomTextLength = 120;

    // What the last successful labelling used, for the next opening.
    struct Settings {
        std::string font = "Helvetica";
        int size = 8;
        COLORREF color = 0x00FF00;
    };
    static Settings& LastSettings();

    // Closes itself when document closes.
    CLabelDlg(CViewerDoc* document, QWidget* parent);

    // The class of list entry index.
    void OnClassChanged(int index);
    void OnAttributeChanged();
    void OnColorButton();
    // Runs the label command; false when it failed.
    bool OnApply();
    void accept() override;
    void reject() override;

    unsigned GetClassType() const { return m_classType; }
    QComboBox* GetClassList() const { return m_classList; }
    QComboBox* GetAttributeList() const { return m_attributeList; }
    QLineEdit* GetCustomTextEdit() const { return m_customText; }
    QComboBox* GetFontList() const { return m_fontList; }
    QComboBox* GetSizeList() const { return m_sizeList; }
    CColorButton* GetColorButton() const { return m_colorButton; }

private:
    // "None", "Custom Text", then the property and user property names of
    // the first object of the chosen class.
    void FillAttributes();
    bool IsAnnotationChosen() const;

    QPointer<CViewerDoc> m_document;
    std::string m_className;
    unsigned m_classType;
    // The class type of each entry of the class list: common names may
    // repeat.
    std::vector<unsigned> m_classTypes;
    QComboBox* m_classList;
    QComboBox* m_attributeList;
    QGroupBox* m_customTextGroup;
    QLineEdit* m_customText;
    QComboBox* m_fontList;
    QComboBox* m_sizeList;
    CColorButton* m_colorButton;
};
