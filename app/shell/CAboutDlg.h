#pragma once
// The About box: the version (string 113), the build date and time, and the
// credits, shown when the right button is pressed with Ctrl and Shift while
// the left one is held, on a small spot of the box.

#include <QDialog>
#include <QPointer>

class QLabel;

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The spot of the credits gesture, in client coordinates.
    static bool IsCreditsPoint(const QPoint& point);

    QLabel* GetVersionText() const { return m_version; }
    QLabel* GetDateText() const { return m_date; }
    QLabel* GetThirdText() const { return m_third; }
    // Null until the gesture shows it, and again once it is closed.
    QDialog* GetCredits() const { return m_credits; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_version;
    QLabel* m_date;
    QLabel* m_third;
    QPointer<QDialog> m_credits;
};
