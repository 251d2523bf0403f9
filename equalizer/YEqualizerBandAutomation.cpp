#include "equalizer/YEqualizerBandAutomation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YFormat.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginParameterAdapters.h"
#include "values/YValueText.h"

namespace
{

constexpr int32_t PerBand = YEqualizerBase::ParametersPerBand;
constexpr double FrequencyRange = YEqualizerBase::MaxFrequencyLog - YEqualizerBase::MinFrequencyLog;
const char* const ParameterNames[PerBand] = {
    "Enable ", "Frequency ", "Gain ", "Q ", "Type ", "Harmonics ", "Harmonics semitones "};

double Limited01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

} // namespace

YEqualizerBandAutomation::YEqualizerBandAutomation(YEqualizerBase& model, YAudioPlugin* owner)
    : AutomationAdapter(owner, YEqualizerBase::BandParameterCount), m_model(model)
{
}

YEqualizerBase::BandPoint* YEqualizerBandAutomation::Band(int32_t index) const
{
    if (index < 0 || index >= YEqualizerBase::BandParameterCount ||
        index / PerBand >= m_model.bands.Count())
        return nullptr;
    return &*m_model.bands[index / PerBand];
}

void YEqualizerBandAutomation::SetParameter(int32_t index, double v, bool noUpdate)
{
    YEqualizerBase::BandPoint* band = Band(index);
    if (band == nullptr)
        return;
    if (noUpdate && m_ramping[index].load(std::memory_order_relaxed) &&
        m_rampThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
    {
        // A ramp step: the filters take it, the value written stays for whoever reads it
        // (the model counts the step as a change of the bands).
        m_model.SetBandRamp(index, v);
        return;
    }
    // The editor's controls read and write the same fields on the GUI thread.
    YEqualizerBase::StoreBandParameter(*band, index % PerBand, v);
    m_model.NoteBandChange(index / PerBand);
    if (noUpdate)
        return; // a ramp's end, a randomisation or a morph: no report, no rebuild
    // The host (or a MIDI controller) knows the value it set: the editor's next report of the
    // band leaves it out.
    m_model.SetLastSentBandValue(index, GetParameter(index));
    m_model.UpdateFilters(index / PerBand);
    if (plugin != nullptr)
        plugin->NeedUpdateEditor(this);
}

double YEqualizerBandAutomation::GetParameter(int32_t index)
{
    return m_model.GetBandParameter(index);
}

void YEqualizerBandAutomation::GetParameters(const int32_t* indices, int32_t count,
                                             double* values)
{
    // The interpolation asks for the bands' parameters band by band: each band's seven are made
    // at once, each in its own code, and a run of indices in the band takes them from there,
    // rather than a branch on the parameter for each value.
    constexpr int32_t P = YEqualizerBase::ParametersPerBand;
    for (int32_t i = 0; i < count;)
    {
        const int32_t index = indices[i];
        if (index < 0 || index >= YEqualizerBase::BandParameterCount ||
            index / P >= m_model.bands.Count())
        {
            values[i++] = m_model.GetBandParameter(index);
            continue;
        }
        const int32_t first = index / P * P;
        const YEqualizerBase::BandPoint& band = *m_model.bands[index / P];
        double all[P];
#pragma GCC unroll 7
        for (int32_t p = 0; p < P; ++p)
            all[p] = YEqualizerBase::BandParameterOf(band, p);
        for (; i < count && indices[i] >= first && indices[i] < first + P; ++i)
            values[i] = all[indices[i] - first];
    }
}

YString YEqualizerBandAutomation::GetParameterName(int32_t index)
{
    if (index < 0 || index >= YEqualizerBase::BandParameterCount)
        return YString();
    const YString number = YString::FromInteger(index / PerBand + 1);
    return YString::JoinWithDash(
        YString::Concat(YString::FromLiteral("Equalizer band "), number),
        YString::Concat(YString::FromLiteral(ParameterNames[index % PerBand]), number));
}

YString YEqualizerBandAutomation::ValueText(int32_t p, double v,
                                            const YEqualizerBase::BandPoint* band) const
{
    switch (p)
    {
    case 0:
        return YString::FromLiteral(v >= 0.5 ? "On" : "Off");
    case 1:
        return YFormatFrequencyLog10(YEqualizerBase::MinFrequencyLog + v * FrequencyRange);
    case 2:
        return YFormat(YString::FromLiteral("{+0.2} dB")).ArgDouble(48.0 * v - 24.0).ToString();
    case 3:
        return YString::FromDouble(YEqualizerBase::QOfSetting(v), 6);
    case 4:
        // A band's slope grows with its order; a value alone shows the single section's.
        return YFormatFilterType(YEqualizerBase::BandTypeOf(v),
                                 band != nullptr ? 2 * band->order + 2 : 1,
                                 YString::FromLiteral(" "));
    case 5:
        return YFormatPercents(2.0 * v - 1.0);
    default:
        return YFormat(YString::FromLiteral("{0.02}")).ArgDouble(47.0 * v + 1.0).ToString();
    }
}

YString YEqualizerBandAutomation::GetParameterValueName(int32_t index)
{
    const YEqualizerBase::BandPoint* band = Band(index);
    return band != nullptr ? ValueText(index % PerBand, GetParameter(index), band) : YString();
}

YString YEqualizerBandAutomation::GetParameterValueNameFrom01(int32_t index, double v)
{
    if (index < 0 || index >= YEqualizerBase::BandParameterCount)
        return YString();
    return ValueText(index % PerBand, v, nullptr);
}

double YEqualizerBandAutomation::ParseParameterValueName(int32_t index, const YString& text)
{
    if (index < 0 || index >= YEqualizerBase::BandParameterCount)
        return 0.0;
    const double number = YStringConversion::ToDouble(text);
    switch (index % PerBand)
    {
    case 0:
    {
        // "On" and "Off", as the band shows them, or the integer the text holds.
        bool on = false;
        if (YReadOnOffText(text, on))
            return on ? 1.0 : 0.0;
        return Limited01(static_cast<double>(YStringConversion::StringToInteger(text, 10)));
    }
    case 1:
    {
        // With its unit, as the band shows it: "12.5 kHz" is 12500 Hz.
        double x = 0.0;
        return YParseFrequencyLog10(text, x)
                   ? Limited01((x - YEqualizerBase::MinFrequencyLog) / FrequencyRange)
                   : 0.0;
    }
    case 2:
        return Limited01((number + 24.0) / 48.0);
    case 3:
        // The mapping folds back beyond Q 10: the Q is limited to its range first.
        return YEqualizerBase::SettingOfQ(
            std::clamp(number, YEqualizerBase::QOfSetting(1.0), YEqualizerBase::QOfSetting(0.0)));
    case 4:
    {
        // A type's name as a value alone shows it (the slope of the single section), in any
        // case; any other text is the first type.
        YString word(text);
        word.Trim();
        for (int32_t type = 0; type <= 8; ++type)
        {
            const double v = type * 0.125;
            if (YStringConversion::CompareNoCase(ValueText(4, v, nullptr), 0, word, 0,
                                                 YCompareWhole) == 0)
                return v;
        }
        return 0.0;
    }
    case 5:
        return Limited01((number * 0.01 + 1.0) / 2.0);
    default:
        return Limited01((number - 1.0) / 47.0);
    }
}

bool YEqualizerBandAutomation::IsInterpolated(int32_t index)
{
    const int32_t p = index % PerBand;
    return index >= 0 && index < YEqualizerBase::BandParameterCount && p != 0 && p != 4;
}

void YEqualizerBandAutomation::SetInterpolating(int32_t index, bool on)
{
    if (index < 0 || index >= YEqualizerBase::BandParameterCount)
        return;
    if (on)
        m_rampThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    else
        m_model.SetBandRamp(index, std::numeric_limits<double>::quiet_NaN());
    m_ramping[index].store(on, std::memory_order_relaxed);
}

void YEqualizerBandAutomation::SendChangedBandAutomation(int32_t band, int32_t first, int32_t last)
{
    if (plugin == nullptr || band < 0 || band >= YEqualizerBase::BandCount)
        return;
    for (int32_t p = std::max(first, 0); p <= std::min(last, PerBand - 1); ++p)
    {
        const int32_t index = band * PerBand + p;
        const double v = GetParameter(index);
        if (std::fabs(v - m_model.LastSentBandValue(index)) >= 1e-50)
        {
            m_model.SetLastSentBandValue(index, v);
            plugin->SendAutomation(firstIndex + index, v);
        }
    }
}

void YEqualizerBandAutomation::UpdateEditor()
{
    YUpdateModelControls(m_model.curveControl);
}

void YEqualizerBandAutomation::OnBandChanged(int32_t band, int32_t parameter)
{
    if (band >= 0 && band < YEqualizerBase::BandCount)
    {
        if (parameter >= 0 && parameter < PerBand)
            SendChangedBandAutomation(band, parameter, parameter);
        else
            SendChangedBandAutomation(band, 0, PerBand - 1);
    }
    m_model.UpdateFilters();
    YInvalidateDisplay(m_model.curveControl);
}

void YEqualizerBandAutomation::MarkAllSent()
{
    m_model.MarkBandValuesSent();
}
