#pragma once
// The target of a window: the OpenGL context of a Qt widget. The widget asks
// for a compatibility-profile 2.1 context with 24 depth bits, double-buffered
// (and with stereo buffers when asked, which Qt's widgets and most displays
// do not give); the renderer draws in the widget's paintGL into the
// framebuffer object the widget binds, and Qt shows it afterwards.

#include "renderer/CDC.h"

#include <QPointer>
#include <QSurfaceFormat>

class QOpenGLWidget;

class CClientDC : public CDC {
public:
    // The code a refused switch reports: the widget has no context (it was
    // never shown, or is gone).
    static constexpr int noContext = 2000;

    // Sets the widget's format: call before the widget is first shown. The
    // widget stays its owner's.
    explicit CClientDC(QOpenGLWidget* widget, bool stereo = false);

    static QSurfaceFormat RequestedFormat(bool stereo);

    int MakeCurrent() override;
    bool IsCurrent() const override;
    bool IsMemory() const override { return false; }
    // The widget's framebuffer object has one colour attachment: every eye
    // draws there.
    unsigned int GetDrawBuffer(int eye) const override;
    // Qt swaps once paintGL returns.
    bool SwapBuffers() override { return true; }
    CSize GetSize() const override;
    int GetColorBits() const override;
    ColorLayout GetColorLayout() const override { return ColorLayout{}; }
    int GetDepthBits() const override;
    bool IsDoubleBuffered() const override;
    bool IsStereo() const override;
    GLProc GetProcAddress(const char* name) const override;

private:
    QSurfaceFormat GetFormat() const;

    QPointer<QOpenGLWidget> m_widget;
};
