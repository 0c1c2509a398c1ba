/*
 * Lays out the periodic table dialog by hand, in dialog units converted to pixels from the font.
 * ButtonPlace turns a button id into an atomic number and then into a place. The two f-block
 * series get their own rows under the table; every other element is placed through MainTablePlace.
 * Element buttons take their symbols and colours from the element factory and are kept in id
 * order; without a factory none are made. An event filter catches double clicks on element buttons
 * and passes them to OnElementDoubleClicked, which subclasses override along with
 * OnElementClicked.
 */
#include "app/dialogs/CPeriodicTable.h"

#include "app/dialogs/CElementButton.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int dialogWidth = 287;
constexpr int dialogHeight = 201;
constexpr int buttonSize = 14;
// Top edges of periods 1 to 7, indexed 0 to 6, in dialog units.
constexpr int periodRows[] = {29, 44, 59, 73, 88, 103, 118};
constexpr int lanthanideRow = 134;
constexpr int actinideRow = 149;

int ColumnX(int column)
{
    // Buttons are 14 units wide on a 15-unit pitch, so column 0 starts at 10 and column 17 at 265.
    return 10 + 15 * column;
}

// Column of the element of atomic number n within its period, n outside
// the two f-block rows.
QPoint MainTablePlace(int n)
{
    // n 1 goes to column 0 and n 2 to column 17.
    if (n <= 2)
        return {n == 1 ? 0 : 17, 0};
    if (n <= 18) {
        const int period = n <= 10 ? 1 : 2;
        const int index = n - (period == 1 ? 3 : 11);
        // Periods 2 and 3 skip the ten-column gap. Example: n 5 has index 2 and lands in column
        // 12.
        return {index < 2 ? index : index + 10, period};
    }
    if (n <= 54) {
        const int period = n <= 36 ? 3 : 4;
        // Full 18-column periods. Example: n 26 is 26 - 19 = column 7 of row 3.
        return {n - (period == 3 ? 19 : 37), period};
    }
    // Row 5 holds 55 to 57 in columns 0 to 2 and 72 to 86 in columns 3 to 17. Example: 79 - 69 =
    // column 10.
    if (n <= 86)
        return {n <= 57 ? n - 55 : n - 69, 5};
    // Only 87 to 89 reach here; they land in columns 0 to 2.
    return {n - 87, 6};
}

} // namespace

CPeriodicTable::CPeriodicTable(QWidget* parent)
    : CSmartDialog(templateId, parent), m_factory(ElementFactory::GetElementFactory()),
      m_button1(new QPushButton("Close", this)), m_button3(new QPushButton("Reset", this))
{
    setWindowTitle("Periodic Table");
    // The fixed size follows the font, like every other place on the dialog.
    const QPoint extent = ToPixels({dialogWidth, dialogHeight});
    setFixedSize(extent.x(), extent.y());
    const QPoint size = ToPixels({buttonSize, buttonSize});
    if (m_factory != nullptr) {
        m_buttons.reserve(elementCount);
        for (unsigned id = firstElementId; id <= lastElementId; ++id) {
            auto* button = new CElementButton(this);
            button->setObjectName(QString::number(id));
            // GetElementSymbol takes a zero-based index, so button 1001 asks for index 0.
            button->setText(QString::fromStdString(m_factory->GetElementSymbol(static_cast<int>(id - firstElementId))));
            button->setGeometry(QRect(ToPixels(ButtonPlace(id)), QSize(size.x(), size.y())));
            // Routes the button's double clicks through eventFilter.
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, id] { OnElementClicked(id); });
            m_buttons.push_back(button);
        }
    }
    // One "8" stands over the middle of columns 7 to 9.
    static const char* const groups[] = {"1A", "2A", "3B", "4B", "5B", "6B", "7B", nullptr, "8",
                                         nullptr, "1B", "2B", "3A", "4A", "5A", "6A", "7A", "0"};
    for (int column = 0; column < 18; ++column) {
        if (groups[column] == nullptr)
            continue;
        // The top element of the column: period 1, 2 or 4.
        const int row = column == 0 || column == 17 ? 0 : (column < 2 || column > 11 ? 1 : 3);
        const int left = column == 8 ? ColumnX(7) : ColumnX(column);
        // The "8" label spans three buttons and the two gaps between them: 3 × 15 − 1 = 44 units,
        // starting at column 7's x.
        const int width = column == 8 ? 3 * 15 - 1 : buttonSize;
        auto* label = new QLabel(groups[column], this);
        label->setAlignment(Qt::AlignCenter);
        // Labels are 8 units tall and start 9 units above the top edge of their column's first
        // button.
        const QPoint topLeft = ToPixels({left, periodRows[row] - 9});
        const QPoint labelExtent = ToPixels({width, 8});
        label->setGeometry(topLeft.x(), topLeft.y(), labelExtent.x(), labelExtent.y());
    }
    auto* group = new QLabel("Group", this);
    const QPoint groupPlace = ToPixels({10, 7});
    group->move(groupPlace);
    group->adjustSize();

    m_button1->setObjectName("1");
    m_button3->setObjectName("3");
    const QPoint buttonExtent = ToPixels({50, 14});
    // Reset starts at x 167 and Close at x 225; each is 50 units wide, leaving 8 units between
    // them.
    m_button3->setGeometry(QRect(ToPixels({dialogWidth - 120, 176}), QSize(buttonExtent.x(), buttonExtent.y())));
    m_button1->setGeometry(QRect(ToPixels({dialogWidth - 62, 176}), QSize(buttonExtent.x(), buttonExtent.y())));
    m_button1->setDefault(true);
    connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
    RecolorButtons();
}

QPoint CPeriodicTable::ButtonPlace(unsigned id)
{
    // Example: id 1058 gives n 58, the first lanthanide, which goes to column 4 of the lanthanide
    // row.
    const int n = static_cast<int>(id - firstElementId) + 1;
    if (58 <= n && n <= 71)
        return {ColumnX(n - 58 + 4), lanthanideRow};
    if (90 <= n && n <= 103)
        return {ColumnX(n - 90 + 4), actinideRow};
    const QPoint place = MainTablePlace(n);
    return {ColumnX(place.x()), periodRows[place.y()]};
}

QPoint CPeriodicTable::ToPixels(QPoint units) const
{
    // Dialog units: a quarter of the average character width, an eighth of
    // the line height.
    const QFontMetrics metrics = fontMetrics();
    // Integer division truncates. Example: average width 8 and height 16 turn 14 by 14 units into
    // 28 by 28 pixels.
    return {units.x() * metrics.averageCharWidth() / 4, units.y() * metrics.height() / 8};
}

const Element* CPeriodicTable::FindElement(unsigned id) const
{
    if (m_factory == nullptr || id < firstElementId || id > lastElementId)
        return nullptr;
    // The type is id - 1000, so button 1001 asks for type 1; an UnknownElement result counts as
    // missing.
    const Element* element = m_factory->FindElementByType(static_cast<ElementType>(id - firstElementId + 1));
    return element != nullptr && element->GetType() != UnknownElement ? element : nullptr;
}

CElementButton* CPeriodicTable::GetElementButton(unsigned id) const
{
    if (m_buttons.empty() || id < firstElementId || id > lastElementId)
        return nullptr;
    // The vector holds one button per id, in id order, so id - 1001 indexes it; it stays empty
    // when the table had no factory.
    return m_buttons[id - firstElementId];
}

void CPeriodicTable::RecolorButtons()
{
    for (unsigned id = firstElementId; id <= lastElementId; ++id)
        if (const Element* element = FindElement(id))
            GetElementButton(id)->SetColor(static_cast<uint32_t>(element->GetColor()));
}

// Empty here; subclasses supply the response.
void CPeriodicTable::OnElementClicked(unsigned) {}

void CPeriodicTable::OnElementDoubleClicked(unsigned) {}

bool CPeriodicTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The id is read back from the object name. The pointer comparison rejects any other
        // watched object, including one whose name parses as a button id.
        const unsigned id = watched->objectName().toUInt();
        if (GetElementButton(id) == watched) {
            OnElementDoubleClicked(id);
            // Returning true consumes the double click, so the button never receives it.
            return true;
        }
    }
    return CSmartDialog::eventFilter(watched, event);
}
