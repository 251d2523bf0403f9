#include "editor/equalizer/YEqShapeGraph.h"

#include <cmath>
#include <numbers>

#include "gui/graphs/YGraphEditor.h"

namespace
{
// The values kept: the columns of the widest plot.
constexpr size_t MaxValues = 16384;

// What the response depends on: the lists' taps and counts, the mode's mix, the rate.
void ResponseOf(const YEqualizerFilterSet& set, std::vector<double>& key)
{
    key.assign({double(set.mode), set.sampleRate, set.dryWet, set.mix, double(set.bypassSections),
                double(set.highPassActive), double(set.lowPassActive)});
    const auto add = [&key](const auto& list)
    {
        key.push_back(double(list.count));
        for (int32_t i = 0; i < list.count; ++i)
        {
            const YEqualizerBase::SectionTaps t = YEqualizerBase::SectionTaps::Of(list.sections[i]);
            key.insert(key.end(), {t.b0, t.b1, t.b2, t.c1, t.c2});
        }
    };
    add(set.main);
    add(set.linear);
    add(set.highPass);
    add(set.lowPass);
}
} // namespace

YEqShapeGraph::YEqShapeGraph(YEqualizerBase* model)
    : m_model(model), m_copy(std::make_unique<YEqualizerFilterSet>())
{
}

void YEqShapeGraph::GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = YEqualizerBase::MinFrequencyLog;
    xmax = YEqualizerBase::MaxFrequencyLog;
    const double range = gainRange != nullptr ? *gainRange : YEqualizerBase::MaxGain;
    ymin = -range;
    ymax = range;
}

bool YEqShapeGraph::TakeCopy()
{
    // A copy kept or taken anew: the paint that follows starts at the first column.
    m_next = 0;
    if (m_model != nullptr && !m_model->BuildShownFilters(*m_copy))
        return false;
    ResponseOf(*m_copy, m_scratch);
    if (m_scratch != m_response)
    {
        m_response.swap(m_scratch);
        m_values.clear();
    }
    return true;
}

void YEqShapeGraph::Paint(YGraphEditor& editor, YDrawer&)
{
    if (!TakeCopy())
        editor.invalidator.InvalidateAll();
}

double YEqShapeGraph::GetValue(double x) const
{
    const auto value = [this](double at)
    { return 20.0 * std::log10(YEqualizerAppliedMagnitude(*m_copy, std::pow(10.0, at))); };
    // A paint asks for its columns in the order of the last one while nothing moved: each
    // value is looked up where the last paint's stood, and the sequence is written anew from
    // the first column that differs.
    if (m_next < m_values.size() && m_values[m_next].first == x)
        return m_values[m_next++].second;
    const double y = value(x);
    if (m_next <= m_values.size() && m_next < MaxValues)
    {
        m_values.resize(m_next++);
        m_values.emplace_back(x, y);
    }
    return y;
}

double YSectionsSquaredMagnitude(const YAudioFilters::Filter<double>* sections, int32_t count,
                                 double cosine, double sine, double cosine2, double sine2)
{
    double product = 1.0;
    for (int32_t i = 0; i < count; ++i)
    {
        double numerator = 0.0, denominator = 0.0;
        YEqualizerBase::SectionSquaredTerms(YEqualizerBase::SectionTaps::Of(sections[i]), cosine,
                                            sine, cosine2, sine2, numerator, denominator);
        product *= numerator / denominator;
    }
    return product;
}

double YEqualizerAppliedMagnitude(const YEqualizerFilterSet& set, double frequency)
{
    const bool anyPass = set.highPassActive || set.lowPassActive;
    if (set.main.count == 0 && set.linear.count == 0 && !anyPass)
        return 1.0;
    const double w = 2.0 * std::numbers::pi * frequency / set.sampleRate;
    const double c = std::cos(w), s = std::sin(w), c2 = std::cos(2.0 * w), s2 = std::sin(2.0 * w);
    const auto squared = [&](const auto& list)
    { return YSectionsSquaredMagnitude(list.sections, list.count, c, s, c2, s2); };
    double m = 1.0;
    switch (set.mode)
    {
    case 0:
        m = set.bypassSections ? 1.0 : std::sqrt(squared(set.main));
        break;
    case 1:
        // The list runs backwards and forwards: |H|^2, mixed with the dry signal.
        m = (1.0 - set.mix) + set.mix * squared(set.linear);
        break;
    case 2:
        // The FFT table's rule.
        m = set.dryWet * std::sqrt(squared(set.main)) + (1.0 - set.dryWet);
        break;
    default:
        m = std::sqrt(squared(set.main));
        break;
    }
    if (set.highPassActive)
        m *= std::sqrt(squared(set.highPass));
    if (set.lowPassActive)
        m *= std::sqrt(squared(set.lowPass));
    return m;
}
