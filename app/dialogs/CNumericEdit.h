#pragma once
// An edit field that accepts only a decimal number and keeps it rounded to a
// fixed number of decimals. Typed and pasted text that would not make a
// number is dropped whole; numbers are read and written in the C locale.

#include <QLineEdit>

#include <string>

class CNumericEdit : public QLineEdit {
public:
    // Precision 3, value 0, no minus sign.
    explicit CNumericEdit(QWidget* parent = nullptr);
    // A negative value allows the minus sign whatever allowMinus says.
    CNumericEdit(double value, int precision, bool allowMinus, QWidget* parent = nullptr);

    // Rounds x to the precision and shows it when it changes the value; NaN
    // and infinities change nothing.
    void SetValue(double x);
    double GetValue() const { return m_value; }
    // A negative or the current precision changes nothing and is returned;
    // otherwise the value is shown again and 0 returned.
    int SetPrecision(int digits);
    int GetPrecision() const { return m_precision; }
    // The value with the precision's decimals.
    std::string GetText() const;
    // SetValue(x), then an empty field.
    void Clear(double x);
    // A text set from outside: a number goes through SetValue, empty text
    // is 0, anything else changes nothing.
    void SetWindowText(const std::string& text);

    // Whether text may replace the selection (or go in at the cursor).
    bool AcceptsInput(const QString& text) const;
    // The clipboard's text, when accepted.
    void PasteFiltered();

    // x rounded half away from zero to digits decimals; unchanged when
    // digits <= 0 or the rounding would move it by more than a unit.
    static double Round(double x, int digits);
    static std::string Format(double x, int digits);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowValue();
    void OnTextChanged(const QString& text);

    bool m_hasDecimalPoint = false;
    bool m_hasMinus = false;
    int m_precision = 3;
    bool m_minusAllowed = false;
    double m_value = 0.0;
    bool m_settingOwnText = false;
};
