/*
 * Lets tests observe the advanced analyzer from outside, through its display and the clipboard.
 * RecordingDisplay writes the calls it gets into public fields: states keep the last value, while
 * events are counted or appended in order. TestClipboard registers itself as the clipboard's
 * backend when constructed and holds the copied bytes in memory until it is destroyed.
 */
#pragma once

// The advanced analyzer in the tests: a display that records what it is told, and an
// in-memory clipboard of the test's own.

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "services/YClipboard.h"
#include "services/YXMLItem.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace yanalyzertest
{

using Advanced = YSpectralAnalyzerAdvancedT<float, 1024>;

class RecordingDisplay final : public YSpectralAnalyzerDisplay
{
public:
    void ShowProcessorGraph(int32_t kind, int32_t side, bool visible) override
    {
        graphs[{kind, side}] = visible;
    }
    void SetProcessorGraphStyle(int32_t kind, int32_t side, const GraphStyle& style) override
    {
        styles[{kind, side}] = style;
    }
    void ShowSonogram(bool visible) override { sonogram = visible; }
    void ClearSonogramRows() override { ++clears; }
    void SetSonogramStyle(const GraphStyle& style) override { sonogramStyle = style; }
    void ShowComparison(bool visible) override { comparison = visible; }
    void SetComparisonStyle(const GraphStyle& style) override { comparisonStyle = style; }
    void SetEditorRange(int32_t side, double low, double high) override
    {
        ranges[side] = {low, high};
    }
    void SetDecibelAxis(int32_t side, double low, double, double step) override
    {
        // The unnamed third argument is not recorded. Fills are appended rather than overwritten,
        // so filling one side twice leaves two entries.
        axisFills.push_back({side, low, step});
    }
    void Repaint() override { ++repaints; }
    bool AskNewPresetName(YXMLItem& preset) override
    {
        ++asked;
        // With answer set to false the preset stays as it came in, but the question still counts
        // in asked.
        if (answer)
        {
            preset.SetAttribute("name", "Test preset");
        }
        return answer;
    }
    void RefreshSettingsWindow() override { ++refreshes; }

    struct AxisFill
    {
        int32_t side;
        double low;
        double step;
    };

    // The maps hold only keys that were set. Indexing graphs with a pair that was never shown adds
    // it as false, so use find to tell hidden from untouched.
    std::map<std::pair<int32_t, int32_t>, bool> graphs;
    std::map<std::pair<int32_t, int32_t>, GraphStyle> styles;
    bool sonogram = false;
    int clears = 0;
    GraphStyle sonogramStyle;
    bool comparison = false;
    GraphStyle comparisonStyle;
    std::map<int32_t, std::pair<double, double>> ranges;
    std::vector<AxisFill> axisFills;
    int repaints = 0;
    bool answer = true;
    int asked = 0;
    int refreshes = 0;
};

// Replaces the clipboard while it lives.
class TestClipboard final : public YClipboard::Backend
{
public:
    TestClipboard() { YClipboard::SetBackend(this); }
    // Passes null rather than the backend that was there before, so the lifetimes of two of these
    // must not overlap.
    ~TestClipboard() override { YClipboard::SetBackend(nullptr); }
    TestClipboard(const TestClipboard&) = delete;
    TestClipboard& operator=(const TestClipboard&) = delete;

    void SetData(int32_t format, const void* data, int32_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Clearing first drops what was held in other formats, so content has exactly one entry
        // after a call.
        content.clear();
        content[format].assign(bytes, bytes + size);
    }
    YSharedMemoryBlock GetData(int32_t format) override
    {
        const auto found = content.find(format);
        if (found == content.end())
        {
            return YSharedMemoryBlock();
        }
        // The bytes are copied, so a later SetData does not change a block already handed out.
        YSharedMemoryBlock block = YClipboard::AllocateBlock(int32_t(found->second.size()));
        std::copy(found->second.begin(), found->second.end(),
                  static_cast<uint8_t*>(block.GetData()));
        return block;
    }

    std::map<int32_t, std::vector<uint8_t>> content;
};

} // namespace yanalyzertest
