/*
 * Binds the OpenGL renderer to a CDC target and keeps state derived from that target. Create must
 * run first: it makes the target's context current and binds the GL entry points. It then records
 * buffering, acceleration, smoothing, an 8-bit palette and stereo before fixing the GL state, and
 * the other methods check m_dc or rely on that binding. Font requests go to the FontCache member:
 * creation runs in the current context, and measurements are read from cached metrics and
 * advances. Errors flow from MakeCurrent into SetError and out through the process-wide hook in
 * ReportError.
 */
#include "renderer/CRenderWGL.h"

#include "renderer/CDC.h"
#include "renderer/GLFunctions.h"

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRenderWGL, CRenderGL, "CRenderWGL", 0)

int CRenderWGL::m_disableAcceleration = 1;
int CRenderWGL::m_enableHardwareStereo = 0;

namespace {

// The system's own colours of an 8-bit display, where its palette keeps them.
struct FixedColor {
    int index;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
// Twelve entries written over the computed palette, only for a 3-3-2 layout; each index is a
// palette slot from 0 to 255.
constexpr FixedColor systemColors[] = {
    {3, 128, 0, 0},     {24, 0, 128, 0},     {27, 128, 128, 0},   {64, 0, 0, 128},
    {67, 128, 0, 128},  {88, 0, 128, 128},   {173, 192, 192, 192}, {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
};

} // namespace

CRenderWGL::~CRenderWGL()
{
    // The lists can only be deleted in a current context; when MakeCurrent returns nonzero the
    // fonts are left unreleased.
    if (m_dc != nullptr && GetGL() != nullptr && m_dc->MakeCurrent() == 0)
        m_fonts.Release(*GetGL());
}

CRenderWGL::ErrorHook& CRenderWGL::ErrorHookSlot()
{
    // A function-local static is built on first use, so SetErrorHook works even when called during
    // another translation unit's static initialisation.
    static ErrorHook hook;
    return hook;
}

int CRenderWGL::Create(CDC* dc, int doubleBuffered, int, int, int)
{
    if (dc == nullptr || m_dc != nullptr)
        return 0;
    // The context is made current before binding and before the GL calls below, such as
    // GetIntegerv and SetFixedState, which act on the current context.
    if (dc->MakeCurrent() != 0 || !BindGL(*dc))
        return 0;
    // m_dc is set only after both checks pass, so a failed Create leaves the renderer unbound and
    // a later Create may try again.
    m_dc = dc;
    const bool memory = dc->IsMemory();
    m_doubleBuffered = doubleBuffered != 0 && !memory && dc->IsDoubleBuffered() ? 1 : 0;
    // Pictures in memory are always drawn in software.
    m_hardwareAccelerated = !memory && m_disableAcceleration == 0 ? 1 : 0;
    // Smoothing is allowed only above 8 colour bits.
    SetSmoothingAllowed(dc->GetColorBits() > 8);
    CreateRGBPalette();
    if (dc->IsStereo()) {
        GLint stereo = 0;
        // The context's own answer decides stereo, not the format's request alone; a result of 0
        // turns it off.
        GetGL()->GetIntegerv(GL_STEREO, &stereo);
        SetHardwareStereo(stereo);
    }
    SetFixedState();
    return 1;
}

int CRenderWGL::IsHardwareStereoAvailable(const CDC* dc)
{
    return dc != nullptr && !dc->IsMemory() && dc->IsStereo() && dc->IsDoubleBuffered() ? 1 : 0;
}

void CRenderWGL::MakeCurrent(bool)
{
    if (m_dc == nullptr || m_dc->IsCurrent())
        return;
    // Skipped when already current; otherwise the target's result code, 0 on success, goes to
    // SetError, where the font creators read it back through GetError.
    SetError(m_dc->MakeCurrent());
}

int CRenderWGL::SwapBuffers()
{
    return m_dc != nullptr && m_dc->SwapBuffers() ? 1 : 0;
}

void CRenderWGL::ReportError()
{
    const ErrorHook& hook = ErrorHookSlot();
    if (GetError() == 0 || !hook)
        return;
    // The double cast prints the code as unsigned: with a 32-bit int, -1 shows as 4294967295.
    hook("Error", "WGL Error Code " + std::to_string(static_cast<unsigned long>(static_cast<unsigned int>(GetError()))));
}

void CRenderWGL::CreateRGBPalette()
{
    // Called only from Create after m_dc is set, so m_dc is non-null here.
    if (m_dc->GetColorBits() != 8)
        return;
    const CDC::ColorLayout layout = m_dc->GetColorLayout();
    std::vector<PALETTEENTRY> entries(256);
    for (int i = 0; i < 256; ++i) {
        // Example for the 3-3-2 layout, index 83: red 83 & 7 = 3 gives 109, green (83 >> 3) & 7 =
        // 2 gives 73, blue (83 >> 6) & 3 = 1 gives 85.
        entries[i].peRed = static_cast<uint8_t>(ComponentFromIndex(i, layout.redBits, layout.redShift));
        entries[i].peGreen = static_cast<uint8_t>(ComponentFromIndex(i, layout.greenBits, layout.greenShift));
        entries[i].peBlue = static_cast<uint8_t>(ComponentFromIndex(i, layout.blueBits, layout.blueShift));
    }
    const bool is332 = layout.redBits == 3 && layout.redShift == 0 && layout.greenBits == 3 &&
                       layout.greenShift == 3 && layout.blueBits == 2 && layout.blueShift == 6;
    // Only the 3-3-2 layout gets the fixed entries; other 8-bit layouts keep the computed colours.
    if (is332)
        for (const FixedColor& fixed : systemColors)
            entries[fixed.index] = PALETTEENTRY{fixed.red, fixed.green, fixed.blue, 0};
    // The palette lives in m_palette so GetPalette can hand it out for the renderer's lifetime.
    m_palette.emplace(std::move(entries));
    m_dc->SelectPalette(*m_palette);
}

int CRenderWGL::ComponentFromIndex(int index, int bits, int shift)
{
    // Each table spreads its levels evenly from 0 to 255; a width outside 1 to 3 yields 0.
    static constexpr int oneBit[] = {0, 255};
    static constexpr int twoBits[] = {0, 85, 170, 255};
    static constexpr int threeBits[] = {0, 36, 73, 109, 146, 182, 219, 255};
    const int value = index >> shift;
    switch (bits) {
    case 1:
        return oneBit[value & 1];
    case 2:
        return twoBits[value & 3];
    case 3:
        return threeBits[value & 7];
    default:
        return 0;
    }
}

// ---- Fonts ----

unsigned int CRenderWGL::CreateBitmapFont(int family, int size)
{
    MakeCurrent(true);
    // MakeCurrent may have failed, and GetError then carries its code; 0 is returned as no font in
    // that case or when GL is unbound.
    if (GetGL() == nullptr || GetError() != 0)
        return 0;
    return m_fonts.CreateBitmapFont(*GetGL(), family, size, GetFontScale()).base;
}

GlyphAtlas* CRenderWGL::GetGlyphAtlas(int family, int size)
{
    GlyphAtlas& atlas = m_fonts.GetBitmapFont(family, size).atlas;
    // Null when the atlas has no texture, as before CreateBitmapFont for this family and size or
    // after that creation failed.
    return atlas.GetTexture() != 0 ? &atlas : nullptr;
}

int CRenderWGL::GetBitmapHeight(int family, int size) const
{
    const FontCache::Entry& font = m_fonts.GetBitmapFont(family, size);
    // Line spacing is the glyph height plus the external leading, whereas the rectangle, ascent
    // and descent leave the leading out.
    return font.metrics.GetHeight() + font.metrics.externalLeading;
}

int CRenderWGL::GetBitmapDescent(int family, int size) const
{
    return m_fonts.GetBitmapFont(family, size).metrics.descent;
}

int CRenderWGL::GetBitmapAscent(int family, int size) const
{
    return m_fonts.GetBitmapFont(family, size).metrics.ascent;
}

namespace {

int TextWidth(const FontCache::Entry& font, std::string_view text)
{
    int width = 0;
    // The cast to uint8_t keeps characters above 127 in 128..255 instead of giving negative
    // indexes.
    for (const char c : text)
        width += font.advances[static_cast<uint8_t>(c)];
    return width;
}

} // namespace

void CRenderWGL::BitmapStringRectangle(int family, int size, std::string_view text, Orlun_MolecularDataModel::Point2d& lo,
                                       Orlun_MolecularDataModel::Point2d& hi) const
{
    const FontCache::Entry& font = m_fonts.GetBitmapFont(family, size);
    const int descent = font.metrics.descent;
    // The baseline is y = 0: with height 16 and descent 4 the box runs from y = -4 to 12, and from
    // x = 0 to the summed advances.
    lo = Orlun_MolecularDataModel::Point2d(0.0, -descent);
    hi = Orlun_MolecularDataModel::Point2d(TextWidth(font, text), font.metrics.GetHeight() - descent);
}

unsigned int CRenderWGL::CreatePolygonFont(int family)
{
    MakeCurrent(true);
    if (GetGL() == nullptr || GetError() != 0)
        return 0;
    return m_fonts.CreatePolygonFont(*GetGL(), family).base;
}

int CRenderWGL::GetPolygonHeight(int family) const
{
    const FontCache::Entry& font = m_fonts.GetPolygonFont(family);
    return font.metrics.GetHeight() + font.metrics.externalLeading;
}

void CRenderWGL::MeasurePolygonString(int family, std::string_view text, CSize& size) const
{
    const FontCache::Entry& font = m_fonts.GetPolygonFont(family);
    // The height here leaves out the external leading that GetPolygonHeight adds.
    size = CSize(TextWidth(font, text), font.metrics.GetHeight());
}
