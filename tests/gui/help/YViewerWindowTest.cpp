#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YViewer.h"
#include "gui/help/YContextHelp.h"
#include "gui/help/YViewerWindow.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/stml/YSTML.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"
#include "tests/gui/help/HelpTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{
// The installed style, made before the windows that use it and gone after them.
struct TexturedHolder
{
    YTexturedStyle textured;
};

bool SamePicture(const YBitmap& a, const YBitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetPixels() == nullptr || b.GetPixels() == nullptr)
        return false;
    return std::equal(a.GetPixels(), a.GetPixels() + size_t(a.GetWidth()) * a.GetHeight(),
                      b.GetPixels(),
                      [](const YColor& x, const YColor& y) { return SameColor(x, y); });
}

const std::initializer_list<uint32_t> Modifiers = {ywin::VK_CONTROL, ywin::VK_MENU, ywin::VK_SHIFT};

// The help window as a user meets it: an editor window with a caption in the installed
// style, a documented control and a plain one, the pointer and the keys of the headless
// backend, and the help windows that come up handled from the loop they run.
class HelpWindowUse : protected TexturedHolder, public HelpTest
{
protected:
    HelpWindowUse()
        : editor(&unit, YSize{320, 220}, "Korvanta Editor", YCaptionTypeNormal),
          knob(&editor, "knob"), plain(&editor, "plain")
    {
        if (LoadInstalledStyle(textured))
            editor.SetStyle(&textured);
        PlaceFixed(knob, YPoint{20, 40}, YSize{100, 40});
        PlaceFixed(plain, YPoint{20, 120}, YSize{100, 40});
        editor.SetHelp("<name>Editor</name> shapes the sound.");
        knob.SetHelp("<name>Gain</name> sets the level.");
        previousHook = YControl::SetDocumentationPathHook(&AskPath);
        asked() = 0;
        module->name = "Korvanta Equalizer";
    }
    ~HelpWindowUse() override
    {
        YControl::SetDocumentationPathHook(previousHook);
        for (uint32_t key : Modifiers)
            backend->SetKeyState(key, false);
    }

    // The hidden manual command asks here for its path; answering none writes nothing.
    static int& asked()
    {
        static int count = 0;
        return count;
    }
    static void AskPath(YControl*, std::function<void(const YString& path)> chosen)
    {
        ++asked();
        chosen(YString());
    }

    // The foreground help window, or null.
    YViewerWindow* Shown() { return dynamic_cast<YViewerWindow*>(system->GetForegroundControl()); }

    // Runs the act on the help window that is to come up (a different one than the one
    // given, when given), from the loop it runs. Without mustCome, a window that never comes
    // is what the test expects.
    void WhenShown(std::function<void(YViewerWindow&)> act, YViewerWindow* other = nullptr,
                   bool mustCome = true, int tries = 200)
    {
        Later(
            [this, act, other, mustCome, tries]
            {
                YViewerWindow* window = Shown();
                if (window != nullptr && window != other)
                {
                    act(*window);
                    return;
                }
                if (tries > 0)
                {
                    WhenShown(act, other, mustCome, tries - 1);
                    return;
                }
                if (!mustCome)
                    return;
                YControl* front = system->GetForegroundControl();
                ADD_FAILURE() << "no help window came up; in front: "
                              << (front != nullptr ? Ascii(front->GetName()) : "none");
                // A dialog that runs unseen is ended, so that the test goes on.
                for (YWindow* owned : editor.GetOwnedWindows())
                    if (owned->IsModalDialog())
                        owned->Close(2);
            });
    }
    // The items of the document the window shows; -1 for a plain text.
    static int32_t ItemsOf(YViewerWindow& window)
    {
        YContent content = window.GetViewer()->text->GetContent();
        return content->document != nullptr ? content->document->GetItemCount() : -1;
    }
    // The items of the help of the control, composed and parsed apart from any window.
    static int32_t ExpectedItems(YControl& control)
    {
        YControl* helpControl = nullptr;
        YSTML reference;
        reference.SetText(YComposeContextHelp(&control, helpControl));
        return reference.GetItemCount();
    }
    static YButton* Generate(YViewerWindow& window)
    {
        for (YControl* child : window.GetChildren())
            if (child->GetName() == "Generate")
                return dynamic_cast<YButton*>(child);
        return nullptr;
    }
    // A click whose messages are all handled by the loop that runs next, so that a window it
    // opens meets the calls posted before.
    void QueueClick(YPoint screen, ywin::Button button)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(button);
        backend->ButtonUp(button);
    }
    void MoveOver(YControl& control)
    {
        backend->MouseMove(ScreenCentre(control));
        Run();
    }
    // Holds the modifiers (as real key presses), presses F1 and lets the keys go only after
    // the help that F1 brings has come and gone; the act meets the help window.
    void PressF1With(std::initializer_list<uint32_t> keys, std::function<void(YViewerWindow&)> act)
    {
        for (uint32_t key : keys)
            backend->KeyDown(key);
        Run();
        WhenShown(std::move(act));
        backend->KeyDown(ywin::VK_F1);
        Run();
        backend->KeyUp(ywin::VK_F1);
        for (uint32_t key : keys)
            backend->KeyUp(key);
        Run();
    }
    bool NothingHiddenRan()
    {
        return asked() == 0 && !std::filesystem::exists(MakerFolder() + "/Screenshots") &&
               !std::filesystem::exists(MakerFolder() + "/Documentations") && launched().empty();
    }
    void Shoot(const char* name)
    {
        YBitmap picture;
        ShotOfForeground(picture);
        EXPECT_GT(picture.GetWidth(), 0);
        WriteArtefact(picture, name);
    }

    LiveWindow editor;
    YControl knob;
    YControl plain;
    YControl::DocumentationPathHook previousHook = nullptr;
};

// F1 shows the help whatever modifiers are held; holding those of the hidden commands
// runs none of them.
TEST_F(HelpWindowUse, F1WithAnyModifiersShowsTheHelpAndRunsNothingHidden)
{
    editor.Open();
    Run();
    const struct
    {
        const char* name;
        std::initializer_list<uint32_t> keys;
    } cases[] = {
        {"F1", {}},
        {"Ctrl+F1", {ywin::VK_CONTROL}},
        {"Shift+F1", {ywin::VK_SHIFT}},
        {"Alt+F1", {ywin::VK_MENU}},
        {"Ctrl+Alt+Shift+F1", Modifiers},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32_t items = 0;
        bool shown = false;
        MoveOver(knob);
        PressF1With(c.keys,
                    [&](YViewerWindow& window)
                    {
                        shown = true;
                        items = ItemsOf(window);
                        ClickOn(*window.GetButtonRow().okButton, false);
                    });
        EXPECT_TRUE(shown);
        EXPECT_EQ(items, ExpectedItems(knob));
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_TRUE(NothingHiddenRan());
        // Typing with the keys held reaches nothing hidden either.
        for (uint32_t key : c.keys)
            backend->KeyDown(key);
        for (char16_t typed : u"hs 1?")
            if (typed != 0)
                backend->Char(typed);
        for (uint32_t key : c.keys)
            backend->KeyUp(key);
        Run();
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_TRUE(NothingHiddenRan());
    }
}

// The caption's Help button, clicked with the mouse: the help of the whole window; with
// Ctrl, Alt and Shift held it asks for the manual's path instead, and a right click saves a
// screenshot only with all three.
TEST_F(HelpWindowUse, TheCaptionHelpButtonClickedWithTheMouse)
{
    editor.Open();
    Run();
    YControl* help = FindButtonNamed(editor, "Help");
    if (help == nullptr)
        GTEST_SKIP() << "the installed style is not built";

    backend->MouseMove(ScreenCentre(*help));
    Run();
    int32_t items = 0;
    bool shown = false;
    WhenShown(
        [&](YViewerWindow& window)
        {
            shown = true;
            items = ItemsOf(window);
            Shoot("help-window-caption-button.png");
            ClickOn(*window.GetButtonRow().okButton, false);
        });
    QueueClick(ScreenCentre(*help), ywin::Button::Left);
    Run();
    EXPECT_TRUE(shown);
    // The window's own help with its page, not the help of a control in it.
    EXPECT_EQ(items, ExpectedItems(editor));
    EXPECT_NE(items, ExpectedItems(knob));
    EXPECT_TRUE(NothingHiddenRan());

    const struct
    {
        const char* name;
        std::initializer_list<uint32_t> keys;
        ywin::Button button;
        int asks;
        bool screenshot;
    } cases[] = {
        {"right click", {}, ywin::Button::Right, 0, false},
        {"right click with Ctrl and Shift",
         {ywin::VK_CONTROL, ywin::VK_SHIFT},
         ywin::Button::Right,
         0,
         false},
        {"click with Ctrl, Alt and Shift", Modifiers, ywin::Button::Left, 1, false},
        {"right click with Ctrl, Alt and Shift", Modifiers, ywin::Button::Right, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        asked() = 0;
        std::filesystem::remove_all(MakerFolder() + "/Screenshots");
        for (uint32_t key : Modifiers)
            backend->SetKeyState(key, std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end());
        bool opened = false;
        WhenShown(
            [&](YViewerWindow& window)
            {
                opened = true;
                ClickOn(*window.GetButtonRow().okButton, false);
            },
            nullptr, false);
        QueueClick(ScreenCentre(*help), c.button);
        Run();
        for (uint32_t key : Modifiers)
            backend->SetKeyState(key, false);
        Run(); // the posted call finds no help window
        EXPECT_FALSE(opened);
        EXPECT_EQ(asked(), c.asks);
        EXPECT_EQ(std::filesystem::exists(MakerFolder() + "/Screenshots/Equalizer00.png"),
                  c.screenshot);
    }
}

// OK has the focus when the help comes, Tab goes between the two buttons, Enter presses the
// focused one and Escape closes the window; only "View in web browser" writes and opens the
// manual.
TEST_F(HelpWindowUse, TheHelpWindowIsWorkedWithTheKeyboard)
{
    editor.Open();
    Run();
    const struct
    {
        const char* name;
        std::vector<uint32_t> keys;
        // The focus when the help comes and after each Tab.
        std::vector<std::string> focus;
        bool generates;
    } cases[] = {
        {"Escape", {ywin::VK_ESCAPE}, {"okbutton"}, false},
        {"Enter", {ywin::VK_RETURN}, {"okbutton"}, false},
        {"Tab to the browser button, Enter",
         {ywin::VK_TAB, ywin::VK_RETURN},
         {"okbutton", "Generate"},
         true},
        {"Tab, Tab back to OK, Enter",
         {ywin::VK_TAB, ywin::VK_TAB, ywin::VK_RETURN},
         {"okbutton", "Generate", "okbutton"},
         false},
    };
    const std::string manual = MakerFolder() + "/Documentations/Editor_documentation.htm";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        launched().clear();
        std::filesystem::remove_all(MakerFolder() + "/Documentations");
        std::vector<std::string> focused;
        bool shown = false;
        WhenShown(
            [&](YViewerWindow& window)
            {
                shown = true;
                focused.push_back(Ascii(window.GetFocusedControl() != nullptr
                                            ? window.GetFocusedControl()->GetName()
                                            : YString("none")));
                for (uint32_t key : c.keys)
                {
                    if (Shown() != &window)
                        break;
                    Key(key, false);
                    Settle();
                    if (key == ywin::VK_TAB)
                        focused.push_back(Ascii(window.GetFocusedControl() != nullptr
                                                    ? window.GetFocusedControl()->GetName()
                                                    : YString("none")));
                }
            });
        editor.ShowContextHelp(0, &editor);
        Run();
        ASSERT_TRUE(shown);
        EXPECT_EQ(Shown(), nullptr) << "the keys left the help window open";
        EXPECT_EQ(focused, c.focus);
        EXPECT_EQ(std::filesystem::exists(manual), c.generates);
        using Calls = std::vector<std::vector<std::string>>;
        const Calls opened = c.generates ? Calls{{"xdg-open", manual}} : Calls{};
        EXPECT_EQ(launched(), opened);
    }
}

// The help window's own browser button carries a help text: F1 over it opens a second
// help window over the first, and closing that one leaves the first as it was.
TEST_F(HelpWindowUse, F1InsideTheHelpWindowOpensASecondOneOverIt)
{
    editor.Open();
    Run();
    MoveOver(knob);
    int32_t inner = 0, outerAfter = 0, innerExpected = -2;
    YViewerWindow* outer = nullptr;
    bool innerOwnedByOuter = false;
    WhenShown(
        [&](YViewerWindow& window)
        {
            outer = &window;
            YButton* generate = Generate(window);
            ASSERT_NE(generate, nullptr);
            backend->MouseMove(ScreenCentre(*generate));
            Settle();
            WhenShown(
                [&](YViewerWindow& second)
                {
                    inner = ItemsOf(second);
                    innerExpected = ExpectedItems(*Generate(*outer));
                    innerOwnedByOuter = second.GetOwner() == outer;
                    Shoot("help-window-nested.png");
                    ClickOn(*second.GetButtonRow().okButton, false);
                },
                &window);
            backend->KeyDown(ywin::VK_F1);
            Settle();
            backend->KeyUp(ywin::VK_F1);
            Settle();
            // The second window has come and gone; the first is in front again.
            outerAfter = Shown() == &window ? ItemsOf(window) : -1;
            ClickOn(*window.GetButtonRow().okButton, false);
        });
    backend->KeyDown(ywin::VK_F1);
    Run();
    backend->KeyUp(ywin::VK_F1);
    Run();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(inner, innerExpected);
    EXPECT_TRUE(innerOwnedByOuter);
    EXPECT_EQ(outerAfter, ExpectedItems(knob));
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(NothingHiddenRan());
}

// A help text far longer than the screen: the window stays within half the work area, the
// viewer scrolls by the wheel and by its bar, and a larger window shows more of the text.
TEST_F(HelpWindowUse, AVeryLongHelpTextScrollsAndFollowsTheWindowSize)
{
    std::string longText = "<name>Long</name> starts here.";
    for (int i = 0; i < 300; ++i)
        longText += " Sentence " + std::to_string(i) + " of a long explanation of the knob.";
    knob.SetHelp(YString::FromAnsi(longText.c_str()));
    editor.Open();
    Run();
    struct
    {
        YSize window;
        int32_t page = 0, maximum = 0, first = -1, wheeled = -1, ended = -1, grownPage = 0,
                grownPosition = -1, grownMaximum = 0, grownMinimum = 0;
        bool changed = false;
        YSize grown;
    } seen;
    WhenShown(
        [&](YViewerWindow& window)
        {
            seen.window = window.GetCurrentSize();
            YScrollBar* bar = window.GetViewer()->verticalScrollBar;
            ASSERT_NE(bar, nullptr);
            seen.page = bar->GetPageSize();
            seen.maximum = bar->GetMaximum();
            seen.first = bar->GetScrollPosition();
            YBitmap before, after;
            ShotOfForeground(before);
            backend->MouseMove(ScreenCentre(*window.GetViewer()));
            for (int notch = 0; notch < 3; ++notch)
                backend->Wheel(-120);
            Settle();
            seen.wheeled = bar->GetScrollPosition();
            window.UpdateWindow();
            Settle();
            ShotOfForeground(after);
            seen.changed = !SamePicture(before, after);
            Shoot("help-window-long-scrolled.png");
            // The end of the bar: a drag of its thumb to the bottom.
            const YPoint thumbTop =
                ScreenPointOf(*bar, YPoint{bar->GetCurrentSize().width / 2,
                                           (bar->thumbFirst + bar->thumbLast) / 2});
            const YPoint bottom{thumbTop.x, ScreenCentre(*bar).y + bar->GetCurrentSize().height};
            DragAlong(thumbTop, bottom, 8);
            seen.ended = bar->GetScrollPosition();
            // The user makes the window taller.
            const YPoint at = window.GetPosition();
            backend->MoveFromOutside(system->GetWindowHandle(&window),
                                     ywin::Rect{at.x, at.y, at.x + seen.window.width + 100,
                                                at.y + seen.window.height + 150});
            Settle();
            seen.grown = window.GetCurrentSize();
            seen.grownPage = bar->GetPageSize();
            seen.grownPosition = bar->GetScrollPosition();
            seen.grownMaximum = bar->GetMaximum();
            seen.grownMinimum = bar->GetMinimum();
            Shoot("help-window-long-grown.png");
            ClickOn(*window.GetButtonRow().okButton, false);
        });
    knob.ShowContextHelp(0, &knob);
    Run();
    EXPECT_EQ(Shown(), nullptr);
    // The headless screen: 1920 by 1080 with a 40-pixel task bar.
    EXPECT_GE(seen.window.width, 400);
    EXPECT_LE(seen.window.width, 1920);
    EXPECT_LE(seen.window.height, 1040);
    EXPECT_GT(seen.maximum, seen.page) << "the text fits, nothing to scroll";
    EXPECT_EQ(seen.first, 0);
    EXPECT_GT(seen.wheeled, seen.first);
    EXPECT_TRUE(seen.changed);
    EXPECT_GT(seen.ended, seen.wheeled);
    EXPECT_LE(seen.ended, seen.maximum - seen.page + 1);
    EXPECT_GT(seen.grown.height, seen.window.height);
    EXPECT_GT(seen.grownPage, seen.page);
    // The taller page still ends at the text's end, not past it.
    EXPECT_LE(seen.grownPosition, seen.grownMaximum - seen.grownPage + 1);
}

// The editor goes while its help is up: the help window ends with it, nothing is
// generated and nothing is left on the screen.
TEST_F(HelpWindowUse, TheHelpEndsWhenTheEditorCloses)
{
    const struct
    {
        const char* name;
        bool deleted;
    } cases[] = {{"closed", false}, {"deleted", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto closing = std::make_unique<LiveWindow>(&unit, YSize{200, 120}, "Korvanta Closing",
                                                    YCaptionTypeNormal);
        closing->SetStyle(editor.GetStyle());
        closing->SetHelp("<name>Closing</name> goes away.");
        closing->Open(YPoint{400, 300});
        Run();
        bool shown = false;
        backend->MouseMove(ScreenCentre(*closing));
        Run();
        WhenShown(
            [&](YViewerWindow& window)
            {
                shown = true;
                const YLivenessToken alive = window.GetLivenessToken();
                if (c.deleted)
                    closing.reset();
                else
                    closing->CloseWindow();
                // A help window that outlives its editor would hold the request forever (one
                // that ended may have gone already).
                if (alive.IsAlive())
                    EndLoopLeftRunning(window);
            });
        backend->KeyDown(ywin::VK_F1);
        Run();
        backend->KeyUp(ywin::VK_F1);
        Run();
        EXPECT_TRUE(shown);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_TRUE(NothingHiddenRan());
        closing.reset();
        Run();
    }
}

// The editor is hidden while its help is up (the host takes it out of its window, or it hides
// itself) and shown again: the help comes back with it, and its keys and buttons still end it
// with their result. An editor closed while hidden ends its help too. A help window whose
// loop outlives what should end it fails the test and is ended by it.
TEST_F(HelpWindowUse, TheHelpComesBackWithTheEditorShownAgainAndStillEnds)
{
    const std::string manual = MakerFolder() + "/Documentations/Editor_documentation.htm";
    const struct
    {
        const char* name;
        bool showAgain;
        // What ends the help: a key, a button of the help, or none (the editor is closed).
        uint32_t key;
        bool browserButton;
        bool generates;
    } cases[] = {
        {"OK clicked", true, 0, false, false},
        {"Escape", true, ywin::VK_ESCAPE, false, false},
        {"the browser button", true, 0, true, true},
        {"the editor closed while hidden", false, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        launched().clear();
        std::filesystem::remove_all(MakerFolder() + "/Documentations");
        editor.Open();
        Run();
        struct
        {
            bool shown = false, hiddenWithTheEditor = false, back = false;
        } seen;
        WhenShown(
            [&](YViewerWindow& window)
            {
                seen.shown = true;
                const YLivenessToken alive = window.GetLivenessToken();
                editor.HideWindow();
                Settle();
                seen.hiddenWithTheEditor = !window.IsVisible();
                if (c.showAgain)
                {
                    editor.ShowWindow();
                    Settle();
                    seen.back = window.IsVisible() && window.IsWindowShown();
                    if (c.browserButton)
                    {
                        YBitmap picture;
                        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)),
                                      picture);
                        WriteArtefact(picture, "help-window-back-with-the-editor.png");
                    }
                    if (c.key != 0)
                        Key(c.key, false);
                    else
                        ClickOn(c.browserButton ? *Generate(window)
                                                : *window.GetButtonRow().okButton,
                                false);
                    Settle();
                }
                else
                {
                    editor.CloseWindow();
                }
                // One that ended may have gone already.
                if (alive.IsAlive())
                    EndLoopLeftRunning(window);
            });
        editor.ShowContextHelp(0, &editor);
        Run();
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.hiddenWithTheEditor);
        EXPECT_EQ(seen.back, c.showAgain);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(std::filesystem::exists(manual), c.generates);
        using Calls = std::vector<std::vector<std::string>>;
        const Calls opened = c.generates ? Calls{{"xdg-open", manual}} : Calls{};
        EXPECT_EQ(launched(), opened);
    }
}
} // namespace
