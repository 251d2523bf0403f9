/*
 * Turns mouse, keyboard, focus and timer events into cursor moves, selections and changes of the
 * text. OnEvent is the entry: it makes the mouse position relative to the control and passes keys
 * to OnKeyPress and OnKeyRelease, while printable text arrives separately as Character events for
 * TypeCharacter. Handlers move the cursor first, then extend or drop the selection, then scroll
 * the cursor into view, as the later steps build on the cursor. The display lines hold indexes
 * into the text, so they have to be split again after it changes. Clipboard access and showing the
 * context menu happen outside the lock scopes used here.
 */
#include <algorithm>

#include "foundation/YAccentTable.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "foundation/YUnicode.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YScrollBar.h"
#include "gui/fonts/YFont.h"
#include "platform/YWinConstants.h"
#include "services/YClipboard.h"

namespace
{
// Bits tested in the modifiers of a control event.
constexpr uint8_t CtrlHeld = 16;
constexpr uint8_t ShiftHeld = 64;

// Windows virtual-key codes of letters and digits equal their upper-case ASCII codes, so no
// lower-case range is needed.
bool IsLetterOrDigitKey(uint32_t key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

bool IsAsciiWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Letters and digits, accented letters by their base letter.
bool IsWordChar(char16_t c)
{
    // Units below 192 go to the ASCII test unchanged; é (233) belongs to a word if the table
    // returns a plain letter for it.
    if (c >= 192)
        c = YAccentTable::BaseOf(c);
    return IsAsciiWordChar(c);
}

// The filter takes both halves of a pair.
bool Allows(const YCharFilter::Interface* filter, const YString& units)
{
    for (int32_t i = 0; i < units.Length(); ++i)
    {
        // One refused unit refuses the whole string, so a pair never gets in by half.
        if (!filter->IsAllowed(units.CharAt(i)))
            return false;
    }
    return true;
}
} // namespace

int32_t YEdit::OnEvent(const YControlEvent& event)
{
    const YPoint origin = GetOrigin();
    const int32_t x = event.x - origin.x;
    const int32_t y = event.y - origin.y;
    const bool shift = (event.modifiers & ShiftHeld) != 0;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The cursor goes to the click first: with Shift the selection then reaches to the new
        // position, without it the old selection is dropped.
        SetCursorPos(CharIndexAt(x, y));
        FollowSelection(shift);
        return 1;
    }
    // The press is claimed, but the menu waits for the release.
    case YControlEvent::RightPress:
        return 1;
    case YControlEvent::RightRelease:
        OpenContextMenu();
        return 1;
    case YControlEvent::LeftDoubleClick:
        SelectWordAt(x, y);
        return 1;
    case YControlEvent::MouseMove:
    {
        // Only a move with the left button held drags the selection; other moves go to the base
        // class.
        if (!Flags().LeftButtonHeld())
            break;
        YTreeLocker lock(this, YERWLock::Write);
        SetCursorPos(CharIndexAt(x, y));
        ExtendSelection();
        EnsureCursorVisible();
        return 1;
    }
    case YControlEvent::Wheel:
        // The wheel scrolls a multi-line edit's lines through its bar.
        if (IsMultiLine())
            return GetVerticalScrollBar()->DispatchEvent(event);
        break;
    case YControlEvent::KeyPress:
        return OnKeyPress(event);
    case YControlEvent::KeyRelease:
        return OnKeyRelease(event);
    case YControlEvent::Character:
        TypeCharacter(static_cast<char16_t>(event.key));
        return 1;
    case YControlEvent::FocusGained:
        StartCursorBlink();
        break;
    case YControlEvent::FocusLost:
        StopCursorBlink();
        break;
    default:
        break;
    }
    // Cases that break end here, so the base class still sees focus changes after the blink has
    // been started or stopped.
    return YControl::OnEvent(event);
}

// Call it with the write lock held and after the cursor has moved, since both the selection and
// the view are taken from the new position.
void YEdit::FollowSelection(bool shift)
{
    if (shift)
        ExtendSelection();
    else
        ClearSelection();
    EnsureCursorVisible();
}

// Grows a range from the clicked position in both directions while the neighbours are word
// characters. In "one two" a double click at index 5 gives first = 4 and end = 7, one past the
// last letter. The cursor stays where the click put it.
void YEdit::SelectWordAt(int32_t x, int32_t y)
{
    YTreeLocker lock(this, YERWLock::Write);
    SetCursorPos(CharIndexAt(x, y));
    int32_t first = m_cursor;
    int32_t end = m_cursor;
    while (first > 0 && IsWordChar(m_text.CharAt(first - 1)))
        --first;
    while (end < TextLength() && IsWordChar(m_text.CharAt(end)))
        ++end;
    m_selectionAnchor = first;
    m_selectionEnd = end;
    EnsureCursorVisible();
    Invalidate();
}

// The lines are split before the view follows the cursor, because finding the cursor's line with
// the old split would use indexes of the old text. The change is posted last, when text, lines and
// selection agree again.
void YEdit::AfterUserChange()
{
    ClearSelection();
    UpdateLines();
    EnsureCursorVisible();
    Invalidate();
    PostChange();
}

// Takes one UTF-16 unit per event. A high half is only remembered in m_pendingHigh; the low half
// that follows is joined to it, and the two are checked and inserted as one character.
void YEdit::TypeCharacter(char16_t c)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (IsReadOnly())
        return;
    YString units = YString::FromChar(c);
    if (YIsHighSurrogate(c))
    {
        // Its low half follows in the next character event.
        m_pendingHigh = c;
        return;
    }
    if (YIsLowSurrogate(c))
    {
        // A low half without a remembered high half is dropped.
        if (m_pendingHigh == 0)
            return;
        units = YString::FromChar(m_pendingHigh);
        units.Append(YString::FromChar(c));
    }
    // Cleared for an ordinary character too, so that a high half left alone cannot join a low half
    // typed later.
    m_pendingHigh = 0;
    // A pair needs room for two units: with 9 units in the text and a maximum of 10, 9 + 2 = 11 is
    // refused. Control characters are refused as well; tab and line feed come in through
    // OnKeyPress instead.
    if (TextLength() + units.Length() > m_maxLength || c < 32 || !Allows(m_charFilter, units))
        return;
    InsertText(units);
}

// A case that handles its key returns 1; one that breaks leaves the key to the test at the end,
// which claims letters and digits of an editable edit and gives the rest to the base class.
int32_t YEdit::OnKeyPress(const YControlEvent& event)
{
    const bool ctrl = (event.modifiers & CtrlHeld) != 0;
    const bool shift = (event.modifiers & ShiftHeld) != 0;
    const bool readOnly = IsReadOnly();
    const bool multiLine = IsMultiLine();
    // A tab or line feed the user asks for keeps to the length and the filter as
    // typed characters do; the key is handled either way.
    auto insertControl = [this](char16_t c)
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (TextLength() < m_maxLength && m_charFilter->IsAllowed(c))
            InsertChar(c);
        return 1;
    };
    switch (event.key)
    {
    case ywin::VK_BACK:
    case ywin::VK_DELETE:
    {
        if (readOnly)
            break;
        YTreeLocker lock(this, YERWLock::Write);
        // A selection takes precedence: either key then removes just the selected characters.
        if (m_selectionEnd >= 0)
            DeleteSelection();
        else if (event.key == ywin::VK_BACK && m_cursor > 0)
        {
            // The units are counted before the cursor moves. With the cursor at 5 behind a
            // surrogate pair, units is 2, the cursor goes to 3 and units 3 and 4 are deleted.
            const int32_t units = UnitsBefore(m_cursor);
            m_cursor -= units;
            m_text.Delete(m_cursor, units);
        }
        else if (event.key == ywin::VK_DELETE && m_cursor < TextLength())
            m_text.Delete(m_cursor, UnitsAt(m_cursor));
        AfterUserChange();
        return 1;
    }
    case ywin::VK_TAB:
        if (!readOnly && ctrl)
            return insertControl(9);
        break;
    case ywin::VK_RETURN:
        if (readOnly)
            break;
        if (multiLine)
            return insertControl(10);
        // Enter in a single-line edit is used up only if somebody listens; otherwise the base
        // class gets it.
        if (enterEvent.HasHandlers())
        {
            YOnNotifyParams params;
            params.sender = this;
            enterEvent.Post(&YEventProcessor::GetGlobal(), params);
            return 1;
        }
        break;
    case ywin::VK_SPACE:
        // Claimed without inserting anything, as the space itself comes as a Character event.
        if (!readOnly)
            return 1;
        break;
    case ywin::VK_PRIOR:
    case ywin::VK_NEXT:
    case ywin::VK_UP:
    case ywin::VK_DOWN:
        if (!multiLine)
            break;
        {
            const bool page = event.key == ywin::VK_PRIOR || event.key == ywin::VK_NEXT;
            const bool up = event.key == ywin::VK_PRIOR || event.key == ywin::VK_UP;
            // The page keys move by the number of lines in a page, the arrows by one.
            MoveVertically(page ? GetPageLines() : 1, up, shift);
        }
        return 1;
    case ywin::VK_HOME:
    case ywin::VK_END:
    {
        YTreeLocker lock(this, YERWLock::Write);
        const bool home = event.key == ywin::VK_HOME;
        if (!multiLine)
            SetCursorPos(home ? 0 : TextLength());
        else if (m_lines.empty())
            return 1;
        else
        {
            // Home and End stay within the display line: one with start 10 and length 5 gives 10
            // and 15. At a boundary GetCursorLine picks the earlier line.
            const Line line = m_lines[GetCursorLine()];
            SetCursorPos(home ? line.start : line.start + line.length);
        }
        FollowSelection(shift);
        return 1;
    }
    case ywin::VK_LEFT:
    case ywin::VK_RIGHT:
    {
        YTreeLocker lock(this, YERWLock::Write);
        const bool left = event.key == ywin::VK_LEFT;
        SetCursorPos(left ? m_cursor - UnitsBefore(m_cursor) : m_cursor + UnitsAt(m_cursor));
        if (shift)
            ExtendSelection();
        else
        {
            // Without Shift an arrow key collapses a selection to its edge instead of stepping
            // from the cursor: with anchor 2 and end 5, Left goes to 2 and Right to 5, whichever
            // way it was drawn.
            if (m_selectionEnd >= 0)
            {
                SetCursorPos(left ? std::min(m_selectionAnchor, m_selectionEnd)
                                  : std::max(m_selectionAnchor, m_selectionEnd));
            }
            ClearSelection();
        }
        EnsureCursorVisible();
        return 1;
    }
    case 'A':
        if (!ctrl)
            break;
        {
            YTreeLocker lock(this, YERWLock::Write);
            // The anchor is set first, so that extending to the cursor at the text's end covers
            // everything.
            m_selectionAnchor = 0;
            SetCursorPos(TextLength());
            ExtendSelection();
            Invalidate();
        }
        return 1;
    case 'C':
        if (!ctrl || !IsClipboardEnabled())
            break;
        Copy();
        return 1;
    case 'V':
        if (!ctrl || readOnly || !IsClipboardEnabled())
            break;
        Paste();
        return 1;
    default:
        break;
    }
    // Claimed so that the base class does not act on a key whose text follows as a Character
    // event.
    if (!readOnly && IsLetterOrDigitKey(event.key))
        return 1;
    return YControl::OnEvent(event);
}

int32_t YEdit::OnKeyRelease(const YControlEvent& event)
{
    if (IsReadOnly())
        return YControl::OnEvent(event);
    switch (event.key)
    {
    case ywin::VK_BACK:
    case ywin::VK_SPACE:
    case ywin::VK_END:
    case ywin::VK_HOME:
    case ywin::VK_LEFT:
    case ywin::VK_RIGHT:
    case ywin::VK_DELETE:
        return 1;
    case ywin::VK_RETURN:
        // The same condition as for the press of Enter in an editable edit.
        if (IsMultiLine() || enterEvent.HasHandlers())
            return 1;
        break;
    case ywin::VK_UP:
    case ywin::VK_DOWN:
        if (IsMultiLine())
            return 1;
        break;
    default:
        if (IsLetterOrDigitKey(event.key))
            return 1;
        break;
    }
    return YControl::OnEvent(event);
}

void YEdit::MoveVertically(int32_t distance, bool up, bool shift)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Without lines (a text rectangle of no width) there is nowhere to go.
    if (m_lines.empty())
        return;
    const int32_t line = GetCursorLine();
    const auto last = static_cast<int32_t>(m_lines.size()) - 1;
    if (up ? line <= 0 : line >= last)
        return;
    YFont* font = GetEditFont();
    if (font == nullptr)
        return;
    const int32_t x =
        font->GetTextWidth(m_text, m_lines[line].start, m_cursor - m_lines[line].start);
    const Line target =
        m_lines[up ? std::max(line - distance, 0) : std::min(line + distance, last)];
    int32_t used = 0;
    SetCursorPos(target.start +
                 font->GetCharsInWidth(m_text, target.start, target.length, x, used));
    FollowSelection(shift);
}

// --- Clipboard and the context menu

void YEdit::Copy()
{
    YString selected;
    {
        // The lock covers only taking the text out; the clipboard and the error hook run after it
        // is released.
        YTreeLocker lock(this, YERWLock::Read);
        int32_t first = 0;
        int32_t last = 0;
        // A masked text is never given away.
        if (!SelectionBounds(first, last) || first < 0 || last < first ||
            (m_showChar != 0 && !IsMultiLine()))
            return;
        // Both bounds are inclusive: first 2 and last 4 give three units.
        selected = m_text.Mid(first, last - first + 1);
    }
    try
    {
        YClipboard::SetText(selected);
    }
    catch (const YException& failure)
    {
        ShowError(this, failure.GetMessage());
    }
}

void YEdit::Paste()
{
    YString pasted;
    try
    {
        pasted = YClipboard::GetText();
    }
    catch (const YException& failure)
    {
        // Shown with no lock held, and nothing of the edit touched after it: the error
        // window may run a loop in which the edit goes.
        ShowError(this, failure.GetMessage());
        return;
    }
    YTreeLocker lock(this, YERWLock::Write);
    // Kept to tell whether deleting the selection changed the text; if there is no room to paste,
    // the change is posted only in that case.
    const YString before = m_text;
    DeleteSelection();
    if (TextLength() >= m_maxLength)
    {
        if (!(before == m_text))
        {
            Invalidate();
            PostChange();
        }
        return;
    }
    YString kept;
    for (int32_t i = 0; i < pasted.Length();)
    {
        const char16_t c = pasted.CharAt(i);
        const int32_t count = YCharacterUnits(pasted, i, pasted.Length());
        YString units = pasted.Mid(i, count);
        i += count;
        // A lone half is no character.
        if (count == 1 && (YIsHighSurrogate(c) || YIsLowSurrogate(c)))
            continue;
        // A single-line edit turns control characters into blanks, one for each, so a carriage
        // return and line feed become two. This comes before the filter, which therefore judges
        // the blank.
        if (!IsMultiLine() && c < 33)
            units = YString(" ");
        if (Allows(m_charFilter, units))
            kept.Append(units);
    }
    // The length limit applies to what passed the filter. With room for 3 units and two letters
    // plus a pair kept, min(4, 3) = 3 would split the pair, so WholeCharacters adjusts the count.
    kept =
        kept.Mid(0, WholeCharacters(kept, 0, std::min(kept.Length(), m_maxLength - TextLength())));
    // The cursor is held to the text's length, which the deletion may have reduced.
    const int32_t at = std::min(m_cursor, TextLength());
    m_text.Insert(at, kept);
    m_cursor = at + kept.Length();
    m_selectionAnchor = m_cursor;
    UpdateLines();
    Invalidate();
    PostChange();
}

void YEdit::OpenContextMenu()
{
    std::unique_ptr<YPopupMenu> menu = YPopupMenu::Create();
    if (menu == nullptr)
        return;
    {
        YTreeLocker lock(this, YERWLock::Read);
        const bool selection = m_selectionEnd >= 0;
        const bool clipboard = IsClipboardEnabled();
        const bool editable = !IsReadOnly();
        const bool masked = m_showChar != 0 && !IsMultiLine();
        // The order of these items matters: OnContextMenuChosen identifies them by their index,
        // from 0 for Copy to 3 for Clear.
        menu->AddItem(YTranslate("Copy"), 36, selection && clipboard && !masked);
        menu->AddItem(YTranslate("Paste"), 37, editable && clipboard);
        menu->AddItem(YTranslate("Cut"), 5, editable && selection);
        menu->AddItem(YTranslate("Clear"), 28, editable && !m_text.IsEmpty());
    }
    // The menu is modeless and its choice arrives later, so the token is asked before the edit is
    // touched. A negative index is ignored.
    const YLivenessToken alive = GetLivenessToken();
    menu->onChosen = [this, alive](int32_t index)
    {
        if (alive.IsAlive() && index >= 0)
            OnContextMenuChosen(index);
    };
    // Takes ownership and destroys the menu opened before.
    m_contextMenu = std::move(menu);
    m_contextMenu->ShowModeless(this);
}

void YEdit::OnContextMenuChosen(int32_t tag)
{
    switch (tag)
    {
    case 0:
        Copy();
        break;
    case 1:
        Paste();
        break;
    case 2:
    {
        // Cut removes the selection without putting it on the clipboard.
        YTreeLocker lock(this, YERWLock::Write);
        DeleteSelection();
        ClearSelection();
        Invalidate();
        PostChange();
        break;
    }
    case 3:
        SetText(YString());
        Invalidate();
        PostChange();
        break;
    default:
        break;
    }
}

// --- Cursor blink

void YEdit::StartCursorBlink()
{
    YTreeLocker lock(this, YERWLock::Write);
    // Shown at once, so the cursor does not wait for the first timer tick.
    m_cursorShown = true;
    Invalidate();
    StartTimer(BlinkInterval);
}

void YEdit::StopCursorBlink()
{
    YTreeLocker lock(this, YERWLock::Write);
    m_cursorShown = false;
    Invalidate();
    if (Flags().TimerRunning())
        StopTimer();
}

bool YEdit::IsCursorShown() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_cursorShown;
}

void YEdit::OnTimer()
{
    {
        // The lock ends with this block, so UpdateWindow is called after its release.
        YTreeLocker lock(this, YERWLock::Write);
        m_cursorShown = !m_cursorShown;
        InvalidateRect(GetClientRect());
    }
    UpdateWindow();
}
