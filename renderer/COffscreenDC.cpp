#include "renderer/COffscreenDC.h"

#include <GL/osmesa.h>

#include <cstddef>

namespace {

// The error code of a failed switch: OSMesa reports none of its own.
constexpr int makeCurrentFailed = 1;

OSMesaContext AsContext(void* context)
{
    return static_cast<OSMesaContext>(context);
}

void Release(OSMesaContext context)
{
    if (OSMesaGetCurrentContext() == context)
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context);
}

} // namespace

COffscreenDC::~COffscreenDC()
{
    if (m_context != nullptr)
        Release(AsContext(m_context));
}

bool COffscreenDC::Create(int width, int height)
{
    if (m_context != nullptr || width < 1 || height < 1)
        return false;
    const int attributes[] = {
        OSMESA_FORMAT,      OSMESA_RGBA,           OSMESA_DEPTH_BITS,   24, OSMESA_STENCIL_BITS, 0,
        OSMESA_ACCUM_BITS,  0,                     OSMESA_PROFILE,      OSMESA_COMPAT_PROFILE, 0,
    };
    const OSMesaContext context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (context == nullptr)
        return false;
    // Only a current context tells its size limits: ask it on a one-pixel
    // picture before taking the real one.
    uint8_t probe[4];
    GLint maxWidth = 0;
    GLint maxHeight = 0;
    if (OSMesaMakeCurrent(context, probe, GL_UNSIGNED_BYTE, 1, 1)) {
        OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &maxWidth);
        OSMesaGetIntegerv(OSMESA_MAX_HEIGHT, &maxHeight);
    }
    if (width > maxWidth || height > maxHeight) {
        Release(context);
        return false;
    }
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (!OSMesaMakeCurrent(context, m_pixels.data(), GL_UNSIGNED_BYTE, width, height)) {
        Release(context);
        m_pixels.clear();
        return false;
    }
    m_context = context;
    m_size = CSize(width, height);
    return true;
}

int COffscreenDC::MakeCurrent()
{
    if (m_context == nullptr)
        return makeCurrentFailed;
    const bool made =
        OSMesaMakeCurrent(AsContext(m_context), m_pixels.data(), GL_UNSIGNED_BYTE, m_size.cx, m_size.cy);
    return made ? 0 : makeCurrentFailed;
}

bool COffscreenDC::IsCurrent() const
{
    return m_context != nullptr && OSMesaGetCurrentContext() == AsContext(m_context);
}

unsigned int COffscreenDC::GetDrawBuffer(int) const
{
    return GL_FRONT;
}

bool COffscreenDC::SwapBuffers()
{
    // Single-buffered: the picture already holds the finished frame.
    return m_context != nullptr;
}

int COffscreenDC::GetColorBits() const
{
    return 24;
}

int COffscreenDC::GetDepthBits() const
{
    return 24;
}

CDC::GLProc COffscreenDC::GetProcAddress(const char* name) const
{
    return reinterpret_cast<GLProc>(OSMesaGetProcAddress(name));
}
