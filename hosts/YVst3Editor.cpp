#include "hosts/YVst3Editor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YDebugLog.h"
#include "foundation/YGuiLock.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstKeys.h"
#include "plugin/YAudioPlugin.h"

using namespace Vst3;

namespace
{
// How often the host's run loop lets the window system's timers run, ms.
constexpr Linux::TimerInterval PumpInterval = 16;

// The view's calls come on the host's UI thread; like every host entry that works the GUI they
// take the GUI lock, which VST 2.4 editors on other threads of the same library take as well.
template <typename Body> tresult GuardedResult(const char* where, Body&& body)
{
    tresult result = kResultFalse;
    const YGuiLocker locker(YGuiLocker::OpenWait);
    if (!locker.Held() || !YRunGuarded(where, [&] { result = body(); }))
        return kResultFalse;
    return result;
}

// Pumps the window system from the hosts' run loops, and after each turn tells the hosts of the
// attached views what their plug-ins changed. One handler for the module, registered once with
// each run loop while any view of it is attached; it lives as long as the module, so a run loop
// that calls it late finds it, and it then does nothing.
class RunLoopPump final : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    tresult queryInterface(const TUID iid, void** object) override
    {
        if (object == nullptr)
            return kInvalidArgument;
        *object = nullptr;
        if (IEventHandler_iid.Matches(iid) || FUnknown_iid.Matches(iid))
            *object = static_cast<Linux::IEventHandler*>(this);
        else if (ITimerHandler_iid.Matches(iid))
            *object = static_cast<Linux::ITimerHandler*>(this);
        return *object != nullptr ? kResultOk : kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    void onFDIsSet(Linux::FileDescriptor) override { Pump(); }
    void onTimer() override { Pump(); }

    void Join(Linux::IRunLoop* loop, YAudioPluginVST3Adapter::YEditor* view)
    {
        m_views.push_back(view);
        for (Joined& joined : m_loops)
        {
            if (joined.loop == loop)
            {
                ++joined.views;
                return;
            }
        }
        YWindows* manager = YWindows::GetGlobal();
        if (auto* system = dynamic_cast<YWindowSystemNative*>(
                manager != nullptr ? manager->GetWindowSystem() : nullptr))
        {
            for (int descriptor : system->GetHostPumpDescriptors())
                loop->registerEventHandler(this, descriptor);
        }
        loop->registerTimer(this, PumpInterval);
        m_loops.push_back(Joined{loop, 1});
    }
    void Leave(Linux::IRunLoop* loop, YAudioPluginVST3Adapter::YEditor* view)
    {
        if (auto it = std::find(m_views.begin(), m_views.end(), view); it != m_views.end())
            m_views.erase(it);
        for (auto it = m_loops.begin(); it != m_loops.end(); ++it)
        {
            if (it->loop != loop)
                continue;
            if (--it->views == 0)
            {
                m_loops.erase(it);
                loop->unregisterEventHandler(this);
                loop->unregisterTimer(this);
            }
            return;
        }
    }

private:
    void Pump()
    {
        const YGuiLocker locker(YGuiLocker::OpenWait);
        if (!locker.Held() || m_loops.empty())
            return;
        YRunGuarded("YAudioPluginVST3Adapter::YEditor run loop", [] { YRunHostPump(); });
        // Indexed afresh each time: a host that hears of a change may remove views.
        for (size_t i = 0; i < m_views.size(); ++i)
            m_views[i]->ReportHeldChanges();
    }

    struct Joined
    {
        Linux::IRunLoop* loop;
        int32_t views;
    };
    // The GUI thread's: the run loops joined and the views in them.
    std::vector<Joined> m_loops;
    std::vector<YAudioPluginVST3Adapter::YEditor*> m_views;
};

RunLoopPump& Pump()
{
    static RunLoopPump pump;
    return pump;
}

// Gives back the reference a query took.
struct Releaser
{
    void operator()(FUnknown* object) const noexcept { object->release(); }
};

// The frame's run loop with one reference for the caller; null without a frame or when the
// frame offers none.
Linux::IRunLoop* RunLoopOf(IPlugFrame* frame)
{
    void* loop = nullptr;
    if (frame == nullptr || frame->queryInterface(IRunLoop_iid.bytes, &loop) != kResultOk)
        return nullptr;
    return static_cast<Linux::IRunLoop*>(loop);
}

bool IsX11(FIDString type) noexcept
{
    return type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0;
}

// The rectangle's extents, a negative one as 0 and each at most the longest side a host's
// window can give.
YSize Extents(const ViewRect& rect) noexcept
{
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    constexpr int64_t most = YHostEditorLargestSide;
    return YSize{int32_t(std::clamp<int64_t>(width, 0, most)),
                 int32_t(std::clamp<int64_t>(height, 0, most))};
}

// At least the window's minimal size.
YSize AtLeastMinimal(YSize size, const YControl& window) noexcept
{
    const YSize minimal = window.GetStoredMinimalSize();
    return YSize{std::max(size.width, minimal.width), std::max(size.height, minimal.height)};
}
} // namespace

YAudioPluginVST3Adapter::YEditor::YEditor(YAudioPluginVST3Adapter& adapter) : m_adapter(adapter)
{
    m_adapter.addRef();
}

YAudioPluginVST3Adapter::YEditor::~YEditor()
{
    YRunGuarded("YAudioPluginVST3Adapter::YEditor::~YEditor",
                [&]
                {
                    if (m_attached)
                        removed();
                    LeaveRunLoop();
                });
    if (m_adapter.view == this)
        m_adapter.view = nullptr;
    m_adapter.release();
}

tresult YAudioPluginVST3Adapter::YEditor::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    *object = nullptr;
    if (!IPlugView_iid.Matches(iid) && !FUnknown_iid.Matches(iid))
        return kNoInterface;
    *object = static_cast<IPlugView*>(this);
    addRef();
    return kResultOk;
}

uint32 YAudioPluginVST3Adapter::YEditor::addRef()
{
    return m_references.fetch_add(1) + 1;
}

uint32 YAudioPluginVST3Adapter::YEditor::release()
{
    const uint32 left = m_references.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

tresult YAudioPluginVST3Adapter::YEditor::isPlatformTypeSupported(FIDString type)
{
    return IsX11(type) ? kResultTrue : kResultFalse;
}

// Only the host's run loop runs the window system on the host's GUI thread (there is no idle
// call here, and the display connection is that thread's): without one the editor would stand in
// the host's window and never paint, so the host is told no before anything is put there.
tresult YAudioPluginVST3Adapter::YEditor::attached(void* parent, FIDString type)
{
    return GuardedResult("YAudioPluginVST3Adapter::YEditor::attached",
                         [&]
                         {
                             YAudioPlugin* plugin = m_adapter.GetPlugin();
                             if (m_attached || !IsX11(type) || plugin == nullptr)
                                 return kResultFalse;
                             std::unique_ptr<Linux::IRunLoop, Releaser> loop(RunLoopOf(m_frame));
                             if (loop == nullptr || !YPrepareHostEditor(*plugin) ||
                                 !YAttachHostEditor(*plugin, reinterpret_cast<uintptr_t>(parent)))
                                 return kResultFalse;
                             m_attached = true;
                             m_adapter.plugFrame = m_frame;
                             m_adapter.m_uiThread.store(std::this_thread::get_id());
                             m_runLoop = loop.release();
                             Pump().Join(m_runLoop, this);
                             return kResultOk;
                         });
}

tresult YAudioPluginVST3Adapter::YEditor::removed()
{
    // Also without the lock after the wait: the host takes its window back either way.
    const YGuiLocker locker(YGuiLocker::OpenWait);
    YRunGuarded("YAudioPluginVST3Adapter::YEditor::removed",
                [&]
                {
                    if (!m_attached)
                        return;
                    m_attached = false;
                    if (YAudioPlugin* plugin = m_adapter.GetPlugin())
                        YDetachHostEditor(*plugin);
                    LeaveRunLoop();
                });
    // The frame is not used again until a frame is given anew.
    m_frame = nullptr;
    if (m_adapter.view == this)
        m_adapter.plugFrame = nullptr;
    return kResultFalse;
}

void YAudioPluginVST3Adapter::YEditor::LeaveRunLoop()
{
    Linux::IRunLoop* loop = m_runLoop;
    if (loop == nullptr)
        return;
    m_runLoop = nullptr;
    Pump().Leave(loop, this);
    loop->release();
}

void YAudioPluginVST3Adapter::YEditor::ReportHeldChanges()
{
    // The host may let go of the view, and with it of the adapter, while it hears of them.
    YAudioPluginVST3Adapter& adapter = m_adapter;
    adapter.addRef();
    adapter.FlushLatencyReport();
    adapter.release();
}

tresult YAudioPluginVST3Adapter::YEditor::onWheel(float)
{
    return kResultFalse;
}

tresult YAudioPluginVST3Adapter::YEditor::onKeyDown(char16 key, int16 keyCode, int16)
{
    const YGuiLocker locker(YGuiLocker::OpenWait);
    YAudioPlugin* plugin = m_adapter.GetPlugin();
    return locker.Held() && plugin != nullptr &&
                   ProcessVSTKeyDown(key, keyCode, YHostEditorWindow(*plugin), true)
               ? kResultTrue
               : kResultFalse;
}

tresult YAudioPluginVST3Adapter::YEditor::onKeyUp(char16 key, int16 keyCode, int16)
{
    const YGuiLocker locker(YGuiLocker::OpenWait);
    YAudioPlugin* plugin = m_adapter.GetPlugin();
    return locker.Held() && plugin != nullptr &&
                   ProcessVSTKeyDown(key, keyCode, YHostEditorWindow(*plugin), false)
               ? kResultTrue
               : kResultFalse;
}

tresult YAudioPluginVST3Adapter::YEditor::getSize(ViewRect* size)
{
    return GuardedResult(
        "YAudioPluginVST3Adapter::YEditor::getSize",
        [&]
        {
            YAudioPlugin* plugin = m_adapter.GetPlugin();
            if (size == nullptr || plugin == nullptr || !YPrepareHostEditor(*plugin))
                return kResultFalse;
            const YSize shown =
                YHostEditorSize(*YHostEditorWindow(*plugin), std::numeric_limits<int32_t>::max());
            *size = ViewRect{0, 0, shown.width, shown.height};
            return kResultOk;
        });
}

tresult YAudioPluginVST3Adapter::YEditor::onSize(ViewRect* newSize)
{
    const YGuiLocker locker(YGuiLocker::OpenWait);
    if (!locker.Held())
        return kResultFalse;
    return GuardedResult("YAudioPluginVST3Adapter::YEditor::onSize",
                         [&]
                         {
                             YAudioPlugin* plugin = m_adapter.GetPlugin();
                             if (newSize == nullptr || plugin == nullptr || !plugin->editorPrepared)
                                 return kResultFalse;
                             YAudioPlugin::YEditor* window = YHostEditorWindow(*plugin);
                             if (window == nullptr)
                                 return kResultFalse;
                             // The host's size: applied, never asked back. A size the view cannot
                             // take (below its minimal size, beyond its largest) is answered as
                             // refused.
                             const YSize taken = AtLeastMinimal(Extents(*newSize), *window);
                             window->ApplyHostSize(taken);
                             window->Invalidate();
                             const bool asked =
                                 int64_t(newSize->right) - newSize->left == taken.width &&
                                 int64_t(newSize->bottom) - newSize->top == taken.height;
                             return asked ? kResultTrue : kResultFalse;
                         });
}

tresult YAudioPluginVST3Adapter::YEditor::onFocus(TBool)
{
    return kResultFalse;
}

tresult YAudioPluginVST3Adapter::YEditor::setFrame(IPlugFrame* frame)
{
    YRunGuarded("YAudioPluginVST3Adapter::YEditor::setFrame",
                [&]
                {
                    if (frame == m_frame)
                        return;
                    // The run loop came with the frame it leaves; an attached view goes on
                    // in the run loop of the frame it is given.
                    LeaveRunLoop();
                    m_frame = frame;
                    if (!m_attached)
                        return;
                    if (m_adapter.view == this)
                        m_adapter.plugFrame = frame;
                    m_runLoop = RunLoopOf(frame);
                    if (m_runLoop != nullptr)
                        Pump().Join(m_runLoop, this);
                });
    return kResultFalse;
}

tresult YAudioPluginVST3Adapter::YEditor::canResize()
{
    return kResultTrue;
}

tresult YAudioPluginVST3Adapter::YEditor::checkSizeConstraint(ViewRect* rect)
{
    return GuardedResult("YAudioPluginVST3Adapter::YEditor::checkSizeConstraint",
                         [&]
                         {
                             YAudioPlugin* plugin = m_adapter.GetPlugin();
                             YAudioPlugin::YEditor* window =
                                 plugin != nullptr ? YHostEditorWindow(*plugin) : nullptr;
                             if (rect == nullptr || window == nullptr || !plugin->editorPrepared)
                                 return kResultFalse;
                             const YSize size = AtLeastMinimal(Extents(*rect), *window);
                             rect->right =
                                 int32_t(std::min<int64_t>(int64_t(rect->left) + size.width,
                                                           std::numeric_limits<int32_t>::max()));
                             rect->bottom =
                                 int32_t(std::min<int64_t>(int64_t(rect->top) + size.height,
                                                           std::numeric_limits<int32_t>::max()));
                             return kResultOk;
                         });
}

bool YAudioPluginVST3Adapter::YEditor::RequestSize(int32_t width, int32_t height)
{
    if (!m_attached || m_frame == nullptr)
        return false;
    ViewRect rect{0, 0, width, height};
    return m_frame->resizeView(this, &rect) == kResultTrue;
}
