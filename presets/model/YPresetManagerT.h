#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/YColor.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YString.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YFile.h"
#include "services/YFileLock.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

class YMemoryStream;

class YObject;
class YPresetFolderNode;
class YPresetWindow;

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
    // The preset window opened last, deleted with the manager when it owns it. A window
    // clears the slot when it goes first (its owner window may destroy it).
    YObject* presetWindow = nullptr;
    bool ownsPresetWindow = true;
    // The caption button the preset GUI built last for the manager: the Random button, then
    // the preset bar's "Presets" button that follows it. Owned by its control; the preset GUI
    // clears the slot when that button goes, so the slot never names a deleted button.
    YObject* presetButton = nullptr;
    // The kind's operations, which the buttons' click handlers run; the kind's manager sets
    // them when it builds its buttons.
    const YPresetKindFunctions* kind = nullptr;

    // Names the manager while it lives, for objects that may outlive it.
    std::weak_ptr<YPresetManagerBase* const> GetLiveness() const noexcept { return m_liveness; }

private:
    std::shared_ptr<YPresetManagerBase* const> m_liveness =
        std::make_shared<YPresetManagerBase* const>(this);
};

// The path of a kind's presets file: the manager's name followed by "presets.xml" in the user
// data folder. Throws when the name would leave that folder or is no file name.
YString YGetPresetFilePath(const YPresetManagerBase& manager);

// The largest presets file that is read: thousands of presets, each a few kilobytes of
// compressed settings. A larger file at the path is refused unread.
constexpr int64_t YPresetFileMaxSize = int64_t{16} << 20;

// Throws when items levels deep below the folder (1 for its own presets) would be nested
// deeper than the presets file's reader takes: a file holding them would hide every preset of
// the kind when next read.
void YCheckPresetNesting(const YXMLItem& folder, uint32_t levels);
// How many levels of items the item has below it (0 for an item without sub-items).
uint32_t YPresetLevelsBelow(const YXMLItem& item);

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
    // Every byte of the file was read, whether it parsed or not.
    bool wholeFile = false;

    bool IsRead() const noexcept { return status == Read; }
};

// The one way presets files are read: parses the file into the tree, which the caller made
// fresh for it. The tree is of no use unless the answer is Read; an empty file reads as a tree
// without name and items. When bytes is given it receives the file's bytes as they were read
// (complete when wholeFile), so that a caller learns what is on disk without reading it again.
YPresetFileReading YReadPresetFile(const YString& path, YXMLItem& tree,
                                   YMemoryStream* bytes = nullptr);

// One change of a presets file: holds the file's lock from before the reading to after the
// saving, so that a preset saved meanwhile by another instance or host is not lost. Creates
// the file's folder first, so that the lock file and the file can be made.
class YPresetFileChange
{
public:
    explicit YPresetFileChange(const YString& path);

    YPresetFileReading Read(YXMLItem& tree) const { return YReadPresetFile(m_path, tree); }
    // Replaces the file atomically with the tree as an indented UTF-8 document; a tree without
    // a name is given the fallback name as its root's. A document larger than the reader takes
    // (YPresetFileMaxSize) is not written, as that file would hide every preset of the kind
    // when next read: Save throws then, TrySave answers false. Save throws likewise for a
    // tree nested deeper than the reader takes (YCheckPresetNesting).
    void Save(YXMLItem& tree, const YString& fallbackRootName) const;
    bool TrySave(YXMLItem& tree, const YString& fallbackRootName) const;

private:
    YString m_path;
    YFileLock m_lock;
};

// Whether the item's name is the element name, compared as presets files compare names
// (ignoring case and accents).
bool YIsPresetElement(const YXMLItem& item, const YString& name);
// Whether the item is a "preset", or a folder ("Directory"), by that comparison.
bool YIsPresetItem(const YXMLItem& item);
bool YIsPresetFolder(const YXMLItem& item);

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
//   optionally static bool MakeRow(YXMLItem& preset, void* content, YObject* control), or
//     MakeRow(T& object, YXMLItem& preset, void* content, YObject* control) for a kind whose
//     row is drawn from the preset object too.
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

// The first steps of the operations by position: the file read into the fresh tree and its
// presets in preset order; false when it cannot be read or holds no preset.
bool YReadPresetList(const YString& path, YXMLItem& tree, YList<YXMLItem*>& presets);
// A preset element as the file stores it (compact UTF-8), for telling whether it changed.
std::string YStoredPresetText(const YXMLItem& preset);
// The position offset steps after the current one among count presets: below 0, 100 times the
// count is added, and what is still below 0 counts as 0; then it wraps around the count.
// Computed in 64 bits, so no index or offset overflows.
int32_t YStepPresetPosition(int32_t current, int32_t offset, int32_t count);
// A position among count presets drawn from the process-wide random state: the 16 bits of
// state >> 16 of one draw, modulo the count.
int32_t YRandomPresetPosition(int32_t count);

// What one mixing of random settings chose.
struct YPresetMix
{
    int32_t candidates = 0; // presets in the chosen folder
    int32_t mixedIn = 0;    // presets mixed into the first one
    bool multi = false;     // the "Randomizer Multi" folder was chosen
};
// Random settings from a kind's presets file, mixed into the result. The candidates are the
// presets, in any depth, of a top-level folder "Randomizer" or "Randomizer Multi" (which mixes
// more), or else of the whole file: with "Randomizer" a coin is drawn, and on heads
// "Randomizer Multi" is taken if there is one; without "Randomizer", "Randomizer Multi" is
// taken when it exists, and nothing is drawn for the choice. One candidate drawn at random is
// unpacked into the result, then n others drawn in turn are mixed into it (YMixSettingsTrees): n =
// count^0.3333 within 1 to 5, or for "Randomizer Multi" count / 2 within 1 to 8. The result is
// marked as an edited active preset ("ActivePreset" with "Edit" = "1"). False, with nothing drawn
// after the folder choice, when the file cannot be read or the folder holds fewer than two presets.
// The file is not written.
bool YMixRandomPresets(const YString& path, YXMLItem& result, YPresetMix& mix);

// The preset manager of one kind of preset object T, embedded in its owner. The owner builds
// it, then sets name, presetObject and refreshControl. The manager keeps no lock: it is used
// on the GUI thread, and for the effect adapter's pending preset step on the thread that
// prepares processing.
template <typename T> class YPresetManagerT : public YPresetManagerBase
{
public:
    YPresetManagerT() = default;
    // Deletes the preset object and the preset window it owns, before its event and texts go.
    ~YPresetManagerT() override
    {
        if (ownsPresetObject)
            delete presetObject;
        if (ownsPresetWindow)
            delete presetWindow;
    }
    YPresetManagerT(const YPresetManagerT&) = delete;
    YPresetManagerT& operator=(const YPresetManagerT&) = delete;

    // One window and one folder node serve every kind (the preset GUI's, in presets/).
    using PresetWindow = YPresetWindow;
    using PresetTree = YPresetFolderNode;

    // The object whose settings a preset holds; deleted with the manager when it owns it.
    T* presetObject = nullptr;
    bool ownsPresetObject = false;
    // Brought up to date after each load; may be null.
    YObject* refreshControl = nullptr;
    // Posted (never sent) after every load that T accepted.
    YEvent<YOnNotifyParams> changeEvent;
    // The position, in preset order, of the preset last loaded by position or through the
    // preset window; -1 when the window lost track of it. Never held within the file's count:
    // the file may have changed since. A step that the update thread or a host's idle call
    // makes writes it while a host's save on its own thread reads it: those accesses are
    // relaxed atomics.
    int32_t currentPresetIndex = 0;

    // Writing sets "CurrentPresetIndex"; reading takes it when it is a number and otherwise
    // keeps the index.
    void SerializeCurrentPresetIndex(const YXMLArchive& archive)
    {
        static const YString key = YString::FromLiteral("CurrentPresetIndex");
        const int32_t index = YRelaxedLoad(currentPresetIndex);
        if (archive.IsReading())
            YRelaxedStore(currentPresetIndex, YReadPresetNumber(*archive.Item, key, index));
        else
            archive.Item->SetIntAttribute(key, index);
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
    // file, holding its lock from the reading on. The settings are taken at once and the name
    // (over the parent) is asked without waiting (YStoreNewPreset), so that no dialog holds the
    // lock. True when the preset was stored by the return; false when the user cancelled the
    // name or it is still asked (the preset is stored once it is given). A missing file is
    // created; one that cannot be read throws and stays as it is.
    bool AddPresetFromMenu(YObject* parent = nullptr)
    {
        if (presetObject == nullptr)
            return false;
        T* const object = presetObject;
        return YStoreNewPreset(
            [&](YXMLItem& stored)
            { return YPresetTraits<T>::Store(*object, stored, 0, parent, false); },
            [path = YGetPresetFilePath(*this),
             rootName = YString::Concat(name, YString("presets"))](YXMLItem& stored)
            {
                YPresetFileChange change(path);
                YXMLItem tree(rootName);
                const YPresetFileReading reading = change.Read(tree);
                if (reading.status == YPresetFileReading::Unreadable)
                    throw YException(reading.message);
                if (!reading.IsRead())
                    tree.SetName(rootName);
                tree.AddSubItem(stored.GetName())->Assign(stored);
                YCompressPresets(tree);
                change.Save(tree, rootName);
            });
    }

    // The operations by position. Each reads the presets file afresh and numbers its presets
    // in preset order; when the file cannot be read or holds no preset it answers false (0)
    // and changes nothing. The index moves only after the load returned, whatever the
    // object answered; a failing load throws and keeps the index.

    // Loads the preset offset positions after the current one, wrapping around at both ends.
    bool StepPreset(YObject* control, int32_t offset)
    {
        return LoadChosenPreset(
            control, [&](int32_t count)
            { return YStepPresetPosition(YRelaxedLoad(currentPresetIndex), offset, count); });
    }
    // Loads a preset drawn at random (the current one may come again).
    bool LoadRandomPreset(YObject* control)
    {
        return LoadChosenPreset(control,
                                [](int32_t count) { return YRandomPresetPosition(count); });
    }
    // Loads the preset at the position; false outside the file's presets. The preset's text
    // as the file held it goes to storedText when one is given.
    bool LoadPresetByIndex(YObject* control, int32_t index, std::string* storedText = nullptr)
    {
        return LoadChosenPreset(
            control, [=](int32_t count) { return index < count ? index : -1; }, storedText);
    }
    int32_t GetPresetCount()
    {
        YXMLItem tree;
        YList<YXMLItem*> presets;
        YReadPresetList(YGetPresetFilePath(*this), tree, presets);
        return presets.Count();
    }
    // Stores the object's present settings into the preset at currentPresetIndex, which keeps
    // its other attributes ("name", "ExchangeIndex"), packs the file's presets and saves it,
    // under the file's lock from the reading on. False, without writing, when that position is
    // not in the file, or when an expected text is given and the preset there no longer has
    // it (another instance changed the file since it was read).
    bool ReplaceCurrentPreset(YObject* control, const std::string* expectedText = nullptr)
    {
        static const YString compressed = YString::FromLiteral("compressed");
        if (presetObject == nullptr)
            return false;
        YPresetFileChange change(YGetPresetFilePath(*this));
        YXMLItem tree;
        YList<YXMLItem*> presets;
        if (!change.Read(tree).IsRead())
            return false;
        YCollectPresetItems(tree, presets);
        if (currentPresetIndex < 0 || currentPresetIndex >= presets.Count())
            return false;
        YXMLItem& preset = *presets[currentPresetIndex];
        if (expectedText != nullptr && YStoredPresetText(preset) != *expectedText)
            return false;
        preset.DeleteSubItems();
        preset.SetText(YString());
        preset.RemoveAttribute(compressed);
        YPresetTraits<T>::Store(*presetObject, preset, presets.Count(), control, true);
        YCompressPresets(tree);
        change.Save(tree, YString::Concat(name, YString("presets")));
        return true;
    }

    // Random settings mixed from the stored presets (YMixRandomPresets) and applied to the
    // object; the file stays as it is. Answers the number of presets mixed, 0 when nothing was
    // applied (the file cannot be read, fewer than two candidates, or the object refused).
    int32_t GenerateRandomSettingsUsingPresets()
    {
        YPresetMix mix;
        return ApplyMixedPresets(mix) ? mix.mixedIn + 1 : 0;
    }
    // The effect adapter's instance of the random settings, with its own answer.
    int32_t GenerateMixedPreset();

    // The preset GUI's parts for this manager, through the preset-GUI hook; without it they do
    // nothing and answer null or true.
    YObject* CreatePresetBar(YObject* parent, bool withArrows, bool menuMode)
    {
        YPresetGUIHook* hook = YGetPresetGUIHook();
        if (hook == nullptr || parent == nullptr)
            return nullptr;
        kind = &KindFunctions();
        presetButton = hook->CreatePresetBar(*this, KindFunctions(), parent, withArrows, menuMode);
        return presetButton;
    }
    YObject* CreateRandomButton(YObject* control)
    {
        YPresetGUIHook* hook = YGetPresetGUIHook();
        if (hook == nullptr || control == nullptr)
            return nullptr;
        kind = &KindFunctions();
        presetButton = hook->CreateRandomButton(*this, KindFunctions(), control);
        return presetButton;
    }
    // Without the preset GUI there is no menu: the editor opens at once.
    void ShowPresetMenu(YObject* control, const YString& editDescription,
                        const YString& closeDescription, std::function<void()> openEditor)
    {
        YPresetGUIHook* hook = YGetPresetGUIHook();
        if (hook == nullptr)
        {
            openEditor();
            return;
        }
        hook->ShowPresetMenu(*this, KindFunctions(), control, editDescription, closeDescription,
                             std::move(openEditor));
    }
    // A fresh preset window replaces the one opened before (deleted when owned).
    bool OpenPresetWindow(YObject* control)
    {
        return YOpenPresetWindow(*this, KindFunctions(), control);
    }

    // The kind's operations for the preset GUI.
    static const YPresetKindFunctions& KindFunctions()
    {
        static const YPresetKindFunctions functions{
            [](YPresetManagerBase& manager, YXMLItem& preset, YObject* control)
            { return Of(manager).LoadPreset(preset, control); },
            [](YPresetManagerBase& manager, YXMLItem& preset, int32_t index, YObject* parent,
               bool replacing)
            {
                YPresetManagerT& self = Of(manager);
                return self.presetObject != nullptr &&
                       YPresetTraits<T>::Store(*self.presetObject, preset, index, parent,
                                               replacing);
            },
            RowMaker(),
            [](YPresetManagerBase& manager, YObject* control, int32_t offset)
            { return Of(manager).StepPreset(control, offset); },
            [](YPresetManagerBase& manager, YObject* control)
            { return Of(manager).LoadRandomPreset(control); },
            [](YPresetManagerBase& manager)
            { return Of(manager).GenerateRandomSettingsUsingPresets(); },
            [](YPresetManagerBase& manager) -> int32_t& { return Of(manager).currentPresetIndex; },
            [](YPresetManagerBase& manager, YObject* parent)
            { return Of(manager).AddPresetFromMenu(parent); },
        };
        return functions;
    }

private:
    static YPresetManagerT& Of(YPresetManagerBase& manager)
    {
        return static_cast<YPresetManagerT&>(manager);
    }
    static constexpr auto RowMaker()
    {
        using Maker = bool (*)(YPresetManagerBase&, YXMLItem&, void*, YObject*);
        if constexpr (requires(T & object, YXMLItem & preset) {
                          YPresetTraits<T>::MakeRow(object, preset, nullptr, nullptr);
                      })
            return static_cast<Maker>(
                [](YPresetManagerBase& manager, YXMLItem& preset, void* content, YObject* control)
                {
                    YPresetManagerT& self = Of(manager);
                    return self.presetObject != nullptr &&
                           YPresetTraits<T>::MakeRow(*self.presetObject, preset, content, control);
                });
        else if constexpr (requires { &YPresetTraits<T>::MakeRow; })
            return static_cast<Maker>(
                [](YPresetManagerBase&, YXMLItem& preset, void* content, YObject* control)
                { return YPresetTraits<T>::MakeRow(preset, content, control); });
        else
            return static_cast<Maker>(nullptr);
    }

    // The common steps of the operations by position: the choice answers the position among
    // the file's presets, or -1 for none.
    template <typename Choose>
    bool LoadChosenPreset(YObject* control, Choose choose, std::string* storedText = nullptr)
    {
        YXMLItem tree;
        YList<YXMLItem*> presets;
        if (presetObject == nullptr || !YReadPresetList(YGetPresetFilePath(*this), tree, presets))
            return false;
        const int32_t position = choose(presets.Count());
        if (position < 0)
            return false;
        if (storedText != nullptr)
            *storedText = YStoredPresetText(*presets[position]);
        LoadPreset(*presets[position], control);
        YRelaxedStore(currentPresetIndex, position);
        return true;
    }

    bool ApplyMixedPresets(YPresetMix& mix)
    {
        if (presetObject == nullptr)
            return false;
        YXMLItem result;
        if (!YMixRandomPresets(YGetPresetFilePath(*this), result, mix))
            return false;
        return ApplySettings(result, nullptr);
    }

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
