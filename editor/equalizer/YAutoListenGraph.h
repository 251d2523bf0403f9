#pragma once

#include "equalizer/YEqualizerBase.h"
#include "gui/graphs/YGraph.h"

// The field in which the user presses and drags to listen to a narrow band of the signal:
// x gives the frequency (20 Hz to 20 kHz), the height the Q setting. It writes the model's
// listening point under the model lock and rebuilds the filters.
class YAutoListenGraph : public YGraphWithRanges<YGraph>
{
public:
    explicit YAutoListenGraph(YEqualizerBase* model) : m_model(model) {}

    // Shows the listening frequency and its note while a point is held.
    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override;

    bool IsListening() const noexcept { return m_listening; }

private:
    void Listen(YGraphEditor& editor, YPoint point);

    YEqualizerBase* m_model;
    bool m_listening = false;
};
