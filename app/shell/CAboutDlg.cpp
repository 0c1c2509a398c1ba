/*
 * About box with the version text, the build date and time and an empty third label, plus a hidden
 * credits box. A left press grabs the mouse so that its release comes back here even outside the
 * box. While the left button is held, a right press with Ctrl and Shift on the credits spot opens
 * the credits box, one at a time.
 */
#include "app/shell/CAboutDlg.h"

#include "app/shell/ApplicationServices.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const creditsText = "Calyxor\n\n"
                                "Made by the Norvane developers,\n"
                                "with thanks to everyone who tried it and told us what broke.";

// Closes on a left click.
class CCreditsDlg : public QDialog {
public:
    explicit CCreditsDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("Credits");
        // Deleted on close, which turns the About box's QPointer back to null so the gesture can
        // open a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(creditsText, this));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            close();
    }
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_version(new QLabel(QString::fromStdString(::GetVersionText()), this)),
      m_date(new QLabel(QString::asprintf("%s   %s", __DATE__, __TIME__), this)), m_third(new QLabel(this))
{
    setWindowTitle("About Calyxor");
    // The credits spot lies at 20..39, 215..224: the box is at least that big.
    setMinimumSize(300, 240);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_version);
    layout->addWidget(m_date);
    layout->addWidget(m_third);
    layout->addStretch();
    auto* ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

bool CAboutDlg::IsCreditsPoint(const QPoint& point)
{
    // The bounds are inclusive: (20, 215) and (39, 224) qualify, and (40, 220) does not.
    return point.x() >= 20 && point.x() <= 39 && point.y() >= 215 && point.y() <= 224;
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        grabMouse();
        return;
    }
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // button() names the button just pressed and buttons() holds those still down, so a right
    // press during a held left press matches.
    if (event->button() == Qt::RightButton && (event->buttons() & Qt::LeftButton) &&
        (event->modifiers() & both) == both && IsCreditsPoint(event->position().toPoint()) && m_credits == nullptr) {
        m_credits = new CCreditsDlg(this);
        m_credits->show();
    }
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releaseMouse();
}
