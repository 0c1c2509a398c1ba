#include "renderer/CRenderWGL.h"

#include "renderer/CDC.h"
#include "renderer/GLFunctions.h"

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRenderWGL, CRenderGL, "CRenderWGL", 0)

int CRenderWGL::Create(CDC* dc, int doubleBuffered, int, int, int)
{
    if (dc == nullptr || m_dc != nullptr)
        return 0;
    if (dc->MakeCurrent() != 0 || !BindGL(*dc))
        return 0;
    m_dc = dc;
    m_doubleBuffered = doubleBuffered != 0 && dc->IsDoubleBuffered() ? 1 : 0;
    // Pictures off screen are drawn in software.
    m_hardwareAccelerated = 0;
    SetSmoothingAllowed(dc->GetColorBits() > 8);
    if (dc->IsStereo()) {
        GLint stereo = 0;
        GetGL()->GetIntegerv(GL_STEREO, &stereo);
        SetHardwareStereo(stereo);
    }
    SetFixedState();
    return 1;
}

void CRenderWGL::MakeCurrent(bool)
{
    if (m_dc == nullptr || m_dc->IsCurrent())
        return;
    SetError(m_dc->MakeCurrent());
}

int CRenderWGL::SwapBuffers()
{
    return m_dc != nullptr && m_dc->SwapBuffers() ? 1 : 0;
}
