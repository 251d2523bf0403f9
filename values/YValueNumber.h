#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "foundation/YRelaxedAtomic.h"
#include "values/YValue.h"

class YFormatScanResult;

// How a typed value reaches its variable: a variable of the caller, which must
// outlive the value, or a number that the value keeps itself.
template <typename T> struct YValueReference
{
    // A number of the value's own, not assigned yet.
    YValueReference() = default;
    // A number of the value's own, starting at value.
    YValueReference(T value) : initial(value), assigned(true) {}
    // The caller's variable, read as the value reads it: other threads may be writing it.
    static YValueReference Bind(T& variable)
    {
        YValueReference reference(YRelaxedLoadIfScalar(variable));
        reference.variable = &variable;
        return reference;
    }

    T initial{};
    T* variable = nullptr;
    bool assigned = false;
};

// A number between a minimum and a maximum, moved by an increment, mapped
// linearly to the normalised position and shown and read through a display
// format (a YFormat text with "{0}").
//
// T is the type of the variable and of every number field. S, the wider type
// that goes with T, has no behaviour of its own: the arithmetic that could
// overflow T is done in double or in 128-bit integers. isInt selects the integer
// rules (increments of at least 1, rounded positions, a step count, integer text
// and filter); mode 1 steps the normalised position by 0.001 instead of adding
// increments.
//
// The six instances are compiled once, in YValueNumber.cpp.
template <typename T, typename S, int isInt, int mode> class YValueNumber : public YValue
{
public:
    using Reference = YValueReference<T>;

    // Clamps the variable into the range; the default is the clamped variable,
    // or the initial number itself for a number of the value's own.
    YValueNumber(const Reference& reference, T min, T max);
    // A number of its own, 0 within 0 to 100.
    YValueNumber() requires std::is_same_v<T, int> : YValueNumber(Reference(0), 0, 100) {}

    // Floating values with 6 decimals, integers in decimal.
    YString GetText() override;
    // The text's leading number, without validation; no number gives 0.
    void SetText(const YString& text) override;
    bool SetDefault() override;
    // Doubles with 12 significant digits, floats with 6 decimals, integers in
    // decimal.
    bool Store(YXMLItem& item) override;
    // Reads the stored number, then clamps it into the range; a text without a
    // number leaves the value alone.
    void Restore(YXMLItem& item) override;
    // Reads "id", "min", "max", "default", "value", "inc", "maxinc" and
    // "format", then validates. Increments are not derived from a new range.
    void LoadDefinition(YXMLItem& definition) override;
    const YCharFilter::Interface* GetCharFilter() override;
    YString FormatDisplayText() override;
    YContent GetDisplayContentAt(double position) override;
    bool ParseDisplayText(const YString& text) override;
    // Clamps into [min, max]; a NaN becomes the default.
    void Validate() override;
    bool StepScaled(int32_t steps, int32_t acceleration) override;
    bool Step(int32_t steps) override;
    double Get01() override;
    // A NaN position restores the default.
    bool Set01(double position) override;
    int32_t GetStepCount() override;

    T GetValue() const noexcept { return Load(); }
    T GetMin() const noexcept { return m_min; }
    T GetMax() const noexcept { return m_max; }
    T GetInc() const noexcept { return m_inc; }
    T GetMaxInc() const noexcept { return m_maxInc; }
    T GetDefaultValue() const noexcept { return m_default; }
    YString GetDisplayFormat() const { return m_format; }
    bool IsAssigned() const noexcept { return m_assigned; }

    void SetInc(T inc) noexcept { m_inc = inc; }
    void SetMaxInc(T maxInc) noexcept { m_maxInc = maxInc; }
    void SetDefaultValue(T number) noexcept { m_default = number; }
    // A format that YFormat cannot read gives "{0}".
    void SetDisplayFormat(const YString& format);

protected:
    // LoadDefinition without the validation at its end.
    void ReadDefinition(YXMLItem& definition);
    // The number that Set01 computes for a position, before validation.
    T NumberAt(double position) const;
    // A number shown through the display format.
    YString FormatNumber(T number) const;
    // Writes a quantity read from typed text, then validates; a quantity that
    // is not finite is refused. True when the value changed.
    bool SetParsed(double number);
    // Writes the number, validates, and reports a change of the value.
    bool WriteAfterValidate(T number);
    // Writes the number when it differs, validates, and reports whether it
    // differed before validation.
    bool WriteBeforeValidate(T number);
    // The conversion of SetText and of the definition attributes.
    static T ReadNumber(const YString& text);
    // Reads the first field of a scan that captured exactly one; false when
    // the scan captured another count or the field holds no number.
    static bool ReadField(const YFormatScanResult& scan, T& number);

    // The variable is read and written atomically (relaxed): a bound variable, such as a
    // plug-in parameter's value, is read by the audio thread while the GUI changes it.
    T Load() const noexcept { return std::atomic_ref<T>(*m_value).load(std::memory_order_relaxed); }
    void Store(T number) noexcept
    {
        std::atomic_ref<T>(*m_value).store(number, std::memory_order_relaxed);
    }

    T m_local{};
    T* m_value;
    bool m_assigned;
    T m_min;
    T m_max;
    T m_inc;
    T m_maxInc;
    T m_default;
    YString m_format = "{0}";
};

extern template class YValueNumber<double, double, 0, 0>;
extern template class YValueNumber<double, double, 0, 1>;
extern template class YValueNumber<float, double, 0, 0>;
extern template class YValueNumber<int, int, 1, 0>;
extern template class YValueNumber<short, int, 1, 0>;
extern template class YValueNumber<int64_t, int64_t, 1, 0>;
