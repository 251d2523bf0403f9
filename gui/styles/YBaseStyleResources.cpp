/*
 * Fills a style's resource table from a stream, a style file or the installed definition, and
 * carries the user's main colours and resize factors between that table and a settings item.
 * LoadStyleFile and LoadInstalledResources both end in LoadBinary, which sets the table that
 * GetResources hands out. Until one of them has succeeded, GetResources throws, and with it
 * SaveBinary, LoadSettings and StoreSettings.
 */
#include <cmath>

#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YResourceTable.h"
#include "services/YStdFileStream.h"

namespace
{
YString MainColorName(int32_t index)
{
    return YString::Concat("maincolor", YString::FromInteger(index));
}

// The first existing "ystyle.yrf" in the folders; folders that are not
// absolute (an unknown module path, a system folder that cannot be told) are
// skipped, so a relative name never reaches the working directory.
YString FindInstalledFile(const YModule* module)
{
    YStringList folders;
    if (module != nullptr)
        folders.Add(YFile::GetDirectory(module->path));
    // The order is the priority: a file beside the module comes first, then the user's data
    // folder, then the common one.
    for (int32_t kind : {YFile::UserData, YFile::Data})
    {
        try
        {
            folders.Add(YFile::GetSystemPath(kind));
        }
        catch (const YException&)
        {
            // Without that folder the others are still looked at.
        }
    }
    for (const YString& folder : folders)
    {
        if (folder.IsEmpty() || folder.CharAt(0) != u'/')
            continue;
        YString path = YFile::CombinePath(folder, "ystyle.yrf");
        if (YFile::Exists(path))
            return path;
    }
    return YString();
}
} // namespace

double YBaseStyle::HoldResize(double factor)
{
    // NaN is caught first because it fails both comparisons below and would be returned unchanged.
    if (std::isnan(factor) || factor == 0)
        return 1.0;
    if (factor < MinimalResize)
        return MinimalResize;
    return factor > MaximalResize ? MaximalResize : factor;
}

YResourceTable& YBaseStyle::GetResources()
{
    if (m_resources == nullptr)
        throw YException(YTranslate("Style resources have not been loaded."));
    return *m_resources;
}

void YBaseStyle::LoadBinary(YStream& stream)
{
    // The new table is filled before it replaces the old one, so a failing load leaves the style
    // with its former resources. References taken from GetResources earlier must not be used after
    // the swap.
    auto table = std::make_unique<YResourceTable>();
    table->Load(stream);
    m_resources = std::move(table);
}

void YBaseStyle::LoadStyleFile(const YString& path)
{
    YStdFileStream file;
    file.OpenToRead(path, MaximalStyleFileSize);
    LoadBinary(file);
}

void YBaseStyle::SaveBinary(YStream& stream)
{
    GetResources().Save(stream);
}

YModule* YBaseStyle::InstalledModule() const
{
    return GetWindows() != nullptr ? GetWindows()->GetModule() : m_module;
}

bool YBaseStyle::HasInstalledResources()
{
    // Only presence is tested, so LoadInstalledResources can still throw after true when what was
    // found is damaged.
    YModule* module = InstalledModule();
    return (module != nullptr && module->resources.FindEntry("ystyle") != nullptr) ||
           !FindInstalledFile(module).IsEmpty();
}

void YBaseStyle::LoadInstalledResources()
{
    YModule* module = InstalledModule();
    if (module != nullptr)
    {
        try
        {
            LoadBinary(module->resources.Find("ystyle")->GetReader());
            return;
        }
        catch (const YException&)
        {
            // A missing or damaged built-in style: the files are looked at.
        }
    }
    YString path = FindInstalledFile(module);
    if (path.IsEmpty())
        throw YException(YTranslate("No style definition has been found."));
    LoadStyleFile(path);
}

void YBaseStyle::LoadSettings(YXMLItem& settings)
{
    YXMLItem& root = GetResources();
    for (int32_t i = 0; i < 4; ++i)
    {
        YString name = MainColorName(i);
        // GetCachedAttribute takes no name and relies on the HasAttribute call just before it. A
        // colour missing from the settings leaves the table's own.
        if (settings.HasAttribute(name))
            root.SetAttribute(name, settings.GetCachedAttribute());
    }
    for (const char* text : {"ResizeX", "ResizeY"})
    {
        YString name = YString::FromLiteral(text);
        // Unlike a missing colour, a missing factor is written as 1. Only the table changes here,
        // not m_resizeX and m_resizeY, which StoreSettings reads.
        double factor =
            YStringConversion::ToDouble(settings.GetAttribute(name, YString::FromDouble(1, 6)));
        root.SetAttribute(name, YString::FromDouble(HoldResize(factor), 12));
    }
}

void YBaseStyle::StoreSettings(YXMLItem& settings)
{
    YXMLItem& root = GetResources();
    for (int32_t i = 0; i < 4; ++i)
    {
        YString name = MainColorName(i);
        settings.SetAttribute(name, root.GetRequiredAttribute(name));
    }
    settings.SetAttribute("ResizeX", YString::FromDouble(m_resizeX, 12));
    settings.SetAttribute("ResizeY", YString::FromDouble(m_resizeY, 12));
}
