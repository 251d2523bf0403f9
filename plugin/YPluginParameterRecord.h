#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YString.h"

class YContentBitmap;

class YObject;
class YPluginPresetManager;

// Parameter types of a record.
enum class YPluginParameterType : uint32_t
{
    None = 0,
    Float = 1,
    Integer = 2,
    Enumeration = 3,
    OnOff = 4,
    GroupSwitch = 5,
    Unhandled = 6,
    Text = 7,
};

// Value parts of a record, one per type; they share the same 56 bytes.
struct YPluginFloatValue
{
    // How a stored position maps to the value: 0 linear, 1 square, 2 fourth power.
    static constexpr uint32_t Linear = 0;
    static constexpr uint32_t Square = 1;
    static constexpr uint32_t FourthPower = 2;

    double minimum;
    double maximum;
    double defaultValue;
    double value;
    double interpolationValue;
    double committedValue;
    uint32_t scale;
};

struct YPluginIntegerValue
{
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    int32_t value;
    int32_t interpolationValue;
};

struct YPluginEnumerationValue
{
    const char* const* items; // 8-bit item names; a null entry reads as empty
    int32_t itemCount;
    int32_t defaultIndex;
    int32_t valueIndex;
    uint8_t loadedByName;
    uint8_t secondByte;
};

struct YPluginOnOffValue
{
    int8_t defaultValue;
    int8_t value; // non-zero is on
    // Non-zero: the editor shows the value as a toggle in the caption of the framed group
    // before it.
    int8_t captionToggle;
};

struct YPluginGroupSwitchValue
{
    int8_t* target; // the group's on/off byte, owned by the effect
    int8_t defaultValue;
    // Shown at the group's right side when set; the effect keeps the bitmap.
    const YContentBitmap* icon;
};
// A command record (type Unhandled): the editor shows a button that calls the function with
// the parameter's index.
struct YPluginCommandValue
{
    void (*command)(int32_t index);
};

// One parameter of an effect, read and written by both sides of the effect interface through
// raw pointers: 296 bytes, laid out byte for byte.
struct YPluginParameterRecord
{
    // Flag bits.
    static constexpr uint32_t Exposed = 1u << 0; // an automation parameter of the plug-in host
    static constexpr uint32_t Interpolated = 1u << 3;
    static constexpr uint32_t Interpolating = 1u << 4;
    static constexpr uint32_t NeedsProcessingUpdate = 1u << 5;
    static constexpr uint32_t Randomizable = 1u << 6;
    static constexpr uint32_t EndsGroupName = 1u << 11;
    static constexpr uint32_t EditorEnabled = 1u << 10; // the editor's control is enabled
    // How the parameter panel lays the record out.
    static constexpr uint32_t BoldLabel = 1u << 1;
    static constexpr uint32_t Hidden = 1u << 2;
    static constexpr uint32_t LinkedCollapseSliders = 1u << 7;
    static constexpr uint32_t FramedGroup = 1u << 8;
    static constexpr uint32_t CollapsibleGroup = 1u << 12;
    static constexpr uint32_t LinkedCollapseKnobs = 1u << 15;
    static constexpr uint32_t LinkedCollapseButtons = 1u << 16;
    static constexpr uint32_t MainView = 1u << 18;
    static constexpr uint32_t AdvancedView = 1u << 19;
    static constexpr uint32_t RoundRandomValues = 1u << 14;
    static constexpr uint32_t OutputGain = 1u << 17;
    static constexpr uint32_t ConstructedFlags =
        Exposed | NeedsProcessingUpdate | Randomizable | (1u << 8) | (1u << 10) | (1u << 18);

    // (output text, record, input text): an empty input asks for the display text of the
    // current value; another one is parsed and stored.
    using TextCallback = void (*)(YString& output, YPluginParameterRecord* record,
                                  const YString& input);

    YPluginParameterRecord();
    // Field by field. The copy refers to the original's preset manager but does not own it,
    // so that the manager is deleted once.
    YPluginParameterRecord(const YPluginParameterRecord& other);
    YPluginParameterRecord& operator=(const YPluginParameterRecord& other);
    ~YPluginParameterRecord();

    YPluginParameterType GetType() const noexcept { return type; }
    // The flags as blocks read them while a host's gesture sets or clears Interpolating on
    // another thread. Set after the interpolation value it guards is written, read before it.
    bool HasFlag(uint32_t bit) const noexcept
    {
        return (std::atomic_ref<uint32_t>(const_cast<uint32_t&>(flags))
                    .load(std::memory_order_acquire) &
                bit) != 0;
    }
    void SetFlag(uint32_t bit, bool on) noexcept
    {
        std::atomic_ref<uint32_t> field(flags);
        if (on)
            field.fetch_or(bit, std::memory_order_release);
        else
            field.fetch_and(~bit, std::memory_order_release);
    }
    // Limits the value to the record's range by type: floating and integer values to the
    // minimum and maximum (the minimum wins over a lower maximum; a floating value that is
    // no number becomes the default, limited the same way), an enumeration index to its
    // items; other types stay.
    void Clamp() noexcept;

    // The value fields. A host's automation writes them on any thread while blocks, the
    // editor, saves and loads read and write them, so every access is a relaxed atomic one (no
    // other data hangs on a value) and the layout stays. Code that uses a value twice loads
    // it once.
    double LoadFloatValue() const noexcept { return YRelaxedLoad(floating.value); }
    void StoreFloatValue(double value) noexcept { YRelaxedStore(floating.value, value); }
    double LoadFloatInterpolation() const noexcept
    {
        return YRelaxedLoad(floating.interpolationValue);
    }
    void StoreFloatInterpolation(double value) noexcept
    {
        YRelaxedStore(floating.interpolationValue, value);
    }
    // Value and interpolation value at once, as a load or a reset sets them.
    void StoreFloatValues(double value) noexcept
    {
        StoreFloatValue(value);
        StoreFloatInterpolation(value);
    }
    // The value last taken over by the processing, which a text callback's copy reads too.
    double LoadFloatCommitted() const noexcept { return YRelaxedLoad(floating.committedValue); }
    void StoreFloatCommitted(double value) noexcept
    {
        YRelaxedStore(floating.committedValue, value);
    }
    int32_t LoadIntegerValue() const noexcept { return YRelaxedLoad(integer.value); }
    void StoreIntegerValue(int32_t value) noexcept { YRelaxedStore(integer.value, value); }
    int32_t LoadIntegerInterpolation() const noexcept
    {
        return YRelaxedLoad(integer.interpolationValue);
    }
    void StoreIntegerInterpolation(int32_t value) noexcept
    {
        YRelaxedStore(integer.interpolationValue, value);
    }
    int32_t LoadEnumerationIndex() const noexcept { return YRelaxedLoad(enumeration.valueIndex); }
    void StoreEnumerationIndex(int32_t index) noexcept
    {
        YRelaxedStore(enumeration.valueIndex, index);
    }
    int8_t LoadOnOffValue() const noexcept { return YRelaxedLoad(onOff.value); }
    void StoreOnOffValue(int8_t value) noexcept { YRelaxedStore(onOff.value, value); }
    // A group switch's byte, which the effect reads while blocks run; 0 without a target.
    int8_t LoadGroupSwitch() const noexcept
    {
        return groupSwitch.target != nullptr ? YRelaxedLoad(*groupSwitch.target) : int8_t{0};
    }
    void StoreGroupSwitch(int8_t value) noexcept
    {
        if (groupSwitch.target != nullptr)
            YRelaxedStore(*groupSwitch.target, value);
    }

    uint32_t flags = ConstructedFlags;
    YPluginParameterType type = YPluginParameterType::None;
    YString name; // shown to the user
    YString key;  // the settings name
    YString help; // with mark-up
    YString secondCaption;
    YString firstCaption; // joined as first " - " second on the host side
    YList<uint64_t> values;
    uint64_t reserved112 = 0;
    TextCallback textCallback = nullptr;
    YString format; // with numbered placeholders, may be empty
    uint64_t sortKey = 0;
    union
    {
        YPluginFloatValue floating;
        YPluginIntegerValue integer;
        YPluginEnumerationValue enumeration;
        YPluginOnOffValue onOff;
        YPluginGroupSwitchValue groupSwitch;
        YPluginCommandValue command;
        uint8_t valueBytes[56];
        uint64_t valueWords[7]; // the same bytes, for copying a record that another thread writes
    };
    YPluginPresetManager* presetManager = nullptr;
    uint32_t ownsPresetManager = 1;
    // How the editor shows the parameter: an integer as a switcher, an on/off parameter as
    // a toggle button (an enumeration's selector flag is its secondByte).
    static constexpr uint32_t EditorSwitcher = 1u << 0;
    static constexpr uint32_t EditorButton = 1u << 1;
    uint32_t editorFlags = 0;
    // Per editor mode (sliders, knobs, buttons): grid columns begun at this record and by how
    // many places the parameter panel moves it.
    int32_t columns[3] = {};
    int32_t moves[3] = {};
    uint8_t moveMark = 0;
    YString text; // the value of a text record
    // The editor's fields kept in the reserved room: the function giving the shown name at
    // drawing time, and the controls made for the record in the main and the advanced view.
    using NameFunction = YString (*)(const YPluginParameterRecord& record);
    uint64_t reserved272[3] = {};
    NameFunction GetNameFunction() const noexcept
    {
        return std::bit_cast<NameFunction>(reserved272[0]);
    }
    void SetNameFunction(NameFunction function) noexcept
    {
        reserved272[0] = std::bit_cast<uint64_t>(function);
    }
    YObject* GetViewControl(bool advanced) const noexcept
    {
        return std::bit_cast<YObject*>(reserved272[advanced ? 2 : 1]);
    }
    void SetViewControl(bool advanced, YObject* control) noexcept
    {
        reserved272[advanced ? 2 : 1] = std::bit_cast<uint64_t>(control);
    }

private:
    void CopyFields(const YPluginParameterRecord& other);
    void ReleasePresetManager() noexcept;
};

static_assert(sizeof(YString) == 16 && sizeof(YList<uint64_t>) == 24,
              "records embed texts and list headers of these sizes");
static_assert(sizeof(YPluginParameterRecord) == 296);
static_assert(offsetof(YPluginParameterRecord, type) == 4);
static_assert(offsetof(YPluginParameterRecord, name) == 8);
static_assert(offsetof(YPluginParameterRecord, key) == 24);
static_assert(offsetof(YPluginParameterRecord, help) == 40);
static_assert(offsetof(YPluginParameterRecord, secondCaption) == 56);
static_assert(offsetof(YPluginParameterRecord, firstCaption) == 72);
static_assert(offsetof(YPluginParameterRecord, values) == 88);
static_assert(offsetof(YPluginParameterRecord, reserved112) == 112);
static_assert(offsetof(YPluginParameterRecord, textCallback) == 120);
static_assert(offsetof(YPluginParameterRecord, format) == 128);
static_assert(offsetof(YPluginParameterRecord, sortKey) == 144);
static_assert(offsetof(YPluginParameterRecord, floating) == 152);
static_assert(offsetof(YPluginParameterRecord, presetManager) == 208);
static_assert(offsetof(YPluginParameterRecord, ownsPresetManager) == 216);
static_assert(offsetof(YPluginParameterRecord, columns) == 224);
static_assert(offsetof(YPluginParameterRecord, moves) == 236);
static_assert(offsetof(YPluginParameterRecord, moveMark) == 248);
static_assert(offsetof(YPluginParameterRecord, text) == 256);
static_assert(offsetof(YPluginParameterRecord, reserved272) == 272);
static_assert(offsetof(YPluginFloatValue, scale) == 200 - 152);
static_assert(offsetof(YPluginEnumerationValue, itemCount) == 160 - 152);
static_assert(offsetof(YPluginEnumerationValue, loadedByName) == 172 - 152);
static_assert(offsetof(YPluginIntegerValue, interpolationValue) == 168 - 152);
static_assert(offsetof(YPluginGroupSwitchValue, defaultValue) == 160 - 152);
