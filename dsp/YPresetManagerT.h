#pragma once

#include <cstdint>

#include "dsp/YXMLArchive.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "services/YFile.h"
#include "services/YXMLItem.h"

class YObject;

// The path of a kind's presets file: the name followed by "presets.xml" in the user data
// folder.
YString YGetPresetFilePath(const YString& name);
// The largest presets file that is read: thousands of presets, each a few kilobytes of
// compressed settings. A larger file at the path is refused unread.
constexpr int64_t YPresetFileMaxSize = int64_t{16} << 20;
// Appends the item's "preset" sub items in document order, then those of each "Directory"
// sub item by the same rule.
void YCollectPresetItems(const YXMLItem& item, YList<YXMLItem*>& presets);
// The preset's settings as a tree: unpacked from its hex text of zlib data when the element
// has "compressed", else a copy.
void YReadPresetTree(YXMLItem& preset, YXMLItem& tree);

// The preset manager that an object embeds for its own presets: its kind's name, the owner
// and the current preset index. The preset commands build on it. An owner that loads presets
// by index has LoadPreset (preset tree) answering bool.
template <typename Owner> class YPresetManagerT
{
public:
    YString Name;
    Owner* OwnerObject = nullptr;
    YObject* ParentWindow = nullptr; // for messages and redraws; may be null
    int32_t CurrentPresetIndex = 0;
    // Posted to the GUI thread's processor when a generated preset was loaded.
    YEvent<YOnNotifyParams> PresetLoadedEvent;

    // Writing sets "CurrentPresetIndex"; reading takes it when present and otherwise keeps
    // the index.
    void SerializeCurrentPresetIndex(const YXMLArchive& archive)
    {
        static const YString key = YString::FromLiteral("CurrentPresetIndex");
        if (archive.IsReading())
        {
            CurrentPresetIndex = archive.ReadInt32(key, CurrentPresetIndex);
        }
        else
        {
            archive.Item->SetIntAttribute(key, CurrentPresetIndex);
        }
    }

    // Reads the presets file, moves the current preset index by the step (wrapping around
    // the file's presets) and loads that preset into the owner. False when the file cannot
    // be read or holds no preset.
    bool LoadPresetByIndex(YObject* parent, int32_t step)
    {
        ParentWindow = parent;
        if (OwnerObject == nullptr)
            return false;
        YXMLItem file;
        try
        {
            file.LoadFromFile(YGetPresetFilePath(Name), YPresetFileMaxSize);
        }
        catch (const YException&)
        {
            return false;
        }
        YList<YXMLItem*> presets;
        YCollectPresetItems(file, presets);
        const int64_t count = presets.Count();
        if (count == 0)
            return false;
        int64_t index = static_cast<int64_t>(CurrentPresetIndex) + step;
        if (index < 0)
            index += 100 * count;
        index %= count;
        if (index < 0)
            index += count;
        CurrentPresetIndex = static_cast<int32_t>(index);
        YXMLItem tree;
        YReadPresetTree(*presets[static_cast<int32_t>(index)], tree);
        return OwnerObject->LoadPreset(tree);
    }

    // Mixes random settings from the stored presets into the owner; answers the number of
    // presets used (0 when nothing was generated).
    int32_t GenerateMixedPreset();
};
