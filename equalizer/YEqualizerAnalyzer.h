#pragma once

#include <cstdint>

#include "foundation/YSynchronizer.h"
#include "services/YXMLItem.h"

class YObject;

// The effect's spectrum analyzer as far as the audio road needs it: its on/off settings, the
// feeds, and its settings element, kept whole as it was read so that a save writes it back
// unchanged. The analyzer's display attaches to the settings element through the GUI.
class YEqualizerAnalyzer
{
public:
    YEqualizerAnalyzer();

    // Blocks of samples to analyse; nothing while the analyzer is off.
    void Feed(const float* const* channels, int32_t count, int32_t channelCount);
    void FeedSilence(uint32_t count);
    // Writes the kept element into the node, or keeps the node's copy and reads the on/off
    // settings from it (a missing attribute gives the default). Saves and loads may come on
    // any threads at once: a save copies only what it finds under the settings lock, which a
    // load holds while it replaces the element, and changes nothing.
    void Store(YXMLItem& node, bool saving);
    // The lock and the editor mode it shares with the effect, and the rate it analyses at.
    void ApplySettings(YSynchronizer* lock, int32_t* editorMode, double sampleRate, bool rebuild);

    bool enabled = false;
    bool sonogramEnabled = false;
    bool pre = false;
    bool enableWhenHidden = false;
    double alpha = 0.5;
    bool overrideAverageColor = true;
    bool usesMainVerticalRange = false;
    YObject* displayControl = nullptr; // set while the editor shows the analyzer
    YSynchronizer* lock = nullptr;
    int32_t* editorMode = nullptr;
    double sampleRate = 0;
    // Samples fed while on.
    uint64_t fedSamples = 0;

private:
    // The on/off settings as attributes of an element.
    void WriteSettings(YXMLItem& element) const;

    YLock m_settingsLock;
    YXMLItem m_settings;
};
