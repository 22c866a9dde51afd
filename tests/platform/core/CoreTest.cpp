/*
 * Exercises the coordinate mapping and recorded state of the drawing context, then the array and
 * the list. Each test builds its own objects, so no test relies on another. The mapping tests
 * convert points in place, in both directions, through extents set beforehand.
 */
#include "WorldPixels.h"

#include "platform/core/CArray.h"
#include "platform/core/CList.h"
#include "platform/core/CRecordingDC.h"

#include <gtest/gtest.h>

namespace {

TEST(CDCMapping, IsotropicWorldCornersLandOnThePixelCorners) {
    CRecordingDC dc;
    SetTestWorldMapping(dc);
    CPoint p[3] = {{0, 10000}, {10000, 0}, {5000, 5000}};
    dc.LPtoDP(p, 3);
    EXPECT_EQ(p[0], CPoint(0, 0));
    EXPECT_EQ(p[1], CPoint(1400, 1400));
    EXPECT_EQ(p[2], CPoint(700, 700));
}

// One pixel spans 10000/1400, about 7.143 units, and y grows upwards: x is 1366 * 7.143 = 9757.1,
// kept as 9757, and y is 10000 - 640 * 7.143 = 5428.6, rounded to 5429.
TEST(CDCMapping, DeviceToLogicalRoundsAndInverts) {
    CRecordingDC dc;
    SetTestWorldMapping(dc);
    CRect client(0, 0, 1366, 640);
    dc.DPtoLP(&client);
    EXPECT_EQ(client, CRect(0, 10000, 9757, 5429));
    CPoint back[1] = {{9757, 5429}};
    dc.LPtoDP(back);
    EXPECT_EQ(back[0], CPoint(1366, 640));
}

// The axes alone would scale by 2 and by 1; the smaller serves both, so x = 100 lands on 100, not
// 200.
TEST(CDCMapping, IsotropicUsesTheSmallerScaleOnBothAxes) {
    CRecordingDC dc;
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 100);
    CPoint p[1] = {{100, 100}};
    dc.LPtoDP(p);
    EXPECT_EQ(p[0], CPoint(100, 100));
}

TEST(CDCState, PrimitivesCarryTheSelectedToolsAndCurrentPosition) {
    CRecordingDC dc;
    dc.SelectObject(CPen(PS_DOT, 0, RGB(1, 2, 3)));
    dc.SelectObject(CBrush(RGB(9, 9, 9)));
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    dc.LineTo(5, 6);
    // MoveTo records no call, so the rectangle is the third; the brush chosen earlier outlives the
    // change of pen.
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(0, 10, 10, 0);
    ASSERT_EQ(dc.Calls().size(), 3u);
    EXPECT_EQ(dc.Calls()[0].rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(dc.Calls()[1].rect, CRect(3, 4, 5, 6));
    EXPECT_EQ(dc.Calls()[1].pen.DashStyle(), PS_DOT);
    EXPECT_EQ(dc.Calls()[1].bkMode, TRANSPARENT);
    EXPECT_TRUE(dc.Calls()[2].pen.IsNull());
    EXPECT_EQ(dc.Calls()[2].brush.Color(), RGB(9, 9, 9));
}

TEST(CArrayTest, IndexOutsideRaisesAndSetSizeZeroFills) {
    CArray<CPoint, CPoint> a;
    a.SetSize(3);
    EXPECT_EQ(a[2], CPoint(0, 0));
    a[1] = CPoint(4, 5);
    EXPECT_EQ(a.GetAt(1), CPoint(4, 5));
    for (int bad : {-1, 3, 1000})
        EXPECT_THROW(a[bad], CInvalidArgException) << bad;
}

TEST(CListTest, PositionsSurviveRemovalOfOtherElements) {
    CList<int*, int*> list;
    int a = 1, b = 2, c = 3;
    list.AddTail(&a);
    POSITION pb = list.AddTail(&b);
    list.AddTail(&c);
    EXPECT_EQ(list.Find(&b), pb);
    POSITION pos = list.GetHeadPosition();
    int sum = 0;
    while (pos) {
        // GetNext moves pos on before the removal, so dropping the element at here leaves the walk
        // intact.
        POSITION here = pos;
        int* v = list.GetNext(pos);
        sum += *v;
        if (v == &a)
            list.RemoveAt(here);
    }
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.Find(&a), nullptr);
    list.RemoveAt(list.Find(&c));
    EXPECT_EQ(list.GetTail(), &b);
}

} // namespace
