#pragma once
// The OpenGL renderer: holds every drawing setting and draws a display list
// with the fixed-function pipeline of the compatibility profile. Binding to
// a target (context creation, switching, swapping) is left to a subclass,
// which hands over the target's entry points: this class calls GL only
// through them, and makes no call before it has them.
//
// A frame draws the list's 3-D primitives (lines and markers unlit, then
// the lit opaque kinds, then the transparent ones, unsorted) and the 2-D
// overlay on top, for one view or the two of a stereo pair. Lines, dashes
// and dots are drawn from vertex arrays kept while the list is unchanged;
// spheres, tubes, cones and meshes are gathered into triangle arrays and
// drawn in batches; markers and texts are gathered as rectangles in window
// pixels, placed where bitmap calls from their raster positions would put
// them. Picking draws each primitive under its own name.

#include "core/GraphicsAttributes.h"
#include "renderer/CRender3D.h"
#include "renderer/CylinderTessellation.h"
#include "renderer/LineArrays.h"
#include "renderer/RasterProjection.h"
#include "renderer/SphereTessellation.h"
#include "renderer/TriangleBatch.h"
#include "renderer/ViewState.h"
#include "renderer/WindowRectBatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct GLFunctions;
class GlyphAtlas;

class CRenderGL : public CRender3D {
    PLATFORM_DECLARE_RUNTIME_CLASS(CRenderGL)

public:
    static constexpr int numLights = 4;
    static constexpr int numClipPlanes = 6;

    ~CRenderGL() override;

    const CSize& GetWindowSize() const override { return m_view.windowSize; }
    void SetWindowSize(int cx, int cy) override;
    // Ignored while the error code is set and for an extent below 1.
    void SetWindowSize(const CSize& size) override;
    void SetLocation(int, int) override {}
    // The clear colour as OpenGL keeps it, each component x 255 truncated,
    // alpha 0.
    Orlun_MolecularDataModel::Color GetBkColor() override;
    // The clear colour, and the colour of the fog.
    void SetBkColor(Orlun_MolecularDataModel::Color color) override;
    void Clear() override;

    float GetViewSize() const override { return static_cast<float>(m_view.viewSize); }
    void SetViewSize(float size) override { m_view.viewSize = size; }
    float GetZNearAdj() const override { return static_cast<float>(m_view.zNearAdj); }
    void SetZNearAdj(float percent) override { m_view.zNearAdj = percent; }
    float GetZFarAdj() const override { return static_cast<float>(m_view.zFarAdj); }
    void SetZFarAdj(float percent) override { m_view.zFarAdj = percent; }

    int GetMaxLights() const override { return numLights; }
    // Light 0 for an index out of range.
    Orlun_MolecularDataModel::LightSource GetLight(int i) const override;
    // Ignored for an index out of range, as are the clip-plane setters.
    void SetLight(int i, const Orlun_MolecularDataModel::LightSource& light) override;

    int GetMaxClipPlanes() const override { return numClipPlanes; }
    // Plane 0 for an index out of range.
    const Orlun_MolecularDataModel::Plane& GetClipPlane(int i) const override;
    void SetClipPlane(int i, const Orlun_MolecularDataModel::Plane& plane) override;
    void SetClipPlaneEnabled(int i, int on) override;
    // 0 for an index out of range.
    int GetClipPlaneEnabled(int i) const override;
    void SetClipPlaneType(int i, ClipPlaneType type) override;
    // FixedToViewer for an index out of range.
    ClipPlaneType GetClipPlaneType(int i) const override;

    int GetFog() const override { return m_fog.on ? 1 : 0; }
    void SetFog(int on) override { m_fog.on = on != 0; }
    // 1 only while side-by-side stereo is in force: hardware stereo wins.
    int GetStereo() const override { return m_view.IsSideBySide() ? 1 : 0; }
    void SetStereo(int on) override { m_view.stereo = on != 0; }
    float GetStereoAngle() const override { return static_cast<float>(m_view.stereoAngle); }
    void SetStereoAngle(float degrees) override { m_view.stereoAngle = degrees; }
    float GetLineWidth() const override { return m_lineWidth; }
    void SetLineWidth(float width) override { m_lineWidth = width; }
    float GetFontScale() const override { return m_fontScale; }
    void SetFontScale(float scale) override { m_fontScale = scale; }
    Projection GetProjection() const override { return static_cast<Projection>(m_view.projection); }
    void SetProjection(Projection projection) override { m_view.projection = projection; }
    float GetPerspectiveAngle() const override { return static_cast<float>(m_view.perspectiveAngle); }
    // Clamped to 5 .. 160 degrees.
    void SetPerspectiveAngle(float degrees) override;
    // The distance from the eye to the model centre in perspective.
    float GetViewingDistance() const override;
    int GetQuality() const override { return m_quality; }
    void SetQuality(int quality) override { m_quality = quality; }
    void GetModelMatrix(Orlun_MolecularDataModel::Matrix4x4* matrix) const override;
    void SetModelMatrix(const Orlun_MolecularDataModel::Matrix4x4* matrix) override;

    // These set up OpenGL's matrices, fog and clip planes as a frame would.
    // The inverse mappings answer 0, leaving the point as it was, when the
    // mapping has no inverse (no model matrix yet, a view without extent).
    int ModelToScreen(Orlun_MolecularDataModel::Point3d& p) override;
    int ScreenToModel(Orlun_MolecularDataModel::Point3d& p) override;
    int ModelToScreen2d(Orlun_MolecularDataModel::Point3d& p) override;
    int ScreenToModel2d(Orlun_MolecularDataModel::Point3d& p) override;

    void SetTrackBallRadius(int pixels) override { m_trackBallRadius = pixels; }
    // Draws a frame; a null list gives a cleared frame. Nothing while the
    // error code is set.
    void Render(const Orlun_MolecularDataModel::DisplayList3D* list) override;

    using CRender3D::Pick;
    // The rectangle pick in OpenGL's selection mode: draws the list again
    // under a pick matrix for rect (window pixels; a side of no extent counts
    // as one pixel), texts as filled outlines, and fills oids afresh with the
    // identifiers of what was hit, in drawing order, 0 left out, repeats
    // kept. Primitives whose bounds miss the pick volume are not drawn.
    // Side-by-side stereo picks the left view. Returns the number of
    // identifiers; 0 while the error code is set.
    int Pick(const Orlun_MolecularDataModel::DisplayList3D& list, const CRect& rect,
             Orlun_MolecularDataModel::OIDArray& oids) override;

    void SetStereoSeparationAdjFactor(float factor) override { m_view.stereoSeparationFactor = factor; }
    float GetStereoSeparationAdjFactor() const override
    {
        return static_cast<float>(m_view.stereoSeparationFactor);
    }
    void SetStereoSkewAdjFactor(float factor) override { m_view.stereoSkewFactor = factor; }
    float GetStereoSkewAdjFactor() const override { return static_cast<float>(m_view.stereoSkewFactor); }

    virtual int GetHardwareStereo() const { return m_view.hardwareStereo ? 1 : 0; }
    virtual void SetHardwareStereo(int on) { m_view.hardwareStereo = on != 0; }
    // Background, fog, lights, model matrix, perspective angle, projection,
    // quality, stereo angle and factors, stereo and view size; not the line
    // width, font scale or depth adjustments. Nothing while the error code
    // is set.
    virtual void SetGraphicsAttributes(const Orlun_MolecularDataModel::GraphicsAttributes& attributes);
    // Tells the user about the error code; nothing here.
    virtual void ReportError() {}
    // A new non-zero code is reported. While the code is not 0, drawing,
    // clearing and the window-size, background and attribute setters do
    // nothing.
    virtual void SetError(int code);
    virtual int GetIsHardwareAccelerated() const = 0;
    virtual int SwapBuffers() = 0;
    // Makes the target's context current unless it is; a failed switch sets
    // the error code, a successful one clears it.
    virtual void MakeCurrent(bool) = 0;

    int GetError() const { return m_errorCode; }

    // Fonts, kept by the binding per family (1 Helvetica, 2 Times,
    // 3 Courier, anything else Helvetica). A bitmap font serves a size
    // bucket (up to 8, 12, 16 points, larger); an outline font draws
    // glyphs one em tall. Create... make the font on first use and return
    // its first display list, 0 when it could not be made; the metrics
    // (pixels) are 0 for a font not made yet and never make one.
    virtual unsigned int CreateBitmapFont(int family, int size) = 0;
    // The character height plus the external leading: the distance between
    // lines.
    virtual int GetBitmapHeight(int family, int size) const = 0;
    virtual int GetBitmapDescent(int family, int size) const = 0;
    virtual int GetBitmapAscent(int family, int size) const = 0;
    // The text's box relative to its baseline origin, y up: lo = (0,
    // -descent), hi = (width, ascent).
    virtual void BitmapStringRectangle(int family, int size, std::string_view text,
                                       Orlun_MolecularDataModel::Point2d& lo,
                                       Orlun_MolecularDataModel::Point2d& hi) const = 0;
    // The glyphs of the bitmap font in one texture, which texts are drawn
    // from; null while the font is not made, or when its glyphs did not fit
    // in one texture (the font's lists then draw them).
    virtual GlyphAtlas* GetGlyphAtlas(int family, int size) = 0;
    virtual unsigned int CreatePolygonFont(int family) = 0;
    virtual int GetPolygonHeight(int family) const = 0;
    // The text's width and character height in pixels of the outline
    // font's size.
    virtual void MeasurePolygonString(int family, std::string_view text, CSize& size) const = 0;

protected:
    CRenderGL();

    // For the binding. Takes the target's entry points and draw buffers;
    // false, leaving the renderer without GL, when an entry point is missing.
    bool BindGL(const CDC& dc);
    // The entry points once bound, else null.
    const GLFunctions* GetGL() const { return m_gl.get(); }
    // The state every frame relies on without setting it: light 0, the
    // global ambient light, the front specular material, linear fog, the
    // blend function and the depth test. The context must be current.
    void SetFixedState();
    // Line smoothing is switched only where it is allowed.
    void SetSmoothingAllowed(bool allowed) { m_smoothingAllowed = allowed; }
    // Whether the selection pick skips what lies outside the pick volume;
    // on unless turned off (which only makes picks slower).
    void SetPickCulling(bool on) { m_pickCulling = on; }

    Orlun_MolecularDataModel::Matrix4x4 GetModelToScreenTransform() override;
    Orlun_MolecularDataModel::Matrix4x4 GetModelToScreen2dTransform() override;

    // The passes of a frame: each eye's 3-D primitives, then its overlay.
    virtual void RenderPrimitives(const Orlun_MolecularDataModel::DisplayList3D& list);
    // The overlay in pixel units: annotation texts, line segments,
    // polylines, rectangles, ellipses, text strings, text boxes and callouts
    // in list order, then the trackball; depth test, fog and lighting off.
    virtual void Do2DPrimitives(const Orlun_MolecularDataModel::DisplayList3D& list,
                                const Orlun_MolecularDataModel::Matrix4x4& s,
                                const Orlun_MolecularDataModel::Matrix4x4& inverseS);
    // The 3-D primitives under the frame transform t: the unlit kinds, then
    // the lit opaque ones, then the transparent ones; last, each callout
    // takes the window position of its location.
    virtual void Do3DPrimitives(const Orlun_MolecularDataModel::DisplayList3D& list,
                                const Orlun_MolecularDataModel::Matrix4x4& t);
    // Lighting with the enabled lights, fixed to the viewer, or flat colours.
    void EnableLighting(bool on);

    // Lines, dashed lines and dots one by one, as picking draws them.
    virtual void Line(const Orlun_MolecularDataModel::LinePrimitive& line);
    virtual void DashedLine(const Orlun_MolecularDataModel::DashedLinePrimitive& line);
    virtual void Dot(const Orlun_MolecularDataModel::DotPrimitive& dot);
    virtual void Arc(const Orlun_MolecularDataModel::ArcPrimitive& arc);
    // A solid marker of at most 8 x 8 pixels centred on its point.
    virtual void Rect2D(const Orlun_MolecularDataModel::Rect2DPrimitive& marker);
    // When drawing, the marker as a rectangle of the batch, placed from its
    // raster position under raster.
    void AddMarker(const RasterProjection& raster, const Orlun_MolecularDataModel::Rect2DPrimitive& marker);
    // Opaque spheres as the hemisphere that faces the viewer.
    virtual void Sphere(const Orlun_MolecularDataModel::SpherePrimitive& sphere, bool fast);
    virtual void Ellipsoid(const Orlun_MolecularDataModel::EllipsoidPrimitive& ellipsoid, bool fast);
    // eye: the eye in model coordinates in perspective, the direction
    // towards it in orthographic projection.
    virtual void Cylinder(const Orlun_MolecularDataModel::CylinderPrimitive& cylinder, bool fast,
                          const Orlun_MolecularDataModel::Point3d& eye);
    // One colour; opaque capped tubes as the half that faces the viewer.
    virtual void CylinderHalf(const Orlun_MolecularDataModel::CylinderPrimitive& cylinder, bool fast,
                              const Orlun_MolecularDataModel::Point3d& eye);
    virtual void Cone(const Orlun_MolecularDataModel::ConePrimitive& cone, bool fast);
    virtual void Triangle(const Orlun_MolecularDataModel::TrianglePrimitive& triangle);
    virtual void TriangleMesh(const Orlun_MolecularDataModel::TriangleMeshPrimitive& mesh);

    // Texts with the binding's fonts: bitmap glyphs at the raster position
    // when drawing, filled outlines scaled by the family's factor and the
    // size when picking. A label faces the viewer at its model position.
    virtual void Text3D(const Orlun_MolecularDataModel::Text3DPrimitive& text);
    // An annotation text at its position's x and y in overlay pixels.
    virtual void Text2D(const Orlun_MolecularDataModel::Text3DPrimitive& text);
    // A text with its baseline origin at (x, y).
    virtual void Text2D(std::string_view text, double x, double y, int family, int size,
                        const Orlun_MolecularDataModel::Color& color, unsigned int id);
    // The overlay shapes in overlay pixels (origin at the view centre, y
    // up); the text shapes place their origin, in 2-D view coordinates,
    // through the overlay transform s. An ellipse is centred on its origin
    // with its size as radii.
    virtual void LineSegment(const Orlun_MolecularDataModel::LineSegmentPrimitive& segment);
    virtual void Polyline(const Orlun_MolecularDataModel::PolylinePrimitive& polyline);
    virtual void Rectangle(const Orlun_MolecularDataModel::RectanglePrimitive& rectangle);
    virtual void Ellipse(const Orlun_MolecularDataModel::EllipsePrimitive& ellipse);
    virtual void TextString(const Orlun_MolecularDataModel::TextStringPrimitive& text,
                            const Orlun_MolecularDataModel::Matrix4x4& s,
                            const Orlun_MolecularDataModel::Matrix4x4& inverseS);
    virtual void TextBox(const Orlun_MolecularDataModel::TextBoxPrimitive& box, Orlun_MolecularDataModel::Point2d& lo,
                         Orlun_MolecularDataModel::Point2d& hi, const Orlun_MolecularDataModel::Matrix4x4& s,
                         const Orlun_MolecularDataModel::Matrix4x4& inverseS);
    virtual void TextCallout(const Orlun_MolecularDataModel::TextCalloutPrimitive& callout,
                             const Orlun_MolecularDataModel::Matrix4x4& s,
                             const Orlun_MolecularDataModel::Matrix4x4& inverseS);
    // The circle of the trackball radius around the view centre.
    virtual void TrackBall();

    // Lays out a text box's words in lines of at most width pixels from its
    // top-left corner at position (overlay pixels, y up); a word is moved to
    // the next line only when a word stands before it, and never broken.
    // Newlines (also as carriage return and line feed) end lines. lo and hi
    // receive the laid-out text's lower-left and upper-right corners
    // relative to position. Draws the words with the lists from base when
    // draw is set.
    void Text2DBox(const Orlun_MolecularDataModel::Point2d& position, std::string_view text, unsigned int base,
                   int family, int size, const Orlun_MolecularDataModel::Color& color, double width, bool draw,
                   Orlun_MolecularDataModel::Point2d& lo, Orlun_MolecularDataModel::Point2d& hi);

    // The triangles of a mesh in one batch, or as outlines when the mesh is
    // not solid. Triangles with a corner outside the vertices are skipped.
    void DrawMesh(const Orlun_MolecularDataModel::TriangleMeshPrimitive& mesh);
    // The same, each triangle named by the identifier of its first corner.
    void DrawTriangles(const Orlun_MolecularDataModel::TriangleMeshPrimitive& mesh);
    // Each corner with its normal and the material of its colour.
    void DrawOneTriangle(const Orlun_MolecularDataModel::VertexNormal& a, const Orlun_MolecularDataModel::VertexNormal& b,
                         const Orlun_MolecularDataModel::VertexNormal& c);
    // Each corner's colour and position, inside a primitive the caller opens.
    void DrawOneTriangleOutline(const Orlun_MolecularDataModel::VertexNormal& a,
                                const Orlun_MolecularDataModel::VertexNormal& b,
                                const Orlun_MolecularDataModel::VertexNormal& c);

private:
    struct FogState {
        bool on = false;
        Orlun_MolecularDataModel::Color background;
    };
    struct ClipPlaneEntry {
        bool enabled = false;
        ClipPlaneType type = FixedToViewer;
        Orlun_MolecularDataModel::Plane plane;
    };
    using ClipPlaneTable = std::array<ClipPlaneEntry, numClipPlanes>;
    struct LightTable {
        bool colorMaterial = false;
        bool lighting = false;
        std::array<Orlun_MolecularDataModel::LightSource, numLights> lights;
    };
    // Whether the batch holds eye coordinates (drawn under an identity
    // model-view) or model coordinates (drawn under the frame's).
    enum class BatchSpace { Model, Eye };

    bool CanCallGL() const { return m_gl != nullptr && m_errorCode == 0; }
    // The frame set-up of a 3-D pass: OpenGL's projection (multiplied onto
    // the current one unless loadIdentity), model-view, fog and clip planes.
    // turn: the right view of side-by-side stereo. Returns T.
    Orlun_MolecularDataModel::Matrix4x4 SetUp3D(int eye, bool loadIdentity, bool turn);
    // The overlay transform S from 2-D view coordinates to window pixels.
    Orlun_MolecularDataModel::Matrix4x4 SetUpOverlayTransform();
    // Pixel units over the whole window for drawing the overlay.
    void SetOverlayProjection();
    void ApplyClipPlanes(ClipPlaneType type);
    // Where the half tubes look from (see Cylinder).
    Orlun_MolecularDataModel::Point3d EyePoint() const;
    // 0 the fast level, 1 .. 4 quality 0, 1, 2 and any other.
    int GetLevel(bool fast) const;
    // One selection pass of a pick into buffer; the hit count, negative
    // when the buffer overflowed.
    int SelectionPass(const Orlun_MolecularDataModel::DisplayList3D& list, const CRect& rect,
                      std::vector<uint32_t>& buffer);
    // The clip volume of model-view x projection m, as six planes in model
    // coordinates, for culling the pick's 3-D primitives.
    void SetPickVolume(const Orlun_MolecularDataModel::Matrix4x4& m);
    // While a pick draws its 3-D primitives: the sphere lies wholly outside
    // the pick volume.
    bool MissesPickVolume(const Orlun_MolecularDataModel::Point3d& centre, double radius) const;
    // The same for the sphere around a segment (or a box's diagonal)
    // widened by radius.
    bool SegmentMissesPickVolume(const Orlun_MolecularDataModel::Point3d& a, const Orlun_MolecularDataModel::Point3d& b,
                                 double radius) const;
    // Window pixels (y down) to overlay pixels (origin at the view centre,
    // y up); a 2-D view coordinate to overlay pixels through s.
    Orlun_MolecularDataModel::Point2d WindowToOverlay(double x, double y) const;
    Orlun_MolecularDataModel::Point2d ToOverlay(const Orlun_MolecularDataModel::Point2d& origin,
                                                const Orlun_MolecularDataModel::Matrix4x4& s) const;
    // Sets the list base; returns the one it replaces.
    int SetListBase(unsigned int base);
    // Calls one list from base for each byte of text; nothing for base 0,
    // which a font without lists has.
    void DrawText(unsigned int base, std::string_view text);
    // The atlas a text of the font whose first list is base is drawn from:
    // null when picking, for a font without lists, or when the font has no
    // atlas (its lists then draw it).
    GlyphAtlas* DrawingAtlas(unsigned int base, int family, int size);
    // The text as rectangles of the batch, its glyphs where bitmap calls from
    // the raster position at would put them: one rectangle of its strip, or
    // one a glyph when it has none. Nothing when at is invalid.
    void AddText(GlyphAtlas& atlas, std::string_view text, const RasterPoint& at,
                 const Orlun_MolecularDataModel::Color& color);
    // Draws the gathered markers and glyphs; everything else drawn after
    // them in a pass must wait for them, as it would have in list order.
    void FlushRects();
    // The first count points of the line, in its colour and width, as a
    // primitive of the GL mode.
    void StrokeLine(const Orlun_MolecularDataModel::UnlitLinePrimitive& line, unsigned int mode, std::size_t count);
    // The filled polygon in the shape's background colour and its outline
    // in the foreground colour, as the shape's flags say.
    void FillAndOutline(const Orlun_MolecularDataModel::UnlitShapePrimitive& shape,
                        const std::vector<Orlun_MolecularDataModel::Point2d>& corners);
    // In selection mode each primitive draws under its own name.
    void LoadName(unsigned int id);
    // The triangles of a mesh, solid or as outlines; nameEach: each under
    // the identifier of its first corner.
    void DrawMeshTriangles(const Orlun_MolecularDataModel::TriangleMeshPrimitive& mesh, bool nameEach);
    TriangleBatch& Batch(BatchSpace space);
    void FlushBatch();
    void FlushBatchIfFull();

    ViewState m_view;
    FogState m_fog;
    ClipPlaneTable m_clipPlanes;
    LightTable m_lights;
    int m_quality = 0;
    float m_lineWidth = 1.6f;
    float m_fontScale = 1.0f;
    bool m_smoothingAllowed = false;
    bool m_selectionMode = false;
    bool m_pickCulling = true;
    // Set only while a pick draws its 3-D primitives.
    bool m_cullToPickVolume = false;
    std::array<std::array<double, 4>, 6> m_pickPlanes{};
    // Names loaded in the current selection pass: a bound on its hits.
    std::size_t m_namesLoaded = 0;
    // The context's list base, which only texts set.
    unsigned int m_listBase = 0;
    int m_trackBallRadius = 0;
    int m_errorCode = 0;
    std::array<SphereTessellation, 5> m_sphereTessellations;
    std::array<CylinderTessellation, 5> m_cylinderTessellations;

    std::unique_ptr<GLFunctions> m_gl;
    // The target's buffers for eye 0, 1 and 2.
    std::array<unsigned int, 3> m_drawBuffers{};
    // The model-view of the current pass, as OpenGL has it.
    Orlun_MolecularDataModel::Matrix4x4 m_modelView;
    // The current pass's projection shows nothing.
    bool m_degenerateFrame = false;
    TriangleBatch m_batch;
    BatchSpace m_batchSpace = BatchSpace::Model;
    // The last list's lines, dashes and dots, kept while it stays unchanged.
    LineArrays m_lineArrays;
    // The markers and glyphs of the current pass, and where their raster
    // positions fall in it.
    WindowRectBatch m_rects;
    RasterProjection m_raster;
};
