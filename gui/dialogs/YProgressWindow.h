#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YContent.h"
#include "gui/controls/YWindow.h"

class YButton;
class YContainer;
class YProgressBar;
class YStatic;

// The small caption-less window shown while a long operation works: a dark header with the
// caption, up to four nested levels (a text and a bar each), the elapsed, estimated and
// remaining times and, when the operation may be cancelled, a Cancel button. Every update
// refreshes the bars and, at most every 100 ms of the platform's millisecond clock, paints
// the window at once. It runs no messages of its own: the operation goes in steps from the
// loop that runs the window (its timer, a timer of the caller's, work waited for aside), so
// the host's loop keeps turning between them and delivers Cancel. Cancelling only raises a
// flag after the user confirms; the next update (or CheckCancelled) throws "Processing has
// been cancelled.". The window never closes itself: the caller destroys it.
class YProgressWindow : public YWindow
{
public:
    static constexpr int32_t MaxLevels = 4;
    // Updates closer together than this paint nothing at once.
    static constexpr uint32_t PaintInterval = 100;
    static constexpr int32_t StatisticsInterval = 1000;

    // All levels get the range; level 0 shows the text and starts at the value. The count
    // is held to 1..4; an empty caption shows "Wait please...".
    YProgressWindow(YContent text, YControl* parent, double minimum, double maximum, double value,
                    bool cancellable, int32_t levels, YString caption);
    ~YProgressWindow() override;

    // The level's value, held to its bar's range (the minimum wins over the maximum); the
    // minimum restarts the clock; deeper levels go back to their minimum. A level outside
    // 0..3 changes nothing. Both throw once the user cancelled.
    void SetProgress(double value, int32_t level = 0);
    void AddProgress(double increment, int32_t level = 0);
    // Throws "Processing has been cancelled." once the user confirmed Cancel.
    void CheckCancelled() const;
    // Shows the first count levels (held to 1..4) and hides the others.
    void SetBarCount(int32_t count);
    int32_t GetBarCount() const noexcept { return m_levelCount; }
    // The level's text line shows the content (the window grows when it needs more room),
    // painted at once. Throws once the user cancelled; nothing for a line outside 0..3.
    void SetLineContent(const YContent& content, int32_t line);

    // Raised by a confirmed Cancel; callers may read it to leave their loop early.
    const bool* GetCancelFlag() const noexcept { return m_cancelFlag; }
    // Called once a confirmed Cancel has raised the flag, for callers that do not wait in a
    // loop of their own.
    std::function<void()> onCancelled;
    double GetLevelValue(int32_t level) const;
    YProgressBar* GetBar(int32_t level) const;
    YStatic* GetLine(int32_t level) const;
    YButton* GetCancelButton() const noexcept { return m_cancelButton; }
    YStatic* GetStatisticsStatic() const noexcept { return m_statistics; }

    void UpdateVisibleRect() override;
    void OnTimer() override;

private:
    // The bars from the deepest shown level up, each with what the level below carries;
    // then the statistics. An update's refresh checks for cancelling first and paints at
    // the rate limit; the layout pass's paints with the pass and must not throw into the
    // window system.
    void Refresh(bool update);
    void UpdateStatistics();
    // The window laid out again from its contents' minimal sizes, at the size they need.
    void RelayoutWindow();
    // Lays the window out again when the static's text no longer fits its place, so that
    // the window grows with its texts. Not while the layout pass runs.
    void FitText(YStatic* text);
    void OnCancelClicked(const YOnClickParams& click);
    uint32_t Now() const;

    static constexpr uint8_t CancelChecks = 1;
    static constexpr uint8_t TimeStatistics = 2;

    int32_t m_levelCount = 1;
    YProgressBar* m_bars[MaxLevels] = {};
    YStatic* m_lines[MaxLevels] = {};
    YButton* m_cancelButton = nullptr;
    YContainer* m_statisticsContainer = nullptr;
    YStatic* m_statistics = nullptr;
    YStatic* m_customStatistics = nullptr;
    // Milliseconds of the platform's clock; differences are taken unsigned, so a wrap of
    // the clock is harmless and a change of the local time is none.
    uint32_t m_startTime = 0;
    double m_startFraction = 0.0;
    double m_weights[MaxLevels] = {1.0, 1.0, 1.0, 1.0};
    double m_values[MaxLevels] = {};
    bool m_ownCancelFlag = false;
    bool* m_cancelFlag = &m_ownCancelFlag;
    uint32_t m_lastPaint = 0;
    uint8_t m_options = 0;
    bool m_inLayoutPass = false;
};
