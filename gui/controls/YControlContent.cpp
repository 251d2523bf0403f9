/*
 * Measures and paints the single content a control holds. Sizes need a drawer even outside
 * painting, so the measuring methods borrow one from the renderer of the control's style and
 * answer 0 when there is no renderer or no content. Reads go through the virtual GetContent, so a
 * derived class can show something other than the stored handle. Replacing the content runs
 * PrepareContent on the stored handle before the content lock is released.
 */
#include "gui/controls/YControlContent.h"

#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/drawing/YRenderer.h"
#include "gui/images/YBitmap.h"

YControlContent::MeasuringDrawer::MeasuringDrawer(YControl* control) : m_control(control)
{
    if (YRenderer_YBitmap* renderer = YRendererOf(control->GetStyle()))
        m_drawer = renderer->CreateDrawer(control);
}

YControlContent::MeasuringDrawer::~MeasuringDrawer()
{
    // The renderer is looked up again rather than remembered, so the control's style must stay the
    // same while the drawer is borrowed.
    if (m_drawer == nullptr)
        return;
    if (YRenderer_YBitmap* renderer = YRendererOf(m_control->GetStyle()))
        renderer->ReleaseDrawer(m_control, m_drawer);
}

YControlContent::YControlContent(YControl* parent, const YString& name, const YContent& content)
    : YControl(parent, name), m_content(content)
{
}

YControlContent::~YControlContent() = default;

bool YControlContent::ShowsSomething(const YContent& content)
{
    const YContentData* data = content.Get();
    if (data == nullptr)
        return false;
    // One of these flags is enough by itself; text also has to be non-empty, so a content with
    // only HasText and an empty string counts as showing nothing.
    if ((data->flags &
         (YContentData::HasControl | YContentData::HasDocument | YContentData::HasImage)) != 0)
        return true;
    return (data->flags & YContentData::HasText) != 0 && !data->GetText(content).IsEmpty();
}

void YControlContent::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    MeasuringDrawer drawer(this);
    YSynchronizerLocker lock(m_contentLock);
    // A null handle has no data to load into, so it gets an empty content first. MakePrivate then
    // keeps the loading from changing a content that other holders share.
    if (m_content.IsNull())
        m_content = YContent::Create();
    if (drawer.Get() != nullptr)
    {
        YDrawerContentStyle style(*drawer.Get());
        m_content.MakePrivate().LoadFromXml(element, &style);
    }
    else
        m_content.MakePrivate().LoadFromXml(element, nullptr);
}

void YControlContent::GetMinimalSize(int32_t& width, int32_t& height)
{
    // Zeroed before any early return, so the caller gets 0 by 0 and not its own old values.
    width = 0;
    height = 0;
    MeasuringDrawer drawer(this);
    // GetContent takes this lock again, so the lock has to allow nested entry by one thread.
    YSynchronizerLocker lock(m_contentLock);
    const YContent content = GetContent();
    const YContentData* data = content.Get();
    if (drawer.Get() == nullptr || data == nullptr)
        return;
    YDrawerContentStyle style(*drawer.Get());
    if (Flags().Plastic())
    {
        width = data->GetMinimalWidth(content, style);
        height = data->GetMinimalHeight(content, style);
    }
    else
        data->GetMinimalSize(content, style, width, height);
}

// The caller supplies the content, so no content lock is taken here; the control serves only to
// find the drawer.
void YControlContent::MeasureContent(YControl* control, const YContent& content, int32_t& width,
                                     int32_t& height)
{
    width = 0;
    height = 0;
    MeasuringDrawer drawer(control);
    const YContentData* data = content.Get();
    if (drawer.Get() == nullptr || data == nullptr)
        return;
    YDrawerContentStyle style(*drawer.Get());
    data->GetMinimalSize(content, style, width, height);
}

int32_t YControlContent::ComputePlasticSize(int32_t axis, int32_t size)
{
    YTreeLocker tree(this, YERWLock::Read);
    MeasuringDrawer drawer(this);
    YSynchronizerLocker lock(m_contentLock);
    const YContent content = GetContent();
    const YContentData* data = content.Get();
    if (drawer.Get() == nullptr || data == nullptr)
        return 0;
    YDrawerContentStyle style(*drawer.Get());
    return axis == 1 ? data->MeasureForHeight(content, style, size)
                     : data->MeasureForWidth(content, style, size, nullptr);
}

void YControlContent::DrawBackground(YDrawer& drawer)
{
    if (Flags().Selected())
    {
        // With colour alpha 0 and state alpha -1 the division gives -1 / 256 = 0, where a shift
        // would give -1, which is 255 as a byte. With 255 and 128 the result is 256 * 128 / 256 =
        // 128.
        YColor colour = drawer.GetColor(1).Inverted();
        // Divided, not shifted as in WithAlphaScaled: a negative state alpha from a style
        // rounds toward zero here.
        colour.alpha =
            static_cast<uint8_t>((int32_t{colour.alpha} + 1) * drawer.GetStateAlpha() / 256);
        const YSize size = GetCurrentSize();
        // The rectangle's right and bottom edges are inclusive: a 100 by 20 control fills 0 to 99
        // and 0 to 19.
        drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, colour,
                             YColorOp::Alphablend);
        return;
    }
    YControl::DrawBackground(drawer);
}

void YControlContent::Paint(YDrawer& drawer)
{
    YTreeLocker tree(this, YERWLock::Read);
    YSynchronizerLocker lock(m_contentLock);
    const YContent content = GetContent();
    const YContentData* data = content.Get();
    if (data == nullptr)
        return;
    YRectangle rectangle = GetClientRect();
    if (YStyle* style = GetStyle())
        style->MoveContent(this, rectangle);
    data->Draw(content, drawer, rectangle);
}

void YControlContent::PrepareContent(YContent&)
{
}

YContent YControlContent::GetContent()
{
    YTreeLocker tree(this, YERWLock::Read);
    YSynchronizerLocker lock(m_contentLock);
    return m_content;
}

void YControlContent::SetContent(const YContent& content)
{
    YTreeLocker tree(this, YERWLock::Write);
    ReplaceContent(content);
    Invalidate();
}

void YControlContent::ReplaceContent(const YContent& content)
{
    YSynchronizerLocker lock(m_contentLock);
    m_content = content;
    // The stored handle itself is passed, so what an override changes is what later reads return.
    PrepareContent(m_content);
}
