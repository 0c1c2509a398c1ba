#pragma once
// A target without a display: an OSMesa context (software rendering) drawing
// into a picture of its own, RGBA bytes, rows from the bottom up. It is
// single-buffered: a frame is in the picture once the renderer has finished.
//
// As the memory target of a bitmap it also hands out the picture as a
// device-independent bitmap of 32, 24 or 8 bits a pixel. The 8-bit picture
// is drawn on the 3-3-2 layout (red in the low three bits, blue in the top
// two): each pixel value holds its colour's nearest levels, and the palette
// the renderer selects becomes the bitmap's colour table.

#include "renderer/CDC.h"

#include <cstdint>
#include <string>
#include <vector>

class COffscreenDC : public CDC {
public:
    COffscreenDC() = default;
    ~COffscreenDC() override;

    // Creates the context and its picture. False, with nothing created, when
    // either extent is below 1 or above what the context can draw (OSMesa
    // would accept those and write past the picture), the bitmap depth is
    // not 32, 24 or 8, or the context fails.
    bool Create(int width, int height, int bitsPerPixel = 32);
    // Why the software rasteriser could not be opened: empty once it was.
    static std::string GetLibraryError();

    // The picture: 4 bytes a pixel, the bottom row first; empty before Create.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    // The picture as the bits of a device-independent bitmap: the bottom row
    // first, each row padded to 4 bytes; 32 bits blue, green, red, 0;
    // 24 bits blue, green, red; 8 bits a 3-3-2 value.
    std::vector<uint8_t> GetBitmapBits() const;
    // The 8-bit picture's colour table, once a renderer selected its palette.
    const CPalette& GetColorTable() const { return m_colorTable; }

    int MakeCurrent() override;
    bool IsCurrent() const override;
    bool IsMemory() const override { return true; }
    unsigned int GetDrawBuffer(int eye) const override;
    bool SwapBuffers() override;
    CSize GetSize() const override { return m_size; }
    int GetColorBits() const override;
    ColorLayout GetColorLayout() const override;
    int GetDepthBits() const override;
    bool IsDoubleBuffered() const override { return false; }
    bool IsStereo() const override { return false; }
    GLProc GetProcAddress(const char* name) const override;
    void SelectPalette(const CPalette& palette) override;

private:
    // An OSMesaContext, kept opaque so that users need no GL header.
    void* m_context = nullptr;
    std::vector<uint8_t> m_pixels;
    CSize m_size;
    int m_bitsPerPixel = 32;
    CPalette m_colorTable;
};
