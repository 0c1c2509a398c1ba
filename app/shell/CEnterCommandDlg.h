#pragma once
// The Enter Command box: one script line typed and run on the active
// document, its result shown, earlier lines offered from a history that the
// profile keeps across runs. Modeless, at most one at a time, deleted when
// closed.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CViewerDoc;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CEnterCommandDlg : public QDialog {
public:
    // The line shown when there is no other.
    static constexpr const char* exampleCommand = "getproperty atom label=\"*\":index=?";
    // The longest result text shown, in bytes.
    static constexpr std::size_t maxResultLength = 32765;

    // With create, opens the box when it is not open. The open box, or null.
    static CEnterCommandDlg* ShowEnterCommandDialog(bool create);
    // Most recent first; lives for the whole run.
    static void SetHistory(const std::vector<std::string>& history);
    static void GetHistory(std::vector<std::string>& history);
    // The last line applied, empty at start.
    static std::string lastCommand;
    // Where the active document comes from; null restores the application's.
    static void SetDocumentSource(std::function<CViewerDoc*()> source);

    // text cut at maxResultLength bytes, before a UTF-8 character that would
    // not fit whole.
    static std::string CutResult(const std::string& text);

    // Runs the combo box's line as the Apply button does.
    void OnApply();

    QComboBox* commandBox() const { return m_command; }
    QPlainTextEdit* resultsField() const { return m_results; }
    QPushButton* applyButton() const { return m_apply; }

private:
    explicit CEnterCommandDlg(QWidget* parent);
    ~CEnterCommandDlg() override;

    // Activation brings Apply up to date: the active document may have changed.
    bool event(QEvent* event) override;

    void FillCommandBox();
    void UpdateCommandUI();
    // Shows the line's result; true when its command ran.
    bool RunCommand(const std::string& line);
    void ShowResult(const std::string& text);

    QComboBox* m_command;
    QPlainTextEdit* m_results;
    QPushButton* m_apply;
};
