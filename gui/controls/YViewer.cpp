/*
 * Builds a scrolling text view and, on request, picks a size for it from the screen and the text.
 * The constructor sets up the static inside the scroller first, then measures the content with a
 * drawer borrowed from the style's renderer. YChooseViewerTextSize does the arithmetic and knows
 * the text only through a measuring callback.
 */
#include "gui/controls/YViewer.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YStatic.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/drawing/YRenderer.h"
#include "gui/layouts/YLayoutOccupyBorder.h"

YViewer::YViewer(YControl* parent, const YString& name, const YContent& shown, bool autoSize)
    : YScroller(parent, name, VerticalBar, YControlTypePanel)
{
    new YLayoutOccupyBorder(this, 10, 10, 10, 10);
    // The parent is the scroller's inherited member content, not the constructor's argument, which
    // is called shown here for that reason.
    text = new YStaticMultiLine(content, YString::FromLiteral("static"), YString(), 0);
    text->ReplaceContent(shown);
    text->SetLayoutRatio(YPoint{100, 100});
    text->SetMinimalClientSize(YSize{200, text->GetMinimalClientSize().height});
    text->Flags().SetPlastic(true);
    {
        YTreeLocker lock(this, YERWLock::Write);
        content->SetClientControl(text);
    }
    const YContentData* data = shown.Get();
    YRenderer_YBitmap* renderer = YRendererOf(GetStyle());
    // Without automatic sizing, data or a renderer, the minimal width of 200 set above stays in
    // force.
    if (!autoSize || data == nullptr || renderer == nullptr)
        return;
    YDrawer* drawer = renderer->CreateDrawer(this);
    if (drawer == nullptr)
        return;
    try
    {
        // Declared inside the try block so that it is destroyed before the drawer it refers to is
        // released, on the normal path and on an exception alike.
        const YDrawerContentStyle style(*drawer);
        YSize minimal;
        data->GetMinimalSize(shown, style, minimal.width, minimal.height);
        const YSize size = YChooseViewerTextSize(GetScreenWorkArea(), minimal,
                                                 [&](int32_t& width)
                                                 {
                                                     int32_t used = width;
                                                     const int32_t height = data->MeasureForWidth(
                                                         shown, style, width, &used);
                                                     width = used;
                                                     return height;
                                                 });
        text->SetMinimalClientSize(size);
        SetMinimalClientSize(size);
    }
    catch (...)
    {
        renderer->ReleaseDrawer(this, drawer);
        throw;
    }
    renderer->ReleaseDrawer(this, drawer);
}

YSize YChooseViewerTextSize(const YRectangle& workArea, YSize minimal,
                            const std::function<int32_t(int32_t& width)>& measureForWidth)
{
    const auto halfWidth = static_cast<int32_t>((int64_t{workArea.right} - workArea.left + 1) / 2);
    const auto halfHeight = static_cast<int32_t>((int64_t{workArea.bottom} - workArea.top + 1) / 2);
    int32_t width = minimal.width;
    int32_t height = minimal.height;
    if (width > halfWidth)
    {
        // On a work area of 1920 x 1080 the halves are 960 and 540. A text 3000 wide is measured
        // at 960; if it needs a height of 700 there, the result is 960 x 540 and the rest is
        // scrolled.
        width = halfWidth;
        height = measureForWidth(width);
        if (height > halfHeight)
            return YSize{width, halfHeight};
    }
    // The text's area at the work area's proportions; a work area without height gives
    // the narrowest choice.
    double shaped = 0.0;
    if (halfHeight > 0)
        shaped = std::sqrt(double(height) * double(width) * double(halfWidth) / double(halfHeight));
    // Written as a negation so that a NaN, the root of a negative product, also becomes 0.
    if (!(shaped >= 0.0))
        shaped = 0.0;
    // A text of 960 x 100 on those halves gives the root of 96000 * 960 / 540, so a width of 413;
    // a tiny text gets 240. The upper limit keeps the cast within int32_t.
    width = std::max(halfWidth / 4, static_cast<int32_t>(std::min(shaped, 2147483647.0)));
    height = measureForWidth(width);
    return YSize{width, height};
}
