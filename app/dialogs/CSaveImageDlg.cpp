/*
 * Asks for an image size in centimetres, inches, percent of the window or pixels, optionally
 * keeping the window's aspect ratio. The current size is held in m_height and m_width in the
 * current unit, and conversions between units go through pixels using the screen's dots per inch
 * or the window size. Typing only marks a field as changed. A zero-interval timer, started by the
 * dialog's events, calls OnIdle, which reads the edits and recomputes the other side when the
 * ratio is kept. SetUnit, the ratio check box and accept call OnIdle first so that no typed value
 * is lost.
 */
#include "app/dialogs/CSaveImageDlg.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QPointF ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dots per inch when there is no primary screen.
    if (screen == nullptr)
        return {96.0, 96.0};
    return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
}

// Nearest integer, halves to even.
double RoundToEven(double x)
{
    // Under the default rounding mode, nearbyint rounds 2.5 to 2 and 3.5 to 4.
    return std::nearbyint(x);
}

} // namespace

CSaveImageDlg::CSaveImageDlg(int windowWidth, int windowHeight, QWidget* parent)
    : CSaveImageDlg(windowWidth, windowHeight, parent, ScreenDotsPerInch())
{
}

// Window sizes below 1 become 1, so percent and the aspect ratio never divide by zero. Dots per
// centimetre are dots per inch over 2.54, so 96 dpi gives about 37.8.
CSaveImageDlg::CSaveImageDlg(int windowWidth, int windowHeight, QWidget* parent, QPointF dotsPerInch)
    : CSmartDialog(templateId, parent), m_height(std::max(windowHeight, 1)), m_width(std::max(windowWidth, 1)),
      m_heightEdit(new CNumericEdit(0.0, 0, false)), m_widthEdit(new CNumericEdit(0.0, 0, false)),
      m_unitList(new QComboBox), m_keepAspectCheck(new QCheckBox("&Keep Aspect Ratio")),
      m_windowHeight(std::max(windowHeight, 1)), m_windowWidth(std::max(windowWidth, 1)),
      m_aspect(m_windowHeight / m_windowWidth), m_dotsPerInchX(dotsPerInch.x()), m_dotsPerInchY(dotsPerInch.y()),
      m_dotsPerCentimeterX(dotsPerInch.x() * (1.0 / 2.54)), m_dotsPerCentimeterY(dotsPerInch.y() * (1.0 / 2.54))
{
    setWindowTitle("Save Image");
    m_unitList->setObjectName("1221");
    m_unitList->addItems({"Centimeters", "Inches", "Percent", "Pixels"});
    m_heightEdit->setObjectName("1129");
    m_widthEdit->setObjectName("1128");
    m_keepAspectCheck->setObjectName("1220");
    m_keepAspectCheck->setChecked(m_keepAspect);
    auto* fields = new QFormLayout;
    fields->addRow("Units:", m_unitList);
    fields->addRow("Height:", m_heightEdit);
    fields->addRow("Width:", m_widthEdit);
    fields->addRow(m_keepAspectCheck);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    connect(m_heightEdit, &QLineEdit::textEdited, this, [this] {
        m_heightChanged = true;
        m_heightEditedLast = true;
    });
    connect(m_widthEdit, &QLineEdit::textEdited, this, [this] {
        m_widthChanged = true;
        m_heightEditedLast = false;
    });
    connect(m_keepAspectCheck, &QCheckBox::toggled, this, &CSaveImageDlg::OnKeepAspectRatio);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSaveImageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &CSaveImageDlg::OnIdle);

    // The starting values are shown before SetUnit converts them into the remembered unit, and the
    // unit list is connected only afterwards.
    ShowValues();
    SetUnit(rememberedUnit);
    // SetUnit sets m_unit before it selects the list entry, so this guard stops that selection
    // from calling SetUnit again.
    connect(m_unitList, &QComboBox::currentIndexChanged, this, [this](int unit) {
        if (unit != m_unit)
            SetUnit(unit);
    });
}

// Percent is of the window size: 50 percent of an 800-pixel-wide window is 400 pixels. Pixels and
// unknown units pass through unchanged.
double CSaveImageDlg::ToPixels(double value, int unit, bool vertical) const
{
    switch (unit) {
    case centimeters:
        return value * (vertical ? m_dotsPerCentimeterY : m_dotsPerCentimeterX);
    case inches:
        return value * (vertical ? m_dotsPerInchY : m_dotsPerInchX);
    case percent:
        return value * (vertical ? m_windowHeight : m_windowWidth) * 0.01;
    default:
        return value;
    }
}

// Percent and pixels come back as whole numbers, halves to even; centimetres and inches stay
// unrounded and are only shown to two places.
double CSaveImageDlg::FromPixels(double pixels, int unit, bool vertical) const
{
    switch (unit) {
    case centimeters:
        return pixels / (vertical ? m_dotsPerCentimeterY : m_dotsPerCentimeterX);
    case inches:
        return pixels / (vertical ? m_dotsPerInchY : m_dotsPerInchX);
    case percent:
        return RoundToEven(pixels * 100.0 / (vertical ? m_windowHeight : m_windowWidth));
    default:
        return RoundToEven(pixels);
    }
}

int CSaveImageDlg::Precision(int unit) const
{
    return unit == centimeters || unit == inches ? 2 : 0;
}

void CSaveImageDlg::ShowValues()
{
    m_heightEdit->SetPrecision(Precision(m_unit));
    m_widthEdit->SetPrecision(Precision(m_unit));
    m_heightEdit->SetValue(m_height);
    m_widthEdit->SetValue(m_width);
}

// Out-of-range units are ignored. Pending typing is taken first, then each side goes through
// pixels: 400 pixels at 96 dpi becomes 4.1666 inches, shown as 4.17, and that value converts back
// to 400 pixels.
void CSaveImageDlg::SetUnit(int unit)
{
    if (unit < centimeters || unit > pixels)
        return;
    OnIdle();
    m_height = FromPixels(ToPixels(m_height, m_unit, true), unit, true);
    m_width = FromPixels(ToPixels(m_width, m_unit, false), unit, false);
    m_unit = unit;
    // Kept in rememberedUnit, the unit the constructor starts in.
    rememberedUnit = unit;
    ShowValues();
    m_unitList->setCurrentIndex(unit);
}

void CSaveImageDlg::OnIdle()
{
    // Does nothing unless an edit was typed since the last run.
    if (!m_heightChanged && !m_widthChanged)
        return;
    if (m_heightChanged)
        m_height = m_heightEdit->GetValue();
    if (m_widthChanged)
        m_width = m_widthEdit->GetValue();
    // With the ratio kept, the side not edited last is recomputed: at an aspect of 0.75, a height
    // of 300 pixels gives a width of 400. In percent both sides take the same number, since each
    // is a share of its own window side. Pixel results are rounded, and only the recomputed edit
    // is rewritten.
    if (m_keepAspect) {
        if (m_heightEditedLast)
            m_width = m_unit == percent ? m_height : m_height / m_aspect;
        else
            m_height = m_unit == percent ? m_width : m_aspect * m_width;
        if (m_unit == pixels) {
            m_width = RoundToEven(m_width);
            m_height = RoundToEven(m_height);
        }
        (m_heightEditedLast ? m_widthEdit : m_heightEdit)->SetValue(m_heightEditedLast ? m_width : m_height);
    }
    m_heightChanged = false;
    m_widthChanged = false;
}

// Turning the ratio on treats the last edited side as changed, so OnIdle fits the other side to
// it; turning it off changes nothing.
void CSaveImageDlg::OnKeepAspectRatio()
{
    m_keepAspect = m_keepAspectCheck->isChecked();
    if (!m_keepAspect)
        return;
    (m_heightEditedLast ? m_heightChanged : m_widthChanged) = true;
    OnIdle();
}

void CSaveImageDlg::accept()
{
    // Pending typing is taken first, then both values are read back from the edits.
    OnIdle();
    m_height = m_heightEdit->GetValue();
    m_width = m_widthEdit->GetValue();
    const bool physical = m_unit == centimeters || m_unit == inches;
    // Centimetres and inches allow 0.01 to 1000, percent and pixels 1 to 10000. The negated range
    // test also refuses a value that is not a number. The first failing edit gets focus and the
    // dialog stays open.
    const double low = physical ? 0.01 : 1.0;
    const double high = physical ? 1000.0 : 10000.0;
    for (CNumericEdit* edit : {m_heightEdit, m_widthEdit}) {
        const double value = edit->GetValue();
        if (!(low <= value && value <= high)) {
            ShowMessage(NumberRangeRefusal(low, high));
            edit->setFocus();
            return;
        }
    }
    CSmartDialog::accept();
}

int CSaveImageDlg::GetImageHeight() const
{
    // lround rounds halves away from zero: 4.17 inches at 96 dpi is 400.32, which gives 400.
    return static_cast<int>(std::lround(ToPixels(m_height, m_unit, true)));
}

int CSaveImageDlg::GetImageWidth() const
{
    return static_cast<int>(std::lround(ToPixels(m_width, m_unit, false)));
}

bool CSaveImageDlg::event(QEvent* event)
{
    // Any event starts the single-shot zero-interval timer when it is not running, so OnIdle runs
    // once the queued events have been processed.
    if (!m_idle.isActive())
        m_idle.start();
    return CSmartDialog::event(event);
}
