/*
 * Bends the normalised position of another value, while the number, texts, storage and definition
 * stay the wrapped value's own. Positions coming in pass through ToWrapped and positions going out
 * through FromWrapped; this virtual pair must stay inverse, or reading a position and setting it
 * back would move the value. The wrapper keeps no number itself, so it has nothing to bring up to
 * date when the wrapped value changes.
 */
#include "values/YValueScale.h"

#include <cmath>

#include "values/YValueMath.h"

YValueScaleSqr::YValueScaleSqr(YValue* wrapped, bool owned) : m_wrapped(wrapped, owned)
{
}

YValueScaleSqr::~YValueScaleSqr() = default;

YString YValueScaleSqr::GetText()
{
    return m_wrapped->GetText();
}

void YValueScaleSqr::SetText(const YString& text)
{
    m_wrapped->SetText(text);
}

bool YValueScaleSqr::SetDefault()
{
    return m_wrapped->SetDefault();
}

bool YValueScaleSqr::Store(YXMLItem& item)
{
    return m_wrapped->Store(item);
}

void YValueScaleSqr::Restore(YXMLItem& item)
{
    m_wrapped->Restore(item);
}

void YValueScaleSqr::LoadDefinition(YXMLItem& definition)
{
    m_wrapped->LoadDefinition(definition);
}

const YCharFilter::Interface* YValueScaleSqr::GetCharFilter()
{
    return m_wrapped->GetCharFilter();
}

YString YValueScaleSqr::GetDisplayText()
{
    return m_wrapped->GetDisplayText();
}

YString YValueScaleSqr::FormatDisplayText()
{
    return m_wrapped->GetDisplayText();
}

// The position is on the wrapper's scale: 0.5 asks the wrapped value for its content at 0.25.
YContent YValueScaleSqr::GetDisplayContentAt(double position)
{
    return m_wrapped->GetDisplayContentAt(ToWrapped(YClamp01(position)));
}

bool YValueScaleSqr::SetFromDisplayText(const YString& text)
{
    return m_wrapped->SetFromDisplayText(text);
}

bool YValueScaleSqr::ParseDisplayText(const YString& text)
{
    return m_wrapped->SetFromDisplayText(text);
}

void YValueScaleSqr::Validate()
{
    m_wrapped->Validate();
}

bool YValueScaleSqr::StepScaled(int32_t steps, int32_t acceleration)
{
    return m_wrapped->StepScaled(steps, acceleration);
}

// Not forwarded, so a step has the same length on the curved scale and a growing one in the
// wrapped range: from 0.5, one step moves the wrapped position from 0.25 to 0.251001.
bool YValueScaleSqr::Step(int32_t steps)
{
    return StepNormalised(steps);
}

double YValueScaleSqr::FromWrapped(double q) const
{
    return std::sqrt(q);
}

double YValueScaleSqr::Get01()
{
    // A wrapped position outside [0, 1] would have no root.
    return FromWrapped(YClamp01(m_wrapped->Get01()));
}

bool YValueScaleSqr::Set01(double position)
{
    // NaN passes on: the wrapped value answers it with its default.
    if (std::isnan(position))
        return m_wrapped->Set01(position);
    return m_wrapped->Set01(ToWrapped(YClamp01(position)));
}

int32_t YValueScaleSqr::GetStepCount()
{
    return m_wrapped->GetStepCount();
}

YContent YValueScaleSqr::GetStepContent(int32_t index)
{
    return m_wrapped->GetStepContent(index);
}

bool YValueScaleSqr::SetStep(int32_t index)
{
    return m_wrapped->SetStep(index);
}

// The fourth root undoes the p * p * p * p of ToWrapped: 0.0625 gives 0.5.
template <int power> double YValueScalePower<power>::FromWrapped(double q) const
{
    return std::pow(q, 0.25);
}

template class YValueScalePower<4>;
