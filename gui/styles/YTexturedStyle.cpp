#include "gui/styles/YTexturedStyle.h"

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YFileFilter.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"

namespace
{
YString StylePath(const YString& folder, const YString& name)
{
    return YFile::CombinePath(folder, YFile::AppendExtension(name, "yrf"));
}
} // namespace

YTexturedStyle::YTexturedStyle() : m_defaultStyleName("Default")
{
}

YTexturedStyle::~YTexturedStyle() = default;

void YTexturedStyle::GetDescription(YStyleDescription& description)
{
    description.first = 0;
    description.second = 1;
    description.className = "YTexturedStyle";
    description.description = "Universal textured style using XML definition";
    description.attribution = "Vellumbra";
}

YString YTexturedStyle::GetStyleFolder()
{
    if (!GetFolder().IsEmpty())
        return GetFolder();
    YString user = YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), "YTexturedStyles");
    if (YFile::Exists(user))
        return user;
    return YFile::CombinePath(YFile::GetSystemPath(YFile::Data), "YTexturedStyles");
}

void YTexturedStyle::LoadSettings(YXMLItem& settings)
{
    m_currentStyleName = settings.GetAttribute("Style", YString());
    // The name comes from a settings file: only a plain file name may be
    // joined to the folder.
    if (m_currentStyleName.IsEmpty() || !YFile::IsSafeFileName(m_currentStyleName))
        m_currentStyleName = m_defaultStyleName;
    YString folder = GetStyleFolder();
    YString path = StylePath(folder, m_currentStyleName);
    if (!YFile::Exists(path))
    {
        m_currentStyleName = "Default";
        path = StylePath(folder, m_currentStyleName);
        if (!YFile::Exists(path))
        {
            YFileTypeList types;
            auto* styles = new YFileFilter;
            styles->extensions.Add("yrf");
            types.Add(styles);
            YStringList files;
            YFile::GetFileList(false, true, folder, folder, false, files, &types);
            if (files.Count() == 0)
                throw YException(
                    YTranslate("No styles are available. Please reinstall the software."));
            m_currentStyleName = YFile::GetNameWithoutExtension(files[0]);
            path = YFile::CombinePath(folder, files[0]);
        }
    }
    YStdFileStream file(path, YStdFileStream::OpenRead);
    LoadBinary(file);
    YBaseStyle::LoadSettings(settings);
}

void YTexturedStyle::StoreSettings(YXMLItem& settings)
{
    YBaseStyle::StoreSettings(settings);
    settings.SetAttribute("Style", m_currentStyleName);
}

void YRegisterTexturedDefaultStyle() noexcept
{
    YWindows::SetDefaultStyleFactory([]() -> YStyle* { return new YTexturedStyle; });
}
