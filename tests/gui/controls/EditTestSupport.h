#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/YStyle.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPopupMenu.h"
#include "gui/controls/YScrollBar.h"
#include "platform/YWinConstants.h"
#include "services/YClipboard.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

// A fake font whose "i" is narrow, "m" wide and "W" wider than any edit of the tests, so
// that counting characters and measuring pixels give different answers.
class VariedFont : public FakeFont
{
public:
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        FakeFont::RenderGlyph(character, glyph);
        if (character == 'i')
            glyph->advanceX = 2;
        else if (character == 'm')
            glyph->advanceX = 8;
        else if (character == 'W' && wideW)
            glyph->advanceX = 200;
    }
    // Whether "W" is wider than any edit (the keyboard's tests want a plain key).
    bool wideW = true;
};

// The flat style with the fonts and the text colour an edit needs: the varied font for
// every font but italic, whose glyphs are one pixel wide bars.
class EditStyle : public FlatStyle
{
public:
    EditStyle() { italic.maskWidth = 1; }
    YFont* GetFont(int32_t id, YControl*, YDrawState) override
    {
        return id == YStdFontItalic ? &italic : &font;
    }
    YColor GetColor(int32_t, YControl*, YDrawState) override { return TextColour; }
    // Scroll bars 10 pixels across.
    void GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height) override
    {
        FlatStyle::GetDefaultControlSize(control, width, height);
        if (auto* bar = dynamic_cast<YScrollBar*>(control))
            (bar->IsHorizontal() ? height : width) = BarWidth;
    }
    static constexpr int32_t BarWidth = 10;
    // The bars' thumbs, measured from the bar's ends, in the thumb colour; the mouse goes
    // to the bar without arrows.
    void DrawControl(YControl* control, YDrawer& drawer) override
    {
        FlatStyle::DrawControl(control, drawer);
        auto* bar = dynamic_cast<YScrollBar*>(control);
        if (bar == nullptr)
            return;
        bar->ComputeThumb(0, 4);
        const YSize size = bar->GetCurrentSize();
        drawer.FillRectangle(bar->IsHorizontal()
                                 ? YRectangle{bar->thumbFirst, 0, bar->thumbLast, size.height - 1}
                                 : YRectangle{0, bar->thumbFirst, size.width - 1, bar->thumbLast},
                             ThumbColour, YColorOp::Copy);
    }
    int32_t HandleScrollBarMouse(YControl* control, const YControlEvent& event) override
    {
        auto* bar = dynamic_cast<YScrollBar*>(control);
        return bar != nullptr ? bar->HandleMouse(event, 0) : 0;
    }
    static constexpr YColor ThumbColour{250, 10, 10, 255};

    static constexpr YColor TextColour{250, 250, 250, 255};
    VariedFont font;
    FakeFont italic;
};

// A menu that records what it was given and what it was shown over; the test chooses.
class MenuDouble : public YPopupMenu
{
public:
    ~MenuDouble() override
    {
        if (last == this)
            last = nullptr;
    }
    void ShowModeless(YControl* owner) override
    {
        shownOver = owner;
        last = this;
    }
    // The items as "text" or "(text)" for a disabled one, joined by blanks.
    std::string Items() const
    {
        std::string joined;
        for (const Item& item : items)
        {
            const std::string text = Ascii(item.text);
            joined += (joined.empty() ? "" : " ") + (item.enabled ? text : "(" + text + ")");
        }
        return joined;
    }
    void Choose(int32_t index) { onChosen(index); }

    YControl* shownOver = nullptr;
    static inline MenuDouble* last = nullptr;
};

// Counts change notifications.
class ChangeCounter : public YEventTarget
{
public:
    void Changed(const YOnNotifyParams&) { ++changes; }
    int32_t changes = 0;
};

// A clipboard that cannot be used.
class BrokenClipboard : public YClipboard::Backend
{
public:
    void SetData(int32_t, const void*, int32_t) override
    {
        YClipboard::Fail(YClipboard::AccessError, YString("the display is gone"));
    }
    YSharedMemoryBlock GetData(int32_t) override { return YSharedMemoryBlock(); }
    YString GetMissingText() override { return YString("the display is gone"); }
};

// A live window of 300 x 120 at (100, 100) with edits placed freely in it, the menu
// double as the menus and the errors the edits showed.
class EditTest : public LiveTest
{
protected:
    EditTest() : window(&editStyle, YSize{300, 120})
    {
        YPopupMenu::SetFactory([]() -> std::unique_ptr<YPopupMenu>
                               { return std::make_unique<MenuDouble>(); });
        YEdit::SetErrorHook([](YControl*, const YString& message)
                            { errors.push_back(Ascii(message)); });
        errors.clear();
    }
    ~EditTest() override
    {
        YPopupMenu::SetFactory(nullptr);
        YEdit::SetErrorHook(nullptr);
        YClipboard::SetBackend(nullptr);
    }

    // An edit at (10, 10) in the window's layout area, of the size, made multi-line and
    // with the "Key" button when asked; its text area starts 3 pixels in.
    YEdit* MakeEdit(const char* text, YSize size = YSize{100, 24}, bool multiLine = false,
                    bool withKeyboard = false)
    {
        auto* edit = new YEdit(&window, "Edit", YString::FromAnsi(text), withKeyboard);
        edit->SetPositionInParent(YPoint{10, 10});
        edit->StoreSize(size);
        edit->Flags().SetGrowToMinimalSize(false);
        if (multiLine)
            edit->SetOption(YEdit::MultiLineOption, true);
        edit->onChange.AddHandler(&counter, &ChangeCounter::Changed);
        return edit;
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Settle();
    }
    // The screen point of a point of the edit.
    static YPoint Screen(YEdit* edit, int32_t x, int32_t y)
    {
        return YPoint{100 + edit->GetOrigin().x + x, 100 + edit->GetOrigin().y + y};
    }
    void Click(YEdit* edit, int32_t x, int32_t y, uint32_t mods = 0)
    {
        backend->Advance(1000);
        Hold(mods, true);
        backend->MouseMove(Screen(edit, x, y));
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        Hold(mods, false);
    }
    void DoubleClick(YEdit* edit, int32_t x, int32_t y)
    {
        Click(edit, x, y);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    void Drag(YEdit* edit, YPoint from, YPoint to)
    {
        backend->Advance(1000);
        backend->MouseMove(Screen(edit, from.x, from.y));
        backend->ButtonDown(ywin::Button::Left);
        backend->MouseMove(Screen(edit, to.x, to.y));
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    void RightClick(YEdit* edit, int32_t x, int32_t y)
    {
        backend->Advance(1000);
        backend->MouseMove(Screen(edit, x, y));
        backend->ButtonDown(ywin::Button::Right);
        backend->ButtonUp(ywin::Button::Right);
        Settle();
    }
    static constexpr uint32_t Ctrl = 16;
    static constexpr uint32_t Shift = 64;
    // Held while the messages are read, as the key state is read with each of them.
    void Hold(uint32_t mods, bool down)
    {
        if ((mods & Ctrl) != 0)
            backend->SetKeyState(ywin::VK_CONTROL, down);
        if ((mods & Shift) != 0)
            backend->SetKeyState(ywin::VK_SHIFT, down);
    }
    void Key(uint32_t key, uint32_t mods = 0)
    {
        Hold(mods, true);
        backend->KeyDown(key);
        backend->KeyUp(key);
        Settle();
        Hold(mods, false);
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            backend->Char(c);
        Settle();
    }
    // The window as the screen shows it, and the green channel of one of its pixels in
    // edit coordinates: 100 on the edit's background, 154 where it is inverted.
    void Capture() { Shot(window, shown); }
    int32_t Green(YEdit* edit, int32_t x, int32_t y) const
    {
        const YPoint at{edit->GetOrigin().x + x, edit->GetOrigin().y + y};
        return shown.GetColor(at.x, at.y).green;
    }
    // The background 100 through the renderer's inversion.
    static constexpr int32_t Inverted = 154;
    // The columns of a row of the edit's text area that show inverted in the capture, as
    // "first-last" runs.
    std::string Runs(YEdit* edit, int32_t y) const
    {
        std::string runs;
        int32_t start = -1;
        const int32_t last = edit->GetSize().width - 4;
        for (int32_t x = 3; x <= last + 1; ++x)
        {
            const bool inverted = x <= last && Green(edit, x, y) == Inverted;
            if (inverted && start < 0)
                start = x;
            if (!inverted && start >= 0)
            {
                runs +=
                    (runs.empty() ? "" : " ") + std::to_string(start) + "-" + std::to_string(x - 1);
                start = -1;
            }
        }
        return runs;
    }

    EditStyle editStyle;
    ChangeCounter counter;
    LiveWindow window;
    YBitmap shown;
    static inline std::vector<std::string> errors;
};
