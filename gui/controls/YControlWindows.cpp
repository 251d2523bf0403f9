#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"

// Top-level windows: creation, owners, showing, hiding and closing, dialogs, and the start
// of moving and resizing by mouse.

YControl* const YControl::KeepOwner = reinterpret_cast<YControl*>(~uintptr_t{0});

namespace
{
YControl::StateFileHooks s_stateFileHooks;
YControl::QuestionHook s_questionHook = nullptr;

// The owned windows as they are now, each with its token: a window that goes while the
// others are handled is skipped.
std::vector<std::pair<YWindow*, YLivenessToken>> Snapshot(const YList<YWindow*>& owned)
{
    std::vector<std::pair<YWindow*, YLivenessToken>> windows;
    for (YWindow* window : owned)
        windows.emplace_back(window, window->GetLivenessToken());
    return windows;
}

// An ended dialog's continuation on its way to the posted calls.
struct ModalEnding : YEventParams
{
    std::shared_ptr<YControl::ModalRun> run;
    std::optional<YLivenessToken> window;
    int32_t result = 0;
};

// Runs the continuations of ended dialogs from the GUI thread's posted calls, outside the
// handler that ended the dialog, so that a continuation may delete the dialog or open the
// next one.
class ModalEnds : public YEventTarget
{
public:
    ModalEnds() { ended.AddHandler(this, &ModalEnds::Run); }

    void Run(const ModalEnding& ending)
    {
        const std::shared_ptr<YControl::ModalRun> run = ending.run;
        const bool windowAlive = ending.window.has_value() && ending.window->IsAlive();
        const bool ownerAlive = !run->owner.has_value() || run->owner->IsAlive();
        // The window made for the showing goes with the record, after the continuation.
        if (windowAlive && ownerAlive && run->then)
            run->then(ending.result);
    }

    YEvent<ModalEnding> ended;
};

// Lives as long as the process: records may still wait when the library's statics go.
ModalEnds& Ends()
{
    static auto* ends = new ModalEnds;
    return *ends;
}

template <typename Action> void ForEachOwned(const YList<YWindow*>& owned, Action&& action)
{
    for (auto& [window, alive] : Snapshot(owned))
    {
        if (alive.IsAlive())
            action(window);
    }
}
} // namespace

void YControl::SetStateFileHooks(const StateFileHooks& hooks) noexcept
{
    s_stateFileHooks = hooks;
}

void YControl::SetQuestionHook(QuestionHook hook) noexcept
{
    s_questionHook = hook;
}

void YControl::LoadStateFileOnce()
{
    if (s_stateFileHooks.load == nullptr)
        return;
    s_stateFileHooks.load(this);
    m_flags.SetStateRestored(true);
}

YWindowSystem* YControl::OwnNativeSystem() const
{
    const YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (window == nullptr || static_cast<const YControl*>(window) != this || system == nullptr ||
        !window->IsNativeWindowCreated())
        return nullptr;
    return system;
}

// --- Creation and owners ---

void YWindow::CreateWindow(YControl* owner, const YString& caption, uint8_t kind, YPoint position,
                           YSize size, uint8_t)
{
    if (owner != nullptr && owner->GetRoot()->GetOwnStyle() != nullptr)
        SetStyle(owner->GetRoot()->GetOwnStyle());
    SetResizable(true, true);
    const int32_t type = GetControlType();
    if (type == YControlTypeEmpty || type == YControlTypeNoBackground ||
        type == YControlTypeControl)
        SetControlType(YControlTypeWindow);
    SetCaption(caption,
               GetCaptionType() == YCaptionTypeNone ? YCaptionTypeLarge : GetCaptionType());
    SetPosition(position);
    StoreSize(YSize{std::max(1, ScaleSizeX(size.width)), std::max(1, ScaleSizeY(size.height))});

    YTreeLocker lock(this, YERWLock::Write);
    Flags().SetTabStop(false);
    Flags().SetDialogRunning(false);
    YWindows* manager = YWindows::GetGlobal();
    YWindowSystem* system = manager != nullptr ? manager->GetWindowSystem() : nullptr;
    if (system != nullptr && !IsNativeWindowCreated())
    {
        system->CreateWindow(this, caption, kind == 1, position, GetSize());
        SetOwner(nullptr);
        SetOwner(owner);
        SetNativeWindowCreated(true);
        manager->AddTopLevelWindow(this);
    }
    AddInputListener(this);
}

void YWindow::SetNativeParent(ywin::WindowHandle host)
{
    YTreeLocker lock(this, YERWLock::Write);
    YWindowSystem* system = YControlWindowSystem();
    if (system == nullptr || !IsNativeWindowCreated())
        return;
    system->SetHostWindow(this, host);
    // The window stays a popup when the host is refused.
    const YNativeWindowDescriptor* native = YNativeWindowDescriptor::Find(this);
    Flags().SetNativeParent(native != nullptr && static_cast<bool>(native->hostParent));
}

void YControl::SetOwner(YControl* target)
{
    YTreeLocker lock(this, YERWLock::Write);
    YWindow* self = GetWindow();
    if (self == nullptr || static_cast<YControl*>(self) != this)
        return;
    YWindow* owner = target != nullptr ? target->GetWindow() : nullptr;
    if (owner == m_owner)
        return;
    // An owner owned by this window would make the chain a ring.
    for (const YControl* at = owner; at != nullptr; at = at->m_owner)
    {
        if (at == this)
            return;
    }
    if (m_owner != nullptr)
    {
        YList<YWindow*>& list = m_owner->m_ownedWindows;
        for (int32_t i = list.Count() - 1; i >= 0; --i)
        {
            if (list[i] == self)
                list.RemoveAt(i);
        }
    }
    m_owner = owner;
    if (owner != nullptr)
    {
        owner->m_ownedWindows.Add(self);
        UseStyleOf(owner);
    }
    if (YWindowSystem* system = OwnNativeSystem())
        system->SetOwnerWindow(self, owner, m_flags.NativeChildOfOwner());
}

// --- Showing and hiding ---

void YControl::SyncFromNativeWindow(bool update)
{
    YTreeLocker lock(this, YERWLock::Read);
    YWindowSystem* system = OwnNativeSystem();
    if (system == nullptr)
        return;
    const YRectangle placed = system->GetWindowRectangle(GetWindow());
    m_position = YPoint{placed.left, placed.top};
    const YSize size{placed.Width(), placed.Height()};
    if (!update)
        return;
    if (m_flags.Collapsed())
    {
        if (m_collapsedSize == size)
            return;
        m_collapsedSize = size;
    }
    else
        SetSize(YSize{std::max(size.width, m_minimalSize.width),
                      std::max(size.height, m_minimalSize.height)});
    UpdateDisplay();
}

void YControl::ShowWindow()
{
    YTreeLocker lock(this, YERWLock::Write);
    m_flags.SetShown(true);
    m_flags.SetVisible(true);
    {
        YHeldWindowLive held(m_root->m_flags);
        SyncFromNativeWindow(true);
    }
    if (m_root->m_flags.WindowLive())
        UpdateDisplay();
    else
        RefreshWindow();
    if (m_root->m_focusedControl == nullptr && m_previousInTabOrder != nullptr)
    {
        if (YControl* first = m_previousInTabOrder->GetNextFocusable())
            first->SetFocus();
    }
    if (YWindowSystem* system = OwnNativeSystem())
        system->Show(GetWindow());
    ForEachOwned(m_ownedWindows,
                 [](YWindow* owned)
                 {
                     if (owned->Flags().Shown())
                         owned->ShowWindow();
                 });
}

void YControl::HideWindow()
{
    Hide(false);
}

void YControl::Hide(bool withOwner)
{
    YTreeLocker lock(this, YERWLock::Write);
    const YLivenessToken alive = GetLivenessToken();
    // A modal dialog hidden while its loop runs (with its owner, which shows it again) stays
    // one: its buttons and keys must still end the loop, or its caller would never return.
    // One already ended stays one too until its loop is left: a dialog of its own that ends
    // meanwhile must leave it its result, or the loop would wait on with none.
    // A modeless one hidden with its owner stays one as well: its Ok must still close it
    // with its result, or what the user entered in it would be dropped.
    const bool keepsRunning =
        IsModalDialog() || (m_modalResult == 0 && withOwner && m_flags.DialogRunning());
    if (!keepsRunning)
        m_flags.SetDialogRunning(false);
    if (IsTopLevel() && m_flags.AutoSaveState() && s_stateFileHooks.save != nullptr &&
        !(m_flags.SaveStateOnlyOnOk() && m_modalResult != 0 && m_modalResult != 1))
        s_stateFileHooks.save(this);
    ForEachOwned(m_ownedWindows, [](YWindow* owned) { owned->Hide(true); });
    if (!alive.IsAlive())
        return;
    ReleaseMouse();
    if (YWindowSystem* system = OwnNativeSystem())
        system->Hide(GetWindow());
    m_flags.SetVisible(false);
    HiddenNotification();
}

void YControl::CloseWindow()
{
    YTreeLocker lock(this, YERWLock::Write);
    const YLivenessToken alive = GetLivenessToken();
    // A shown window closed by its own destruction is no longer alive on entry. Nothing
    // of it runs any more, but when it has the keyboard its owner takes it back, as from any
    // window that closes: the native window's end would leave the focus with no window.
    if (!alive.IsAlive())
    {
        if (m_owner != nullptr && m_owner->IsWindowShown() && m_flags.WindowActive())
            m_owner->ActivateWindow();
        return;
    }
    ForEachOwned(m_ownedWindows, [](YWindow* owned) { owned->CloseWindow(); });
    if (!alive.IsAlive())
        return;
    // A modal dialog closed from outside (its owner closing, also while hidden with it) is
    // cancelled: closed with its loop still running, nothing could end it and its caller
    // would never return.
    if (m_modalRun != nullptr)
    {
        EndDialog(2);
        if (alive.IsAlive())
            OnClose();
        return;
    }
    if (IsModalDialog() && m_modalResult == 0)
    {
        if (YWindowSystem* system = OwnNativeSystem())
            system->EndModal(GetWindow(), 2);
    }
    if (!m_flags.Visible())
    {
        // A modeless dialog hidden with its owner closes once, as cancelled unless it has a
        // result, and is not shown again with the owner.
        if (m_flags.DialogRunning() && m_flags.ModelessDialog())
        {
            if (m_modalResult == 0)
                m_modalResult = 2;
            m_flags.SetDialogRunning(false);
            m_flags.SetShown(false);
            OnClose();
        }
        return;
    }
    HideWindow();
    m_flags.SetShown(false);
    if (m_owner != nullptr)
        m_owner->ActivateWindow();
    if (alive.IsAlive())
        OnClose();
}

void YControl::Close(int32_t result)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!m_flags.DialogRunning())
    {
        CloseWindow();
        return;
    }
    if (m_flags.ModelessDialog())
    {
        m_modalResult = result;
        CloseWindow();
        return;
    }
    if (m_modalRun != nullptr)
    {
        EndDialog(result);
        return;
    }
    if (YWindowSystem* system = OwnNativeSystem())
        system->EndModal(GetWindow(), result);
    else if (m_modalResult == 0)
        m_modalResult = result;
}

void YControl::CancelWindow()
{
    YTreeLocker lock(this, YERWLock::Write);
    const YLivenessToken alive = GetLivenessToken();
    ForEachOwned(m_ownedWindows, [](YWindow* owned) { owned->CancelWindow(); });
    if (!alive.IsAlive())
        return;
    // A dialog cancelled from outside hears its close, as one closed from outside does.
    if (m_modalRun != nullptr)
        CloseWindow();
    else
        Close(2);
}

void YControl::QueryClose(std::function<void(bool close)> then)
{
    if (!m_flags.ConfirmClose() || s_questionHook == nullptr)
    {
        then(true);
        return;
    }
    s_questionHook(this, YTranslate("Are you sure you want to close the application?"),
                   std::move(then));
}

bool YControl::OwnsShownDialog() const
{
    YTreeLocker lock(this, YERWLock::Read);
    for (const YWindow* owned : m_ownedWindows)
    {
        const YSize size = owned->GetCurrentSize();
        if (owned->Flags().DialogRunning() && owned->IsWindowShown() && size.width > 0 &&
            size.height > 0)
            return true;
        if (owned->OwnsShownDialog())
            return true;
    }
    return false;
}

// --- Dialogs ---

void YControl::StartDialog(YControl* owner, bool modeless)
{
    // The window's own activation changes must not close it while it is being shown.
    struct KeptFlag
    {
        YControlFlags& flags;
        bool closeOnDeactivate;
        ~KeptFlag() { flags.SetCloseOnDeactivate(closeOnDeactivate); }
    } kept{m_flags, m_flags.CloseOnDeactivate()};
    m_flags.SetCloseOnDeactivate(false);
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (owner != KeepOwner)
            SetOwner(owner);
        m_flags.SetDialogRunning(true);
        m_flags.SetModelessDialog(modeless);
        m_modalResult = 0;
    }
    YTreeLocker lock(this, YERWLock::Read);
    ShowWindow();
    ActivateWindow();
}

int32_t YControl::ShowModal(YControl* owner)
{
    const YLivenessToken alive = GetLivenessToken();
    StartDialog(owner, false);
    if (YWindowSystem* system = OwnNativeSystem())
        system->RunModal(GetWindow());
    // The dialog went with what its loop ran: it counts as cancelled.
    if (!alive.IsAlive())
        return 2;
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_flags.SetDialogRunning(false);
        m_flags.SetShown(false);
    }
    YTreeLocker lock(this, YERWLock::Read);
    HideWindow();
    const int32_t result = m_modalResult;
    if (alive.IsAlive() && m_owner != nullptr)
    {
        // An owner that runs a dialog of its own and was ended meanwhile keeps its result.
        if (!m_owner->IsModalDialog())
            m_owner->m_modalResult = 0;
        m_owner->ActivateWindow();
    }
    return result;
}

void YControl::ShowModal(YControl* owner, YModalContinuation then)
{
    auto run = std::make_unique<ModalRun>();
    run->then = std::move(then);
    ShowModalRun(owner, std::move(run));
}

void YControl::ShowModalOnce(std::unique_ptr<YControl> window, YControl* owner,
                             YModalContinuation then)
{
    YControl& shown = *window;
    ShowModalOnce(std::move(window), shown, owner, std::move(then));
}

void YControl::ShowModalOnce(std::unique_ptr<YControl> holder, YControl& window, YControl* owner,
                             YModalContinuation then)
{
    auto run = std::make_unique<ModalRun>();
    run->then = std::move(then);
    run->self = std::move(holder);
    window.ShowModalRun(owner, std::move(run));
}

void YControl::ShowModalRun(YControl* owner, std::unique_ptr<ModalRun> run)
{
    // A run that has not ended yet ends now as cancelled: its opener hears of it.
    if (m_modalRun != nullptr)
        EndDialog(2);
    // The opener's handler may refer to the very control it named as the owner.
    YControl* const shownOver = owner == KeepOwner ? m_owner : owner;
    if (shownOver != nullptr)
        run->owner = shownOver->GetLivenessToken();
    m_modalRun = std::move(run);
    try
    {
        StartDialog(owner, false);
    }
    catch (...)
    {
        // Nothing runs the dialog: no continuation, and a window made for the showing goes
        // (this one: nothing of it is touched afterwards).
        std::unique_ptr<ModalRun> failed = std::move(m_modalRun);
        m_flags.SetDialogRunning(false);
        const std::unique_ptr<YControl> self = std::move(failed->self);
        failed.reset();
        throw;
    }
}

void YControl::EndDialog(int32_t result)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_modalRun == nullptr)
        return;
    const YLivenessToken alive = GetLivenessToken();
    std::shared_ptr<ModalRun> run(std::move(m_modalRun));
    if (m_modalResult == 0)
        m_modalResult = result;
    ModalEnding ending;
    ending.run = run;
    ending.window = alive;
    ending.result = m_modalResult;
    m_flags.SetDialogRunning(false);
    m_flags.SetShown(false);
    HideWindow();
    if (alive.IsAlive() && m_owner != nullptr)
    {
        // An owner that runs a dialog of its own and was ended meanwhile keeps its result.
        if (!m_owner->IsModalDialog())
            m_owner->m_modalResult = 0;
        m_owner->ActivateWindow();
    }
    Ends().ended.Post(&YEventProcessor::GetGlobal(), ending);
}

void YControl::ShowModeless(YControl* owner)
{
    StartDialog(owner, true);
}

void YControl::ShowModelessAndActivate()
{
    YTreeLocker lock(this, YERWLock::Write);
    ShowModeless(KeepOwner);
    ActivateWindow();
    UpdateWindow();
}

// --- Moving and resizing by mouse: the start ---

bool YControl::TakeNativePosition()
{
    YWindowSystem* system = OwnNativeSystem();
    if (system == nullptr || IsMaximized())
        return false;
    const YRectangle placed = system->GetWindowRectangle(GetWindow());
    m_position = YPoint{placed.left, placed.top};
    return true;
}

void YControl::BeginResize(int32_t x, int32_t y, uint8_t edges)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!TakeNativePosition())
        return;
    m_resizeEdges = edges;
    const YRectangle frame = ComputeDragFrame(x, y);
    m_dragRect.x = frame.left;
    m_dragRect.y = frame.top;
    m_dragRect.width = frame.Width();
    m_dragRect.height = frame.Height();
    m_flags.SetDragging(true);
    CaptureMouse();
}

void YControl::BeginMove(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!TakeNativePosition())
        return;
    // Where a window manager moves windows, it follows the pointer itself and takes the
    // release: nothing of the move is left to this window.
    const YPoint screen{YSaturate(int64_t{m_position.x} + x), YSaturate(int64_t{m_position.y} + y)};
    if (OwnNativeSystem()->BeginNativeMove(GetWindow(), screen))
        return;
    m_dragRect.x = x;
    m_dragRect.y = y;
    m_flags.SetMoving(true);
    m_flags.SetDragging(true);
    CaptureMouse();
}
