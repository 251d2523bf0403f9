/*
 * Reads and writes presets files and works on the item trees parsed from them: numbering, packing,
 * merging and random mixing of presets. A change runs in a fixed order: construct a
 * YPresetFileChange, which takes the lock, read into a fresh tree, edit that tree in memory, then
 * save it whole. Reading reports failure as a status, while saving, merging and unpacking throw.
 * The list functions hand out pointers into the caller's tree, so that tree must outlive the list.
 * Random choices advance one process-wide state, so the number and order of draws affect what
 * later callers get.
 */
#include "presets/model/YPresetManagerT.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "foundation/YFormat.h"
#include "foundation/YProcessRandomStates.h"
#include "foundation/YSortedList.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringHashSet.h"
#include "foundation/YTranslate.h"
#include "presets/model/YMixSettingsTrees.h"
#include "services/YMemoryStream.h"
#include "services/YStdFileStream.h"

namespace
{

// Built on first call, which the language makes thread-safe, and shared by reference afterwards,
// so the comparisons run for each item build no new string.
const YString& PresetName()
{
    static const YString name = YString::FromLiteral("preset");
    return name;
}

const YString& DirectoryName()
{
    static const YString name = YString::FromLiteral("Directory");
    return name;
}

// Answers the path it was given, so that the call can stand inside a member initializer, ahead of
// the lock that needs the folder.
YString CreateFolderOf(const YString& path)
{
    // A folder that cannot be made shows as the failure of the save that follows.
    try
    {
        YFile::CreatePath(YFile::GetDirectory(path));
    }
    catch (const YException&)
    {
    }
    return path;
}

// The key under which merged names match: A to Z folded, every other character as it is.
std::u16string FoldedKey(const YString& name)
{
    const YString folded = YStringConversion::ToLower(name);
    std::u16string key;
    key.reserve(static_cast<size_t>(folded.Length()));
    for (int32_t i = 0; i < folded.Length(); ++i)
        key.push_back(folded.CharAt(i));
    return key;
}

} // namespace

// The check is made on the joined name, not on the manager's part alone: a manager named "Colour"
// gives "Colourpresets.xml", and that is what must be a plain file name.
YString YGetPresetFilePath(const YPresetManagerBase& manager)
{
    const YString fileName = YString::Concat(manager.name, YString("presets.xml"));
    // The name may come from a panel's settings: it must not reach outside the folder.
    if (!YFile::IsSafeFileName(fileName))
    {
        throw YException(
            YFormat(YTranslate("Invalid preset file name \"{0}\".")).Arg(fileName).ToString());
    }
    return YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), fileName);
}

YPresetFileReading YReadPresetFile(const YString& path, YXMLItem& tree, YMemoryStream* bytes)
{
    YPresetFileReading reading;
    try
    {
        // Read whole before parsing, so that the caller's bytes are all there also when the
        // document stops early or does not parse.
        YMemoryStream own;
        // Both cases run through the same stream code; clearing it first keeps earlier content of
        // a caller's stream from being parsed in front of the file.
        YMemoryStream& data = bytes != nullptr ? *bytes : own;
        data.Clear();
        {
            YStdFileStream file;
            file.OpenToRead(path, YPresetFileMaxSize);
            // The narrowing is harmless because the open was limited to YPresetFileMaxSize,
            // 16,777,216 bytes.
            data.Reserve(static_cast<int32_t>(file.GetSize()));
            YCopyStream(file, data);
            file.Close();
        }
        // Set between reading and parsing: a document that fails to parse then ends as Unreadable
        // with wholeFile still true, which tells the caller that its bytes are complete.
        reading.wholeFile = true;
        // The copy left the stream at its end; the parser has to start from the first byte.
        data.Seek(0, YSeekFromStart);
        tree.ReadFromStream(data);
        reading.status = YPresetFileReading::Read;
    }
    catch (const YException& exception)
    {
        // The distinction matters to callers: AddPresetFromMenu starts a new file on Missing but
        // throws on Unreadable, so a damaged file is not replaced by one holding a single preset.
        reading.status =
            YFile::Exists(path) ? YPresetFileReading::Unreadable : YPresetFileReading::Missing;
        reading.message = exception.GetMessage();
    }
    return reading;
}

YPresetFileChange::YPresetFileChange(const YString& path)
    : m_path(path), m_lock(CreateFolderOf(path))
{
}

void YCheckPresetNesting(const YXMLItem& folder, uint32_t levels)
{
    // Added in 64 bits so that a huge level count cannot wrap around and pass. The limit itself is
    // already too deep: were it 10, a folder at depth 7 could take 2 levels but not 3.
    if (folder.GetDepth() + uint64_t{levels} >= uint64_t{YXMLItem::MaxReadDepth})
        throw YException(
            YTranslate(YString("The folders are nested too deeply for the presets file.")));
}

uint32_t YPresetLevelsBelow(const YXMLItem& item)
{
    // Items keep their depth, so the deepest one below tells; the walk only reads.
    uint32_t deepest = item.GetDepth();
    YXMLItem::TreeIterator walk;
    walk.Begin(const_cast<YXMLItem*>(&item));
    while (const YXMLItem* sub = walk.Next())
        deepest = std::max(deepest, sub->GetDepth());
    // An item at depth 2 whose deepest descendant is at depth 5 gives 3. Without sub-items the
    // walk changes nothing and the difference is 0.
    return deepest - item.GetDepth();
}

void YPresetFileChange::Save(YXMLItem& tree, const YString& fallbackRootName) const
{
    // Checked here and not in TrySave, so a caller of TrySave that may have deepened the tree has
    // to call YCheckPresetNesting itself.
    YCheckPresetNesting(tree, YPresetLevelsBelow(tree));
    if (!TrySave(tree, fallbackRootName))
        throw YException(YTranslate("The change would make the presets file too large."));
}

bool YPresetFileChange::TrySave(YXMLItem& tree, const YString& fallbackRootName) const
{
    if (tree.GetName().IsEmpty())
        tree.SetName(fallbackRootName);
    // The document is built in memory first because its size is known only then; when it is too
    // large, the file on disk has not been opened yet and keeps its presets.
    YMemoryStream document;
    tree.WriteToStream(document, false, "utf-8");
    if (document.GetSize() > YPresetFileMaxSize)
        return false;
    YStdFileStream file(m_path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    const YSharedMemoryBlock bytes = document.GetSharedBuffer();
    file.Write(bytes.GetData(), static_cast<int32_t>(document.GetSize()));
    file.Close();
    return true;
}

bool YIsPresetElement(const YXMLItem& item, const YString& name)
{
    return YSortedList::CompareNames(item.GetName(), name) == 0;
}

bool YIsPresetItem(const YXMLItem& item)
{
    return YIsPresetElement(item, PresetName());
}

bool YIsPresetFolder(const YXMLItem& item)
{
    return YIsPresetElement(item, DirectoryName());
}

// Two passes put a folder's own presets ahead of those in its subfolders, wherever the folders
// stand. A root holding a folder with preset B and after it preset A yields A, B, so A has
// position 0. Stored positions depend on this order.
void YCollectPresetItems(const YXMLItem& item, YList<YXMLItem*>& presets)
{
    for (YXMLItem* sub : item.GetSubItems())
    {
        if (YIsPresetItem(*sub))
            presets.Add(sub);
    }
    for (YXMLItem* sub : item.GetSubItems())
    {
        if (YIsPresetFolder(*sub))
            YCollectPresetItems(*sub, presets);
    }
}

int32_t YCompressPresets(YXMLItem& root)
{
    static const YString nameKey = YString::FromLiteral("name");
    static const YString compressedKey = YString::FromLiteral("compressed");
    int32_t count = 0;
    YXMLItem::TreeIterator walk;
    walk.Begin(&root);
    while (YXMLItem* item = walk.Next())
    {
        if (!YIsPresetItem(*item))
            continue;
        // Tested before "compressed", so a nameless preset ends the run even when it is already
        // packed.
        if (!item->HasAttribute(nameKey))
            return 0;
        // This call names no attribute: it relies on the lookup just made, so it must stay ahead
        // of the next HasAttribute.
        const YString name = item->GetCachedAttribute();
        if (item->HasAttribute(compressedKey))
            continue;
        YMemoryStream document;
        // Must come before the stripping below: the packed document is the one remaining place for
        // the attributes and sub-items that are about to be removed.
        item->WriteCompressed(document, "utf-8");
        // Takes the first attribute until none is left, since each removal changes the list that a
        // normal loop would be walking.
        while (!item->GetAttributes().IsEmpty())
            item->RemoveAttribute(item->GetAttributes()[0]->name);
        item->DeleteSubItems();
        item->SetAttribute(nameKey, name);
        item->SetAttribute(compressedKey, "1");
        item->WriteHexData(document, false);
        ++count;
    }
    return count;
}

bool YIsCompressedPreset(const YXMLItem& preset)
{
    static const YString compressedKey = YString::FromLiteral("compressed");
    for (const YAttribute* attribute : preset.GetAttributes())
    {
        // Matched by the comparison used for element names, so a different letter case still marks
        // the preset as packed.
        if (YSortedList::CompareNames(attribute->name, compressedKey) == 0)
            return true;
    }
    return false;
}

void YGetPresetContent(const YXMLItem& preset, YXMLItem& target)
{
    if (!YIsCompressedPreset(preset))
    {
        target.Assign(preset);
        return;
    }
    // Inflated whole before parsing, so that the inflate limit stops oversized data at once.
    YMemoryStream document;
    preset.ReadHexData(document, true);
    // A document without elements is an error here, whereas YReadPresetFile accepts one: an empty
    // file may be filled, but an empty preset has nothing to load.
    if (!target.ReadFromStream(document))
        throw YException(YTranslate("The XML does not contain any elements."));
}

void YWriteColorPreset(YXMLItem& preset, const YColor& color)
{
    preset.SetAttribute("value", color.ToText());
}

void YWriteStyleColorsPreset(YXMLItem& preset, const YColor (&colors)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        preset.SetAttribute(YString::Concat("value", YString::FromInteger(i)), colors[i].ToText());
}

// Example: the target holds "Bass", the source "bass" and "Lead". "bass" is skipped, "Lead" is
// copied, and the answer is 1. The source's items are copied, not moved. A throw can leave the
// target partly merged, so such a tree should not be saved.
int32_t YMergePresetTrees(YXMLItem& target, YXMLItem& source, int32_t exchangeIndex)
{
    static const YString nameKey = YString::FromLiteral("name");
    static const YString folderKey = YString::FromLiteral("Name");
    static const YString indexKey = YString::FromLiteral("ExchangeIndex");
    const YString indexText = YString::FromInteger(exchangeIndex);
    int32_t count = 0;

    YStringHashSet names;
    for (const YXMLItem* item : target.GetSubItems())
    {
        if (YIsPresetItem(*item))
            names.Insert(item->GetRequiredAttribute(nameKey));
    }
    // Appending changes the list, so the source's presets are taken first.
    YList<YXMLItem*> sourcePresets;
    for (YXMLItem* item : source.GetSubItems())
    {
        if (YIsPresetItem(*item))
            sourcePresets.Add(item);
    }
    for (YXMLItem* item : sourcePresets)
    {
        if (names.Contains(item->GetRequiredAttribute(nameKey)))
            continue;
        YXMLItem* copy = target.AddSubItem(item->GetName());
        copy->Assign(*item);
        // Set after Assign, which brings along any index the source preset carried.
        copy->SetAttribute(indexKey, indexText);
        ++count;
    }

    // The first target folder of each name receives the merge.
    std::unordered_map<std::u16string, YXMLItem*> folders;
    // Collected before any source folder is appended, so two source folders of one name that the
    // target lacks are both appended, not merged with each other.
    for (YXMLItem* item : target.GetSubItems())
    {
        if (YIsPresetFolder(*item))
            folders.emplace(FoldedKey(item->GetRequiredAttribute(folderKey)), item);
    }
    YList<YXMLItem*> sourceFolders;
    for (YXMLItem* item : source.GetSubItems())
    {
        if (YIsPresetFolder(*item))
            sourceFolders.Add(item);
    }
    for (YXMLItem* folder : sourceFolders)
    {
        auto found = folders.find(FoldedKey(folder->GetRequiredAttribute(folderKey)));
        if (found != folders.end())
        {
            count += YMergePresetTrees(*found->second, *folder, exchangeIndex);
            continue;
        }
        YXMLItem* copy = target.AddSubItem(folder->GetName());
        copy->Assign(*folder);
        count += YSetPresetExchangeIndex(*copy, true, indexText);
    }
    return count;
}

// Descends through folders only: a "preset" element nested inside another preset is not touched or
// counted.
int32_t YSetPresetExchangeIndex(YXMLItem& folder, bool overwrite, const YString& indexText)
{
    static const YString indexKey = YString::FromLiteral("ExchangeIndex");
    int32_t count = 0;
    for (YXMLItem* item : folder.GetSubItems())
    {
        if (YIsPresetItem(*item) && (overwrite || !item->HasAttribute(indexKey)))
        {
            item->SetAttribute(indexKey, indexText);
            ++count;
        }
    }
    for (YXMLItem* item : folder.GetSubItems())
    {
        if (YIsPresetFolder(*item))
            count += YSetPresetExchangeIndex(*item, overwrite, indexText);
    }
    return count;
}

int32_t YMergePresetFiles(const YString& targetPath, const YString& sourcePath,
                          int32_t exchangeIndex)
{
    // Locks the target before it is read; the source is read without a lock. A missing target
    // throws as well, so this never creates the file.
    YPresetFileChange change(targetPath);
    YXMLItem target;
    YPresetFileReading reading = change.Read(target);
    if (!reading.IsRead())
        throw YException(reading.message);
    YXMLItem source;
    reading = YReadPresetFile(sourcePath, source);
    if (!reading.IsRead())
        throw YException(reading.message);
    // If this throws, nothing has been written, because the partly merged tree exists in memory
    // only.
    const int32_t added = YMergePresetTrees(target, source, exchangeIndex);
    if (added > 0)
        change.Save(target, "presets");
    return added;
}

bool YParsePresetNumber(const YString& text, int32_t& value)
{
    // A lone "-" is not taken as a sign, so it reaches the parser as it is and is refused.
    const bool negative = text.Length() > 1 && text.CharAt(0) == u'-';
    const YString digits = negative ? text.Mid(1, text.Length() - 1) : text;
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    // The negative side may be one larger: "-2147483648" has the magnitude 2147483648, which fits
    // the 64-bit variable and is negated before narrowing. On failure value keeps what the caller
    // put there.
    if (!YStringConversion::ParseDecimal(digits, negative ? largest + 1 : largest, magnitude))
        return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t YReadPresetNumber(const YXMLItem& item, const YString& attribute, int32_t absent)
{
    static const YString missing;
    int32_t value = absent;
    if (!YParsePresetNumber(item.GetAttribute(attribute, missing), value))
        return absent;
    return value;
}

int32_t YNextPresetExchangeIndex(int64_t largestReceived) noexcept
{
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    constexpr int64_t smallest = std::numeric_limits<int32_t>::min();
    // Clamped before adding 1, so the sum cannot leave the range: 41 gives 42, while 2147483647 is
    // first lowered to 2147483646 and so gives 2147483647 again.
    return static_cast<int32_t>(std::clamp<int64_t>(largestReceived, smallest - 1, largest - 1) +
                                1);
}

// LoadPresetByIndex takes this text and ReplaceCurrentPreset compares against it later. Both must
// go through the same writer settings, or an unchanged preset would look changed.
std::string YStoredPresetText(const YXMLItem& preset)
{
    YMemoryStream document;
    preset.WriteToStream(document, true, "utf-8");
    const YSharedMemoryBlock bytes = document.GetSharedBuffer();
    return std::string(static_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(document.GetSize()));
}

bool YReadPresetList(const YString& path, YXMLItem& tree, YList<YXMLItem*>& presets)
{
    if (!YReadPresetFile(path, tree).IsRead())
        return false;
    YCollectPresetItems(tree, presets);
    return presets.Count() > 0;
}

// With 5 presets, one step back from 0 gives -1, then 499, then 4; one step on from 4 gives 0. A
// step to -501 is still -1 after adding 500 and so becomes 0. The count must be above 0, which
// YReadPresetList ensures for LoadChosenPreset.
int32_t YStepPresetPosition(int32_t current, int32_t offset, int32_t count)
{
    int64_t position = static_cast<int64_t>(current) + offset;
    if (position < 0)
        position += int64_t(100) * count;
    if (position < 0)
        position = 0;
    return static_cast<int32_t>(position % count);
}

namespace
{

// One draw of the process-wide state: the 16 bits above bit 15 of the new state.
uint32_t Draw() noexcept
{
    return YProcessRandomStates::NextState() >> 16;
}

YXMLItem* FindRandomFolder(YXMLItem& root, const char* name)
{
    return root.FindSubItemByAttribute(DirectoryName(), "Name", YString::FromLiteral(name));
}

} // namespace

// The count must not be 0, as it is the divisor. A draw of 65535 among 10 presets gives position
// 5.
int32_t YRandomPresetPosition(int32_t count)
{
    return static_cast<int32_t>(Draw() % static_cast<uint32_t>(count));
}

bool YMixRandomPresets(const YString& path, YXMLItem& result, YPresetMix& mix)
{
    YXMLItem file;
    if (!YReadPresetFile(path, file).IsRead())
        return false;

    YXMLItem* folder = &file;
    mix.multi = false;
    YXMLItem* single = FindRandomFolder(file, "Randomizer");
    if (single != nullptr)
        folder = single;
    // The coin is drawn only when "Randomizer" exists, as the test stops at the null pointer. When
    // the coin picks "Randomizer Multi" but there is none, folder stays at "Randomizer".
    if (single == nullptr || (Draw() & 1) != 0)
    {
        if (YXMLItem* multi = FindRandomFolder(file, "Randomizer Multi"))
        {
            folder = multi;
            mix.multi = true;
        }
    }

    YList<YXMLItem*> candidates;
    YCollectPresetItems(*folder, candidates);
    mix.candidates = candidates.Count();
    // One preset is the base and at least one more must be left to mix into it. The candidate
    // count is already in mix, also when the answer is false.
    if (mix.candidates < 2)
        return false;
    // The exponent is the decimal 0.3333: 8 candidates mix in one preset, 27 two.
    mix.mixedIn = mix.multi ? std::clamp(mix.candidates / 2, 1, 8)
                            : std::clamp(static_cast<int32_t>(
                                             std::pow(static_cast<double>(mix.candidates), 0.3333)),
                                         1, 5);

    int32_t index = static_cast<int32_t>(Draw() % static_cast<uint32_t>(candidates.Count()));
    YGetPresetContent(*candidates[index], result);
    // Drawn candidates leave the list, so none is used twice.
    candidates.RemoveAt(index);
    // The list cannot run empty here: mixedIn is at most one less than the candidates. With 2
    // candidates one became the base, mixedIn is 1, and the divisor below is 1.
    for (int32_t i = 0; i < mix.mixedIn; ++i)
    {
        index = static_cast<int32_t>(Draw() % static_cast<uint32_t>(candidates.Count()));
        YXMLItem other;
        // Unpacked into a fresh item, since a packed preset shows only its name and hex text. Bad
        // data throws with result half mixed; ApplyMixedPresets passes a local item, so its object
        // is untouched then.
        YGetPresetContent(*candidates[index], other);
        candidates.RemoveAt(index);
        YMixSettingsTrees(result, other, true);
    }
    result.GetOrAddSubItem("ActivePreset")->SetAttribute("Edit", "1");
    return true;
}
