#pragma once

#include <cstdint>

#include "foundation/YERWLock.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "gui/controls/YControl.h"
#include "platform/YWinTypes.h"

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

    // Makes the window a top-level window of the window system: it takes the owner's
    // style, becomes resizable, a window (control types 0, 1 and 4) with a large caption
    // (none given), at the position and the size in style units (at least 1 x 1), not a
    // tab stop, in a native window owned by the owner's window (kind 1 an application
    // window, 0 a tool window), listening to its own unhandled events. The option is the
    // window system's; this one takes none.
    void CreateWindow(YControl* owner, const YString& caption, uint8_t kind, YPoint position,
                      YSize size, uint8_t option = 0);
    // Embeds the window in the host's native window (null: a top-level popup again); an
    // embedded window moves only with its host and resizes by its size.
    void SetNativeParent(ywin::WindowHandle host);
    // Moves the window to the screen point, shifted so that all of it (at its current size)
    // stays inside the work area there.
    void MoveToScreenPosition(YPoint point);

    // The reader-writer lock of the window's tree: read for mouse handling and painting,
    // write for changes of the tree.
    YERWLock& GetTreeLock() noexcept { return *FindTreeLock(); }

    // The window runs a modal dialog (its own loop); a modeless dialog does not.
    bool IsModal() const noexcept { return IsModalDialog(); }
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

    // The window system's event as a control event (type, position, input flags, key or
    // character, wheel delta, focus gained as activation) through the tree; non-zero when
    // a control handled it.
    virtual int32_t DispatchEvent(const YSystemEvent& event);
};
