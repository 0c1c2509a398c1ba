/*
 * Declares ZYL_GL_FUNCTIONS, a single list of the GL entry points as X(result, name, parameters)
 * with the gl prefix left off, and expands it into the fields of GLFunctions; GLFunctions.cpp
 * expands the same list again in Load to look each name up. Because the fields and their loading
 * both come from this one list, adding or removing a function takes a single line there, and the
 * two cannot fall out of step. Every pointer starts null, so Load has to run and return true
 * before the renderer calls through gl.Name(...); a field that Load left null would be a call
 * through a null pointer.
 */
#pragma once
// The OpenGL entry points the renderer calls, taken from its target. The GL
// header only lends its types and constants: nothing here links to a GL
// library, whose functions would be another target's (or silent no-ops).

#include <GL/gl.h>

// Only declared here, because Load takes it by const reference; its definition is included in
// GLFunctions.cpp alone, so this header does not pull it in.
class CDC;

// X(result, name, parameters) for each function glName.
#define ZYL_GL_FUNCTIONS(X)                                                                                     \
    X(void, AlphaFunc, (GLenum, GLclampf))                                                                      \
    X(void, Begin, (GLenum mode))                                                                               \
    X(void, BindTexture, (GLenum, GLuint))                                                                      \
    X(void, Bitmap, (GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*))                     \
    X(void, BlendFunc, (GLenum, GLenum))                                                                        \
    X(void, CallLists, (GLsizei, GLenum, const void*))                                                          \
    X(void, Clear, (GLbitfield))                                                                                \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                                   \
    X(void, ClearDepth, (GLdouble))                                                                             \
    X(void, ClipPlane, (GLenum, const GLdouble*))                                                               \
    X(void, Color3ub, (GLubyte, GLubyte, GLubyte))                                                              \
    X(void, ColorMaterial, (GLenum, GLenum))                                                                    \
    X(void, ColorPointer, (GLint, GLenum, GLsizei, const void*))                                                \
    X(void, DeleteLists, (GLuint, GLsizei))                                                                     \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                                           \
    X(void, DepthFunc, (GLenum))                                                                                \
    X(void, Disable, (GLenum))                                                                                  \
    X(void, DisableClientState, (GLenum))                                                                       \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                               \
    X(void, DrawBuffer, (GLenum))                                                                               \
    X(void, DrawRangeElements, (GLenum, GLuint, GLuint, GLsizei, GLenum, const void*))                          \
    X(void, Enable, (GLenum))                                                                                   \
    X(void, EnableClientState, (GLenum))                                                                        \
    X(void, End, ())                                                                                            \
    X(void, EndList, ())                                                                                        \
    X(void, Finish, ())                                                                                         \
    X(void, Flush, ())                                                                                          \
    X(void, Fogf, (GLenum, GLfloat))                                                                            \
    X(void, Fogfv, (GLenum, const GLfloat*))                                                                    \
    X(void, Fogi, (GLenum, GLint))                                                                              \
    X(GLuint, GenLists, (GLsizei))                                                                              \
    X(void, GenTextures, (GLsizei, GLuint*))                                                                    \
    X(void, GetClipPlane, (GLenum, GLdouble*))                                                                  \
    X(void, GetDoublev, (GLenum, GLdouble*))                                                                    \
    X(GLenum, GetError, ())                                                                                     \
    X(void, GetFloatv, (GLenum, GLfloat*))                                                                      \
    X(void, GetIntegerv, (GLenum, GLint*))                                                                      \
    X(void, GetLightfv, (GLenum, GLenum, GLfloat*))                                                             \
    X(void, Hint, (GLenum, GLenum))                                                                             \
    X(void, InitNames, ())                                                                                      \
    X(GLboolean, IsEnabled, (GLenum))                                                                           \
    X(void, LightModelfv, (GLenum, const GLfloat*))                                                             \
    X(void, LightModeli, (GLenum, GLint))                                                                       \
    X(void, Lightfv, (GLenum, GLenum, const GLfloat*))                                                          \
    X(void, LineWidth, (GLfloat))                                                                               \
    X(void, ListBase, (GLuint))                                                                                 \
    X(void, LoadIdentity, ())                                                                                   \
    X(void, LoadMatrixd, (const GLdouble*))                                                                     \
    X(void, LoadName, (GLuint))                                                                                 \
    X(void, Materialf, (GLenum, GLenum, GLfloat))                                                               \
    X(void, Materialfv, (GLenum, GLenum, const GLfloat*))                                                       \
    X(void, MatrixMode, (GLenum))                                                                               \
    X(void, MultMatrixd, (const GLdouble*))                                                                     \
    X(void, NewList, (GLuint, GLenum))                                                                          \
    X(void, NormalPointer, (GLenum, GLsizei, const void*))                                                      \
    X(void, Ortho, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))                                \
    X(void, PixelStorei, (GLenum, GLint))                                                                       \
    X(void, PointSize, (GLfloat))                                                                               \
    X(void, PopAttrib, ())                                                                                      \
    X(void, PopMatrix, ())                                                                                      \
    X(void, PushAttrib, (GLbitfield))                                                                           \
    X(void, PushMatrix, ())                                                                                     \
    X(void, PushName, (GLuint))                                                                                 \
    X(void, RasterPos2d, (GLdouble, GLdouble))                                                                  \
    X(void, RasterPos3fv, (const GLfloat*))                                                                     \
    X(GLint, RenderMode, (GLenum))                                                                              \
    X(void, Scaled, (GLdouble, GLdouble, GLdouble))                                                             \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                          \
    X(void, SelectBuffer, (GLsizei, GLuint*))                                                                   \
    X(void, ShadeModel, (GLenum))                                                                               \
    X(void, TexCoordPointer, (GLint, GLenum, GLsizei, const void*))                                             \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))           \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                             \
    X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))        \
    X(void, Translated, (GLdouble, GLdouble, GLdouble))                                                         \
    X(void, Translatef, (GLfloat, GLfloat, GLfloat))                                                            \
    X(void, Vertex2d, (GLdouble, GLdouble))                                                                     \
    X(void, Vertex2f, (GLfloat, GLfloat))                                                                       \
    X(void, Vertex3fv, (const GLfloat*))                                                                        \
    X(void, VertexPointer, (GLint, GLenum, GLsizei, const void*))                                               \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// A plain aggregate of function pointers, one for each list entry and named like the GL function
// without its gl prefix, so gl.Clear(...) calls glClear through the pointer. Copying it copies the
// pointers only, in list order, and carries no other state.
struct GLFunctions {
// Each entry becomes result (GLAPIENTRY* name) parameters = nullptr;. For example, X(GLuint,
// GenLists, (GLsizei)) gives GLuint (GLAPIENTRY* GenLists)(GLsizei) = nullptr;. The list keeps its
// own parentheses around the parameters, so a parameter list containing commas passes through the
// macro as one argument. GLAPIENTRY gives each pointer the calling convention that the GL header
// declares its functions with.
#define ZYL_GL_POINTER(result, name, parameters) result(GLAPIENTRY* name) parameters = nullptr;
    // The helper macro is undefined straight after, so GLFunctions.cpp can define its own
    // expansion of the same list without a clash.
    ZYL_GL_FUNCTIONS(ZYL_GL_POINTER)
#undef ZYL_GL_POINTER

    // Takes every entry point from the target; false when one is missing.
    bool Load(const CDC& dc);
};
