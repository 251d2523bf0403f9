#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"

class YObject;
class YPluginPresetManager;

// A group of parameters that the effect edits through a model object rather than through
// records: 112 bytes, read through raw pointers by both sides of the effect interface.
struct YPluginParameterGroup
{
    // Kinds of group.
    static constexpr uint32_t SignalGenerator = 0;
    static constexpr uint32_t SignalGeneratorWithHarmonics = 1;
    static constexpr uint32_t ADSR = 2;
    static constexpr uint32_t Envelope = 3;
    static constexpr uint32_t EnvelopeGraph = 4;
    static constexpr uint32_t OwnAdapter = 5; // an automation adapter the effect built itself

    YPluginParameterGroup() = default;
    YPluginParameterGroup(const YPluginParameterGroup&) = delete;
    YPluginParameterGroup& operator=(const YPluginParameterGroup&) = delete;

    uint32_t kind = SignalGenerator;
    YString name; // the name of the adapters built for the group
    YString secondText;
    YString thirdText; // the group path is third " - " second
    YList<void*> list;
    void* object = nullptr;          // the model the adapters edit, not owned
    YObject** editorSlot = nullptr;  // the effect's field holding the model's editor control
    YObject** displaySlot = nullptr; // the effect's field holding a display of the model
    uint32_t sortKey = 0;
    uint32_t randomDivisor = 1; // random presets go to every group whose draw it divides
};

static_assert(sizeof(YPluginParameterGroup) == 112);
static_assert(offsetof(YPluginParameterGroup, name) == 8);
static_assert(offsetof(YPluginParameterGroup, secondText) == 24);
static_assert(offsetof(YPluginParameterGroup, thirdText) == 40);
static_assert(offsetof(YPluginParameterGroup, list) == 56);
static_assert(offsetof(YPluginParameterGroup, object) == 80);
static_assert(offsetof(YPluginParameterGroup, editorSlot) == 88);
static_assert(offsetof(YPluginParameterGroup, displaySlot) == 96);
static_assert(offsetof(YPluginParameterGroup, sortKey) == 104);
static_assert(offsetof(YPluginParameterGroup, randomDivisor) == 108);

// The preset manager that random group presets go to: the one of the group's model for groups
// of signal generators; null when the group has none.
YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup& group);
