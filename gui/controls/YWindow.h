#pragma once

#include <cstdint>

#include "foundation/YERWLock.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "gui/controls/YControl.h"

struct YSystemEvent;

// A top-level window: the root of a control tree that the window system shows in a
// native window of its own. It owns the tree's lock from its construction; its state
// as a window (running a dialog, active, what input it takes) is kept in its flags.
// Besides the control operations it answers what its window procedure, loops and
// painting ask; the neutral answers here are those of a window that routes, paints
// and activates nothing.
class YWindow : public YControl
{
public:
    explicit YWindow(const YString& name);
    // Destroys the tree while the object is still a window, so that the window system
    // is handed a window.
    ~YWindow() noexcept override;

    // The reader-writer lock of the window's tree: read for mouse handling and painting,
    // write for changes of the tree.
    YERWLock& GetTreeLock() noexcept { return *FindTreeLock(); }

    // The window runs as a dialog.
    bool IsModal() const noexcept { return Flags().DialogRunning(); }
    void SetModal(bool modal) noexcept { Flags().SetDialogRunning(modal); }
    // The window is the active window: set when it gains the focus, cleared when it
    // loses it.
    bool IsWindowActive() const noexcept { return Flags().WindowActive(); }
    void SetWindowActive(bool active) noexcept { Flags().SetWindowActive(active); }
    // The window closes when it stops being the active window (popup menus, dialogs).
    bool GetCloseOnFocusLoss() const noexcept { return Flags().CloseOnDeactivate(); }
    void SetCloseOnFocusLoss(bool close) noexcept { Flags().SetCloseOnDeactivate(close); }
    // The window takes dropped files.
    bool GetAcceptsFiles() const noexcept { return Flags().AcceptsDroppedFiles(); }
    void SetAcceptsFiles(bool accepts) noexcept { Flags().SetAcceptsDroppedFiles(accepts); }
    // Set once YWindowSystem::CreateWindow has made the native window.
    bool IsNativeWindowCreated() const noexcept { return Flags().SystemWindowCreated(); }
    void SetNativeWindowCreated(bool created) noexcept { Flags().SetSystemWindowCreated(created); }

    using YControl::DispatchEvent;
    using YControl::GetMinimalSize;
    // The smallest size of interactive resizing: the stored minimal size.
    virtual YSize GetMinimalSize() const;
    // Bit 0: the window may stretch horizontally, bit 1 vertically.
    virtual uint8_t GetStretchFlags() const;

    // Routes the event through the tree; non-zero when a control handled it.
    virtual int32_t DispatchEvent(const YSystemEvent& event);
    // Brings the window (or the modal window that blocks it) to the front with the focus.
    virtual void ActivateWindow();
    // Shows the cursor of the control under the mouse.
    virtual void UpdateMouseCursor();
    // The mouse position in the window's client coordinates.
    virtual YPoint GetMousePosition();
    // The deepest shown control at the point (client coordinates), or the window itself.
    virtual YControl* FindControlAt(int32_t x, int32_t y);
    // The modal window that blocks input to this one, or null.
    virtual YWindow* GetBlockingModalWindow();
    // Offers dropped files to the control under the mouse; true when one took them.
    virtual bool DispatchDropFiles(const YList<YString>& files);

    // Painting of the window into its back buffer: marks all of it dirty, hands the pending
    // rectangles down the tree (with an extra rectangle or none) and paints what is dirty.
    virtual void MarkWholeDirty();
    virtual void PreparePaintRegions(const YRectangle* rectangle);
    virtual void PaintDirtyControls();
};
