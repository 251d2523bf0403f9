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
    int32_t m_fontNumber = 0;
    bool m_mouseWhileInactive = false;
    YAttachmentTable<16> m_attachments;
};
