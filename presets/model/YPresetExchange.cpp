#include "presets/model/YPresetExchange.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "services/YConfiguration.h"

namespace
{
const YString NameKey = YString::FromLiteral("name");
const YString FolderNameKey = YString::FromLiteral("Name");
const YString IndexKey = YString::FromLiteral("ExchangeIndex");
const YString LastExchangeKey = YString::FromLiteral("LastOnlineExchange");
const YString PresetElement = YString::FromLiteral("preset");
const YString DirectoryElement = YString::FromLiteral("Directory");
const YString RootName = YString::FromLiteral("presets");

std::u16string Chars(const YString& text)
{
    std::u16string chars;
    chars.reserve(static_cast<size_t>(text.Length()));
    for (int32_t i = 0; i < text.Length(); ++i)
        chars.push_back(text.CharAt(i));
    return chars;
}

// Visits the folder's presets in any depth (those of a folder, then its folders'), with the
// path of the folder names that leads to each.
template <typename Visit> void ForEachPreset(YXMLItem& folder, std::u16string& path, Visit& visit)
{
    for (YXMLItem* item : folder.GetSubItems())
    {
        if (YIsPresetElement(*item, PresetElement))
            visit(*item, path);
    }
    for (YXMLItem* item : folder.GetSubItems())
    {
        if (!YIsPresetElement(*item, DirectoryElement))
            continue;
        const size_t length = path.size();
        path += Chars(item->GetAttribute(FolderNameKey, YString()));
        path += u'\x1F';
        ForEachPreset(*item, path, visit);
        path.resize(length);
    }
}

// Where a preset stands: its folders' names and its own, which find it again in the file as
// read later.
std::u16string PlaceOf(const YXMLItem& preset, const std::u16string& path)
{
    return path + u'\0' + Chars(preset.GetAttribute(NameKey, YString()));
}

// Visits the items below the item in pre-order, removing those the test picks before their
// own items are visited; each list is compacted once, so that a tree of many items that go
// costs one pass, not one move of the rest for each.
void RemoveInPreOrder(YXMLItem& item, const std::function<bool(YXMLItem&)>& pick)
{
    item.RemoveSubItemsIf(
        [&](YXMLItem& sub)
        {
            if (pick(sub))
                return true;
            RemoveInPreOrder(sub, pick);
            return false;
        });
}

// The exchange's indices count from 0. A received index leaves room for the next one, so
// that the local index, one past the largest received, stays within 32 bits and can still
// be passed by later offers.
constexpr int32_t LargestIndex = std::numeric_limits<int32_t>::max();

// A received preset's index, -1 when it has none (text that is no decimal number counts as
// none, as in the presets file); false for a number outside 0 to LargestIndex - 1.
bool ReadReceivedIndex(const YXMLItem& preset, int32_t& index)
{
    index = -1;
    const YString text = preset.GetAttribute(IndexKey, YString());
    const int32_t digits = text.Length() > 1 && text.CharAt(0) == u'-' ? 1 : 0;
    if (text.IsEmpty())
        return true;
    for (int32_t i = digits; i < text.Length(); ++i)
    {
        if (text.CharAt(i) < u'0' || text.CharAt(i) > u'9')
            return true;
    }
    int64_t value = 0;
    if (digits == 1 || !YStringConversion::ParseDecimal(text, LargestIndex - 1, value))
        return false;
    index = static_cast<int32_t>(value);
    return true;
}

// The local root's index; one outside the exchange's range (from an older file or another
// program) counts as none.
int32_t LocalIndex(const YXMLItem& local)
{
    const int32_t index = YReadPresetNumber(local, IndexKey, 0);
    return index >= 0 ? index : 0;
}

// Drops the received presets that came before (index below the local one; a preset without
// an index counts as -1) and answers the largest index received, at least 0; false at a preset
// without "name" or with an index outside the exchange's range, which refuse the offer.
bool FilterReceived(YXMLItem& reply, int32_t localIndex, int64_t& largest)
{
    largest = 0;
    bool sound = true;
    RemoveInPreOrder(reply,
                     [&](YXMLItem& item)
                     {
                         if (!sound || !YIsPresetElement(item, PresetElement))
                             return false;
                         int32_t index = -1;
                         if (!item.HasAttribute(NameKey) || !ReadReceivedIndex(item, index))
                         {
                             sound = false;
                             return false;
                         }
                         largest = std::max<int64_t>(largest, index);
                         return index < localIndex;
                     });
    return sound;
}

bool IsLeftOutByName(const YString& name)
{
    return name.IsEmpty() || name.FindNoCase(PresetElement, 0) >= 0;
}

// The presets to send: a copy of the tree without the exchanged presets, those whose names
// are empty or hold "preset", and then the folders left without attributes and items.
// Answers the number of presets kept.
int32_t SelectForSending(const YXMLItem& local, YXMLItem& copy)
{
    copy.Assign(local);
    int32_t count = 0;
    RemoveInPreOrder(copy,
                     [&](YXMLItem& item)
                     {
                         if (!YIsPresetElement(item, PresetElement))
                             return false;
                         if (item.HasAttribute(IndexKey) ||
                             IsLeftOutByName(item.GetRequiredAttribute(NameKey)))
                             return true;
                         ++count;
                         return false;
                     });
    RemoveInPreOrder(copy,
                     [&](YXMLItem& item)
                     {
                         return YIsPresetElement(item, DirectoryElement) &&
                                item.GetAttributes().IsEmpty() && item.GetSubItemCount() == 0;
                     });
    return count;
}

// Reads the presets file into the tree: a missing file gives an empty tree, one that cannot
// be read throws its message.
void ReadPresets(const YPresetFileReading& reading, YXMLItem& tree)
{
    if (reading.status == YPresetFileReading::Unreadable)
        throw YException(reading.message);
    if (reading.status == YPresetFileReading::Missing)
        tree.SetName(RootName);
}

// What an exchange changes in the presets file, made again to the file as it is when saving.
struct Changes
{
    YString started;
    YXMLItem* received = nullptr;
    int32_t newIndex = 0;
    std::set<std::u16string> marked;

    // Answers the number of presets added.
    int32_t ApplyTo(YXMLItem& tree) const
    {
        tree.SetAttribute(LastExchangeKey, started);
        if (received == nullptr)
            return 0;
        const int32_t added = YMergePresetTrees(tree, *received, newIndex);
        if (!marked.empty())
        {
            std::u16string path;
            auto mark = [&](YXMLItem& preset, const std::u16string& at)
            {
                if (!preset.HasAttribute(IndexKey) && marked.count(PlaceOf(preset, at)) > 0)
                    preset.SetAttribute(IndexKey, "0");
            };
            ForEachPreset(tree, path, mark);
        }
        tree.SetAttribute(IndexKey, YString::FromInteger(newIndex));
        return added;
    }
};

int32_t SaveChanges(const YString& file, const Changes& changes)
{
    YPresetFileChange change(file);
    YXMLItem tree;
    ReadPresets(change.Read(tree), tree);
    const int32_t added = changes.ApplyTo(tree);
    if (tree.GetName().IsEmpty())
        tree.SetName(RootName);
    if (change.TrySave(tree, RootName))
        return added;
    // The offer is refused; only the exchange's start is kept.
    YXMLItem unchanged;
    ReadPresets(change.Read(unchanged), unchanged);
    Changes timeOnly;
    timeOnly.started = changes.started;
    timeOnly.ApplyTo(unchanged);
    change.Save(unchanged, RootName);
    throw YException(YTranslate("The presets offered would make the presets file too large."));
}
} // namespace

int32_t YExchangePresetsOnline(YPresetManagerBase& manager, const YString& address,
                               YPresetExchangeProgress* progress, const YOnlineTimeouts& timeouts)
{
    const YPresetExchangeServer server(address, manager.name, timeouts, progress);
    const YString file = YGetPresetFilePath(manager);
    YXMLItem local;
    ReadPresets(YReadPresetFile(file, local), local);

    Changes changes;
    changes.started = YDateTime::GetLocalTime().ToText();
    server.SetText("Searching for internet connection for online preset exchange");

    YXMLItem received;
    if (!server.Receive(received))
    {
        SaveChanges(file, changes);
        YThrowPresetExchangeUnreachable();
    }
    server.Advance();

    int64_t largest = 0;
    if (!FilterReceived(received, LocalIndex(local), largest))
        return 0;
    changes.received = &received;
    changes.newIndex = YNextPresetExchangeIndex(largest);
    YMergePresetTrees(local, received, changes.newIndex);
    server.Advance();

    YXMLItem outgoing;
    const int32_t count = SelectForSending(local, outgoing);
    server.Advance();
    if (count > 0)
    {
        // Every preset not exchanged yet is marked once something is sent, those left out for
        // their names too, so that none of them is considered again.
        std::u16string path;
        auto collect = [&](YXMLItem& preset, const std::u16string& at)
        {
            if (!preset.HasAttribute(IndexKey))
                changes.marked.insert(PlaceOf(preset, at));
        };
        ForEachPreset(local, path, collect);
        server.Send(outgoing);
    }

    server.Advance();
    return SaveChanges(file, changes);
}

bool YIsPresetExchangeDue(const YXMLItem& root, int32_t intervalDays, const YDateTime& now)
{
    // A missing time and an empty one are both no time.
    const YString text = root.GetAttribute(LastExchangeKey, YString());
    YDateTime last;
    try
    {
        last = YDateTime(text);
    }
    catch (const YException&)
    {
        // A time that cannot be read tells nothing: the exchange runs and writes a new one.
        return true;
    }
    return now.ToSeconds() - last.ToSeconds() > static_cast<int64_t>(intervalDays) * 86400;
}

void YApplyOnlinePresetExchangeSetting(YPresetManagerBase& manager,
                                       const YOnlineServiceSettings& settings)
{
    const bool on = YConfiguration::EnsurePluginFlag("OnlinePresetExchange", false);
    manager.exchangeAddress = on ? settings.GetPresetExchangeAddress() : YString();
}

void YSetOnlinePresetExchange(YPresetManagerBase& manager, const YOnlineServiceSettings& settings,
                              bool on)
{
    YConfiguration::SetPluginFlag("OnlinePresetExchange", on);
    manager.exchangeAddress = on ? settings.GetPresetExchangeAddress() : YString();
}
