/*
 * Creates the renderer with hardware stereo on and acceleration allowed whenever the window
 * supports it. It then restores the renderer's class-wide settings and sets projection 1 on its
 * document with a layout update.
 */
#include "app/shell/CViewerStereoView.h"

#include "datamodel/objects/ChemDoc.h"
#include "renderer/CRenderWGL.h"

CViewerStereoView::CViewerStereoView(CViewerDoc& doc, QWidget* parent) : CViewerView(doc, parent, true) {}

bool CViewerStereoView::OnUpdateCmdUI(unsigned id, bool& enabled, bool& checked) const
{
    if (id != idSplitScreenStereo)
        return CViewerView::OnUpdateCmdUI(id, enabled, checked);
    enabled = false;
    checked = false;
    return true;
}

void CViewerStereoView::PreCreateRenderer()
{
    // Saved first so PostCreateRenderer can put back the settings that later windows will see; the
    // two calls must surround the same Create.
    m_disableAcceleration = CRenderWGL::GetDisableAcceleration();
    m_enableHardwareStereo = CRenderWGL::GetEnableHardwareStereo();
    if (CRenderWGL::IsHardwareStereoAvailable(&GetClientDC())) {
        CRenderWGL::SetDisableAcceleration(0);
        CRenderWGL::SetEnableHardwareStereo(1);
    }
}

void CViewerStereoView::PostCreateRenderer()
{
    CRenderWGL::SetDisableAcceleration(m_disableAcceleration);
    CRenderWGL::SetEnableHardwareStereo(m_enableHardwareStereo);
    // This view's own document, which need not be the active one.
    GetDocument().GetChemDoc().SetProjection(1);
    GetDocument().UpdateDocument(Orlun_MolecularDataModel::Command::updateLayout);
}
