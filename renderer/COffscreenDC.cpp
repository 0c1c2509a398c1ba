/*
 * Renders with OSMesa into an RGBA picture the target owns, and turns that picture into bitmap
 * bits. Create first checks the requested size against the context's limits on a one-pixel probe,
 * then binds the context to the full picture. MakeCurrent binds that same picture again, so
 * m_pixels must keep its storage while the context lives. Each successful switch records the
 * target through SetLastCurrent. GetBitmapBits reads the RGBA bytes row by row and packs them to
 * 32, 24 or 8 bits a pixel.
 */
#include "renderer/COffscreenDC.h"

#include "renderer/OSMesaLibrary.h"

#include <cstddef>

namespace {

// The error code of a failed switch: OSMesa reports none of its own.
constexpr int makeCurrentFailed = 1;

// Null when the library or one of its entry points is missing.
const OSMesaLibrary* GetOSMesa()
{
    const OSMesaLibrary& library = OSMesaLibrary::Get();
    return library.IsLoaded() ? &library : nullptr;
}

OSMesaContext AsContext(void* context)
{
    return static_cast<OSMesaContext>(context);
}

void Release(const OSMesaLibrary& osmesa, OSMesaContext context)
{
    // A context that is still current is first unbound from the thread, so that destroying it
    // leaves no current context behind.
    if (osmesa.getCurrentContext() == context)
        osmesa.makeCurrent(nullptr, nullptr, 0, 0, 0);
    osmesa.destroyContext(context);
}

// The nearest of maxLevel + 1 evenly spaced levels from 0 to 255.
int NearestLevel(uint8_t component, int maxLevel)
{
    // Adding 127 rounds to the nearest level: component 200 with maxLevel 7 gives (1400 + 127) /
    // 255 = 5.
    return (component * maxLevel + 127) / 255;
}

} // namespace

std::string COffscreenDC::GetLibraryError()
{
    return OSMesaLibrary::Get().error;
}

COffscreenDC::~COffscreenDC()
{
    // A context exists only once the library was loaded.
    if (m_context != nullptr)
        Release(*GetOSMesa(), AsContext(m_context));
}

bool COffscreenDC::Create(int width, int height, int bitsPerPixel)
{
    // A second Create on the same target fails and leaves the first context in place.
    if (m_context != nullptr || width < 1 || height < 1)
        return false;
    if (bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 8)
        return false;
    const OSMesaLibrary* osmesa = GetOSMesa();
    if (osmesa == nullptr)
        return false;
    // The context always draws RGBA, whatever bitsPerPixel asks for; bitsPerPixel only shapes what
    // GetBitmapBits and the colour queries report.
    const int attributes[] = {
        OSMESA_FORMAT,      OSMESA_RGBA,           OSMESA_DEPTH_BITS,   24, OSMESA_STENCIL_BITS, 0,
        OSMESA_ACCUM_BITS,  0,                     OSMESA_PROFILE,      OSMESA_COMPAT_PROFILE, 0,
    };
    const OSMesaContext context = osmesa->createContextAttribs(attributes, nullptr);
    if (context == nullptr)
        return false;
    // Only a current context tells its size limits: ask it on a one-pixel
    // picture before taking the real one.
    uint8_t probe[4];
    GLint maxWidth = 0;
    GLint maxHeight = 0;
    if (osmesa->makeCurrent(context, probe, GL_UNSIGNED_BYTE, 1, 1)) {
        osmesa->getIntegerv(OSMESA_MAX_WIDTH, &maxWidth);
        osmesa->getIntegerv(OSMESA_MAX_HEIGHT, &maxHeight);
    }
    // If the probe switch failed, both limits stay 0 and every size is refused.
    if (width > maxWidth || height > maxHeight) {
        Release(*osmesa, context);
        return false;
    }
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (!osmesa->makeCurrent(context, m_pixels.data(), GL_UNSIGNED_BYTE, width, height)) {
        Release(*osmesa, context);
        m_pixels.clear();
        return false;
    }
    SetLastCurrent(this);
    m_context = context;
    m_size = CSize(width, height);
    m_bitsPerPixel = bitsPerPixel;
    return true;
}

int COffscreenDC::MakeCurrent()
{
    if (m_context == nullptr)
        return makeCurrentFailed;
    // The picture is passed again because OSMesa's switch takes the buffer together with the
    // context.
    if (!GetOSMesa()->makeCurrent(AsContext(m_context), m_pixels.data(), GL_UNSIGNED_BYTE, m_size.cx, m_size.cy))
        return makeCurrentFailed;
    SetLastCurrent(this);
    return 0;
}

bool COffscreenDC::IsCurrent() const
{
    return m_context != nullptr && GetOSMesa()->getCurrentContext() == AsContext(m_context);
}

unsigned int COffscreenDC::GetDrawBuffer(int) const
{
    // Every eye draws into the one front buffer, since the context has no back or stereo buffers.
    return GL_FRONT;
}

bool COffscreenDC::SwapBuffers()
{
    // Single-buffered: the picture already holds the finished frame.
    return m_context != nullptr;
}

int COffscreenDC::GetColorBits() const
{
    return m_bitsPerPixel == 8 ? 8 : 24;
}

CDC::ColorLayout COffscreenDC::GetColorLayout() const
{
    switch (m_bitsPerPixel) {
    case 8:
        return ColorLayout{3, 0, 3, 3, 2, 6};
    case 24:
        // Red in the high byte matches the blue, green, red byte order that GetBitmapBits writes.
        return ColorLayout{8, 16, 8, 8, 8, 0};
    default:
        return ColorLayout{};
    }
}

int COffscreenDC::GetDepthBits() const
{
    return 24;
}

CDC::GLProc COffscreenDC::GetProcAddress(const char* name) const
{
    const OSMesaLibrary* osmesa = GetOSMesa();
    return osmesa != nullptr ? reinterpret_cast<GLProc>(osmesa->getProcAddress(name)) : nullptr;
}

void COffscreenDC::SelectPalette(const CPalette& palette)
{
    m_colorTable = palette;
}

std::vector<uint8_t> COffscreenDC::GetBitmapBits() const
{
    const std::size_t width = static_cast<std::size_t>(m_size.cx);
    const std::size_t height = static_cast<std::size_t>(m_size.cy);
    const std::size_t bytesPerPixel = static_cast<std::size_t>(m_bitsPerPixel / 8);
    // Rows are rounded up to 4 bytes: width 5 at 24 bits gives 15 bytes, padded to 16.
    const std::size_t stride = (width * bytesPerPixel + 3) / 4 * 4;
    std::vector<uint8_t> bits(stride * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const uint8_t* rgba = &m_pixels[4 * (y * width + x)];
            uint8_t* out = &bits[y * stride + x * bytesPerPixel];
            if (m_bitsPerPixel == 8) {
                // Pure red 255, 0, 0 gives levels 7, 0, 0, and so the value 7.
                out[0] = static_cast<uint8_t>(NearestLevel(rgba[0], 7) | NearestLevel(rgba[1], 7) << 3 |
                                              NearestLevel(rgba[2], 3) << 6);
            } else {
                out[0] = rgba[2];
                out[1] = rgba[1];
                out[2] = rgba[0];
            }
        }
    }
    return bits;
}
