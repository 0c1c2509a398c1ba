/*
 * A modal question whose five buttons each end the dialog with their Answer value, which DoModal
 * returns.
 */
#include "app/dialogs/CSaveChangesDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSaveChangesDlg::CSaveChangesDlg(const std::string& prompt, QWidget* parent) : QDialog(parent), m_prompt(prompt)
{
    setWindowTitle("Calyxor");
    setMinimumSize(420, 120);
    auto* text = new QLabel(QString::fromStdString(prompt));
    text->setObjectName("1138");
    text->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    // Each button's object name is its Answer number.
    const std::pair<const char*, Answer> answers[] = {
        {"&Yes", yes}, {"Yes To &All", yesToAll}, {"&No", no}, {"No &To All", noToAll}, {"Cancel", cancel}};
    for (const auto& [label, answer] : answers) {
        auto* button = new QPushButton(label);
        button->setObjectName(QString::number(answer));
        // done(answer) makes exec return that value; no answer is 0, so only a rejection returns
        // 0.
        connect(button, &QPushButton::clicked, this, [this, answer = answer] { done(answer); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

int CSaveChangesDlg::DoModal()
{
    QApplication::beep();
    const int result = exec();
    // Closing the window or Esc rejects, which is 0 to Qt.
    return result == QDialog::Rejected ? cancel : result;
}
