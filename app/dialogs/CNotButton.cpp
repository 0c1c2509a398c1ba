/*
 * Draws the NOT toggle from three bitmaps loaded from the library's resources, and flips its 0 or
 * 1 state on each click. The disabled bitmap is drawn over either state.
 */
#include "app/dialogs/CNotButton.h"

#include "platform/CResourceException.h"

#include <QPainter>

// The bitmaps are in the library's resources, which a static library must
// ask for.
static void InitResources()
{
    Q_INIT_RESOURCE(dialogs);
}

namespace {

QPixmap LoadBitmap(const char* name)
{
    InitResources();
    QPixmap bitmap(QString(":/dialogs/") + name);
    // A missing bitmap throws rather than leaving the button empty.
    if (bitmap.isNull())
        throw CResourceException();
    return bitmap;
}

} // namespace

CNotButton::CNotButton(QWidget* parent)
    : QPushButton(parent), m_off(LoadBitmap("NOTU")), m_on(LoadBitmap("NOTD")), m_disabled(LoadBitmap("NOTX"))
{
    setToolTip("NOT");
    // The button is fixed at the off bitmap's size; every bitmap is drawn unscaled from the
    // top-left corner.
    setFixedSize(m_off.size());
    connect(this, &QPushButton::clicked, this, &CNotButton::Toggle);
}

void CNotButton::Reset()
{
    m_state = 0;
    // repaint draws at once rather than waiting for a later update.
    repaint();
}

void CNotButton::Toggle()
{
    m_state = m_state == 0 ? 1 : 0;
    repaint();
}

QSize CNotButton::sizeHint() const
{
    return m_off.size();
}

void CNotButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, !isEnabled() ? m_disabled : m_state != 0 ? m_on : m_off);
}
