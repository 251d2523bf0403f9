#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/YCharFilter.h"
#include "foundation/YEvent.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YPopupMenu.h"

class YButton;
class YFont;
class YScrollBar;
class YAlphaMask;
class YContentImage;
class YKeyboardControl;
class YKeyboardWindow;

// The text-entry control: one line or many, with optional wrapping, read-only,
// centred text, a maximum length, a character filter, a show character masking a
// single-line edit and a hint text shown while it is empty and unfocused.
//
// The text is UTF-16; every index counts 16-bit units, but a surrogate pair is one
// character for the cursor, deleting, selecting, cutting and measuring, so that no
// operation leaves half of one behind. Every operation takes the window-tree lock.
class YEdit : public YControl
{
public:
    // One display line of a multi-line edit: its first character and how many it shows.
    struct Line
    {
        int32_t start = 0;
        int32_t length = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // The edit's options, one bit each of the control's option byte.
    enum Option : uint8_t
    {
        WrapLinesOption = 1,
        ReadOnlyOption = 2,
        MultiLineOption = 4,
        CenterTextOption = 8,
        ClipboardOption = 16,
    };

    // The blink's half period: the cursor shows for this long, then hides as long.
    static constexpr int32_t BlinkInterval = 200;

    // The keyboard option adds the "Key" button that opens the on-screen keyboard.
    YEdit(YControl* parent, const YString& name, const YString& text, bool withKeyboard = false);
    ~YEdit() override;

    // --- Options

    bool HasOption(Option option) const noexcept { return Flags().HasOption(option); }
    bool IsMultiLine() const noexcept { return HasOption(MultiLineOption); }
    bool IsReadOnly() const noexcept { return HasOption(ReadOnlyOption); }
    bool WrapsLines() const noexcept { return HasOption(WrapLinesOption); }
    bool IsCentered() const noexcept { return HasOption(CenterTextOption); }
    bool IsClipboardEnabled() const noexcept { return HasOption(ClipboardOption); }
    // Sets or clears an option and brings lines, scroll state and the screen up to date.
    void SetOption(Option option, bool on);

    // --- Text, cursor and selection

    YString GetText() const;
    // The text as shown: a single-line edit with a show character shows that
    // character once for each unit of a non-empty text.
    YString GetDisplayText() const;
    // An exactly equal text changes nothing; any other replaces the text, the cursor
    // is held to it, the lines are split again and the selection is cleared.
    void SetText(const YString& text);
    int32_t GetCursorPos() const;
    // Held to 0 .. text length, and off the middle of a surrogate pair.
    void SetCursorPos(int32_t position);
    // The selection's anchor and moving end; the end is -1 without a selection.
    int32_t GetSelectionAnchor() const;
    int32_t GetSelectionEnd() const;
    bool HasSelection() const { return GetSelectionEnd() >= 0; }
    // The first and last selected character, each at most text length - 1.
    void GetSelection(int32_t& first, int32_t& last) const;
    void SetSelection(int32_t anchor, int32_t end);
    void ClearSelection();
    void ExtendSelection();
    int32_t GetMaxLength() const;
    // A text longer than a maximum of 0 or more is cut to it.
    void SetMaxLength(int32_t length);
    const YCharFilter::Interface* GetCharFilter() const;
    void SetCharFilter(const YCharFilter::Interface* filter);
    char16_t GetShowChar() const;
    void SetShowChar(char16_t c);
    YString GetHintText() const;
    void SetHintText(const YString& text);
    int32_t GetMinimalLines() const;
    void SetMinimalLines(int32_t lines);

    // Removes the selected characters; the cursor goes to the first of them.
    void DeleteSelection();
    // Replaces the selection by the character at the cursor and posts the change; checks
    // neither the maximum length nor the filter.
    void InsertChar(char16_t c);

    // --- Lines and scrolling

    const std::vector<Line>& GetLines() const noexcept { return m_lines; }
    // The line holding the cursor (the earlier line at a boundary); 0 without lines.
    int32_t GetCursorLine() const;
    // The character index at a point in control coordinates.
    int32_t CharIndexAt(int32_t x, int32_t y);
    // Single-line: the first visible character; multi-line: the offset in pixels.
    int32_t GetHorizontalScroll() const;
    void SetHorizontalScroll(int32_t scroll);
    int32_t GetFirstLine() const;
    int32_t GetPageLines() const;
    // The width of the widest line of an unwrapped multi-line edit.
    int32_t GetLinesWidth() const;
    // Multi-line: scrolls the cursor's line and column into view.
    void EnsureCursorVisible();
    // Multi-line: splits the text into display lines for the text rectangle.
    void UpdateLines();
    // Shows the bars a multi-line edit needs (the horizontal one only without wrapping)
    // and gives them the lines and the widest line as their ranges.
    void UpdateScrollBars();
    // The bars' change: the first line and the horizontal offset follow them.
    void OnScrollBarsChanged(const YOnNotifyParams& change);
    YScrollBar* GetVerticalScrollBar() const noexcept { return m_verticalScrollBar; }
    YScrollBar* GetHorizontalScrollBar() const noexcept { return m_horizontalScrollBar; }

    // --- Clipboard

    // The selected text onto the clipboard; failures go to the error hook.
    void Copy();
    // The clipboard's text in place of the selection, filtered and cut to the maximum
    // length; failures go to the error hook and leave the text unchanged.
    void Paste();

    // Copies text and settings (not read-only) to another edit.
    void CopySettingsTo(YEdit& other);

    // --- Cursor blink

    void StartCursorBlink();
    void StopCursorBlink();
    bool IsCursorShown() const;

    // --- The on-screen keyboard

    // A keyboard for the edit's filter and mode that types into the edit; the caller
    // places it.
    YKeyboardControl* CreateKeyboard(YControl* parent);
    // Opens a keyboard window over the edit with a copy of it; the window replaces the
    // one opened before. The "Key" button's click.
    void OpenKeyboardWindow();
    // The window closed: its edit's text and settings come back, and the change is
    // posted.
    void OnKeyboardWindowClosed();
    YKeyboardWindow* GetKeyboardWindow() const noexcept { return m_keyboardWindow; }
    // Whether the edit deletes its keyboard windows (set at construction).
    void SetOwnsKeyboardWindow(bool owns) noexcept { m_ownsKeyboardWindow = owns; }
    // The "Key" button of an edit made with the keyboard option, else null.
    YButton* GetKeyButton() const noexcept { return m_keyButton; }

    // The font of the edit's text in its current state (null without a style).
    YFont* GetEditFont() const;
    // The context menu opened last, while it lives.
    YPopupMenu* GetContextMenu() const noexcept { return m_contextMenu.get(); }

    // --- Control interface

    void LoadFromXml(YXMLItem& element) override;
    // The text under "text"; a restore calls the change handlers at once.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override;
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    void OnTimer() override;
    // The rectangle the text is laid out in, from the client rectangle.
    virtual YRectangle GetTextRectangle(const YRectangle& client);

    // Posted with the edit as sender when Enter is pressed in a single-line edit.
    YEvent<YOnNotifyParams> enterEvent;

    // Shows a failure to the user over the edit (the error message window); the
    // default writes it to the debug log.
    using ErrorHook = void (*)(YControl* over, const YString& message);
    static void SetErrorHook(ErrorHook hook) noexcept;
    static void ShowError(YControl* over, const YString& message);

private:
    int32_t TextLength() const { return m_text.Length(); }
    // Selection bounds as the deletion and copy use them: first and last unit.
    bool SelectionBounds(int32_t& first, int32_t& last) const;
    // The position moved off the low half of a surrogate pair, toward the end when
    // forward is set.
    int32_t Aligned(int32_t position, bool forward) const;
    // The units of the character before / at the position (1 or 2).
    int32_t UnitsBefore(int32_t position) const;
    int32_t UnitsAt(int32_t position) const;
    // The count held so that it does not cut a surrogate pair of the text after start.
    static int32_t WholeCharacters(const YString& text, int32_t start, int32_t count);
    // The changes that follow every edit by the user.
    void AfterUserChange();
    // Caret follows, Shift extends the selection; then the view follows the caret.
    void FollowSelection(bool shift);
    void MoveVertically(int32_t distance, bool up, bool shift);
    void SelectWordAt(int32_t x, int32_t y);
    void TypeCharacter(char16_t c);
    // Replaces the selection by the units at the cursor, which moves behind them.
    void InsertText(const YString& units);
    void OpenContextMenu();
    void OnKeyButton(const YOnClickParams& click);
    void OnContextMenuChosen(int32_t tag);
    int32_t OnKeyPress(const YControlEvent& event);
    int32_t OnKeyRelease(const YControlEvent& event);
    YRectangle TextRect();
    // Shows or hides the bars as the mode needs them; whether one changed.
    bool ShowScrollBars();
    // The first line and the horizontal offset from the bars.
    void TakeScrollBarPositions();
    void PaintSingleLine(YDrawer& drawer, YFont* font, const YString& shown, const YRectangle& area,
                         int32_t first, int32_t last);
    void PaintMultiLine(YDrawer& drawer, YFont* font, const YString& shown, const YRectangle& area,
                        int32_t first, int32_t last);

    std::vector<Line> m_lines;
    int32_t m_cursor = 0;
    int32_t m_scrollX = 0;
    int32_t m_firstLine = 0;
    int32_t m_pageLines = 1;
    int32_t m_textWidth = 0;
    bool m_cursorShown = false;
    YString m_text;
    int32_t m_selectionAnchor = 0;
    int32_t m_selectionEnd = -1;
    int32_t m_maxLength = 2147483647;
    const YCharFilter::Interface* m_charFilter = &YCharFilter::AllFilter::Instance;
    char16_t m_showChar = 0;
    YString m_hintText;
    int32_t m_minimalLines = 1;
    // The high half of a character typed as two character events, until its low half.
    char16_t m_pendingHigh = 0;
    std::unique_ptr<YPopupMenu> m_contextMenu;
    YScrollBar* m_verticalScrollBar = nullptr;
    YScrollBar* m_horizontalScrollBar = nullptr;
    // The "Key" button's keyboard symbol.
    std::unique_ptr<YAlphaMask> m_keyMask;
    std::unique_ptr<YContentImage> m_keyIcon;
    YButton* m_keyButton = nullptr;
    YKeyboardWindow* m_keyboardWindow = nullptr;
    bool m_ownsKeyboardWindow = true;
};

// An edit made multi-line by its creators; nothing else differs.
class YMultiLineEdit : public YEdit
{
public:
    YMultiLineEdit(YControl* parent, const YString& name, const YString& text,
                   bool withKeyboard = false);
};
