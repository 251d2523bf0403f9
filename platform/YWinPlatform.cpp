/*
 * Keeps the tree of windows, their classes and one stacking order, and mirrors what shows to the
 * backend. A change typically takes the state lock, finds the record, alters it and hands the
 * backend a fresh description. The lock is let go before messages are sent, since a window
 * procedure may call back in or destroy the window; code after a message therefore looks the
 * record up again by its handle. Foreign windows live in the same records but have no class, so
 * class data and style changes are kept to the own ones.
 */
#include "platform/YWinPlatform.h"

#include <algorithm>
#include <limits>

#include "foundation/YException.h"
#include "foundation/YMessageLoopCounter.h"
#include "foundation/YTranslate.h"
#include "platform/YWinPlatformState.h"

// Windows, classes, placement and stacking. Messages and painting are in
// YWinPlatformMessages.cpp, input, focus and capture in YWinPlatformInput.cpp.
namespace ywin
{

// The state is built before Attach runs, so the backend finds it in place when it receives the
// platform. The clipboard is asked for afterwards, because Attach has to be the backend's first
// call.
Platform::Platform(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)), m_state(std::make_unique<State>())
{
    if (m_backend == nullptr)
        throw YException(YTranslate("A window platform needs a backend."));
    m_backend->Attach(*this);
    // A backend with a system clipboard serves the framework's clipboard while it lives.
    if (YClipboard::Backend* clipboard = m_backend->GetClipboard())
    {
        YClipboard::SetBackend(clipboard);
        m_clipboardInstalled = true;
    }
}

// Releases native windows and cursors under the lock, then the clipboard, and detaches the backend
// last, because every earlier step still needs it attached.
Platform::~Platform()
{
    {
        Locked locked(m_state->lock);
        // Windows still alive are not sent anything any more: their procedures' objects may
        // be gone already.
        for (auto it = m_state->windows.rbegin(); it != m_state->windows.rend(); ++it)
        {
            if (it->second->IsForeign())
                m_backend->ReleaseForeignWindow(it->second->handle);
            else
                m_backend->DestroyNativeWindow(it->second->handle);
        }
        for (CursorHandle cursor : m_state->cursors)
            m_backend->DestroyCursor(cursor);
        m_state->windows.clear();
    }
    // Only a platform that installed its backend's clipboard takes it out again; otherwise it
    // would remove a store it never set.
    if (m_clipboardInstalled)
        YClipboard::SetBackend(nullptr);
    m_backend->Detach();
}

// --- Classes ---

uint32_t Platform::RegisterClass(const YString& name, uint32_t classStyle,
                                 WindowProcedure procedure)
{
    // The result 0 reports a refusal: an empty name, no procedure, or a name that is already
    // registered. An existing class is never replaced, as its windows go on using its procedure.
    Locked locked(m_state->lock);
    QueueOf(YGetCurrentThreadId());
    if (name.IsEmpty() || procedure == nullptr)
        return 0;
    for (const auto& windowClass : m_state->classes)
        if (windowClass->name == name)
            return 0;
    // Each class has an allocation of its own because window records hold a plain pointer to it,
    // which must stay good when the vector grows.
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->name = name;
    windowClass->style = classStyle;
    windowClass->procedure = procedure;
    windowClass->number = m_state->nextClassNumber++;
    const uint32_t number = windowClass->number;
    m_state->classes.push_back(std::move(windowClass));
    return number;
}

bool Platform::UnregisterClass(const YString& name)
{
    Locked locked(m_state->lock);
    auto& classes = m_state->classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
    {
        if ((*it)->name != name)
            continue;
        // The count rises in CreateWindow and falls in DestroyWindow. Erasing a class that is
        // still counted would leave its windows with a dangling pointer, which the next lookup of
        // their procedure or style would follow.
        if ((*it)->windows > 0)
            return false;
        classes.erase(it);
        return true;
    }
    return false;
}

// --- Creation and destruction ---

WindowHandle Platform::CreateWindow(uint32_t exStyle, const YString& className,
                                    const YString& title, uint32_t style, int32_t x, int32_t y,
                                    int32_t width, int32_t height, WindowHandle parent)
{
    // Negative sizes become 0, so width -5 makes an empty window instead of a rectangle turned
    // inside out.
    width = std::max(width, 0);
    height = std::max(height, 0);
    WindowHandle handle;
    {
        Locked locked(m_state->lock);
        WindowClass* windowClass = nullptr;
        for (const auto& candidate : m_state->classes)
            if (candidate->name == className)
                windowClass = candidate.get();
        if (windowClass == nullptr)
            return WindowHandle();
        const Window* parentWindow = Find(parent);
        // A null parent means a top-level window. A parent that is being destroyed is refused,
        // because DestroyWindow has already collected the children it will take along and would
        // miss this one.
        if (parent && (parentWindow == nullptr || parentWindow->destroying))
            return WindowHandle();
        auto window = std::make_unique<Window>();
        handle = WindowHandle{m_state->nextWindow++};
        window->handle = handle;
        window->thread = YGetCurrentThreadId();
        QueueOf(window->thread);
        window->windowClass = windowClass;
        window->title = title;
        // The visible bit is never kept in the stored style; the record's own flag carries it. The
        // request is honoured at the end through ShowWindow, once the procedure has handled
        // WM_CREATE.
        window->style = style & ~WS_VISIBLE;
        window->exStyle = exStyle;
        window->parent = parent;
        window->position = YPoint{x, y};
        window->width = width;
        window->height = height;
        // The native window is made before the class is counted and the record stored, so a
        // failure here needs nothing undone; only the handle number is used up.
        if (!m_backend->CreateNativeWindow(handle, Describe(*window)))
            return WindowHandle();
        windowClass->windows += 1;
        // The reference stays good after the move below, since only the owning pointer changes
        // hands and the record stays where it is.
        Window& stored = *window;
        m_state->windows.emplace(handle.id, std::move(window));
        BringToTop(stored);
    }
    // An answer of -1 to WM_CREATE refuses the window. It is already registered by then, so it
    // goes the full way through DestroyWindow and its procedure still gets WM_DESTROY and
    // WM_NCDESTROY.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1)
    {
        DestroyWindow(handle);
        return WindowHandle();
    }
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MakePointParam(width, height));
    SendMessage(handle, WM_MOVE, 0, MakePointParam(x, y));
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(handle, SW_SHOW);
    // Any of the messages above may have led the procedure to destroy the window, so the handle is
    // returned only if it still names one.
    return IsWindow(handle) ? handle : WindowHandle();
}

WindowHandle Platform::WrapForeignWindow(uint64_t nativeId)
{
    Locked locked(m_state->lock);
    // Wrapping the same native window twice gives the same handle, so the backend attaches it only
    // once and its position is kept in one record.
    for (const auto& [id, window] : m_state->windows)
        if (window->IsForeign() && window->nativeId == nativeId && !window->destroying)
            return window->handle;
    auto window = std::make_unique<Window>();
    const WindowHandle handle{m_state->nextWindow++};
    Rect rectangle;
    if (!m_backend->AttachForeignWindow(handle, nativeId, rectangle))
        return WindowHandle();
    window->handle = handle;
    window->thread = YGetCurrentThreadId();
    QueueOf(window->thread);
    window->nativeId = nativeId;
    window->position = YPoint{rectangle.left, rectangle.top};
    window->width = rectangle.Width();
    window->height = rectangle.Height();
    // The viewable state is asked for after the attach; IsShown of own windows embedded in this
    // one depends on this flag.
    window->visible = m_backend->IsForeignWindowViewable(handle);
    m_state->windows.emplace(handle.id, std::move(window));
    // Other programs' windows lie below the own top-level windows.
    m_state->stacking.push_back(handle.id);
    return handle;
}

// Lists a window and everything below it, each parent before its children. A child already being
// destroyed is left out with its own subtree, because the call that started its destruction will
// finish it. The caller holds the lock.
void Platform::CollectSubtree(WindowHandle window, std::vector<WindowHandle>& subtree) const
{
    subtree.push_back(window);
    for (const auto& [id, candidate] : m_state->windows)
        if (candidate->parent == window && !candidate->destroying)
            CollectSubtree(candidate->handle, subtree);
}

// Works in stages: owned windows outside the subtree go first, then the subtree is marked and
// loses focus and capture, then the messages are sent without the lock, and only then are the
// records erased. Procedures can thus still query their window during WM_DESTROY and WM_NCDESTROY.
// False means that the handle names no window or that its destruction is already under way.
bool Platform::DestroyWindow(WindowHandle window)
{
    std::vector<WindowHandle> subtree;
    std::vector<WindowHandle> owned;
    {
        Locked locked(m_state->lock);
        const Window* target = Find(window);
        if (target == nullptr || target->destroying)
            return false;
        CollectSubtree(window, subtree);
        // Picks windows whose owner is in the subtree but which are not in it themselves; those
        // inside are destroyed with it anyway. The handles are copied out because each
        // DestroyWindow call below sends messages and changes the map.
        for (const auto& [id, candidate] : m_state->windows)
            if (!candidate->destroying && candidate->owner &&
                std::find(subtree.begin(), subtree.end(), candidate->owner) != subtree.end() &&
                std::find(subtree.begin(), subtree.end(), candidate->handle) == subtree.end())
                owned.push_back(candidate->handle);
    }
    for (WindowHandle ownedWindow : owned)
        DestroyWindow(ownedWindow);

    WindowHandle lostFocus;
    WindowHandle lostCapture;
    {
        Locked locked(m_state->lock);
        Window* target = Find(window);
        if (target == nullptr || target->destroying)
            return false; // an owned window's procedure destroyed it already
        // The subtree is collected anew, since the procedures of the owned windows may have
        // created, moved or destroyed children in the meantime.
        subtree.clear();
        CollectSubtree(window, subtree);
        // From here on the mark makes a nested DestroyWindow on any member return false, and keeps
        // SetParent and CreateWindow from hanging new children below it.
        for (WindowHandle member : subtree)
            Find(member)->destroying = true;
        if (target->visible && !target->IsForeign())
        {
            // Only the top of the subtree is hidden, as its children disappear along with it.
            target->visible = false;
            m_backend->UpdateNativeWindow(window, Describe(*target), ChangeVisibility);
        }
        auto inside = [&subtree](WindowHandle handle)
        { return handle && std::find(subtree.begin(), subtree.end(), handle) != subtree.end(); };
        if (inside(m_state->focus))
        {
            // A window that was never told it has the focus is not told that it lost it.
            if (m_state->focusAnnounced)
                lostFocus = m_state->focus;
            m_state->focus = WindowHandle();
            m_state->focusAnnounced = false;
            m_backend->FocusChanged(WindowHandle());
        }
        if (inside(m_state->capture))
        {
            lostCapture = m_state->capture;
            m_state->capture = WindowHandle();
            m_backend->CaptureChanged(WindowHandle());
        }
        if (inside(m_state->foreground))
            m_state->foreground = WindowHandle();
    }
    if (lostFocus)
        SendMessage(lostFocus, WM_KILLFOCUS, 0, 0);
    if (lostCapture)
        SendMessage(lostCapture, WM_CAPTURECHANGED, 0, 0);
    // Parents hear WM_DESTROY before their children, while WM_NCDESTROY runs the other way, so a
    // parent's last message comes after those of its children.
    for (WindowHandle member : subtree)
        SendMessage(member, WM_DESTROY, 0, 0);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        SendMessage(*it, WM_NCDESTROY, 0, 0);

    Locked locked(m_state->lock);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        const WindowHandle member = *it;
        // The record is still there, because the destroying mark turned away every other
        // DestroyWindow call for it since the lock was released.
        Window* record = Find(member);
        if (record->IsForeign())
            m_backend->ReleaseForeignWindow(member);
        else
        {
            m_backend->DestroyNativeWindow(member);
            record->windowClass->windows -= 1;
        }
        std::erase_if(m_state->timers,
                      [member](const auto& entry) { return entry.first.first == member.id; });
        // Every thread's queue is searched, not just the window's own. A waiting WM_DROPFILES
        // holds the number of a drop entry in wParam, so that entry is erased before the message
        // is; afterwards nothing would lead to it.
        for (auto& [thread, queue] : m_state->queues)
        {
            auto isMember = [member](const Message& message) { return message.window == member; };
            for (const Message& message : queue->posted)
                if (message.window == member && message.message == WM_DROPFILES)
                    m_state->drops.erase(static_cast<DropHandle>(message.wParam));
            std::erase_if(queue->posted, isMember);
            std::erase_if(queue->input, isMember);
            std::erase_if(queue->notes,
                          [member](const NativeNote& note) { return note.window == member; });
        }
        if (m_state->trackedLeave == member)
            m_state->trackedLeave = WindowHandle();
        if (m_state->pointerOver == member)
            m_state->pointerOver = WindowHandle();
        if (m_state->lastClick.window == member)
            m_state->lastClick.valid = false;
        // Clears references from the windows that remain, so that no owner or transient link names
        // a handle without a record.
        for (auto& [id, other] : m_state->windows)
        {
            if (other->owner == member)
                other->owner = WindowHandle();
            if (other->transientFor == member)
                other->transientFor = WindowHandle();
        }
        // The stacking list and the map must lose the window together: BringToTop and HitTest look
        // up each stacked id with at(), which throws for an id that has no record.
        std::erase(m_state->stacking, member.id);
        m_state->windows.erase(member.id);
    }
    return true;
}

// --- Lookups ---

Platform::Window* Platform::Find(WindowHandle window) const
{
    if (!window)
        return nullptr;
    const auto it = m_state->windows.find(window.id);
    return it == m_state->windows.end() ? nullptr : it->second.get();
}

// Like Find, but gives null for a foreign window too. Setters use it because foreign records have
// no class and their native window belongs to another program.
Platform::Window* Platform::FindOwn(WindowHandle window) const
{
    Window* found = Find(window);
    return found != nullptr && !found->IsForeign() ? found : nullptr;
}

bool Platform::IsWindow(WindowHandle window) const
{
    return Read(window, true, false, [](const Window&) { return true; });
}

bool Platform::IsForeignWindow(WindowHandle window) const
{
    return Read(window, true, false, [](const Window& found) { return found.IsForeign(); });
}

ThreadId Platform::GetWindowThread(WindowHandle window) const
{
    return Read(window, true, ThreadId{0}, [](const Window& found) { return found.thread; });
}

WindowProcedure Platform::GetWindowProcedure(WindowHandle window) const
{
    // Foreign windows are excluded here and in the two getters below, since they have no class to
    // read from.
    return Read(window, false, WindowProcedure{nullptr},
                [](const Window& found) { return found.windowClass->procedure; });
}

YString Platform::GetClassName(WindowHandle window) const
{
    return Read(window, false, YString(),
                [](const Window& found) { return found.windowClass->name; });
}

uint32_t Platform::GetClassStyle(WindowHandle window) const
{
    return Read(window, false, uint32_t{0},
                [](const Window& found) { return found.windowClass->style; });
}

// --- Attributes ---

intptr_t Platform::GetUserData(WindowHandle window) const
{
    return Read(window, false, intptr_t{0}, [](const Window& found) { return found.userData; });
}

bool Platform::SetUserData(WindowHandle window, intptr_t data)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr)
        return false;
    found->userData = data;
    return true;
}

YString Platform::GetWindowText(WindowHandle window) const
{
    return Read(window, false, YString(), [](const Window& found) { return found.title; });
}

bool Platform::SetWindowText(WindowHandle window, const YString& text)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr)
        return false;
    found->title = text;
    m_backend->UpdateNativeWindow(window, Describe(*found), ChangeTitle);
    return true;
}

uint32_t Platform::GetStyle(WindowHandle window) const
{
    // Adds the window's own flag back into the style. A child can therefore report WS_VISIBLE
    // while IsWindowVisible says false because its parent is hidden.
    return Read(window, false, uint32_t{0}, [](const Window& found)
                { return found.style | (found.visible ? WS_VISIBLE : 0); });
}

uint32_t Platform::GetExStyle(WindowHandle window) const
{
    return Read(window, false, uint32_t{0}, [](const Window& found) { return found.exStyle; });
}

bool Platform::SetStyle(WindowHandle window, uint32_t style)
{
    return ReplaceStyle(window, GWL_STYLE, style);
}

bool Platform::SetExStyle(WindowHandle window, uint32_t exStyle)
{
    return ReplaceStyle(window, GWL_EXSTYLE, exStyle);
}

// Changes one of the two style words in two locked steps with WM_STYLECHANGING between them. The
// procedure receives a pointer to the local change, and whatever it leaves in newStyle is what
// gets stored.
bool Platform::ReplaceStyle(WindowHandle window, intptr_t which, uint32_t value)
{
    const bool extended = which == GWL_EXSTYLE;
    StyleChange change;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (found == nullptr)
            return false;
        const uint32_t visible = found->visible ? WS_VISIBLE : 0;
        // The visible bit is carried over from the window whatever the caller passes: value 0 on a
        // visible window gives WS_VISIBLE as the new style. Equal old and new styles end the call
        // without messages.
        change.oldStyle = extended ? found->exStyle : found->style | visible;
        // Visibility is shown and hidden through ShowWindow only.
        change.newStyle = extended ? value : (value & ~WS_VISIBLE) | visible;
        if (change.newStyle == change.oldStyle)
            return true;
    }
    SendMessage(window, WM_STYLECHANGING, static_cast<uintptr_t>(which),
                reinterpret_cast<intptr_t>(&change));
    {
        Locked locked(m_state->lock);
        Window* found = FindOwn(window);
        if (found == nullptr)
            return false;
        uint32_t changes = ChangeStyle;
        if (extended)
        {
            // Compared with the style as it is now, not with oldStyle, because the procedure may
            // have changed it during the message. A flipped topmost bit needs a restack, as
            // BringToTop places the window by that bit.
            const bool topmostChanged = ((found->exStyle ^ change.newStyle) & WS_EX_TOPMOST) != 0;
            found->exStyle = change.newStyle;
            // Whether files are accepted is derived from a bit of the extended style, so the
            // backend is told to look at it again.
            changes |= ChangeAcceptFiles;
            if (topmostChanged)
            {
                BringToTop(*found);
                changes |= ChangeStacking;
            }
        }
        else
            found->style = change.newStyle & ~WS_VISIBLE;
        m_backend->UpdateNativeWindow(window, Describe(*found), changes);
    }
    SendMessage(window, WM_STYLECHANGED, static_cast<uintptr_t>(which),
                reinterpret_cast<intptr_t>(&change));
    return true;
}

// --- Parent and owner ---

bool Platform::IsInside(WindowHandle window, WindowHandle ancestor) const
{
    for (const Window* walk = Find(window); walk != nullptr; walk = Find(walk->parent))
        if (walk->handle == ancestor)
            return true;
    return false;
}

// Returns the former parent. Null is ambiguous: it stands for a refusal, but also for success with
// a window that was top-level before.
WindowHandle Platform::SetParent(WindowHandle window, WindowHandle parent)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr || found->destroying)
        return WindowHandle();
    if (parent)
    {
        const Window* parentWindow = Find(parent);
        // Accepting a parent from the window's own subtree would close a loop, and the walks up
        // the parents in IsShown and ScreenOrigin would never end.
        if (parentWindow == nullptr || parentWindow->destroying || IsInside(parent, window))
            return WindowHandle();
    }
    const WindowHandle previous = found->parent;
    // The position is kept as it is and now counts from the new parent. A window at (10, 20) in a
    // parent at (100, 50) shows at (110, 70); made top-level, it shows at (10, 20).
    found->parent = parent;
    BringToTop(*found);
    m_backend->UpdateNativeWindow(window, Describe(*found), ChangeParent | ChangeStacking);
    if (IsShown(*found))
    {
        found->update = found->ClientRect();
        found->erase = true;
        Signal(QueueOf(found->thread));
    }
    return previous;
}

WindowHandle Platform::GetParent(WindowHandle window) const
{
    return Read(window, true, WindowHandle(), [](const Window& found) { return found.parent; });
}

bool Platform::SetOwner(WindowHandle window, WindowHandle owner)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr || found->destroying)
        return false;
    // Follows the chain of owners upwards and refuses a link that would lead back to this window,
    // itself included. BringToTop recurses over owned windows and would not end on a loop.
    for (const Window* walk = Find(owner); walk != nullptr; walk = Find(walk->owner))
        if (walk->handle == window)
            return false;
    if (owner && Find(owner) == nullptr)
        return false;
    found->owner = owner;
    // Only a top-level window is raised here, as BringToTop keeps owned windows with their owner
    // only when they have no parent.
    if (owner && !found->parent)
        BringToTop(*found);
    m_backend->UpdateNativeWindow(window, Describe(*found), ChangeOwner | ChangeStacking);
    return true;
}

WindowHandle Platform::GetOwner(WindowHandle window) const
{
    return Read(window, true, WindowHandle(), [](const Window& found) { return found.owner; });
}

bool Platform::SetTransientFor(WindowHandle window, WindowHandle other)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    // A null handle clears the link. Unlike an owner, this link does not touch the platform's
    // stacking, so only the backend hears of it.
    if (found == nullptr || found->destroying || other == window ||
        (other && Find(other) == nullptr))
        return false;
    if (found->transientFor == other)
        return true;
    found->transientFor = other;
    m_backend->UpdateNativeWindow(window, Describe(*found), ChangeOwner);
    return true;
}

// --- Visibility ---

bool Platform::IsShown(const Window& window) const
{
    for (const Window* walk = &window; walk != nullptr; walk = Find(walk->parent))
        if (!walk->visible)
            return false;
    return true;
}

bool Platform::IsWindowVisible(WindowHandle window) const
{
    return Read(window, true, false, [this](const Window& found) { return IsShown(found); });
}

bool Platform::IsIconic(WindowHandle window) const
{
    return Read(window, false, false, [](const Window& found) { return found.iconic; });
}

// Returns whether the window was visible before, not whether the command worked; an unknown
// command changes nothing. The state is read once at the start, and the helpers below look the
// window up again because messages are sent between the steps.
bool Platform::ShowWindow(WindowHandle window, int32_t command)
{
    bool wasVisible;
    bool wasIconic;
    bool topLevel;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (found == nullptr || found->destroying)
            return false;
        wasVisible = found->visible;
        wasIconic = found->iconic;
        topLevel = !found->parent;
    }
    // Sets the two flags; a window that appears or comes back from its icon is painted anew.
    auto change = [this, window](bool visible, bool iconic)
    {
        Locked locked(m_state->lock);
        Window* found = FindOwn(window);
        if (found == nullptr)
            return;
        uint32_t changes = 0;
        // Example: a visible minimised window that is restored appears, since iconic goes from
        // true to false, and its whole client area is queued for painting. Going to an icon never
        // queues any, because of the test further down.
        const bool appears = (visible && !found->visible) || (!iconic && found->iconic);
        if (found->visible != visible)
            changes |= ChangeVisibility;
        if (found->iconic != iconic)
            changes |= ChangeGeometry;
        found->visible = visible;
        found->iconic = iconic;
        if (appears && visible && !iconic)
        {
            found->update = found->ClientRect();
            found->erase = true;
            Signal(QueueOf(found->thread));
        }
        if (changes != 0)
            m_backend->UpdateNativeWindow(window, Describe(*found), changes);
    };
    int32_t width = 0;
    int32_t height = 0;
    auto size = [this, window, &width, &height]
    {
        Locked locked(m_state->lock);
        if (const Window* found = FindOwn(window))
        {
            width = found->width;
            height = found->height;
        }
    };
    switch (command)
    {
    case SW_HIDE:
        // Hiding a hidden window does nothing. The iconic flag is passed on unchanged, so a
        // minimised window that is hidden is still minimised when SW_SHOW brings it back.
        if (wasVisible)
        {
            SendMessage(window, WM_SHOWWINDOW, 0, 0);
            change(false, wasIconic);
            Unshow(window);
            if (topLevel)
                ActivateAfterHiding(window);
        }
        break;
    case SW_SHOW:
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    {
        // SW_SHOW leaves a minimised window as an icon; only SW_SHOWNORMAL and SW_RESTORE open it
        // again.
        const bool restores = wasIconic && command != SW_SHOW;
        if (!wasVisible)
            SendMessage(window, WM_SHOWWINDOW, 1, 0);
        change(true, restores ? false : wasIconic);
        if (restores)
        {
            // Minimising leaves width and height in the record alone, so the size announced here
            // is the one the window had before, or a newer one set while it was an icon.
            size();
            SendMessage(window, WM_SIZE, SIZE_RESTORED, MakePointParam(width, height));
        }
        if (topLevel)
            Activate(window);
        break;
    }
    case SW_MINIMIZE:
        if (!wasVisible)
            SendMessage(window, WM_SHOWWINDOW, 1, 0);
        // A hidden window that is minimised becomes visible as an icon, which is why it gets
        // WM_SHOWWINDOW first.
        change(true, true);
        if (!wasIconic)
            SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
        Unshow(window);
        break;
    default:
        break;
    }
    return wasVisible;
}

// --- Placement ---

YPoint Platform::ScreenOrigin(const Window& window) const
{
    YPoint origin = window.position;
    for (const Window* walk = Find(window.parent); walk != nullptr; walk = Find(walk->parent))
    {
        origin.x += walk->position.x;
        origin.y += walk->position.y;
    }
    return origin;
}

bool Platform::SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                            int32_t height, uint32_t flags)
{
    // Without flags the call moves, resizes, raises and activates the window; MoveWindow below
    // leaves stacking and activation alone.
    return ApplyGeometry(window, YPoint{x, y}, width, height, flags, false);
}

bool Platform::MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width,
                          int32_t height, bool repaint)
{
    return ApplyGeometry(window, YPoint{x, y}, width, height,
                         SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW), false);
}

// The one place where position and size change. With fromBackend set, the change is one the native
// side already made, so it is not sent back to the backend and does not activate the window. Own
// windows get their messages either way.
bool Platform::ApplyGeometry(WindowHandle window, YPoint position, int32_t width,
                             int32_t height, uint32_t flags, bool fromBackend)
{
    bool moved;
    bool sized;
    bool topLevel;
    YPoint newPosition;
    int32_t newWidth;
    int32_t newHeight;
    {
        Locked locked(m_state->lock);
        Window* found = Find(window);
        // The program cannot move a foreign window; only the backend may record where its host put
        // it.
        if (found == nullptr || found->destroying || (found->IsForeign() && !fromBackend))
            return false;
        newPosition = (flags & SWP_NOMOVE) != 0 ? found->position : position;
        newWidth = (flags & SWP_NOSIZE) != 0 ? found->width : std::max(width, 0);
        newHeight = (flags & SWP_NOSIZE) != 0 ? found->height : std::max(height, 0);
        moved = !(newPosition == found->position);
        sized = newWidth != found->width || newHeight != found->height;
        const int32_t oldWidth = found->width;
        const int32_t oldHeight = found->height;
        found->position = newPosition;
        found->width = newWidth;
        found->height = newHeight;
        topLevel = !found->parent;
        if ((flags & SWP_NOZORDER) == 0)
            BringToTop(*found);
        // For a foreign window recording the geometry is enough: it has no class for the repaint
        // rules below, and no messages are sent.
        if (found->IsForeign())
            return true;
        if (sized)
        {
            const Rect client = found->ClientRect();
            // A pending repaint is cut to the new size, so a shrunk window is not asked to paint
            // outside itself.
            found->update = found->update.Intersect(client);
            if ((flags & SWP_NOREDRAW) == 0)
            {
                const uint32_t classStyle = found->windowClass->style;
                Rect uncovered;
                // With these class styles a changed width or height repaints everything, also when
                // the window shrinks. Otherwise only the newly uncovered part is added.
                if (((classStyle & CS_HREDRAW) != 0 && newWidth != oldWidth) ||
                    ((classStyle & CS_VREDRAW) != 0 && newHeight != oldHeight))
                    uncovered = client;
                else
                {
                    // Right and bottom are inclusive, hence the -1. Growing from 100x50 to 120x50
                    // uncovers (100, 0) to (119, 49). Growing to 120x60 adds the strip (0, 50) to
                    // (119, 59), and the single rectangle around both covers the whole client
                    // area.
                    if (newWidth > oldWidth)
                        uncovered = Rect{oldWidth, 0, newWidth - 1, newHeight - 1};
                    if (newHeight > oldHeight)
                        uncovered = uncovered.Union(Rect{0, oldHeight, newWidth - 1, newHeight - 1});
                }
                if (!uncovered.IsEmpty())
                {
                    found->update = found->update.Union(uncovered);
                    found->erase = true;
                    Signal(QueueOf(found->thread));
                }
            }
        }
        const uint32_t changes = (moved || sized ? ChangeGeometry : 0) |
                                 ((flags & SWP_NOZORDER) == 0 ? ChangeStacking : 0);
        if (!fromBackend && changes != 0)
            m_backend->UpdateNativeWindow(window, Describe(*found), changes);
    }
    // The messages use the values saved under the lock, WM_SIZE before WM_MOVE, and each goes out
    // only if its part really changed.
    if (sized)
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MakePointParam(newWidth, newHeight));
    if (moved)
        SendMessage(window, WM_MOVE, 0, MakePointParam(newPosition.x, newPosition.y));
    if ((flags & SWP_NOACTIVATE) == 0 && topLevel && !fromBackend)
        Activate(window);
    return true;
}

bool Platform::GetWindowRect(WindowHandle window, Rect& rectangle) const
{
    return Read(window, true, false,
                [&](const Window& found)
                {
                    // The window has no frame of its own here: this origin is also the one from
                    // which ScreenToClient and ClientToScreen count client coordinates.
                    const YPoint origin = ScreenOrigin(found);
                    rectangle = Rect::FromSize(origin.x, origin.y, found.width, found.height);
                    return true;
                });
}

bool Platform::GetClientRect(WindowHandle window, Rect& rectangle) const
{
    return Read(window, true, false,
                [&](const Window& found)
                {
                    rectangle = found.ClientRect();
                    return true;
                });
}

bool Platform::ScreenToClient(WindowHandle window, YPoint& point) const
{
    return Read(window, true, false,
                [&](const Window& found)
                {
                    const YPoint origin = ScreenOrigin(found);
                    point = YPoint{point.x - origin.x, point.y - origin.y};
                    return true;
                });
}

bool Platform::ClientToScreen(WindowHandle window, YPoint& point) const
{
    return Read(window, true, false,
                [&](const Window& found)
                {
                    const YPoint origin = ScreenOrigin(found);
                    point = YPoint{point.x + origin.x, point.y + origin.y};
                    return true;
                });
}

// --- Stacking and hit testing ---

void Platform::BringToTop(Window& window)
{
    auto& stacking = m_state->stacking;
    std::erase(stacking, window.handle.id);
    size_t index = 0;
    // A top-level window that is not topmost goes below the topmost ones.
    if (!window.parent && (window.exStyle & WS_EX_TOPMOST) == 0)
    {
        // Finds the place just behind the last topmost window. With T1 and T2 topmost, raising B
        // in T1, T2, A, B gives index 2 and the order T1, T2, B, A. Children and topmost windows
        // keep index 0.
        for (size_t i = 0; i < stacking.size(); ++i)
        {
            const Window& other = *m_state->windows.at(stacking[i]);
            if (!other.parent && (other.exStyle & WS_EX_TOPMOST) != 0)
                index = i + 1;
        }
    }
    stacking.insert(stacking.begin() + static_cast<std::ptrdiff_t>(index), window.handle.id);
    // Owned windows stay above their owner (owners form no cycle).
    std::vector<Window*> owned;
    for (const auto& [id, other] : m_state->windows)
        if (other->owner == window.handle && !other->parent && !other->destroying)
            owned.push_back(other.get());
    for (Window* ownedWindow : owned)
        BringToTop(*ownedWindow);
}

// Searches the children of one parent from the top down and goes into the first that holds the
// point. True means that something was there, even if hit is null; on false, hit is left
// untouched.
bool Platform::HitTest(WindowHandle parent, YPoint screen, WindowHandle& hit) const
{
    for (uint64_t id : m_state->stacking)
    {
        const Window& window = *m_state->windows.at(id);
        if (window.parent != parent || !window.visible || window.iconic || window.destroying)
            continue;
        const YPoint origin = ScreenOrigin(window);
        const YPoint local{screen.x - origin.x, screen.y - origin.y};
        // A window that misses the point is skipped with all its children, so a child reaching
        // beyond its parent is not hit there.
        if (!window.ClientRect().Contains(local))
            continue;
        // A point in a hole of the shape goes on to the windows underneath.
        if (window.shape != nullptr && !window.shape->Contains(local.x, local.y))
            continue;
        // A child lies inside its parent, so the point is the child's when it is in one.
        if (!HitTest(window.handle, screen, hit))
            hit = window.IsForeign() ? WindowHandle() : window.handle;
        // The search stops here for a foreign window too. It covers whatever lies below, so the
        // answer is no own window rather than the one behind it.
        return true;
    }
    return false;
}

WindowHandle Platform::WindowFromPoint(YPoint screen) const
{
    Locked locked(m_state->lock);
    WindowHandle hit;
    HitTest(WindowHandle(), screen, hit);
    return hit;
}

YString Platform::GetWindowTitleAt(YPoint screen)
{
    return m_backend->GetWindowTitleAt(screen);
}

bool Platform::SetWindowShape(WindowHandle window, const uint8_t* mask, int32_t width,
                              int32_t height, int32_t stride, uint8_t threshold)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr)
        return false;
    // A null mask makes the window rectangular again. Otherwise the mask is reduced to a copy, so
    // the caller's buffer is not needed after the call. The shape does not follow later changes of
    // size.
    if (mask == nullptr)
        found->shape.reset();
    else
    {
        auto shape = std::make_unique<Shape>();
        shape->width = std::max(width, 0);
        shape->height = std::max(height, 0);
        shape->inside.resize(static_cast<size_t>(shape->width) *
                             static_cast<size_t>(shape->height));
        // The source rows lie stride bytes apart while the copy is packed: with width 3 and stride
        // 4, pixel (1, 2) is read from byte 9 and stored at 7. With threshold 128, a value of 127
        // stays outside and 128 belongs.
        for (int32_t y = 0; y < shape->height; ++y)
            for (int32_t x = 0; x < shape->width; ++x)
                shape->inside[static_cast<size_t>(y) * static_cast<size_t>(shape->width) +
                              static_cast<size_t>(x)] =
                    mask[static_cast<intptr_t>(y) * stride + x] >= threshold ? 1 : 0;
        found->shape = std::move(shape);
    }
    m_backend->SetWindowShape(window, found->shape.get());
    return true;
}

// Builds the full state for the backend from one record, so it must run under the lock and after
// the change. The visible bit is merged into the style as in GetStyle.
NativeWindowState Platform::Describe(const Window& window) const
{
    NativeWindowState state;
    state.parent = window.parent;
    state.owner = window.owner;
    state.transientFor = window.transientFor;
    state.rectangle = Rect::FromSize(window.position.x, window.position.y, window.width,
                                     window.height);
    state.visible = window.visible;
    state.iconic = window.iconic;
    state.acceptFiles = (window.exStyle & WS_EX_ACCEPTFILES) != 0;
    state.style = window.style | (window.visible ? WS_VISIBLE : 0);
    state.exStyle = window.exStyle;
    state.title = window.title;
    return state;
}

// --- Monitors ---

std::vector<Monitor> Platform::GetMonitors()
{
    return m_backend->GetMonitors();
}

Rect Platform::GetPrimaryWorkArea()
{
    const std::vector<Monitor> monitors = GetMonitors();
    for (const Monitor& monitor : monitors)
        if (monitor.primary)
            return monitor.workArea;
    // Without a primary monitor the first one serves; without any monitor the rectangle is a
    // default one.
    return monitors.empty() ? Rect() : monitors.front().workArea;
}

Rect Platform::GetWorkAreaNearest(YPoint screen)
{
    const std::vector<Monitor> monitors = GetMonitors();
    const Monitor* nearest = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const Monitor& monitor : monitors)
    {
        const Rect& area = monitor.area;
        // The distance to the monitor's rectangle on each axis, 0 when the point lies within its
        // span. For an area ending at (1919, 1079), the point (1929, 1099) gives 10 and 20, so 500
        // squared. Widening to 64 bits first keeps the differences from overflowing.
        const int64_t dx = screen.x < area.left    ? int64_t{area.left} - screen.x
                           : screen.x > area.right ? int64_t{screen.x} - area.right
                                                   : 0;
        const int64_t dy = screen.y < area.top      ? int64_t{area.top} - screen.y
                           : screen.y > area.bottom ? int64_t{screen.y} - area.bottom
                                                    : 0;
        const int64_t distance = dx * dx + dy * dy;
        // The strict comparison lets the first monitor win a tie. Distance is measured to the full
        // area but the work area is returned, so a point on a reserved edge still finds its own
        // monitor.
        if (distance < best)
        {
            best = distance;
            nearest = &monitor;
        }
    }
    return nearest != nullptr ? nearest->workArea : Rect();
}

} // namespace ywin
