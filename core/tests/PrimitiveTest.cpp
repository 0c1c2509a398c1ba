// Behaviour of the vertices and the 3-D and overlay primitives apart from
// their stored forms.

#include "core/ArcPrimitive.h"
#include "core/CylinderPrimitive.h"
#include "core/LineSegmentPrimitive.h"
#include "core/Matrix4x4.h"
#include "core/PolylinePrimitive.h"
#include "core/SpherePrimitive.h"
#include "core/TextStringPrimitive.h"
#include "core/TrianglePrimitive.h"
#include "core/UnlitShapePrimitive.h"
#include "core/Vertex.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Orlun_MolecularDataModel;

namespace {

using PointExpectations::ExpectPointNear;

} // namespace

TEST(PrimitiveTest, VertexEqualityIgnoresAlpha)
{
    // Equality looks at position and the red, green and blue channels; alpha 0 against 200 still
    // compares equal.
    EXPECT_EQ(Vertex(Point3d(1, 2, 3), Color(1, 2, 3, 0)), Vertex(Point3d(1, 2, 3), Color(1, 2, 3, 200)));
    EXPECT_NE(Vertex(Point3d(1, 2, 3), Color(1, 2, 3)), Vertex(Point3d(1, 2, 3), Color(1, 2, 4)));
    EXPECT_NE(Vertex(Point3d(1, 2, 3), Color(1, 2, 3)), Vertex(Point3d(1, 2, 4), Color(1, 2, 3)));
    EXPECT_NE(VertexNormal(Point3d(), Point3d(0, 0, 1), Color()), VertexNormal(Point3d(), Point3d(0, 1, 0), Color()));

    VertexNormal v(Point3d(), Point3d(0, 3, 4), Color());
    // Normalize scales the normal to unit length: (0, 3, 4) has length 5, giving (0, 0.6, 0.8).
    v.Normalize();
    ExpectPointNear(v.GetNormal(), Point3d(0, 0.6, 0.8));
}

TEST(PrimitiveTest, TriangleEqualityIgnoresColourAndID)
{
    const TrianglePrimitive a(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), Point3d(1, 1, 1), Color::Red(), 1);
    const TrianglePrimitive b(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), Point3d(1, 1, 1), Color::Blue(), 2);
    const TrianglePrimitive c(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), Point3d(1, 1, 0), Color::Red(), 1);
    // a and b differ only in colour and ID; c differs in its fourth point, which does take part in
    // equality.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(PrimitiveTest, RadiusIsNarrowedToFloat)
{
    SpherePrimitive s;
    s.SetRadius(0.1);
    // The radius is held as a float, so 0.1 comes back as its nearest float widened to double,
    // through both the setter and the constructor.
    EXPECT_EQ(s.GetRadius(), 0.10000000149011612);
    EXPECT_EQ(SpherePrimitive(Point3d(), 0.1, Color(), 0).GetRadius(), 0.10000000149011612);
}

TEST(PrimitiveTest, CylinderIDsAndCap)
{
    CylinderPrimitive c;
    // A default cylinder is capped.
    EXPECT_TRUE(c.GetIsCapped());
    c.SetEnd1ID(3);
    // SetID after SetEnd1ID(3) leaves both end IDs at 7, so it overwrites them; set end IDs after
    // the ID.
    c.SetID(7);
    EXPECT_EQ(c.GetID(), 7u);
    EXPECT_EQ(c.GetEnd1ID(), 7u);
    EXPECT_EQ(c.GetEnd2ID(), 7u);

    c.SetIsCapped(false);
    // Both the copy constructor and assignment carry the cap flag.
    const CylinderPrimitive copy(c);
    EXPECT_FALSE(copy.GetIsCapped());
    CylinderPrimitive assigned;
    assigned = c;
    EXPECT_FALSE(assigned.GetIsCapped());

    // The constructor keeps the ID and the two end IDs distinct.
    const CylinderPrimitive ends(Point3d(), Color(), Point3d(), Color(), 1.0, 4, 5, 6);
    EXPECT_EQ(ends.GetID(), 4u);
    EXPECT_EQ(ends.GetEnd1ID(), 5u);
    EXPECT_EQ(ends.GetEnd2ID(), 6u);
}

TEST(PrimitiveTest, CylinderMoves)
{
    CylinderPrimitive c(Point3d(1, 0, 0), Color(), Point3d(2, 0, 0), Color(), 1.0, 1);
    // A 90 degree turn about z through the origin takes (1, 0, 0) to (0, 1, 0) and (2, 0, 0) to
    // (0, 2, 0).
    c.Rotate(Point3d(0, 0, 1), 90.0);
    ExpectPointNear(c.GetEnd1(), Point3d(0, 1, 0));
    ExpectPointNear(c.GetEnd2(), Point3d(0, 2, 0));

    // About the line through (0, 1, 0) along z the end there stays put.
    c.Rotate(Point3d(0, 0, 1), Point3d(0, 1, 0), 180.0);
    ExpectPointNear(c.GetEnd1(), Point3d(0, 1, 0));
    // End2 sits one unit from the pivot along y, so the half turn brings (0, 2, 0) to (0, 0, 0).
    ExpectPointNear(c.GetEnd2(), Point3d(0, 0, 0));

    c.Translate(Point3d(1, 1, 1));
    ExpectPointNear(c.GetEnd1(), Point3d(1, 2, 1));
    ExpectPointNear(c.GetEnd2(), Point3d(1, 1, 1));

    Matrix4x4 scale(Matrix4x4::IdentityMatrix);
    scale.SetScale(2.0);
    // Scaling by 2 moves (1, 2, 1) to (2, 4, 2), while the radius stays 1.0.
    c.Transform(scale);
    ExpectPointNear(c.GetEnd1(), Point3d(2, 4, 2));
    EXPECT_EQ(c.GetRadius(), 1.0);
}

TEST(PrimitiveTest, ArcPoints)
{
    // With zero segments the arc holds only its start point.
    const ArcPrimitive none(Point3d(), Point3d(0, 0, 1), Point3d(1, 0, 0), 90.0, 0, Color(), 1, 1);
    ASSERT_EQ(none.GetNumPoints(), 1);
    EXPECT_EQ(none.GetPointAt(0), Point3d(1, 0, 0));

    // Centred at (1, 1, 0): 90 degrees in three steps of 30.
    const ArcPrimitive arc(Point3d(1, 1, 0), Point3d(0, 0, 1), Point3d(2, 1, 0), 90.0, 3, Color(), 1, 1);
    // Three segments give four points, each step 90 / 3 = 30 degrees, counterclockwise about z
    // from the start point.
    ASSERT_EQ(arc.GetNumPoints(), 4);
    for (int i = 0; i < 4; ++i) {
        // Point i lies i · 30 degrees (i·π/6) around the centre from the start direction (1, 0,
        // 0).
        const double a = i * std::numbers::pi / 6.0;
        ExpectPointNear(arc.GetPointAt(i), Point3d(1 + std::cos(a), 1 + std::sin(a), 0));
    }

    // The setters do not recompute the points.
    ArcPrimitive changed = arc;
    changed.SetAngle(180.0);
    changed.SetNumSegments(6);
    EXPECT_EQ(changed.GetNumPoints(), 4);
}

TEST(PrimitiveTest, LineSegmentKeepsTwoPoints)
{
    LineSegmentPrimitive segment(Color::Red(), 1, 1);
    EXPECT_TRUE(segment.GetPoints().empty());

    // Only the first two points are kept: (1, 1) and (2, 2).
    segment.SetPoints({Point2d(1, 1), Point2d(2, 2), Point2d(3, 3), Point2d(4, 4), Point2d(5, 5)});
    ASSERT_EQ(segment.GetPoints().size(), 2u);
    EXPECT_EQ(segment.GetPoints()[1], Point2d(2, 2));

    // Fewer than two points leave the segment as it was.
    segment.SetPoints({Point2d(9, 9)});
    // One point or none leaves the stored pair unchanged.
    segment.SetPoints({});
    ASSERT_EQ(segment.GetPoints().size(), 2u);
    EXPECT_EQ(segment.GetPoints()[0], Point2d(1, 1));

    // Through the base class, and from its own array.
    UnlitLinePrimitive& base = segment;
    // The argument is the very array being replaced; through the base reference the call still
    // leaves (1, 1) first.
    base.SetPoints(segment.GetPoints());
    EXPECT_EQ(segment.GetPoints()[0], Point2d(1, 1));

    PolylinePrimitive polyline(Color::Red(), 1, 1);
    polyline.SetPoints({Point2d(1, 1), Point2d(2, 2), Point2d(3, 3)});
    // The polyline keeps all three points, also when handed its own array.
    polyline.SetPoints(polyline.GetPoints());
    EXPECT_EQ(polyline.GetPoints().size(), 3u);
}

TEST(PrimitiveTest, OverlayDefaults)
{
    // A default overlay shape is outlined in white with width 1, unfilled, and has a white
    // background.
    const UnlitShapePrimitive shape;
    EXPECT_TRUE(shape.GetIsOutlined());
    EXPECT_EQ(shape.GetForegroundColor(), Color::White());
    EXPECT_EQ(shape.GetOutlineWidth(), 1);
    EXPECT_FALSE(shape.GetIsFilled());
    EXPECT_EQ(shape.GetBackgroundColor(), Color::White());

    const UnlitLinePrimitive line;
    EXPECT_EQ(line.GetColor(), Color::White());
    EXPECT_EQ(line.GetWidth(), 1);

    // This constructor leaves the text empty, the font Helvetica at size 8, and the cursor hidden.
    const TextStringPrimitive text(Point2d(1, 2), true, Color(), 1, false, Color(), 3);
    EXPECT_EQ(text.GetTextString(), "");
    EXPECT_EQ(text.GetFontFamily(), TextPrimitive::Helvetica);
    EXPECT_EQ(text.GetFontSize(), 8);
    EXPECT_FALSE(text.GetShowCursor());
}

TEST(PrimitiveTest, FontFamilyByFaceName)
{
    struct Case {
        const char* face;
        TextPrimitive::FontFamily family;
    };
    // Face names match case-sensitively, so "TIMES", unknown names and "" all give Helvetica.
    for (const Case& c : {Case{"Times", TextPrimitive::Times}, Case{"Courier", TextPrimitive::Courier},
                          Case{"TIMES", TextPrimitive::Helvetica}, Case{"Arial", TextPrimitive::Helvetica},
                          Case{"", TextPrimitive::Helvetica}}) {
        TextStringPrimitive text;
        // Starting from Courier shows that the name setter replaces the family even when it falls
        // back to Helvetica.
        text.SetFontFamily(TextPrimitive::Courier);
        text.SetFontFamily(std::string(c.face));
        EXPECT_EQ(text.GetFontFamily(), c.family) << c.face;
    }
}
