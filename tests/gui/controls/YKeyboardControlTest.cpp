#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YKeyboardControl.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "gui/images/YContentImage.h"
#include "tests/gui/controls/EditTestSupport.h"

namespace
{

// An edit in the window with an embedded keyboard below it that types into it.
class YKeyboardControlTest : public EditTest
{
protected:
    YKeyboardControlTest() { editStyle.font.wideW = false; }
    YKeyboardControl* MakeKeyboard(YEdit* edit)
    {
        YKeyboardControl* keyboard = edit->CreateKeyboard(&window);
        keyboard->SetPositionInParent(YPoint{0, 40});
        keyboard->StoreSize(YSize{290, 70});
        keyboard->Flags().SetGrowToMinimalSize(false);
        return keyboard;
    }
    YButton* KeyOf(YKeyboardControl* keyboard, const char* name)
    {
        return dynamic_cast<YButton*>(keyboard->FindByName(YString::FromAnsi(name)));
    }
    // Clicks the keys of the text, the blank as the space bar, "<" as Backspace.
    void Press(YKeyboardControl* keyboard, const std::string& keys)
    {
        for (char key : keys)
        {
            const std::string name = key == ' '   ? "Spacebar"
                                     : key == '<' ? "BackSpace"
                                                  : std::string(1, key);
            YButton* button = KeyOf(keyboard, name.c_str());
            ASSERT_NE(nullptr, button) << name;
            button->Click();
        }
        Settle();
    }
    // An empty edit with the focus above a keyboard large enough to click every key, open.
    YKeyboardControl* OpenLarge(YEdit*& edit)
    {
        window.testSize = YSize{600, 260};
        edit = MakeEdit("");
        YKeyboardControl* keyboard = MakeKeyboard(edit);
        keyboard->StoreSize(YSize{590, 200});
        Open();
        edit->SetFocus();
        return keyboard;
    }
    // Clicks the key with the mouse, at its centre.
    void ClickKey(YKeyboardControl* keyboard, const char* name)
    {
        YControl* button = keyboard->FindByName(YString::FromAnsi(name));
        ASSERT_NE(nullptr, button) << name;
        const YPoint origin = button->GetOrigin();
        const YSize size = button->GetSize();
        backend->Advance(1000);
        backend->MouseMove(
            YPoint{100 + origin.x + size.width / 2, 100 + origin.y + size.height / 2});
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
};

// The blocks follow the filter's key groups; keys the filter refuses are disabled.
TEST_F(YKeyboardControlTest, TheBlocksFollowTheFilter)
{
    const struct
    {
        const char* name;
        const YCharFilter::Interface* filter;
        bool multiLine;
        bool letters;
        bool specials;
        bool pointEnabled;
        int32_t numbersWidth;
    } cases[] = {
        {"integer", &YCharFilter::IntegerFilter::Instance, false, false, false, false, 150},
        {"float", &YCharFilter::FloatFilter::Instance, false, false, false, true, 150},
        {"every character", &YCharFilter::AllFilter::Instance, true, true, true, true, 0},
        {"letters and digits", &YCharFilter::AlphaStrictFilter::Instance, false, true, false, false,
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YKeyboardControl keyboard(nullptr, "Keyboard", c.filter, c.multiLine);
        EXPECT_EQ(c.letters, keyboard.FindByName(YString("Letters")) != nullptr);
        EXPECT_EQ(c.letters, keyboard.FindByName(YString("AutoCapsLock")) != nullptr);
        EXPECT_EQ(c.specials, keyboard.FindByName(YString("SpecChar")) != nullptr);
        YControl* numbers = keyboard.FindByName(YString("Numbers"));
        ASSERT_NE(nullptr, numbers);
        EXPECT_EQ(c.numbersWidth, numbers->GetMinimalClientSize().width);
        EXPECT_EQ(c.pointEnabled, keyboard.FindByName(YString("."))->IsEnabled());
        EXPECT_EQ(c.multiLine, keyboard.FindByName(YString("Tab")) != nullptr);
        EXPECT_EQ(c.multiLine, keyboard.FindByName(YString("Enter")) != nullptr);
        EXPECT_NE(nullptr, keyboard.FindByName(YString("BackSpace")));
        if (c.filter == &YCharFilter::IntegerFilter::Instance)
        {
            EXPECT_TRUE(keyboard.FindByName(YString("-"))->IsEnabled());
        }
    }
    // Without a filter every block is there.
    YKeyboardControl all(nullptr, "Keyboard", nullptr, false);
    EXPECT_NE(nullptr, all.FindByName(YString("Letters")));
    EXPECT_NE(nullptr, all.FindByName(YString("SpecChar")));
    EXPECT_EQ(1, all.GetCapsBox(YKeyboardControl::AutoCaps)->GetState());
}

// Automatic capitals start the text and each sentence; Caps Lock types capitals only,
// Disabled none.
TEST_F(YKeyboardControlTest, TheCapsModeDecidesTheCaseOfTypedLetters)
{
    const struct
    {
        int32_t mode;
        const char* keys;
        const char* typed;
    } cases[] = {
        {YKeyboardControl::AutoCaps, "HELLO. WORLD IS 2 BIG! OK", "Hello. World is 2 big! Ok"},
        {YKeyboardControl::AutoCaps, "AB<<CD", "Cd"},
        {YKeyboardControl::CapsLock, "HELLO. WORLD", "HELLO. WORLD"},
        {YKeyboardControl::NoCaps, "HELLO. WORLD", "hello. world"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        YEdit* edit = MakeEdit("");
        YKeyboardControl* keyboard = MakeKeyboard(edit);
        Open();
        keyboard->SetCapsMode(c.mode);
        EXPECT_EQ(1, keyboard->GetCapsBox(c.mode)->GetState());
        EXPECT_EQ(0, keyboard->GetCapsBox((c.mode + 1) % 3)->GetState());
        Press(keyboard, c.keys);
        EXPECT_EQ(c.typed, Ascii(edit->GetText()));
        delete keyboard;
        delete edit;
    }
}

// The keys answer the mouse: a sentence typed by clicks, with automatic capitals.
TEST_F(YKeyboardControlTest, ClickedKeysTypeASentence)
{
    YEdit* edit = nullptr;
    YKeyboardControl* keyboard = OpenLarge(edit);
    for (const char* key : {"H", "I", ".", "Spacebar", "O", "K"})
        ClickKey(keyboard, key);
    EXPECT_EQ("Hi. Ok", Ascii(edit->GetText()));
    EXPECT_TRUE(edit->IsFocused());
    Capture();
    WriteArtefact(shown, "edit-keyboard-clicked.png");
}

// Tab on a multi-line edit's keyboard inserts a tab; Enter a newline.
TEST_F(YKeyboardControlTest, TabAndEnterTypeIntoAMultiLineEdit)
{
    YEdit* edit = MakeEdit("", YSize{100, 30}, true);
    YKeyboardControl* keyboard = MakeKeyboard(edit);
    Open();
    Press(keyboard, "A");
    KeyOf(keyboard, "Tab")->Click();
    KeyOf(keyboard, "Enter")->Click();
    Press(keyboard, "B");
    KeyOf(keyboard, "Delete")->Click();
    Settle();
    EXPECT_EQ(u"A\t\nb", Chars(edit->GetText()));
}

// The keyboard window covers the edit with a copy of it; Close copies the text back with
// one notification, and Key builds a fresh window from the edit's text.
TEST_F(YKeyboardControlTest, TheKeyboardWindowEditsACopyAndClosingCopiesItBack)
{
    YEdit* edit = MakeEdit("Hi", YSize{100, 24}, false, true);
    edit->SetMaxLength(8);
    Open();
    ASSERT_NE(nullptr, edit->GetKeyButton());
    edit->GetKeyButton()->Click();
    Settle();
    YKeyboardWindow* opened = edit->GetKeyboardWindow();
    ASSERT_NE(nullptr, opened);
    EXPECT_TRUE(opened->IsVisible());
    YEdit* copy = opened->GetEdit();
    EXPECT_EQ("Hi", Ascii(copy->GetText()));
    EXPECT_EQ(8, copy->GetMaxLength());
    EXPECT_TRUE(copy->IsFocused());
    copy->SetCursorPos(2);
    Press(opened->GetKeyboard(), " THERE");
    EXPECT_EQ("Hi there", Ascii(copy->GetText()));
    EXPECT_EQ("Hi", Ascii(edit->GetText()));
    YBitmap picture;
    ImageToBitmap(
        backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(opened)),
        picture);
    EXPECT_FALSE(picture.IsEmpty());
    WriteArtefact(picture, "edit-keyboard-window.png");
    counter.changes = 0;
    opened->GetCloseButton()->Click();
    Settle();
    EXPECT_FALSE(opened->IsVisible());
    EXPECT_EQ("Hi there", Ascii(edit->GetText()));
    EXPECT_EQ(1, counter.changes);

    edit->SetText(YString("Fresh"));
    edit->GetKeyButton()->Click();
    Settle();
    EXPECT_NE(nullptr, edit->GetKeyboardWindow());
    EXPECT_EQ("Fresh", Ascii(edit->GetKeyboardWindow()->GetEdit()->GetText()));
}

// A keyboard window for an edit at the screen's right edge stays inside the work area.
TEST_F(YKeyboardControlTest, TheKeyboardWindowStaysInsideTheWorkArea)
{
    YEdit* edit = MakeEdit("", YSize{90, 24}, false, true);
    edit->SetPositionInParent(YPoint{200, 10});
    window.Open(YPoint{1900 - 300, 100});
    Settle();
    edit->OpenKeyboardWindow();
    Settle();
    YKeyboardWindow* opened = edit->GetKeyboardWindow();
    const YRectangle work = edit->GetScreenWorkArea();
    const YPoint at = opened->GetPosition();
    EXPECT_EQ(work.right, at.x + opened->GetSize().width - 1);
    EXPECT_GE(at.x, work.left);
    EXPECT_EQ(edit->GetScreenOrigin().y, at.y);
}

// A keyboard window that outlives its edit copies nothing back when it closes.
TEST_F(YKeyboardControlTest, AKeyboardWindowWhoseEditWentCopiesNothing)
{
    YEdit* edit = MakeEdit("text", YSize{100, 24}, false, true);
    edit->SetOwnsKeyboardWindow(false);
    Open();
    edit->OpenKeyboardWindow();
    Settle();
    std::unique_ptr<YKeyboardWindow> opened(edit->GetKeyboardWindow());
    delete edit;
    Settle();
    opened->GetCloseButton()->Click();
    Settle();
    EXPECT_FALSE(opened->IsVisible());
}

// The caps-mode boxes are one exclusive group: a click on one checks it and clears the
// others, a click on the checked one keeps it, and the typed letters follow.
TEST_F(YKeyboardControlTest, ClickedCapsBoxesSwitchTheModeAsOneGroup)
{
    YEdit* edit = nullptr;
    YKeyboardControl* keyboard = OpenLarge(edit);
    const YCheckBoxGroup& group = keyboard->GetCapsModeGroup();
    ASSERT_EQ(3, group.members.Count());
    EXPECT_EQ(keyboard->GetCapsBox(YKeyboardControl::AutoCaps), group.current);
    const struct
    {
        const char* box;
        int32_t mode;
        bool autoCaps;
        bool capsLock;
        const char* keys;
        const char* typed;
    } steps[] = {
        {"CapsLock", YKeyboardControl::CapsLock, false, true, "AB", "AB"},
        {"CapsLock", YKeyboardControl::CapsLock, false, true, "C", "ABC"},
        {"NoCapsLock", YKeyboardControl::NoCaps, false, false, "DE", "ABCde"},
        {"AutoCapsLock", YKeyboardControl::AutoCaps, true, false, "F.G", "ABCdef.G"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.box);
        ClickKey(keyboard, step.box);
        for (int32_t mode = 0; mode < 3; ++mode)
            EXPECT_EQ(mode == step.mode ? 1 : 0, keyboard->GetCapsBox(mode)->GetState()) << mode;
        EXPECT_EQ(keyboard->GetCapsBox(step.mode), group.current);
        EXPECT_EQ(step.autoCaps, keyboard->IsAutoCaps());
        EXPECT_EQ(step.capsLock, keyboard->IsCapsLock());
        for (const char* key = step.keys; *key != 0; ++key)
            ClickKey(keyboard, std::string(1, *key).c_str());
        EXPECT_EQ(step.typed, Ascii(edit->GetText()));
    }
    Capture();
    WriteArtefact(shown, "edit-keyboard-caps-modes.png");
}

// Character keys show their character as a one-line text in the large font; the editing
// keys their words, Backspace and Enter beside their arrow masks, and the edit's Key
// button its keyboard symbol.
TEST_F(YKeyboardControlTest, KeysShowTheirCharactersAndIcons)
{
    YKeyboardControl keyboard(nullptr, "Keyboard", nullptr, true);
    for (const char* name : {"Q", "7", ".", "~"})
    {
        SCOPED_TRACE(name);
        YButton* key = KeyOf(&keyboard, name);
        ASSERT_NE(nullptr, key);
        const YContent content = key->GetContent();
        EXPECT_EQ(name, Ascii(content.GetText()));
        EXPECT_EQ(24, content->textFlags);
        EXPECT_EQ(YStdFontLarge1, content->font);
        EXPECT_EQ(0, content->flags & YContentData::HasImage);
    }
    EXPECT_EQ("", Ascii(KeyOf(&keyboard, "Spacebar")->GetContent().GetText()));
    const struct
    {
        const char* name;
        const char* text;
        const uint8_t* mask;
    } icons[] = {
        {"BackSpace", "Backspace", YLeftArrowMask},
        {"Enter", "Enter", YEnterArrowMask},
        {"Delete", "Delete", nullptr},
        {"Tab", "Tab", nullptr},
    };
    for (const auto& icon : icons)
    {
        SCOPED_TRACE(icon.name);
        const YContent content = KeyOf(&keyboard, icon.name)->GetContent();
        EXPECT_EQ(icon.text, Ascii(content.GetText()));
        ASSERT_EQ(icon.mask != nullptr, (content->flags & YContentData::HasImage) != 0);
        if (icon.mask == nullptr)
            continue;
        YAlphaMask expected;
        expected.LoadFromMemory(icon.mask, YBuiltInAlphaMaskBytes);
        const auto* shown =
            static_cast<YAlphaMask*>(YContentImage::PictureOf(content->image.bitmap));
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(expected.GetWidth(), shown->GetWidth());
        EXPECT_EQ(expected.GetHeight(), shown->GetHeight());
        EXPECT_EQ(YContentData::BitmapObject, content->imageKind);
    }
    YEdit* edit = MakeEdit("", YSize{100, 24}, false, true);
    const YContent key = edit->GetKeyButton()->GetContent();
    YAlphaMask symbol;
    symbol.LoadFromMemory(YKeyboardSymbolMask, YBuiltInAlphaMaskBytes);
    const auto* shown = static_cast<YAlphaMask*>(YContentImage::PictureOf(key->image.bitmap));
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(symbol.GetWidth(), shown->GetWidth());
    EXPECT_EQ(symbol.GetCoverage(symbol.GetWidth() / 2, symbol.GetHeight() / 2),
              shown->GetCoverage(symbol.GetWidth() / 2, symbol.GetHeight() / 2));
}

// A key's shortcut is the key that types its character: letters, digits, the space and
// the editing keys have one and click their button; a character whose code names another
// key (". " is Delete's code, "-" Insert's, "%" Left's, "(" Down's) has none, so that
// those keys never type it.
TEST_F(YKeyboardControlTest, ShortcutsAreTheKeysThatTypeTheCharacters)
{
    YEdit* edit = MakeEdit("");
    YKeyboardControl* keyboard = MakeKeyboard(edit);
    Open();
    const struct
    {
        const char* name;
        uint32_t key;
        bool shortcut;
    } cases[] = {
        {"Q", 'Q', true},
        {"7", '7', true},
        {"Spacebar", ywin::VK_SPACE, true},
        {"BackSpace", ywin::VK_BACK, true},
        {"Delete", ywin::VK_DELETE, true},
        {".", ywin::VK_DELETE, false},
        {"-", ywin::VK_INSERT, false},
        {"%", ywin::VK_LEFT, false},
        {"(", ywin::VK_DOWN, false},
        {"$", ywin::VK_HOME, false},
        {"!", ywin::VK_PRIOR, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YButton* key = KeyOf(keyboard, c.name);
        ASSERT_NE(nullptr, key);
        YOnKeyboardShortcutParams record;
        record.keyCode = c.key;
        EXPECT_EQ(c.shortcut, key->shortcuts.HasShortcut(record));
        // With a modifier held the key is the editor's, not the keyboard's.
        record.modifiers = Ctrl;
        EXPECT_FALSE(key->shortcuts.HasShortcut(record));
    }
    // A key press offered to the button clicks it.
    YControlEvent press;
    press.code = YControlEvent::KeyPress;
    press.key = 'Q';
    EXPECT_EQ(1, KeyOf(keyboard, "Q")->DispatchEvent(press));
    press.key = ywin::VK_DELETE;
    EXPECT_EQ(0, KeyOf(keyboard, ".")->DispatchEvent(press));
    Settle();
    EXPECT_EQ("Q", Ascii(edit->GetText()));
}

} // namespace
