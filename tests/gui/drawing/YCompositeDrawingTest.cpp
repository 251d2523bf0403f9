/*
 * Checks the operations that are built from two transfers, BitBlt and StretchBlt: aligned images,
 * tiles, bands, fills and nine-part frames. A recorder stands in for both transfers and appends
 * each call to a string, so the tests compare the exact pieces without drawing. The order of the
 * pieces counts too: another sequence fails even if the picture would be the same. The last test
 * sends a frame through YDrawerToYBitmap and reads real pixels.
 */
#include <gtest/gtest.h>

#include <climits>

#include "gui/drawing/YCompositeDrawing.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{
using Op = YColorOp;

// A drawer that writes down the two transfers everything here is built
// from; the composite operations are YDrawer's own.
class TransferRecorder : public YDrawer
{
public:
    std::string calls;
    // Open to the limits of int, so no piece is dropped unless a test narrows it. Subtracting
    // these edges as int would overflow.
    YRectangle clip{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

    YRectangle GetClipRectangle() const override { return clip; }
    void BitBlt(YRectangle d, YBitmap*, YPoint from, uint8_t alpha, YColorOp op) override
    {
        calls += "BitBlt " + DescribeRectangle(d) + " from " + std::to_string(from.x) + "," +
                 std::to_string(from.y) + Tail(alpha, op);
    }
    void StretchBlt(YRectangle d, YBitmap*, YRectangle s, uint8_t alpha, YColorOp op) override
    {
        calls += "StretchBlt " + DescribeRectangle(d) + " from " + DescribeRectangle(s) +
                 Tail(alpha, op);
    }

private:
    // An opaque copy gets only the semicolon, which keeps the common expectations short. Others
    // add alpha and operation, such as a9 op7 for Op::Add at alpha 9. The number is the enum's
    // value, so reordering YColorOp changes the expected strings.
    static std::string Tail(uint8_t alpha, YColorOp op)
    {
        return alpha == 255 && op == Op::Copy
                   ? std::string(";")
                   : " a" + std::to_string(alpha) + " op" + std::to_string(int(op)) + ";";
    }
};

// AlignedBitBlt measures by right - left, so 10 to 59 counts as 49. An image of 99 by 49 shrinks
// to 49 by 49 * 49 / 99 = 24; the spare 25 is halved to 12, which puts the top at 20 + 12 = 32. An
// image one pixel wide measures 0 and is refused, which keeps 0 out of the division.
TEST(YCompositeDrawing, BuildEveryOperationFromBitBltAndStretchBlt)
{
    YBitmap picture(YSize{200, 100});
    YBitmap empty;
    // Tiles and bands count inclusive pixels: a pattern from 2 to 11 is 10 wide. Their last piece
    // is cut, not squeezed: source rows 2 to 6 make bands of 5, and the 2 destination rows left
    // over take source rows 2 and 3 alone. Alignment flags combine one bit per axis, and an axis
    // without a bit is centred.
    const struct
    {
        const char* name;
        std::function<void(YDrawer&)> draw;
        std::string calls;
    } cases[] = {
        // Aligned images.
        {"an image one pixel wide draws nothing",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {0, 0, 0, 9}, 0, 255, Op::Copy); },
         ""},
        {"a destination with a negative width draws nothing, before any division",
         [&](YDrawer& d) { d.AlignedBitBlt({10, 0, 5, 99}, &picture, {0, 0, 9, 9}, 0, 255, Op::Copy); },
         ""},
        {"a destination one pixel high draws nothing",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 7, 99, 7}, &picture, {0, 0, 9, 9}, 0, 255, Op::Copy); },
         ""},
        {"100 x 50 into 50 x 50 shrinks to 49 x 24, centred 12 down",
         [&](YDrawer& d)
         { d.AlignedBitBlt({10, 20, 59, 69}, &picture, {0, 0, 99, 49}, 0, 255, Op::Copy); },
         "StretchBlt (10, 32, 59, 56) from (0, 0, 99, 49);"},
        {"50 x 100 into 50 x 50 shrinks the other way",
         [&](YDrawer& d)
         { d.AlignedBitBlt({10, 20, 59, 69}, &picture, {0, 0, 49, 99}, 0, 255, Op::Copy); },
         "StretchBlt (22, 20, 46, 69) from (0, 0, 49, 99);"},
        {"10 x 10 into 100 x 100 is copied at + 45",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {3, 4, 12, 13}, 0, 9, Op::Add); },
         "BitBlt (45, 45, 54, 54) from 3,4 a9 op7;"},
        {"flag 4 stretches across the width and keeps the height",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {0, 0, 9, 9}, 4, 255, Op::Copy); },
         "StretchBlt (0, 45, 99, 54) from (0, 0, 9, 9);"},
        {"flag 32 stretches down the height",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {0, 0, 9, 9}, 32, 255, Op::Copy); },
         "StretchBlt (45, 0, 54, 99) from (0, 0, 9, 9);"},
        {"left and top",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {0, 0, 9, 9}, 1 | 8, 255, Op::Copy); },
         "BitBlt (0, 0, 9, 9) from 0,0;"},
        {"right and bottom",
         [&](YDrawer& d) { d.AlignedBitBlt({0, 0, 99, 99}, &picture, {0, 0, 9, 9}, 2 | 16, 255, Op::Copy); },
         "BitBlt (90, 90, 99, 99) from 0,0;"},
        // Tiles and bands.
        {"a 10-pixel pattern into 25 pixels lays tiles of 10, 10 and 5",
         [&](YDrawer& d) { d.PatBlt({0, 0, 24, 4}, &picture, {2, 3, 11, 7}, 7, Op::Subtract); },
         "BitBlt (0, 0, 9, 4) from 2,3 a7 op8;BitBlt (10, 0, 19, 4) from 2,3 a7 op8;"
         "BitBlt (20, 0, 24, 4) from 2,3 a7 op8;"},
        {"rows of tiles, the last one cut",
         [&](YDrawer& d) { d.PatBlt({0, 0, 5, 6}, &picture, {0, 0, 3, 3}, 255, Op::Copy); },
         "BitBlt (0, 0, 3, 3) from 0,0;BitBlt (4, 0, 5, 3) from 0,0;"
         "BitBlt (0, 4, 3, 6) from 0,0;BitBlt (4, 4, 5, 6) from 0,0;"},
        {"bands stretched across, repeated down, the last one from the top of the source",
         [&](YDrawer& d) { d.StretchBltH({0, 0, 19, 11}, &picture, {1, 2, 8, 6}, 255, Op::Copy); },
         "StretchBlt (0, 0, 19, 4) from (1, 2, 8, 6);StretchBlt (0, 5, 19, 9) from (1, 2, 8, 6);"
         "StretchBlt (0, 10, 19, 11) from (1, 2, 8, 3);"},
        {"bands stretched down, repeated across",
         [&](YDrawer& d) { d.StretchBltV({0, 0, 11, 19}, &picture, {2, 1, 6, 8}, 255, Op::Copy); },
         "StretchBlt (0, 0, 4, 19) from (2, 1, 6, 8);StretchBlt (5, 0, 9, 19) from (2, 1, 6, 8);"
         "StretchBlt (10, 0, 11, 19) from (2, 1, 3, 8);"},
        {"an empty bitmap or source rectangle lays nothing",
         [&](YDrawer& d)
         {
             // Each kind of missing source is tried by itself: no size, null, or a rectangle that
             // ends before it starts. A tile without width could never carry the laying forward.
             d.PatBlt({0, 0, 24, 4}, &empty, {0, 0, 9, 4}, 255, Op::Copy);
             d.PatBlt({0, 0, 24, 4}, nullptr, {0, 0, 9, 4}, 255, Op::Copy);
             d.PatBlt({0, 0, 24, 4}, &picture, {0, 0, -1, 4}, 255, Op::Copy);
             d.StretchBltH({0, 0, 24, 4}, &picture, {0, 0, 9, -1}, 255, Op::Copy);
             d.StretchBltV({0, 0, 24, 4}, &empty, {0, 0, 9, 4}, 255, Op::Copy);
         },
         ""},
        // Fills.
        {"each fill by its transfer",
         [&](YDrawer& d)
         {
             // The letters cross over: HPattern repeats across and stretches down like
             // StretchBltV, and VPattern matches StretchBltH. With 4-pixel tiles on 6 pixels, the
             // second piece is 2 wide and takes source columns 0 and 1.
             for (YBitmapFill fill : {YBitmapFill::Stretch, YBitmapFill::HPattern,
                                      YBitmapFill::VPattern, YBitmapFill::Pattern})
                 YDrawBitmapWithFill(d, {0, 0, 5, 5}, &picture, {0, 0, 3, 3}, fill, 255, Op::Copy);
         },
         "StretchBlt (0, 0, 5, 5) from (0, 0, 3, 3);"
         "StretchBlt (0, 0, 3, 5) from (0, 0, 3, 3);StretchBlt (4, 0, 5, 5) from (0, 0, 1, 3);"
         "StretchBlt (0, 0, 5, 3) from (0, 0, 3, 3);StretchBlt (0, 4, 5, 5) from (0, 0, 3, 1);"
         "BitBlt (0, 0, 3, 3) from 0,0;BitBlt (4, 0, 5, 3) from 0,0;"
         "BitBlt (0, 4, 3, 5) from 0,0;BitBlt (4, 4, 5, 5) from 0,0;"},
        // Nine parts.
        {"a destination of the source's size is one copy",
         [&](YDrawer& d)
         {
             // Both sizes are 10 by 10, so one copy replaces the nine parts although borders are
             // given.
             YDrawBitmapWithBorders(d, {10, 10, 19, 19}, &picture, {0, 0, 9, 9}, {2, 3},
                                    YBitmapFill::Stretch, YBitmapFill::Stretch,
                                    YBitmapFill::Stretch, 255, Op::Copy);
         },
         "BitBlt (10, 10, 19, 19) from 0,0;"},
        {"edges, corners, sides and centre",
         [&](YDrawer& d)
         {
             // The borders are 2 columns at the sides and 3 rows at top and bottom. Of columns 10
             // to 49, the outer two on each side go to corners and sides, which leaves 12 to 47
             // for edges and centre. Corners are copied unscaled.
             YDrawBitmapWithBorders(d, {10, 10, 49, 39}, &picture, {0, 0, 9, 9}, {2, 3},
                                    YBitmapFill::Stretch, YBitmapFill::Stretch,
                                    YBitmapFill::Stretch, 255, Op::Copy);
         },
         "StretchBlt (12, 10, 47, 12) from (2, 0, 7, 2);"
         "StretchBlt (12, 37, 47, 39) from (2, 7, 7, 9);"
         "BitBlt (10, 10, 11, 12) from 0,0;BitBlt (10, 37, 11, 39) from 0,7;"
         "BitBlt (48, 10, 49, 12) from 8,0;BitBlt (48, 37, 49, 39) from 8,7;"
         "StretchBlt (10, 13, 11, 36) from (0, 3, 1, 6);"
         "StretchBlt (48, 13, 49, 36) from (8, 3, 9, 6);"
         "StretchBlt (12, 13, 47, 36) from (2, 3, 7, 6);"},
        {"borders (0, 0) draw only the centre, by its own fill",
         [&](YDrawer& d)
         {
             // The first fill is the centre's: the 16 by 8 area takes 4 by 4 tiles in two rows of
             // four.
             YDrawBitmapWithBorders(d, {0, 0, 15, 7}, &picture, {0, 0, 3, 3}, {0, 0},
                                    YBitmapFill::Pattern, YBitmapFill::Stretch,
                                    YBitmapFill::Stretch, 255, Op::Copy);
         },
         "BitBlt (0, 0, 3, 3) from 0,0;BitBlt (4, 0, 7, 3) from 0,0;BitBlt (8, 0, 11, 3) from 0,0;"
         "BitBlt (12, 0, 15, 3) from 0,0;BitBlt (0, 4, 3, 7) from 0,0;BitBlt (4, 4, 7, 7) from 0,0;"
         "BitBlt (8, 4, 11, 7) from 0,0;BitBlt (12, 4, 15, 7) from 0,0;"},
        {"borders (0, 4): top and bottom edges and the centre, no corners, no sides",
         [&](YDrawer& d)
         {
             // The third fill is for the sides. Without border columns there are none, so its
             // Pattern leaves no trace, and the edges follow the second fill.
             YDrawBitmapWithBorders(d, {0, 0, 29, 19}, &picture, {0, 0, 9, 9}, {0, 4},
                                    YBitmapFill::Stretch, YBitmapFill::Stretch,
                                    YBitmapFill::Pattern, 255, Op::Copy);
         },
         "StretchBlt (0, 0, 29, 3) from (0, 0, 9, 3);StretchBlt (0, 16, 29, 19) from (0, 6, 9, 9);"
         "StretchBlt (0, 4, 29, 15) from (0, 4, 9, 5);"},
        {"borders (3, 0): sides and the centre",
         [&](YDrawer& d)
         {
             // Now the second fill is the idle one, as there are no top and bottom edges.
             YDrawBitmapWithBorders(d, {0, 0, 29, 19}, &picture, {0, 0, 9, 9}, {3, 0},
                                    YBitmapFill::Stretch, YBitmapFill::Pattern,
                                    YBitmapFill::Stretch, 255, Op::Copy);
         },
         "StretchBlt (0, 0, 2, 19) from (0, 0, 2, 9);StretchBlt (27, 0, 29, 19) from (7, 0, 9, 9);"
         "StretchBlt (3, 0, 26, 19) from (3, 0, 6, 9);"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each row, since calls only grows.
        TransferRecorder recorder;
        c.draw(recorder);
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST(YCompositeDrawing, LayOnlyThePiecesThatReachTheClip)
{
    // A destination millions of pixels wide costs only its visible tiles,
    // which stay where the tiling from its corner puts them.
    YBitmap picture(YSize{10, 10});
    TransferRecorder recorder;
    recorder.clip = YRectangle{100, 0, 109, 4};
    // Tiles start at -1000003 + 10 * k; k = 100010 gives 97, the first to reach the clip, and 117
    // is already past 109. Pieces are passed on whole, from 97 rather than 100: the clip selects
    // them but does not cut them. The width of this destination does not fit an int.
    recorder.PatBlt({-1000003, 0, INT_MAX, 4}, &picture, {0, 0, 9, 4}, 255, Op::Copy);
    EXPECT_EQ(recorder.calls, "BitBlt (97, 0, 106, 4) from 0,0;BitBlt (107, 0, 116, 4) from 0,0;");
    recorder.calls.clear();
    recorder.StretchBltV({-1000003, 0, 1000000, 4}, &picture, {0, 0, 9, 4}, 255, Op::Copy);
    EXPECT_EQ(recorder.calls, "StretchBlt (97, 0, 106, 4) from (0, 0, 9, 4);"
                              "StretchBlt (107, 0, 116, 4) from (0, 0, 9, 4);");
}

// The cast lets a value past the compiler that is none of the known fills, so the refusal has to
// come at run time.
TEST(YCompositeDrawing, RefuseAnUnknownFill)
{
    YBitmap picture(YSize{4, 4});
    TransferRecorder recorder;
    EXPECT_YEXCEPTION(YDrawBitmapWithFill(recorder, {0, 0, 9, 9}, &picture, {0, 0, 3, 3},
                                          YBitmapFill(4), 255, Op::Copy),
                      "Invalid bitmap layout flags specified for processing.", 0);
    // The unknown fill is the centre's. Source and destination differ in size, so the shortcut of
    // a single copy does not bypass the fills.
    EXPECT_YEXCEPTION(YDrawBitmapWithBorders(recorder, {0, 0, 9, 9}, &picture, {0, 0, 3, 3}, {1, 1},
                                             YBitmapFill(4), YBitmapFill::Stretch,
                                             YBitmapFill::Stretch, 255, Op::Copy),
                      "Invalid bitmap layout flags specified for processing.", 0);
}

TEST(YCompositeDrawing, LeaveAFramedImageToLookAt)
{
    // A 12 x 12 frame of a light 3-pixel border with dark corner marks and a
    // checked centre, drawn in nine parts much larger, the centre tiled.
    YBitmap frame;
    Paint(frame, 12, 12,
          [](int x, int y)
          {
              // This leaves a centre of 6 by 6, from 3 to 8. The even size lets the checks run on
              // unbroken between tiles.
              const bool border = x < 3 || y < 3 || x > 8 || y > 8;
              const bool corner = (x < 3 || x > 8) && (y < 3 || y > 8);
              // Corners count as border too, so they are tested first.
              if (corner)
                  return YColor{30, 30, 160, 255};
              if (border)
                  return YColor{200, 190, 180, 255};
              return (x + y) % 2 == 0 ? YColor{90, 120, 60, 255} : YColor{60, 80, 40, 255};
          });
    YBitmap target;
    Paint(target, 160, 100, [](int, int) { return YColor{20, 20, 20, 255}; });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    YDrawBitmapWithBorders(drawer, {10, 10, 149, 89}, &frame, {0, 0, 11, 11}, {3, 3},
                           YBitmapFill::Pattern, YBitmapFill::Stretch, YBitmapFill::Stretch, 255,
                           Op::Copy);
    WriteArtefact(target, "nine-part-frame.png");
    // Corners as they are, the centre tiled from its own corner.
    for (YPoint p : {YPoint{10, 10}, YPoint{149, 89}, YPoint{12, 87}})
        EXPECT_TRUE(SameColor(target.GetColor(p.x, p.y), YColor{30, 30, 160, 255}));
    EXPECT_TRUE(SameColor(target.GetColor(13, 13), frame.GetColor(3, 3)));
    // Five tiles of 6 and one pixel further is the second column of a tile, frame column 4. It has
    // the other check colour, so a shift by one would show.
    EXPECT_TRUE(SameColor(target.GetColor(13 + 6 * 5 + 1, 13), frame.GetColor(4, 3)));
    // Just outside the destination, the background must remain.
    EXPECT_TRUE(SameColor(target.GetColor(9, 9), YColor{20, 20, 20, 255}));
}
} // namespace
