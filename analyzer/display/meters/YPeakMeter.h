#pragma once

#include <atomic>
#include <cstdint>

#include "analyzer/display/meters/YBarMeter.h"
#include "analyzer/meters/YMeterValues.h"
#include "foundation/YPoint.h"
#include "gui/controls/YPanel.h"
#include "gui/graphs/YAxisRenderer.h"
#include "plugin/YPluginLevelMeter.h"

class YAudioEffectPluginToAudioPluginAdapter;
class YButton;
class YMenu;

// The side panel's meters: groups of MeterCount meters of up to MaxChannels segmented bars
// each, a title above and the largest value since the last reset below, and the dB columns
// beside them. The meter group is the effect adapter: it feeds the meters from its audio
// thread through YPluginLevelMeter and holds the channel window they show.
//
// Threads. FeedLevel and FeedSamples run on the audio thread and only reach the values
// (relaxed atomics, no allocation, no lock); UpdateDisplay, which the adapter calls after
// every block there too, only marks the meter changed. The bars and the label follow the
// values when the meter is next painted, on the GUI thread.
template <int32_t MeterCount, int32_t MaxChannels, int32_t, int32_t, int32_t, int32_t LabelWidth,
          int32_t LabelHeight>
class YPeakMeter
{
public:
    static_assert(MaxChannels <= YMeterValues::MaxChannels);
    using Group = YAudioEffectPluginToAudioPluginAdapter;

    class Item : public YContainer
    {
    public:
        // What the effect adapter feeds: the item's YPluginLevelMeter (a member, since the
        // interface's Relayout is not the control's).
        class Feed final : public YPluginLevelMeter
        {
        public:
            explicit Feed(Item& owner) noexcept : item(owner) {}

            void SetChannelCount(int32_t count) override { item.SetChannelCount(count); }
            void SetSampleRate(double rate, YPluginLevelMeter* const*) override
            {
                item.SetSampleRate(rate);
            }
            void ResetLevels() override { item.ResetLevels(); }
            void FeedLevel(int32_t channel, double level, int32_t count) override
            {
                item.FeedLevel(channel, level, count);
            }
            void FeedSamples(int32_t channel, const float* samples, int32_t count) override
            {
                item.FeedSamples(channel, samples, count);
            }
            void UpdateDisplay() override { item.UpdateDisplay(); }
            void Relayout() override { item.UpdateChannelVisibility(); }

            Item& item;
        };

        ~Item() override;

        // The group's meters take the window of channels it shows; the group is not owned.
        void SetGroup(Group* group) noexcept { m_group = group; }
        Group* GetGroup() const noexcept { return m_group; }

        // GUI thread: the label's value back to 0 (shown at the next paint).
        virtual void ResetMaximum();
        // The "Show channels" menu of the group's channel windows, at the pointer; nothing
        // without a group or when every channel is in view.
        virtual void ShowContextMenu(YPoint point);
        // "Show channels 1 & 2 & 3" for the window from channel index 0 of three.
        static YString ChannelWindowText(int32_t first, int32_t perView);
        // Shows bars 0 .. count - 1 and hides the others.
        virtual void UpdateChannelVisibility();
        virtual YString GetValueText(double value) const { return m_values.GetValueText(value); }

        // The meter as the effect adapter's meters hold it.
        YPluginLevelMeter* GetLevelMeter() noexcept { return &m_feed; }

        // Counts are held to 0 .. MaxChannels, channels outside 0 .. MaxChannels - 1 are
        // ignored. Feeding runs on the audio thread.
        virtual void SetChannelCount(int32_t count);
        virtual void SetSampleRate(double rate);
        virtual void ResetLevels();
        virtual void FeedLevel(int32_t channel, double level, int32_t count);
        virtual void FeedSamples(int32_t channel, const float* samples, int32_t count);
        // Any thread: marks the meter changed; its next paint moves the values on.
        virtual void UpdateDisplay();
        // The second value input is unused.
        void FeedBlock2(int32_t, const float*, int32_t) noexcept {}

        // Moves the values to the bar ranges and the label when they changed, then paints.
        void Paint(YDrawer& drawer) override;
        // GUI thread: the values to the bars and the label now.
        void ShowValues();

        YMeterValues& GetValues() noexcept { return m_values; }
        YBarMeter* GetBar(int32_t channel) const noexcept { return m_bars[channel]; }
        YButton* GetLabel() const noexcept { return m_label; }
        int32_t GetChannelCount() const noexcept { return m_values.GetChannelCount(); }
        // The last channels menu, while it exists.
        YMenu* GetContextMenu() const noexcept { return m_menu; }

    protected:
        Item(YControl* parent, const YString& name, YMeterValues::Kind kind, double floorDb);
        // The channel's level range and then its peak range join its bar.
        void AttachRanges(int32_t channel, YBarMeter::RangeBase& level, YBarMeter::RangeBase& peak);

    private:
        void OnLabelClick(const YOnClickParams& click);
        void OnContextRequest(const YOnClickParams& click);
        void OnChannelsChosen(const YOnNotifyParams& chosen);

        YBarMeter* m_bars[MaxChannels] = {};
        YButton* m_label = nullptr;
        YBarMeter::RangeBase* m_levelRanges[MaxChannels] = {};
        YBarMeter::RangeBase* m_peakRanges[MaxChannels] = {};
        YMeterValues m_values;
        Group* m_group = nullptr;
        YMenu* m_menu = nullptr;
        Feed m_feed{*this};
        bool m_menuOwned = true;
        std::atomic<bool> m_changed{true};
        YString m_labelText;
    };

    // Levels on the square-root amplitude scale, green to 0.9 of the bar, then the upper
    // colour.
    class PeakMeter : public Item
    {
    public:
        PeakMeter(YControl* parent, const YString& name);

    private:
        YBarMeter::Range2Colors m_level[MaxChannels];
        YBarMeter::Range2Colors m_peak[MaxChannels];
    };

    // Fed gains; the bars hang from the top by 1 - gain.
    class GainReductionMeter : public Item
    {
    public:
        GainReductionMeter(YControl* parent, const YString& name, int32_t colorIndex);

    protected:
        GainReductionMeter(YControl* parent, const YString& name, int32_t colorIndex,
                           YMeterValues::Kind kind, double floorDb);

    private:
        YBarMeter::RangeColor m_level[MaxChannels];
        YBarMeter::RangeColor m_peak[MaxChannels];
    };

    // The same on a dB scale from the floor to 0 dB.
    class GainReductionMeterLogarithmic : public GainReductionMeter
    {
    public:
        GainReductionMeterLogarithmic(YControl* parent, const YString& name, int32_t colorIndex,
                                      double floorDb = -20.0);
    };

    // A column of dB labels laid out as a meter is, so that its scale lines up with the
    // bars: an empty title row and a blank value row around the axis.
    class AxisBase : public YContainer
    {
    public:
        AxisBase(YControl* parent, bool compact);
    };

    // The peak meters' square-root amplitude scale, 0 dB at the top.
    class AxisdB : public AxisBase
    {
    public:
        explicit AxisdB(YControl* parent);

        YAxisRendererVolumedB renderer{0};
        YStaticAxis* axis = nullptr;
    };

    // A linear dB scale. A step below 1 becomes a quarter of the span (at least 1 dB); a
    // span of 0 or less has the one label at the minimum.
    class AxisdBLogarithmic : public AxisBase
    {
    public:
        AxisdBLogarithmic(YControl* parent, bool side, bool ticks, double minimum, double maximum,
                          int32_t step);

        // The step the labels use.
        static int32_t UsedStep(double minimum, double maximum, int32_t step) noexcept;

        YAxisRendererVolumedBValues renderer;
        YStaticAxis* axis = nullptr;
    };
};

using YSidePanelMeters = YPeakMeter<4, 8, 1, 1, 0, 32, 32>;
// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
