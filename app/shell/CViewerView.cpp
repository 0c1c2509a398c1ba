#include "app/shell/CViewerView.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "renderer/CRenderWGL.h"

using namespace Orlun_MolecularDataModel;

CViewerView::CViewerView(CViewerDoc& doc, QWidget* parent)
    : QOpenGLWidget(parent), m_doc(doc), m_dc(this), m_renderer(std::make_unique<CRenderWGL>())
{
    m_doc.AddView(this);
}

CViewerView::~CViewerView()
{
    m_doc.RemoveView(this);
    // The renderer frees its GL objects in the widget's context, which goes
    // with the widget.
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}

void CViewerView::OnUpdate(int hint)
{
    if (hint == 0)
        hint = Command::updateEverything;
    if ((hint & Command::updateDisplayLists) != 0)
        m_listStale = true;
    update();
}

bool CViewerView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // Swallowed, so that nothing changes the document under a drag.
    if (QWidget::mouseGrabber() == this)
        return true;
    return CCmdTarget::OnCmdMsg(id, ui) || m_doc.OnCmdMsg(id, ui);
}

void CViewerView::initializeGL()
{
    m_renderer->Create(&m_dc, 1, 0, 24, 16);
    m_renderer->SetLight(0, LightSource(Point3d(0.3, 0.3, 1), Color::White(), true));
}

void CViewerView::resizeGL(int width, int height)
{
    m_renderer->SetWindowSize(width, height);
}

void CViewerView::paintGL()
{
    Draw();
}

void CViewerView::Draw()
{
    const ChemDoc& doc = m_doc.GetChemDoc();
    if (m_listStale) {
        m_list.Clear();
        doc.Display(m_list, false);
        m_listStale = false;
    }
    DataModelOptions options;
    doc.GetOptions(options);
    const Matrix4x4 view = options.GetModelMatrix();
    m_renderer->SetModelMatrix(&view);
    m_renderer->SetViewSize(doc.GetViewSize());
    m_renderer->SetQuality(doc.GetGraphQuality());
    m_renderer->SetBkColor(doc.GetBkColor());
    m_renderer->Render(&m_list);
}
