#pragma once
// The renderer the application creates for its views and pictures: binds
// the OpenGL renderer to a target (CDC), whose context it makes current and
// whose buffers it swaps.

#include "renderer/CRenderGL.h"

class CRenderWGL : public CRenderGL {
    PLATFORM_DECLARE_RUNTIME_CLASS(CRenderWGL)

public:
    CRenderWGL() = default;
    ~CRenderWGL() override = default;

    // Binds to the target, once: 1 on success, 0 when the target is null or
    // already bound, its context cannot be made current or lacks an entry
    // point. A target that cannot swap makes the renderer single-buffered.
    // The last three arguments are not used.
    int Create(CDC* dc, int doubleBuffered, int, int, int) override;

    int IsDoubleBuffered() const override { return m_doubleBuffered; }
    int GetIsHardwareAccelerated() const override { return m_hardwareAccelerated; }
    void MakeCurrent(bool) override;
    int SwapBuffers() override;

private:
    // The target stays its owner's.
    CDC* m_dc = nullptr;
    int m_doubleBuffered = 0;
    int m_hardwareAccelerated = 0;
};
