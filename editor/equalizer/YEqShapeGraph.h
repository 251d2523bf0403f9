#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "equalizer/YEqualizerBase.h"
#include "equalizer/YEqualizerFilterSet.h"
#include "gui/graphs/YFunctionGraph.h"
#include "gui/graphs/YGraph.h"

// The equalizer's overall response, as a function type of a function graph: at every paint
// it builds the filter set of the model as it stands (never waiting for the model or the
// processing, and not for the processing's own rebuild either), and its value at x (log10 Hz)
// is the magnitude, in dB, that the processor applies with that set in its mode, pass groups
// included: the response the processing's filters are at or ramping to.
class YEqShapeGraph : public YGraph
{
public:
    explicit YEqShapeGraph(YEqualizerBase* model);

    // x log10 20 to log10 20000; y plus and minus the gain range.
    void GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const override;
    // Takes a new copy of the set; while another thread holds the model, the previous copy
    // stays and the editor is asked for one more repaint.
    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    // Builds the set anew; false, the previous copy kept, while another thread holds the
    // model.
    bool TakeCopy();
    // Never throws: a zero denominator gives an infinite or NaN value. Values already worked
    // out for the same response are given again: a repaint of the editor for another graph
    // (the analyzer, 20 times a second) finds the curve's columns ready.
    double GetValue(double x) const;

    // The shown gain range in dB; the model's largest gain when null. Not owned.
    const double* gainRange = nullptr;
    const YEqualizerFilterSet& Copy() const noexcept { return *m_copy; }

private:
    YEqualizerBase* m_model;
    std::unique_ptr<YEqualizerFilterSet> m_copy;
    // What the copy's response depends on, its values in the order the last paint asked for
    // them since the copy was taken, and where the next one stands.
    std::vector<double> m_response;
    std::vector<double> m_scratch;
    mutable std::vector<std::pair<double, double>> m_values;
    mutable size_t m_next = 0;
};

using YEqualizerCurveGraph = YFunctionGraphT<YEqShapeGraph>;

// The product of |H|^2 of the sections at the angle w = 2 pi f / fs.
double YSectionsSquaredMagnitude(const YAudioFilters::Filter<double>* sections, int32_t count,
                                 double cosine, double sine, double cosine2, double sine2);
// What the processor applies with the set at the frequency, as a factor.
double YEqualizerAppliedMagnitude(const YEqualizerFilterSet& set, double frequency);
