#pragma once

#include <cstdint>

#include "dsp/YXMLArchive.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YFile.h"
#include "services/YFileLock.h"
#include "services/YXMLItem.h"

class YObject;

// Presets files. Each kind of preset object keeps its presets in one XML file in the user data
// folder, named after its manager's name followed by "presets.xml": "preset" elements in
// folders ("Directory" elements with the attribute "Name") below the root, in any depth. A
// preset holds the object's settings as attributes and sub items, or packed: the attributes
// "compressed" and "name" only, and as its text the hex digits of the zlib data of the whole
// element's compact document. The root may carry "ExchangeIndex" and "LastOnlineExchange".
// The file is changed only as a whole: every change reads it, works on the tree in memory and
// writes it back, under the file's lock (YPresetFileChange).

// What a manager of any kind has: the name of its presets file. Owners build the manager,
// then set the name and the other fields.
class YPresetManagerBase : public YEventTarget
{
public:
    YPresetManagerBase() = default;
    ~YPresetManagerBase() override = default;

    YString name;
};

// The path of a kind's presets file: the manager's name followed by "presets.xml" in the user
// data folder. Throws when the name would leave that folder or is no file name.
YString YGetPresetFilePath(const YPresetManagerBase& manager);

// What reading a presets file found.
struct YPresetFileReading
{
    enum Status
    {
        Missing,    // no file there (yet)
        Unreadable, // there, but it cannot be opened or parsed: message tells why
        Read,
    };
    Status status = Missing;
    YString message;

    bool IsRead() const noexcept { return status == Read; }
};

// The one way presets files are read: parses the file into the tree, which the caller made
// fresh for it. The tree is of no use unless the answer is Read; an empty file reads as a tree
// without name and items.
YPresetFileReading YReadPresetFile(const YString& path, YXMLItem& tree);

// One change of a presets file: holds the file's lock from before the reading to after the
// saving, so that a preset saved meanwhile by another instance or host is not lost. Creates
// the file's folder first, so that the lock file and the file can be made.
class YPresetFileChange
{
public:
    explicit YPresetFileChange(const YString& path);

    YPresetFileReading Read(YXMLItem& tree) const { return YReadPresetFile(m_path, tree); }
    // Replaces the file atomically with the tree as an indented UTF-8 document; a tree without
    // a name is given the fallback name as its root's.
    void Save(YXMLItem& tree, const YString& fallbackRootName) const;

private:
    YString m_path;
    YFileLock m_lock;
};

// Whether the item's name is the element name, compared as presets files compare names
// (ignoring case and accents).
bool YIsPresetElement(const YXMLItem& item, const YString& name);

// Appends the item's "preset" sub items in document order, then those of each "Directory"
// sub item by the same rule: the order in which a file's presets are numbered.
void YCollectPresetItems(const YXMLItem& item, YList<YXMLItem*>& presets);

// The preset's settings as a tree: unpacked from its hex text of zlib data when the element
// has "compressed", else a copy.
void YReadPresetTree(YXMLItem& preset, YXMLItem& tree);

// Merges the source folder (a root or a "Directory") into the target folder and answers the
// number of presets added. A source preset whose "name" the target folder has (letters A to Z
// folded, accents count) is skipped; any other is appended with "ExchangeIndex" set to the
// index. Same-named folders are merged recursively, into the first such folder of the target;
// a folder the target lacks is appended with the index set on every preset in it. Names
// collected from the target are not extended, so two new presets of one name are both added.
// A preset without "name" or a folder without "Name" throws.
int32_t YMergePresetTrees(YXMLItem& target, YXMLItem& source, int32_t exchangeIndex);
// Sets "ExchangeIndex" on the folder's presets in any depth (only where missing unless
// overwrite) and answers how many it set.
int32_t YSetPresetExchangeIndex(YXMLItem& folder, bool overwrite, const YString& indexText);
// Merges the source file into the target file and answers the number of presets added; the
// target is saved only when presets were added, under its lock from the reading on. A file
// that cannot be read throws.
int32_t YMergePresetFiles(const YString& targetPath, const YString& sourcePath,
                          int32_t exchangeIndex);

// Numbers in presets files ("ExchangeIndex", stored positions): decimal digits with an optional
// "-", within the 32-bit range. Any other text counts as absent and gives false.
bool YParsePresetNumber(const YString& text, int32_t& value);
// The attribute as such a number, or the absent value.
int32_t YReadPresetNumber(const YXMLItem& item, const YString& attribute, int32_t absent);
// The exchange index after the largest one received, kept within the 32-bit range.
int32_t YNextPresetExchangeIndex(int64_t largestReceived) noexcept;

// The preset manager of one kind of preset object T, embedded in its owner. The owner builds
// it, then sets name, presetObject and refreshControl. The manager keeps no lock: it is used
// on the GUI thread, and for the effect adapter's pending preset step on the thread that
// prepares processing.
template <typename T> class YPresetManagerT : public YPresetManagerBase
{
public:
    YPresetManagerT() = default;
    // Deletes the preset window it owns.
    ~YPresetManagerT() override
    {
        if (ownsPresetWindow)
            delete presetWindow;
    }
    YPresetManagerT(const YPresetManagerT&) = delete;
    YPresetManagerT& operator=(const YPresetManagerT&) = delete;

    // The object whose settings a preset holds.
    T* presetObject = nullptr;
    // Brought up to date after each load; may be null.
    YObject* refreshControl = nullptr;
    // The online preset exchange's address; empty: the kind takes no part in it.
    YString exchangeAddress;
    // Days that must pass between automatic exchanges.
    int32_t exchangeIntervalDays = 7;
    // Posted (never sent) after every load that T accepted.
    YEvent<YOnNotifyParams> changeEvent;
    // The preset bar's "Presets" caption button, owned by the bar's parent.
    YObject* presetButton = nullptr;
    // The position, in preset order, of the preset last loaded by position or through the
    // preset window; -1 when the window lost track of it. Never held within the file's count:
    // the file may have changed since.
    int32_t currentPresetIndex = 0;
    // The preset window opened last, deleted with the manager when it owns it.
    YObject* presetWindow = nullptr;
    bool ownsPresetWindow = true;

    // Writing sets "CurrentPresetIndex"; reading takes it when it is a number and otherwise
    // keeps the index.
    void SerializeCurrentPresetIndex(const YXMLArchive& archive)
    {
        static const YString key = YString::FromLiteral("CurrentPresetIndex");
        if (archive.IsReading())
            currentPresetIndex = YReadPresetNumber(*archive.Item, key, currentPresetIndex);
        else
            archive.Item->SetIntAttribute(key, currentPresetIndex);
    }

    // Reads the presets file, moves the current preset index by the step (wrapping around
    // the file's presets) and loads that preset into the owner. False when the file cannot
    // be read or holds no preset.
    bool LoadPresetByIndex(YObject* parent, int32_t step)
    {
        refreshControl = parent;
        if (presetObject == nullptr)
            return false;
        YXMLItem file;
        if (!YReadPresetFile(YGetPresetFilePath(*this), file).IsRead())
            return false;
        YList<YXMLItem*> presets;
        YCollectPresetItems(file, presets);
        const int64_t count = presets.Count();
        if (count == 0)
            return false;
        int64_t index = static_cast<int64_t>(currentPresetIndex) + step;
        if (index < 0)
            index += 100 * count;
        index %= count;
        if (index < 0)
            index += count;
        currentPresetIndex = static_cast<int32_t>(index);
        YXMLItem tree;
        YReadPresetTree(*presets[static_cast<int32_t>(index)], tree);
        return presetObject->LoadPreset(tree);
    }

    // Mixes random settings from the stored presets into the owner; answers the number of
    // presets used (0 when nothing was generated).
    int32_t GenerateMixedPreset();
};
