#include "services/YConfiguration.h"

#include <sys/stat.h>

#include <atomic>
#include <string>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YPoint.h"
#include "foundation/YStringConversion.h"
#include "services/YFile.h"
#include "services/YFileLock.h"
#include "services/YGlobalFlags.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"

namespace
{
const char* const s_editorModes[3] = {
    "Sliders",
    "Knobs",
    "Buttons",
};

// The largest configuration file that is read: a few attributes and at most one
// settings tree (the default settings). A larger file at the path is refused unread.
constexpr int64_t MaxConfigurationFileSize = int64_t{1} << 20;

// What a read found at the path.
enum class Found
{
    Nothing, // no file, or one that could not be read (which a change refuses to replace)
    Whole,   // the document, read whole
    Damaged, // a document broken somewhere: the tree holds what came before the damage
};

// Reads what the file holds, or nothing. For a change that writes the file back, a file
// that is there but cannot be opened or is too large throws instead: the write would lose
// it.
Found Load(const YString& path, YXMLItem& tree, bool forChange = false)
{
    try
    {
        tree.LoadFromFile(path, MaxConfigurationFileSize);
        return Found::Whole;
    }
    catch (const YException& e)
    {
        struct stat status;
        const bool there = stat(YFile::ToSystemPath(path).c_str(), &status) == 0;
        if (forChange && e.GetCode() == YException::OpenError && there)
            throw;
        tree.SetName("Configuration");
        return there && e.GetCode() != YException::OpenError ? Found::Damaged : Found::Nothing;
    }
}

// Load of the file at the path the function builds. A home or data folder that cannot be
// found or made holds no file either: the tree is left as for a missing file.
void LoadFrom(YString (*path)(), YXMLItem& tree)
{
    YString built;
    try
    {
        built = path();
    }
    catch (const YException&)
    {
        tree.SetName("Configuration");
        return;
    }
    Load(built, tree);
}

void Save(const YString& path, YXMLItem& tree)
{
    tree.SetName("Configuration");
    tree.SaveToFile(path, false, "utf-8");
}

// The document Save writes for the tree.
std::string Document(YXMLItem& tree)
{
    tree.SetName("Configuration");
    YMemoryStream stream;
    tree.WriteToStream(stream, false, "utf-8");
    const auto size = static_cast<size_t>(stream.GetSize());
    stream.Seek(0, YSeekFromStart);
    return std::string(reinterpret_cast<const char*>(stream.GetCurrentData()), size);
}

// Reads the file, lets the change work on the tree and writes it back, under the
// file's lock. A file read whole that the change leaves as it was is not written: a
// read-only folder or a full disk then costs nothing. A damaged file is kept beside the
// new one: the items after the damage, which the tree lacks, are the user's too.
template <typename Change> void Modify(const YString& path, Change change)
{
    YFileLock lock(path);
    YXMLItem tree("Configuration");
    const Found found = Load(path, tree, true);
    const std::string before = found == Found::Whole ? Document(tree) : std::string();
    change(tree);
    if (found == Found::Whole && Document(tree) == before)
        return;
    if (found == Found::Damaged)
        YFile::ReplaceDamaged(path, [&] { Save(path, tree); });
    else
        Save(path, tree);
}

// The low byte of the number an attribute value begins with: non-zero is on.
bool ReadFlag(const YString& value)
{
    return static_cast<int8_t>(YStringConversion::StringToInteger(value)) != 0;
}

bool GetPluginFlag(const YString& name, const YString& absent)
{
    YXMLItem tree("Configuration");
    YConfiguration::LoadPluginConfiguration(tree);
    return ReadFlag(tree.GetAttribute(name, absent));
}

void SetPluginAttribute(const YString& name, const YString& value)
{
    Modify(YConfiguration::GetPluginConfigurationPath(),
           [&](YXMLItem& tree) { tree.SetAttribute(name, value); });
}

YModule& CurrentModule()
{
    YGetModuleInstance();
    return *YModuleInstance.load();
}
} // namespace

const YNameTable YEditorModeNames = YNameTable::Of(s_editorModes);

int32_t YParseEditorMode(const YString& text)
{
    return YParseName<s_editorModes>(text);
}

YString YConfiguration::GetGlobalConfigurationPath()
{
    return YFile::CombinePath(CurrentModule().GetOwnDataPath(), "GlobalConfiguration.xml");
}

YString YConfiguration::GetPluginConfigurationPath()
{
    return YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), "YPluginConfiguration.xml");
}

void YConfiguration::LoadGlobalConfiguration(YXMLItem& tree)
{
    LoadFrom(&GetGlobalConfigurationPath, tree);
}

void YConfiguration::LoadPluginConfiguration(YXMLItem& tree)
{
    LoadFrom(&GetPluginConfigurationPath, tree);
}

void YConfiguration::SaveGlobalConfiguration(YXMLItem& tree)
{
    YString path = GetGlobalConfigurationPath();
    YFileLock lock(path);
    Save(path, tree);
}

void YConfiguration::SavePluginConfiguration(YXMLItem& tree)
{
    YString path = GetPluginConfigurationPath();
    YFileLock lock(path);
    Save(path, tree);
}

bool YConfiguration::GetSurround()
{
    return GetPluginFlag("Surround", "0");
}

void YConfiguration::SetSurround(bool on)
{
    SetPluginFlag("Surround", on);
}

bool YConfiguration::GetConfirmationEnabled()
{
    return GetPluginFlag("ConfirmationEnabled", "1");
}

void YConfiguration::SetConfirmationEnabled(bool on)
{
    SetPluginFlag("ConfirmationEnabled", on);
}

bool YConfiguration::EnsurePluginFlag(const YString& name, bool absent)
{
    bool on = absent;
    try
    {
        Modify(GetPluginConfigurationPath(),
               [&](YXMLItem& tree)
               {
                   if (tree.HasAttribute(name))
                       on = ReadFlag(tree.GetCachedAttribute());
                   else
                       tree.SetAttribute(name, absent ? "1" : "0");
               });
    }
    catch (const YException& failure)
    {
        // Only a setting that was missing is written, so the answer is the default whether
        // the read or the write failed. Every editor asks again: the user hears of it once.
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true))
            YLogForUser(YFormat("The plug-in configuration could not be kept ({0}); \"{1}\" "
                                "stays at its default.")
                            .Arg(failure.GetMessage())
                            .Arg(name)
                            .ToString());
    }
    return on;
}

void YConfiguration::SetPluginFlag(const YString& name, bool on)
{
    SetPluginAttribute(name, on ? "1" : "0");
}

void YConfiguration::LoadTabletMode()
{
    YRunGuarded("YAudioPlugin::LoadTabletMode",
                []
                {
                    YXMLItem tree("Configuration");
                    LoadPluginConfiguration(tree);
                    if (tree.HasAttribute("TabletMode"))
                        YTabletMode.store(static_cast<int8_t>(
                            YStringConversion::StringToInteger(tree.GetCachedAttribute())));
                });
}

void YConfiguration::SetTabletMode()
{
    SetPluginAttribute("TabletMode", YString::FromInteger(YTabletMode.load()));
}

YString YConfiguration::DefaultSizeKey() const
{
    return YString::Concat("DefaultSize", m_client.GetNameWithoutSpaces());
}

YEditorSize YConfiguration::GetDefaultSize()
{
    YXMLItem tree("Configuration");
    LoadGlobalConfiguration(tree);
    YEditorSize size;
    if (!tree.HasAttribute(DefaultSizeKey()))
        return size;
    YPoint stored = YParsePoint(tree.GetCachedAttribute());
    size.width = stored.x;
    size.height = stored.y;
    int32_t workArea = 0;
    if (m_client.GetWorkAreaWidth(workArea) && size.width > workArea - 31)
        size.width = workArea - 31;
    return size;
}

void YConfiguration::SetDefaultSize(YEditorSize size)
{
    YString key = DefaultSizeKey();
    YString value = YFormatPoint(size.width, size.height);
    Modify(GetGlobalConfigurationPath(), [&](YXMLItem& tree) { tree.SetAttribute(key, value); });
}

void YConfiguration::SetDefaultSizeToCurrent()
{
    YEditorSize size;
    if (m_client.GetEditorWindowSize(size.width, size.height))
        SetDefaultSize(size);
}

void YConfiguration::ResetDefaultSize()
{
    YString key = DefaultSizeKey();
    Modify(GetGlobalConfigurationPath(), [&](YXMLItem& tree) { tree.RemoveAttribute(key); });
}

int32_t YConfiguration::GetEditorMode()
{
    int32_t mode = m_client.GetOwnEditorMode();
    YRunGuarded("YAudioPlugin::GetEditorMode",
                [&]
                {
                    YXMLItem tree("Configuration");
                    LoadGlobalConfiguration(tree);
                    if (tree.HasAttribute("EditorMode"))
                        mode = YParseEditorMode(tree.GetCachedAttribute());
                });
    return mode;
}

void YConfiguration::SetEditorMode(int32_t mode)
{
    YString name = YEditorModeNames.Text(mode);
    Modify(GetGlobalConfigurationPath(),
           [&](YXMLItem& tree) { tree.SetAttribute("EditorMode", name); });
}

bool YConfiguration::LoadDefaultSettings()
{
    bool loaded = false;
    YRunGuarded("YAudioPlugin::LoadDefaultSettings",
                [&]
                {
                    YXMLItem tree("Configuration");
                    LoadGlobalConfiguration(tree);
                    YXMLItem* stored = tree.FindSubItem("DefaultSettings");
                    if (stored == nullptr)
                        return;
                    YXMLItem settings("Settings");
                    stored->ReadTreeHex(settings, true);
                    m_client.Store(false, settings);
                    loaded = true;
                });
    return loaded;
}

void YConfiguration::SetDefaultSettingsToCurrent()
{
    YXMLItem settings("Settings");
    m_client.Store(true, settings);
    Modify(GetGlobalConfigurationPath(), [&](YXMLItem& tree)
           { tree.GetOrAddSubItem("DefaultSettings")->WriteTreeHex(settings, true); });
}
