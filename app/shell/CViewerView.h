#pragma once
// The 3-D view of a document: a GL widget whose renderer draws the document's
// display list with the document's view matrix and size.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CClientDC.h"
#include "app/shell/CViewerDoc.h"
#include "core/DisplayList3D.h"

#include <QOpenGLWidget>

#include <memory>

class CRenderWGL;

class CViewerView : public QOpenGLWidget, public CViewerDoc::View, public CCmdTarget {
public:
    // The view registers with doc, which must outlive it.
    explicit CViewerView(CViewerDoc& doc, QWidget* parent = nullptr);
    ~CViewerView() override;

    CViewerDoc& GetDocument() { return m_doc; }
    void OnUpdate(int hint) override;
    // Its own commands, then the document's; none while a drag holds the
    // mouse.
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void Draw();

    CViewerDoc& m_doc;
    CClientDC m_dc;
    std::unique_ptr<CRenderWGL> m_renderer;
    Orlun_MolecularDataModel::DisplayList3D m_list;
    bool m_listStale = true;
};
