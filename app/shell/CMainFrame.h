#pragma once
// The main window: the documents' windows in a multiple-document area.

#include <QMainWindow>

class CViewerDoc;
class CViewerView;
class QMdiArea;

class CMainFrame : public QMainWindow {
public:
    CMainFrame();

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    // A new child window holding a 3-D view of doc.
    CViewerView* OpenView(CViewerDoc& doc, const QString& title);

private:
    QMdiArea* m_mdiArea;
};
