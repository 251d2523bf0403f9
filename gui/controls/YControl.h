#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YObject.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"

class YBitmap;
class YWindow;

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
    void SetCollapsed(bool collapsed) noexcept { m_collapsed = collapsed; }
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

    // The style font of the control's text, the drawers' font -1.
    int32_t GetFontNumber() const noexcept { return m_fontNumber; }
    void SetFontNumber(int32_t number) noexcept { m_fontNumber = number; }

    // The control's top-left corner in its top-level window.
    virtual YPoint GetPositionInWindow() const = 0;
    // The size the control shows at now: the collapsed size, per dimension,
    // when the control is collapsed and that size is set.
    virtual YSize GetCurrentSize() const = 0;
    // The top-level window the control belongs to (a window's is itself).
    virtual YWindow* GetWindow() const = 0;
    // Asks for the control's visible area, or the part of it given in the
    // control's coordinates, to be repainted.
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const YRectangle& rectangle) = 0;
    // The control's timer fired (YWindowSystem::SetTimer).
    virtual void OnTimer() = 0;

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
    YAttachmentTable<16> m_attachments;
};
