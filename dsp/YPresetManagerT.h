#pragma once

#include <cstdint>

#include "dsp/YXMLArchive.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"

// The preset manager that an object embeds for its own presets: its kind's name, the owner
// and the current preset index. The preset commands build on it.
template <typename Owner> class YPresetManagerT
{
public:
    YString Name;
    Owner* OwnerObject = nullptr;
    int32_t CurrentPresetIndex = 0;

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
};
