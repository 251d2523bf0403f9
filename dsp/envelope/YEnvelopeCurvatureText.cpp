/*
 * Turns the curvature of an envelope point into display text whose form depends on the point's
 * type: one percentage, two percentages, a counted noun or nothing. The caller's string is
 * replaced on each call and the point stays unchanged.
 */
#include <cmath>

#include "dsp/envelope/YEnvelope.h"

namespace
{

YString Percent(double curvature)
{
    // Rounded to whole percent, so 0.25 reads "25%".
    YString text = YString::FromInteger(YEnvelopeRound(curvature * 100.0));
    text.Append("%");
    return text;
}

// "1 stair" or "n stairs" and the like, with the count the segments of the type use.
YString Repetitions(double curvature, const char* one, const char* many)
{
    int32_t n = YEnvelopeRepetitionCount(curvature);
    // Any count below 2 takes the fixed singular text.
    if (n < 2)
        return YString::FromLiteral(one);
    YString text = YString::FromInteger(n);
    // The plural text brings its own leading space, so 3 with " stairs" reads "3 stairs".
    text.Append(YString::FromLiteral(many));
    return text;
}

} // namespace

YString& YEnvelope::Point::CurvatureText(YString& result) const
{
    switch (Type)
    {
    case Mode1:
    case Mode2:
    case Mode3:
    case Double1:
        result = Percent(CurvatureY);
        break;
    case Free1:
        result = Percent(CurvatureX).Append(" x ").Append(Percent(CurvatureY));
        break;
    case Stairs:
        result = Repetitions(CurvatureY, "1 stair", " stairs");
        break;
    case Pulses:
        result = Repetitions(CurvatureY, "1 pulse", " pulses");
        break;
    case Saw:
        result = Repetitions(CurvatureY, "1 tooth", " teeth");
        break;
    case Triangles:
        result = Repetitions(CurvatureY, "1 triangle", " triangles");
        break;
    case Sines:
        result = Repetitions(CurvatureY, "1 wave", " waves");
        break;
    default:
        // Clears the string, so that text from an earlier call does not remain.
        result = YString();
        break;
    }
    return result;
}
