#include <algorithm>
#include <cmath>

#include "dsp/filters/YAudioFilters.h"
#include "equalizer/YEqualizerBase.h"
#include "foundation/YFormat.h"
#include "foundation/YNameTable.h"
#include "foundation/YStringConversion.h"

namespace
{

constexpr double Unset = 1e-50; // the distance below which a stored value equals its default

YString HarmonicName(int32_t index)
{
    YString name("Item");
    return name.Append(YString::FromInteger(index));
}

// An optional attribute: set to the text when wanted, else removed.
void SetOrRemove(YXMLItem& item, const YString& name, bool wanted, const YString& text)
{
    if (wanted)
        item.SetAttribute(name, text);
    else
        item.RemoveAttribute(name);
}

int32_t ReadInteger(const YXMLItem& item, const YString& name, int32_t absent)
{
    const YString text = item.GetAttribute(name, YString());
    if (text.IsEmpty())
        return absent;
    return static_cast<int32_t>(
        std::clamp<int64_t>(YStringConversion::StringToInteger(text), INT32_MIN, INT32_MAX));
}

double ReadDouble(const YXMLItem& item, const YString& name, double absent)
{
    const YString text = item.GetAttribute(name, YString());
    return text.IsEmpty() ? absent : YStringConversion::ToDouble(text);
}

// Every field of two bands in turn, the one of a and the same one of b.
template <class A, class B, class Visit> void ForEachField(A& a, B& b, Visit visit)
{
    visit(a.x, b.x);
    visit(a.y, b.y);
    visit(a.enabled, b.enabled);
    visit(a.q, b.q);
    visit(a.type, b.type);
    visit(a.order, b.order);
    visit(a.left, b.left);
    visit(a.right, b.right);
    visit(a.harmonicsDepth, b.harmonicsDepth);
    visit(a.harmonicsMaxCount, b.harmonicsMaxCount);
    visit(a.harmonicsSemitones, b.harmonicsSemitones);
#pragma GCC unroll 16
    for (int32_t i = 0; i < YEqualizerBase::HarmonicCount; ++i)
        visit(a.harmonicEnables[i], b.harmonicEnables[i]);
    visit(a.harmonicsLinear, b.harmonicsLinear);
    visit(a.dynamicGain, b.dynamicGain);
}

// Limits to low..high; NaN becomes the fallback.
double LimitValue(double value, double low, double high, double fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

} // namespace

double YEqualizerBase::QOfSetting(double setting)
{
    const double s = LimitValue(setting, 0.0, 1.0, 0.0);
    return 10.0 - 9.95 * std::pow(s, 0.25);
}

double YEqualizerBase::SettingOfQ(double q)
{
    return LimitValue(std::pow((q - 10.0) / 9.95, 4.0), 0.0, 1.0, 0.0);
}

void YEqualizerBase::BandPoint::Store(YXMLItem& item, bool saving)
{
    // The fields host automation and the editor write from their threads meanwhile are read
    // and written one atomic access each.
    if (saving)
    {
        const BandPoint band = Loaded();
        item.SetDoubleAttribute("x", band.x);
        item.SetDoubleAttribute("y", band.y);
        SetOrRemove(item, "enabled", !band.enabled, "0");
        item.SetDoubleAttribute("q", QOfSetting(band.q));
        item.SetAttribute("type", YGetEnumText<FilterType::FilterType>(band.type));
        SetOrRemove(item, "Order", band.order != 0, YString::FromInteger(band.order));
        SetOrRemove(item, "Harmonics.Depth", std::abs(band.harmonicsDepth) > Unset,
                    YStringConversion::DoubleToStoredString(band.harmonicsDepth));
        SetOrRemove(item, "Harmonics.MaxCount", band.harmonicsMaxCount != MaxHarmonicsCount,
                    YString::FromInteger(band.harmonicsMaxCount));
        SetOrRemove(item, "Harmonics.Semitones", std::abs(band.harmonicsSemitones - 12.0) > Unset,
                    YStringConversion::DoubleToStoredString(band.harmonicsSemitones));
        SetOrRemove(item, "Harmonics.Linear", band.harmonicsLinear, "1");
        SetOrRemove(item, "L", !band.left, "0");
        SetOrRemove(item, "R", !band.right, "0");
        YXMLItem& harmonics = *item.GetOrAddSubItem("Harmonics");
        for (int32_t i = 0; i < HarmonicCount; ++i)
            SetOrRemove(harmonics, HarmonicName(i), !band.harmonicEnables[i], "0");
        return;
    }

    StoreBandField(x, ReadDouble(item, "x", LoadBandField(x)));
    StoreBandField(y, ReadDouble(item, "y", LoadBandField(y)));
    StoreBandField(enabled, ReadInteger(item, "enabled", 1) != 0);
    // An absent Q reads as the empty text, that is 0, the widest band.
    StoreBandField(q, SettingOfQ(YStringConversion::ToDouble(item.GetAttribute("q", YString()))));
    if (item.HasAttribute("type"))
        StoreBandField(type, YEnumNames<FilterType::FilterType>::Parse(
                                 item.GetAttribute("type", YString())));
    order = ReadInteger(item, "Order", 0);
    StoreBandField(harmonicsDepth, ReadDouble(item, "Harmonics.Depth", 0.0));
    harmonicsMaxCount = ReadInteger(item, "Harmonics.MaxCount", MaxHarmonicsCount);
    StoreBandField(harmonicsSemitones, ReadDouble(item, "Harmonics.Semitones", 12.0));
    harmonicsLinear = ReadInteger(item, "Harmonics.Linear", 0) != 0;
    left = ReadInteger(item, "L", 1) != 0;
    right = ReadInteger(item, "R", 1) != 0;
    if (YXMLItem* harmonics = item.FindSubItem("Harmonics"))
    {
        for (int32_t i = 0; i < HarmonicCount; ++i)
        {
            const YString name = HarmonicName(i);
            YXMLItem* element = harmonics->FindSubItem(name);
            if (element != nullptr && element->HasAttribute("value"))
                harmonicEnables[i] = ReadInteger(*element, "value", 1) != 0;
            else
                harmonicEnables[i] = ReadInteger(*harmonics, name, 1) != 0;
        }
    }
}

void YEqualizerBase::BandPoint::ResetShape()
{
    // The editor resets a band the processing and the host may be reading.
    StoreBandField(q, DefaultWidth);
    StoreBandField<int32_t>(type, FilterType::Peak);
    StoreBandField(order, 0);
    StoreBandField(harmonicsDepth, 0.0);
    StoreBandField(harmonicsMaxCount, MaxHarmonicsCount);
    StoreBandField(harmonicsSemitones, 12.0);
    for (bool& enable : harmonicEnables)
        StoreBandField(enable, true);
    StoreBandField(harmonicsLinear, false);
    StoreBandField(left, true);
    StoreBandField(right, true);
}

YString YEqualizerBase::BandPoint::GetQText() const
{
    YString text("Q\n");
    // Shown while the user drags the width; host automation may write the Q meanwhile.
    return text.Append(YFormat("{0;.2}").ArgDouble(QOfSetting(LoadBandField(q))).ToString());
}

YString YEqualizerBase::BandPoint::GetDynamicGainText() const
{
    return YFormat("Dynamic gain\n{+0.2} dB").ArgDouble(LoadBandField(dynamicGain)).ToString();
}

void YEqualizerBase::BandPoint::Limit()
{
    x = LimitValue(x, MinFrequencyLog, MaxFrequencyLog, MinFrequencyLog);
    y = LimitValue(y, -MaxGain, MaxGain, 0.0);
    q = LimitValue(q, 0.0, 1.0, 0.0);
    type = std::clamp<int32_t>(type, FilterType::Peak, FilterType::Notch);
    // Larger orders and counts would not fit the section lists; a count below 1 would lose
    // the fundamental.
    order = std::clamp<int32_t>(order, 0, MaxOrder);
    harmonicsMaxCount = std::clamp<int32_t>(harmonicsMaxCount, 1, MaxHarmonicsCount);
    // A depth beyond 1 would raise the gain of every further harmonic without bound.
    harmonicsDepth = LimitValue(harmonicsDepth, -1.0, 1.0, 0.0);
    harmonicsSemitones = LimitValue(harmonicsSemitones, 1.0, 48.0, 12.0);
}

YEqualizerBase::BandPoint YEqualizerBase::BandPoint::Loaded() const
{
    BandPoint copy;
    ForEachField(copy, *this, [](auto& to, const auto& from) { to = LoadBandField(from); });
    return copy;
}

bool YEqualizerBase::BandPoint::SameAs(const BandPoint& other) const
{
    // Every field compared, without a branch per field: a rebuild asks it of each band as host
    // automation and the editor write it, each field of this band loaded on its own.
    uint32_t differs = 0;
    ForEachField(*this, other,
                 [&](const auto& a, const auto& b)
                 { differs |= static_cast<uint32_t>(!(LoadBandField(a) == b)); });
    return differs == 0;
}

void YEqualizerBase::BandPoint::StoreFrom(const BandPoint& other)
{
    ForEachField(*this, other, [](auto& to, const auto& from) { StoreBandField(to, from); });
}

YEqualizerBase::YValueQ::YValueQ(double& setting) : YValueNumber(Reference::Bind(setting), 0.0, 1.0)
{
    SetDefaultValue(DefaultQSetting);
}

YString YEqualizerBase::YValueQ::FormatDisplayText()
{
    return YFormat("{0;.2}").ArgDouble(QOfSetting(GetValue())).ToString();
}

YContent YEqualizerBase::YValueQ::GetDisplayContentAt(double position)
{
    return YContent::FromText(
        YFormat("{0;.2}").ArgDouble(QOfSetting(NumberAt(position))).ToString(), DisplayTextFlags);
}

bool YEqualizerBase::YValueQ::ParseDisplayText(const YString& text)
{
    int32_t count = 0;
    const double typed = YStringConversion::ToDouble(text, &count);
    if (count == 0)
        return false;
    // A Q beyond 10 would map back into the range as a smaller Q.
    return WriteAfterValidate(SettingOfQ(std::clamp(typed, QOfSetting(1.0), QOfSetting(0.0))));
}
