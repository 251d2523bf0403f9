#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YRenderer.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YSystemEvent.h"
#include "tests/gui/StyleTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"

// Readable failures.
inline void PrintTo(const YSize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}
inline void PrintTo(const YPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const YRectangle& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// A style of fixed metrics: a frame border of 1 and a client border of 3 on every
// side, a caption of 10 (small), 12 (normal) or 14 (large) above both, a minimal client
// size of 4 x 3 and a default size of 40 x 20; style units are 2 pixels across and 3
// down. Its renderer and its release of controls are recorded, and the release can be
// made to throw.
class ControlTestStyle : public NeutralStyle
{
public:
    static constexpr int32_t Frame = 1;
    static constexpr int32_t Client = 3;

    class Renderer : public YRenderer_YBitmap
    {
    public:
        explicit Renderer(YStyle* style) : YRenderer_YBitmap(style) {}
        void UpdateControl(YControl*) override { ++prepared; }
        void OnControlHidden(YControl* control) override
        {
            hidden.push_back(control);
            YRenderer_YBitmap::OnControlHidden(control);
        }
        void OnControlRemoved(YControl* control) override
        {
            removed.push_back(control);
            YRenderer_YBitmap::OnControlRemoved(control);
        }

        int32_t prepared = 0;
        std::vector<YControl*> hidden;
        std::vector<YControl*> removed;
    };

    ControlTestStyle() : renderer(new Renderer(this)) { SetRenderer(renderer); }

    static int32_t Caption(const YControl* control)
    {
        return control->GetCaptionType() == 0 ? 0 : 8 + 2 * control->GetCaptionType();
    }

    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        const int32_t caption = Caption(control);
        frame = YRectangle{Frame, Frame + caption, size.width - 1 - Frame, size.height - 1 - Frame};
        client =
            YRectangle{Client, Client + caption, size.width - 1 - Client, size.height - 1 - Client};
    }
    int32_t AddBorder(YControl*, bool, int32_t size) override { return size + 2 * Frame; }
    int32_t RemoveBorder(YControl*, bool, int32_t size) override { return size - 2 * Frame; }
    void GetMinimalControlSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = minimal.width;
        height = minimal.height;
    }
    void GetDefaultControlSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = 40;
        height = 20;
    }
    void GetNonClientSize(YControl* control, int32_t& width, int32_t& height) override
    {
        width = 0;
        height = Caption(control) != 0 ? Caption(control) + Frame : 2 * Client;
    }
    void ClientToWindowSize(YControl* control, int32_t clientWidth, int32_t clientHeight,
                            int32_t& width, int32_t& height, uint8_t) override
    {
        width = clientWidth + 2 * Client;
        height = clientHeight + 2 * Client + Caption(control);
    }
    // Saturating, as the product's styles scale: layouts may hand over sizes near the limits.
    int32_t ScaleX(int32_t value) override { return Saturated(int64_t(value) * 2); }
    int32_t ScaleY(int32_t value) override { return Saturated(int64_t(value) * 3); }
    static int32_t Saturated(int64_t value)
    {
        return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    }
    void UpdateControl(YControl*) override { ++updates; }
    void ReleaseControl(YControl* control) override
    {
        released.push_back(control);
        if (releaseThrows)
            throw std::runtime_error("the style could not let go");
    }

    YSize minimal{4, 3};
    int32_t updates = 0;
    bool releaseThrows = false;
    std::vector<YControl*> released;
    Renderer* renderer;
};

// A layout that stacks its visible controls from the top of the area, each at its
// current height (its minimal height when it measures), across the area's width when it
// stretches horizontally, and leaves the rest of the area below them.
class StackLayout : public YLayout
{
public:
    explicit StackLayout(YControl* owner, uint8_t resizeFlags = 0)
        : YLayout(owner), resizeFlags(resizeFlags)
    {
    }

    YRectangle Arrange(YControl*, const YRectangle& area) override
    {
        int32_t y = area.top;
        for (YControl* control : GetControls())
        {
            if (!control->IsVisible())
                continue;
            const YPoint border = control->GetLayoutBorder();
            YSize size = control->GetCurrentSize();
            if (control->GetLayoutRatio().x != 0)
                size.width = area.right - area.left + 1 - 2 * border.x;
            control->SetPosition(YPoint{area.left + border.x, y + border.y});
            control->StoreSize(YSize{size.width, control->GetSize().height});
            control->UpdateOrigin();
            y += size.height + 2 * border.y;
        }
        return YRectangle{area.left, y, area.right, area.bottom};
    }
    void GetMinimalSize(YControl*, YLayoutSizes& sizes) override { Measure(sizes, false); }
    void GetCurrentSize(YControl*, YLayoutSizes& sizes) override { Measure(sizes, true); }
    uint8_t GetResizeFlags() override { return resizeFlags; }

    uint8_t resizeFlags;
    // Spacing around the stack that is not needed while nothing follows it.
    int32_t spare = 0;

private:
    void Measure(YLayoutSizes& sizes, bool current)
    {
        sizes.usedWidth += 2 * spare;
        sizes.usedHeight += 2 * spare;
        sizes.spareLeft = sizes.spareRight = sizes.spareTop = sizes.spareBottom = spare;
        for (YControl* control : GetControls())
        {
            if (!control->IsVisible())
                continue;
            const YSize size =
                current ? control->GetCurrentSize() : control->GetStoredMinimalSize();
            const YPoint border = control->GetLayoutBorder();
            sizes.usedHeight += size.height + 2 * border.y;
            sizes.neededWidth = std::max(sizes.neededWidth, size.width + 2 * border.x);
        }
    }
};

// A control that writes what reaches it into a shared log ("name:event" for events,
// "name:gone" when it dies) and answers a content size of its own.
class RecordingControl : public YControl
{
public:
    RecordingControl(YControl* parent, const char* name, std::vector<std::string>* log = nullptr)
        : YControl(parent, YString::FromAnsi(name)), log(log)
    {
    }
    ~RecordingControl() override
    {
        if (log != nullptr)
            log->push_back(Name() + ":gone");
    }

    std::string Name() const;
    void GetMinimalSize(int32_t& width, int32_t& height) override
    {
        width = std::max(width, content.width);
        height = std::max(height, content.height);
    }
    int32_t OnEvent(const YControlEvent& event) override
    {
        if (log != nullptr)
            log->push_back(Name() + ":" + std::to_string(event.code));
        return 1;
    }
    using YControl::DispatchEvent;
    int32_t DispatchEvent(const YControlEvent& event) override { return OnEvent(event); }
    void OnCollapsedChanged() override { ++collapseHooks; }
    void Invalidate() override { ++invalidations; }
    // A block of plasticArea pixels, as wrapped text: the height at a width (axis 0),
    // the width at a height (axis 1).
    int32_t ComputePlasticSize(int32_t, int32_t size) override
    {
        ++plasticCalls;
        return plasticArea / std::max(size, 1);
    }

    std::vector<std::string>* log;
    YSize content;
    int32_t collapseHooks = 0;
    int32_t invalidations = 0;
    int32_t plasticArea = 1200;
    int32_t plasticCalls = 0;
};

// A top-level window with a native window of the headless backend, made as a window's
// creation makes it (the native window, the flag, the manager's list; destruction
// undoes them). Its event routing is the least the tests need: mouse events go down the
// chain of controls holding the mouse, else the chain under the mouse, key events to
// the focused control, each to the last control of its chain.
class ControlWindow : public YWindow
{
public:
    using YWindow::DispatchEvent;
    explicit ControlWindow(YStyle* style, YSize size = YSize{200, 100},
                           std::vector<std::string>* log = nullptr);

    void Create(YPoint position = YPoint{100, 100});
    ywin::WindowHandle Handle();

    int32_t DispatchEvent(const YSystemEvent& event) override;
    void ActivateWindow() override;
    int32_t OnEvent(const YControlEvent& event) override;

    std::vector<std::string>* log;
};

// The window-system fixture with the control style.
class ControlTest : public WindowSystemTest
{
public:
    // Shows the window and runs its messages until none is left.
    void ShowAndSettle(ControlWindow& window);

    ControlTestStyle style;
};
