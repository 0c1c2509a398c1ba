/*
 * Checks that CRect's extents run from left and top up to, not including, right and bottom, and
 * that NormalizeRect reorders reversed edges.
 */
#include "platform/CRect.h"

#include <gtest/gtest.h>

TEST(Rect, ExtentsExcludeTheRightAndBottomEdges)
{
    const CRect r(10, 20, 30, 25);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 5);
    EXPECT_EQ(r.Size(), CSize(20, 5));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 24)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(9, 20)));
}

TEST(Rect, NormalizeSwapsReversedEdges)
{
    // Reversed edges: 10 - 30 gives width -20.
    CRect r(30, 25, 10, 20);
    EXPECT_EQ(r.Width(), -20);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 25));
}
