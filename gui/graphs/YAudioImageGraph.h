#pragma once

#include <cstdint>

#include "gui/graphs/YGraph.h"
#include "gui/images/YBitmap.h"

class YAudioData;

// A piece of audio shown as a waveform picture: the visible part of the audio is drawn
// into an image of the plot's size whenever the editor's mapping changes, and the image
// is copied onto the plot when painted. It takes no input.
class YAudioImageGraph : public YGraph
{
public:
    // Time runs along the y axis and amplitude along x.
    static constexpr uint32_t VerticalFlag = 16;

    // Which bitmap the graph draws into, for SetAudioData: an outside one, a copy of one
    // (into the graph's current bitmap), or without a bitmap the graph's own.
    struct BitmapHolder
    {
        YBitmap* bitmap = nullptr;
        bool copy = false;
    };

    YAudioImageGraph();
    YAudioImageGraph(const YAudioImageGraph&) = delete;
    YAudioImageGraph& operator=(const YAudioImageGraph&) = delete;

    // Shows the audio (not owned; none shows nothing) in the holder's bitmap, which is
    // emptied so that the next paint draws it afresh.
    void SetAudioData(YAudioData* data, BitmapHolder holder);
    // Draws the visible part of the audio into the image at the plot's size; no audio, an
    // audio without samples or an empty plot leave the image empty.
    void Render(YGraphEditor& editor);

    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    void UpdateMapping(YGraphEditor& editor) override;

    const YBitmap& GetImage() const noexcept { return *m_image; }

    YAudioData* audio = nullptr;
    // The alpha of the image's copy onto the plot.
    int32_t imageOpacity = 200;
    // How a sample becomes a height: 0 linear over -1 to 1, 1 magnitude, 2 square,
    // 3 and 4 level over 90 dB and 120 dB.
    int32_t displayMode = 0;

private:
    YBitmap m_ownImage;
    YBitmap* m_image = &m_ownImage;
};
