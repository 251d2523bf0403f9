#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/gui/controls/EditTestSupport.h"

namespace
{

// A window of two edits and a second window it owns, with an edit of its own, the way a
// settings window stands over the editor.
class FocusReturn : public EditTest
{
protected:
    FocusReturn() : other(&editStyle, YSize{160, 60}, "Other") {}
    YEdit* Place(YControl& parent, const char* name, YPoint at)
    {
        auto* edit = new YEdit(&parent, YString::FromAnsi(name), YString(), false);
        edit->SetPositionInParent(at);
        edit->StoreSize(YSize{100, 24});
        edit->Flags().SetGrowToMinimalSize(false);
        return edit;
    }
    LiveWindow other;
};

// However the owned window goes (Escape, its close box, a program closing, hiding or deleting
// it), the owner is active again and the user's typing lands in the edit that had the focus there
// before, not in the window that went.
TEST_F(FocusReturn, TypingAfterAnOwnedWindowGoesReachesTheOwnersFocusedEdit)
{
    YEdit* first = Place(window, "First", YPoint{10, 10});
    YEdit* second = Place(window, "Second", YPoint{10, 50});
    Open();
    second->SetFocus();
    Settle();
    std::unique_ptr<LiveWindow> doomed;
    const struct
    {
        const char* name;
        std::function<void(LiveWindow&)> end;
    } cases[] = {
        {"Escape", [&](LiveWindow&) { Key(ywin::VK_ESCAPE); }},
        {"the close box",
         [&](LiveWindow& w) { backend->RequestClose(system->GetWindowHandle(&w)); }},
        {"closed by the program", [](LiveWindow& w) { w.CloseWindow(); }},
        {"hidden by the program", [](LiveWindow& w) { w.HideWindow(); }},
        {"deleted", [&](LiveWindow&) { doomed.reset(); }},
    };
    std::string typed;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        doomed = std::make_unique<LiveWindow>(&editStyle, YSize{160, 60}, "Owned");
        YEdit* inner = Place(*doomed, "Inner", YPoint{10, 10});
        doomed->Open(YPoint{500, 100}, &window);
        Settle();
        inner->SetFocus();
        Settle();
        ASSERT_TRUE(doomed->IsWindowActive());
        Type(u"i");
        EXPECT_EQ(Ascii(inner->GetText()), "i");
        c.end(*doomed);
        SettleAndDispatch();
        if (doomed != nullptr)
        {
            EXPECT_FALSE(doomed->IsWindowShown());
        }
        EXPECT_TRUE(window.IsWindowActive());
        EXPECT_EQ(window.GetFocusedControl(), second);
        Type(u"x");
        typed += "x";
        EXPECT_EQ(Ascii(second->GetText()), typed);
        EXPECT_EQ(Ascii(first->GetText()), "");
        doomed.reset();
        Settle();
    }
    YBitmap picture;
    ShootWindow(window, "focus-back-in-the-owner.png", picture);

    // An owned window deleted while the user works in another leaves the keyboard there.
    doomed = std::make_unique<LiveWindow>(&editStyle, YSize{160, 60}, "Owned");
    doomed->Open(YPoint{500, 100}, &window);
    YEdit* elsewhere = Place(other, "Elsewhere", YPoint{10, 10});
    other.Open(YPoint{500, 300});
    Settle();
    elsewhere->SetFocus();
    Settle();
    ASSERT_TRUE(other.IsWindowActive());
    doomed.reset();
    SettleAndDispatch();
    EXPECT_TRUE(other.IsWindowActive());
    Type(u"e");
    EXPECT_EQ(Ascii(elsewhere->GetText()), "e");
    EXPECT_EQ(Ascii(second->GetText()), typed);
}

} // namespace
