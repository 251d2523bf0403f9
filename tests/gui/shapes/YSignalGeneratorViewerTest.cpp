#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/generator/YSignalGenerator.h"
#include "gui/shapes/YSignalGeneratorViewer.h"
#include "tests/gui/shapes/SignalGeneratorFixture.h"

namespace
{
// A viewer that counts its paints.
class CountedViewer : public YSignalGeneratorViewer
{
public:
    using YSignalGeneratorViewer::YSignalGeneratorViewer;
    void Paint(YDrawer& drawer) override
    {
        ++paints;
        YSignalGeneratorViewer::Paint(drawer);
    }
    int32_t paints = 0;
};

class YSignalGeneratorViewerTest : public ShapeWindowTest
{
protected:
    ~YSignalGeneratorViewerTest() override
    {
        viewer.reset();
        Settle();
    }

    CountedViewer& Make(YSize size, YSignalGenerator* bound = nullptr)
    {
        viewer.reset();
        viewer = std::make_unique<CountedViewer>(
            &window, YString("Viewer"),
            bound != nullptr ? YSignalGeneratorHolder::Bind(*bound) : YSignalGeneratorHolder());
        viewer->SetPositionInParent(YPoint{20, 30});
        viewer->Flags().SetGrowToMinimalSize(false);
        viewer->StoreSize(size);
        OpenWindow();
        // The size asked for is the drawing rectangle's: the style's borders come around it.
        const YRectangle inside = viewer->GetRect();
        viewer->StoreSize(
            YSize{2 * size.width - inside.Width(), 2 * size.height - inside.Height()});
        window.UpdateDisplay();
        Settle();
        viewer->onChange.AddHandler(&changes, &ChangeNotes::Change);
        viewer->OnPhaseChange.AddHandler(&phaseChanges, &ChangeNotes::Change);
        OpenWindow();
        viewer->RepaintNow();
        Settle();
        return *viewer;
    }
    YPoint On(YPoint p) const { return Screen(*viewer, p); }
    // Where the pointer is on the screen.
    YPoint Pointer()
    {
        const YPoint inWindow = window.GetMousePosition();
        return YPoint{inWindow.x + 100, inWindow.y + 100};
    }
    void Wheel(int32_t delta)
    {
        backend->Wheel(delta);
        SettleAndDispatch();
    }
    void Drag(YPoint by)
    {
        const YPoint now = Pointer();
        MoveTo(YPoint{now.x + by.x, now.y + by.y});
        SettleAndDispatch();
    }

    // Two presses at the pointer, quickly.
    void DoubleClick()
    {
        for (int32_t i = 0; i < 2; ++i)
        {
            backend->ButtonDown(ywin::Button::Left);
            backend->ButtonUp(ywin::Button::Left);
        }
        SettleAndDispatch();
    }

    std::unique_ptr<CountedViewer> viewer;
    ChangeNotes changes, phaseChanges;
};

// The curve row of each column by interpolating the table directly, and the fill from the
// zero row to it; outside that band the background shows.
TEST_F(YSignalGeneratorViewerTest, DrawsTheInterpolatedTableOverAFillFromTheZeroLine)
{
    YSignalGenerator generator;
    generator.Shape = 12.0; // a saw: both halves and a steep edge
    generator.Phase = 0.3;
    generator.Update();
    Make(YSize{200, 100}, &generator);
    Shoot();
    WriteArtefact(shot, "signal-generator-viewer.png");

    const YRectangle r = viewer->GetRect();
    ASSERT_EQ(r.right - r.left + 1, 200);
    ASSERT_EQ(r.bottom - r.top + 1, 100);
    const int32_t w = r.right - r.left - 9, a = (r.bottom - r.top - 9) / 2;
    const int32_t midY = (r.top + r.bottom) / 2;
    // The test's own interpolation of the table, column by column.
    std::vector<int32_t> rows;
    for (int32_t x = r.left + 5; x <= r.right - 5; ++x)
    {
        const double position = double(x - r.left - 5) / w * 8192.0;
        const int32_t k = int32_t(position);
        const double f = position - k;
        const double v = (1 - f) * generator.Waveform[k] + f * generator.Waveform[k + 1];
        rows.push_back(int32_t(std::lround((r.bottom - 5) - (v * a + a))));
    }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int32_t x = r.left + 5 + int32_t(i);
        const int32_t row = rows[i];
        const int32_t before = rows[i == 0 ? 0 : i - 1],
                      after = rows[std::min(i + 1, rows.size() - 1)];
        for (int32_t yy = std::min(row, midY) + 1; yy < std::max(row, midY); ++yy)
            EXPECT_NE(At(*viewer, {x, yy}), Background) << x << ", " << yy;
        // The line joins the neighbouring columns' rows; beyond that nothing is drawn.
        const int32_t low = std::min({row, midY, before, after}) - 2;
        const int32_t high = std::max({row, midY, before, after}) + 2;
        for (int32_t yy = r.top; yy <= r.bottom; ++yy)
        {
            if (yy < low || yy > high)
            {
                EXPECT_EQ(At(*viewer, {x, yy}), Background) << x << ", " << yy;
            }
        }
        if (std::abs(before - row) > 1 || std::abs(after - row) > 1)
            continue;
        // Where the curve runs flat, its outermost pixel lies on the row.
        int32_t outermost = midY;
        for (int32_t yy = r.top; yy <= r.bottom; ++yy)
            if (At(*viewer, {x, yy}) != Background &&
                std::abs(yy - midY) > std::abs(outermost - midY))
                outermost = yy;
        EXPECT_LE(std::abs(outermost - row), 1) << "column " << x;
    }
    // Nothing in the five-pixel margins left and right.
    for (int32_t yy = r.top; yy <= r.bottom; ++yy)
    {
        EXPECT_EQ(At(*viewer, {r.left + 3, yy}), Background);
        EXPECT_EQ(At(*viewer, {r.right - 3, yy}), Background);
    }
}

// Too small a plot shows the zero line alone and leaves the generator's lock untouched; a
// full plot takes it once per paint, and a generator without a lock is drawn without one.
TEST_F(YSignalGeneratorViewerTest, TakesTheGeneratorsLockOncePerPaintAndNotForTheZeroLineAlone)
{
    YSignalGenerator generator;
    CountingLock lock;
    struct Case
    {
        YSize size;
        bool curve;
    } cases[] = {{{10, 100}, false}, {{200, 11}, false}, {{11, 12}, true}, {{200, 100}, true}};
    for (const Case& c : cases)
    {
        generator.Lock = &lock;
        lock.acquired = lock.released = 0;
        CountedViewer& shown = Make(c.size, &generator);
        ASSERT_EQ(shown.GetRect().Width(), c.size.width);
        ASSERT_EQ(shown.GetRect().Height(), c.size.height);
        lock.acquired = lock.released = shown.paints = 0;
        shown.RepaintNow();
        Settle();
        const int32_t paints = shown.paints;
        ASSERT_GT(paints, 0);
        EXPECT_EQ(lock.acquired, c.curve ? paints : 0) << c.size.width << " x " << c.size.height;
        EXPECT_EQ(lock.released, lock.acquired);
        Shoot();
        const YRectangle r = shown.GetRect();
        const int32_t midY = (r.top + r.bottom) / 2;
        if (c.size.width > 10)
        {
            EXPECT_NE(At(shown, {r.left + 5, midY}), Background);
        }
        if (!c.curve)
        {
            // Only the zero row is drawn.
            for (int32_t y = r.top; y <= r.bottom; ++y)
                for (int32_t x = r.left; x <= r.right; ++x)
                {
                    if (y != midY)
                    {
                        EXPECT_EQ(At(shown, {x, y}), Background) << x << ", " << y;
                    }
                }
        }
    }
    generator.Lock = nullptr;
    lock.acquired = 0;
    CountedViewer& unlocked = Make(YSize{200, 100}, &generator);
    EXPECT_GT(unlocked.paints, 0);
    EXPECT_EQ(lock.acquired, 0);
}

// A bound generator is drawn as it is at each paint.
TEST_F(YSignalGeneratorViewerTest, ShowsABoundGeneratorsNewTableAtTheNextPaint)
{
    YSignalGenerator generator;
    Make(YSize{200, 100}, &generator);
    const YRectangle r = viewer->GetRect();
    Shoot();
    std::vector<YColor> before;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            before.push_back(At(*viewer, {x, y}));
    generator.Shape = 11.0;
    generator.Update();
    viewer->RepaintNow();
    Shoot();
    int32_t differing = 0;
    size_t index = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            differing += At(*viewer, {x, y}) != before[index++];
    EXPECT_GT(differing, 200);
    EXPECT_EQ(&viewer->GetGenerator(), &generator);
}

TEST_F(YSignalGeneratorViewerTest, OwnGeneratorStartsFromTheHoldersValue)
{
    YSignalGenerator source;
    source.Shape = 9.5;
    source.Update();
    YSignalGeneratorViewer copied(nullptr, YString("Copied"), YSignalGeneratorHolder(source));
    EXPECT_NE(&copied.GetGenerator(), &source);
    EXPECT_EQ(copied.GetGenerator().Shape, 9.5);
    EXPECT_EQ(copied.GetGenerator().Waveform[100], source.Waveform[100]);
    YSignalGeneratorViewer fresh(nullptr, YString("Fresh"));
    EXPECT_EQ(fresh.GetGenerator().Shape, 5.0);
    int32_t width = 0, height = 0;
    fresh.GetMinimalSize(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, fresh.ScaleSizeY(92));
}

// The drag measures each move against the anchor, to which the pointer goes back; when the
// pointer cannot be moved the anchor follows it instead.
TEST_F(YSignalGeneratorViewerTest, DragsThePhaseByTheWidthAndPutsThePointerBack)
{
    for (bool warpsHeld : {false, true})
    {
        SCOPED_TRACE(warpsHeld ? "pointer moves held off" : "pointer moves work");
        YSignalGenerator generator;
        Make(YSize{201, 100}, &generator);
        viewer->phaseTarget = &generator.Phase;
        backend->SetWarpsFail(warpsHeld);
        const YPoint anchor = On({100, 50});
        backend->Advance(1000);
        Press(anchor);
        EXPECT_TRUE(viewer->IsDragging());
        EXPECT_EQ(ShownCursor(), int32_t(YStdCursorHollow));
        changes.Take();
        phaseChanges.Take();
        Drag({50, 7});
        EXPECT_NEAR(generator.Phase, 50.0 / 201.0, 1e-12);
        EXPECT_GE(changes.Take(), 1);
        EXPECT_GE(phaseChanges.Take(), 1);
        if (!warpsHeld)
        {
            EXPECT_EQ(Pointer(), anchor);
        }
        Drag({30, 0});
        // Held off, the second move counts from where the first one ended.
        EXPECT_NEAR(generator.Phase, 80.0 / 201.0, 1e-12);
        // Past the end the phase stops at 1.
        Drag({150, 0});
        EXPECT_EQ(generator.Phase, 1.0);
        Release();
        EXPECT_FALSE(viewer->IsDragging());
        backend->SetWarpsFail(false);
        MoveTo(On({20, 20}));
        EXPECT_EQ(ShownCursor(), int32_t(YStdCursorArrowLR));
    }
}

TEST_F(YSignalGeneratorViewerTest, WheelStepsAndDoubleClickResetThePhase)
{
    YSignalGenerator generator;
    Make(YSize{200, 100}, &generator);
    viewer->phaseTarget = &generator.Phase;
    MoveTo(On({60, 40}));
    struct Step
    {
        int32_t delta;
        double phase;
    } steps[] = {{60, 0.01}, {-240, -0.01}, {120, 0.0}, {0, 0.0}};
    for (const Step& s : steps)
    {
        changes.Take();
        Wheel(s.delta);
        EXPECT_NEAR(generator.Phase, s.phase, 1e-12) << s.delta;
        EXPECT_EQ(changes.Take(), 1) << s.delta;
    }
    generator.Phase = -0.995;
    Wheel(-240);
    EXPECT_EQ(generator.Phase, -1.0);
    generator.Phase = 0.37;
    changes.Take();
    phaseChanges.Take();
    backend->Advance(1000);
    DoubleClick();
    EXPECT_EQ(generator.Phase, 0.0);
    EXPECT_GE(changes.Take(), 1);
    EXPECT_GE(phaseChanges.Take(), 1);
}

// Without a phase target the viewer is read-only and shows the ordinary cursor.
TEST_F(YSignalGeneratorViewerTest, WithoutATargetEveryInputFallsThrough)
{
    YSignalGenerator generator;
    generator.Phase = 0.25;
    Make(YSize{200, 100}, &generator);
    MoveTo(On({100, 50}));
    EXPECT_EQ(ShownCursor(), int32_t(YStdCursorArrow));
    Press(On({100, 50}));
    EXPECT_FALSE(viewer->IsDragging());
    Drag({40, 0});
    Release();
    Wheel(120);
    DoubleClick();
    EXPECT_EQ(generator.Phase, 0.25);
    EXPECT_EQ(changes.Take(), 0);
    EXPECT_EQ(phaseChanges.Take(), 0);
}
} // namespace
