/*
 * Turns a type word from a control description into a new value object. A fixed table pairs each
 * word with a function that builds its value, and a linear search that ignores case runs the
 * function of the first match. The library's own table is searched before the caller's extra
 * types, so an extra entry cannot replace a built-in word. Each match allocates a fresh object.
 */
#include "values/YValueTypes.h"

#include <cmath>
#include <limits>
#include <span>

#include "foundation/YLocale.h"
#include "foundation/YStringConversion.h"
#include "foundation/YThread.h"
#include "values/YValueEnum.h"
#include "values/YValueStep.h"
#include "values/YValueUnits.h"

namespace
{
// T is deduced from the three numbers, so they must share one type; the int16 and int64 entries
// name it themselves, because literals such as 0 would give int.
template <typename Value, typename T> YValue* Create(T value, T min, T max)
{
    return new Value(typename Value::Reference(value), min, max);
}

const YValueType ValueTypes[] = {
    {"percents", [] { return Create<YValuePercents>(0.0, 0.0, 1.0); }},
    {"volume", [] { return Create<YValueVolume>(1.0, 0.0, 1.0); }},
    {"panorama", [] { return Create<YValuePan>(0.0, -1.0, 1.0); }},
    {"timems", [] { return Create<YValueTimeMS>(1.0, 0.0, 1.0); }},
    {"frequency", [] { return Create<YValueFrequency>(1000.0, 20.0, 20000.0); }},
    {"frequencylog",
     [] { return Create<YValueFrequencyLog>(2.0, std::log10(20.0), std::log10(20000.0)); }},
    {"frequencylinear", [] { return Create<YValueFrequencyLinear>(1000.0, 20.0, 20000.0); }},
    {"pitch", [] { return Create<YValuePitch>(1.0, 0.25, 4.0); }},
    {"signalgeneratorshape", [] { return Create<YValueSignalGeneratorShape>(5.0, 0.0, 15.0); }},
    {"int", [] { return Create<YValueNumber<int, int, 1, 0>>(0, 0, 100); }},
    {"int32", [] { return Create<YValueNumber<int, int, 1, 0>>(0, 0, 100); }},
    {"int16", [] { return Create<YValueNumber<short, int, 1, 0>, short>(0, 0, 100); }},
    {"int64", [] { return Create<YValueNumber<int64_t, int64_t, 1, 0>, int64_t>(0, 0, 100); }},
    {"float", [] { return Create<YValueNumber<float, double, 0, 0>>(0.0f, 0.0f, 100.0f); }},
    {"double", [] { return Create<YValueNumber<double, double, 0, 0>>(0.0, 0.0, 100.0); }},
    {"stepdouble", []() -> YValue* { return new YValueStepDouble(); }},
    {"language", YCreateEnumValue<YLocale::Language>},
    {"country", YCreateEnumValue<YLocale::Country>},
    {"threadpriority", YCreateEnumValue<YThread::Priority>},
};

YValue* Find(const YString& word, std::span<const YValueType> types)
{
    for (const YValueType& type : types)
    {
        if (YStringConversion::CompareNoCase(word, 0, YString::FromLiteral(type.word), 0,
                                             std::numeric_limits<int32_t>::max()) == 0)
            return type.create();
    }
    return nullptr;
}
} // namespace

YValue* YCreateValueOfType(const YString& word, std::span<const YValueType> more)
{
    YValue* value = Find(word, ValueTypes);
    return value != nullptr ? value : Find(word, more);
}
