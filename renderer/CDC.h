#pragma once
// The target a renderer draws into, standing in for the device context: an
// OpenGL context with its surface (a window, or a picture in memory). The
// renderer calls OpenGL only through the entry points the target gives, so
// that targets of different GL libraries can share one process.

#include "platform/CPalette.h"
#include "platform/CSize.h"

class CDC {
public:
    using GLProc = void (*)();

    // Where each colour component sits in a pixel's bits.
    struct ColorLayout {
        int redBits = 8;
        int redShift = 0;
        int greenBits = 8;
        int greenShift = 8;
        int blueBits = 8;
        int blueShift = 16;
    };

    virtual ~CDC();

    // Makes the target's context current on the calling thread: 0, or a
    // non-zero error code.
    virtual int MakeCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    // No window: a picture in memory.
    virtual bool IsMemory() const = 0;
    // The GL name of the buffer a frame draws into for eye 0 (mono), 1
    // (left) or 2 (right).
    virtual unsigned int GetDrawBuffer(int eye) const = 0;
    // Shows what was drawn; false when that failed.
    virtual bool SwapBuffers() = 0;
    virtual CSize GetSize() const = 0;
    // Bits of red, green and blue together, and of depth.
    virtual int GetColorBits() const = 0;
    virtual ColorLayout GetColorLayout() const = 0;
    virtual int GetDepthBits() const = 0;
    virtual bool IsDoubleBuffered() const = 0;
    virtual bool IsStereo() const = 0;
    // The entry point of a GL function, or null when the context has none.
    virtual GLProc GetProcAddress(const char* name) const = 0;
    // The colours of an 8-bit target's pixel values; a picture in memory
    // keeps them as its colour table. Other targets have no use for one.
    virtual void SelectPalette(const CPalette&) {}

protected:
    CDC() = default;

    // The target that made its context current last. Targets of different
    // GL libraries share the thread's current context without their
    // libraries knowing of each other: a target is current only while it is
    // the last one made so.
    static const CDC* GetLastCurrent();
    static void SetLastCurrent(const CDC* dc);

    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};
