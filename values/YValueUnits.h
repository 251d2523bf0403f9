#pragma once

#include "values/YValueText.h"
#include "values/YValueUnitT.h"

// Number values that know the quantity they hold. Every operation not named
// here is that of the number base.

// A fraction shown in percents; typed percents are divided by 100.
using YValuePercents =
    YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatPercents, YParsePercents>;
using YValuePercentsF =
    YValueUnitT<YValueNumber<float, double, 0, 0>, YFormatPercents, YParsePercents>;

// A fraction of a full turn shown in degrees; typed degrees are divided by 360.
using YValueDegreesFrom01 =
    YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatDegrees, YParseDegrees>;

// A gain in the unit of its display format, such as "{+0.2} dB".
class YValueGain : public YValueNumber<double, double, 0, 0>
{
public:
    using YValueNumber::YValueNumber;
};

// An amplitude shown in decibels; typed decibels, or "silence" for 0.
class YValueVolume
    : public YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatVolume, YParseVolume>
{
public:
    YValueVolume(const Reference& reference, double min, double max);
};

// A pan position from -1 (left) to 1 (right), shown as "25% left" or "center".
class YValuePan : public YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatPan, YParsePan>
{
public:
    YValuePan(const Reference& reference, double min, double max);
    // The position's number is shown at single precision.
    YContent GetDisplayContentAt(double position) override;
};

// A time in seconds shown in milliseconds; typed milliseconds.
class YValueTimeMS : public YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatTime, YParseTime>
{
public:
    YValueTimeMS(const Reference& reference, double min, double max);
};

// A frequency in hertz on a logarithmic position; one step moves the position by
// 0.001, the accelerated steps add hertz. Its range must be positive: a
// definition with a minimum or maximum of 0 or below keeps the previous one.
class YValueFrequency
    : public YValueUnitT<YValueNumber<double, double, 0, 1>, YFormatFrequency, YParseFrequency>
{
public:
    YValueFrequency(const Reference& reference, double min, double max);

    void LoadDefinition(YXMLItem& definition) override;
    YContent GetDisplayContentAt(double position) override;
    double Get01() override;
    bool Set01(double position) override;

private:
    double FrequencyAt(double position) const;

    double m_logMin;
    double m_logMax;
};

// The base-10 logarithm of a frequency, shown as the frequency; typed text must
// hold a positive frequency.
class YValueFrequencyLog : public YValueUnitT<YValueNumber<double, double, 0, 0>,
                                              YFormatFrequencyLog10, YParseFrequencyLog10>
{
public:
    using YValueUnitT::YValueUnitT;
};

// A frequency in hertz on a linear position; its positions show the plain number.
class YValueFrequencyLinear
    : public YValueUnitT<YValueNumber<double, double, 0, 0>, YFormatFrequency, YParseFrequency>
{
public:
    using YValueUnitT::YValueUnitT;
    YContent GetDisplayContentAt(double position) override;
};

// A pitch factor shown with a sign and two decimals.
class YValuePitch : public YValueNumber<double, double, 0, 0>
{
public:
    YValuePitch(const Reference& reference, double min, double max);
};

// A MIDI note number shown by its name and octave (60 is "C5"); typed names or
// numbers. Its positions show the plain number.
class YValueMIDINote : public YValueNumber<int, int, 1, 0>
{
public:
    using YValueNumber::YValueNumber;

    YString FormatDisplayText() override;
    bool ParseDisplayText(const YString& text) override;
    // The name of note index for the indices 0 to 127, else the empty text.
    YContent GetStepContent(int32_t index) override;
};

// An exponent e shown as the power 2^e through the display format; typed text
// gives the exponent of the largest power of two not above its number.
class YValue2Pow : public YValueNumber<int, int, 1, 0>
{
public:
    using YValueNumber::YValueNumber;

    YString FormatDisplayText() override;
    YContent GetDisplayContentAt(double position) override;
    bool ParseDisplayText(const YString& text) override;

private:
    // Exponents outside 0 to 62 have no text.
    YString PowerText(int exponent) const;
};

// A position 0 to 15 between the 16 shapes of the signal generator, shown by
// their names; typed names or numbers.
class YValueSignalGeneratorShape : public YValueNumber<double, double, 0, 0>
{
public:
    using YValueNumber::YValueNumber;

    YString FormatDisplayText() override;
    // The shapes over the whole travel, whatever the range.
    YContent GetDisplayContentAt(double position) override;
    bool ParseDisplayText(const YString& text) override;
};
