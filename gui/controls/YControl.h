#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "gui/drawing/YDrawState.h"

#include "foundation/YEventParams.h"
#include "foundation/YList.h"

class YBitmap;
class YCaptionButton;
class YControl;
class YWindow;

// A click, double click or button release on a control: the control it came
// from and where, in its coordinates.
struct YControlClickParams : YEventParams
{
    YControl* sender = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

// The base of every control and window, as far as the bitmap, image and
// window-system code needs it so far: a name, a parent (null for a top-level
// window), where the control lies in its top-level window's picture, its
// attachments and the few operations the window system calls on any control.
// The control layer completes the class; the abstract operations become
// theirs.
class YControl : public YObject
{
public:
    YControl(YControl* parent, const YString& name) : m_parent(parent), m_name(name) {}
    YControl(const YControl&) = delete;
    YControl& operator=(const YControl&) = delete;
    ~YControl() override = default;

    YControl* GetParent() const noexcept { return m_parent; }
    const YString& GetName() const noexcept { return m_name; }

    // What the style reads of the control to measure and colour it.

    // How the style draws and measures the control (YControlType, "control"
    // by default) and the caption it gives it (YCaptionType, none by default).
    int32_t GetControlType() const noexcept { return m_controlType; }
    void SetControlType(int32_t type) noexcept { m_controlType = type; }
    int32_t GetCaptionType() const noexcept { return m_captionType; }
    void SetCaptionType(int32_t type) noexcept { m_captionType = type; }
    // The control's borders are the style's window borders instead of its
    // type's.
    bool HasWindowFrame() const noexcept { return m_windowFrame; }
    void SetWindowFrame(bool frame) noexcept { m_windowFrame = frame; }
    YSize GetSize() const noexcept { return m_size; }
    void SetSize(YSize size) noexcept { m_size = size; }
    // While collapsed the control shows at its collapsed size; a 0 there
    // takes that dimension of the size.
    bool IsCollapsed() const noexcept { return m_collapsed; }
    // Collapses or expands the control; here only the flag changes.
    virtual void SetCollapsed(bool collapsed) { m_collapsed = collapsed; }
    YSize GetCollapsedSize() const noexcept { return m_collapsedSize; }
    void SetCollapsedSize(YSize size) noexcept { m_collapsedSize = size; }
    // The part of the control its ancestors leave visible, in its own
    // coordinates.
    const YRectangle& GetVisibleRect() const noexcept { return m_visibleRect; }
    void SetVisibleRect(const YRectangle& rectangle) noexcept { m_visibleRect = rectangle; }
    // Set by a control while it paints a part inverted (a highlighted item).
    bool IsInverted() const noexcept { return m_inverted; }
    void SetInverted(bool inverted) noexcept { m_inverted = inverted; }
    // Whether the control's contents are drawn inverted, as the style decides
    // from the control types up the tree (YStyle::UpdateControl).
    bool IsContentInverted() const noexcept { return m_contentInverted; }
    void SetContentInverted(bool inverted) noexcept { m_contentInverted = inverted; }

    // The user may collapse the control (by its caption).
    bool IsCollapsable() const noexcept { return m_collapsable; }
    void SetCollapsable(bool collapsable) noexcept { m_collapsable = collapsable; }
    // The user may resize the window horizontally and vertically.
    bool IsResizableX() const noexcept { return m_resizableX; }
    bool IsResizableY() const noexcept { return m_resizableY; }
    void SetResizable(bool horizontally, bool vertically) noexcept
    {
        m_resizableX = horizontally;
        m_resizableY = vertically;
    }
    // The caption's text, and the caption type with it (YCaptionType).
    virtual YString GetCaption() const { return m_caption; }
    void SetCaption(const YString& text, int32_t captionType)
    {
        m_caption = text;
        m_captionType = captionType;
    }
    // Which standard buttons a window's caption may show: bit 0 close, 1
    // maximize, 2 minimize, 3 help.
    uint32_t GetCaptionButtonFlags() const noexcept { return m_captionButtonFlags; }
    void SetCaptionButtonFlags(uint32_t flags) noexcept { m_captionButtonFlags = flags; }
    // The control shows its parent's help instead of its own.
    bool UsesParentHelp() const noexcept { return m_useParentHelp; }
    void SetUseParentHelp(bool use) noexcept { m_useParentHelp = use; }
    // The picture a window draws as its background, or null (not owned).
    YBitmap* GetBackgroundBitmap() const noexcept { return m_backgroundBitmap; }
    void SetBackgroundBitmap(YBitmap* bitmap) noexcept { m_backgroundBitmap = bitmap; }
    // The control is its own top-level window.
    bool IsTopLevelWindow() const;
    // Where the control lies in its parent.
    YPoint GetPositionInParent() const noexcept { return m_position; }
    void SetPositionInParent(YPoint position) noexcept { m_position = position; }
    bool IsVisible() const noexcept { return m_visible; }
    // Shows or hides the control; here only the flag changes.
    virtual void SetVisible(bool visible) { m_visible = visible; }
    // The buttons the control's caption shows beside its standard ones, in
    // order (not owned).
    YList<YCaptionButton*>& GetCaptionButtons() noexcept { return m_captionButtons; }

    // The drawing-state bits of the control (enabled, focused, under the
    // pointer, pressed); enabled here.
    virtual YDrawState GetDrawState() const;
    // Window operations of the caption; nothing here.
    virtual bool IsMaximized() const;
    virtual void Maximize();
    virtual void Restore();
    virtual bool CanMinimize() const;
    virtual void Minimize();
    // Asked before the close button closes a window: true lets it close.
    virtual bool QueryClose();
    // Shows the control's help (flag 1: its context help); nothing here.
    virtual void ShowContextHelp(int32_t flag, YControl* control);

    // The style font of the control's text, the drawers' font -1.
    int32_t GetFontNumber() const noexcept { return m_fontNumber; }
    void SetFontNumber(int32_t number) noexcept { m_fontNumber = number; }

    // The control's top-left corner in its top-level window; the origin
    // here.
    virtual YPoint GetPositionInWindow() const;
    // The size the control shows at now: the collapsed size, per dimension,
    // when the control is collapsed and that size is set.
    virtual YSize GetCurrentSize() const;
    // The top-level window the control belongs to (a window's is itself):
    // the parent's here, null without a parent.
    virtual YWindow* GetWindow() const;
    // Asks for the control's visible area, or the part of it given in the
    // control's coordinates, to be repainted; nothing here.
    virtual void Invalidate();
    virtual void InvalidateRect(const YRectangle& rectangle);
    // The control's timer fired (YWindowSystem::SetTimer); nothing here.
    virtual void OnTimer();

    // The objects other subsystems attach to the control (a window's native
    // descriptor, "W3WD"); owned ones die with the control.
    YAttachmentTable<16>& GetAttachments() noexcept { return m_attachments; }
    // The control takes mouse events while its window does not have the focus.
    bool GetMouseWhileInactive() const noexcept { return m_mouseWhileInactive; }
    void SetMouseWhileInactive(bool on) noexcept { m_mouseWhileInactive = on; }

    // The names of the control and of its named ancestors, from the top-level
    // window down, joined by "_"; each name cut to its first maxNameLength
    // characters unless that is negative ("Main_Bands_Gain").
    YString GetPathName(int32_t maxNameLength) const;

    // Saves the control's area of its rendered top-level window as a PNG file
    // in the folder and returns the file's name (without the folder); empty,
    // with nothing written, when the rendered bitmap is empty. The name is
    // the path name without "/", cut so that the folder and it stay within
    // 250 characters, then ".png"; a name that is taken is never overwritten,
    // the next of base + "0" ... base + "999" being used instead (only the
    // last of these is replaced when all exist). Throws "Empty image cannot
    // be saved to PNG." for a control of no size, and the file stream's
    // messages.
    YString SaveImagePNG(const YBitmap& rendered, const YString& folder) const;

private:
    YControl* m_parent;
    YString m_name;
    YSize m_size;
    YSize m_collapsedSize;
    YRectangle m_visibleRect;
    int32_t m_controlType = 4;
    int32_t m_captionType = 0;
    int32_t m_fontNumber = 0;
    bool m_windowFrame = false;
    bool m_collapsed = false;
    bool m_inverted = false;
    bool m_contentInverted = false;
    bool m_mouseWhileInactive = false;
    bool m_collapsable = false;
    bool m_resizableX = false;
    bool m_resizableY = false;
    bool m_useParentHelp = false;
    uint32_t m_captionButtonFlags = 15;
    YString m_caption;
    YBitmap* m_backgroundBitmap = nullptr;
    YPoint m_position;
    bool m_visible = true;
    YList<YCaptionButton*> m_captionButtons;
    YAttachmentTable<16> m_attachments;
};
