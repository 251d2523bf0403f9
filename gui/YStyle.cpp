#include "gui/YStyle.h"

#include "services/YFile.h"

YStyle::YStyle() = default;

YStyle::~YStyle() = default;

YString YStyle::GetStyleFolder()
{
    if (!m_folder.IsEmpty())
        return m_folder;
    return YFile::CombinePath(YFile::GetSystemPath(YFile::Data), "YStyles");
}

void YStyle::LoadSettings(YXMLItem&)
{
}

void YStyle::StoreSettings(YXMLItem&)
{
}

void YStyle::LoadDefinition(YWindows* manager)
{
    m_windows = manager;
}

void YStyle::ShowConfigurationDialog(YControl*, std::function<void(bool changed)> then)
{
    if (then)
        then(false);
}

uint8_t YStyle::GetTextShadowAlpha(YControl*)
{
    return 255;
}

int32_t YStyle::ScaleX(int32_t value)
{
    return value;
}

int32_t YStyle::ScaleY(int32_t value)
{
    return value;
}

YObject* YStyle::GetRenderer()
{
    return m_renderer.get();
}

void YStyle::GetWindowShape(YControl*, YAlphaMask&)
{
}

void YStyle::SetRenderer(YObject* renderer)
{
    m_renderer.reset(renderer);
}
