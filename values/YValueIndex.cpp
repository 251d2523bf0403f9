#include "values/YValueIndex.h"

#include <algorithm>
#include <cmath>

YValueIndex::YValueIndex(const Reference& reference, int32_t count)
    : m_count(std::max(count, 0)), m_local(reference.initial),
      m_value(reference.variable != nullptr ? reference.variable : &m_local)
{
    const int32_t current = GetValue();
    const int32_t index = Clamped(current);
    if (index != current)
        YRelaxedStore(*m_value, index);
    m_default = index;
}

int32_t YValueIndex::Clamped(int64_t index) const noexcept
{
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, std::max(m_count - 1, 0)));
}

bool YValueIndex::Write(int32_t index) noexcept
{
    m_assigned = true;
    bool changed = index != GetValue();
    YRelaxedStore(*m_value, index);
    return changed;
}

int32_t YValueIndex::IndexAt(double position) const noexcept
{
    double index = position * (m_count - 1) + 0.5;
    // Positions outside 0 to 1 (and NaN) select the nearest end before the
    // index is made an integer.
    if (!(index >= 0))
        return 0;
    return Clamped(static_cast<int64_t>(std::min(index, static_cast<double>(m_count))));
}

YString YValueIndex::TextOf(int32_t index)
{
    return index >= 0 && index < m_count ? NameOf(index) : YString();
}

bool YValueIndex::SetDefault()
{
    int32_t before = GetValue();
    Write(m_default);
    Validate();
    return GetValue() != before;
}

YString YValueIndex::FormatDisplayText()
{
    return TextOf(GetValue());
}

YContent YValueIndex::GetDisplayContentAt(double position)
{
    return YContent::FromText(TextOf(IndexAt(position)), DisplayTextFlags);
}

void YValueIndex::Validate()
{
    const int32_t current = GetValue();
    const int32_t index = Clamped(current);
    if (index != current)
        Write(index);
}

bool YValueIndex::StepScaled(int32_t steps, int32_t)
{
    return Step(steps);
}

bool YValueIndex::Step(int32_t steps)
{
    return Write(Clamped(static_cast<int64_t>(GetValue()) + steps));
}

double YValueIndex::Get01()
{
    return m_count > 1 ? static_cast<double>(GetValue()) / static_cast<double>(m_count - 1) : 0.0;
}

bool YValueIndex::Set01(double position)
{
    return Write(IndexAt(position));
}

int32_t YValueIndex::GetStepCount()
{
    return m_count;
}

YContent YValueIndex::GetStepContent(int32_t index)
{
    return YContent::FromText(TextOf(index), DisplayTextFlags);
}

bool YValueIndex::SetStep(int32_t index)
{
    return Write(Clamped(index));
}
