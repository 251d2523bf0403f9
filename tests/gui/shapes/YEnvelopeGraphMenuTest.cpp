/*
 * Exercises the popup menu that edits a chosen set of envelope points, along with the small icons
 * for the curve types. Most tests fill a point list, build a menu on it and call the handlers
 * directly, as a click on the matching control would. They then compare the points and the posted
 * change events with expected values. Other tests open the menu by a simulated right click or run
 * it in the window loop, where the work to do on the open window must be queued with Later before
 * the call or release that opens it. List and menu live in the fixture, and the list has to be
 * filled before the menu is built because the constructor picks its controls from it. The icon
 * test needs no window and compares painted pixels with curve formulas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/YProcessRandomStates.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YSelector.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/shapes/YEnvelopeGraphMenu.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YRandomStatesScope.h"
#include "tests/gui/shapes/EnvelopeGraphFixture.h"

namespace
{
constexpr uint8_t Sel = YEnvelope::Selected;
constexpr uint8_t Lck = YEnvelope::Locked;
constexpr uint8_t FX = YEnvelope::FixedX;
constexpr uint8_t FY = YEnvelope::FixedY;

using PointList = YList<YEnvelope::Point*>;
} // namespace

// Adds a point list and a menu built on it to the graph fixture. The usual order in a test is
// Show, SetPoints, List, Menu, then a call of Events to drop what the setup posted.
class EnvelopeGraphMenuTest : public EnvelopeGraphTest
{
protected:
    // Eight points at x = i / 7; y = i / 10.
    void EightPoints()
    {
        Envelope().Points.Clear();
        for (int32_t i = 0; i < 8; ++i)
        {
            auto* p = new YEnvelope::Point(i / 7.0, i / 10.0);
            p->Flags = 0;
            Envelope().Points.Add(p);
        }
    }
    // Refills the one shared list with the envelope's points at the given indices. The menu
    // receives this list by address, so a later call also changes what an already built menu works
    // on.
    PointList& List(std::initializer_list<int32_t> indices)
    {
        listed.SetCount(0);
        for (int32_t i : indices)
            listed.Add(Envelope().Points[i]);
        return listed;
    }
    // Replaces the current menu. The new one is constructed before the old one is destroyed, and
    // references returned by earlier calls are dead from then on.
    YEnvelopeGraphMenu& Menu(bool offerInsert = true)
    {
        menu = std::make_unique<YEnvelopeGraphMenu>(editor, &graph, YPoint{200, 100}, &listed,
                                                    offerInsert);
        return *menu;
    }
    // Runs the pending work first, because change events are posted and not delivered inside the
    // handler. A call whose result is ignored clears the record before the step under test.
    std::string Events()
    {
        SettleAndDispatch();
        return changes.Take();
    }

    // Declared before the menu so that it is destroyed after it: the menu holds the address of
    // this list.
    PointList listed;
    std::unique_ptr<YEnvelopeGraphMenu> menu;
};

TEST_F(EnvelopeGraphMenuTest, CaptionsNameTheListedPoints)
{
    Show();
    struct Case
    {
        std::initializer_list<int32_t> listed;
        const char* caption;
    };
    EightPoints();
    // The three wordings depend on the number of listed points against the envelope's eight: 8 of
    // 8, a single one, and 5 of 8.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, "Properties of all points"},
        {{3}, "Point properties"},
        {{1, 2, 4, 5, 7}, "Properties of 5 points"},
    };
    for (const Case& c : cases)
    {
        List(c.listed);
        EXPECT_EQ(Menu().GetCaption(), YString::FromAnsi(c.caption));
    }
    // With a single point in the envelope both wordings would fit, one point and all points. The
    // caption for all points takes precedence.
    SetPoints({{.x = 0.5, .y = 0.5}});
    List({0});
    EXPECT_EQ(Menu().GetCaption(), YString::FromAnsi("Properties of all points"));
}

TEST_F(EnvelopeGraphMenuTest, TheControlsFollowTheListAndTheGraph)
{
    Show();
    // No points: only the switches, "Insert point" and "Step sequencer".
    List({});
    YEnvelopeGraphMenu& empty = Menu();
    EXPECT_NE(empty.drawingModeBox, nullptr);
    ASSERT_NE(empty.lockedBox, nullptr);
    EXPECT_EQ(empty.lockedBox->GetState(), 1); // none of none is locked
    EXPECT_NE(empty.insertButton, nullptr);
    EXPECT_NE(empty.stepSequencerButton, nullptr);
    EXPECT_EQ(empty.typeSelector, nullptr);
    EXPECT_EQ(empty.randomizeButton, nullptr);
    EXPECT_EQ(empty.clearButton, nullptr);
    EXPECT_EQ(empty.proportionalBox, nullptr);
    EXPECT_TRUE(empty.icons[0].IsEmpty());
    // No grid drawn: no snap boxes.
    EXPECT_EQ(empty.snapXBox, nullptr);
    EXPECT_EQ(empty.snapYBox, nullptr);
    // Handlers pass over the controls that were not built.
    empty.OnCurvatureChange({});
    empty.OnSmoothnessCheckChange({});
    empty.OnDistribute({});

    // The first two points differ in type, flags and smoothing, so the expected states show which
    // point or rule a control follows. Type 12 is one past the last selector entry: twelve items
    // have the indices 0 to 11, hence the selection 11.
    SetPoints({{.x = 0.2,
                .y = 0.5,
                .type = 12,
                .flags = Lck | YEnvelope::Proportional,
                .smoothingType = 1},
               {.x = 0.5, .y = 0.5, .type = YEnvelope::Saw, .flags = YEnvelope::LockSides},
               {.x = 0.8, .y = 0.5}});
    List({0, 1});
    YEnvelopeGraphMenu& two = Menu(false);
    EXPECT_EQ(two.insertButton, nullptr);
    // Distributing keeps the outermost listed points and spaces those between them, so two points
    // leave nothing to move and the button is not built. With three points below it is.
    EXPECT_EQ(two.distributeButton, nullptr);
    ASSERT_NE(two.typeSelector, nullptr);
    // The states come from the first listed point, a type beyond the list at its end.
    EXPECT_EQ(two.typeSelector->GetSelected(), 11);
    EXPECT_EQ(two.typeSelector->GetItemCount(), 12);
    // The lock box is an exception to the rule of the first point: it is set only if no listed
    // point is unlocked. That is why the empty list gave 1 above, and why one locked point out of
    // two gives 0.
    EXPECT_EQ(two.lockedBox->GetState(), 0); // one of two locked
    EXPECT_EQ(two.proportionalBox->GetState(), 1);
    // LockSides is set on the second point only, so 0 shows that the first one decides.
    EXPECT_EQ(two.lockSidesBox->GetState(), 0);
    EXPECT_EQ(two.fasterSmoothnessBox->GetState(), 1);
    EXPECT_TRUE(two.clearButton->IsEnabled());

    List({0, 1, 2});
    // Both limits equal the present count of three. One more point would exceed the maximum and
    // one fewer would fall below the minimum, so both buttons are built but disabled.
    graph.maxPoints = 3;
    graph.minPoints = 3;
    YEnvelopeGraphMenu& full = Menu();
    EXPECT_NE(full.distributeButton, nullptr);
    ASSERT_NE(full.insertButton, nullptr);
    EXPECT_FALSE(full.insertButton->IsEnabled());
    EXPECT_FALSE(full.clearButton->IsEnabled());
    EXPECT_EQ(full.insertButton->GetModalValue(), YEnvelopeGraphMenu::InsertResult);
    EXPECT_EQ(full.clearButton->GetModalValue(), YEnvelopeGraphMenu::ClearResult);

    // A grid drawn on both axes offers both snap boxes with their units buttons.
    menu.reset();
    Envelope().OverrideUnitsX = Envelope().OverrideUnitsY = 5;
    Envelope().SnapToGridY = 1;
    editor->xLabelSpacing = editor->yLabelSpacing = 60;
    // The unit counts take effect on the editor only through the mapping update, and the repaint
    // that follows draws the grid. The menu has to be built after both, since it offers the snap
    // boxes for a drawn grid.
    graph.UpdateMapping(*editor);
    editor->Invalidate();
    Shoot();
    YEnvelopeGraphMenu& grid = Menu();
    ASSERT_NE(grid.snapXBox, nullptr);
    ASSERT_NE(grid.snapYBox, nullptr);
    EXPECT_EQ(grid.snapXBox->GetState(), 0);
    EXPECT_EQ(grid.snapYBox->GetState(), 1);
    EXPECT_EQ(grid.unitsYButton->GetProperty(0), 1);
}

TEST_F(EnvelopeGraphMenuTest, CommandsChangeTheListedPointsAndPostFromTheMenu)
{
    Show();
    // Point 1 stays out of the list and serves as the control: the commands below must leave it
    // alone. The y values 0.99 and 0.01 lie close to the ends of the range.
    SetPoints({{.x = 0.1, .y = 0.2, .flags = Lck},
               {.x = 0.3, .y = 0.99},
               {.x = 0.7, .y = 0.5},
               {.x = 0.9, .y = 0.01}});
    List({0, 2, 3});
    YEnvelopeGraphMenu& m = Menu();
    Events();
    // The listed x values are 0.1, 0.7 and 0.9. The outer two stay and the middle one goes to (0.1
    // + 0.9) / 2 = 0.5, while the unlisted 0.3 is untouched.
    m.OnDistribute({});
    EXPECT_EQ(Events(), "12");
    EXPECT_EQ(changes.lastSender, &m);
    EXPECT_EQ(YPointXs(Envelope()), (std::vector<double>{0.1, 0.3, 0.5, 0.9}));

    // Randomize moves each listed y by the generator's next draw, a tenth of the range.
    YRandomStatesScope scope;
    YProcessRandomStates::SetStates(12345u, 1);
    // Repeats the generator next to the real one from the same seed. The expected values must be
    // worked out before OnRandomize, which overwrites the y values they start from.
    uint32_t state = 12345u;
    std::vector<double> expected;
    for (YEnvelope::Point* p : listed)
    {
        state = state * 214013u + 2531011u;
        // Bits 16 to 30 of the state give a draw from 0 to 32767. Less 16383 and divided by 16384
        // that is just above -1 up to 1, so a tenth of it moves y by at most 0.1 before the clamp
        // to 0 to 1.
        const int32_t r = int32_t((state >> 16) & 0x7FFF);
        expected.push_back(std::clamp(p->Y + (r - 16383) * (1.0 / 16384) * 0.1, 0.0, 1.0));
    }
    const double unlisted = Envelope().Points[1]->Y;
    m.OnRandomize({});
    EXPECT_EQ(Events(), "12");
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(listed[int32_t(i)]->Y, expected[i]) << i;
    EXPECT_EQ(Envelope().Points[1]->Y, unlisted);

    // Flags change one bit on every listed point, locked ones included.
    m.lockedBox->SetState(0);
    m.OnLockChange({});
    EXPECT_EQ(Envelope().Points[0]->Flags, 0);
    m.lockSidesBox->SetState(1);
    m.OnLockSidesChange({});
    // Exact equality, not a bit test: the lock bit removed above must not come back, and no other
    // flag may appear.
    for (YEnvelope::Point* p : listed)
        EXPECT_EQ(p->Flags, YEnvelope::LockSides);
    // Curvature and smoothing get values other than zero first, otherwise the two clear commands
    // would have nothing to show.
    listed[1]->CurvatureY = 0.4;
    listed[1]->SmoothX1 = 0.7;
    m.typeSelector->SetSelected(YValueHolder<int32_t>(YEnvelope::Pulses), false);
    m.OnCurvatureChange({});
    m.OnClearCurvature({});
    m.OnClearSmoothing({});
    m.fasterSmoothnessBox->SetState(1);
    m.OnSmoothnessCheckChange({});
    EXPECT_EQ(listed[1]->Type, YEnvelope::Pulses);
    EXPECT_EQ(listed[1]->CurvatureY, 0.0);
    EXPECT_EQ(listed[1]->SmoothX1, 0.0);
    EXPECT_EQ(listed[1]->SmoothingType, 1);
    EXPECT_EQ(Envelope().Points[1]->Type, YEnvelope::Mode2);
    Events();

    // The global switches repaint without a change event.
    m.drawingModeBox->SetState(1);
    m.OnGlobalChange({});
    EXPECT_EQ(Envelope().DrawingMode, 1);
    EXPECT_EQ(Events(), "");
}

TEST_F(EnvelopeGraphMenuTest, DistributingPastAnUnlistedPointKeepsTheOrder)
{
    Show();
    // The listed points 0.1, 0.2 and 0.9 send the middle one to 0.5, beyond the unlisted 0.4. The
    // envelope must then be put back in order of x, so the moved point changes from index 1 to
    // index 2.
    SetPoints({{.x = 0.1}, {.x = 0.2}, {.x = 0.4}, {.x = 0.9}});
    List({0, 1, 3});
    Menu().OnDistribute({});
    // The point moved to 0.5 passed the unlisted one at 0.4.
    EXPECT_EQ(YPointXs(Envelope()), (std::vector<double>{0.1, 0.4, 0.5, 0.9}));
}

TEST_F(EnvelopeGraphMenuTest, PointsDeletedWhileTheMenuIsOpenAreSkipped)
{
    Show();
    SetPoints({{.x = 0.1}, {.x = 0.3}, {.x = 0.5}, {.x = 0.7, .flags = FY}, {.x = 0.9}});
    List({0, 1, 2, 3, 4});
    YEnvelopeGraphMenu& m = Menu();
    // A state load while the menu is open frees two of the listed points.
    Envelope().Points.RemoveAt(2);
    Envelope().Points.RemoveAt(0);
    m.OnClearSmoothing({});
    m.OnDistribute({});
    m.OnRandomize({});
    m.lockedBox->SetState(1);
    m.OnLockChange({});
    // The handlers drop pointers that are no longer in the envelope before using them, and they do
    // so in the shared list itself: five entries have become three.
    EXPECT_EQ(listed.Count(), 3);
    for (const YEnvelope::Point* p : Envelope().Points)
        EXPECT_NE(p->Flags & Lck, 0);
    // "Clear points" deletes the rest but the fixed one.
    Envelope().Points.RemoveAt(2);
    menu->GetEnvelope()->Points[0]->Flags = 0;
    ASSERT_EQ(Envelope().Points.Count(), 2);
    Events();
    // Closing with the clear result carries it out.
    Later([this] { menu->Close(YEnvelopeGraphMenu::ClearResult); });
    // Only shows the menu and returns. The queued Close runs in the loop during SettleAndDispatch,
    // and the result is carried out there, so the points are checked after it.
    m.ExecuteMenu();
    EXPECT_TRUE(m.IsWindowShown()) << "the call returned while the menu shows";
    SettleAndDispatch();
    ASSERT_EQ(Envelope().Points.Count(), 1);
    EXPECT_EQ(Envelope().Points[0]->Flags & FY, FY);
    EXPECT_EQ(Events(), "12");
}

// Neither point can be deleted because each is fixed on one axis. The count stays at two, yet the
// change event still arrives, so a listener must not take it as proof of a difference.
TEST_F(EnvelopeGraphMenuTest, ClearWithOnlyFixedPointsStillNotifies)
{
    Show();
    SetPoints({{.x = 0.0, .flags = FX}, {.x = 1.0, .flags = FY}});
    List({0, 1});
    YEnvelopeGraphMenu& m = Menu();
    Events();
    Later([&m] { m.Close(YEnvelopeGraphMenu::ClearResult); });
    m.ExecuteMenu();
    SettleAndDispatch();
    EXPECT_EQ(Envelope().Points.Count(), 2);
    EXPECT_EQ(Events(), "12");
}

TEST_F(EnvelopeGraphMenuTest, ARightClickOpensTheMenuAndInsertAddsAtTheClick)
{
    SetPoints(
        {{.x = 0.2, .y = 0.2, .type = YEnvelope::Free1, .curvatureY = 0.5, .curvatureX = -0.4},
         {.x = 0.8, .y = 0.8, .type = YEnvelope::Sines, .curvatureY = 0.3},
         {.x = 1.0, .y = 0.4}});
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    // The style keeps only a pointer to this local font. It is set back to null at the end of the
    // test, before the font is destroyed.
    graphStyle.shown = &readable;
    Show();
    bool seen = false;
    // Empty space with no point selected. The menu opens on the release, not on the press, so the
    // inspection is queued between the two.
    Press(Pix(0.5, 0.9), ywin::Button::Right);
    Later(
        [&]
        {
            auto* shown = dynamic_cast<YEnvelopeGraphMenu*>(system->GetForegroundControl());
            ASSERT_NE(shown, nullptr);
            // The assertions in the lambda leave only the lambda when they fail, and it might not
            // run at all. The flag lets the test itself notice both.
            seen = true;
            EXPECT_EQ(shown->GetCaption(), YString::FromAnsi("Properties of all points"));
            YBitmap picture;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(shown)), picture);
            WriteArtefact(picture, "envelope-menu.png");
            shown->Close(YEnvelopeGraphMenu::InsertResult);
        });
    Release(ywin::Button::Right);
    EXPECT_TRUE(seen);
    // The new point takes the position of the click and is placed by x between 0.2 and 0.8, not
    // appended.
    ExpectPoints({{0.2, 0.2}, {0.5, 0.9}, {0.8, 0.8}, {1.0, 0.4}});
    graphStyle.shown = nullptr;
}

namespace
{
// The pen path of an icon: the corners (3 + i, 45 - 42 f(i / 42)) for i = 0 to 41 by the
// icon's curve formula.
std::vector<YPointF> CurvePath(double (*f)(double))
{
    std::vector<YPointF> path;
    for (int32_t i = 0; i <= 41; ++i)
        path.push_back(YPointF{3.0 + i, 45 - 42 * f(i / 42.0)});
    return path;
}

// Shortest distance from a pixel to the line through the corners. It projects the pixel on each
// segment and clamps to the ends: for a segment from (0, 0) to (10, 0) and the pixel (12, 3), t is
// 1.2, clamped to 1, and the distance is hypot(2, 3), about 3.6. A path of fewer than two corners
// gives 1e9.
double DistanceToPath(const std::vector<YPointF>& path, double x, double y)
{
    double best = 1e9;
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const double dx = path[i + 1].x - path[i].x, dy = path[i + 1].y - path[i].y;
        const double length = dx * dx + dy * dy;
        // Two equal corners make a segment of length zero. t is then 0 and the distance is that to
        // the corner, without a division by zero.
        double t = length > 0 ? ((x - path[i].x) * dx + (y - path[i].y) * dy) / length : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - path[i].x - t * dx, y - path[i].y - t * dy));
    }
    return best;
}
} // namespace

TEST(YEnvelopeGraphMenuIcons, EachIconDrawsItsCurveAndNothingFarFromIt)
{
    const double p = std::exp(2.7);
    struct Case
    {
        int32_t type;
        std::vector<YPointF> path;
        bool dot;
    };
    // Stairs and pulses are given corner by corner because their vertical edges cannot come from
    // one value for each x. Their x positions divide the 42 pixels by four: 3, 13.5, 24, 34.5 and
    // 45.
    std::vector<Case> cases = {
        {YEnvelope::Mode1, CurvePath([](double x) { return x * x; }), true},
        {YEnvelope::Mode2, CurvePath([](double x) { return x * x * x * x; }), true},
        {YEnvelope::Smooth1, CurvePath([](double x) { return 3 * x * x * x - 4 * x * x + 2 * x; }),
         false},
        {YEnvelope::Saw, CurvePath([](double x) { return std::fmod(3 * x, 1.0); }), false},
        {YEnvelope::Triangles,
         CurvePath([](double x) { return 1 - std::fabs(std::fmod(5 * x, 2.0) - 1); }), false},
        {YEnvelope::Sines,
         CurvePath([](double x) { return 0.5 + 0.5 * std::sin(5 * M_PI * x - M_PI / 2); }), false},
        {YEnvelope::Stairs,
         {{3, 45},
          {13.5, 45},
          {13.5, 31.14},
          {24, 31.14},
          {24, 17.28},
          {34.5, 17.28},
          {34.5, 3},
          {45, 3}},
         false},
        {YEnvelope::Pulses,
         {{3, 45},
          {3, 3},
          {13.5, 3},
          {13.5, 45},
          {24, 45},
          {24, 3},
          {34.5, 3},
          {34.5, 45},
          {45, 45},
          {45, 3}},
         false},
    };
    // Built by its own loop since the formula needs p, and a lambda that captures p does not
    // convert to the plain function pointer CurvePath takes.
    std::vector<YPointF> mode3;
    for (int32_t i = 0; i <= 41; ++i)
    {
        const double x = i / 42.0;
        mode3.push_back(
            YPointF{3.0 + i, 45 - 42 * (1 - std::pow(std::max(0.0, 1 - std::pow(x, p)), 1 / p))});
    }
    // The curve stays low until the very end: at x = 41/42 the corner is still near (44, 41.7).
    // Without this last corner the steep rise to the top would count as pixels far from the path.
    mode3.push_back(YPointF{45, 3});
    cases.push_back({YEnvelope::Mode3, mode3, true});
    const YColor white = YColor::FromRGBA(255, 255, 255, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(YEnvelopeGraphMenu::TypeNames[c.type]);
        YBitmap icon;
        YEnvelopeGraphMenu::PaintTypeIcon(icon, c.type, white);
        ASSERT_EQ(icon.GetWidth(), 48);
        ASSERT_EQ(icon.GetHeight(), 48);
        // Every corner of the pen path is drawn.
        for (const YPointF& corner : c.path)
        {
            // Corners lie between pixels, so the position is rounded and one drawn pixel among its
            // neighbours is enough. The clamps keep the search inside the 48 by 48 icon.
            const int32_t x = std::clamp(int32_t(std::lround(corner.x)), 0, 47);
            const int32_t y = std::clamp(int32_t(std::lround(corner.y)), 0, 47);
            bool covered = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    covered =
                        covered ||
                        icon.GetColor(std::clamp(x + dx, 0, 47), std::clamp(y + dy, 0, 47)).alpha !=
                            0;
            EXPECT_TRUE(covered) << corner.x << ", " << corner.y;
        }
        // Away from the path all is transparent but the dot of the middle point.
        const YPointF middle = c.path.size() > 21 ? c.path[21] : YPointF{-99, -99};
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
            {
                // The centre is cut to whole pixels, not rounded: (24, 34.5) becomes (24, 34).
                const bool nearDot =
                    c.dot && std::hypot(x - int32_t(middle.x), y - int32_t(middle.y)) <= 3;
                if (!nearDot && DistanceToPath(c.path, x, y) > 4)
                {
                    EXPECT_EQ(icon.GetColor(x, y).alpha, 0) << x << ", " << y;
                }
            }
        if (c.dot)
        {
            EXPECT_NE(icon.GetColor(int32_t(middle.x) - 2, int32_t(middle.y)).alpha, 0);
        }
    }
    // "Free 1" carries its dot at (45, 37).
    YBitmap free1;
    YEnvelopeGraphMenu::PaintTypeIcon(free1, YEnvelope::Free1, white);
    EXPECT_NE(free1.GetColor(45, 37).alpha, 0);
    EXPECT_NE(free1.GetColor(43, 37).alpha, 0);
    EXPECT_NE(free1.GetColor(47, 37).alpha, 0);
    // The pixel is 2 to the right and 3 up from the centre, about 3.6 away, and so just outside
    // the dot, while the pixels 2 to either side are inside.
    EXPECT_EQ(free1.GetColor(47, 34).alpha, 0);
}

TEST_F(EnvelopeGraphMenuTest, TheUnitsPopupSetsTheGridOfItsAxis)
{
    SetPoints({{.x = 0.2, .y = 0.2}, {.x = 0.8, .y = 0.8}});
    // Both axes need a grid before the menu is built, or the units buttons checked below would not
    // exist.
    Envelope().OverrideUnitsX = Envelope().OverrideUnitsY = 5;
    Show(true);
    List({0, 1});
    YEnvelopeGraphMenu& m = Menu();
    ASSERT_NE(m.unitsXButton, nullptr);
    ASSERT_NE(m.unitsYButton, nullptr);
    Events();
    // "16" is the fifteenth item, below "Disable" and 3 to 15.
    auto choose = [this](int32_t downs)
    {
        Later(
            [this, downs]
            {
                for (int32_t i = 0; i < downs; ++i)
                {
                    backend->KeyDown(ywin::VK_DOWN);
                    backend->KeyUp(ywin::VK_DOWN);
                }
                backend->KeyDown(ywin::VK_RETURN);
                backend->KeyUp(ywin::VK_RETURN);
            });
    };
    YOnClickParams onY;
    // One handler serves both axes and tells them apart by the sender, so the parameters must name
    // the right button.
    onY.sender = m.unitsYButton;
    choose(14);
    m.OnUnitsMenu(onY);
    SettleAndDispatch();
    EXPECT_EQ(Envelope().OverrideUnitsY, 16);
    EXPECT_EQ(Envelope().OverrideUnitsX, 5);
    EXPECT_EQ(editor->leftOverride, &graph.yUnits);
    EXPECT_EQ(graph.yUnits.labels.Count(), 16);

    YOnClickParams onX;
    onX.sender = m.unitsXButton;
    choose(0);
    m.OnUnitsMenu(onX);
    SettleAndDispatch();
    EXPECT_EQ(Envelope().OverrideUnitsX, 0);
    EXPECT_EQ(editor->bottomOverride, nullptr);
    EXPECT_EQ(Events(), ""); // no change event for the units

    // An editor lock that cannot be taken leaves the grid; the count is kept.
    YCountingLock refusing(false);
    editor->axisLock = &refusing;
    choose(1);
    m.OnUnitsMenu(onX);
    SettleAndDispatch();
    // Three units would normally install a grid. The count is stored in the envelope before or
    // regardless of the lock, but the editor's override is changed only under it and so stays
    // null.
    EXPECT_EQ(Envelope().OverrideUnitsX, 3);
    EXPECT_EQ(editor->bottomOverride, nullptr);
    EXPECT_GT(refusing.acquired, 0);
    // The refusing lock is a local, so the editor must get the graph's own lock back before it
    // goes out of scope.
    editor->axisLock = &graph.lock;
}

TEST_F(EnvelopeGraphMenuTest, ARightClickListsWhatItHits)
{
    struct Case
    {
        const char* name;
        XY at;
        int32_t dx;
        std::vector<int32_t> listed; // indices of the envelope's points
        bool insert;
    };
    // Insert is missing only where a point itself is hit. The controller is reached 7 pixels
    // beside the dot of point 1, and the circle at 0.35 is midway between the points at 0.2 and
    // 0.5.
    const Case cases[] = {
        {"a selected point among selected ones: the selection", {0.2, 0.2}, 0, {0, 2}, false},
        {"an unselected point: that point", {0.5, 0.5}, 0, {1}, false},
        {"a smoothing controller: its point", {0.5, 0.5}, 7, {1}, true},
        {"a line: its two ends", {0.3, 0.3}, 0, {0, 1}, true},
        {"a circle: its segment's start", {0.35, 0.35}, 0, {0}, true},
        {"empty space: the selection", {0.5, 0.9}, 0, {0, 2}, true},
    };
    SetPoints({{.x = 0.2, .y = 0.2, .flags = Sel},
               {.x = 0.5, .y = 0.5},
               {.x = 0.8, .y = 0.8, .flags = Sel}});
    Show();
    // The points are set once for all cases. The last case still expects points 0 and 2, so right
    // clicks on an unselected point, a line or a circle must leave the selection as it was.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> seen;
        bool insert = false;
        backend->Advance(1000);
        Press(Offset(Pix(c.at.x, c.at.y), c.dx, 0), ywin::Button::Right);
        Later(
            [&]
            {
                auto* shown = dynamic_cast<YEnvelopeGraphMenu*>(system->GetForegroundControl());
                ASSERT_NE(shown, nullptr);
                for (const YEnvelope::Point* p : shown->GetPoints())
                    seen.push_back(IndexOfPoint(Envelope(), p));
                insert = shown->insertButton != nullptr;
                shown->Close(1);
            });
        Release(ywin::Button::Right);
        EXPECT_EQ(seen, c.listed);
        EXPECT_EQ(insert, c.insert);
    }
    // With Shift the right release only posts what was collected.
    graph.SetFlag(YEnvelopeGraph::NotifyImmediately, false);
    // Puts the graph in the state of an edit whose event is still held back. The release must post
    // it and take the flag away again.
    graph.SetFlag(YEnvelopeGraph::ChangePending, true);
    Events();
    Modifiers(true, false);
    backend->Advance(1000);
    Press(Pix(0.5, 0.9), ywin::Button::Right);
    Release(ywin::Button::Right);
    Modifiers(false, false);
    EXPECT_EQ(Events(), "12");
    EXPECT_FALSE(graph.HasFlag(YEnvelopeGraph::ChangePending));
}

TEST_F(EnvelopeGraphMenuTest, TheMiddleButtonDrawsAndPostsAtItsRelease)
{
    graph.SetFlag(YEnvelopeGraph::NotifyImmediately, false);
    Show();
    // Drawing starts from an empty envelope. With immediate notification off, the move adds its
    // point silently and the release posts the one event for the whole stroke.
    Press(Pix(0.2, 0.4), ywin::Button::Middle);
    MoveTo(Pix(0.6, 0.4));
    EXPECT_EQ(Events(), "");
    Release(ywin::Button::Middle);
    EXPECT_EQ(Events(), "12");
    ExpectPoints({{0.2, 0.4}, {0.6, 0.4}});
    YXMLItem help;
    graph.GetHelpInfo(help);
    EXPECT_GT(help.GetSubItemCount(), 0);
}

TEST_F(EnvelopeGraphMenuTest, TheStepSequencerReplacesThePointsAndClosesTheMenu)
{
    SetPoints({{.x = 0.0, .y = 0.3, .flags = FX},
               {.x = 0.5, .y = 0.9},
               {.x = 1.0, .y = 0.3, .flags = FX}});
    graph.fillBase = 0.25;
    Show();
    List({0, 1, 2});
    YEnvelopeGraphMenu& m = Menu();
    Events();
    int32_t menuResult = 0;
    bool stepWindowShown = false;
    // From the menu the step-sequencer command opens the step window and returns; its OK is
    // taken from the loop afterwards.
    Later(
        [&]
        {
            // Queued before the command is called, so it runs once the step window is in front. It
            // cannot run inside the command, which is what the flag checked after OnStepSequencer
            // proves.
            Later(
                [&]
                {
                    auto* steps =
                        dynamic_cast<YStepSequencerEditor*>(system->GetForegroundControl());
                    ASSERT_NE(steps, nullptr);
                    stepWindowShown = true;
                    steps->Close(1);
                });
            m.OnStepSequencer({});
            EXPECT_FALSE(stepWindowShown) << "the command returned with the step window open";
        });
    m.ShowModal(editor, [&](int32_t result) { menuResult = result; });
    EXPECT_TRUE(m.IsWindowShown()) << "the call returned while the menu shows";
    SettleAndDispatch();
    EXPECT_TRUE(stepWindowShown);
    EXPECT_EQ(menuResult, 1);
    // Eight stairs at the fill base; the fixed end points stay.
    EXPECT_EQ(graph.steps.count, 8);
    ASSERT_GE(Envelope().Points.Count(), 8);
    // The old middle point at y = 0.9 is neither fixed in x nor a stair, so it would fail here if
    // it had survived. 0.25 is exact in binary, which makes the plain comparison valid.
    for (const YEnvelope::Point* p : Envelope().Points)
        EXPECT_TRUE((p->Flags & FX) != 0 || (p->Type == YEnvelope::Stairs && p->Y == 0.25f));
    EXPECT_EQ(Events(), "12");
}
