/*
 * Builds the boxes and the environment that the layout tests share. AddBox turns a plan into a
 * control, attaches it to a layout and then sets its spacing, and ExpectPlaced later compares the
 * rectangles the arrangement left behind. The LayoutTest fixture swaps its own windows object and
 * log hook into the globals and puts the earlier ones back at the end, so tests that rely on the
 * default style or the log need the fixture alive.
 */
#include "tests/gui/layouts/LayoutTestSupport.h"

#include "gui/windowsystem/YWindowSystemNative.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"

namespace
{
std::vector<std::string> s_log;

void Record(const YString& text)
{
    s_log.push_back(Ascii(text));
}
} // namespace

Box::Box(YControl* parent, const char* name, const BoxPlan& plan)
    : YControl(parent, YString::FromAnsi(name)), area(plan.area), content(plan.minimal)
{
    StoreSize(plan.size);
    SetPositionInParent(plan.position);
    SetStoredMinimalSize(plan.minimal);
    SetLayoutRatio(plan.ratio);
    SetLayoutBorder(plan.border);
    SetLayoutPlacement(plan.placement);
    SetCollapsedSize(plan.collapsedSize);
    Flags().SetVisible(plan.visible);
    Flags().SetPlastic(plan.plastic);
    Flags().SetCollapsed(plan.collapsed);
}

void Box::GetMinimalSize(int32_t& width, int32_t& height)
{
    // The incoming values act as a lower bound: content of 30 against an incoming 40 leaves 40.
    width = std::max(width, content.width);
    height = std::max(height, content.height);
}

YRectangle Box::Placed() const
{
    const YPoint p = GetPositionInParent();
    const YSize s = GetCurrentSize();
    // Both edges are inclusive: 40 pixels wide at x 10 gives right 49.
    return YRectangle{p.x, p.y, p.x + s.width - 1, p.y + s.height - 1};
}

Box* AddBox(YLayout& layout, YControl& owner, const BoxPlan& plan, const char* name)
{
    auto* box = new Box(&owner, name, plan);
    layout.AddControl(box);
    box->SetLayoutSpace(plan.space);
    return box;
}

std::vector<Box*> AddBoxes(YLayout& layout, YControl& owner, const std::vector<BoxPlan>& plans)
{
    std::vector<Box*> boxes;
    for (const BoxPlan& plan : plans)
        boxes.push_back(AddBox(layout, owner, plan));
    return boxes;
}

void ExpectPlaced(const std::vector<Box*>& boxes, const std::vector<YRectangle>& placed)
{
    // Fatal on purpose, since the loop indexes both vectors by the same i.
    ASSERT_EQ(boxes.size(), placed.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->Placed(), placed[i]) << "control " << i;
}

std::unique_ptr<YXMLItem>
Element(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    auto element = std::make_unique<YXMLItem>(YString::FromAnsi(name));
    for (const auto& [key, value] : attributes)
        element->SetAttribute(YString::FromAnsi(key), YString::FromAnsi(value));
    return element;
}

LayoutTest::LayoutTest()
    : m_windows(std::make_unique<YWindows>(
          nullptr, new LayoutStyle,
          new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), false)),
      m_previous(YWindowsInstance.exchange(m_windows.get())),
      style(static_cast<LayoutStyle*>(m_windows->GetDefaultStyle()))
{
    // The earlier hook is kept for the destructor, and lines left by a previous test are dropped.
    m_previousHook = YSetDebugLogHook(&Record);
    s_log.clear();
}

LayoutTest::~LayoutTest()
{
    YSetDebugLogHook(m_previousHook);
    // The members go after this body, so owner and then m_windows are destroyed when the global
    // already points to the earlier object.
    YWindowsInstance.store(m_previous);
}

std::vector<std::string> LayoutTest::TakeLog()
{
    std::vector<std::string> log;
    log.swap(s_log);
    return log;
}
