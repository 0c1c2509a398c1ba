/*
 * Implements the tip dialog, which keeps its state in an INI settings store in user scope. The
 * constructor reads the start-up flag and the saved byte position, loads the whole tips text, and
 * shows the first tip line at or after that position. Next Tip reads on from where the last tip
 * ended, wrapping to the start once. Close stores the check box, and destruction stores the
 * position, so the next dialog continues with the following tip.
 */
#include "app/dialogs/CTipDlg.h"

#include "app/dialogs/DialogStrings.h"
#include "app/shell/MessageBox.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <charconv>

// The tips are in the library's resources, which a static library must ask for.
static void InitResources()
{
    Q_INIT_RESOURCE(dialogs);
}

namespace {

QSettings Settings()
{
    // Each call builds a fresh object on the same file, so the destructor and accept write to the
    // store the constructor read.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
}

// A whole number stored as text; fallback when absent or not one.
long long StoredNumber(const QSettings& settings, const char* key, long long fallback)
{
    // The whole text must be a base-10 number: "42" gives 42, while " 42", "4x" or a value too big
    // for long long give the fallback, since from_chars skips no spaces and stop must reach the
    // end.
    const std::string text = settings.value(key).toString().toStdString();
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty() ? value : fallback;
}

} // namespace

CTipDlg::CTipDlg(QWidget* parent, const QString& tipsPath)
    : QDialog(parent), m_tipText(new QLabel), m_pictureFrame(new QWidget),
      m_startup(new QCheckBox("&Show Tips on StartUp")), m_next(new QPushButton("&Next Tip"))
{
    // The picture and the default tips path both live in the library's resources, so these must be
    // registered before either is loaded.
    InitResources();
    m_picture.load(":/dialogs/tip105.png");
    setWindowTitle(QString::fromStdString(LoadResourceString(templateId)));
    const QSettings settings = Settings();
    // This is read before the file, so the check box shows the stored choice even when no tips
    // text is found.
    m_showAtStartup = StoredShowAtStartup(settings);
    QFile file(tipsPath);
    if (file.open(QIODevice::ReadOnly)) {
        m_haveTipsFile = true;
        m_tips = file.readAll().toStdString();
        // The clamp keeps m_position below the text size, which ReadLine's substr relies on;
        // GetNextTipString then moves it past the tip shown.
        m_position = StoredPosition(settings, m_tips.size());
        GetNextTipString();
    } else {
        // With no file the Next button stays disabled and the destructor stores no position.
        m_tip = LoadResourceString(DialogStringIds::noTipsFile);
    }

    // The object names carry the control numbers, so findChild can look the controls up by them.
    m_pictureFrame->setObjectName("1000");
    // The frame is the picture's height plus 8; paintEvent draws the picture and heading into this
    // frame's geometry.
    m_pictureFrame->setFixedHeight(m_picture.height() + 8);
    m_tipText->setObjectName("1004");
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tipText->setAutoFillBackground(true);
    QPalette white = m_tipText->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_tipText->setPalette(white);
    m_tipText->setMinimumSize(360, 100);
    m_tipText->setText(QString::fromStdString(m_tip));
    m_startup->setObjectName("1001");
    m_startup->setChecked(m_showAtStartup);
    m_next->setObjectName("1002");
    m_next->setEnabled(m_haveTipsFile);
    auto* close = new QPushButton("&Close");
    close->setObjectName("1");
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pictureFrame);
    layout->addWidget(m_tipText, 1);
    layout->addLayout(buttons);
    connect(m_next, &QPushButton::clicked, this, &CTipDlg::OnNextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

CTipDlg::~CTipDlg()
{
    // The position is kept only for a text that was read, since it indexes that text.
    if (m_haveTipsFile)
        Settings().setValue("Tip/FilePos", static_cast<qulonglong>(m_position));
}

bool CTipDlg::ShowAtStartup(bool noGraphics, bool runScript)
{
    return !noGraphics && !runScript && StoredShowAtStartup(Settings());
}

bool CTipDlg::StoredShowAtStartup(const QSettings& settings)
{
    // 0 means show, and an absent key falls back to 0, so tips show by default; a stored 1, which
    // accept writes for an unchecked box, hides them.
    return StoredNumber(settings, "Tip/StartUp", 0) == 0;
}

size_t CTipDlg::StoredPosition(const QSettings& settings, size_t textSize)
{
    const long long position = StoredNumber(settings, "Tip/FilePos", 0);
    // The negative test comes before the unsigned cast so that -3 gives 0 rather than a huge
    // value; 5000 in a 4000-byte text also gives 0.
    return position < 0 || static_cast<unsigned long long>(position) >= textSize ? 0 : static_cast<size_t>(position);
}

void CTipDlg::OnNextTip()
{
    GetNextTipString();
    m_tipText->setText(QString::fromStdString(m_tip));
}

void CTipDlg::accept()
{
    // The check box is read after the base accept has hidden the dialog; it still exists until the
    // dialog is destroyed.
    QDialog::accept();
    m_showAtStartup = m_startup->isChecked();
    Settings().setValue("Tip/StartUp", m_showAtStartup ? 0 : 1);
}

void CTipDlg::GetNextTipString()
{
    // Allows one jump back to the start: a text holding only blank or comment lines ends in the
    // trouble message instead of looping.
    bool wrapped = false;
    for (;;) {
        std::string line = ReadLine();
        // An empty line means the end of the text, because any read before the end returns at
        // least one character.
        if (line.empty()) {
            // Once round the whole text without a tip: stop rather than loop.
            if (wrapped) {
                m_tip = LoadResourceString(DialogStringIds::tipsFileTrouble);
                ShowMessage(m_tip);
                return;
            }
            wrapped = true;
            m_position = 0;
            continue;
        }
        const char first = line.front();
        // Blank lines and lines opening with a tab, space or ';' are skipped.
        if (first == '\t' || first == '\n' || first == ' ' || first == ';')
            continue;
        // A piece cut at maxLineLength, or a last line without a newline, has no '\n' to drop.
        if (line.back() == '\n')
            line.pop_back();
        m_tip = line;
        return;
    }
}

std::string CTipDlg::ReadLine()
{
    const size_t end = m_tips.find('\n', m_position);
    // Length runs through the '\n', or to the end, capped at maxLineLength; for "ab\ncd" from 0
    // this reads "ab\n" (position 3), then "cd" (position 5), then "" at the end.
    const size_t length = std::min(end == std::string::npos ? m_tips.size() - m_position : end + 1 - m_position,
                                   maxLineLength);
    std::string line = m_tips.substr(m_position, length);
    m_position += length;
    return line;
}

void CTipDlg::paintEvent(QPaintEvent* event)
{
    // The frame widget has no painting of its own, so the dialog paints over its area after the
    // base paint.
    QDialog::paintEvent(event);
    QPainter painter(this);
    const QRect frame = m_pictureFrame->geometry();
    painter.fillRect(frame, Qt::white);
    painter.drawPixmap(frame.topLeft(), m_picture);
    // The heading starts 8 pixels right of the picture, spans the rest of the frame's width and is
    // as tall as the picture.
    const QRect heading(frame.left() + m_picture.width() + 8, frame.top(), frame.width() - m_picture.width() - 8,
                        m_picture.height());
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(LoadResourceString(DialogStringIds::didYouKnow)));
}
