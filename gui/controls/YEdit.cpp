/*
 * Implements a text edit: the text, its cursor and selection, the split into lines, the scroll
 * bars and an optional on-screen keyboard. Positions count UTF-16 units and are kept off the
 * middle of a surrogate pair where the text is cut or edited. A text change goes through
 * UpdateLines, which rebuilds the line table and then sets the scroll bars; cursor line, hit
 * testing and scrolling read that table. Methods take the tree lock and call one another while
 * holding it, so they depend on the lock being re-entrant.
 */
#include "gui/controls/YEdit.h"

#include <algorithm>
#include <atomic>

#include "foundation/YDebugLog.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "foundation/YUnicode.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YKeyboardControl.h"
#include "gui/controls/YScrollBar.h"
#include "gui/fonts/YFont.h"
#include "gui/help/YHelpTexts.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/state/YControlState.h"
#include "services/YXMLItem.h"

namespace
{
void LogError(YControl*, const YString& message)
{
    YDebugLog(message);
}

// Shared by all edits and never null: it starts as LogError, and SetErrorHook puts LogError back
// when given null. ShowError can therefore call it without a test.
std::atomic<YEdit::ErrorHook> s_errorHook{&LogError};

int32_t ReadInteger(const YString& text)
{
    // Clamped before the cast, so that a parsed 3000000000 becomes 2147483647 and not a negative
    // number.
    const int64_t value = YStringConversion::StringToInteger(text);
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

void YEdit::SetErrorHook(ErrorHook hook) noexcept
{
    s_errorHook.store(hook != nullptr ? hook : &LogError);
}

void YEdit::ShowError(YControl* over, const YString& message)
{
    s_errorHook.load()(over, message);
}

YEdit::YEdit(YControl* parent, const YString& name, const YString& text, bool withKeyboard)
    : YControl(parent, name), m_text(text)
{
    Flags().SetOption(WrapLinesOption, true);
    Flags().SetOption(ClipboardOption, true);
    Flags().SetHoverLook(true);
    SetControlType(YControlTypeEdit);
    SetLayoutRatio(YPoint{GetLayoutRatio().x, 0});
    // Both bars exist from the start, hidden, even in a single-line edit. Later code shows or
    // hides them and uses the pointers without a null test.
    m_verticalScrollBar = new YScrollBar(this, "VScrollBar", 2, 0, 100, 0, 10, 1);
    m_horizontalScrollBar = new YScrollBar(this, "HScrollBar", 1, 0, 100, 0, 10, 1);
    for (YScrollBar* bar : {m_verticalScrollBar, m_horizontalScrollBar})
    {
        bar->onChange.AddHandler(this, &YEdit::OnScrollBarsChanged);
        bar->SetVisible(false);
        // The text and the view set the bars: their own stored range would be stale.
        bar->Flags().SetEnableSaveState(false);
    }
    (new YLayoutRight(this))->AddControl(m_verticalScrollBar);
    (new YLayoutBottom(this))->AddControl(m_horizontalScrollBar);
    SetDefaultSizeFromStyle();
    if (withKeyboard)
    {
        // Mask, icon and button content are built in this order because each is made from a
        // pointer to the one before. The edit keeps the mask and the icon in its own members.
        m_keyMask = std::make_unique<YAlphaMask>();
        m_keyMask->LoadFromMemory(YKeyboardSymbolMask, YBuiltInAlphaMaskBytes);
        m_keyIcon = std::make_unique<YContentImage>(m_keyMask.get());
        m_keyButton =
            new YButton(this, "Key", YContent::FromTintedImage(m_keyIcon.get(), YStdColorText, 0));
        m_keyButton->SetControlType(YControlTypeNoBackground);
        // The button stays out of the tab order, so tabbing does not stop at it.
        m_keyButton->Flags().SetTabStop(false);
        m_keyButton->onButtonClick.AddHandler(this, &YEdit::OnKeyButton);
        (new YLayoutRight(this))->AddControl(m_keyButton);
    }
}

YEdit::~YEdit()
{
    // Without the ownership flag the window is left alone, whatever the pointer holds.
    if (m_ownsKeyboardWindow)
        delete m_keyboardWindow;
}

YMultiLineEdit::YMultiLineEdit(YControl* parent, const YString& name, const YString& text,
                               bool withKeyboard)
    : YEdit(parent, name, text, withKeyboard)
{
    SetOption(MultiLineOption, true);
}

// --- Options

void YEdit::SetOption(Option option, bool on)
{
    // Setting an option to the value it already has does nothing, except for MultiLineOption,
    // which still refreshes the scroll bars. Lines are split again only in a live window; before
    // that, UpdateVisibleRect does it when the control is laid out.
    YTreeLocker lock(this, YERWLock::Write);
    const bool changed = HasOption(option) != on;
    Flags().SetOption(option, on);
    if (!changed && option != MultiLineOption)
        return;
    const bool live = GetRoot()->Flags().WindowLive();
    if (changed && (option == WrapLinesOption || option == MultiLineOption) && live)
        UpdateLines();
    if (option == MultiLineOption)
        UpdateScrollBars();
    // The clipboard and read-only options cause no repaint.
    if (changed && option != ClipboardOption && option != ReadOnlyOption)
        Invalidate();
}

// --- Text, cursor and selection

YString YEdit::GetText() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_text;
}

YString YEdit::GetDisplayText() const
{
    // Gives one mask character for each UTF-16 unit, so that an index measured in the shown text
    // is also valid in m_text: with '*' as mask, "abc" shows as "***", and a surrogate pair shows
    // as two. A multi-line edit is not masked.
    YTreeLocker lock(this, YERWLock::Read);
    if (m_showChar == 0 || IsMultiLine() || m_text.IsEmpty())
        return m_text;
    YString shown;
    shown.Reserve(m_text.Length());
    const YString one = YString::FromChar(m_showChar);
    for (int32_t i = 0; i < m_text.Length(); ++i)
        shown.Append(one);
    return shown;
}

void YEdit::SetText(const YString& text)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Only an exactly equal text is no change: a text that differs in case or
    // accents is a correction the user meant.
    if (text == m_text)
        return;
    m_text = text;
    m_pendingHigh = 0;
    // Setting the cursor to its own position clamps it to the new text: a cursor at 8 moves to 5
    // when the new text has 5 units. This comes before ClearSelection, which takes the anchor from
    // the cursor. No change notification is sent from here; RestoreState, for one, sends its own.
    SetCursorPos(m_cursor);
    UpdateLines();
    ClearSelection();
    Invalidate();
}

int32_t YEdit::GetCursorPos() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_cursor;
}

// Moves a position that falls between the halves of a surrogate pair to one side of it. With a
// pair in units 1 and 2, position 2 becomes 3 going forward and 1 going back; other positions come
// back unchanged.
int32_t YEdit::Aligned(int32_t position, bool forward) const
{
    if (position > 0 && position < TextLength() && YIsLowSurrogate(m_text.CharAt(position)) &&
        YIsHighSurrogate(m_text.CharAt(position - 1)))
        return forward ? position + 1 : position - 1;
    return position;
}

// The step for moving back over one character: 2 for a surrogate pair, otherwise 1. Position 0
// also gives 1, so a caller has to check for the start of the text itself.
int32_t YEdit::UnitsBefore(int32_t position) const
{
    return position >= 2 && YIsLowSurrogate(m_text.CharAt(position - 1)) &&
                   YIsHighSurrogate(m_text.CharAt(position - 2))
               ? 2
               : 1;
}

int32_t YEdit::UnitsAt(int32_t position) const
{
    return YCharacterUnits(m_text, position, TextLength());
}

// Shortens a count that would cut a surrogate pair in two. For a letter followed by a pair, a
// count of 2 from the start becomes 1, while 3 takes the whole text and stays.
int32_t YEdit::WholeCharacters(const YString& text, int32_t start, int32_t count)
{
    if (count > 0 && start + count < text.Length() && YIsLowSurrogate(text.CharAt(start + count)) &&
        YIsHighSurrogate(text.CharAt(start + count - 1)))
        return count - 1;
    return count;
}

void YEdit::SetCursorPos(int32_t position)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Any number is accepted: it is held between 0 and the text length, then moved back to the
    // start of a pair if it would split one. The selection is not changed.
    position = Aligned(std::clamp(position, 0, TextLength()), false);
    if (position == m_cursor)
        return;
    m_cursor = position;
    Invalidate();
}

int32_t YEdit::GetSelectionAnchor() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_selectionAnchor;
}

int32_t YEdit::GetSelectionEnd() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_selectionEnd;
}

// Turns the two ends, which may be in either order, into a first and an inclusive last index.
// Anchor 5 and end 2 in a text of ten units give 2 and 4. In an empty text both results are
// negative.
void YEdit::GetSelection(int32_t& first, int32_t& last) const
{
    YTreeLocker lock(this, YERWLock::Read);
    first = std::min(std::min(m_selectionAnchor, m_selectionEnd), TextLength() - 1);
    last = std::min(std::max(m_selectionAnchor, m_selectionEnd) - 1, TextLength() - 1);
}

// Returns false when there is no selection, which a negative m_selectionEnd marks. A true result
// can still come with a negative first, for instance in an empty text, so callers test it before
// they index the text.
bool YEdit::SelectionBounds(int32_t& first, int32_t& last) const
{
    if (m_selectionEnd < 0)
        return false;
    GetSelection(first, last);
    if (first < 0)
        return true;
    // Ends given from outside (XML, a caller) may split a surrogate pair.
    first = Aligned(first, false);
    // Last is inclusive, so the position after it is aligned and then stepped back. With a pair in
    // units 1 and 2, a selection of units 0 to 1 grows to 0 to 2.
    last = std::min(Aligned(last + 1, true), TextLength()) - 1;
    return true;
}

void YEdit::SetSelection(int32_t anchor, int32_t end)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (anchor == m_selectionAnchor && end == m_selectionEnd)
        return;
    // The ends are stored as given, without clamping; GetSelection and SelectionBounds fit them to
    // the text when they are read.
    m_selectionAnchor = anchor;
    m_selectionEnd = end;
    Invalidate();
}

void YEdit::ClearSelection()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_selectionEnd != -1)
        Invalidate();
    m_selectionEnd = -1;
    // The anchor follows the cursor, so that a later ExtendSelection starts from here: cleared at
    // 3 and extended with the cursor at 6, units 3 to 5 are selected.
    m_selectionAnchor = m_cursor;
}

void YEdit::ExtendSelection()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_selectionEnd == m_cursor)
        return;
    m_selectionEnd = m_cursor;
    Invalidate();
}

int32_t YEdit::GetMaxLength() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_maxLength;
}

void YEdit::SetMaxLength(int32_t length)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (length == m_maxLength)
        return;
    m_maxLength = length;
    // A negative length means no limit. Text that is already too long is cut at once, one unit
    // shorter than the limit if the cut would split a surrogate pair.
    if (length >= 0 && TextLength() > length)
        SetText(m_text.Mid(0, WholeCharacters(m_text, 0, length)));
}

const YCharFilter::Interface* YEdit::GetCharFilter() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_charFilter;
}

void YEdit::SetCharFilter(const YCharFilter::Interface* filter)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Null stands for the filter that is used when nothing else is chosen, so m_charFilter does
    // not become null here. Only the pointer is kept, and filters are compared by address; a
    // filter passed in has to outlive its use by the edit.
    if (filter == nullptr)
        filter = &YCharFilter::AllFilter::Instance;
    if (filter == m_charFilter)
        return;
    m_charFilter = filter;
    UpdateDisplay();
}

char16_t YEdit::GetShowChar() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_showChar;
}

void YEdit::SetShowChar(char16_t c)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (c == m_showChar)
        return;
    m_showChar = c;
    Invalidate();
}

YString YEdit::GetHintText() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_hintText;
}

void YEdit::SetHintText(const YString& text)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_hintText = text;
    Invalidate();
}

int32_t YEdit::GetMinimalLines() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_minimalLines;
}

void YEdit::SetMinimalLines(int32_t lines)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_minimalLines = lines;
}

void YEdit::DeleteSelection()
{
    YTreeLocker lock(this, YERWLock::Write);
    int32_t first = 0;
    int32_t last = 0;
    if (!SelectionBounds(first, last))
        return;
    if (first >= 0)
    {
        const int32_t count = std::min(TextLength() - first, last - first + 1);
        if (count > 0)
            m_text.Delete(first, count);
    }
    // The cursor goes to the start of the removed range, and a negative first is clamped to 0. It
    // must move before ClearSelection, which copies it into the anchor.
    SetCursorPos(first);
    ClearSelection();
    UpdateLines();
}

void YEdit::InsertChar(char16_t c)
{
    InsertText(YString::FromChar(c));
}

// Replaces the selection, if there is one, and leaves the cursor after the new text. With units 1
// and 2 of "abcd" selected, inserting "X" first leaves "ad" with the cursor at 1, then gives "aXd"
// with the cursor at 2.
void YEdit::InsertText(const YString& units)
{
    YTreeLocker lock(this, YERWLock::Write);
    DeleteSelection();
    const int32_t at = std::min(m_cursor, TextLength());
    m_text.Insert(at, units);
    m_cursor = at + units.Length();
    m_selectionAnchor = m_cursor;
    // The lines have to be rebuilt first, because EnsureCursorVisible looks the cursor up in them.
    UpdateLines();
    EnsureCursorVisible();
    Invalidate();
    PostChange();
}

// --- Lines and scrolling

YFont* YEdit::GetEditFont() const
{
    // Null when the control has no style, so callers test the font before measuring.
    YStyle* style = GetStyle();
    return style != nullptr
               ? style->GetFont(GetFontNumber(), const_cast<YEdit*>(this), GetDrawState())
               : nullptr;
}

YRectangle YEdit::GetTextRectangle(const YRectangle& client)
{
    return client;
}

YRectangle YEdit::TextRect()
{
    return GetTextRectangle(GetClientRect());
}

int32_t YEdit::GetCursorLine() const
{
    YTreeLocker lock(this, YERWLock::Read);
    const auto count = static_cast<int32_t>(m_lines.size());
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t offset = m_cursor - m_lines[i].start;
        if (offset >= 0 && (i == count - 1 || offset <= m_lines[i].length))
            return i;
    }
    // Without lines (no text rectangle yet) the cursor is on the first line.
    return std::max(count - 1, 0);
}

// Finds the text index under a point. The horizontal scroll has two units: in a multi-line edit
// m_scrollX is a distance in pixels, in a single-line edit it is the index of the first visible
// character.
int32_t YEdit::CharIndexAt(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (IsCentered())
        return m_cursor;
    const YString shown = GetDisplayText();
    YFont* font = GetEditFont();
    const YRectangle area = TextRect();
    if (font == nullptr)
        return m_cursor;
    int32_t used = 0;
    if (IsMultiLine())
    {
        if (m_lines.empty())
            return 0;
        const int32_t height = std::max(font->LineHeight, 1);
        const int32_t line = std::clamp((m_firstLine * height - area.top + y) / height, 0,
                                        static_cast<int32_t>(m_lines.size()) - 1);
        const Line& at = m_lines[line];
        const int32_t width = x + m_scrollX - area.left;
        return at.start +
               (width < 0 ? 0 : font->GetCharsInWidth(shown, at.start, at.length, width, used));
    }
    if (x >= area.left)
        return m_scrollX + font->GetCharsInWidth(shown, m_scrollX, -1, x - area.left, used);
    // Left of the text: the characters before the first visible one that the
    // distance reaches.
    int32_t offset = x - area.left;
    int32_t index = m_scrollX - 1;
    while (index > 0)
    {
        // Walks back one unit at a time until the widths cover the distance. With m_scrollX 4,
        // characters 6 wide and x 10 left of the area, the offset goes from -10 to -4 at index 3
        // and to 2 at index 2, which is returned.
        offset += font->GetTextWidth(shown, index, 1);
        if (offset >= 0)
            return index;
        --index;
    }
    return index;
}

int32_t YEdit::GetHorizontalScroll() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_scrollX;
}

void YEdit::SetHorizontalScroll(int32_t scroll)
{
    YTreeLocker lock(this, YERWLock::Write);
    scroll = std::max(scroll, 0);
    if (scroll == m_scrollX)
        return;
    m_scrollX = scroll;
    UpdateScrollBars();
}

int32_t YEdit::GetFirstLine() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_firstLine;
}

int32_t YEdit::GetPageLines() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_pageLines;
}

int32_t YEdit::GetLinesWidth() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_textWidth;
}

void YEdit::EnsureCursorVisible()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!IsMultiLine())
        return;
    const int32_t line = GetCursorLine();
    const int32_t before = m_firstLine;
    if (line < m_firstLine)
        m_firstLine = line;
    else if (line >= m_firstLine + m_pageLines)
        m_firstLine = line - m_pageLines + 1;
    if (m_firstLine != before)
    {
        UpdateScrollBars();
        Invalidate();
    }
    YFont* font = GetEditFont();
    if (WrapsLines() || font == nullptr || m_lines.empty())
        return;
    const YRectangle area = TextRect();
    const Line& at = m_lines[line];
    const int32_t x = font->GetTextWidth(m_text, at.start, m_cursor - at.start);
    // Both edges belong to the rectangle, hence the + 1. With a width of 100 and no scroll, a
    // cursor at 150 scrolls to 51, which puts it in the last visible column.
    const int32_t width = area.right - area.left + 1;
    if (x < m_scrollX)
        SetHorizontalScroll(x);
    else if (x >= m_scrollX + width)
        SetHorizontalScroll(x - width + 1);
}

// Rebuilds the line table. Line lengths leave out the line feed (10), and a text that ends in one
// gets an empty last line for the cursor. Unwrapped, "ab", "cd" and a line feed after each give
// start and length 0, 2, then 3, 2, then 6, 0.
void YEdit::UpdateLines()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (!IsMultiLine())
    {
        m_lines.clear();
        UpdateScrollBars();
        return;
    }
    const YString text = m_text;
    m_lines.clear();
    const YRectangle area = TextRect();
    const int32_t width = area.right - area.left + 1;
    // Without a usable width the table stays empty, so its readers have to cope with having no
    // lines.
    if (width <= 0)
        return;
    YFont* font = GetEditFont();
    const int32_t length = text.Length();
    if (!WrapsLines() || font == nullptr)
    {
        m_textWidth = 0;
        int32_t start = 0;
        while (start < length)
        {
            int32_t end = text.FindChar(10, start);
            if (end < 0)
                end = length;
            m_lines.push_back(Line{start, end - start});
            if (font != nullptr)
                m_textWidth = std::max(m_textWidth, font->GetTextWidth(text, start, end - start));
            start = end + 1;
        }
        if (length > 0 && text.CharAt(length - 1) == 10)
            m_lines.push_back(Line{length, 0});
    }
    else
    {
        int32_t start = 0;
        while (start < length)
        {
            int32_t used = 0;
            int32_t n = font->GetWrapLength(text, start, -1, width - 1, used);
            // A character wider than the rectangle still takes a line of its own.
            if (n < 1)
                n = YCharacterUnits(text, start, length);
            // Start moves on by all n units, but a space or control character that ends a wrapped
            // line is left out of its length: if "ab cd" wraps after 3 units, the lines are 0, 2
            // and 3, 2. The last line keeps a trailing space.
            const bool last = start + n >= length;
            const char16_t end = text.CharAt(start + n - 1);
            if (last)
            {
                if (end == 10)
                {
                    m_lines.push_back(Line{start, n - 1});
                    m_lines.push_back(Line{start + n, 0});
                }
                else
                    m_lines.push_back(Line{start, n});
            }
            else
                m_lines.push_back(Line{start, end < 33 ? n - 1 : n});
            start += n;
        }
    }
    if (m_lines.empty())
        m_lines.push_back(Line{0, 0});
    m_firstLine = std::max(std::min(m_firstLine, static_cast<int32_t>(m_lines.size()) - 1), 0);
    const int32_t height = font != nullptr ? std::max(font->LineHeight, 1) : 1;
    m_pageLines = (area.bottom - area.top + 1) / height;
    UpdateScrollBars();
}

void YEdit::UpdateScrollBars()
{
    YTreeLocker lock(this, YERWLock::Write);
    // A bar that came or went takes its strip from the text or gives it back: the lines
    // are laid out again for the new text rectangle (which calls back here, unchanged).
    if (ShowScrollBars() && GetRoot()->Flags().WindowLive())
    {
        UpdateDisplay();
        return;
    }
    if (!IsMultiLine())
        return;
    // A move of a bar whose notification is still queued is the user's: it is taken
    // first, so that a layout pass before the handler runs does not undo it.
    if (m_verticalScrollBar->onChange.GetQueuedCount() > 0 ||
        m_horizontalScrollBar->onChange.GetQueuedCount() > 0)
        TakeScrollBarPositions();
    if (m_horizontalScrollBar->IsVisible())
    {
        const YRectangle area = TextRect();
        m_horizontalScrollBar->SetRange(0, m_textWidth, m_scrollX, area.right - area.left, false);
        // The position is read back after the range is set, so that the edit and its bar agree on
        // the scroll.
        m_scrollX = m_horizontalScrollBar->GetScrollPosition();
    }
    const auto lastLine = static_cast<int32_t>(m_lines.size()) - 1;
    m_verticalScrollBar->SetRange(0, lastLine, m_firstLine, m_pageLines, false);
    m_firstLine = m_verticalScrollBar->GetScrollPosition();
}

bool YEdit::ShowScrollBars()
{
    const bool vertical = IsMultiLine();
    const bool horizontal = vertical && !WrapsLines();
    // The comparison has to come before the SetVisible calls, or nothing would ever count as
    // changed. The result tells UpdateScrollBars whether the text rectangle needs a new layout.
    const bool changed = m_verticalScrollBar->IsVisible() != vertical ||
                         m_horizontalScrollBar->IsVisible() != horizontal;
    m_verticalScrollBar->SetVisible(vertical);
    m_horizontalScrollBar->SetVisible(horizontal);
    return changed;
}

void YEdit::TakeScrollBarPositions()
{
    m_firstLine = m_verticalScrollBar->GetScrollPosition();
    // A hidden horizontal bar is not asked, so m_scrollX keeps its value.
    if (m_horizontalScrollBar->IsVisible())
        m_scrollX = m_horizontalScrollBar->GetScrollPosition();
}

void YEdit::OnScrollBarsChanged(const YOnNotifyParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    TakeScrollBarPositions();
    Invalidate();
}

// --- Settings, XML and the control interface

void YEdit::CopySettingsTo(YEdit& other)
{
    YTreeLocker lock(this, YERWLock::Read);
    // The text goes first, because SetText may move the cursor and clear the selection; the copied
    // values written below would otherwise be lost. The read-only option is not copied.
    other.SetText(GetText());
    YTreeLocker otherLock(&other, YERWLock::Write);
    other.SetFontNumber(GetFontNumber());
    other.Invalidate();
    other.m_cursor = m_cursor;
    other.m_selectionAnchor = m_selectionAnchor;
    other.m_selectionEnd = m_selectionEnd;
    other.m_maxLength = m_maxLength;
    other.m_charFilter = m_charFilter;
    other.m_showChar = m_showChar;
    other.m_hintText = m_hintText;
    other.m_minimalLines = m_minimalLines;
    other.SetOption(MultiLineOption, IsMultiLine());
    other.SetOption(WrapLinesOption, WrapsLines());
    other.SetOption(CenterTextOption, IsCentered());
    other.SetOption(ClipboardOption, IsClipboardEnabled());
    other.SetMinimalClientSize(GetMinimalClientSize());
}

void YEdit::LoadFromXml(YXMLItem& element)
{
    // The common attributes and the child controls are loaded before those of the edit.
    YControl::LoadFromXml(element);
    YTreeLocker lock(this, YERWLock::Write);
    const struct
    {
        const char* name;
        Option option;
    } flags[] = {{"wraplines", WrapLinesOption},
                 {"readonly", ReadOnlyOption},
                 {"multiline", MultiLineOption},
                 {"centertext", CenterTextOption}};
    for (const auto& flag : flags)
    {
        if (element.HasAttribute(YString::FromLiteral(flag.name)))
            SetOption(flag.option, ReadInteger(element.GetCachedAttribute()) != 0);
        // A read-only edit offers no keyboard.
        if (flag.option == ReadOnlyOption && m_keyButton != nullptr)
            m_keyButton->SetVisible(!IsReadOnly());
    }
    if (element.HasAttribute("maxlength"))
        SetMaxLength(ReadInteger(element.GetCachedAttribute()));
    if (element.HasAttribute("text"))
        SetText(element.GetCachedAttribute());
    // Cursor and selection are read after the text: the cursor is clamped to the text present at
    // that moment, and a changed text clears the selection.
    if (element.HasAttribute("cursorpos"))
        SetCursorPos(ReadInteger(element.GetCachedAttribute()));
    if (element.HasAttribute("showchar"))
    {
        const YString value = element.GetCachedAttribute();
        if (!value.IsEmpty())
            SetShowChar(value.CharAt(0));
    }
    int32_t anchor = m_selectionAnchor;
    int32_t end = m_selectionEnd;
    if (element.HasAttribute("selectionstart"))
        anchor = ReadInteger(element.GetCachedAttribute());
    if (element.HasAttribute("selectionend"))
        end = ReadInteger(element.GetCachedAttribute());
    SetSelection(anchor, end);
    if (element.HasAttribute("filter"))
    {
        // Case does not matter, and a name other than the two known ones selects the filter for
        // all characters. Without the attribute the present filter stays.
        const YString value = YStringConversion::ToLower(element.GetCachedAttribute());
        const YCharFilter::Interface* filter = &YCharFilter::AllFilter::Instance;
        if (value == YString("int"))
            filter = &YCharFilter::IntegerFilter::Instance;
        else if (value == YString("float"))
            filter = &YCharFilter::FloatFilter::Instance;
        SetCharFilter(filter);
    }
}

void YEdit::GetMinimalSize(int32_t&, int32_t& height)
{
    YFont* font = GetEditFont();
    // Three minimal lines in a font with line height 14 give 42; without a font the height is 0.
    // The width is left as the caller set it.
    height = m_minimalLines * (font != nullptr ? font->LineHeight : 0);
}

uint8_t YEdit::GetResizeFlags()
{
    return IsMultiLine() ? 3 : 1;
}

void YEdit::UpdateVisibleRect()
{
    // The bars the mode needs are placed with the other children.
    ShowScrollBars();
    // The base class places the children first, so that UpdateLines measures the text rectangle
    // they leave.
    YControl::UpdateVisibleRect();
    UpdateLines();
}

int32_t YEdit::GetCursor(int32_t, int32_t, YCursor*&)
{
    return YStdCursorIBeam;
}

// --- The on-screen keyboard

YKeyboardControl* YEdit::CreateKeyboard(YControl* parent)
{
    auto* keyboard = new YKeyboardControl(parent, "Keyboard", GetCharFilter(), IsMultiLine());
    keyboard->SetTarget(this);
    return keyboard;
}

void YEdit::OnKeyButton(const YOnClickParams&)
{
    OpenKeyboardWindow();
}

void YEdit::OpenKeyboardWindow()
{
    auto* window = new YKeyboardWindow(this);
    if (m_ownsKeyboardWindow)
        delete m_keyboardWindow;
    m_keyboardWindow = window;
    window->CreateWindow(this, YTranslate("Keyboard"), 1, YPoint{0, 0}, YSize{1, 1});
    window->SetCaptionType(0);
    window->UpdateDisplay();
    YControlFlags& flags = window->Flags();
    flags.SetAutoSaveState(false);
    flags.SetSwallowPresses(false);
    flags.SetMoveToScreenCenter(false);
    flags.SetCloseOnDeactivate(true);
    // The minimal sizes are worked out while automatic detection can still take part; it is
    // switched off afterwards.
    window->UpdateMinimalSizes();
    flags.SetAutoDetectMinimalSize(false);

    // Over the edit, centred on it, moved into the work area of the edit's monitor.
    const YSize size{std::max(window->GetSize().width, window->GetStoredMinimalSize().width),
                     std::max(window->GetSize().height, window->GetStoredMinimalSize().height)};
    const YPoint origin = GetScreenOrigin();
    const YRectangle work = GetScreenWorkArea();
    // An edit at x 100, 200 wide, with a window 300 wide gives 100 + 100 - 150 = 50. The left and
    // top limits are tested last, so a window larger than the work area keeps its top left corner
    // in view.
    int32_t x = origin.x + GetSize().width / 2 - size.width / 2;
    int32_t y = origin.y;
    if (x + size.width - 1 > work.right)
        x = work.right - size.width + 1;
    if (x < work.left)
        x = work.left;
    if (y + size.height - 1 > work.bottom)
        y = work.bottom - size.height + 1;
    if (y < work.top)
        y = work.top;
    window->SetWindowRectangle(YRectangle{x, y, x + size.width - 1, y + size.height - 1});
    window->GetEdit()->SetFocus();
    window->ShowModeless(this);
}

void YEdit::OnKeyboardWindowClosed()
{
    if (m_keyboardWindow == nullptr)
        return;
    // The keyboard window has an edit of its own; its text, cursor and other settings come back
    // here in one go, followed by a change notification.
    m_keyboardWindow->GetEdit()->CopySettingsTo(*this);
    PostChange();
}

bool YEdit::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::StoreState(element);
    element.SetAttribute(YString::FromLiteral("text"), m_text);
    return true;
}

void YEdit::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    // Without a stored text the present one is used, and it is still cut to the maximum length.
    YString text = element.GetAttribute(YString::FromLiteral("text"), m_text);
    if (m_maxLength >= 0 && text.Length() > m_maxLength)
        text = text.Mid(0, WholeCharacters(text, 0, m_maxLength));
    // The new text holds the cursor within it and splits its lines again; a selection
    // that still fits it stays.
    const int32_t anchor = m_selectionAnchor;
    const int32_t end = m_selectionEnd;
    SetText(text);
    const int32_t length = TextLength();
    if (end >= 0 && anchor <= length && end <= length)
        SetSelection(Aligned(anchor, false), Aligned(end, false));
    // Needed even after SetText, which returns early when the restored text equals the present
    // one. The change is sent in that case too.
    UpdateScrollBars();
    SendChange();
}

void YEdit::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::Edit);
}
