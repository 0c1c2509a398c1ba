#pragma once
// "Save Changes": asks whether to save a modified document on closing, with
// answers for this document and for all the others.

#include <QDialog>

#include <string>

class CSaveChangesDlg : public QDialog {
public:
    // What DoModal returns; closing the window counts as Cancel.
    enum Answer { yes = 6, yesToAll = 4, no = 7, noToAll = 3, cancel = 2 };

    explicit CSaveChangesDlg(const std::string& prompt, QWidget* parent = nullptr);

    // Beeps and waits for an answer.
    int DoModal();

    const std::string& GetPrompt() const { return m_prompt; }

private:
    std::string m_prompt;
};
