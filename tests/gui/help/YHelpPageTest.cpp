/*
 * Builds help pages from a small live tree of controls and checks which texts reach a page and in
 * what order, then checks how STML tags turn into HTML. The HelpPages fixture owns the tree; a
 * test changes flags, texts or children, calls Page on a control and compares the whole string.
 * Expected pages are chains of S and a text, one pair for each part that contributes. The
 * STMLToHTML test needs no window and works on plain strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YSplitter.h"
#include "gui/help/YConvertSTMLToHTML.h"
#include "gui/windowsystem/YWindows.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
// Stands before every text on a page, the first one included, so two texts read S, text, S, text,
// and a page without texts is an empty string.
const std::string S = "<justify><s/></justify>";

class HelpPages : public LiveTest
{
protected:
    // Members are built in the order of their declaration, so each parent exists before its
    // children, and the panel gets its children in the order a, group, b.
    HelpPages()
        : window(&style, YSize{400, 300}), panel(&window, "panel"), a(&panel, "a"),
          group(&panel, "group"), inner(&group, "inner"), b(&panel, "b")
    {
        panel.SetHelp("panel text");
        a.SetHelp("a text");
        group.SetHelp("group text");
        // Makes the group one section, so it contributes "inner text". Its own text is set so that
        // a leak onto the page would show up.
        group.Flags().SetDocumentWithImage(true);
        inner.SetHelp("inner text");
        b.SetHelp("b text");
    }

public:
    std::string Page(YControl& control) { return Ascii(YWindows::BuildHelpPage(&control)); }

    // These are public because the case lambdas reach them through a HelpPages reference, which a
    // derived test class may not do with protected members.
    LiveWindow window;
    YControl panel, a, group, inner, b;
};

// A child documented as one section gives the texts of its parts, never its own; any
// other child gives its own text only, never its descendants'.
TEST_F(HelpPages, ChildrenGiveTheirTextsInTreeOrder)
{
    // A grandchild of the panel. Since a is not one section, this text is missing from the panel's
    // page and appears on the page of a itself.
    YControl below(&a, "below");
    below.SetHelp("below text");
    EXPECT_EQ(Page(panel), S + "a text" + S + "inner text" + S + "b text");
    EXPECT_EQ(Page(a), S + "below text");
    // The control's own text is not on its page.
    EXPECT_EQ(Page(inner), "");
}

TEST_F(HelpPages, HiddenUndocumentedAndPagelessChildrenAddNothing)
{
    // Each case makes one change and gives the panel's whole page after it. Whatever removes the
    // group also removes "inner text", which reaches the page through the group.
    const struct
    {
        const char* name;
        void (*change)(HelpPages&);
        std::string page;
    } cases[] = {
        {"no help page", [](HelpPages& t) { t.panel.Flags().SetHelpPage(false); }, ""},
        {"hidden child", [](HelpPages& t) { t.a.Flags().SetVisible(false); },
         S + "inner text" + S + "b text"},
        {"undocumented child", [](HelpPages& t) { t.b.Flags().SetDocumented(false); },
         S + "a text" + S + "inner text"},
        {"hidden group", [](HelpPages& t) { t.group.Flags().SetVisible(false); },
         S + "a text" + S + "b text"},
        {"undocumented group", [](HelpPages& t) { t.group.Flags().SetDocumented(false); },
         S + "a text" + S + "b text"},
        {"group without a page", [](HelpPages& t) { t.group.Flags().SetHelpPage(false); },
         S + "a text" + S + "b text"},
        {"child without a text", [](HelpPages& t) { t.a.SetHelp(YString()); },
         S + "inner text" + S + "b text"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change(*this);
        EXPECT_EQ(Page(panel), c.page);
        // Undo for the next case.
        panel.Flags().SetHelpPage(true);
        // All cases share one fixture, so a change left behind would alter the next page. The
        // control inner is not reset because no case touches it; a case that changes anything else
        // needs its own undo here.
        for (YControl* control : {&a, &group, &b})
        {
            control->Flags().SetVisible(true);
            control->Flags().SetDocumented(true);
        }
        group.Flags().SetHelpPage(true);
        a.SetHelp("a text");
    }
}

// Shown caption buttons with a description come first, each as a paragraph.
TEST_F(HelpPages, CaptionButtonsComeBeforeTheChildren)
{
    const struct
    {
        const char* description;
        bool shown;
    } buttons[] = {
        {"first button", true}, {"", true}, {"hidden button", false}, {"last button", true}};
    // An empty description and a hidden button give neither a text nor a separator, so these four
    // buttons add two paragraphs, in the order they were added.
    for (const auto& button : buttons)
    {
        auto* caption = new YCaptionButton(0);
        caption->description = YString::FromAnsi(button.description);
        if (!button.shown)
            caption->flags &= ~YCaptionButton::Shown;
        panel.AddCaptionButton(caption);
    }
    EXPECT_EQ(Page(panel), S + "first button" + S + "last button" + S + "a text" + S +
                               "inner text" + S + "b text");
}

// A splitter is documented as one section: its page is the texts of its parts. Titles
// and usage lines of children never reach a page.
TEST_F(HelpPages, TitlesAndLinesOfChildrenStayOffThePage)
{
    // Built after the fixture's controls, so it is the panel's last child. The first check relies
    // on a splitter starting out documented as one section.
    YSplitter splitter(&panel, "splitter", false);
    splitter.SetHelp("splitter text");
    YControl part(&splitter, "part");
    part.SetHelp("part text");
    const std::string before = S + "a text" + S + "inner text" + S + "b text";
    EXPECT_EQ(Page(panel), before + S + "part text");
    splitter.Flags().SetDocumentWithImage(false);
    EXPECT_EQ(Page(panel), before + S + "splitter text");
}

TEST(STMLToHTML, TagsBecomeTheirHTMLCounterparts)
{
    // Tag names match in any letter case and only as a whole: shortcutnop is not taken for
    // shortcut, and names stays untouched. A closing tag is converted without its opening one, and
    // a closing p simply disappears.
    const struct
    {
        const char* stml;
        const char* html;
    } cases[] = {
        {"<name>Gain</name>", "<span class=\"name\">Gain</span>"},
        {"<NAME>Gain</Name>", "<span class=\"name\">Gain</span>"},
        {"<shortcut>F1</shortcut>", "<span class=\"shortcut\">F1</span>"},
        {"<shortcutnop>F1</shortcutnop>", "<span class=\"shortcutnop\">F1</span>"},
        {"<ShortcutNop>F1</SHORTCUTNOP>", "<span class=\"shortcutnop\">F1</span>"},
        {"<control>Ctrl+A</control>", "<span class=\"control\">Ctrl+A</span>"},
        {"<value>3</value>", "<span class=\"value\">3</span>"},
        {"a lone </value>", "a lone </span>"},
        {"<range>0..1</range>", "<span class=\"range\">0..1</span>"},
        {"<reference>x</reference>", "<span class=\"reference\">x</span>"},
        {"<symbol>x</symbol>", "<span class=\"symbol\">x</span>"},
        {"<example>x</example>", "<span class=\"example\">x</span>"},
        {"<cred>r</cred><cblue>b</cblue><cgreen>g</cgreen>",
         "<span class=\"cred\">r</span><span class=\"cblue\">b</span>"
         "<span class=\"cgreen\">g</span>"},
        {"<p>first</p><p>second</p>", "<br />first<br />second"},
        {"<l1>one</l1><l2>two</l2><l3>three</l3>", "<h2>one</h2><h1>two</h1><h1>three</h1>"},
        {"plain text & more", "plain text & more"},
        {"<b>bold</b> <i>italic</i> <img icon=left>", "<b>bold</b> <i>italic</i> <img icon=left>"},
        {"<names> <namex>", "<names> <namex>"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        // The conversion changes the string in place, so the second call below runs on the first
        // one's output and must leave it as it is.
        YString text = YString::FromAnsi(c.stml);
        YConvertSTMLToHTML(text);
        EXPECT_EQ(Ascii(text), c.html) << c.stml;
        // The result holds no STML tag of the table any more.
        YConvertSTMLToHTML(text);
        EXPECT_EQ(Ascii(text), c.html) << c.stml << ", converted twice";
    }
}
} // namespace
