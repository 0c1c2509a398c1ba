#pragma once
// "Open Network Document": opens a molecule file from a URL as a new
// document, or pastes it into a document, offering the URLs used before.
// The history lives for the program's run and never holds a password.

#include "app/dialogs/CSmartDialog.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class CViewerDoc;
class QComboBox;
class QPushButton;

class COpenLocationDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 165;
    // What opens a URL as a new document; false when it failed.
    using DocumentOpener = std::function<bool(const std::string& url)>;

    explicit COpenLocationDlg(QWidget* parent);
    // Pastes into target; cancelled when target closes.
    COpenLocationDlg(CViewerDoc* target, QWidget* parent);

    static void GetHistory(std::vector<std::string>& history);
    // Empty gives the default URL alone.
    static void SetHistory(const std::vector<std::string>& history);
    // Moving to the front takes an entry equal without case out first;
    // otherwise an existing entry stays and a new one goes last.
    static void AddToHistory(const std::string& url, bool moveToFront);
    static const std::string& GetLastUrl();
    static void SetLastUrl(const std::string& url);
    // url without the password of its user information.
    static std::string WithoutPassword(const std::string& url);
    // null restores the application's opening of a new document.
    static void SetDocumentOpener(DocumentOpener opener);

    // Reads the URL; closes on success, stays open on failure or Cancel.
    void OnOK();

    QComboBox* GetUrlBox() const { return m_url; }
    QPushButton* GetOkButton() const { return m_ok; }

    // Cancel while a URL is read stops the read and keeps the dialog.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Read(const std::string& url);

    QPointer<CViewerDoc> m_target;
    bool m_pasting;
    QComboBox* m_url;
    QPushButton* m_ok;
    bool m_reading = false;
    bool m_cancelRequested = false;
};
