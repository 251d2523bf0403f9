#pragma once

#include <algorithm>
#include <cstdint>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "analyzer/YSpectralAnalyzerDisplayMath.h"
#include "foundation/YColor.h"
#include "gui/graphs/YGraph.h"

class YDrawer;
class YGraphEditor;

// The analyzer's graphs: curves of the analyzer's spectra for a graph editor, built on the
// engine's display math. Every graph has x over the display points (x times Points - 1 is
// the point) and y the level, both 0 to 1.
template <typename T, int32_t Points> class YSpectralAnalyzerGraphsT
{
public:
    using Analyzer = YSpectralAnalyzerAdvancedT<T, Points>;
    using Engine = YSpectralAnalyzerT<T, Points>;
    using ChannelAnalysis = typename Engine::ChannelAnalysis;
    using DisplayValues = typename Engine::DisplayValues;

    class GraphBase : public YGraph
    {
    };

    // A graph over one spectrum: what its source delivers, prefiltered, held with the
    // release and put through the display settings, then levels for painting.
    class GraphBaseWithRelease : public GraphBase, public DisplayValues
    {
    public:
        // Fills Points values with the graph's current spectrum.
        virtual void GetValues(float* out) = 0;
        // The same for the block the analysis just finished, from inside a listener's
        // OnBlock on the audio thread: allocates nothing and takes no lock. Zeros here.
        virtual void GetBlockValues(ChannelAnalysis& /*analysis*/, float* out) noexcept
        {
            std::fill(out, out + Points, 0.0f);
        }
        // Takes the current spectrum through the source's prefilter into the values (with
        // the release and the settings) and copies the display-point frequencies that go
        // with it. Returns the largest value.
        virtual float Update();
        // Normalises the values when the settings ask for it.
        virtual void Normalize() { DisplayValues::Normalize(this->values); }
        // The levels over the source's display floor and the value function for the
        // editor's zoom; false, with nothing chosen, for an empty plot area.
        bool PrepareLevels(const YGraphEditor& editor);
        // The colour of a level (0 .. 1) on the five-colour map, mixed between neighbours.
        static YColor MapColor(const YColor* map, double level) noexcept;

        // Not owned; delivers the spectra, the prefilter, the floor and the colour map.
        Analyzer* source = nullptr;
        bool showPeaks = false;
        bool colorBar = true;
        bool colorBarFill = false;
        // The colour bar's place, counted upward in bar heights from the plot's bottom.
        int32_t colorBarRow = 0;
        // Hz, one per display point, as the last update found them.
        float frequencies[Points] = {};
    };

    // A spectrum curve: the function type of a YFunctionGraphT. Its paint prepares the
    // levels the template samples and draws the peak labels and the colour bar under it.
    class GraphFunctionBase : public GraphBaseWithRelease
    {
    public:
        // The level at x by the value function the last paint chose.
        double GetValue(double x) const { return this->Value(this->levels, x); }
        void Paint(YGraphEditor& editor, YDrawer& drawer) override
        {
            PaintSpectrum(editor, drawer);
        }
        void PaintSpectrum(YGraphEditor& editor, YDrawer& drawer);

        // The vertical scaling of the colour bar's height, pixels.
        static constexpr int32_t ColorBarHeight = 10;

    private:
        void PaintPeakLabels(YGraphEditor& editor, YDrawer& drawer, const YColor& colour);
        void PaintColorBar(const YGraphEditor& editor, YDrawer& drawer, const YColor& colour);
    };

    // The scrolling history of one channel analysis (YSpectralAnalyzerSonogram.h).
    class GraphSonogramBase;

    // The live graph: the spectrum of one processor kind of a channel analysis.
    template <class Base> class GraphStateT : public Base
    {
    public:
        void GetValues(float* out) override
        {
            if (this->source != nullptr && analysis != nullptr)
                this->source->GetSpectrum(*analysis, out, kind, this->GetDeharmonize());
            else
                std::fill(out, out + Points, 0.0f);
        }
        void GetBlockValues(ChannelAnalysis& block, float* out) noexcept override
        {
            if (this->source != nullptr && &block == analysis)
                this->source->GetBlockSpectrum(block, out, kind, this->GetDeharmonize());
            else
                std::fill(out, out + Points, 0.0f);
        }

        // Not owned.
        ChannelAnalysis* analysis = nullptr;
        int32_t kind = Engine::ProcessorAverage;
    };

    // The comparison graph: Points stored values.
    template <class Base> class GraphStateConstantT : public Base
    {
    public:
        void GetValues(float* out) override
        {
            if (stored != nullptr)
                std::copy(stored, stored + Points, out);
            else
                std::fill(out, out + Points, 0.0f);
        }

        // Not owned.
        const float* stored = nullptr;
    };
};

extern template class YSpectralAnalyzerGraphsT<float, 1024>;
