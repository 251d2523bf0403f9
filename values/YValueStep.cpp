/*
 * Keeps a double on a grid of steps. SetStepSize changes the grid without moving the number;
 * Validate puts the number on the grid and then lets the base class clamp it.
 */
#include "values/YValueStep.h"

#include <cmath>

#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"

YValueStepDouble::YValueStepDouble() : YValueNumber(Reference(0.0), 0.0, 100.0)
{
}

YValueStepDouble::YValueStepDouble(const Reference& reference, double min, double max, double step)
    : YValueNumber(reference, min, max)
{
    SetStepSize(step);
    m_inc = m_step;
    m_maxInc = 10.0 * m_step;
    double d = (max - min) * 0.01;
    if (d < m_step)
    {
        m_inc = d;
        m_maxInc = 10.0 * d;
    }
}

void YValueStepDouble::SetStepSize(double step)
{
    double reciprocal = 1.0 / step;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(reciprocal))
        return;
    m_step = step;
    m_reciprocal = reciprocal;
}

void YValueStepDouble::LoadDefinition(YXMLItem& definition)
{
    // The base LoadDefinition would validate before the new step is known: 0.004 with a step of
    // 0.004 would first be rounded to 0 on a grid of 0.01.
    ReadDefinition(definition);
    if (definition.HasAttribute("step"))
        SetStepSize(YStringConversion::ToDouble(definition.GetCachedAttribute()));
    Validate();
}

void YValueStepDouble::Validate()
{
    // A NaN becomes the default, which is put on the grid like any number.
    if (std::isnan(*m_value))
        *m_value = m_default;
    // Multiplying by the kept reciprocal, not dividing by the step.
    double x = *m_value * m_reciprocal;
    // With a step of 0.25, 0.6 gives x = 2.4 and becomes 0.5, while 0.625 gives 2.5 and becomes
    // 0.75.
    double k = std::floor(x);
    if (x - k >= 0.5)
        k += 1.0;
    *m_value = k * m_step;
    m_assigned = true;
    YValueNumber::Validate();
}
