#pragma once
// Test support: a renderer bound to an off-screen picture, set up as a view
// would be (identity model matrix, black background, one white light from
// the viewer), and the picture's pixels addressed from the top left as the
// window is.

#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"
#include "renderer/GLFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace OffscreenScene {

// Lit a pixel unless it is black.
inline bool IsLit(int r, int g, int b)
{
    return r != 0 || g != 0 || b != 0;
}

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Each channel within tol of the expected value (0 .. 255 scale).
inline void ExpectPixelNear(const Pixel& actual, double r, double g, double b, double tol)
{
    EXPECT_NEAR(actual.r, r, tol) << "red of " << actual;
    EXPECT_NEAR(actual.g, g, tol) << "green of " << actual;
    EXPECT_NEAR(actual.b, b, tol) << "blue of " << actual;
}

// Renderer: CRenderWGL, or a test's subclass of it.
template <typename Renderer>
class BasicScene {
public:
    BasicScene(int width, int height)
    {
        EXPECT_TRUE(dc.Create(width, height));
        EXPECT_EQ(renderer.Create(&dc, 0, 0, 24, 16), 1);
        renderer.SetWindowSize(width, height);
        const Orlun_MolecularDataModel::Matrix4x4 identity(Orlun_MolecularDataModel::Matrix4x4::IdentityMatrix);
        renderer.SetModelMatrix(&identity);
        renderer.SetLight(0, Orlun_MolecularDataModel::LightSource(Orlun_MolecularDataModel::Point3d(0, 0, 1),
                                                                     Orlun_MolecularDataModel::Color::White(), true));
        EXPECT_TRUE(gl.Load(dc));
    }

    int Width() const { return dc.GetSize().cx; }
    int Height() const { return dc.GetSize().cy; }

    // x right, y down from the top left.
    Pixel At(int x, int y) const
    {
        const uint8_t* p = &dc.GetPixels()[4 * (static_cast<size_t>(Height() - 1 - y) * Width() + x)];
        return Pixel{p[0], p[1], p[2]};
    }

    int Count(const std::function<bool(const Pixel&)>& test) const
    {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    // Pixels that differ from the (black) background.
    int CountLit() const
    {
        return Count([](const Pixel& p) { return IsLit(p.r, p.g, p.b); });
    }

    // The mean of the lit pixels' centres, in window pixels.
    void LitCentroid(double& x, double& y) const
    {
        double sx = 0.0, sy = 0.0;
        int n = 0;
        for (int j = 0; j < Height(); ++j)
            for (int i = 0; i < Width(); ++i)
                if (const Pixel p = At(i, j); IsLit(p.r, p.g, p.b)) {
                    sx += i + 0.5;
                    sy += j + 0.5;
                    ++n;
                }
        x = n > 0 ? sx / n : NAN;
        y = n > 0 ? sy / n : NAN;
    }

    // The window position of a model point.
    Orlun_MolecularDataModel::Point3d ToScreen(const Orlun_MolecularDataModel::Point3d& p)
    {
        Orlun_MolecularDataModel::Point3d q = p;
        renderer.ModelToScreen(q);
        return q;
    }

    // The OpenGL error left by what ran, as the renderer's own context has it.
    GLenum Error()
    {
        dc.MakeCurrent();
        return gl.GetError();
    }

    COffscreenDC dc;
    Renderer renderer;
    GLFunctions gl;
};

using Scene = BasicScene<CRenderWGL>;

} // namespace OffscreenScene
