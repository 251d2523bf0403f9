#include "values/YValueNumber.h"

#include <algorithm>
#include <cmath>

#include "foundation/YCharFilter.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"
#include "values/YValueMath.h"

namespace
{
using Int128 = __int128;

// Whether YFormat (and so the scanner) can read the format.
bool IsReadableFormat(const YString& format)
{
    try
    {
        YFormat check(format);
        return true;
    }
    catch (const YException&)
    {
        return false;
    }
}
} // namespace

template <typename T, typename S, int isInt, int mode>
YValueNumber<T, S, isInt, mode>::YValueNumber(const Reference& reference, T min, T max)
    : m_local(reference.initial),
      m_value(reference.variable != nullptr ? reference.variable : &m_local),
      m_assigned(reference.assigned), m_min(min), m_max(max)
{
    if (Load() > max)
    {
        Store(max);
        m_assigned = true;
    }
    if (Load() < min)
    {
        Store(min);
        m_assigned = true;
    }
    m_default = reference.variable != nullptr ? Load() : reference.initial;
    double inc = (static_cast<double>(max) - static_cast<double>(min)) * 0.001;
    if constexpr (isInt)
        m_inc = std::max<T>(YNumberFromDouble<T>(inc), 1);
    else
        m_inc = inc > 0.0 ? static_cast<T>(inc) : T(1);
    m_maxInc = YNumberFromDouble<T>(static_cast<double>(m_inc) * 10.0);
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::SetDisplayFormat(const YString& format)
{
    m_format = IsReadableFormat(format) ? format : YString("{0}");
}

template <typename T, typename S, int isInt, int mode>
T YValueNumber<T, S, isInt, mode>::ReadNumber(const YString& text)
{
    if constexpr (isInt)
        return YSaturate<T>(YStringConversion::StringToInteger(text));
    else
        return YNumberFromDouble<T>(YStringConversion::ToDouble(text));
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::ReadField(const YFormatScanResult& scan, T& number)
{
    if (scan.GetCapturedCount() != 1)
        return false;
    // Field 0 is the one the scan readers would take first.
    const YString& field = scan.GetField(0);
    if constexpr (isInt)
    {
        int64_t n;
        if (!YReadInteger(field, scan.IsHexadecimal(0) ? 16 : 10, n))
            return false;
        number = YSaturate<T>(n);
        return true;
    }
    else
    {
        int32_t count = 0;
        number = YNumberFromDouble<T>(YStringConversion::ToDouble(field, &count));
        return count > 0;
    }
}

template <typename T, typename S, int isInt, int mode>
YString YValueNumber<T, S, isInt, mode>::GetText()
{
    if constexpr (isInt)
        return YString::FromInteger(Load());
    else
        return YString::FromDouble(Load(), 6);
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::SetText(const YString& text)
{
    Store(ReadNumber(text));
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::SetDefault()
{
    return WriteBeforeValidate(m_default);
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::Store(YXMLItem& item)
{
    if constexpr (std::is_same_v<T, double>)
        item.SetDoubleAttribute(GetKey(), Load());
    else if constexpr (std::is_same_v<T, float>)
        item.SetAttribute(GetKey(), YStringConversion::FloatToStoredString(Load()));
    else
        item.SetAttribute(GetKey(), GetText());
    return true;
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::Restore(YXMLItem& item)
{
    if (!item.HasAttribute(GetKey()))
    {
        SetDefault();
        return;
    }
    T number;
    if (!ReadField(YFormatScanner("{0}", item.GetCachedAttribute()), number))
        return;
    // Stored texts come from hosts and files: they are clamped like typed ones.
    Store(number);
    m_assigned = true;
    Validate();
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::LoadDefinition(YXMLItem& definition)
{
    ReadDefinition(definition);
    Validate();
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::ReadDefinition(YXMLItem& definition)
{
    YValue::LoadDefinition(definition);
    auto read = [&](const char* name, T& field)
    {
        if (!definition.HasAttribute(YString::FromLiteral(name)))
            return false;
        field = ReadNumber(definition.GetCachedAttribute());
        return true;
    };
    read("min", m_min);
    read("max", m_max);
    bool hasDefault = read("default", m_default);
    if (hasDefault)
    {
        Store(m_default);
        m_assigned = true;
    }
    T number;
    if (read("value", number))
    {
        Store(number);
        m_assigned = true;
        if (!hasDefault)
            m_default = number;
    }
    read("inc", m_inc);
    if (!read("maxinc", m_maxInc))
        m_maxInc = std::max(m_maxInc, m_inc);
    if (definition.HasAttribute("format"))
        SetDisplayFormat(definition.GetCachedAttribute());
}

template <typename T, typename S, int isInt, int mode>
const YCharFilter::Interface* YValueNumber<T, S, isInt, mode>::GetCharFilter()
{
    if constexpr (isInt)
        return &YCharFilter::IntegerFilter::Instance;
    else
        return &YCharFilter::FloatFilter::Instance;
}

template <typename T, typename S, int isInt, int mode>
YString YValueNumber<T, S, isInt, mode>::FormatNumber(T number) const
{
    YFormat format(m_format);
    if constexpr (isInt)
        format.ArgInteger(number);
    else
        format.ArgDouble(number);
    return format.ToString();
}

template <typename T, typename S, int isInt, int mode>
YString YValueNumber<T, S, isInt, mode>::FormatDisplayText()
{
    return FormatNumber(Load());
}

template <typename T, typename S, int isInt, int mode>
YContent YValueNumber<T, S, isInt, mode>::GetDisplayContentAt(double position)
{
    return YContent::FromText(FormatNumber(NumberAt(position)), DisplayTextFlags);
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::ParseDisplayText(const YString& text)
{
    // The format was checked when it was set, so the scanner cannot throw.
    T number;
    if (!ReadField(YFormatScanner(m_format, text), number))
        return false;
    return WriteAfterValidate(number);
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::SetParsed(double number)
{
    if (!std::isfinite(number))
        return false;
    return WriteAfterValidate(YNumberFromDouble<T>(number));
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::WriteAfterValidate(T number)
{
    T before = Load();
    m_assigned = true;
    Store(number);
    Validate();
    return Load() != before;
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::WriteBeforeValidate(T number)
{
    m_assigned = true;
    bool differs = number != Load();
    if (differs)
        Store(number);
    Validate();
    return differs;
}

template <typename T, typename S, int isInt, int mode>
void YValueNumber<T, S, isInt, mode>::Validate()
{
    const T before = Load();
    T v = before;
    if constexpr (!isInt)
    {
        if (std::isnan(v))
        {
            v = std::isnan(m_default) ? m_min : m_default;
            m_assigned = true;
        }
    }
    if (v > m_max)
    {
        v = m_max;
        m_assigned = true;
    }
    if (v < m_min)
    {
        v = m_min;
        m_assigned = true;
    }
    if (!(v == before))
        Store(v);
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::StepScaled(int32_t steps, int32_t acceleration)
{
    if constexpr (isInt)
    {
        // 2^acceleration as a whole number: 0 below 2^0, at most 2^62.
        Int128 factor = acceleration < 0 ? 0 : Int128(1) << std::min(acceleration, 62);
        Int128 size = YSaturate<int64_t>(Int128(m_inc) * factor);
        if (size > m_maxInc)
            size = m_maxInc;
        return WriteAfterValidate(YSaturate<T>(Int128(Load()) + Int128(steps) * size));
    }
    else
    {
        double size =
            static_cast<double>(m_inc) * std::ldexp(1.0, std::clamp(acceleration, -1074, 1023));
        if (size > m_maxInc)
            size = m_maxInc;
        return WriteAfterValidate(YNumberFromDouble<T>(static_cast<double>(Load()) + steps * size));
    }
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::Step(int32_t steps)
{
    if constexpr (mode == 1)
        return StepNormalised(steps);
    else if constexpr (isInt)
    {
        // One to seven steps move by one increment, eight to eleven by two, ...
        int64_t k = std::max<int64_t>(std::abs(int64_t(steps)) / 4, 1);
        int64_t sign = steps > 0 ? 1 : (steps < 0 ? -1 : 0);
        return WriteAfterValidate(YSaturate<T>(Int128(Load()) + Int128(m_inc) * k * sign));
    }
    else
        return WriteAfterValidate(
            YNumberFromDouble<T>(static_cast<double>(Load()) + steps * static_cast<double>(m_inc)));
}

template <typename T, typename S, int isInt, int mode>
double YValueNumber<T, S, isInt, mode>::Get01()
{
    if (m_max == m_min)
        return 0.0;
    double min = static_cast<double>(m_min);
    return YClamp01((static_cast<double>(Load()) - min) / (static_cast<double>(m_max) - min));
}

template <typename T, typename S, int isInt, int mode>
T YValueNumber<T, S, isInt, mode>::NumberAt(double position) const
{
    double p = YClamp01(position);
    double range = static_cast<double>(m_max) - static_cast<double>(m_min);
    if constexpr (isInt)
    {
        // The offset is at most 2^64 in size, which 128 bits hold exactly.
        auto offset = static_cast<Int128>(std::trunc(range * p + 0.5));
        return YSaturate<T>(Int128(m_min) + offset);
    }
    else
        return YNumberFromDouble<T>(range * p + static_cast<double>(m_min));
}

template <typename T, typename S, int isInt, int mode>
bool YValueNumber<T, S, isInt, mode>::Set01(double position)
{
    if (std::isnan(position))
        return SetDefault();
    return WriteBeforeValidate(NumberAt(position));
}

template <typename T, typename S, int isInt, int mode>
int32_t YValueNumber<T, S, isInt, mode>::GetStepCount()
{
    if constexpr (isInt)
        return YSaturate<int32_t>(Int128(m_max) - Int128(m_min) + 1);
    else
        return 0;
}

template class YValueNumber<double, double, 0, 0>;
template class YValueNumber<double, double, 0, 1>;
template class YValueNumber<float, double, 0, 0>;
template class YValueNumber<int, int, 1, 0>;
template class YValueNumber<short, int, 1, 0>;
template class YValueNumber<int64_t, int64_t, 1, 0>;
