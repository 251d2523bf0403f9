/*
 * Builds blocks of key buttons that type into a target control, and a window that shows them below
 * a copy of an edit. The constructor chooses the blocks by the filter's key groups and stores a
 * code in each button. A click, or the matching physical key through OnShortcut, reaches OnCharKey
 * or OnSpecialKey, and both hand events to the target through Send. The caps boxes write flags
 * that CapitalNow reads to choose a letter's case. Nothing is typed until SetTarget has named a
 * target; the window does this in its constructor, and its OnClose reports back to the edit it was
 * opened for.
 */
#include "gui/controls/YKeyboardControl.h"

#include <algorithm>

#include "foundation/YAccentTable.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "platform/YWinConstants.h"

namespace
{
constexpr uint8_t CtrlHeld = 16;

bool IsLetterOrDigit(char16_t c)
{
    // Codes from 192 up are reduced to their base character first, so an accented letter counts as
    // a letter when its base is a plain one. A character whose base lies outside the ASCII letters
    // and digits counts as neither.
    if (c >= 192)
        c = YAccentTable::BaseOf(c);
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Searches depth first: a child is compared before its own descendants, and those before the next
// sibling. Names need not be unique, so the first match in that order wins; the starting control
// itself is not compared.
YControl* FindIn(const YControl* control, const YString& name)
{
    for (YControl* child : control->GetChildren())
    {
        if (child->GetName() == name)
            return child;
        if (YControl* found = FindIn(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

YKeyboardControl::YKeyboardControl(YControl* parent, const YString& name,
                                   const YCharFilter::Interface* filter, bool multiLine)
    : YControl(parent, name)
{
    Flags().SetTabStop(false);
    m_backspaceMask.LoadFromMemory(YLeftArrowMask, YBuiltInAlphaMaskBytes);
    m_enterMask.LoadFromMemory(YEnterArrowMask, YBuiltInAlphaMaskBytes);
    m_topLayout = new YLayoutTop(this);
    m_bottomLayout = new YLayoutBottom(this);
    m_blocks = new YLayoutHorizontal(this);
    const uint8_t groups =
        filter != nullptr
            ? filter->GetKeyGroups()
            : static_cast<uint8_t>(YCharFilter::LetterKeys | YCharFilter::DigitKeys |
                                   YCharFilter::PunctuationKeys | YCharFilter::OtherKeys);
    // Hex letters alone also bring the whole letter block; AddKeyRow then disables the keys the
    // filter refuses, so the rows keep their shape.
    const bool letters = (groups & (YCharFilter::LetterKeys | YCharFilter::HexLetterKeys)) != 0;
    if (letters)
    {
        YContainer* caps = AddBlock("SpecKeys1", 0);
        new YContainer(caps, "Filler", false);
        m_capsBoxes[AutoCaps] = AddCapsBox(caps, "AutoCapsLock", " Auto Caps ", &m_autoCaps);
        m_capsBoxes[CapsLock] = AddCapsBox(caps, "CapsLock", " Caps Lock ", &m_capsLock);
        m_capsBoxes[NoCaps] = AddCapsBox(caps, "NoCapsLock", " Disabled ", &m_noCaps);
        // The first box checked is the group's choice; a later one checked is cleared
        // before it joins.
        for (YCheckBox* box : m_capsBoxes)
        {
            if (box->GetState() == 1 && m_capsModeGroup.current != nullptr)
                box->SetState(0);
            box->SetGroup(&m_capsModeGroup);
            if (box->GetState() == 1 && m_capsModeGroup.current == nullptr)
                m_capsModeGroup.current = box;
        }

        YContainer* block = AddBlock("Letters", 10);
        // The left insets of 0, 10 and 20 shift each row a little further right than the one
        // above, as on a real keyboard.
        AddKeyRow(block, "QWERTYUIOP", filter, 0, 0);
        AddKeyRow(block, "ASDFGHJKL", filter, 10, 10);
        AddKeyRow(block, "ZXCVBNM", filter, 20, 30);
        auto* spacebarRow = new YContainer(block, "SpacebarContainer", false);
        new YLayoutOccupyBorder(spacebarRow, 30, 0, 40, 0);
        // The space key has an empty label and is found by the name "Spacebar". Its code 32 is
        // both the space character and the space key's code, so it can be a character key with a
        // shortcut.
        spacebarRow->SetClientControl(
            AddKey(spacebarRow, "Spacebar", YContent::FromText(YString(), 24), 32, false, true));
        block->GetLayouts()[0]->AddControl(spacebarRow);
        AddSpacer();
    }
    if ((groups & YCharFilter::DigitKeys) != 0)
    {
        YContainer* block = AddBlock("Numbers", 3);
        for (const char* row : {"789", "456", "123", ".0-"})
            AddKeyRow(block, row, filter, 0, 0);
        // Without the letter block beside it the number block gets a minimal width of 150; its
        // minimal height is kept.
        if (!letters)
            block->SetMinimalClientSize(YSize{150, block->GetMinimalClientSize().height});
    }
    AddSpacer();
    YContainer* editing = AddBlock("SpecKeys2", 0);
    YLayout* column = editing->GetLayouts()[0];
    const auto text = [](const char* word)
    { return YContent::FromText(YTranslate(YString::FromAnsi(word)), 24); };
    const auto withIcon = [](const char* word, const YContentImage& icon)
    {
        return YContent::FromTextAndTintedImage(YTranslate(YString::FromAnsi(word)), &icon,
                                                YStdColorText, YContentData::ImageLeft);
    };
    column->AddControl(AddKey(editing, "BackSpace", withIcon("Backspace", m_backspaceIcon),
                              ywin::VK_BACK, true, true));
    column->AddControl(AddKey(editing, "Delete", text("Delete"), ywin::VK_DELETE, true, true));
    if (multiLine)
    {
        column->AddControl(AddKey(editing, "Tab", text("Tab"), ywin::VK_TAB, true, true));
        column->AddControl(
            AddKey(editing, "Enter", withIcon("Enter", m_enterIcon), ywin::VK_RETURN, true, true));
    }
    const uint8_t all =
        YCharFilter::DigitKeys | YCharFilter::PunctuationKeys | YCharFilter::OtherKeys;
    // All three groups must be present, so a filter that asks only for digits and punctuation gets
    // no such block. Without a filter the test passes, as the default groups include them.
    if ((groups & all) == all)
    {
        AddSpacer();
        YContainer* block = AddBlock("SpecChar", 0);
        for (const char* row : {"+-/*=", ".,!?:", "`@#$%", "<>()~"})
            AddKeyRow(block, row, filter, 0, 0);
    }
}

YKeyboardControl::~YKeyboardControl() = default;

// Gives each block a vertical layout as its first one. AddKeyRow, AddCapsBox and the constructor
// reach it as GetLayouts()[0], so no other layout may be created in the block before it. Only the
// horizontal ratio is set: 10 for the letters and 3 for the numbers equal the key counts of their
// widest rows, 0 is used for the others.
YContainer* YKeyboardControl::AddBlock(const char* name, int32_t ratio)
{
    auto* block = new YContainer(this, YString::FromAnsi(name), false);
    block->SetLayoutRatio(YPoint{ratio, block->GetLayoutRatio().y});
    new YLayoutVertical(block);
    m_blocks->AddControl(block);
    return block;
}

void YKeyboardControl::AddSpacer()
{
    auto* spacer = new YSpacer(this, "spacer", YSize{8, 8});
    m_blocks->AddControl(spacer);
}

// Makes one button per character of a zero-terminated string, which also names the row. The
// characters must be plain ASCII, since each char is widened directly to a char16_t.
void YKeyboardControl::AddKeyRow(YContainer* block, const char* characters,
                                 const YCharFilter::Interface* filter, int32_t left, int32_t right)
{
    auto* row = new YContainer(block, YString::FromAnsi(characters), false);
    new YLayoutOccupyBorder(row, left, 0, right, 0);
    auto* keys = new YLayoutHorizontal(row);
    for (const char* at = characters; *at != 0; ++at)
    {
        const auto c = static_cast<char16_t>(*at);
        YContent label = YContent::FromText(YString::FromChar(c), 24);
        // The content is made private before its font changes, so that the change stays with this
        // key's label.
        label.MakePrivate().font = YStdFontLarge1;
        YButton* key = AddKey(row, YString::FromChar(c), label, c, false, HasShortcutKey(c));
        keys->AddControl(key);
        // Letters are tried as written, in capitals.
        if (filter != nullptr && !filter->IsAllowed(c))
            key->Enable(false);
    }
    block->GetLayouts()[0]->AddControl(row);
}

bool YKeyboardControl::HasShortcutKey(char16_t c) noexcept
{
    // Lower-case letters must stay out: 'a' is 97, which as a key code is 1 on the numeric pad,
    // while 'A' is 65 in both roles.
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ';
}

// The code serves twice: as the property the click handler reads back, and as the key code of the
// shortcut. For a character key with a shortcut both meanings must therefore agree, which
// HasShortcutKey checks for the rows.
YButton* YKeyboardControl::AddKey(YControl* parent, const YString& name, const YContent& label,
                                  uint32_t code, bool special, bool shortcut)
{
    auto* key = new YButton(parent, name, label);
    key->Flags().SetTabStop(false);
    key->SetProperty(KeyCodeProperty, code);
    if (special)
        key->onButtonClick.AddHandler(this, &YKeyboardControl::OnSpecialKey);
    else
        key->onButtonClick.AddHandler(this, &YKeyboardControl::OnCharKey);
    if (shortcut)
    {
        // The key pressed without modifiers while nothing else took it clicks the button.
        YKeyboardShortcut entry;
        entry.keyCode = code;
        entry.target = this;
        entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&YKeyboardControl::OnShortcut);
        entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
        key->shortcuts.AddHandlerEntry(entry);
    }
    return key;
}

void YKeyboardControl::OnShortcut(const YOnKeyboardShortcutParams& key)
{
    // The record goes with the button's table, so the sender is the living button.
    auto* button = dynamic_cast<YButton*>(key.sender);
    // Going through Click gives the physical key the same path as a mouse click. The enabled test
    // keeps a character the filter refused from being typed this way.
    if (button != nullptr && button->IsEnabled())
        button->Click();
}

// The box is bound to the flag itself, so a change of its state shows up in the caps flags without
// a handler. The flag must live as long as the box.
YCheckBox* YKeyboardControl::AddCapsBox(YControl* block, const char* name, const char* label,
                                        int8_t* flag)
{
    auto* box = new YCheckBox(block, YString::FromAnsi(name),
                              YContent::FromText(YTranslate(YString::FromAnsi(label)), 24),
                              YValueHolder<int8_t>::Bound(flag));
    box->Flags().SetTabStop(false);
    block->GetLayouts()[0]->AddControl(box);
    return box;
}

void YKeyboardControl::SetCapsMode(int32_t mode)
{
    // The mode indexes the array directly, so it must be 0, 1 or 2. The boxes exist only with the
    // letter block; without them the flags are written here, CapsLock giving 0, 1, 0.
    if (YCheckBox* box = m_capsBoxes[mode])
    {
        // The group clears the other boxes and with them their flags.
        box->SetState(1);
        return;
    }
    m_autoCaps = mode == AutoCaps ? 1 : 0;
    m_capsLock = mode == CapsLock ? 1 : 0;
    m_noCaps = mode == NoCaps ? 1 : 0;
}

YControl* YKeyboardControl::FindByName(const YString& name) const
{
    return FindIn(this, name);
}

bool YKeyboardControl::CapitalNow() const
{
    const auto* edit = dynamic_cast<const YEdit*>(m_target);
    // Automatic capitals need the text before the cursor, which only an edit can give. In the
    // other cases caps lock alone decides, so the disabled mode yields small letters because its
    // flag leaves m_capsLock at 0.
    if (!m_autoCaps || edit == nullptr)
        return m_capsLock;
    const YString text = edit->GetText();
    // A typed character replaces the selection, so the text that counts ends at the selection's
    // lower end, whichever way it was drawn.
    int32_t at = edit->HasSelection()
                     ? std::min(edit->GetSelectionAnchor(), edit->GetSelectionEnd())
                     : edit->GetCursorPos();
    // A sentence starts at the text's start and after its end mark.
    for (int32_t i = std::min(at, text.Length()) - 1; i >= 0; --i)
    {
        const char16_t c = text.CharAt(i);
        if (IsLetterOrDigit(c))
            return false;
        if (c == u'.' || c == u'!' || c == u'?')
            return true;
    }
    return true;
}

// Here code is the kind of event and key the character or key code it carries. The target's
// handler runs before this returns, so callers must expect its effects at once.
void YKeyboardControl::Send(uint32_t code, uint32_t key, uint8_t modifiers)
{
    if (m_target == nullptr)
        return;
    YControlEvent event;
    event.code = code;
    const YPoint mouse = GetMousePosition();
    event.x = mouse.x;
    event.y = mouse.y;
    event.modifiers = modifiers;
    event.key = key;
    m_target->OnEvent(event);
}

void YKeyboardControl::OnCharKey(const YOnClickParams& click)
{
    const auto* key = dynamic_cast<const YControl*>(click.sender);
    if (key == nullptr)
        return;
    auto c = static_cast<char16_t>(key->GetProperty(KeyCodeProperty));
    // Keys store capitals, so a small letter is derived: 'Q' is 81 and becomes 81 - 65 + 97 = 113,
    // 'q'. A held Shift is passed on in the modifiers but does not alter the case chosen here.
    if (c >= u'A' && c <= u'Z' && !CapitalNow())
        c = static_cast<char16_t>(c - u'A' + u'a');
    Send(YControlEvent::Character, c, GetModifierKeys());
}

void YKeyboardControl::OnSpecialKey(const YOnClickParams& click)
{
    const auto* key = dynamic_cast<const YControl*>(click.sender);
    if (key == nullptr)
        return;
    const auto code = static_cast<uint32_t>(key->GetProperty(KeyCodeProperty));
    auto modifiers = GetModifierKeys();
    if (code == ywin::VK_TAB)
        modifiers = static_cast<uint8_t>(modifiers | CtrlHeld);
    // Handling the press may destroy this keyboard, for instance when the target reacts by closing
    // its window. The token is a local, so it can still be asked before Send touches a member
    // again.
    const YLivenessToken alive = GetLivenessToken();
    Send(YControlEvent::KeyPress, code, modifiers);
    if (alive.IsAlive())
        Send(YControlEvent::KeyRelease, code, modifiers);
}

// --- The keyboard window

YKeyboardWindow::YKeyboardWindow(YEdit* edit)
    : YWindow("Keyboard"), m_owner(edit), m_ownerAlive(edit->GetLivenessToken())
{
    m_keyboard = new YKeyboardControl(this, "Keyboard", edit->GetCharFilter(), edit->IsMultiLine());
    SetClientControl(m_keyboard);
    m_keyboardEdit = new YEdit(m_keyboard, "Edit", edit->GetText());
    edit->CopySettingsTo(*m_keyboardEdit);
    m_keyboard->GetTopLayout()->AddControl(m_keyboardEdit);
    m_keyboard->SetTarget(m_keyboardEdit);
    m_closeButton = new YButton(m_keyboard, "Close", YStandardButton::Close);
    m_closeButton->Flags().SetTabStop(false);
    m_closeButton->onButtonClick.AddHandler(this, &YKeyboardWindow::OnCloseButton);
    m_keyboard->GetBottomLayout()->AddControl(m_closeButton);
}

void YKeyboardWindow::OnCloseButton(const YOnClickParams&)
{
    Close(1);
}

void YKeyboardWindow::OnClose()
{
    const YLivenessToken alive = GetLivenessToken();
    YWindow::OnClose();
    // The edit may have gone while its keyboard was open (its page rebuilt).
    if (alive.IsAlive() && m_ownerAlive.IsAlive() && m_owner->GetKeyboardWindow() == this)
        m_owner->OnKeyboardWindowClosed();
}
