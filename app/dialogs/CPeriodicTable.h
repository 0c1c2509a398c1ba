#pragma once
// The periodic table as 103 element buttons in their places, the group
// labels above them, and buttons 3 ("Reset") and 1 ("Close") below. Button
// 1001 + i stands for the element of type i + 1. The pickers and editors
// built on it answer clicks on the elements.

#include "app/dialogs/CSmartDialog.h"

#include <QPoint>

#include <vector>

class CElementButton;
class QPushButton;

namespace Orlun_MolecularDataModel {
class Element;
class ElementFactory;
} // namespace Orlun_MolecularDataModel

class CPeriodicTable : public CSmartDialog {
public:
    using Element = Orlun_MolecularDataModel::Element;
    using ElementFactory = Orlun_MolecularDataModel::ElementFactory;

    static constexpr unsigned templateId = 1000;
    static constexpr int elementCount = 103;
    static constexpr unsigned firstElementId = 1001;
    static constexpr unsigned lastElementId = firstElementId + elementCount - 1;

    explicit CPeriodicTable(QWidget* parent);

    virtual void OnElementClicked(unsigned id);
    virtual void OnElementDoubleClicked(unsigned id);

    // The element of button id; null outside the buttons or without a factory.
    const Element* FindElement(unsigned id) const;
    // Null outside the buttons or without a factory.
    CElementButton* GetElementButton(unsigned id) const;
    // 1 or 3.
    QPushButton* GetButton(int id) const { return id == 1 ? m_button1 : m_button3; }
    // Every button takes its element's colour.
    void RecolorButtons();

    // The top left corner of button id, in dialog units.
    static QPoint ButtonPlace(unsigned id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    ElementFactory* m_factory;

private:
    QPoint ToPixels(QPoint units) const;

    std::vector<CElementButton*> m_buttons;
    QPushButton* m_button1;
    QPushButton* m_button3;
};
