/*
 * Wraps a Qt OpenGL widget as a drawing target. The constructor sets the requested format, and
 * MakeCurrent switches to the widget's context and records this target as the last current one.
 * The queries read the format of the context Qt actually created, or a default format while there
 * is none.
 */
#include "app/shell/CClientDC.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

CClientDC::CClientDC(QOpenGLWidget* widget, bool stereo) : m_widget(widget)
{
    if (widget != nullptr)
        widget->setFormat(RequestedFormat(stereo));
}

QSurfaceFormat CClientDC::RequestedFormat(bool stereo)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setStereo(stereo);
    return format;
}

QSurfaceFormat CClientDC::GetFormat() const
{
    const QOpenGLContext* context = m_widget != nullptr ? m_widget->context() : nullptr;
    return context != nullptr ? context->format() : QSurfaceFormat();
}

// Returns 0 on success, or noContext when the widget or its context is gone or the switch did not
// take effect.
int CClientDC::MakeCurrent()
{
    if (m_widget == nullptr || m_widget->context() == nullptr)
        return noContext;
    // Another library's target may have taken the thread since Qt made this
    // context current: a switch to the context Qt thinks current could be
    // skipped, so it is released first.
    if (QOpenGLContext::currentContext() == m_widget->context())
        m_widget->doneCurrent();
    m_widget->makeCurrent();
    if (QOpenGLContext::currentContext() != m_widget->context())
        return noContext;
    // IsCurrent checks this record as well as Qt's current context.
    SetLastCurrent(this);
    return 0;
}

bool CClientDC::IsCurrent() const
{
    return GetLastCurrent() == this && m_widget != nullptr && m_widget->context() != nullptr &&
           QOpenGLContext::currentContext() == m_widget->context();
}

unsigned int CClientDC::GetDrawBuffer(int) const
{
    return GL_COLOR_ATTACHMENT0;
}

// Counts device pixels and truncates them: a 401 by 300 widget at ratio 1.5 gives 601 by 450.
CSize CClientDC::GetSize() const
{
    if (m_widget == nullptr)
        return CSize();
    const qreal ratio = m_widget->devicePixelRatioF();
    return CSize(static_cast<int>(m_widget->width() * ratio), static_cast<int>(m_widget->height() * ratio));
}

int CClientDC::GetColorBits() const
{
    const QSurfaceFormat format = GetFormat();
    // Sums the three colour sizes, so 8 + 8 + 8 gives 24. Without a context each size is -1, and
    // the guard answers 24 instead.
    const int bits = format.redBufferSize() + format.greenBufferSize() + format.blueBufferSize();
    // Sizes Qt leaves unknown (-1): the widget's framebuffer is 8 bits a
    // component.
    return format.redBufferSize() > 0 ? bits : 24;
}

int CClientDC::GetDepthBits() const
{
    return GetFormat().depthBufferSize();
}

bool CClientDC::IsDoubleBuffered() const
{
    return GetFormat().swapBehavior() != QSurfaceFormat::SingleBuffer;
}

bool CClientDC::IsStereo() const
{
    return GetFormat().stereo();
}

CDC::GLProc CClientDC::GetProcAddress(const char* name) const
{
    const QOpenGLContext* context = m_widget != nullptr ? m_widget->context() : nullptr;
    // Null when the widget has no context, as before it is first shown.
    return context != nullptr ? reinterpret_cast<GLProc>(context->getProcAddress(name)) : nullptr;
}
