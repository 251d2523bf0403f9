#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YObject.h"
#include "foundation/YRectangle.h"

// What bitmaps and alpha masks share: a size, the clip rectangle that drawing
// keeps to, and the small table of objects other subsystems attach (the
// renderer's per-control data, for instance). An empty one has size 0 by 0
// and the clip (0, 0, -1, -1). The table deletes its owned objects with it.
class YBaseBitmap : public YObject
{
public:
    static constexpr int AttachmentSlots = 8;

    YBaseBitmap() = default;
    YBaseBitmap(const YBaseBitmap&) = delete;
    YBaseBitmap& operator=(const YBaseBitmap&) = delete;
    ~YBaseBitmap() override = default;

    int32_t GetWidth() const noexcept { return m_width; }
    int32_t GetHeight() const noexcept { return m_height; }
    bool IsEmpty() const noexcept { return m_width < 1 || m_height < 1; }
    // Right and bottom inclusive; always inside the bitmap (empty when nothing
    // may be drawn).
    const YRectangle& GetClipRectangle() const noexcept { return m_clip; }

    YAttachmentTable<AttachmentSlots>& GetAttachments() noexcept { return m_attachments; }
    const YAttachmentTable<AttachmentSlots>& GetAttachments() const noexcept
    {
        return m_attachments;
    }

protected:
    // The clip covering the whole of the current size.
    void ClipToWhole() noexcept { m_clip = YRectangle{0, 0, m_width - 1, m_height - 1}; }

    int32_t m_width = 0;
    int32_t m_height = 0;
    YRectangle m_clip;

private:
    YAttachmentTable<AttachmentSlots> m_attachments;
};
