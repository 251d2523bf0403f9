/*
 * Reads small XML snippets into the style records for captions, trackers, scroll bars, buttons,
 * frames and item bars, and checks the fields that result. The fixture loads one style with a
 * horizontal factor of 2, a vertical factor of 1.5 and an image resource named button, and the
 * tests pass that style to the record's Read call. Two tests cover successful reads with defaults,
 * scaling and bounds; the last covers reads that throw, checking both the message and the fields
 * filled before the throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/YException.h"
#include "gui/styles/YStyleElementRecords.h"
#include "tests/gui/styles/StyleElementFixtures.h"

namespace
{
class StyleRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two factors differ, so a value scaled along the wrong axis gives a different number.
        // 1.5 also turns the even heights used below into whole results, such as 20 into 30, which
        // leaves rounding out of these tests.
        LoadElementStyle(style,
                         [](DefinitionBuilder& d)
                         {
                             d.Root().SetAttribute("ResizeX", "2");
                             d.Root().SetAttribute("ResizeY", "1.5");
                             d.AddResource("button", SolidTga(15, 9, YColor{1, 2, 3, 255}));
                         });
    }
    ElementStyle style;
};

TEST_F(StyleRecords, ReadCaptionsWithTheirScaledHeights)
{
    struct Case
    {
        const char* what;
        const char* xml;
        // Takes the caption after Read has returned, so a case lists only the fields it cares
        // about.
        std::function<void(const YStyleCaption&)> check;
    };
    const Case cases[] = {
        {"caption height 20 at 1.5 is 30, and so is the image height",
         R"(<c captionheight="20"><normal/></c>)",
         [](const YStyleCaption& c)
         {
             EXPECT_EQ(c.height, 30);
             // With no captionimageheight the image height follows the caption height; the next
             // case gives 16 and gets 16 * 1.5 = 24 instead.
             EXPECT_EQ(c.imageHeight, 30);
             // These are the defaults for attributes the snippet leaves out: opaque white text,
             // alpha blending, font 0 and centred text.
             EXPECT_EQ(c.textColor, (YColor{255, 255, 255, 255}));
             EXPECT_EQ(c.textOp, YColorOp::Alphablend);
             EXPECT_EQ(c.font, 0);
             EXPECT_EQ(c.centerText, 1);
             EXPECT_EQ(c.topBorder + c.contentLeftBorder + c.textOffset, 0);
         }},
        {"a given image height is scaled on its own",
         R"(<c captionheight="20" captionimageheight="16" topborder="3"><normal/></c>)",
         [](const YStyleCaption& c)
         {
             EXPECT_EQ(c.imageHeight, 24);
             // Borders are not scaled: 3 stays 3 although the heights beside it grow by 1.5.
             EXPECT_EQ(c.topBorder, 3);
         }},
        {"an empty text colour is opaque black, an unknown font the normal one",
         R"(<c captionheight="1" captiontextcolor="" captionfont="huge" captiontextop="Copy"><normal/></c>)",
         [](const YStyleCaption& c)
         {
             EXPECT_EQ(c.textColor, (YColor{0, 0, 0, 255}));
             EXPECT_EQ(c.font, 0);
             EXPECT_EQ(c.textOp, YColorOp::Copy);
         }},
        {"the fields of the text and the panel",
         R"(<c captionheight="8" captionfont="bold" contenttopborder="1" contentbottomborder="2")"
         R"( contentleftborder="3" contentrightborder="4" captiontextoffset="-1")"
         R"( backgroundundercaption="1" centertext="0"><normal/></c>)",
         [](const YStyleCaption& c)
         {
             EXPECT_EQ(c.font, 1);
             // Two borders are packed into one number, 1 + 10 * 2 = 21, so swapped fields would
             // give 12 and fail. The next line does the same with 3 and 4.
             EXPECT_EQ(c.contentTopBorder + 10 * c.contentBottomBorder, 21);
             EXPECT_EQ(c.contentLeftBorder + 10 * c.contentRightBorder, 43);
             EXPECT_EQ(c.textOffset, -1);
             EXPECT_EQ(c.backgroundUnderCaption, 1);
             EXPECT_EQ(c.centerText, 0);
         }},
        {"heights are held to the bounds once read and once scaled",
         R"(<c captionheight="99999" captionimageheight="-12000"><normal/></c>)",
         [](const YStyleCaption& c)
         {
             // 99999 is first cut to 16384, then scaled to 24576 and cut again. Without the second
             // cut the result would leave the range.
             EXPECT_EQ(c.height, 16384);
             // -12000 is within the bounds when read, but scaling makes it -18000, so only the cut
             // after scaling brings it to -16384.
             EXPECT_EQ(c.imageHeight, -16384);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new caption for each case keeps values read by an earlier case from passing as
        // defaults.
        YStyleCaption caption;
        auto item = Xml(c.xml);
        caption.Read(*item, style);
        c.check(caption);
    }
}

TEST_F(StyleRecords, ReadTheRecordsOfTrackersScrollBarsAndButtons)
{
    YStyleTrackerElement tracker;
    auto plain = Xml(R"(<t bordersize="4" selectoroverlay="1"><image><normal/></image>)"
                     R"(<selector><normal/></selector></t>)");
    tracker.Read(*plain, style);
    EXPECT_EQ(tracker.borderSize, 4);
    EXPECT_EQ(tracker.selectorOverlay, 1);
    EXPECT_EQ(tracker.enableValueButton, 0);
    // While enablevaluebutton is absent the value button is not required, and its first image
    // stays marked as not present.
    EXPECT_FALSE(tracker.valueButton.images[0].present);

    auto withButton = Xml(R"(<t enablevaluebutton="1"><image><normal/></image><selector><normal/>)"
                          R"(</selector><valuebutton><normal><image id="button" minw="15"/>)"
                          R"(<image id="button" minw="15"/></normal></valuebutton></t>)");
    // The same tracker is read a second time, now with the button enabled and two identical
    // layers, so any difference between the layers comes from their position.
    tracker.Read(*withButton, style);
    const YImageEntryList& layers = tracker.valueButton.images[0].layers;
    ASSERT_EQ(layers.Count(), 2);
    // Only the first layer's minimal width follows the horizontal factor.
    EXPECT_EQ(layers[0]->params.minWidth, 30);
    EXPECT_EQ(layers[1]->params.minWidth, 15);

    YStyleScrollBarElement bar;
    auto scroll = Xml(R"(<s arrowsize="-99999999"><image><normal/></image><locator height="5">)"
                      R"(<normal/><hl height="9"/></locator></s>)");
    bar.Read(*scroll, style);
    // The arrow size is held to the same lower bound as the caption heights.
    EXPECT_EQ(bar.arrowSize, -16384);
    // The locator's own height attribute is used, not the 9 on its hl state, and it is not scaled
    // by 1.5.
    EXPECT_EQ(bar.locatorHeight, 5);
    auto scrollImage = Xml(R"(<s arrowsize="12"><image><normal/></image><locator><normal>)"
                           R"(<image id="button"/></normal></locator></s>)");
    bar.Read(*scrollImage, style);
    EXPECT_EQ(bar.arrowSize, 12);
    // With no height given anywhere in the locator, the 9 comes from the 15 by 9 button image,
    // again unscaled.
    EXPECT_EQ(bar.locatorHeight, 9);

    YStyleButtonElement button;
    auto pressed = Xml(R"(<b contentmovex="1" contentmovey="2"><image><normal/></image></b>)");
    button.Read(*pressed, style);
    EXPECT_EQ(button.contentMoveX + 10 * button.contentMoveY, 21);
}

TEST_F(StyleRecords, FailAtTheFirstMissingPartAndKeepWhatWasRead)
{
    const std::string element = "<normal/>";
    struct Case
    {
        const char* what;
        std::function<void()> read;
        const char* message;
        std::function<void()> check;
    };
    // The records live outside the table because its lambdas capture them by reference: read fills
    // a record, and check later inspects that same object.
    YStyleScrollBarElement bar;
    YStyleFrameElement frame;
    YStyleTrackerElement tracker;
    YStyleItemsElement items;
    YStyleCaption caption;
    auto noArrow = Xml(R"(<s><image><normal/></image><locator><normal height="7"/></locator></s>)");
    auto noLarge =
        Xml(R"(<f><image><normal/></image><smallcaption captionheight="4"><normal/>)"
            R"(</smallcaption><normalcaption captionheight="6"><normal/></normalcaption></f>)");
    auto noButton = Xml(R"(<t enablevaluebutton="1"><image><normal/></image><selector><normal/>)"
                        R"(</selector></t>)");
    auto noSelected = Xml(R"(<i><image><normal/></image><item><normal/></item></i>)");
    auto noHeight = Xml(R"(<c><normal/></c>)");
    auto badOp = Xml(R"(<c captionheight="3" captiontextop="Paint"><normal/></c>)");
    const Case cases[] = {
        {"a scroll bar without arrow size, after its elements", [&] { bar.Read(*noArrow, style); },
         "Could not find required attribute (arrowsize).",
         [&] { EXPECT_EQ(bar.locator.images[0].height, 7); }},
        {"a frame without its large caption, after the others",
         [&] { frame.Read(*noLarge, style); }, "Could not find required subitem (largecaption).",
         [&] { EXPECT_EQ(frame.normalCaption.height, 9); }},
        {"a tracker whose value button is enabled but missing",
         [&] { tracker.Read(*noButton, style); }, "Could not find required subitem (valuebutton).",
         [&] { EXPECT_EQ(tracker.enableValueButton, 1); }},
        {"an item bar without its selected item", [&] { items.Read(*noSelected, style); },
         "Could not find required subitem (selecteditem).",
         [&] { EXPECT_TRUE(items.item.images[0].present); }},
        {"a caption without height", [&] { caption.Read(*noHeight, style); },
         "Could not find required attribute (captionheight).", [] {}},
        {"a caption with an unknown text operation", [&] { caption.Read(*badOp, style); },
         "Invalid YColorOp identifier to parse (Paint).", [] {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The read has to run before the check, since the check looks at what the failed read left
        // behind.
        EXPECT_EQ(ThrownText(c.read), c.message);
        c.check();
    }
}
} // namespace
