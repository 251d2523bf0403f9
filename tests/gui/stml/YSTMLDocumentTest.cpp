#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YContent.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/StyleTestSupport.h"
#include "tests/gui/stml/STMLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

// A container given less height than its children need reports that height,
// while every child keeps its own and is drawn with it.
TEST(YSTMLDocument, ContainersStackTheirItems)
{
    auto document = Parsed("<left>a<p>b<p>c");
    RecordingDrawer drawer;
    YSTMLContext context = ContextOf(document.get(), drawer);
    EXPECT_EQ(document->Layout(context, 100, 25), 25);
    for (const YSTMLItem* item : document->items)
        EXPECT_EQ(item->height, 10);
    int32_t used = 0;
    EXPECT_EQ(document->GetHeightForWidth(context, 100, used), 30);
    EXPECT_EQ(used, 6);
    EXPECT_EQ(document->GetMinimalHeight(context), 30);
    document->Draw(context, YRectangle{0, 0, 99, 24}, false);
    EXPECT_EQ(drawer.calls,
              (Calls{"text a 0,0 000000FF", "text b 0,10 000000FF", "text c 0,20 000000FF"}));

    YSTML empty;
    EXPECT_EQ(empty.Layout(context, 100, 25), 0);
    drawer.calls.clear();
    empty.DrawInRectangle(drawer, YRectangle{0, 0, 99, 24}, false, -1, YColor{});
    EXPECT_TRUE(drawer.calls.empty());
}

// Runs without a font or colour of their own take the ones the drawing is
// given: font -1 is font 0, a colour of alpha 0 the drawer's "text" colour.
TEST(YSTMLDocument, DrawingTakesTheGivenFontAndColour)
{
    struct Case
    {
        const char* name;
        const char* markup;
        int32_t font;
        YColor colour;
        Calls calls;
    };
    const Case cases[] = {
        {"the defaults", "xy", -1, YColor{}, {"text x 0,0 FF0000FF", "text y 6,0 FF0000FF"}},
        {"a font and a colour",
         "xy",
         YStdFontBold,
         YColor::FromRGBA(0, 255, 0, 255),
         {"text x 0,0 00FF00FF", "text y 7,0 00FF00FF"}},
        {"a run's own colour and alpha",
         "<cblue><alpha value=127>x",
         -1,
         YColor{},
         {"text x 0,0 0000FF7F"}},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        drawer.colors[YStdColorText] = YColor::FromRGBA(255, 0, 0, 255);
        document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 99}, false, c.font, c.colour);
        EXPECT_EQ(drawer.calls, c.calls) << c.name;
    }
}

// The background: invert wins over fill alpha, fill alpha over fill; each is
// a vertical gradient whose middle is 16 lighter (dark colours) or darker
// (bright ones). The content is drawn inverted after invert, as it came after
// a fill alpha, and not inverted after a fill.
TEST(YSTMLDocument, BackgroundsOfItems)
{
    struct Case
    {
        const char* name;
        const char* markup;
        bool inverted;
        Calls calls;
    };
    const Case cases[] = {
        {"black fill: grey 16 in the middle",
         "<p fill=000000>x",
         false,
         {"gradient 0,0,99,4 000000FF>101010FF", "gradient 0,5,99,9 101010FF>000000FF",
          "text x 0,0 000000FF"}},
        {"white fill: 239 in the middle",
         "<p fill=FFFFFF>x",
         false,
         {"gradient 0,0,99,4 FFFFFFFF>EFEFEFFF", "gradient 0,5,99,9 EFEFEFFF>FFFFFFFF",
          "text x 0,0 000000FF"}},
        {"fill alpha before fill: the text colour at that alpha",
         "<p fillalpha=80 fill=FFFFFF>x",
         false,
         {"gradient 0,0,99,4 00000080>10101080", "gradient 0,5,99,9 10101080>00000080",
          "text x 0,0 000000FF"}},
        {"invert before both: the text colour, the content inverted",
         "<p invert=1 fillalpha=80 fill=FFFFFF>x",
         false,
         {"gradient 0,0,99,4 000000FF>101010FF", "gradient 0,5,99,9 101010FF>000000FF",
          "text x 0,0 FFFFFFFF"}},
        {"invert inside an inverted parent",
         "<p invert=1>x",
         true,
         {"gradient 0,0,99,4 FFFFFFFF>EFEFEFFF", "gradient 0,5,99,9 EFEFEFFF>FFFFFFFF",
          "text x 0,0 000000FF"}},
        {"a fill inside an inverted parent turns its brightness over",
         "<p fill=FF0000>x",
         true,
         {"gradient 0,0,99,4 000000FF>101010FF", "gradient 0,5,99,9 101010FF>000000FF",
          "text x 0,0 000000FF"}},
        {"no background inside an inverted parent", "x", true, {"text x 0,0 FFFFFFFF"}},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 99}, c.inverted, -1, YColor{});
        EXPECT_EQ(drawer.calls, c.calls) << c.name;
    }
}

// The image table: the first slot is the XOR of the id's bytes, a taken slot
// passes the entry on to the next free one.
TEST(YSTMLDocument, ImageTableFindsWhatWasRegistered)
{
    RecordingDrawer drawer;
    YBitmap one;
    YBitmap two;
    YBitmap three;
    YSTML document;
    EXPECT_EQ(YSTML::ImageSlot(0x01020304), 0x04);
    EXPECT_EQ(YSTML::ImageSlot(-1), 0);
    // 1, 256 and 65536 all start at slot 1.
    ASSERT_TRUE(document.AddImage(1, &one));
    ASSERT_TRUE(document.AddImage(256, &two));
    ASSERT_TRUE(document.AddImage(65536, &three));
    ASSERT_TRUE(document.AddImage(5, YSTMLImageEntry::StdIcon, YStdIconOk));
    ASSERT_TRUE(document.AddImage(6, YSTMLImageEntry::StdBitmap, YStdBitmapYes));
    ASSERT_TRUE(document.AddImage(9, 7, 0));
    EXPECT_EQ(document.images[1].id, 1);
    EXPECT_EQ(document.images[2].id, 256);
    EXPECT_EQ(document.images[3].id, 65536);
    EXPECT_EQ(document.FindImage(1, drawer), &one);
    EXPECT_EQ(document.FindImage(256, drawer), &two);
    EXPECT_EQ(document.FindImage(65536, drawer), &three);
    EXPECT_EQ(document.FindImage(5, drawer), drawer.GetIcon(YStdIconOk));
    EXPECT_EQ(document.FindImage(6, drawer), nullptr) << "the drawer has no such bitmap";
    EXPECT_EQ(document.FindImage(9, drawer), nullptr) << "an unknown kind";
    EXPECT_EQ(document.FindImage(2, drawer), nullptr);

    // A copy finds the same entries; its bitmaps are the caller's, shared.
    YSTML copy(document);
    EXPECT_EQ(copy.FindImage(256, drawer), &two);
    std::unique_ptr<YSTML> clone(document.Clone());
    EXPECT_EQ(clone->FindImage(65536, drawer), &three);

    // A full table takes no more entries and still answers every lookup.
    YSTML full;
    for (int32_t id = 0; id < YSTML::ImageCount; ++id)
        ASSERT_TRUE(full.AddImage(id * 64, &one)) << id;
    EXPECT_FALSE(full.AddImage(4096, &two));
    EXPECT_EQ(full.FindImage(63 * 64, drawer), &one);
    EXPECT_EQ(full.FindImage(4096, drawer), nullptr);
}

// A copy has the items, images and single-line default of the original and
// none of its parse state.
TEST(YSTMLDocument, CopiesKeepItemsAndImagesOnly)
{
    YSTML document(true);
    document.SetText("<tagset name=t><b></tagset><tr><td>a");
    YSTML copy(document);
    EXPECT_EQ(DumpItems(copy), DumpItems(document));
    EXPECT_EQ(DumpItems(copy), "tr{td{p:J1{'a'}}}");
    EXPECT_EQ(copy.singleLineDefault, 1);
    EXPECT_TRUE(copy.tagSets.IsEmpty());
    EXPECT_TRUE(copy.rowStack.IsEmpty());
    EXPECT_TRUE(copy.fontStack.IsEmpty());
    EXPECT_EQ(copy.currentContainer, nullptr);
    EXPECT_EQ(copy.alignment, 0);

    // Parsing into the copy starts afresh.
    copy.SetText("<t>b");
    EXPECT_EQ(DumpItems(copy), "tr{td{p:J1{'a'}}} p:J1{'b'}");
}

// A style of the GUI that content measuring reads through both of its
// interfaces: the fake fonts, no sizes.
class MeasuringStyle : public NeutralStyle, public YContentStyle
{
public:
    YFont* GetFont(int32_t id, YControl*, YDrawState) override { return resources.GetFont(id); }
    const YContentFont& GetFont(int32_t number) const override
    {
        return *resources.GetFont(number);
    }
    int32_t GetSize(int32_t) override { return 0; }
    int32_t GetSize(int32_t) const override { return 0; }
    const YContentBitmap* GetStdIcon(int32_t) const override { return nullptr; }
    const YContentBitmap* GetStdBitmap(int32_t) const override { return nullptr; }

    RecordingDrawer resources;
};

// Only the measuring interface, with the same fonts.
class PlainMeasuringStyle : public YContentStyle
{
public:
    const YContentFont& GetFont(int32_t number) const override
    {
        return *resources.GetFont(number);
    }
    int32_t GetSize(int32_t) const override { return 0; }
    const YContentBitmap* GetStdIcon(int32_t) const override { return nullptr; }
    const YContentBitmap* GetStdBitmap(int32_t) const override { return nullptr; }

    RecordingDrawer resources;
};

// A content showing a document measures it through the document's items:
// the sum of their minimal heights, and the narrowest width that keeps them
// within it.
TEST(YSTMLDocument, ContentsMeasureDocuments)
{
    struct Case
    {
        const char* name;
        const char* markup;
        int32_t font;
        int32_t width;
        int32_t height;
        bool widthDependent;
    };
    const Case cases[] = {
        {"one paragraph on one line", "ab cd ef", -1, 42, 10, true},
        {"in the bold font", "ab cd ef", YStdFontBold, 48, 10, true},
        {"two paragraphs", "ab<p>cd efgh", -1, 39, 20, true},
        {"a single-line paragraph", "<p singleline=1>ab cd", -1, 27, 10, false},
        {"a row of two cells", "<tr><td>ab<td>cdef", -1, 56, 14, true},
    };
    MeasuringStyle style;
    PlainMeasuringStyle plain;
    for (const Case& c : cases)
    {
        for (const YContentStyle* measuring :
             {static_cast<const YContentStyle*>(&style), static_cast<const YContentStyle*>(&plain)})
        {
            YContent content = YContent::Create();
            YContentData& data = content.MakePrivate();
            data.flags = YContentData::HasDocument;
            data.font = c.font;
            data.document = Parsed(c.markup).release();
            int32_t width = 0;
            int32_t height = 0;
            content.GetMinimalSize(*measuring, width, height);
            EXPECT_EQ(width, c.width) << c.name;
            EXPECT_EQ(height, c.height) << c.name;
            EXPECT_EQ(data.IsWidthDependent(0), c.widthDependent) << c.name;
            // A copied content copies the document.
            YContentData copy(data);
            ASSERT_NE(copy.document, data.document);
            EXPECT_EQ(DumpItems(*dynamic_cast<YSTML*>(copy.document)),
                      DumpItems(*dynamic_cast<YSTML*>(data.document)));
        }
    }
}

// The installed style as the build generates it.
std::unique_ptr<YTexturedStyle> InstalledStyle()
{
    std::ifstream in(std::string(VELLUMBRA_STYLE_DIR) + "/ystyle.yrf", std::ios::binary);
    BytesStream stream(Bytes(std::istreambuf_iterator<char>(in), {}));
    auto style = std::make_unique<YTexturedStyle>();
    style->LoadBinary(stream);
    style->LoadDefinition(nullptr);
    return style;
}

// Draws the text onto a picture of the width in the background colour and
// returns it, as high as the document lays out.
std::unique_ptr<YBitmap> Picture(YStyle& style, const char* markup, int32_t width,
                                 YColor background)
{
    YSTML document;
    document.SetText(YString::FromAnsi(markup));
    YDrawerUsingStyle<YDrawerToYBitmap> measure;
    measure.SetStyle(&style);
    measure.SetState(YDrawStateEnabled);
    YSTMLContext context(&document, measure, 0, style.GetColor(YStdColorText, nullptr, 1));
    int32_t height = document.Layout(context, width - 8, 4096) + 8;
    auto picture = std::make_unique<YBitmap>();
    Paint(*picture, width, height, [background](int32_t, int32_t) { return background; });
    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    drawer.SetStyle(&style);
    drawer.SetState(YDrawStateEnabled);
    drawer.SetTargetBitmap(picture.get());
    document.DrawInRectangle(drawer, YRectangle{4, 4, width - 5, height - 5}, false, -1, YColor{});
    return picture;
}

bool IsLight(const YColor& c)
{
    return c.red > 160 && c.green > 160 && c.blue > 160;
}

int32_t CountNot(const YBitmap& picture, YColor colour, const YRectangle& r)
{
    int32_t count = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            count += SameColor(picture.GetColor(x, y), colour) ? 0 : 1;
    return count;
}

// Pictures for a person to look at: the context help of a control and a table
// with bullets, a line, a framed row and an indicator.
TEST(YSTMLDocument, LeavesPicturesOfTheContextHelpAndABulletTable)
{
    std::unique_ptr<YTexturedStyle> installed = InstalledStyle();
    YStyle& style = *installed;
    // The style's light text stands on its general control background.
    const YColor background = installed->GetMainColor(0);
    std::unique_ptr<YBitmap> help = Picture(
        style,
        "<tagset name=\"name\"><b><cred></tagset><tagset name=\"reference\"><cred><i></tagset>"
        "<tagset name=\"shortcut\"><p><cgreen></tagset>"
        "<center invert=1 singleline=1><l2>Band frequency</l2></center><tr><td><justify></justify>"
        "Drag the <name>band point</name> left or right to set the frequency of the band. The "
        "knob below the graph does the same in finer steps; see also <reference>Band "
        "gain</reference>"
        " and <reference>Band Q</reference>.<shortcut>Shift + drag: fine steps</td></tr>",
        300, background);
    WriteArtefact(*help, "stml-context-help.png");
    // The title band is drawn in the light text colour across the whole width.
    EXPECT_TRUE(IsLight(help->GetColor(5, 5)));
    EXPECT_TRUE(IsLight(help->GetColor(294, 5)));
    EXPECT_GT(CountNot(*help, background, YRectangle{4, 30, 295, help->GetHeight() - 5}), 500);

    std::unique_ptr<YBitmap> table = Picture(
        style,
        "<l1>Filter types</l1><li size=1>Peak: a bell around the frequency</li><li>Low and high "
        "shelf: everything below or above it</li><li size=3>Notch: a narrow cut</li><hline>"
        "<tr border=1 padding=2 cellspaces=4><td width=35% fill=3A5070><b>Mode</b></td><td>Linear "
        "phase, 32768-point frames</td></tr><indicator value=0.6 middle=0.5 width=100% height=12 "
        "bordercolor=9AA3AD>",
        300, background);
    WriteArtefact(*table, "stml-bullet-table.png");
    EXPECT_GT(CountNot(*table, background, YRectangle{0, 0, 299, table->GetHeight() - 1}), 1000);
}
} // namespace
