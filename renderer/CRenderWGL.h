#pragma once
// The renderer the application creates for its views and pictures: binds
// the OpenGL renderer to a target (CDC), whose context it makes current and
// whose buffers it swaps, and keeps the fonts that texts are drawn with.
//
// A picture in memory is drawn single-buffered in software; a window in
// software too while acceleration is disabled (the initial setting), and
// with colour material tracking otherwise. The target must outlive the
// renderer.

#include "renderer/CRenderGL.h"
#include "renderer/FontCache.h"

#include <functional>
#include <optional>
#include <string>

class CRenderWGL : public CRenderGL {
    PLATFORM_DECLARE_RUNTIME_CLASS(CRenderWGL)

public:
    // Shows a message to the user: the program sets it at start.
    using ErrorHook = std::function<void(const std::string& title, const std::string& text)>;

    CRenderWGL() = default;
    // Deletes the fonts' lists while the target's context can still be made
    // current.
    ~CRenderWGL() override;

    // Binds to the target, once: 1 on success, 0 when the target is null or
    // already bound, its context cannot be made current or lacks an entry
    // point. A target in memory, or one that cannot swap, makes the renderer
    // single-buffered; an 8-bit target gets the palette of its colour
    // layout. The last three arguments are not used.
    int Create(CDC* dc, int doubleBuffered, int, int, int) override;
    CPalette* GetPalette() override { return m_palette ? &*m_palette : nullptr; }

    int IsDoubleBuffered() const override { return m_doubleBuffered; }
    // Whether the target offers quad-buffered stereo: a stereo format that
    // is double-buffered. Never for a target in memory.
    int IsHardwareStereoAvailable() override { return IsHardwareStereoAvailable(m_dc); }
    static int IsHardwareStereoAvailable(const CDC* dc);
    int GetIsHardwareAccelerated() const override { return m_hardwareAccelerated; }
    void MakeCurrent(bool) override;
    int SwapBuffers() override;
    // Shows "WGL Error Code " and the error code through the error hook,
    // titled "Error"; nothing while the code is 0 or no hook is set.
    void ReportError() override;

    // Process-wide switches read by renderers created later: software
    // drawing for windows (initially on), quad-buffered stereo.
    static int GetDisableAcceleration() { return m_disableAcceleration; }
    static void SetDisableAcceleration(int on) { m_disableAcceleration = on; }
    static int GetEnableHardwareStereo() { return m_enableHardwareStereo; }
    static void SetEnableHardwareStereo(int on) { m_enableHardwareStereo = on; }
    static void SetErrorHook(ErrorHook hook) { ErrorHookSlot() = std::move(hook); }

    // The fonts: a bitmap font is made at its size bucket's nominal size
    // times the font scale in force then, and keeps that size.
    unsigned int CreateBitmapFont(int family, int size) override;
    GlyphAtlas* GetGlyphAtlas(int family, int size) override;
    int GetBitmapHeight(int family, int size) const override;
    int GetBitmapDescent(int family, int size) const override;
    int GetBitmapAscent(int family, int size) const override;
    void BitmapStringRectangle(int family, int size, std::string_view text, Orlun_MolecularDataModel::Point2d& lo,
                               Orlun_MolecularDataModel::Point2d& hi) const override;
    unsigned int CreatePolygonFont(int family) override;
    int GetPolygonHeight(int family) const override;
    void MeasurePolygonString(int family, std::string_view text, CSize& size) const override;

private:
    // The palette of an 8-bit target: each index's components by the
    // target's colour layout, with the system's colours in 12 entries of
    // the 3-3-2 layout; the target takes it (a picture as its colour
    // table). Nothing for other targets.
    void CreateRGBPalette();
    // The component value of a palette index: bits 1 to 3 wide at shift.
    static int ComponentFromIndex(int index, int bits, int shift);
    static ErrorHook& ErrorHookSlot();

    static int m_disableAcceleration;
    static int m_enableHardwareStereo;

    // The target stays its owner's.
    CDC* m_dc = nullptr;
    std::optional<CPalette> m_palette;
    int m_doubleBuffered = 0;
    FontCache m_fonts;
    int m_hardwareAccelerated = 0;
};
