/*
 * Keeps a tree of controls consistent while controls join it, take the focus, lose their contents
 * and are destroyed. What the whole tree shares, such as its lock, style and focused control, sits
 * in the root, which each control reaches through m_root. Operations such as SetFocus and
 * DeleteContents take a YTreeLocker on the root's lock and call each other under it. Destroy is
 * the teardown path: it settles the owned windows, then layouts and style data, then the children,
 * and LeaveTree finally cuts the links that the rest of the tree holds to the control.
 */
#include "gui/controls/YControl.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YRenderer.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YGlobalFlags.h"
#include "services/YXMLItem.h"

std::atomic<uint32_t> YControlCreationCounter{0};

namespace
{
// While this is null, LoadControls uses the module's own XML loader.
YControl::LoadControlsHook s_loadControlsHook = nullptr;

constexpr const char* DestructionContext = "YControl::~YControl";

// Removes every occurrence, since the Add methods append without looking for duplicates. Walking
// from the end keeps the indices still to be visited valid after a removal: taking A out of [A, B,
// A] removes index 2, keeps index 1, removes index 0 and leaves [B].
template <typename T> void RemoveAll(YList<T*>& list, const T* item)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i)
    {
        if (list[i] == item)
            list.RemoveAt(i);
    }
}
} // namespace

// Null until a global YWindows exists and again once there is none, so callers have to test the
// result, during destruction too.
YWindowSystem* YControlWindowSystem() noexcept
{
    YWindows* manager = YWindows::GetGlobal();
    return manager != nullptr ? manager->GetWindowSystem() : nullptr;
}

YStyle* YDefaultStyle() noexcept
{
    YWindows* manager = YWindows::GetGlobal();
    return manager != nullptr ? manager->GetDefaultStyle() : nullptr;
}

// Null as well when the style has no renderer or one of another type; callers then skip the
// renderer's step.
YRenderer_YBitmap* YRendererOf(YStyle* style)
{
    return style != nullptr ? dynamic_cast<YRenderer_YBitmap*>(style->GetRenderer()) : nullptr;
}

// --- YTreeLocker ---

YTreeLocker::YTreeLocker(const YControl* control, uint32_t mode)
    : m_lock(control->m_root->m_treeLock), m_locker(m_lock.get(), mode)
{
    // Trees belong to the GUI thread; other threads post to it.
    assert(YIsGUIThread());
}

// --- Construction and destruction ---

YControl::YControl(YControl* parent, const YString& name)
    : m_name(name), m_root(parent != nullptr ? parent->m_root : this), m_parent(parent)
{
    for (int32_t i = 0; i < YControlFlags::ByteCount; ++i)
        m_flags.Byte(i) = YControlFlags::Defaults[i];
    // Must follow the loop above, which writes every flag byte and would overwrite this setting
    // with the default.
    m_flags.SetCloseOnDeactivate(YControlCloseOnFocusLoss.load());
    // fetch_add returns the count before the increment, so the first unnamed control is called
    // "0".
    if (m_name.IsEmpty())
        m_name = YString::FromUnsigned(YControlCreationCounter.fetch_add(1));
    if (parent != nullptr)
        parent->m_children.Add(this);
}

YControl::~YControl() noexcept
{
    // For a window, ~YWindow has run Destroy already and this call returns at once. For any other
    // control this is the real teardown, and virtual calls made from it reach YControl's own
    // versions only, because the derived parts are gone.
    Destroy(nullptr);
}

// Only a YWindow may call this: GetWindow casts the root to YWindow on the strength of m_isWindow
// alone.
void YControl::MakeTreeLock()
{
    m_treeLock = std::make_shared<YERWLock>();
    m_isWindow = true;
}

// The order of the steps matters: the style, the layouts and the parent are still used on the way,
// so the links to them are cut only after the step that needs them. Each call that may throw runs
// in its own YRunGuarded, so that one failure does not keep the later steps from running.
void YControl::Destroy(YWindow* window) noexcept
{
    if (m_destroyed)
        return;
    // Set before any other step, so that a nested or second call does nothing and LeaveTree can
    // tell that the whole tree is going.
    m_destroyed = true;
    // Whoever keeps the token learns that the control is gone.
    *m_alive = false;
    // A dialog destroyed while it runs ends without its continuation; when it was made for
    // the showing, whoever destroys it now owns it.
    if (m_modalRun != nullptr)
    {
        (void)m_modalRun->self.release();
        // The run's pointer to this object was released just before; otherwise this reset would
        // delete the object a second time.
        m_modalRun.reset();
    }
    YWindowSystem* system = YControlWindowSystem();

    // Optional for two reasons: when taking the lock fails the destruction goes on without it, and
    // the lock can be let go by hand before the end of the function.
    std::optional<YTreeLocker> lock;
    YRunGuarded(DestructionContext, [&] { lock.emplace(this, YERWLock::Write); });

    // Owned windows live on without an owner, cancelled; a dialog made for one showing goes
    // now, while what it was shown with (its owner's style among it) is still there. Its
    // continuation does not run: the owner is gone.
    while (!m_ownedWindows.IsEmpty())
    {
        YWindow* owned = m_ownedWindows[0];
        // Taken off the list before anything is called on it, so the loop ends whatever
        // CancelWindow does. Clearing the window's owner next keeps its own destruction from
        // searching this list again.
        m_ownedWindows.RemoveAt(0);
        owned->m_owner = nullptr;
        // Takes the dialog out of its run before the cancel, so that ending the run cannot delete
        // the window while CancelWindow is still working on it. The reset at the end of the round
        // deletes it.
        std::unique_ptr<YControl> madeForShowing;
        if (owned->m_modalRun != nullptr)
            madeForShowing = std::move(owned->m_modalRun->self);
        YRunGuarded(DestructionContext, [&] { owned->CancelWindow(); });
        madeForShowing.reset();
    }
    m_captionContent.Release();
    if (m_flags.TimerRunning())
    {
        // The window system calls OnTimer on this control, so the timer has to end before the
        // object does.
        m_flags.SetTimerRunning(false);
        if (system != nullptr)
            YRunGuarded(DestructionContext, [&] { system->SetTimer(this, 0); });
    }
    // The window argument is set only when ~YWindow makes the call; a plain control skips this
    // step.
    if (window != nullptr && m_flags.SystemWindowCreated() && IsTopLevel() && system != nullptr)
    {
        YRunGuarded(DestructionContext,
                    [&]
                    {
                        if (system->IsVisible(window))
                            CloseWindow();
                    });
    }
    // The layout belongs to the parent and outlives this control, so it has to drop its entry for
    // it.
    if (m_placingLayout != nullptr)
        YRunGuarded(DestructionContext, [&] { m_placingLayout->RemoveControl(this); });
    m_placingLayout = nullptr;
    // The children still exist here, and their own Destroy calls their placing layout. This order
    // therefore relies on a layout clearing that link in its controls when it is deleted.
    DeleteLayoutList();
    m_flags.SetStylePrepared(false);
    // Read while the root can still be reached, because the style comes from there. The renderer
    // forgets the control before the style does, the same order as in ForgetStyleData.
    YStyle* style = GetStyle();
    if (YRenderer_YBitmap* renderer = YRendererOf(style))
        YRunGuarded(DestructionContext, [&] { renderer->OnControlRemoved(this); });
    if (style != nullptr)
        YRunGuarded(DestructionContext, [&] { style->ReleaseControl(this); });
    DeleteCaptionButtonList();
    // Each child removes itself from m_children in LeaveTree, so the loop takes the first one
    // again and again instead of iterating over a list that shrinks.
    while (!m_children.IsEmpty())
    {
        YControl* child = m_children[0];
        delete child;
        // A child always leaves the list; this only guards against one that did not.
        if (!m_children.IsEmpty() && m_children[0] == child)
            m_children.RemoveAt(0);
    }
    LeaveTree(window, system);
    // Freed only after the renderer, which fills the cache, was told that the control is gone.
    m_renderCache.reset();
    lock.reset();
    m_treeLock.reset();
    // From here on the object is no window any more.
    m_isWindow = false;
}

// Runs after the children are deleted and with m_parent still set, since the loops below climb
// through it. Parent, root and owner are changed directly, without events: no FocusLost is sent to
// a control that is being destroyed.
void YControl::LeaveTree(YWindow* window, YWindowSystem* system) noexcept
{
    // The tab ring closes over the gap.
    if (m_nextInTabOrder != nullptr && m_nextInTabOrder != this && m_previousInTabOrder != nullptr)
    {
        // A neighbour is changed only while it still points here, because UpdateTabOrder may have
        // linked it into another ring meanwhile. In the ring A, B, C, when B leaves, A's next
        // becomes C and C's previous becomes A.
        if (m_previousInTabOrder->m_nextInTabOrder == this)
            m_previousInTabOrder->m_nextInTabOrder = m_nextInTabOrder;
        if (m_nextInTabOrder->m_previousInTabOrder == this)
            m_nextInTabOrder->m_previousInTabOrder = m_previousInTabOrder;
    }
    m_nextInTabOrder = m_previousInTabOrder = nullptr;

    if (m_parent != nullptr)
    {
        RemoveAll(m_parent->m_children, this);
        if (m_parent->m_clientControl == this)
            m_parent->m_clientControl = nullptr;
        // The children have gone already: the links into the subtree can only name
        // this control. Each chain is cleared up to the root, the hover chain first, so
        // that the window losing the capture below finds no link to the control.
        for (YControl* at = this; at->m_parent != nullptr && at->m_parent->m_hoveredChild == at;
             at = at->m_parent)
            at->m_parent->m_hoveredChild = nullptr;
        if (m_parent->m_mouseHolder == this)
            YRunGuarded(DestructionContext, [&] { ReleaseMouse(); });
        // Clears what is left of the chain when ReleaseMouse failed or was not called.
        for (YControl* at = this; at->m_parent != nullptr && at->m_parent->m_mouseHolder == at;
             at = at->m_parent)
            at->m_parent->m_mouseHolder = nullptr;
        for (YControl* at = this; at->m_parent != nullptr && at->m_parent->m_focusedChild == at;
             at = at->m_parent)
            at->m_parent->m_focusedChild = nullptr;
        if (m_root->m_focusedControl == this)
            m_root->m_focusedControl = nullptr;
        // Both lists live on the root, where AddInputListener and AddDefaultButton put their
        // entries, whatever control they were called on.
        RemoveAll(m_root->m_inputListeners, this);
        RemoveAll(m_root->m_defaultButtons, this);
        // Links from the rest of the tree; a tree that goes as a whole needs none.
        if (!m_root->m_destroyed)
            m_root->ForgetLinksTo(this);
    }

    if (m_owner != nullptr)
    {
        RemoveAll(m_owner->m_ownedWindows, window);
        m_owner = nullptr;
    }
    if (window != nullptr && m_flags.SystemWindowCreated())
    {
        if (YWindows* manager = YWindows::GetGlobal())
            YRunGuarded(DestructionContext, [&] { manager->RemoveTopLevelWindow(window); });
        if (system != nullptr)
            YRunGuarded(DestructionContext, [&] { system->DestroyWindow(window); });
        // Marks the native window as gone, so that later checks of the flag do not use it.
        m_flags.SetSystemWindowCreated(false);
    }
}

// Called on the root, it visits the whole remaining tree, once for each control destroyed while
// the root lives on. It reads the collapse link of the control that goes, so that link must still
// be intact.
void YControl::ForgetLinksTo(const YControl* gone) noexcept
{
    if (m_linkedControl == gone)
        m_linkedControl = nullptr;
    // A collapse ring closes over the gap; a ring of one is no ring.
    if (m_collapseLink == gone && gone != this)
    {
        // In the ring A, B, C, when B goes, A takes over B's link and points to C. In the ring A,
        // B, B's link names A itself, so A ends with none.
        m_collapseLink = gone->m_collapseLink == this ? nullptr : gone->m_collapseLink;
    }
    for (YControl* child : m_children)
    {
        if (child != gone)
            child->ForgetLinksTo(gone);
    }
}

void YControl::DeleteLayoutList() noexcept
{
    for (YLayout* layout : m_layouts)
        delete layout;
    m_layouts.FreeStorage();
}

// --- The tree ---

bool YControl::IsTopLevelWindow() const
{
    // False for a parentless control that is no window: GetWindow then gives null, although
    // IsTopLevel is true.
    return static_cast<const YControl*>(GetWindow()) == this;
}

YWindow* YControl::GetWindow() const
{
    // While a window is destroyed its tree still has it; once ~YWindow has run, not.
    return m_root->m_isWindow ? static_cast<YWindow*>(m_root) : nullptr;
}

YStyle* YControl::GetStyle() const
{
    // Only the root's style counts; one stored on a child is not looked at.
    return m_root->m_style != nullptr ? m_root->m_style : YDefaultStyle();
}

// Climbs from the control to the root and puts each name in front of what it has, skipping empty
// names along with their "_". With a limit of 3, Main, Bands and Gain give "Mai_Ban_Gai".
YString YControl::GetPathName(int32_t maxNameLength) const
{
    YString path;
    for (const YControl* control = this; control != nullptr; control = control->GetParent())
    {
        YString name = control->GetName();
        if (name.IsEmpty())
            continue;
        if (maxNameLength >= 0 && name.Length() > maxNameLength)
            name = name.Mid(0, maxNameLength);
        if (!path.IsEmpty())
            name = YString::Concat(YString::Concat(name, "_"), path);
        path = name;
    }
    return path;
}

// --- Texts, lists and attachments ---

YString YControl::GetCaption() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_caption;
}

YContent YControl::GetCaptionContent() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // Without a cached content each call builds a new one from the caption text, until
    // SetCaptionContent stores one.
    if (!m_captionContent.IsNull())
        return m_captionContent;
    return YContent::FromText(m_caption, 24);
}

void YControl::SetHelp(const YString& text)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_help = text;
}

void YControl::SetControlType(int32_t type)
{
    {
        // The inner scope ends this lock before the virtual Invalidate is called; SetFont does the
        // same.
        YTreeLocker lock(this, YERWLock::Write);
        m_controlType = type;
    }
    Invalidate();
}

void YControl::SetFont(int32_t number)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_font = number;
    }
    Invalidate();
}

void YControl::AddLayout(YLayout* layout)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_layouts.Add(layout);
}

void YControl::AddInputListener(YControl* control)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_root->m_inputListeners.Add(control);
}

void YControl::AddDefaultButton()
{
    YTreeLocker lock(this, YERWLock::Write);
    m_root->m_defaultButtons.Add(this);
}

void YControl::AddCaptionButton(YCaptionButton* button)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_captionButtonList.Add(button);
    // A caption the style shows already lays out its row again, with the new button in it;
    // a control being built (or rebuilt) gets its caption at its first display.
    if (m_flags.StylePrepared())
        UpdateDisplay();
}

void YControl::DeleteCaptionButtons()
{
    YTreeLocker lock(this, YERWLock::Write);
    DeleteCaptionButtonList();
}

void YControl::DeleteCaptionButtonList() noexcept
{
    for (YCaptionButton* button : m_captionButtonList)
        delete button;
    m_captionButtonList.FreeStorage();
}

void YControl::DeleteLayouts()
{
    YTreeLocker lock(this, YERWLock::Write);
    DeleteLayoutList();
}

// With layouts [A, B, C, D] and index 1, C and B each move one place back and D lands at 1, giving
// [A, D, B, C]. An index of 9 is held to 3 and changes nothing, a negative one counts as 0, and an
// empty list is left alone.
void YControl::MoveLastLayoutTo(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t count = m_layouts.Count();
    if (count == 0)
        return;
    const int32_t to = std::max(0, std::min(index, count - 1));
    YLayout* last = m_layouts[count - 1];
    // Runs downwards so that each entry is copied before its place is overwritten; the last one
    // was saved first.
    for (int32_t i = count - 1; i > to; --i)
        m_layouts[i] = m_layouts[i - 1];
    m_layouts[to] = last;
}

// The reference stays valid until Destroy frees the cache.
YRenderCache& YControl::ProvideRenderCache()
{
    if (m_renderCache == nullptr)
        m_renderCache = std::make_unique<YRenderCache>();
    return *m_renderCache;
}

bool YControl::SetProperty(uint32_t key, int64_t value)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_attachments.AttachValue(key, value))
        return true;
    YDebugLog(YFormat("YControl::SetProperty: no room for property {0} of control \"{1}\".")
                  .ArgUnsigned(key)
                  .Arg(GetPathName(-1))
                  .ToString());
    return false;
}

// A stored 0 and a missing key give the same answer.
int64_t YControl::GetProperty(uint32_t key) const
{
    YTreeLocker lock(this, YERWLock::Read);
    int64_t value = 0;
    return m_attachments.FindValue(key, value) ? value : 0;
}

// --- Tab order, focus and enabling ---

void YControl::UpdateTabOrder()
{
    // Links the subtree depth first. For a control R with children A (holding A1) and B the ring
    // is R, A, A1, B and back to R. A control without children becomes a ring of one, linked to
    // itself.
    YTreeLocker lock(this, YERWLock::Write);
    YControl* last = this;
    m_nextInTabOrder = m_previousInTabOrder = this;
    for (YControl* child : m_children)
        child->LinkTabOrder(last);
    m_previousInTabOrder = last;
    last->m_nextInTabOrder = this;
}

// The reference carries the most recently linked control through the recursion, so a sibling is
// linked behind the deepest last descendant of the child before it. The final next link stays open
// until UpdateTabOrder closes the ring.
void YControl::LinkTabOrder(YControl*& last)
{
    last->m_nextInTabOrder = this;
    m_previousInTabOrder = last;
    last = this;
    for (YControl* child : m_children)
        child->LinkTabOrder(last);
}

// Also true for the ancestors of the focused control, since only the links from this control up to
// the root are compared. The root itself answers true as soon as anything in its tree has the
// focus.
bool YControl::IsFocused() const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (m_root->m_focusedControl == nullptr)
        return false;
    for (const YControl* at = this; at->m_parent != nullptr; at = at->m_parent)
    {
        if (at->m_parent->m_focusedChild != at)
            return false;
    }
    return true;
}

bool YControl::CanTakeFocus() const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!m_flags.TabStop() || !m_flags.Interactive() || !IsEnabledInTree())
        return false;
    // A collapsed control shows its caption alone: what it holds is out of sight, and a Tab
    // that stopped there would leave the focus where the user cannot see it.
    bool folded = false;
    // Starts at the parent: the control's own collapsed state does not keep it from taking the
    // focus.
    for (const YControl* at = m_parent; at != nullptr && !folded; at = at->m_parent)
        folded = at->m_flags.Collapsed();
    // While the window is not on screen, size, visibility and folding are not asked for, so a
    // focus can be chosen before the window is first shown.
    return (IsShowing() && !folded) || !IsWindowShown();
}

// Follows the ring one way to the first control that can take the focus. It stops at this control
// without testing it, so the result may be unable to take the focus; SetFocus checks again. The
// ring must lead back here or break off, as nothing else ends a walk that finds no candidate.
YControl* YControl::WalkFocusable(bool forward) const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YControl* at = this;
    for (;;)
    {
        at = forward ? at->m_nextInTabOrder : at->m_previousInTabOrder;
        if (at == nullptr)
            return nullptr;
        if (at == this || at->CanTakeFocus())
            return const_cast<YControl*>(at);
    }
}

YControl* YControl::GetNextFocusable() const
{
    return WalkFocusable(true);
}

YControl* YControl::GetPreviousFocusable() const
{
    return WalkFocusable(false);
}

bool YControl::IsEnabledInTree() const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (!m_flags.Enabled())
        return false;
    for (const YControl* at = this; at->m_parent != nullptr; at = at->m_parent)
    {
        const YControl* parent = at->m_parent;
        // IgnoreParentEnable lifts only the parent's EnablesChildren setting. A parent that is
        // itself disabled still disables the control, as the next test shows.
        if (!at->m_flags.IgnoreParentEnable() && !parent->m_flags.EnablesChildren())
            return false;
        if (!parent->m_flags.Enabled())
            return false;
    }
    return true;
}

// A missing window, window system or native window counts as not shown.
bool YControl::IsWindowShown() const
{
    YWindow* window = GetWindow();
    YWindowSystem* system = YControlWindowSystem();
    if (window == nullptr || system == nullptr || !window->IsNativeWindowCreated())
        return false;
    return system->IsVisible(window);
}

// All links are changed before the two events go out, so a handler that asks for the focus already
// sees the new state. Setting the focus where it is already sends no events.
void YControl::SetFocus()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!CanTakeFocus())
        return;
    YControl* previous = m_root->m_focusedControl;
    if (previous == this)
        return;
    m_root->m_focusedControl = this;
    // Ends the focus path here; a child that had the focus earlier would otherwise still be on it.
    m_focusedChild = nullptr;
    // The old branch keeps its inner links. When the focus moves from X in P to Y in Q, P still
    // names X, but the root now names Q, so IsFocused fails for X at the root.
    for (YControl* at = this; at->m_parent != nullptr; at = at->m_parent)
        at->m_parent->m_focusedChild = at;
    YControlEvent event;
    if (previous != nullptr)
    {
        event.code = YControlEvent::FocusLost;
        previous->DispatchEvent(event);
    }
    event.code = YControlEvent::FocusGained;
    DispatchEvent(event);
}

void YControl::FocusNext()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (YControl* next = GetNextFocusable())
        next->SetFocus();
}

void YControl::FocusPrevious()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (YControl* previous = GetPreviousFocusable())
        previous->SetFocus();
}

// --- Contents ---

bool YControl::DeleteContents(int32_t start)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The client control and the layouts refer to children, so both go before the first child is
    // deleted.
    SetClientControl(nullptr);
    DeleteLayoutList();
    bool focusDeleted = false;
    // Each child goes through its own destruction, which deletes its subtree (a derived
    // control may do that itself) and closes the tab ring over every control that leaves;
    // this control keeps its place in the ring.
    auto deleteChild = [&](YControl* child)
    {
        // Climbs from the focused control to see whether it lies in the child's subtree. This has
        // to happen before the delete, because the destruction clears the root's focused control
        // itself and the answer would be lost.
        for (const YControl* at = m_root->m_focusedControl; at != nullptr; at = at->m_parent)
        {
            if (at == child)
            {
                focusDeleted = true;
                break;
            }
        }
        if (child->IsMouseCaptured())
            child->ReleaseMouse();
        // The style's records of the subtree (caption bars with their button controls)
        // go before any of its controls.
        child->ReleaseStyleData();
        delete child;
    };
    // A positive start spares children flagged KeptOnDeleteContents and this control's own style
    // data; 0 or less deletes every child and releases that data too.
    if (start > 0)
    {
        int32_t index = start;
        // The index moves on only past a kept child, because a deletion brings the next one to the
        // same place. With [A, B, C, D], start 1 and C kept, B goes, C is passed and D goes,
        // leaving [A, C].
        while (index < m_children.Count())
        {
            YControl* child = m_children[index];
            if (child->m_flags.KeptOnDeleteContents())
                ++index;
            else
                deleteChild(child);
        }
    }
    else
    {
        ForgetStyleData();
        while (!m_children.IsEmpty())
            deleteChild(m_children[0]);
    }
    if (focusDeleted)
        m_root->m_focusedControl = nullptr;
    m_offset = YPoint{};
    m_hoveredChild = nullptr;
    m_mouseHolder = nullptr;
    m_focusedControl = nullptr;
    m_focusedChild = nullptr;
    m_defaultButtons.FreeStorage();
    return focusDeleted;
}

void YControl::ReleaseStyleData()
{
    YTreeLocker lock(this, YERWLock::Write);
    // An unprepared control ends the walk, and its descendants are not visited.
    if (!m_flags.StylePrepared())
        return;
    ForgetStyleData();
    for (YControl* child : m_children)
        child->ReleaseStyleData();
}

// The flag goes first, so the control no longer counts as prepared even if a call below throws.
// Unlike the matching steps in Destroy, these are not guarded and an exception reaches the caller.
void YControl::ForgetStyleData()
{
    m_flags.SetStylePrepared(false);
    YStyle* style = GetStyle();
    if (YRenderer_YBitmap* renderer = YRendererOf(style))
        renderer->OnControlRemoved(this);
    if (style != nullptr)
        style->ReleaseControl(this);
}

// Each early return keeps the button. Reasons to keep it are help of the control's own or, unless
// it is flagged DocumentWithImage, a shown caption button with a description or a visible direct
// child with help or that flag. Deeper descendants are not searched.
void YControl::UpdateHelpButton()
{
    if (!m_help.IsEmpty() || HasBuiltInHelp())
        return;
    if (!m_flags.DocumentWithImage())
    {
        for (const YCaptionButton* button : m_captionButtonList)
        {
            if ((button->flags & YCaptionButton::Shown) != 0 && !button->description.IsEmpty())
                return;
        }
        for (const YControl* child : m_children)
        {
            if (child->m_flags.Visible() &&
                (child->m_flags.DocumentWithImage() || !child->m_help.IsEmpty()))
                return;
        }
    }
    // Clears bit 3, the help button, and leaves the others: 15 becomes 7. Nothing here sets the
    // bit again when help is added later.
    m_captionButtons = static_cast<uint8_t>(m_captionButtons & ~8u);
}

// --- Notifications ---

void YControl::PostChange()
{
    YOnNotifyParams params;
    params.sender = this;
    onChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YControl::SendChange()
{
    YOnNotifyParams params;
    params.sender = this;
    onChange.Fire(params);
}

void YControl::OnClose()
{
    YOnNotifyParams params;
    params.sender = this;
    onClose.Fire(params);
}

// --- XML loader hook ---

void YControl::SetLoadControlsHook(LoadControlsHook hook) noexcept
{
    s_loadControlsHook = hook;
}

void YControl::LoadControls(YControl* parent, YXMLItem& element, bool inLayout)
{
    if (s_loadControlsHook != nullptr)
        s_loadControlsHook(parent, element, inLayout);
    else
        YXmlLoader::Get().LoadControls(parent, element, inLayout);
}

// --- Neutral answers of the window, input and help layers ---

void YControl::GetStateColor(YColor& colour, int32_t number)
{
    YStyle* style = GetStyle();
    // Without a style the colour is a default-constructed YColor, so the caller's variable is
    // written either way.
    colour = style != nullptr ? style->GetColor(number, this, GetDrawState()) : YColor{};
}

void YControl::Paint(YDrawer&)
{
}

void YControl::Actualise()
{
    Invalidate();
}

void YControl::GetHelpInfo(YXMLItem& description)
{
    if (!m_help.IsEmpty())
        description.SetAttribute("info", m_help);
}

bool YControl::HasBuiltInHelp()
{
    return false;
}

// A control asks its top-level window, which asks the window manager.
void YControl::ShowContextHelp(int32_t mode, YControl* control)
{
    if (!IsTopLevelWindow())
    {
        YWindow* window = GetWindow();
        // The control asked about is passed on unchanged, so the manager learns where the request
        // began. In a tree without a window the request is dropped.
        if (window != nullptr && window != this)
            window->ShowContextHelp(mode, control);
        return;
    }
    if (YWindows* windows = YWindows::GetGlobal())
        windows->ShowContextHelp(mode, control);
}

void YControl::OnCollapsedChanged()
{
}
