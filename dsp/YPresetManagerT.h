#pragma once

#include <cstdint>

#include "dsp/YPresetGUIHook.h"
#include "dsp/YXMLArchive.h"
#include "foundation/YColor.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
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

// What a manager of any kind has: the name of its presets file and its part in the online
// preset exchange. Owners build the manager, then set the name and the other fields.
class YPresetManagerBase : public YEventTarget
{
public:
    YPresetManagerBase() = default;
    ~YPresetManagerBase() override = default;

    YString name;
    // The online preset exchange's address; empty: the kind takes no part in it.
    YString exchangeAddress;
    // Days that must pass between automatic exchanges.
    int32_t exchangeIntervalDays = 7;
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

// Packs every "preset" element below the root (the root itself is not one) that has no
// "compressed" attribute: its whole compact UTF-8 document, deflated at level 9, becomes its
// text in hex digits, and "name" and "compressed" = "1" its only attributes (others survive
// inside the packed document only). Answers how many it packed; at the first preset without
// "name" it stops and answers 0, leaving those packed before packed, so that a caller that
// saves on a non-zero answer does not write the file.
int32_t YCompressPresets(YXMLItem& root);
// Whether the element is packed: only the presence of "compressed" counts, whatever its value.
bool YIsCompressedPreset(const YXMLItem& preset);
// The preset's settings as they were before packing: the target becomes the unpacked element
// of a packed preset, else a copy of the element. Packed data is decoded completely, within
// the zlib stream's inflate limit and the parser's depth limit, before the target is filled;
// bad hex digits, zlib data or XML throw.
void YGetPresetContent(const YXMLItem& preset, YXMLItem& target);

// The store operations of the colour and style kinds: the colour as "value", the style's four
// main colours as "value0" to "value3", in YColor::ToText's form. The element keeps its other
// attributes, so a replaced preset keeps its name. (The step-sequence kind writes with
// YWriteStepSequence.)
void YWriteColorPreset(YXMLItem& preset, const YColor& color);
void YWriteStyleColorsPreset(YXMLItem& preset, const YColor (&colors)[4]);

// What a kind of preset object does with presets, specialised beside each kind:
//   static bool Load(T& object, YXMLItem& settings, YObject* control): reads the settings
//     (the unpacked "preset" element) into the object; its answer, true for kinds that have
//     none, decides whether the change is told.
//   static bool Store(T& object, YXMLItem& preset, int32_t index, YObject* parent,
//                     bool replacing): stores the object's present settings into the element
//     after the kind's name step (YAskNewPresetName for the kinds that name their presets);
//     false when the user cancelled.
//   static YObject* Sender(T& object, YPresetManagerBase& manager): the sender of the change.
//   optionally static bool MakeRow(YXMLItem& preset, void* content, YObject* control).
template <typename T> struct YPresetTraits;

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

    // Loads a "preset" element into the object: a packed one is decoded completely first (the
    // object is untouched when that fails). Only when T's loader accepts it, the change event
    // is posted with T's sender and refreshControl brought up to date. Answers T's answer;
    // currentPresetIndex stays, the callers set it.
    bool LoadPreset(YXMLItem& preset, YObject* control)
    {
        if (presetObject == nullptr)
            return false;
        if (!YIsCompressedPreset(preset))
            return ApplySettings(preset, control);
        YXMLItem content;
        YGetPresetContent(preset, content);
        return ApplySettings(content, control);
    }

    // Stores the object's settings as a new preset at the end of the file's root and saves the
    // file, holding its lock from the reading on. False when the user cancelled the name (the
    // file is not written). A missing file is created; one that cannot be read throws and
    // stays as it is.
    bool AddPresetFromMenu()
    {
        if (presetObject == nullptr)
            return false;
        const YString path = YGetPresetFilePath(*this);
        const YString rootName = YString::Concat(name, YString("presets"));
        YPresetFileChange change(path);
        YXMLItem tree(rootName);
        const YPresetFileReading reading = change.Read(tree);
        if (reading.status == YPresetFileReading::Unreadable)
            throw YException(reading.message);
        if (!reading.IsRead())
            tree.SetName(rootName);
        YXMLItem* preset = tree.AddSubItem("preset");
        if (!YPresetTraits<T>::Store(*presetObject, *preset, 0, nullptr, false))
            return false;
        YCompressPresets(tree);
        change.Save(tree, rootName);
        return true;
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
        YGetPresetContent(*presets[static_cast<int32_t>(index)], tree);
        return presetObject->LoadPreset(tree);
    }

    // Mixes random settings from the stored presets into the owner; answers the number of
    // presets used (0 when nothing was generated).
    int32_t GenerateMixedPreset();

private:
    // The loading step every way of applying settings ends in.
    bool ApplySettings(YXMLItem& settings, YObject* control)
    {
        if (!YPresetTraits<T>::Load(*presetObject, settings, control))
            return false;
        if (changeEvent.GetHandlerCount() >= 1)
        {
            YOnNotifyParams params;
            params.processor = &YEventProcessor::GetGlobal();
            params.sender = YPresetTraits<T>::Sender(*presetObject, *this);
            changeEvent.Post(params.processor, params);
        }
        YUpdatePresetDisplay(refreshControl);
        return true;
    }
};
