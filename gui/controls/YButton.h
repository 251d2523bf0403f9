#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YEvent.h"
#include "foundation/YNameTable.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YValueHolder.h"

// The standard buttons one constructor makes.
// The results a window closes with: 0 none, 1 ok, 2 cancel, 3 yes, 4 no; known by
// name only. An empty text, or one that is no name, gives 0.
enum YModalValue : int32_t;
extern const YNameTable YModalValueNames;
int32_t YParseModalValue(const YString& text);
// clang-format off
template <> struct YEnumNames<YModalValue> : YEnumNamesOf<YModalValueNames, YParseModalValue, 5> {};
// clang-format on

enum class YStandardButton : int32_t
{
    Ok = 0,
    Cancel = 1,
    Close = 2,
    Yes = 3,
    No = 4,
    Process = 5
};

// The push button: shows a content (another one while switched, when it has one),
// reacts to the left button and to Enter, and posts its click. It serves as a toggle,
// as a member of a radio group (buttons sharing one integer, each standing for one
// value of it), as a default button of its window and as a modal-result button (a
// click ends its window's modal loop with a number).
class YButton : public YControlContent
{
public:
    // The button's options and held states, one bit each of the control's option byte.
    enum Option : uint8_t
    {
        Switchable = 1,
        Unswitchable = 2,
        HasSwitchedContent = 4,
        IsDefaultButton = 8,
        Pressed = 16,
        KeyPressed = 32,
        ShadeIdle = 64,
        NoHighlight = 128,
    };

    // The button shows the content.
    YButton(YControl* parent, const YString& name, const YContent& content);
    // The button shows the standard icon (YStdIcon, -1 none).
    YButton(YControl* parent, const YString& name, int32_t icon);
    // A standard button of the kind: its translated word and icon, and its modal value;
    // a kind outside the table gives an empty content and no modal value.
    YButton(YControl* parent, const YString& name, YStandardButton kind);
    ~YButton() override;

    // "switchable", "unswitchable", "switched", "switchedvalue", "unswitchedvalue",
    // "modalvalue", "showbackground" and "default" after the content description.
    void LoadFromXml(YXMLItem& element) override;
    // The control's state with the pressed bit while switched or held.
    YDrawState GetDrawState() const override;
    // A button without background draws its own highlight.
    void DrawBackground(YDrawer& drawer) override;
    // Enter reaching a default button through its window.
    int32_t OnInputEvent(const YControlEvent& event) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // The switched state under "switched" (1 or 0).
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    // The content is made private and centred.
    void PrepareContent(YContent& content) override;
    // The switched content while the button has one and is switched.
    YContent GetContent() override;

    // A click: a switchable button switches and posts its change, the click is posted,
    // and a modal value ends the window's modal loop with it.
    virtual void Click(int32_t x = 0, int32_t y = 0);
    virtual void OnMousePress(int32_t x, int32_t y);
    // Clicks when the point (window coordinates) lies on the button.
    virtual void OnMouseRelease(int32_t x, int32_t y);
    virtual void OnKeyPress(int32_t x, int32_t y);
    virtual void OnKeyRelease(int32_t x, int32_t y);

    // The content shown while switched.
    void SetSwitchedContent(const YContent& content);
    // The icon shown (a new content of it); -1 shows nothing.
    int32_t GetIcon() const noexcept { return m_icon; }
    void SetIcon(int32_t icon);
    // The icon shown while switched; -1 shows the normal content.
    int32_t GetSwitchedIcon() const noexcept { return m_switchedIcon; }
    void SetSwitchedIcon(int32_t icon);

    bool IsSwitchable() const noexcept { return HasOption(Switchable); }
    void SetSwitchable(bool switchable) noexcept { SetOption(Switchable, switchable); }
    // A chosen group member a click switches off.
    bool IsUnswitchable() const noexcept { return HasOption(Unswitchable); }
    void SetUnswitchable(bool unswitchable) noexcept { SetOption(Unswitchable, unswitchable); }
    // A group member: the group value equals its switched value; else its own state.
    bool IsSwitched() const;
    // Switched, or held by the mouse or by Enter.
    bool IsDrawnPressed() const;
    // A toggle takes the state; a group member becomes the group's choice, or, chosen
    // and unswitchable, lets the group go.
    void Switch(bool on);
    // Binds the state to the caller's variable, writes a plain value, or goes back to
    // the own state; repaints on a change.
    void SetSwitched(const YValueHolder<bool>& state);
    // Binds the state to a flag read and written through calls (one other threads read
    // atomically, which a plain pointer cannot reach); SetSwitched drops the binding.
    void SetSwitchedAccess(std::function<bool()> read, std::function<void(bool)> write);
    // Joins the radio group of the shared value, standing for the switched value. The
    // next member follows in the group's chain.
    void SetGroup(int32_t* groupValue, int32_t switchedValue, YButton* nextInGroup);
    int32_t GetSwitchedValue() const noexcept { return m_switchedValue; }
    void SetUnswitchedValue(int32_t value);
    int32_t GetUnswitchedValue() const noexcept { return m_unswitchedValue; }
    YButton* GetNextInGroup() const noexcept { return m_nextInGroup; }
    // Type 6 with the style's background, 1 without.
    void SetDrawBackground(bool draw);
    // The result a click closes the window with (YModalValue, 0 none).
    int32_t GetModalValue() const noexcept { return m_modalValue; }
    void SetModalValue(int32_t value) noexcept { m_modalValue = value; }
    // The kind a standard button was made as; -1 for another button.
    int32_t GetStandardKind() const noexcept { return m_standardKind; }
    // Makes the button a default button of its window: drawn in the bold font (1) and
    // hearing the Enter key its window leaves unhandled.
    void SetDefault();
    bool IsDefault() const noexcept { return HasOption(IsDefaultButton); }
    bool HasOption(Option option) const noexcept { return Flags().HasOption(option); }
    void SetOption(Option option, bool on) noexcept { Flags().SetOption(option, on); }

    // The colour number of the highlight of a button without background.
    int32_t highlightColorIndex = 1;
    // The click, with the button and the click position.
    YEvent<YOnClickParams> onButtonClick;

protected:
    // The Enter key's press and release as both the focused button and a default button
    // take them; 0 for other events.
    int32_t HandleEnter(const YControlEvent& event);

private:
    void Unlink() noexcept;

    YContent m_switchedContent;
    int32_t m_modalValue = 0;
    YValueHolder<bool> m_switched{false};
    std::function<bool()> m_readSwitched;
    std::function<void(bool)> m_writeSwitched;
    int32_t* m_groupValue = nullptr;
    int32_t m_switchedValue = 0;
    int32_t m_unswitchedValue = -1;
    YButton* m_nextInGroup = nullptr;
    int32_t m_icon = -1;
    int32_t m_switchedIcon = -1;
    int32_t m_standardKind = -1;
};

// A button that clicks on the press and again while held, each interval 90 % of the
// last (at least the minimal interval).
class YRepeaterButton : public YButton
{
public:
    YRepeaterButton(YControl* parent, const YString& name, const YContent& content);

    void OnMousePress(int32_t x, int32_t y) override { OnPress(x, y); }
    void OnMouseRelease(int32_t x, int32_t y) override { OnRelease(x, y); }
    void OnKeyPress(int32_t x, int32_t y) override { OnPress(x, y); }
    void OnKeyRelease(int32_t x, int32_t y) override { OnRelease(x, y); }
    void OnTimer() override;

    int32_t currentInterval = 0;
    int32_t minimalInterval = 40;
    int32_t initialInterval = 200;

private:
    void OnPress(int32_t x, int32_t y);
    void OnRelease(int32_t x, int32_t y);
};

// A large button of one styled-text row: an icon, a bold title and a description.
class YButtonWithInfo : public YButton
{
public:
    // Icon -1 shows none.
    YButtonWithInfo(YControl* parent, const YString& name, const YString& title,
                    const YString& description, int32_t icon);
};
