#include "gui/styles/YTexturedStyle.h"

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YFileFilter.h"
#include "services/YXMLItem.h"

namespace
{
YString StylePath(const YString& folder, const YString& name)
{
    return YFile::CombinePath(folder, YFile::AppendExtension(name, "yrf"));
}

bool SameName(const YString& a, const YString& b)
{
    return a.Length() == b.Length() &&
           YStringConversion::CompareNoCase(a, 0, b, 0, a.Length()) == 0;
}

// The names (without the extension) of the style files in the folder. A name that is no plain
// file name is left out: it would be joined to the folder when the style is loaded.
void ListStyleFiles(const YString& folder, YStringList& names)
{
    YFileTypeList types;
    auto* styles = new YFileFilter;
    styles->extensions.Add("yrf");
    types.Add(styles);
    YStringList files;
    YFile::GetFileList(false, true, folder, folder, false, files, &types);
    for (const YString& file : files)
    {
        if (YFile::IsSafeFileName(file))
            names.Add(YFile::GetNameWithoutExtension(file));
    }
}

// What the user's log says of a style passed over: the file (or "built-in") and why.
void LogSkipped(const YString& file, const YException& failure)
{
    YLogForUser(YFormat("The style \"{0}\" is skipped: {1}")
                    .Arg(file)
                    .Arg(failure.GetMessage())
                    .ToString());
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
    const YStringList folders = GetStyleFolders();
    return folders.Count() > 0 ? folders[0] : YString();
}

YStringList YTexturedStyle::GetStyleFolders()
{
    YStringList folders;
    if (!GetFolder().IsEmpty())
    {
        folders.Add(GetFolder());
        return folders;
    }
    for (int32_t kind : {YFile::UserData, YFile::Data})
    {
        try
        {
            const YString folder =
                YFile::CombinePath(YFile::GetSystemPath(kind), "YTexturedStyles");
            if (kind == YFile::Data || YFile::IsDirectory(folder))
                folders.Add(folder);
        }
        catch (const YException&)
        {
            // A data folder that cannot be told holds no styles; the other may.
        }
    }
    return folders;
}

void YTexturedStyle::ListStyles(YStringList& names)
{
    YStringList found;
    for (const YString& folder : GetStyleFolders())
        ListStyleFiles(folder, found);
    if (HasInstalledResources())
        found.Add(m_defaultStyleName);
    // Sorted, a name the folders share (or the built-in style's) lies beside its twin.
    if (found.Count() > 1)
        found.QuickSort(0, found.Count() - 1);
    for (int32_t i = 0; i < found.Count(); ++i)
    {
        if (i == 0 || !SameName(found[i], found[i - 1]))
            names.Add(found[i]);
    }
}

bool YTexturedStyle::LoadNamedStyle(const YStringList& folders, const YString& name)
{
    for (const YString& folder : folders)
    {
        const YString path = StylePath(folder, name);
        if (!YFile::Exists(path))
            continue;
        try
        {
            LoadStyleFile(path);
            m_currentStyleName = name;
            return true;
        }
        catch (const YException& failure)
        {
            LogSkipped(path, failure);
        }
    }
    return false;
}

void YTexturedStyle::LoadSettings(YXMLItem& settings)
{
    YString wanted = settings.GetAttribute("Style", YString());
    // The name comes from a settings file: only a plain file name may be
    // joined to the folder.
    if (wanted.IsEmpty() || !YFile::IsSafeFileName(wanted))
        wanted = m_defaultStyleName;
    const YStringList folders = GetStyleFolders();
    bool loaded = LoadNamedStyle(folders, wanted) || (!SameName(wanted, m_defaultStyleName) &&
                                                      LoadNamedStyle(folders, m_defaultStyleName));
    if (!loaded)
    {
        try
        {
            LoadInstalledResources();
            m_currentStyleName = m_defaultStyleName;
            loaded = true;
        }
        catch (const YException& failure)
        {
            LogSkipped("built-in", failure);
        }
    }
    for (int32_t f = 0; !loaded && f < folders.Count(); ++f)
    {
        YStringList folder;
        folder.Add(folders[f]);
        YStringList names;
        ListStyleFiles(folders[f], names);
        for (int32_t n = 0; !loaded && n < names.Count(); ++n)
        {
            // Those two were tried first.
            if (!SameName(names[n], wanted) && !SameName(names[n], m_defaultStyleName))
                loaded = LoadNamedStyle(folder, names[n]);
        }
    }
    if (!loaded)
        throw YException(YTranslate("No styles are available. Please reinstall the software."));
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
