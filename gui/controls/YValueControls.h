#pragma once

#include <cstdint>

#include "gui/controls/YControlValue.h"

class YRepeaterButton;

// A horizontal slider: a press or drag puts the value where the pointer is; with a
// maximum value it edits a range (left button the lower end, right button the upper
// end, Alt makes the keys and the wheel move the upper end). The style may reserve a
// value button at its right end, where clicks open the text entry.
class YTracker : public YControlValue
{
public:
    // A drag sets the value from the pointer's x; the value button shows.
    static constexpr Option AbsoluteDrag = Option{32};
    static constexpr Option ValueArea = Option{64};

    YTracker(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false,
             YValue* maxValue = nullptr, bool ownsMaxValue = false);

    bool HasValueButton() const noexcept { return HasOption(ValueArea); }
    void SetValueButton(bool shown) noexcept { SetOption(ValueArea, shown); }

    uint8_t GetResizeFlags() override { return 1; }
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    bool InValueArea(YPoint at);
    bool TextClick(const YControlEvent& event, YPoint at);
    bool OnMax(const YControlEvent& event) const;
    double PositionOf(int32_t x);
};

// A control that turns its value by vertical dragging (4 steps a pixel, 1 with Ctrl).
class YRotator : public YControlValue
{
public:
    YRotator(YControl* parent, const YString& name, YValue* value = nullptr,
             bool ownsValue = false);

    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

protected:
    // The rotator's and the knob's handling; textArea tells whether a point is on the
    // part that opens the text entry.
    int32_t HandleTurning(const YControlEvent& event, bool textArea);
};

// A rotary knob with a caption above its value text; the dial is a square of the
// knob's height at the left, what lies right of it shows the value.
class YKnob : public YRotator
{
public:
    YKnob(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);
    ~YKnob() override;

    void SetCaption(const YContent& caption);
    const YContent& GetKnobCaption() const noexcept { return m_caption; }

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override { return 1; }
    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    // The point lies right of the dial inside the client rectangle.
    bool BeyondDial(YPoint at) const;
    YContent m_caption;
};

// A small box showing the value: dragged vertically, or a click opens the list of
// steps (MenuOnClick) or steps through them (CycleOnClick).
class YValueButton : public YControlValue
{
public:
    static constexpr Option MenuOnClick = Option{32};
    static constexpr Option CycleOnClick = Option{64};

    YValueButton(YControl* parent, const YString& name, YValue* value = nullptr,
                 bool ownsValue = false);

    uint8_t GetResizeFlags() override { return 1; }
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
};

// Steps through the values of a stepped value with two repeater buttons at its right,
// the wheel and the Up and Down keys; a click or Enter opens the list of steps.
class YSwitcher : public YControlValue
{
public:
    YSwitcher(YControl* parent, const YString& name, YValue* value = nullptr,
              bool ownsValue = false);

    YRepeaterButton* GetUpButton() const noexcept { return m_upButton; }
    YRepeaterButton* GetDownButton() const noexcept { return m_downButton; }

    uint8_t GetResizeFlags() override { return 1; }
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    void OnUp(const YOnClickParams& click);
    void OnDown(const YOnClickParams& click);

private:
    // One step up or down through StepScaled.
    void StepOne(int32_t direction);

    YRepeaterButton* m_upButton = nullptr;
    YRepeaterButton* m_downButton = nullptr;
};

// A value control of the kind (0 tracker, 1 knob, 2 value button) in the container with
// its label: a static label beside trackers and value buttons; a knob takes the label as
// its caption and both columns of a row of the container's grid. Null for another kind.
YControl* YAddValueControl(YControl* container, int32_t kind, const YContent& label,
                           const YString& name, YValue* value, bool ownsValue);
// A tracker (kinds 0 and 1) or a value button (kind 2) with a static label beside it.
YControl* YAddLabeledValueControl(YControl* container, int32_t kind, const YContent& label,
                                  const YString& name, YValue* value, bool ownsValue);
