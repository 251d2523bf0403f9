/*
 * Builds random trees of layouts and checks rules that must hold whatever the sizes, instead of
 * exact rectangles. RandomTree fills one owner with layouts and boxes; MinimalSize measures them
 * in the owner's order, and Arrange then passes the area along in that order, each layout getting
 * what the one before left. The test runs this sequence once per trial and compares the recorded
 * areas with where the boxes ended up. One generator feeds all draws, so adding or removing a draw
 * shifts the ones after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// Right and bottom are the last pixels covered, so equal edges count as shared: {0, 0, 9, 9} and
// {9, 0, 19, 9} overlap in column 9, while {0, 0, 9, 9} and {10, 0, 19, 9} only touch and do not.
bool Overlap(const YRectangle& a, const YRectangle& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Inside(const YRectangle& inner, const YRectangle& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

std::string Text(const YRectangle& r)
{
    std::ostringstream out;
    out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
    return out.str();
}

// One owner with a few layouts of random kinds, each holding random boxes whose current
// size is their minimal size (as after a first size pass).
class RandomTree
{
public:
    struct Placed
    {
        YLayout* layout;
        // The area handed to the layout, while rest is what it returned; the next step's given is
        // this step's rest.
        YRectangle given;
        YRectangle rest;
    };

    explicit RandomTree(std::mt19937& random) : m_random(random)
    {
        const int layouts = Pick(1, 4);
        for (int i = 0; i < layouts; ++i)
        {
            // A client layout uses the area up: only the last may be one.
            const int kind = Pick(0, i + 1 == layouts ? 6 : 4);
            // Kinds 0 to 3 are the side itself, 4 is a grid, and 5 and 6 become 0 and 1 for the
            // client layout. A failure's trace prints these numbers.
            YLayout* layout = nullptr;
            if (kind <= 3)
                layout = new YLayoutSide(&owner, kind);
            else if (kind == 4)
                layout = MakeGrid();
            else
                layout = new YLayoutClient(&owner, kind - 5);
            if (kind != 4)
                AddBoxes(*layout, Pick(1, 5), true);
            layoutKinds.push_back(kind);
        }
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Every column holds a visible control of some width. Spans are left to the tables:
    // the arrangement widens the columns a control spans before it shares out the free
    // width, the size after, so that at the least width a spanning control beside
    // stretching columns may take some of their share.
    YLayout* MakeGrid()
    {
        const int columns = Pick(1, 4);
        auto* grid = new YLayoutGrid(&owner, columns, 0);
        // At least one box per column, at most three: 3 columns get 3 to 9 boxes.
        AddBoxes(*grid, columns + Pick(0, 2 * columns), false);
        return grid;
    }

    // With line false, as for grids, boxes get neither extra space nor hiding, and because &&
    // stops early no number is drawn for either.
    void AddBoxes(YLayout& layout, int count, bool line)
    {
        for (int i = 0; i < count; ++i)
        {
            const YSize size{Pick(1, 40), Pick(1, 40)};
            // Each axis is 0 one time in three, so boxes that stretch both ways, one way or not at
            // all are mixed in the same layout.
            const YPoint ratio{Pick(0, 2) == 0 ? 0 : Pick(1, 300),
                               Pick(0, 2) == 0 ? 0 : Pick(1, 300)};
            BoxPlan plan(size, ratio, size);
            plan.Border(Pick(0, 3), Pick(0, 3));
            // Left, top or centred: the placement rule puts a right or bottom aligned
            // control one pixel short of the far edge, out of a cell that fits it exactly.
            const uint8_t placements[] = {0, 1, 4, 5};
            plan.Placement(placements[Pick(0, 3)]);
            if (line && Pick(0, 2) == 0)
                plan.Space(Pick(0, 5));
            if (line && Pick(0, 6) == 0)
                plan.Hidden();
            Box* box = AddBox(layout, owner, plan);
            // Hidden boxes are recorded too: boxes and minimal must grow together, since the test
            // matches them by index.
            boxes.push_back(box);
            minimal.push_back(size);
        }
    }

    // The owner's minimal client size from its layouts, nothing shown after them.
    YSize MinimalSize()
    {
        // One object goes through all layouts, as each adds to what the earlier ones left in it. A
        // lone top row of one 30x10 box at spacing 4 uses 14 down, 4 of it spare, and needs 30
        // across, which gives 30x10.
        YLayoutSizes sizes;
        for (YLayout* layout : owner.GetLayouts())
            layout->GetMinimalSize(&owner, sizes);
        return YSize{sizes.usedWidth - sizes.spareLeft - sizes.spareRight + sizes.neededWidth,
                     sizes.usedHeight - sizes.spareTop - sizes.spareBottom + sizes.neededHeight};
    }

    std::vector<Placed> Arrange(YRectangle area)
    {
        std::vector<Placed> placed;
        // The order must be the one MinimalSize measured in; otherwise the least size would belong
        // to another nesting of the strips.
        for (YLayout* layout : owner.GetLayouts())
        {
            const YRectangle rest = layout->Arrange(&owner, area);
            placed.push_back(Placed{layout, area, rest});
            area = rest;
        }
        return placed;
    }

    YControl owner{nullptr, "owner"};
    std::vector<Box*> boxes;
    std::vector<YSize> minimal;
    std::vector<int> layoutKinds;

private:
    std::mt19937& m_random;
};

TEST_F(LayoutTest, RandomTreesPlaceEveryControlInsideItsAreaWithoutOverlapAtTheirMinimalSize)
{
    // The seed is fixed so that a failing trial comes back on the next run of the same build.
    std::mt19937 random(20240611);
    int checked = 0;
    for (int trial = 0; trial < 400; ++trial)
    {
        // Set before the tree is measured, so that measuring and arranging use the same spacing,
        // here 0 to 6.
        style->space = trial % 7;
        RandomTree tree(random);
        const YSize minimal = tree.MinimalSize();
        // At the minimal size, and with room to spare.
        const bool spare = trial % 2 == 1;
        // The last pixel is one less than the size: a minimal width of 30 gives 0 to 29. Even
        // trials leave no slack at all, odd ones add 0 to 60 pixels on each axis.
        const YRectangle area{0, 0, minimal.width - 1 + (spare ? tree.Pick(0, 60) : 0),
                              minimal.height - 1 + (spare ? tree.Pick(0, 60) : 0)};
        const std::vector<RandomTree::Placed> placed = tree.Arrange(area);
        std::ostringstream what;
        what << "trial " << trial << ", layouts";
        for (int kind : tree.layoutKinds)
            what << " " << kind;
        what << ", area " << Text(area);
        SCOPED_TRACE(what.str());

        // Collects the boxes of all layouts in the trial, so the pair check below also finds
        // overlaps between different layouts.
        std::vector<std::pair<YRectangle, const Box*>> shown;
        for (const RandomTree::Placed& step : placed)
        {
            // An empty rectangle covers no pixel, and its edges say nothing about containment, so
            // such steps are left out.
            if (!step.rest.IsEmpty() && !step.given.IsEmpty())
            {
                EXPECT_TRUE(Inside(step.rest, step.given))
                    << "rest " << Text(step.rest) << " of " << Text(step.given);
            }
            for (YControl* control : step.layout->GetControls())
            {
                // The cast holds because AddBoxes, which uses AddBox, is what fills these layouts.
                const auto* box = static_cast<const Box*>(control);
                const YRectangle at = box->Placed();
                if (!box->IsVisible() || at.IsEmpty())
                    continue;
                ++checked;
                EXPECT_TRUE(Inside(at, step.given)) << Text(at) << " outside " << Text(step.given);
                // What the layout placed is not in what it handed on.
                if (!step.rest.IsEmpty())
                {
                    EXPECT_FALSE(Overlap(at, step.rest))
                        << Text(at) << " in the rest " << Text(step.rest);
                }
                shown.emplace_back(at, box);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i)
        {
            // Starting at i + 1 checks each pair once and never compares a box with itself.
            for (size_t j = i + 1; j < shown.size(); ++j)
            {
                EXPECT_FALSE(Overlap(shown[i].first, shown[j].first))
                    << Text(shown[i].first) << " and " << Text(shown[j].first);
            }
        }
        for (size_t i = 0; i < tree.boxes.size(); ++i)
        {
            const Box* box = tree.boxes[i];
            if (!box->IsVisible())
                continue;
            // This also catches a visible box skipped above for being empty: the minimal sizes
            // drawn are at least 1x1.
            EXPECT_GE(box->GetSize().width, tree.minimal[i].width) << "box " << i;
            EXPECT_GE(box->GetSize().height, tree.minimal[i].height) << "box " << i;
        }
        // The expectations above do not stop the test, so the dump can describe the whole trial.
        // HasFailure covers the test so far, which means this trial, since the loop ends at the
        // first failing one.
        if (::testing::Test::HasFailure())
        {
            for (const RandomTree::Placed& step : placed)
            {
                std::ostringstream dump;
                dump << "layout given " << Text(step.given) << " rest " << Text(step.rest);
                for (YControl* control : step.layout->GetControls())
                {
                    const auto* box = static_cast<const Box*>(control);
                    dump << "\n  box " << Text(box->Placed()) << " ratio "
                         << box->GetLayoutRatio().x << "," << box->GetLayoutRatio().y << " border "
                         << box->GetLayoutBorder().x << "," << box->GetLayoutBorder().y << " space "
                         << box->GetLayoutSpace() << " min " << box->content.width << "x"
                         << box->content.height << " visible " << box->IsVisible() << " placement "
                         << int(box->GetLayoutPlacement());
                }
                // Null for side and client layouts, so just grids print their cells; a cell
                // without a control shows as "-".
                if (const auto* grid = dynamic_cast<const YLayoutGrid*>(step.layout))
                {
                    for (int32_t r = 0; r < grid->GetRowCount(); ++r)
                    {
                        dump << "\n  row";
                        for (int32_t c = 0; c < grid->GetColumnCount(); ++c)
                        {
                            const YControl* cell = grid->GetCell(r, c);
                            dump << " "
                                 << (cell != nullptr ? Text(static_cast<const Box*>(cell)->Placed())
                                                     : "-");
                        }
                    }
                }
                ADD_FAILURE() << dump.str();
            }
            break;
        }
    }
    // Hidden and empty boxes are skipped, so this keeps the test from passing with hardly anything
    // checked. A break in an early trial leaves the count low and can fail here too.
    EXPECT_GT(checked, 1000);
}
} // namespace
