/*
 * Tests the numeric edit's rounding, filtering, parsing and locale independence, the colour
 * button's repaint and colour conversion, and the element button's choice of symbol colour. Input
 * is simulated by sending key events one character at a time or by setting the clipboard, and
 * paints are counted with an event filter.
 */
#include "app/dialogs/CColorButton.h"
#include "app/dialogs/CElementButton.h"
#include "app/dialogs/CNumericEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

void Type(CNumericEdit& edit, const QString& text)
{
    for (const QChar c : text) {
        // A key code of 0 with the character as text, so the edit reacts only to the text, as it
        // would to typing.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets each paint still reach the widget.
        return false;
    }
    int paints = 0;
};

} // namespace

TEST(NumericEdit, RoundsHalfAwayFromZeroAtItsPrecision)
{
    struct Case {
        double value;
        int precision;
        double stored;
        const char* shown;
    };
    // Half rounds away from zero (-2.345 to -2.35); 1e300 is only checked as stored; at precision
    // 0 the stored value stays as given (-7.9, -0.4) while the text drops the fraction.
    const Case cases[] = {
        {1.236, 2, 1.24, "1.24"},
        {-2.345, 2, -2.35, "-2.35"},
        {0.0004, 3, 0.0, "0.000"},
        {1e12, 2, 1e12, "1000000000000.00"},
        {1e300, 3, 1e300, nullptr}, // beyond what rounding can move: kept
        {3e9, 0, 3e9, "3000000000"},
        {-7.9, 0, -7.9, "-7"},
        {-0.4, 0, -0.4, "0"},
    };
    for (const Case& c : cases) {
        CNumericEdit edit(0.5, c.precision, true);
        edit.SetValue(c.value);
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.stored) << c.value;
        if (c.shown != nullptr) {
            EXPECT_EQ(edit.text().toStdString(), c.shown) << c.value;
            EXPECT_EQ(edit.GetText(), c.shown) << c.value;
        }
    }
}

TEST(NumericEdit, NotANumberOrInfinityChangesNothing)
{
    CNumericEdit edit(1.5, 2, false);
    edit.SetValue(std::numeric_limits<double>::quiet_NaN());
    // Both calls leave the 1.5 set by the constructor and its text.
    edit.SetValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(edit.GetValue(), 1.5);
    EXPECT_EQ(edit.text(), "1.50");
}

TEST(NumericEdit, PrecisionChangesShowTheValueAgain)
{
    CNumericEdit edit(2.25, 2, false);
    EXPECT_EQ(edit.SetPrecision(-1), -1);
    EXPECT_EQ(edit.SetPrecision(2), 2);
    EXPECT_EQ(edit.SetPrecision(4), 0);
    // Raising the precision redraws the text at four places; at 0 it shows "2" while the value
    // stays 2.25.
    EXPECT_EQ(edit.text(), "2.2500");
    EXPECT_EQ(edit.SetPrecision(0), 0);
    EXPECT_EQ(edit.text(), "2");
    EXPECT_EQ(edit.GetValue(), 2.25);
}

TEST(NumericEdit, DefaultsAndClear)
{
    CNumericEdit edit;
    EXPECT_EQ(edit.GetPrecision(), 3);
    EXPECT_EQ(edit.GetValue(), 0.0);
    // Clear sets the value but leaves the text empty.
    edit.Clear(4.5);
    EXPECT_EQ(edit.GetValue(), 4.5);
    EXPECT_TRUE(edit.text().isEmpty());
    // A negative value allows the sign.
    CNumericEdit negative(-1.0, 1, false);
    negative.setText("");
    Type(negative, "-3");
    EXPECT_EQ(negative.text(), "-3");
}

TEST(NumericEdit, FilterRefusesWhatWouldNotMakeANumber)
{
    struct Case {
        const char* before;
        int selectionStart;
        int selectionLength; // 0: the cursor at selectionStart
        int precision;
        bool allowMinus;
        const char* input;
        bool accepted;
    };
    // Each input is judged as if it replaced the selection: "-" only at the start and only once
    // unless it covers the existing one, "." never at precision 0 and only once, and non-printable
    // "\b" passes.
    const Case cases[] = {
        {"12", 1, 0, 2, true, "-", false},   // "-" inside
        {"12", 0, 0, 2, true, "-", true},    // at the start
        {"12", 0, 0, 2, false, "-", false},  // not allowed
        {"-12", 0, 0, 2, true, "-", false},  // a second
        {"-12", 0, 1, 2, true, "-", true},   // over the "-" it replaces
        {"12", 2, 0, 0, true, ".", false},   // "." at precision 0
        {"1.2", 3, 0, 2, true, ".", false},  // a second point
        {"1.2", 1, 1, 2, true, ".", true},   // over the point it replaces
        {"", 0, 0, 2, true, "1a", false},    // pasted digit and letter
        {"", 0, 0, 2, true, "1.5.2", false}, // two points at once
        {"", 0, 0, 2, true, "+7", true},
        {"-1", 0, 0, 2, true, "+", false},
        {"", 0, 0, 2, true, "\b", true},     // not printable
    };
    for (const Case& c : cases) {
        CNumericEdit edit(0.0, c.precision, c.allowMinus);
        edit.setText(c.before);
        if (c.selectionLength > 0)
            edit.setSelection(c.selectionStart, c.selectionLength);
        else
            edit.setCursorPosition(c.selectionStart);
        EXPECT_EQ(edit.AcceptsInput(c.input), c.accepted) << c.before << " + " << c.input;
    }
}

TEST(NumericEdit, TypedAndPastedTextIsFilteredWhole)
{
    CNumericEdit edit(0.0, 2, true);
    edit.setText("");
    // The "x" and the second "." are refused key by key, leaving "-12.5".
    Type(edit, "-1x2.5.");
    EXPECT_EQ(edit.text(), "-12.5");
    EXPECT_DOUBLE_EQ(edit.GetValue(), -12.5);
    QApplication::clipboard()->setText("1a");
    // A paste is refused whole when any character fails: "1a" changes nothing, and "7" is appended
    // at the cursor.
    edit.PasteFiltered();
    EXPECT_EQ(edit.text(), "-12.5");
    QApplication::clipboard()->setText("7");
    edit.PasteFiltered();
    EXPECT_EQ(edit.text(), "-12.57");
}

TEST(NumericEdit, TextFromOutsideGoesThroughSetValue)
{
    struct Case {
        const char* text;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"2.345", 2.35, "2.35"}, {"", 0.0, "0.00"}, {"abc", 9.0, "9.00"}, {"1,5", 9.0, "9.00"}, {"1e2", 100.0, "100.00"},
    };
    for (const Case& c : cases) {
        CNumericEdit edit(9.0, 2, true);
        // Outside text goes through SetValue: "2.345" rounds to 2.35, "" gives 0, "abc" and "1,5"
        // keep 9.0, and "1e2" reads as 100.
        edit.SetWindowText(c.text);
        EXPECT_DOUBLE_EQ(edit.GetValue(), c.value) << c.text;
        EXPECT_EQ(edit.text().toStdString(), c.shown) << c.text;
    }
}

TEST(NumericEdit, NumbersIgnoreTheUserLocale)
{
    // Under a locale with a decimal comma the edit must still write and read a point.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    CNumericEdit edit(0.0, 2, true);
    edit.SetValue(1.236);
    EXPECT_EQ(edit.text(), "1.24");
    edit.setText("");
    Type(edit, "3.5");
    EXPECT_DOUBLE_EQ(edit.GetValue(), 3.5);
    edit.SetWindowText("-0.125");
    EXPECT_EQ(edit.text(), "-0.13");
    // Restores "C" so later tests format numbers with a point.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ColorButton, RepaintsOnlyWhenTheColourChanges)
{
    CColorButton button;
    EXPECT_EQ(button.GetColor(), 0u);
    button.resize(40, 20);
    button.show();
    // The first paint runs before the counter is installed, so only paints caused by SetColor are
    // counted.
    QApplication::processEvents();
    PaintCounter counter;
    button.installEventFilter(&counter);
    button.SetColor(0x0000ff);
    QApplication::processEvents();
    EXPECT_EQ(button.GetColor(), 0x0000ffu);
    const int afterChange = counter.paints;
    EXPECT_GE(afterChange, 1);
    // Setting the same colour again must add no paint.
    button.SetColor(0x0000ff);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterChange);
    EXPECT_EQ(CColorButton::ToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
}

TEST(ElementButton, SymbolInBlackOnLightAndWhiteOnDarkColours)
{
    struct Case {
        COLORREF color;
        QColor symbol;
    };
    // 0.30 R + 0.59 G + 0.11 B over 765 against 0.15: pure red 0.1, green 0.197.
    const Case cases[] = {
        {0x000000, Qt::white}, {0xffffff, Qt::black}, {0x0000ff, Qt::white},
        {0x00ff00, Qt::black}, {0xff0000, Qt::white}, {0x606060, Qt::white},
        {0x7a7a7a, Qt::black},
    };
    // A grey v scores v/765, so 0x60 gives 96/765 = 0.125 (white symbol) and 0x7a gives 122/765 =
    // 0.159 (black symbol); blue 0xff0000 scores 0.037 and gets white.
    for (const Case& c : cases)
        EXPECT_EQ(CElementButton::SymbolColor(c.color), c.symbol) << std::hex << c.color;
}
