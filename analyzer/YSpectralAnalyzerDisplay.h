#pragma once

#include <cstdint>

#include "foundation/YColor.h"

class YXMLItem;

// What the advanced analyzer tells its graphs, graph editor and settings window. The
// analyzer keeps the state (visibility, styles, ranges) and hands each change over; the
// default display shows nothing and asks nothing. Graphs are addressed by processor kind
// (0 .. 3) and side (0 left, channel analysis 0; 1 right, channel analysis 1).
class YSpectralAnalyzerDisplay
{
public:
    static constexpr int32_t LeftSide = 0;
    static constexpr int32_t RightSide = 1;

    // How one graph is drawn.
    struct GraphStyle
    {
        bool fill = false;
        float opacity = 1.0f;
        bool peaks = false;
        bool showColorValues = false;
        bool showColorValuesFill = false;
        // The style colour of this index is used while the own colour's alpha is 0.
        int32_t colorIndex = 1;
        YColor ownColor;
        // The row of the graph's one-row sonogram, counted upward.
        int32_t colorValuesIndex = 0;

        bool operator==(const GraphStyle&) const = default;
    };

    virtual ~YSpectralAnalyzerDisplay() = default;

    virtual void ShowProcessorGraph(int32_t /*kind*/, int32_t /*side*/, bool /*visible*/) {}
    virtual void SetProcessorGraphStyle(int32_t /*kind*/, int32_t /*side*/, const GraphStyle&) {}
    virtual void ShowSonogram(bool /*visible*/) {}
    // Drops the sonogram's stored rows.
    virtual void ClearSonogramRows() {}
    virtual void SetSonogramStyle(const GraphStyle&) {}
    virtual void ShowComparison(bool /*visible*/) {}
    virtual void SetComparisonStyle(const GraphStyle&) {}

    // The graph editor's y range (dB) of one side's axis, and that axis's dB labels filled
    // again from low to high in steps.
    virtual void SetEditorRange(int32_t /*side*/, double /*low*/, double /*high*/) {}
    virtual void SetDecibelAxis(int32_t /*side*/, double /*low*/, double /*high*/, double /*step*/)
    {
    }
    virtual void Repaint() {}

    // Asks for the name of a new preset and stores it in the preset element; false when
    // the user cancels (and always here: without a prompt nothing is saved).
    virtual bool AskNewPresetName(YXMLItem& /*preset*/) { return false; }
    // Brings the settings window up to date after its settings changed underneath it.
    virtual void RefreshSettingsWindow() {}
    // The analyzer replaced this display or is being destroyed while it is set: nothing of
    // the analyzer may be read from now on.
    virtual void DetachAnalyzer() {}
};
