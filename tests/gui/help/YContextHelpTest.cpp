/*
 * Checks the context help from the composed markup up to the window the user sees and the manual
 * opened from it. Tests that show the window post a reader with EndHelpWith, bring the help up
 * with F1 or ShowContextHelp, and let Run carry out the posted call, which copies the window's
 * state into a Seen and clicks a button. Run has to come before the Seen leaves its scope, because
 * the posted call holds a reference to it. The composition itself is compared as an exact string
 * with YComposeContextHelp, using the constants below as its fixed pieces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/YFormat.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YViewer.h"
#include "gui/help/YContextHelp.h"
#include "gui/help/YViewerWindow.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/stml/YSTML.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"
#include "tests/gui/help/HelpTestSupport.h"

namespace
{
const std::string Separator = "<justify><s/></justify>";
// Styles for the tags a help text may use. The expected compositions that are not empty start with
// it, even when they hold a single sentence.
const std::string Head = "<tagset name=\"name\"><b><cred></tagset>"
                         "<tagset name=\"shortcut\"><p><cgreen></tagset>"
                         "<tagset name=\"shortcutnop\"><cgreen></tagset>"
                         "<tagset name=\"control\"><cgreen></tagset>"
                         "<tagset name=\"value\"><cgreen></tagset>"
                         "<tagset name=\"reference\"><cred><i></tagset>"
                         "<tagset name=\"symbol\"><cgreen></tagset>"
                         "<tagset name=\"example\"><i></tagset>"
                         "<tagset name=\"range\"><cgreen></tagset>";
// Expected only where the help of a parent and its children is shown together; a control standing
// alone gets its text without this hint.
const std::string Hint =
    "<p/><p><i><cgreen>Move mouse cursor on a control and press F1 to get detailed info about "
    "it. If the F1 key is captured by another application, try using Ctrl+F1, Shift+F1 or "
    "another combination.</cgreen></i></p>";
const std::string MeaningHeading =
    "<center invert=1 singleline=1><l2>Control meaning</l2></center>";
// Opens a table row and a cell that stay open here, so each expected text that uses it has to end
// with "</td></tr>".
const std::string UsageHeading = "<center invert=1 singleline=1><l2>General control "
                                 "usage</l2></center><tr><td><justify></justify>";
const std::string ProgressText = "Progressbar shows state during a time consuming operation. "
                                 "The operation shall finish when the percentage reaches 100%.";

// A control that fills the help description with what the test gives it.
class Described : public YControl
{
public:
    Described(YControl* parent, const char* name) : YControl(parent, YString::FromAnsi(name)) {}
    // The base class fills the description first, so the test's values win. An empty string sets
    // no attribute at all, which is different from setting an empty one.
    void GetHelpInfo(YXMLItem& description) override
    {
        YControl::GetHelpInfo(description);
        if (!kind.empty())
            description.SetAttribute("controlname", YString::FromAnsi(kind.c_str()));
        if (!general.empty())
            description.SetAttribute("control", YString::FromAnsi(general.c_str()));
        for (const std::string& line : lines)
            description.AddSubItem("controlitem")->SetText(YString::FromAnsi(line.c_str()));
    }
    std::string kind, general;
    std::vector<std::string> lines;
};

// What the user saw of a help window.
struct Seen
{
    bool shown = false;
    std::string name, caption;
    std::vector<std::string> row; // the names in the button row, in order
    // Stays 0 when the window has no button named "Generate".
    int32_t generateValue = 0;
    int32_t items = 0; // of the viewer's document
    std::string plainText;
};

class ContextHelp : public HelpTest
{
protected:
    // The panel is built before the two controls that take it as parent, which follows from the
    // order of the members below.
    ContextHelp() : panel(&owner, "panel"), bar(&panel, "bar"), other(&panel, "other")
    {
        PlaceFixed(panel, YPoint{10, 10}, YSize{200, 100});
        PlaceFixed(bar, YPoint{10, 10}, YSize{100, 20});
        PlaceFixed(other, YPoint{10, 50}, YSize{100, 20});
        panel.SetHelp("<name>Panel</name> groups the level controls.");
        bar.SetHelp("The bar shows the level.");
        // Makes a request for the bar end at the panel: the composed text then holds the panel's
        // own help and that of both children, and the panel is reported as the help control.
        bar.SetUseParentHelp(true);
        other.SetHelp("Other text.");
    }

    // Ends the help window that comes up by a click on the named button (none: OK),
    // recording what it showed.
    void EndHelpWith(Seen& seen, const char* button, bool artefact = false, int tries = 3)
    {
        // Reads the window from a posted call and posts itself again while none is in front. With
        // tries at 3 there are at most four looks, with 3, 2, 1 and 0 tries left.
        Later(
            [this, &seen, button, artefact, tries]
            {
                auto* window = dynamic_cast<YViewerWindow*>(system->GetForegroundControl());
                if (window == nullptr)
                {
                    // The window may still be on its way.
                    if (tries > 0)
                        EndHelpWith(seen, button, artefact, tries - 1);
                    // Giving up leaves seen.shown false, which is how a test recognises that no
                    // help came.
                    return;
                }
                seen.shown = true;
                seen.name = Ascii(window->GetName());
                seen.caption = Ascii(window->GetCaption());
                for (YControl* control : window->GetButtonRow().layout->GetControls())
                    seen.row.push_back(Ascii(control->GetName()));
                YContent content = window->GetViewer()->text->GetContent();
                // Without a parsed document the item count stays 0, while the plain text is still
                // recorded.
                if (content->document != nullptr)
                    seen.items = content->document->GetItemCount();
                seen.plainText = Ascii(content->text);
                for (YControl* child : window->GetChildren())
                {
                    if (auto* b = dynamic_cast<YButton*>(child);
                        b && child->GetName() == "Generate")
                        seen.generateValue = b->GetModalValue();
                }
                if (artefact)
                {
                    YBitmap picture;
                    ShotOfForeground(picture);
                    WriteArtefact(picture, "context-help.png");
                }
                // OK is the fallback: a button name that matches no child also ends in a click on
                // OK.
                YControl* target = window->GetButtonRow().okButton;
                if (button != nullptr)
                    for (YControl* child : window->GetChildren())
                        if (child->GetName() == YString::FromAnsi(button))
                            target = child;
                // The click comes last because it ends the window from which everything above was
                // read.
                ClickOn(*target, false);
            });
    }

    // The key goes up only after the help window has come and gone.
    void PressF1()
    {
        // EndHelpWith has to be called beforehand, as the Run after the key press is what carries
        // out the posted call that closes the window.
        backend->KeyDown(ywin::VK_F1);
        Run();
        backend->KeyUp(ywin::VK_F1);
        Run();
    }
    void MoveOver(YControl& control)
    {
        // The move is handled before the key is pressed, because F1 asks for the control under the
        // cursor.
        backend->MouseMove(ScreenCentre(control));
        Run();
    }

    YControl panel;
    YProgressBar bar;
    YControl other;
};

TEST_F(ContextHelp, F1ShowsTheMeaningOfTheControlAndItsParentAndTheUsageOfItsKind)
{
    owner.Open();
    Run();
    // The parent's text comes first, then the children in the order they were created, although
    // the bar was the control asked about. The usage part after the hint describes the bar's kind
    // and comes from the progress bar itself.
    const std::string expected = Head + MeaningHeading + Separator +
                                 "<name>Panel</name> groups the level controls." + Separator +
                                 "The bar shows the level." + Separator + "Other text." + Hint +
                                 "<p/>" + UsageHeading + ProgressText + "</td></tr>";
    YControl* helpControl = nullptr;
    EXPECT_EQ(Ascii(YComposeContextHelp(&bar, helpControl)), expected);
    EXPECT_EQ(helpControl, &panel);

    Seen seen;
    MoveOver(bar);
    EndHelpWith(seen, nullptr, true);
    PressF1();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.name, "help");
    EXPECT_EQ(seen.caption, "Information");
    EXPECT_EQ(seen.row, (std::vector<std::string>{"Generate", "okbutton"}));
    EXPECT_EQ(seen.generateValue, 3);
    // The window is compared by the number of document items: parsing the expected markup afresh
    // has to give as many as the viewer holds.
    YSTML reference;
    reference.SetText(YString::FromAnsi(expected.c_str()));
    EXPECT_EQ(seen.items, reference.GetItemCount());
    // OK generates nothing.
    EXPECT_TRUE(launched().empty());
    EXPECT_FALSE(std::filesystem::exists(MakerFolder() + "/Documentations"));
}

TEST_F(ContextHelp, WithoutAnythingToShowF1IsSilentAndTheHelpButtonSaysSorry)
{
    Described kindOnly(&owner, "kindOnly");
    PlaceFixed(kindOnly, YPoint{220, 10}, YSize{50, 50});
    // A kind name alone is not help: without a general text, item lines or a help text the
    // composition stays empty.
    kindOnly.kind = "Thing";
    owner.Open();
    Run();
    YControl* helpControl = nullptr;
    EXPECT_EQ(Ascii(YComposeContextHelp(&kindOnly, helpControl)), "");

    Seen seen;
    MoveOver(kindOnly);
    EndHelpWith(seen, nullptr);
    PressF1();
    EXPECT_FALSE(seen.shown);
    Run(); // the posted call finds no help window

    Seen sorry;
    EndHelpWith(sorry, nullptr);
    // The same control that F1 passes over in silence gets a window here, with the apology as its
    // text and no "Generate" button, since there is nothing to write a manual from.
    kindOnly.ShowContextHelp(1, &kindOnly);
    Run();
    ASSERT_TRUE(sorry.shown);
    EXPECT_EQ(sorry.row, (std::vector<std::string>{"okbutton"}));
    EXPECT_EQ(sorry.plainText, "Sorry, no help is defined for this control.");
}

TEST_F(ContextHelp, TheUsagePartStandsAloneWithoutAMeaning)
{
    Described general(&owner, "general");
    general.kind = "Vector editor";
    general.general = "Vector editor is a simple control used to specify a 2D vector.";
    general.lines = {"<control>Click/drag using left mouse button</control> to set the vector "
                     "direction."};
    YControl* helpControl = nullptr;
    // Each item line ends up in its own list element with its inner tags kept, and neither the
    // meaning heading nor the hint appears.
    EXPECT_EQ(Ascii(YComposeContextHelp(&general, helpControl)),
              Head + UsageHeading + general.general + "<li>" + general.lines[0] + "</li>" +
                  "</td></tr>");
    // With only the help text: the meaning without the heading, no usage part.
    YControl plain(&owner, "plain");
    plain.SetHelp("Plain.");
    EXPECT_EQ(Ascii(YComposeContextHelp(&plain, helpControl)), Head + Separator + "Plain.");
}

// "View in web browser" writes the manual into "Documentations" beside the module's own
// folder, named after the control without the maker's name and with a safe file name,
// and opens that file.
TEST_F(ContextHelp, ViewInWebBrowserWritesTheManualAndOpensIt)
{
    const struct
    {
        // The second row turns the slash into an underscore, so "a/b" gives
        // "a_b_documentation.htm". The third shows that the maker's name is dropped whatever its
        // case.
        const char* control;
        const char* file;
    } cases[] = {
        {"Korvanta Equalizer", "Equalizer_documentation.htm"},
        {"a/b", "a_b_documentation.htm"},
        {"KORVANTA x", "x_documentation.htm"},
    };
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        // Commands of the previous round are forgotten, otherwise the check for exactly one
        // command would fail from the second round on.
        launched().clear();
        Described named(&owner, c.control);
        PlaceFixed(named, YPoint{220, 10}, YSize{50, 50});
        named.SetHelp("<name>Named</name> text.");
        Seen seen;
        EndHelpWith(seen, "Generate");
        named.ShowContextHelp(0, &named);
        // The call returned with the help open: nothing is generated before the click.
        EXPECT_TRUE(launched().empty());
        Run();
        ASSERT_TRUE(seen.shown);
        const std::string file = MakerFolder() + "/Documentations/" + c.file;
        EXPECT_TRUE(std::filesystem::exists(file));
        // Stops before the element access below if no command was started.
        ASSERT_EQ(launched().size(), 1u);
        EXPECT_EQ(launched()[0], (std::vector<std::string>{"xdg-open", file}));
    }
}

TEST_F(ContextHelp, ABrokenHelpTextStillOpensTheWindow)
{
    // The closing tag has no opening one, so the text is not well formed; only the appearance of
    // the window matters here.
    other.SetHelp("A list ends </li> before it starts.");
    owner.Open();
    Run();
    Seen seen;
    EndHelpWith(seen, nullptr);
    other.ShowContextHelp(0, &other);
    Run();
    EXPECT_TRUE(seen.shown);
}
} // namespace
