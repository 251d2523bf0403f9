#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ControlTestSupport.h"

// The control style with a given layout spacing ("deflayoutspace") and a border of its
// own on each side of a plastic control's content.
class LayoutStyle : public ControlTestStyle
{
public:
    int32_t GetSize(int32_t id) override { return id == YStyleSizeDefLayoutSpace ? space : 0; }
    int32_t AddBorder(YControl*, bool, int32_t size) override { return size + 2 * plasticBorder; }
    int32_t RemoveBorder(YControl*, bool, int32_t size) override
    {
        return size - 2 * plasticBorder;
    }

    int32_t space = 4;
    int32_t plasticBorder = 0;
};

// What a test control is made with: its current size, its layout ratio and the minimal
// size the size pass would have stored; a plastic box is a block of `area` pixels that
// wraps. The setters chain, for tables.
struct BoxPlan
{
    explicit BoxPlan(YSize size = {}, YPoint ratio = {}, YSize minimal = {})
        : size(size), ratio(ratio), minimal(minimal)
    {
    }
    BoxPlan& At(int32_t x, int32_t y)
    {
        position = {x, y};
        return *this;
    }
    BoxPlan& Border(int32_t x, int32_t y)
    {
        border = {x, y};
        return *this;
    }
    BoxPlan& Space(int32_t value)
    {
        space = value;
        return *this;
    }
    BoxPlan& Hidden()
    {
        visible = false;
        return *this;
    }
    BoxPlan& Plastic(int32_t pixels = 1200)
    {
        plastic = true;
        area = pixels;
        return *this;
    }
    BoxPlan& Collapsed(YSize collapsedTo)
    {
        collapsed = true;
        collapsedSize = collapsedTo;
        return *this;
    }
    BoxPlan& Placement(uint8_t value)
    {
        placement = value;
        return *this;
    }

    YSize size;
    YPoint ratio;
    YSize minimal;
    YPoint position;
    YPoint border;
    int32_t space = 0;
    bool visible = true;
    bool plastic = false;
    bool collapsed = false;
    YSize collapsedSize;
    uint8_t placement = 1;
    int32_t area = 1200;
};

// A box that keeps its size.
inline BoxPlan Fixed(int32_t width, int32_t height)
{
    return BoxPlan(YSize{width, height});
}

// The accumulators, compared and printed as a whole.
inline bool operator==(const YLayoutSizes& a, const YLayoutSizes& b)
{
    return a.usedWidth == b.usedWidth && a.usedHeight == b.usedHeight &&
           a.neededWidth == b.neededWidth && a.neededHeight == b.neededHeight &&
           a.spareLeft == b.spareLeft && a.spareTop == b.spareTop && a.spareRight == b.spareRight &&
           a.spareBottom == b.spareBottom;
}
inline void PrintTo(const YLayoutSizes& s, std::ostream* out)
{
    *out << "used " << s.usedWidth << " x " << s.usedHeight << ", needed " << s.neededWidth << " x "
         << s.neededHeight << ", spare " << s.spareLeft << " " << s.spareTop << " " << s.spareRight
         << " " << s.spareBottom;
}

// A control of fixed sizes: its content (the plan's minimal size) answers the
// minimal size, and as a plastic control it needs area / extent across for an extent
// along.
class Box : public YControl
{
public:
    Box(YControl* parent, const char* name, const BoxPlan& plan);

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    int32_t ComputePlasticSize(int32_t, int32_t size) override { return area / std::max(size, 1); }
    uint8_t GetResizeFlags() override { return resizeFlags; }
    // Where the last arrangement put it, in its owner's coordinates.
    YRectangle Placed() const;

    int32_t area;
    YSize content;
    uint8_t resizeFlags = 0;
};

// Makes a box as the owner's child, adds it to the layout and gives it its layout
// space (which adding clears).
Box* AddBox(YLayout& layout, YControl& owner, const BoxPlan& plan, const char* name = "box");

// Boxes made from the plans, added to the layout in order.
std::vector<Box*> AddBoxes(YLayout& layout, YControl& owner, const std::vector<BoxPlan>& plans);
// Expects each box where the last arrangement put it to be the rectangle given for it.
void ExpectPlaced(const std::vector<Box*>& boxes, const std::vector<YRectangle>& placed);

// A layout element with the attributes.
std::unique_ptr<YXMLItem>
Element(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes);

// The global windows object of a test, over the headless backend, with the layout style
// as its default style; the debug log is recorded.
class LayoutTest : public ::testing::Test
{
private:
    std::unique_ptr<YWindows> m_windows;
    YObject* m_previous;
    YDebugLogHook m_previousHook;

public:
    LayoutTest();
    ~LayoutTest() override;

    // The debug log lines so far, then forgets them.
    static std::vector<std::string> TakeLog();

    // The default style (the windows object owns it).
    LayoutStyle* style;
    // A control without a style of its own to put layouts in.
    YControl owner{nullptr, "owner"};
};
