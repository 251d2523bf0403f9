/*
 * Supplies an equalizer's response curve as decibels over the base-10 logarithm of frequency.
 * Paint refreshes a private copy of the model's filters through TakeCopy, and GetValue evaluates
 * only that copy, so a curve follows the state taken last. The free functions multiply the squared
 * magnitudes of the filter sections and combine them by the set's mode.
 */
#include "editor/equalizer/EqShapeGraph.h"

#include <cmath>
#include <numbers>

#include "gui/graphs/YGraphEditor.h"

EqShapeGraph::EqShapeGraph(YEqualizerBase* model)
    : m_model(model), m_copy(std::make_unique<YEqualizerFilterSet>())
{
}

void EqShapeGraph::GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = YEqualizerBase::MinFrequencyLog;
    xmax = YEqualizerBase::MaxFrequencyLog;
    const double range = gainRange != nullptr ? *gainRange : YEqualizerBase::MaxGain;
    ymin = -range;
    ymax = range;
}

bool EqShapeGraph::TakeCopy()
{
    // Without a model this counts as success and the copy keeps what it has, so Paint does not ask
    // for repaints without end.
    return m_model == nullptr || m_model->BuildShownFilters(*m_copy);
}

void EqShapeGraph::Paint(YGraphEditor& editor, YDrawer&)
{
    if (!TakeCopy())
        editor.invalidator.InvalidateAll();
}

double EqShapeGraph::GetValue(double x) const
{
    // x = 3 stands for 1000 Hz, and a magnitude of 2 there gives 6.02 dB.
    return 20.0 * std::log10(YEqualizerAppliedMagnitude(*m_copy, std::pow(10.0, x)));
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
        // The product stays squared, so callers take the root where they need a magnitude; no
        // sections give 1.
        product *= numerator / denominator;
    }
    return product;
}

double YEqualizerAppliedMagnitude(const YEqualizerFilterSet& set, double frequency)
{
    const bool anyPass = set.highPassActive || set.lowPassActive;
    // With nothing to apply the response is flat, and the sample rate is not divided by.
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
    // The passes multiply the result after the mix, so neither the bypass nor the dry share
    // weakens them.
    if (set.highPassActive)
        m *= std::sqrt(squared(set.highPass));
    if (set.lowPassActive)
        m *= std::sqrt(squared(set.lowPass));
    return m;
}
