#pragma once
// "Tip of the Day": shows one tip of the program's tips text at start-up or
// on request; the next opening goes on with the following tip, across runs
// ("Tip"/"FilePos"), and the check box is kept as "Tip"/"StartUp" (0 shows).

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QSettings;

class CTipDlg : public QDialog {
public:
    static constexpr unsigned templateId = 106;
    // Longer lines are read in pieces of this many characters.
    static constexpr size_t maxLineLength = 1000;
    static constexpr const char* defaultTipsPath = ":/dialogs/tips.txt";

    // Reads the next tip of tipsPath from the stored position.
    explicit CTipDlg(QWidget* parent = nullptr, const QString& tipsPath = defaultTipsPath);
    // Stores the position after the tip shown.
    ~CTipDlg() override;

    // Tips at start-up are wanted ("StartUp" 0, its default), and the run
    // is neither without graphics nor a script's.
    static bool ShowAtStartup(bool noGraphics, bool runScript);
    // "Tip"/"StartUp" is 0 (also when absent or unreadable).
    static bool StoredShowAtStartup(const QSettings& settings);
    // "Tip"/"FilePos" within a text of textSize bytes; 0 when absent,
    // unreadable, negative or at or past the end.
    static size_t StoredPosition(const QSettings& settings, size_t textSize);

    void OnNextTip();
    const std::string& GetTip() const { return m_tip; }
    bool HasTipsFile() const { return m_haveTipsFile; }
    size_t GetPosition() const { return m_position; }

    QCheckBox* GetStartupBox() const { return m_startup; }
    QPushButton* GetNextButton() const { return m_next; }

    // Close stores the check box.
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The next tip line from the position, wrapping once to the start; a
    // text without one shows string 111.
    void GetNextTipString();
    // The line at the position, its end of line included; empty at the end.
    std::string ReadLine();

    bool m_showAtStartup = true;
    std::string m_tip;
    std::string m_tips;
    bool m_haveTipsFile = false;
    size_t m_position = 0;
    QPixmap m_picture;
    QLabel* m_tipText;
    QWidget* m_pictureFrame;
    QCheckBox* m_startup;
    QPushButton* m_next;
};
