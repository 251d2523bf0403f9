#include "gui/drawing/YRenderer.h"

#include "foundation/YDebugLog.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"

void YRenderer_YBitmap::SetOwner(void* owner) noexcept
{
    m_owner = owner;
}

void YRenderer_YBitmap::UpdateControl(YControl*)
{
}

bool YRenderer_YBitmap::AddDirtyRectangle(YControl*, const YRectangle&)
{
    return false;
}

void YRenderer_YBitmap::PaintControl(YControl*, const YRectangle&)
{
}

YDrawer* YRenderer_YBitmap::CreateDrawer(YControl* control)
{
    auto* drawer = new YDrawerUsingStyle<YDrawerToYBitmap>;
    drawer->SetStyle(m_style);
    drawer->SetControl(control);
    drawer->SetUseSystemDrawing(UseSystemDrawing != 0);
    return drawer;
}

void YRenderer_YBitmap::ReleaseDrawer(YControl*, YDrawer* drawer)
{
    delete drawer;
}

void YRenderer_YBitmap::UpdateBitmap(YBitmap* bitmap)
{
    YRunGuarded("YRenderer_YBitmap::UpdateBitmap",
                [bitmap] { YDrawerToYBitmap::UpdateBitmap(bitmap); });
}

void YRenderer_YBitmap::CreateBitmap(YBitmap* bitmap, YSize size)
{
    YDrawerToYBitmap::CreateBitmap(bitmap, size);
}

void YRenderer_YBitmap::OnControlHidden(YControl*)
{
}

void YRenderer_YBitmap::OnControlRemoved(YControl*)
{
}
