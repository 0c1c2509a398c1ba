/*
 * Keeps a number beside the field's text. SetValue and SetPrecision round and format the number
 * into the field, and OnTextChanged reads any text the user makes back into m_value.
 * m_settingOwnText marks text the edit sets itself, so reading it back does not overwrite the
 * rounded value. Keys and pastes pass through AcceptsInput, which relies on the minus and point
 * flags that OnTextChanged keeps up to date.
 */
#include "app/dialogs/CNumericEdit.h"

#include "core/StringUtils.h"
#include "platform/NumberText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <cmath>

using Orlun_MolecularDataModel::StringUtils;

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CNumericEdit::OnTextChanged);
}

CNumericEdit::CNumericEdit(double value, int precision, bool allowMinus, QWidget* parent)
    : QLineEdit(parent), m_precision(precision), m_minusAllowed(allowMinus || value < 0.0), m_value(value)
{
    connect(this, &QLineEdit::textChanged, this, &CNumericEdit::OnTextChanged);
    ShowValue();
}

void CNumericEdit::SetValue(double x)
{
    if (!std::isfinite(x))
        return;
    // With precision 2, 1.234 becomes 1.23; if that equals the current value, the field is not set
    // again.
    const double rounded = Round(x, m_precision);
    if (rounded == m_value)
        return;
    m_value = rounded;
    ShowValue();
}

int CNumericEdit::SetPrecision(int digits)
{
    if (digits < 0 || digits == m_precision)
        return digits;
    m_precision = digits;
    ShowValue();
    return 0;
}

std::string CNumericEdit::GetText() const
{
    return Format(m_value, m_precision);
}

void CNumericEdit::Clear(double x)
{
    SetValue(x);
    m_settingOwnText = true;
    // The flag keeps the empty text from being read back as 0, so m_value stays at x.
    clear();
    m_settingOwnText = false;
}

void CNumericEdit::SetWindowText(const std::string& text)
{
    double value = 0.0;
    // Empty text leaves value at 0, so it sets 0.
    if (text.empty() || StringUtils::StringToReal(text.c_str(), value))
        SetValue(value);
}

bool CNumericEdit::AcceptsInput(const QString& text) const
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString selected = selectedText();
    const QString current = this->text();
    // Replacing a selection removes what it covers.
    bool hasMinus = m_hasMinus && !(hasSelectedText() && start == 0 && current.startsWith('-'));
    bool hasPoint = m_hasDecimalPoint && !selected.contains('.');
    for (int offset = 0; offset < text.size(); ++offset) {
        const QChar c = text[offset];
        const int position = start + offset;
        // Digits always pass, as do non-printing characters such as the one Backspace brings.
        if (c.isDigit() || !c.isPrint())
            continue;
        if (c == '.' && m_precision > 0 && !hasPoint)
            hasPoint = true; // a second point in the same text would not read
        else if (c == '-' && position == 0 && m_minusAllowed && !hasMinus)
            hasMinus = true;
        else if (!(c == '+' && position == 0 && !hasMinus))
            return false;
    }
    return true;
}

void CNumericEdit::PasteFiltered()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (AcceptsInput(text))
        insert(text);
}

double CNumericEdit::Round(double x, int digits)
{
    if (digits <= 0)
        return x;
    const double p = std::pow(10.0, digits);
    // Worked example: x=2.345 with 2 digits gives p=100 and 100*(2.345+0.005)=235, so the result
    // is 2.35 (up to floating-point error). For -2.345, -235 gives -2.35.
    const double rounded = std::trunc(x >= 0.0 ? p * (x + 0.5 / p) : p * (x - 0.5 / p)) / p;
    // The guard keeps x whenever the rounded value would move it by more than one unit of the last
    // decimal.
    return std::fabs(x - rounded) <= 1.0 / p ? rounded : x;
}

std::string CNumericEdit::Format(double x, int digits)
{
    if (digits > 0)
        return NumberText::Format("%.*f", digits, x);
    // The whole part as a double: an int would not hold every value.
    return NumberText::Format("%.0f", std::trunc(x) + 0.0);
}

void CNumericEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        return;
    }
    if (!event->text().isEmpty() && !AcceptsInput(event->text()))
        return;
    QLineEdit::keyPressEvent(event);
}

void CNumericEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's own paste would pass the filter by.
    if (QAction* paste = menu->findChild<QAction*>("edit-paste")) {
        // The menu's own connections are removed first, so its paste runs only through the filter.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &CNumericEdit::PasteFiltered);
    }
    menu->exec(event->globalPos());
    // The menu is made anew for each request and deleted once exec returns.
    delete menu;
}

void CNumericEdit::ShowValue()
{
    m_settingOwnText = true;
    setText(QString::fromStdString(GetText()));
    m_settingOwnText = false;
}

void CNumericEdit::OnTextChanged(const QString& text)
{
    m_hasDecimalPoint = text.contains('.');
    // The flags are updated even for the edit's own text, so AcceptsInput always sees the field's
    // current sign and point.
    m_hasMinus = text.startsWith('-');
    if (m_settingOwnText)
        return;
    double value = 0.0;
    const std::string bytes = text.toStdString();
    // Empty text reads as 0.
    if (!bytes.empty())
        value = NumberText::ToDouble(bytes.c_str(), nullptr);
    // Typed text is stored unrounded; only SetValue rounds.
    m_value = value;
}
