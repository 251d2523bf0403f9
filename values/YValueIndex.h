#pragma once

#include <cstdint>

#include "foundation/YRelaxedAtomic.h"
#include "values/YValue.h"
#include "values/YValueNumber.h"

// A typed value whose number is the index of one of count names: an
// enumeration member or a list item. The user sees, types and stores the name;
// knobs and sliders see the index spread evenly over 0 to 1. Every operation
// keeps the index within 0 to count - 1 (0 when there are no names), and name
// lookups outside the names give the empty text.
class YValueIndex : public YValue
{
public:
    using Reference = YValueReference<int32_t>;

    bool SetDefault() override;
    YString FormatDisplayText() override;
    YContent GetDisplayContentAt(double position) override;
    void Validate() override;
    // The acceleration does not matter: every step is one name.
    bool StepScaled(int32_t steps, int32_t acceleration) override;
    // Stops at the first and the last name; never wraps.
    bool Step(int32_t steps) override;
    // 0 with fewer than two names.
    double Get01() override;
    bool Set01(double position) override;
    int32_t GetStepCount() override;
    YContent GetStepContent(int32_t index) override;
    // An index outside the names is brought to the nearest one.
    bool SetStep(int32_t index) override;

    // The bound variable may be a parameter's index that a host's automation writes on
    // another thread: every access is a relaxed atomic one.
    int32_t GetValue() const noexcept { return YRelaxedLoad(*m_value); }
    int32_t GetDefaultValue() const noexcept { return m_default; }
    void SetDefaultValue(int32_t index) noexcept { m_default = index; }
    bool IsAssigned() const noexcept { return m_assigned; }

protected:
    // Binds the variable, brings it within the names (writing it back when it
    // was outside) and makes it the default.
    YValueIndex(const Reference& reference, int32_t count);

    // The name of an index within 0 to count - 1.
    virtual YString NameOf(int32_t index) = 0;

    // Writes the index as it is and marks the value assigned; true when the
    // index changed.
    bool Write(int32_t index) noexcept;
    // The nearest index of a position, halves going up.
    int32_t IndexAt(double position) const noexcept;
    int32_t Count() const noexcept { return m_count; }

private:
    YString TextOf(int32_t index);
    int32_t Clamped(int64_t index) const noexcept;

    int32_t m_count;
    int32_t m_local = 0;
    int32_t* m_value;
    bool m_assigned = true;
    int32_t m_default;
};
