#pragma once
// A document's window inside the main window: holds one view and passes the
// commands it does not handle from the view (and through it the document) to
// itself.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CViewerDoc.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QSize>

class DocTemplate;
class QMdiArea;

class CChildFrame : public QMdiSubWindow, public CViewerDoc::Frame, public CCmdTarget {
public:
    // Takes view, whose commands go to viewTarget.
    CChildFrame(CViewerDoc& doc, DocTemplate& docTemplate, QWidget* view, CCmdTarget* viewTarget);
    ~CChildFrame() override;

    // The least size a window is given when it opens or is arranged.
    static constexpr QSize usableSize{200, 150};

    CViewerDoc* GetDocument() const { return m_doc; }
    DocTemplate& GetDocTemplate() const { return m_template; }

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // The first activation gives the frame its normal size and shows it:
    // maximised only when no other activated frame exists.
    void ActivateFrame() override;
    void DestroyFrame() override;

protected:
    // Closing a document's last window closes the document, after asking to
    // save it.
    void closeEvent(QCloseEvent* event) override;

private:
    // Where a new window opens in area when it is not maximised: three
    // quarters of the area, at least usableSize.
    QRect NormalPlace(const QMdiArea& area) const;

    QPointer<CViewerDoc> m_doc;
    DocTemplate& m_template;
    CCmdTarget* m_viewTarget;
    bool m_firstActivation = true;
    // The frames activated at least once and not yet destroyed.
    static inline int s_activatedFrames = 0;
};
