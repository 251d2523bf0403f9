/*
 * Copies, releases and clamps parameter records whose flags and value bytes other threads may
 * write meanwhile. Both ways of copying go through CopyFields, which borrows the original's preset
 * manager, so an assignment has to release an owned manager first. Clamp goes by the type, since
 * that decides which member of the value union is read.
 */
#include "plugin/YPluginParameterRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "presets/model/YPluginPresetManager.h"

YPluginParameterRecord::YPluginParameterRecord()
{
    // Zeroing the whole union gives whichever member is used later zero numbers and null pointers.
    std::memset(valueBytes, 0, sizeof valueBytes);
}

YPluginParameterRecord::YPluginParameterRecord(const YPluginParameterRecord& other)
{
    CopyFields(other);
}

YPluginParameterRecord& YPluginParameterRecord::operator=(const YPluginParameterRecord& other)
{
    // Self-assignment has to stop here: ReleasePresetManager would null the manager that
    // CopyFields then reads.
    if (this != &other)
    {
        ReleasePresetManager();
        CopyFields(other);
    }
    return *this;
}

YPluginParameterRecord::~YPluginParameterRecord()
{
    ReleasePresetManager();
}

void YPluginParameterRecord::CopyFields(const YPluginParameterRecord& other)
{
    // The original may be one that automation writes meanwhile (a text callback's copy).
    flags = YRelaxedLoad(other.flags);
    type = other.type;
    name = other.name;
    key = other.key;
    help = other.help;
    secondCaption = other.secondCaption;
    firstCaption = other.firstCaption;
    values.Assign(other.values);
    reserved112 = other.reserved112;
    textCallback = other.textCallback;
    format = other.format;
    sortKey = other.sortKey;
    // Seven 8-byte words cover the 56-byte union, so the copy need not look at the type.
    for (int i = 0; i < 7; ++i)
        valueWords[i] = YRelaxedLoad(other.valueWords[i]);
    presetManager = other.presetManager;
    // Overrides the member's default of 1, under which this record's destructor would delete the
    // original's manager.
    ownsPresetManager = 0;
    editorFlags = other.editorFlags;
    for (int i = 0; i < 3; ++i)
    {
        columns[i] = other.columns[i];
        moves[i] = other.moves[i];
        reserved272[i] = other.reserved272[i];
    }
    moveMark = other.moveMark;
    text = other.text;
}

void YPluginParameterRecord::ReleasePresetManager() noexcept
{
    if (ownsPresetManager != 0)
        delete presetManager;
    presetManager = nullptr;
}

void YPluginParameterRecord::Clamp() noexcept
{
    switch (type)
    {
    case YPluginParameterType::Float:
    {
        // A value that is no number has no nearer end: it becomes the default (itself
        // limited), as an unset value would.
        const double current = LoadFloatValue();
        const double value = std::isnan(current) ? floating.defaultValue : current;
        const double limited = std::max(std::min(value, floating.maximum), floating.minimum);
        // A default that is itself no number passes both limits, since comparisons with it are
        // false; the minimum then stands in.
        const double result = std::isnan(limited) ? floating.minimum : limited;
        // Written only when it changes: another thread may store into it meanwhile.
        if (!(result == current))
            StoreFloatValue(result);
        break;
    }
    case YPluginParameterType::Integer:
    {
        const int32_t current = LoadIntegerValue();
        const int32_t limited = std::max(std::min(current, integer.maximum), integer.minimum);
        if (limited != current)
            StoreIntegerValue(limited);
        break;
    }
    case YPluginParameterType::Enumeration:
    {
        const int32_t current = LoadEnumerationIndex();
        // With 4 items an index of 9 becomes 3; with no items the inner result is -1 and the outer
        // max brings it to 0.
        const int32_t limited = std::max(std::min(current, enumeration.itemCount - 1), 0);
        if (limited != current)
            StoreEnumerationIndex(limited);
        break;
    }
    default:
        break;
    }
}
