#pragma once
// The NOT toggle beside a filter criterion: a flat button drawn with one of
// three bitmaps (off, on, disabled). A click flips it; Reset turns it off.

#include <QPixmap>
#include <QPushButton>

class CNotButton : public QPushButton {
public:
    // Throws CResourceException when a bitmap is missing.
    explicit CNotButton(QWidget* parent = nullptr);

    // 0 off, 1 on.
    int GetState() const { return m_state; }
    void Reset();
    void Toggle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_off;
    QPixmap m_on;
    QPixmap m_disabled;
    int m_state = 0;
};
