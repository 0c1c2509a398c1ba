#pragma once
// A target without a display: an OSMesa context (software rendering) drawing
// into a picture of its own, RGBA bytes, rows from the bottom up. It is
// single-buffered: a frame is in the picture once the renderer has finished.

#include "renderer/CDC.h"

#include <cstdint>
#include <vector>

class COffscreenDC : public CDC {
public:
    COffscreenDC() = default;
    ~COffscreenDC() override;

    // Creates the context and its picture. False, with nothing created, when
    // either extent is below 1 or above what the context can draw (OSMesa
    // would accept those and write past the picture), or the context fails.
    bool Create(int width, int height);

    // The picture: 4 bytes a pixel, the bottom row first; empty before Create.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }

    int MakeCurrent() override;
    bool IsCurrent() const override;
    unsigned int GetDrawBuffer(int eye) const override;
    bool SwapBuffers() override;
    CSize GetSize() const override { return m_size; }
    int GetColorBits() const override;
    int GetDepthBits() const override;
    bool IsDoubleBuffered() const override { return false; }
    bool IsStereo() const override { return false; }
    GLProc GetProcAddress(const char* name) const override;

private:
    // An OSMesaContext, kept opaque so that users need no GL header.
    void* m_context = nullptr;
    std::vector<uint8_t> m_pixels;
    CSize m_size;
};
