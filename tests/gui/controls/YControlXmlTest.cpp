/*
 * Checks how YControl::LoadFromXml turns the attributes and sub-elements of a YXMLItem into the
 * properties, flags and children of a control. The elements are built in memory, so no XML text is
 * parsed here. Two table-driven tests cover the property attributes and the flag attributes, with
 * a new control for each case so that nothing carries over between them. The remaining tests cover
 * a value that makes the reading throw, and the handing of sub-elements to the loader hook. That
 * hook is set on the class and not on one control, so the test that installs it must also take it
 * out again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace
{
using Attributes = std::vector<std::pair<const char*, const char*>>;

// Sets the attributes in the order of the list. Some cases list them against the order they must
// take effect in, which shows that the outcome does not hang on their order in the element.
void Describe(YXMLItem& element, const Attributes& attributes)
{
    for (const auto& [name, value] : attributes)
        element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
}

TEST(YControlXml, TheCommonAttributesSetTheirProperties)
{
    // Each row is loaded into a control named "control" that has a parent and starts with caption
    // button flags 7; the checks count on all three.
    const struct
    {
        const char* name;
        Attributes attributes;
        std::function<void(const YControl& control)> check;
    } cases[] = {
        {"no attributes: only the help button",
         {},
         [](const YControl& c)
         {
             // An absent showhelp counts as on: the starting 7 gains the help button's 8 and
             // becomes 15. With showhelp 0 the 7 stays.
             EXPECT_EQ(c.GetCaptionButtonFlags(), 15u);
             EXPECT_EQ(Ascii(c.GetName()), "control");
             EXPECT_EQ(c.GetPosition(), (YPoint{0, 0}));
             EXPECT_EQ(c.GetCaptionType(), 0);
             EXPECT_TRUE(c.IsVisible());
         }},
        {"showhelp 0 leaves the buttons",
         {{"showhelp", "0"}},
         [](const YControl& c) { EXPECT_EQ(c.GetCaptionButtonFlags(), 7u); }},
        {"a caption is a normal caption",
         {{"caption", "Bands"}},
         [](const YControl& c)
         {
             EXPECT_EQ(Ascii(c.GetCaption()), "Bands");
             // No captiontype is given here, so setting the caption alone moves the type from 0 to
             // normal. The next case needs captiontype applied last, or the caption would turn
             // small back into normal.
             EXPECT_EQ(c.GetCaptionType(), YCaptionTypeNormal);
         }},
        {"captiontype comes after the caption",
         {{"captiontype", "small"}, {"caption", "Bands"}},
         [](const YControl& c) { EXPECT_EQ(c.GetCaptionType(), YCaptionTypeSmall); }},
        {"a negative position",
         {{"posx", "-20"}},
         [](const YControl& c) { EXPECT_EQ(c.GetPosition().x, -20); }},
        {"digits up to the first other character",
         {{"posx", "12px"}, {"posy", "7.9"}},
         [](const YControl& c) {
             // The fraction is cut off and not rounded: 7.9 gives 7.
             EXPECT_EQ(c.GetPosition(), (YPoint{12, 7}));
         }},
        {"no digits",
         {{"posx", "px12"}, {"posy", "-"}},
         [](const YControl& c) {
             // Text without leading digits reads as 0 and raises no error, and so does a lone
             // minus sign.
             EXPECT_EQ(c.GetPosition(), (YPoint{0, 0}));
         }},
        {"eleven digits are held to the lengths a window can show",
         {{"posx", "99999999999"}, {"posy", "-99999999999"}, {"sizex", "2147483648"}},
         [](const YControl& c)
         {
             // The limit has to apply before the number is narrowed to 32 bits: 2147483648 would
             // wrap to a negative number there and end at -32767 instead of 32767.
             EXPECT_EQ(c.GetPosition(), (YPoint{32767, -32767}));
             EXPECT_EQ(c.GetSize().width, 32767);
         }},
        {"every length held, at the integer limits and just past them",
         {{"posx", "-2147483649"},
          {"posy", "2147483648"},
          {"sizex", "-2147483648"},
          {"sizey", "32768"},
          {"minclientsizex", "2147483647"},
          {"minclientsizey", "-2147483648"},
          {"layoutratiox", "2147483647"},
          {"layoutratioy", "-32768"},
          {"layoutborderx", "2147483647"},
          {"layoutbordery", "-2147483648"}},
         [](const YControl& c)
         {
             // -2147483649 is one below the 32-bit minimum and would wrap to a large positive
             // number, so the expected -32767 shows that the sign survives.
             EXPECT_EQ(c.GetPosition(), (YPoint{-32767, 32767}));
             // A negative size is held to the same range as a position and is not raised to 0.
             EXPECT_EQ(c.GetSize(), (YSize{-32767, 32767}));
             EXPECT_EQ(c.GetMinimalClientSize(), (YSize{32767, -32767}));
             // The range is symmetric, so even -32768, which fits 16 bits, becomes -32767.
             EXPECT_EQ(c.GetLayoutRatio(), (YPoint{32767, -32767}));
             EXPECT_EQ(c.GetLayoutBorder(), (YPoint{32767, -32767}));
         }},
        {"the largest lengths kept as they are",
         {{"posx", "-32767"}, {"posy", "32767"}, {"sizex", "32767"}, {"layoutborderx", "-32767"}},
         [](const YControl& c)
         {
             EXPECT_EQ(c.GetPosition(), (YPoint{-32767, 32767}));
             EXPECT_EQ(c.GetSize().width, 32767);
             EXPECT_EQ(c.GetLayoutBorder().x, -32767);
         }},
        {"sizes, ratios and borders",
         {{"sizex", "30"},
          {"sizey", "40"},
          {"minclientsizex", "5"},
          {"minclientsizey", "6"},
          {"layoutratiox", "0"},
          {"layoutratioy", "50"},
          {"layoutborderx", "2"},
          {"layoutbordery", "3"},
          {"layoutplacement", "right,bottom"}},
         [](const YControl& c)
         {
             EXPECT_EQ(c.GetSize(), (YSize{30, 40}));
             EXPECT_EQ(c.GetMinimalClientSize(), (YSize{5, 6}));
             EXPECT_EQ(c.GetLayoutRatio(), (YPoint{0, 50}));
             EXPECT_EQ(c.GetLayoutBorder(), (YPoint{2, 3}));
             // The names in the comma-separated list are combined into one value, 10 for these
             // two.
             EXPECT_EQ(c.GetLayoutPlacement(), 10);
         }},
        {"names of the enumerations",
         {{"controltype", "Button"}, {"font", "bold"}, {"id", "Gain"}},
         [](const YControl& c)
         {
             EXPECT_EQ(c.GetControlType(), YControlTypeButton);
             EXPECT_EQ(c.GetFontNumber(), YStdFontBold);
             // The id replaces the name given to the constructor.
             EXPECT_EQ(Ascii(c.GetName()), "Gain");
         }},
        {"collapsed after collapsable",
         {{"collapsed", "1"}, {"collapsable", "1"}},
         [](const YControl& c)
         {
             // The element lists collapsed first, yet both properties must hold once the loading
             // is done.
             EXPECT_TRUE(c.IsCollapsed());
             EXPECT_TRUE(c.IsCollapsable());
         }},
        {"visible and enabled",
         {{"visible", "0"}, {"enabled", "0"}, {"help", "Turns it."}},
         [](const YControl& c)
         {
             EXPECT_FALSE(c.IsVisible());
             EXPECT_FALSE(c.IsEnabled());
             EXPECT_EQ(Ascii(c.GetHelp()), "Turns it.");
         }},
        {"clientlayout 1",
         {{"clientlayout", "1"}},
         [](const YControl& c) { EXPECT_EQ(c.GetParent()->GetClientControl(), &c); }},
        {"clientlayout 0",
         {{"clientlayout", "0"}},
         [](const YControl& c) { EXPECT_EQ(c.GetParent()->GetClientControl(), nullptr); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clientlayout cases look at the parent's client control. Declared first, the parent
        // is destroyed after the control that refers to it.
        YControl parent(nullptr, "parent");
        YControl control(&parent, "control");
        // Starting without the help button's 8 lets a case tell whether the loading added it.
        control.SetCaptionButtonFlags(7);
        YXMLItem element("control");
        Describe(element, c.attributes);
        control.LoadFromXml(element);
        c.check(control);
    }
}

TEST(YControlXml, EachFlagAttributeChangesItsFlagAlone)
{
    const struct
    {
        const char* name;
        YControlFlag flag;
    } flags[] = {
        {"tabstop", YControlFlag::TabStop},
        {"autodetectminimalsize", YControlFlag::AutoDetectMinimalSize},
        {"overlaycontrol", YControlFlag::Overlay},
        {"adaptsize", YControlFlag::AdaptSize},
        {"plastic", YControlFlag::Plastic},
        {"plasticadaptsize", YControlFlag::PlasticAdaptSize},
        {"collapsable", YControlFlag::Collapsable},
        {"layoutsaveratio", YControlFlag::LayoutSaveRatio},
        {"useparenthelp", YControlFlag::UseParentHelp},
        {"closeonescape", YControlFlag::CloseOnEscape},
        {"movetoscreencenter", YControlFlag::MoveToScreenCenter},
        {"autosavestate", YControlFlag::AutoSaveState},
        {"savewindowpos", YControlFlag::SaveWindowPos},
        {"savewindowsize", YControlFlag::SaveWindowSize},
        {"enablesavestate", YControlFlag::EnableSaveState},
        {"savesubcontrolstate", YControlFlag::SaveSubControlState},
    };
    for (const auto& f : flags)
    {
        // Any number other than 0 switches a flag on, and -3 stands for those besides 1.
        for (const char* value : {"0", "1", "-3"})
        {
            YControl control(nullptr, "c");
            // The flag starts the other way round.
            const bool wanted = value[0] != '0';
            control.Flags().Set(f.flag, !wanted);
            // A copy of all the flags before loading. Once the tested flag is set to its wanted
            // value in it, it is exactly what the control should hold.
            YControlFlags before = control.Flags();
            YXMLItem element("control");
            element.SetAttribute(YString::FromAnsi(f.name), YString::FromAnsi(value));
            control.LoadFromXml(element);
            EXPECT_EQ(control.Flags().Get(f.flag), wanted) << f.name << " " << value;
            before.Set(f.flag, wanted);
            // Comparing whole bytes also catches an attribute that changes some other flag, which
            // reading back the tested flag alone would miss.
            for (int32_t i = 0; i < YControlFlags::ByteCount; ++i)
                EXPECT_EQ(control.Flags().Byte(i), before.Byte(i)) << f.name << " byte " << i;
        }
    }
}

// The reading is not undone when it throws: posx, read before the bad placement, stays at 5, while
// the caption, read after it, is never set.
TEST(YControlXml, AnUnknownAlignmentStopsTheReadingWithWhatCameBefore)
{
    YControl control(nullptr, "c");
    YXMLItem element("control");
    Describe(element, {{"posx", "5"}, {"layoutplacement", "middle"}, {"caption", "Late"}});
    EXPECT_YEXCEPTION(control.LoadFromXml(element),
                      "Invalid YAlignment identifier to parse (middle).", 0);
    EXPECT_EQ(control.GetPosition().x, 5);
    EXPECT_TRUE(control.GetCaption().IsEmpty());
    EXPECT_EQ(control.GetLayoutPlacement(), 1);
}

// The XML loader's walk, reduced to one element name.
void LoadChildren(YControl* parent, YXMLItem& element, bool inLayout)
{
    EXPECT_FALSE(inLayout);
    // LoadFromXml on a new child calls this hook again for that child's own sub-elements, so
    // nested elements become nested controls. Elements with another name are passed over without
    // an error.
    for (int32_t i = 0; i < element.GetSubItemCount(); ++i)
    {
        YXMLItem* item = element.GetSubItem(i);
        if (Ascii(item->GetName()) == "child")
            (new YControl(parent, "made"))->LoadFromXml(*item);
    }
}

TEST(YControlXml, SubElementsGoToTheLoader)
{
    YXMLItem element("control");
    YXMLItem* known = element.AddSubItem("child");
    known->SetAttribute("id", "inner");
    // Nested inside the first child, this element is reached only if the loading recurses.
    known->AddSubItem("child")->SetAttribute("posx", "4");
    element.AddSubItem("nosuchcontrol")->SetAttribute("id", "never");

    // Without a loader the sub-elements are skipped.
    YControl alone(nullptr, "alone");
    alone.LoadFromXml(element);
    EXPECT_EQ(alone.GetChildCount(), 0);

    YControl::SetLoadControlsHook(&LoadChildren);
    YControl control(nullptr, "c");
    control.LoadFromXml(element);
    // Taken out before the assertions, since a failing ASSERT_EQ leaves the test at once and would
    // keep the hook in place for later tests.
    YControl::SetLoadControlsHook(nullptr);
    // Only one of the two sub-elements makes a control, as the loader does not know
    // "nosuchcontrol". The count must hold before GetChild(0) is used.
    ASSERT_EQ(control.GetChildCount(), 1);
    const YControl* inner = control.GetChild(0);
    EXPECT_EQ(Ascii(inner->GetName()), "inner");
    ASSERT_EQ(inner->GetChildCount(), 1);
    EXPECT_EQ(inner->GetChild(0)->GetPosition().x, 4);
}
} // namespace
