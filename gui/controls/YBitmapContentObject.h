#pragma once

#include "foundation/YContent.h"
#include "foundation/YContentMeasuring.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"
#include "foundation/YColorOp.h"

// A content's picture that the content owns: a bitmap drawn at its own size from the
// rectangle's top-left corner, measured as its size. Copies of the content copy the pixels.
class YBitmapContentObject final : public YContentObject
{
public:
    explicit YBitmapContentObject(YSize size) : m_bitmap(size, false) {}

    // Makes the content private and gives it a new picture of the size, replacing the
    // object it owned before; the caller draws the picture.
    static YBitmap& Install(YContent& content, YSize size)
    {
        if (content.IsNull())
            content = YContent::Create();
        YContentData& data = content.MakePrivate();
        if ((data.flags & YContentData::OwnsObject) != 0)
            delete data.object;
        auto* object = new YBitmapContentObject(size);
        data.object = object;
        data.flags =
            static_cast<uint16_t>(data.flags | YContentData::HasControl | YContentData::OwnsObject);
        data.customDraw = nullptr;
        data.controlLink = nullptr;
        return object->m_bitmap;
    }

    YContentObject* Clone() const override
    {
        auto* copy = new YBitmapContentObject(Size());
        copy->m_bitmap.CopyFrom(m_bitmap);
        return copy;
    }
    void Draw(const YContent&, YDrawer& drawer, const YRectangle& rectangle) override
    {
        const YSize size = Size();
        drawer.BitBlt(YRectangle{rectangle.left, rectangle.top, rectangle.left + size.width - 1,
                                 rectangle.top + size.height - 1},
                      &m_bitmap, YPoint{0, 0}, 255, YColorOp::Alphablend);
    }
    void GetMinimalSize(const YContentStyle&, int32_t& width, int32_t& height) const override
    {
        width = m_bitmap.GetWidth();
        height = m_bitmap.GetHeight();
    }
    YSize Size() const noexcept { return YSize{m_bitmap.GetWidth(), m_bitmap.GetHeight()}; }
    const YBitmap& Bitmap() const noexcept { return m_bitmap; }

private:
    YBitmap m_bitmap;
};
