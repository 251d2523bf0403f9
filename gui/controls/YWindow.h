#pragma once

#include <cstdint>

#include "foundation/YERWLock.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "gui/controls/YControl.h"

struct YSystemEvent;

// A top-level window, as far as the window system needs it so far: the state it keeps in the
// window (modal loop, focus, what input it takes) and the window operations its window
// procedure, loops and painting call. The control layer completes the class; the abstract
// operations become theirs.
class YWindow : public YControl
{
public:
    explicit YWindow(const YString& name) : YControl(nullptr, name) {}

    // The reader-writer lock of the window's tree: read for mouse handling and painting,
    // write for changes of the tree.
    YERWLock& GetTreeLock() noexcept { return m_treeLock; }

    // The result that ends the window's modal loop; 0 while none is set.
    int32_t GetModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int32_t result) noexcept { m_modalResult = result; }
    // The window runs its modal loop.
    bool IsModal() const noexcept { return m_modal; }
    void SetModal(bool modal) noexcept { m_modal = modal; }
    // Set by the focus-gained event, cleared by focus lost.
    bool IsFocused() const noexcept { return m_focused; }
    void SetFocused(bool focused) noexcept { m_focused = focused; }
    // The window closes when it loses the focus (popup menus, modal dialogs).
    bool GetCloseOnFocusLoss() const noexcept { return m_closeOnFocusLoss; }
    void SetCloseOnFocusLoss(bool close) noexcept { m_closeOnFocusLoss = close; }
    // The window takes dropped files.
    bool GetAcceptsFiles() const noexcept { return m_acceptsFiles; }
    void SetAcceptsFiles(bool accepts) noexcept { m_acceptsFiles = accepts; }
    // Set once YWindowSystem::CreateWindow has made the native window.
    bool IsNativeWindowCreated() const noexcept { return m_nativeWindowCreated; }
    void SetNativeWindowCreated(bool created) noexcept { m_nativeWindowCreated = created; }

    // Sizes: not below the minimal size, ignored while collapsed; the display follows.
    virtual void Resize(int32_t width, int32_t height) = 0;
    // Stores the window's position (screen coordinates, or the host's client coordinates).
    virtual void SetPosition(YPoint position) = 0;
    virtual YSize GetMinimalSize() const = 0;
    virtual YSize GetMaximalSize() const = 0;
    // Bit 0: the window may stretch horizontally, bit 1 vertically.
    virtual uint8_t GetStretchFlags() const = 0;
    virtual YString GetCaption() const = 0;

    // Routes the event through the tree; non-zero when a control handled it.
    virtual int32_t DispatchEvent(const YSystemEvent& event) = 0;
    // Brings the window (or the modal window that blocks it) to the front with the focus.
    virtual void ActivateWindow() = 0;
    // Closes the owned windows, then the window with result 2.
    virtual void CancelWindow() = 0;
    // Shows the cursor of the control under the mouse.
    virtual void UpdateMouseCursor() = 0;
    // The mouse position in the window's client coordinates.
    virtual YPoint GetMousePosition() = 0;
    // The deepest shown control at the point (client coordinates), or the window itself.
    virtual YControl* FindControlAt(int32_t x, int32_t y) = 0;
    // The work area of the monitor holding the window's centre.
    virtual YRectangle GetScreenWorkArea() = 0;
    // The modal window that blocks input to this one, or null.
    virtual YWindow* GetBlockingModalWindow() = 0;
    // Offers dropped files to the control under the mouse; true when one took them.
    virtual bool DispatchDropFiles(const YList<YString>& files) = 0;
    // The mouse capture ended; the mouse left the window.
    virtual void OnMouseLeave() = 0;
    virtual void OnMouseLeaveWindow() = 0;
    // Paints what is pending at once.
    virtual void UpdateWindow() = 0;

    // Painting of the window into its back buffer: marks all of it dirty, hands the pending
    // rectangles down the tree (with an extra rectangle or none) and paints what is dirty.
    virtual void MarkWholeDirty() = 0;
    virtual void PreparePaintRegions(const YRectangle* rectangle) = 0;
    virtual void PaintDirtyControls() = 0;

private:
    YERWLock m_treeLock;
    int32_t m_modalResult = 0;
    bool m_modal = false;
    bool m_focused = false;
    bool m_closeOnFocusLoss = false;
    bool m_acceptsFiles = false;
    bool m_nativeWindowCreated = false;
};
