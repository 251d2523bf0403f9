/*
 * Reads style elements from short XML texts and checks the values they hold, the colours and
 * bitmaps after adjustment, and the pixels they draw. The fixture loads one set of pictures and
 * main colours into a style, Read turns XML into an element that lives until the test ends, and
 * the drawing tests render that element into a bitmap. Expected pixels come from a separate model
 * working on plain pictures, so the element is compared with a second calculation and not with
 * itself. The style has to be loaded before an element is read, since layers copy their bitmaps
 * out of its resources.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/styles/YStyleElement.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/gui/styles/StyleElementFixtures.h"
#include "tests/gui/styles/StyleModel.h"

namespace
{
// The pictures of the definition: a 16 x 8 ramp, a 6 x 4 picture of the
// colours the adjustments turn on, and 4 x 4, 8 x 8 and 12 x 12 squares.
YColor Ramp(int32_t x, int32_t y)
{
    // The braces take blue, green, red and alpha in that order. Within 16 x 8 no value leaves its
    // byte: 15 * 15 = 225, 7 * 30 = 210 and 255 - 15 * 3 = 210. Pixels differ along both axes, so
    // a shifted or swapped copy is noticed.
    return YColor{uint8_t(x * 15), uint8_t(y * 30), 90, uint8_t(255 - x * 3)};
}

// The mix matters: strong colours, a grey, white, black and an almost transparent blend take
// different paths through contrast, saturation and hue.
const YColor s_adjusted[] = {
    {200, 100, 50, 255},  {100, 200, 150, 128}, {128, 128, 128, 255},
    {255, 255, 255, 255}, {0, 0, 0, 255},       {30, 60, 240, 10},
};

YColor Adjusted(int32_t x, int32_t y)
{
    // In a picture 6 wide the row drops out of the remainder, so each column has one colour from
    // top to bottom and x alone picks the entry.
    return s_adjusted[(y * 6 + x) % 6];
}

// Fills a builder with the shared pictures. The squares have a single colour each, which tells by
// one pixel or by the width which picture a layer took.
void AddPictures(DefinitionBuilder& d)
{
    d.AddResource("ramp", TgaImage(16, 8, Ramp));
    d.AddResource("adjust", TgaImage(6, 4, Adjusted));
    d.AddResource("small", SolidTga(4, 4, YColor{10, 20, 30, 255}));
    d.AddResource("middle", SolidTga(8, 8, YColor{40, 50, 60, 200}));
    d.AddResource("large", SolidTga(12, 12, YColor{70, 80, 90, 255}));
}

// Loads the style before each test and owns the elements read in it. Tests that need another
// definition load the same style again.
class StyleElements : public ::testing::Test
{
protected:
    void SetUp() override { LoadElementStyle(style, AddPictures, s_mainColors); }

    // An element read from the XML, kept until the test ends.
    YStyleElement& Read(const std::string& xml)
    {
        // The element is stored before it is read and is held by pointer, so a returned reference
        // stays valid when later calls make the vector grow.
        m_kept.push_back(std::make_unique<YStyleElement>());
        auto item = Xml(xml);
        m_kept.back()->Read(*item, style);
        return *m_kept.back();
    }

    // The last colour has alpha 0. It is there to show that a fully transparent main colour is
    // still applied as a change.
    static constexpr const char* s_mainColors[4] = {"3060C0FF", "C03030FF", "20A020FF", "FFFF0000"};
    ElementStyle style;

private:
    // Declared after the style and therefore destroyed before it, so no element outlives the style
    // it was read from.
    std::vector<std::unique_ptr<YStyleElement>> m_kept;
};

TEST_F(StyleElements, ReadValuesThroughElementStateAndImage)
{
    // The check receives the finished element. In the arrays of states the index follows the
    // state: 0 is normal, 1 focused, 2 hl, 4 clicked and 6 disabled.
    struct Case
    {
        const char* what;
        const char* xml;
        std::function<void(const YStyleElement&)> check;
    };
    const Case cases[] = {
        {"a normal state with one image: every alpha 255, nothing else present",
         R"(<e><normal><image id="ramp"/></normal></e>)",
         [](const YStyleElement& e)
         {
             for (uint8_t alpha : e.alphas)
                 EXPECT_EQ(alpha, 255);
             // The four fields are summed to check them in one line: each is expected to be 0 when
             // the XML does not name it.
             EXPECT_EQ(e.borderX + e.borderY + e.contentOffsetX + e.contentOffsetY, 0);
             EXPECT_TRUE(e.images[0].present);
             for (int32_t s = 1; s < YStyleStateCount; ++s)
                 EXPECT_FALSE(e.images[s].present) << s;
             EXPECT_EQ(e.images[0].width, 16);
             EXPECT_EQ(e.images[0].height, 8);
             EXPECT_EQ(e.images[0].layers.Count(), 1);
             // 16 is the gradient of a state that names none, and Alphablend the operation used
             // when neither element nor state gives one.
             EXPECT_EQ(e.images[0].gradient, 16);
             EXPECT_EQ(e.images[0].op, YColorOp::Alphablend);
         }},
        {"a state without images is present with the element's size",
         R"(<e width="30" height="7"><normal/><hl height="9"/></e>)",
         [](const YStyleElement& e)
         {
             EXPECT_TRUE(e.images[2].present);
             EXPECT_EQ(e.images[2].layers.Count(), 0);
             // The width comes from the element, while the height of 9 on the hl state goes before
             // the element's 7, which normal still takes.
             EXPECT_EQ(e.images[2].width, 30);
             EXPECT_EQ(e.images[2].height, 9);
             EXPECT_EQ(e.images[0].height, 7);
         }},
        {"Gradient is never inherited", R"(<e Gradient="5"><normal/><focused Gradient="7"/></e>)",
         [](const YStyleElement& e)
         {
             // The 5 on the element has no effect: normal falls back to 16 and focused uses its
             // own 7.
             EXPECT_EQ(e.images[0].gradient, 16);
             EXPECT_EQ(e.images[1].gradient, 7);
         }},
        {"8-bit fields keep the low byte",
         R"(<e alpha="300" normalalpha="-1" Clickedalpha="257"><normal/></e>)",
         [](const YStyleElement& e)
         {
             // 300 - 256 = 44, -1 gives 255 and 257 gives 1. These fields wrap, unlike the sizes
             // further down, which are held to a limit.
             EXPECT_EQ(e.images[0].alpha, 44);
             EXPECT_EQ(e.alphas[0], 255);
             EXPECT_EQ(e.alphas[4], 1);
         }},
        {"colours inherit unless a state gives its own",
         R"(<e color="FF000080" rectanglecolor="00FF00"><normal/><clicked color="0000FF"/></e>)",
         [](const YStyleElement& e)
         {
             // A colour with eight digits carries its alpha, here 128, and one with six is opaque.
             // The clicked state overrides only the fill colour and still inherits the outline.
             EXPECT_EQ(e.images[0].color, YColor::FromRGBA(255, 0, 0, 128));
             EXPECT_EQ(e.images[0].rectangleColor, YColor::FromRGBA(0, 255, 0, 255));
             EXPECT_EQ(e.images[4].color, YColor::FromRGBA(0, 0, 255, 255));
             EXPECT_EQ(e.images[4].rectangleColor, YColor::FromRGBA(0, 255, 0, 255));
         }},
        {"an empty op keeps the inherited one, names ignore case",
         R"(<e op="Copy"><normal op=""/><hl op="alphablend"/></e>)",
         [](const YStyleElement& e)
         {
             EXPECT_EQ(e.images[0].op, YColorOp::Copy);
             EXPECT_EQ(e.images[2].op, YColorOp::Alphablend);
         }},
        {"names of attributes and states ignore case",
         R"(<e hlalpha="7" BORDERX="3" contentOffsetY="-2"><Normal/><HL/></e>)",
         [](const YStyleElement& e)
         {
             EXPECT_EQ(e.alphas[2], 7);
             EXPECT_EQ(e.borderX, 3);
             EXPECT_EQ(e.contentOffsetY, -2);
             EXPECT_TRUE(e.images[2].present);
         }},
        {"two images give two layers in document order, the first sets the size",
         R"(<e><normal><image id="small" minw="20"/><image id="large"/></normal></e>)",
         [](const YStyleElement& e)
         {
             ASSERT_EQ(e.images[0].layers.Count(), 2);
             EXPECT_EQ(e.images[0].layers[0]->bitmap.GetWidth(), 4);
             // The minimal width of 20 belongs to the layer and decides when it is used. The
             // state's width stays at the 4 of the first bitmap.
             EXPECT_EQ(e.images[0].layers[0]->params.minWidth, 20);
             EXPECT_EQ(e.images[0].layers[1]->bitmap.GetWidth(), 12);
             EXPECT_EQ(e.images[0].width, 4);
         }},
        {"layer parameters cascade from element to state to image",
         R"(<e minh="5" fill="Pattern" changecolortomain2="9"><normal hfill="HPattern">)"
         R"(<image id="small" vfill="vpattern"/></normal></e>)",
         [](const YStyleElement& e)
         {
             const YStyleLayerParams& p = e.images[0].layers[0]->params;
             // Each of these values was given at a different level of the XML: the height, fill
             // and amount on the element, the horizontal fill on the state and the vertical one on
             // the image.
             EXPECT_EQ(p.minHeight, 5);
             EXPECT_EQ(p.fill, YBitmapFill::Pattern);
             EXPECT_EQ(p.hFill, YBitmapFill::HPattern);
             EXPECT_EQ(p.vFill, YBitmapFill::VPattern);
             EXPECT_EQ(p.changeColorToMain[2], 9);
             EXPECT_EQ(p.colorizeWithSaturation, 1);
         }},
        {"the minimal size is raised above the two corners",
         R"(<e><normal><image id="large" minw="10" hcorner="6" vcorner="2" minh="5"/></normal></e>)",
         [](const YStyleElement& e)
         {
             const YStyleLayerParams& p = e.images[0].layers[0]->params;
             // The corners need 2 * 6 + 1 = 13 pixels across, more than the 10 asked for. Down, 2
             // * 2 + 1 = 5 is the same as the given 5.
             EXPECT_EQ(p.minWidth, 13);
             EXPECT_EQ(p.minHeight, 5);
         }},
        {"an id the resources lack loads a transparent pixel",
         R"(<e><normal><image id="nothing"/></normal></e>)",
         [](const YStyleElement& e)
         {
             const YBitmap& b = e.images[0].layers[0]->bitmap;
             // A missing picture is no error: the layer exists and draws nothing. A missing id
             // attribute, by contrast, ends the read.
             ASSERT_EQ(b.GetWidth(), 1);
             EXPECT_EQ(b.GetHeight(), 1);
             EXPECT_EQ(b.GetColor(0, 0).alpha, 0);
         }},
        // The bounds of what a definition may ask for.
        {"sizes, insets, borders and minimal sizes are held to 16384",
         R"(<e width="99999999999" height="-70000" rectangleborderx="40000" borderx="-1e9")"
         R"( contentoffsetx="123456"><normal><image id="small" minw="99999"/></normal><focused/></e>)",
         [](const YStyleElement& e)
         {
             EXPECT_EQ(e.images[0].rectangleBorderX, 16384);
             // Whole numbers are read up to the first character that does not belong to them, so
             // "-1e9" is -1 and never reaches the limit.
             EXPECT_EQ(e.borderX, -1);
             EXPECT_EQ(e.contentOffsetX, 16384);
             EXPECT_EQ(e.images[0].layers[0]->params.minWidth, 16384);
             // The normal state takes its size from its bitmap, so the oversized width on the
             // element shows only in focused, which has no image.
             EXPECT_EQ(e.images[0].width, 4);
             EXPECT_EQ(e.images[1].width, 16384);
             EXPECT_EQ(e.images[1].height, -16384);
         }},
        {"corners are held to half the bitmap",
         R"(<e><normal><image id="middle" hcorner="100" vcorner="-3"/></normal></e>)",
         [](const YStyleElement& e)
         {
             const YStyleLayerParams& p = e.images[0].layers[0]->params;
             // The bitmap is 8 wide, so a corner of 100 is held to 4, and a negative one to 0. The
             // minimal width is worked out from the corner as given, 2 * 100 + 1 = 201, and so
             // keeps the larger number.
             EXPECT_EQ(p.hCorner, 4);
             EXPECT_EQ(p.vCorner, 0);
             EXPECT_EQ(p.minWidth, 201);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.check(Read(c.xml));
    }
}

TEST_F(StyleElements, KeepAtMostSixtyFourLayersPerState)
{
    std::string xml = "<e><normal>";
    // Index 64 is the 65th image. The five that follow it are valid, so the count must stop at 64
    // and not merely pass over a bad entry.
    for (int i = 0; i < 70; ++i)
        xml += i == 64 ? R"(<image/>)" : R"(<image id="small"/>)";
    xml += "</normal></e>";
    // The 65th item has no id: were it read, the read would fail.
    YStyleElement element;
    auto item = Xml(xml);
    element.Read(*item, style);
    EXPECT_EQ(element.images[0].layers.Count(), 64);
}

// Every layer holds its own copy of the picture it names: layers naming one
// large picture stop where the definition's pictures reach their bound, and
// the refused layer holds none.
TEST_F(StyleElements, StopLayersNamingOneLargePictureAtTheDefinitionsBound)
{
    constexpr int32_t Side = 2048;
    // One fewer than the number of pictures the bound divides into, each having 2048 * 2048 =
    // 4194304 pixels. The product is formed in 64 bits to match the type of the result.
    constexpr int64_t Kept = YBaseStyle::MaximalDefinitionPixels / (int64_t(Side) * Side) - 1;
    LoadElementStyle(style,
                     [](DefinitionBuilder& d)
                     {
                         AddPictures(d);
                         d.AddResource("huge", UniformRunLengthTga(Side, Side));
                     });
    std::string xml = "<e><normal>";
    // 64 images is as many as a state keeps, so the limit on layers cannot end the read before the
    // limit on pixels does.
    for (int i = 0; i < 64; ++i)
        xml += R"(<image id="huge"/>)";
    xml += "</normal></e>";
    YStyleElement element;
    auto item = Xml(xml);
    EXPECT_EQ(ThrownText([&] { element.Read(*item, style); }),
              "The style's pictures are too large.");
    const YImageEntryList& layers = element.images[0].layers;
    // The refused layer was already added when its picture was turned down, hence one more than
    // the layers kept. Code that walks the list after a failure must expect a last layer with an
    // empty bitmap.
    ASSERT_EQ(layers.Count(), Kept + 1);
    EXPECT_EQ(layers[int32_t(Kept) - 1]->bitmap.GetWidth(), Side);
    EXPECT_TRUE(layers[int32_t(Kept)]->bitmap.IsEmpty());

    // The next definition counts its own pictures only.
    element.images[0].Clear();
    LoadElementStyle(style, AddPictures);
    auto fewer = Xml(R"(<e><normal><image id="small"/></normal></e>)");
    element.Read(*fewer, style);
    EXPECT_EQ(element.images[0].layers[0]->bitmap.GetWidth(), 4);
}

TEST_F(StyleElements, FailWithTheReadersMessagesAndKeepWhatWasRead)
{
    // One row for each kind of failure: a missing state, an unknown operation, an unknown fill and
    // an image without an id. The last has a valid image before it, so the read fails partway
    // through the list.
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {R"(<e><hl/></e>)", "Could not find required subitem (normal)."},
        {R"(<e><normal op="Blend"/></e>)", "Invalid YColorOp identifier to parse (Blend)."},
        {R"(<e><normal><image id="small" fill="Tiles"/></normal></e>)",
         "Invalid YBitmapFill identifier to parse (Tiles)."},
        {R"(<e><normal><image id="small"/><image minw="3"/></normal></e>)",
         "Could not find required attribute (id)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        YStyleElement element;
        auto item = Xml(c.xml);
        EXPECT_EQ(ThrownText([&] { element.Read(*item, style); }), c.message);
    }
    // The layer being read is there with its parameters and no bitmap, and
    // without corners that its missing bitmap could not hold.
    YStyleElement element;
    // The second image fails for its missing id after its parameters were read. The minimal width
    // of 3 was by then raised to 2 * 50 + 1 = 101, and the corner was held to half of a bitmap of
    // width 0.
    auto item = Xml(R"(<e><normal><image id="small"/><image minw="3" hcorner="50"/></normal></e>)");
    EXPECT_THROW(element.Read(*item, style), YException);
    ASSERT_EQ(element.images[0].layers.Count(), 2);
    EXPECT_EQ(element.images[0].layers[1]->params.minWidth, 101);
    EXPECT_EQ(element.images[0].layers[1]->params.hCorner, 0);
    EXPECT_EQ(element.images[0].layers[1]->bitmap.GetWidth(), 0);
}

TEST_F(StyleElements, ReadAgainReplaceWhatTheItemNames)
{
    YStyleElement element;
    auto first = Xml(R"(<e><normal/><focused><image id="large"/></focused></e>)");
    element.Read(*first, style);
    ASSERT_EQ(element.images[1].layers.Count(), 1);
    auto second = Xml(R"(<e borderx="2"><normal><image id="small"/></normal></e>)");
    element.Read(*second, style);
    // The second item does not name the focused state, so reading it has to take that state and
    // its layers away and not only add new ones.
    EXPECT_FALSE(element.images[1].present);
    EXPECT_EQ(element.images[1].layers.Count(), 0);
    // The count is 1 because layers from an earlier read are replaced and not appended to.
    EXPECT_EQ(element.images[0].layers.Count(), 1);
    EXPECT_EQ(element.borderX, 2);
}

TEST_F(StyleElements, CopyLayersDeeply)
{
    YStyleElement& source = Read(
        R"(<e normalalpha="9" bordery="4"><normal><image id="small" minw="2"/><image id="large"/>)"
        R"(<image id="middle"/></normal><disabled color="112233"/></e>)");
    // The target already has a layer of its own, so the assignment must release it and not just
    // fill an empty element.
    YStyleElement& copy = Read(R"(<e><normal><image id="ramp"/></normal></e>)");
    copy = source;
    ASSERT_EQ(copy.images[0].layers.Count(), 3);
    // The capacity rule of the lists: the next power of two above 2.
    EXPECT_EQ(copy.images[0].layers.Capacity(), 4);
    for (int32_t i = 0; i < 3; ++i)
    {
        const YStyleImageLayer* a = source.images[0].layers[i];
        const YStyleImageLayer* b = copy.images[0].layers[i];
        // Different layer objects and different pixel buffers: shared pixels would let a
        // recoloured copy change its source, and two owners would release the same memory.
        EXPECT_NE(a, b);
        EXPECT_NE(a->bitmap.GetPixels(), b->bitmap.GetPixels());
        EXPECT_EQ(a->params.minWidth, b->params.minWidth);
        EXPECT_TRUE(SamePixels(b->bitmap, Model::Of(a->bitmap)));
    }
    EXPECT_EQ(copy.alphas[0], 9);
    EXPECT_EQ(copy.borderY, 4);
    // The disabled state has no layers, only a colour. It must be copied as present all the same.
    EXPECT_TRUE(copy.images[6].present);
    EXPECT_EQ(copy.images[6].color, YColor::FromRGBA(0x11, 0x22, 0x33, 255));
    // Changing the copy leaves the source alone.
    copy.images[0].layers[0]->bitmap.GetPixels()[0] = YColor{1, 2, 3, 4};
    EXPECT_EQ(source.images[0].layers[0]->bitmap.GetColor(0, 0), (YColor{10, 20, 30, 255}));
}

// Colour adjustment of the layers' bitmaps and the images' colours.

TEST_F(StyleElements, AdjustTheLayerBitmapsPixelByPixel)
{
    using PixelRule = std::function<YColor(YColor)>;
    // The same four texts as the fixture's main colours, parsed separately for the model. A change
    // to one list has to be made to the other.
    const YColor main[4] = {YColor::FromText("3060C0FF"), YColor::FromText("C03030FF"),
                            YColor::FromText("20A020FF"), YColor::FromText("FFFF0000")};
    // Builds the rule for one main colour: the amount is applied to the main colour first, and the
    // result then colours the pixel, with or without its saturation.
    auto colorize = [](YColor m, int amount, bool saturation)
    {
        return [=](YColor c)
        { return StyleModel::Colorize(c, StyleModel::AtAmount(m, amount), saturation); };
    };
    // Contrast and brightness are given to the model in 255ths, so contrast 2 is 510 and
    // brightness 0.1 is 25.5, cut to 25. Alpha passes through.
    auto contrast = [](int c, int b)
    {
        return [=](YColor p)
        {
            return YColor{StyleModel::ContrastBrightness(p.blue, c, b),
                          StyleModel::ContrastBrightness(p.green, c, b),
                          StyleModel::ContrastBrightness(p.red, c, b), p.alpha};
        };
    };
    struct Case
    {
        const char* what;
        const char* attributes;
        std::vector<PixelRule> rules; // applied in order
        bool updated;                 // the renderer is told of the bitmap
    };
    // The rules of a row run in the order listed. The last row fixes the order of the element's
    // own steps: contrast first, then main colour 1, then main colour 3.
    const Case cases[] = {
        {"nothing asked leaves the bitmap as stored", "", {}, false},
        {"contrast 2", R"(changecontrast="2")", {contrast(510, 0)}, true},
        {"brightness 0.1 adds 25", R"(changebrightness="0.1")", {contrast(255, 25)}, true},
        {"contrast that is no number is 0", R"(changecontrast="abc")", {contrast(0, 0)}, true},
        {"a contrast beyond a double's range reads as no number",
         R"(changecontrast="1e999")",
         {contrast(0, 0)},
         true},
        {"a contrast beyond 16 is held there",
         R"(changecontrast="1e30")",
         {contrast(4080, 0)},
         true},
        {"a brightness beyond 1 is held there",
         R"(changebrightness="-7")",
         {contrast(255, -255)},
         true},
        {"saturation change 0.5 still runs the pass",
         R"(changesaturation="0.5")",
         {[](YColor c) { return StyleModel::Saturation(c, 0, 1.0f); }},
         false},
        {"multiplied by 0 the bitmap turns grey",
         R"(multiplysaturation="0")",
         {[](YColor c) { return StyleModel::Saturation(c, 0, 0.0f); }},
         false},
        {"a saturation factor beyond 16 is held there",
         R"(multiplysaturation="1000" changesaturation="-3")",
         {[](YColor c) { return StyleModel::Saturation(c, -3, 16.0f); }},
         false},
        {"amount 255 of an opaque main colour",
         R"(changecolortomain0="255")",
         {colorize(main[0], 255, true)},
         true},
        {"the hue alone keeps grey pixels grey",
         R"(changecolortomain1="200" colorizewithsaturation="0")",
         {colorize(main[1], 200, false)},
         true},
        {"a transparent main colour still counts as a change",
         R"(changecolortomain3="255")",
         {colorize(main[3], 255, true)},
         true},
        {"amounts 1 and 3 apply in that order",
         R"(changecolortomain1="90" changecolortomain3="40" changecontrast="1.5")",
         {contrast(382, 0), colorize(main[1], 90, true), colorize(main[3], 40, true)},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The renderer is handed over before the element is read, since the updates to be counted
        // happen during the read. Each row gets a new one, and so a count that starts at 0.
        CountingRenderer* renderer = style.GiveRenderer();
        YStyleElement& element = Read(std::string(R"(<e><normal><image id="adjust" )") +
                                      c.attributes + "/></normal></e>");
        const YBitmap& bitmap = element.images[0].layers[0]->bitmap;
        for (int32_t y = 0; y < 4; ++y)
        {
            for (int32_t x = 0; x < 6; ++x)
            {
                YColor expected = Adjusted(x, y);
                for (const PixelRule& rule : c.rules)
                    expected = rule(expected);
                EXPECT_EQ(Describe(bitmap.GetColor(x, y)), Describe(expected)) << x << ", " << y;
            }
        }
        // One update for each changed bitmap, however many adjustments were made. The rows with
        // saturation alone change pixels too, and there no update is expected.
        EXPECT_EQ(renderer->updates, c.updated ? 1 : 0);
        if (c.updated)
        {
            // The address passed to the renderer must be that of the bitmap the layer keeps, not
            // of a temporary one used while reading.
            EXPECT_EQ(renderer->last, &bitmap);
        }
    }
    // Two edge values the rules turn on, stated as numbers.
    YStyleElement& doubled =
        Read(R"(<e><normal><image id="adjust" changecontrast="2"/></normal></e>)");
    // Contrast moves values away from the middle: 200 would pass the top of the range and is held
    // to 255, while 100 falls to 73.
    EXPECT_EQ(doubled.images[0].layers[0]->bitmap.GetColor(0, 0).blue, 255); // 200
    EXPECT_EQ(doubled.images[0].layers[0]->bitmap.GetColor(0, 0).green, 73); // 100
    YStyleElement& full =
        Read(R"(<e><normal><image id="adjust" changecolortomain0="255"/></normal></e>)");
    // Column 3 is opaque white. Colouring by the full amount of an opaque main colour must leave
    // it opaque.
    EXPECT_EQ(full.images[0].layers[0]->bitmap.GetColor(3, 0).alpha, 255);
}

TEST_F(StyleElements, RecolourTheImageColoursTowardTheMainColours)
{
    const YColor main1 = YColor::FromText("C03030FF");
    const YColor main3 = YColor::FromText("FFFF0000");
    YStyleElement& element =
        Read(R"(<e color="4080C0FF" rectanglecolor="808080C0"><normal changecolortomain1="128"/>)"
             R"(<hl changecolortomain1="64" changecolortomain3="255" colorizewithsaturation="0"/>)"
             R"(<focused/></e>)");
    const YColor fill = YColor::FromText("4080C0FF");
    const YColor outline = YColor::FromText("808080C0");
    using StyleModel::AtAmount;
    using StyleModel::Colorize;
    // Fill and outline go through the same adjustment, although only the amount is given on the
    // state and both colours come from the element.
    EXPECT_EQ(element.images[0].color, Colorize(fill, AtAmount(main1, 128), true));
    EXPECT_EQ(element.images[0].rectangleColor, Colorize(outline, AtAmount(main1, 128), true));
    // The result for main colour 1 is the input for main colour 3. The order shows in the result,
    // so the nested calls have to follow it.
    EXPECT_EQ(element.images[2].color,
              Colorize(Colorize(fill, AtAmount(main1, 64), false), AtAmount(main3, 255), false));
    // A grey outline keeps saturation 0 under the hue alone.
    uint8_t h, s, v;
    element.images[2].rectangleColor.ToHSV(h, s, v);
    EXPECT_EQ(s, 0);
    // This state gives no amount, so the inherited colour is kept exactly. The amounts on its
    // neighbours do not reach it.
    EXPECT_EQ(element.images[1].color, fill);
}

// Drawing.

// The images of the drawing cases: the element's XML, the state flags, the
// rectangle, and what the model draws over the background.
struct DrawCase
{
    const char* what;
    const char* xml;
    uint8_t flags;
    YRectangle rectangle;
    // (picture, clip, pictures of the style): draws the expected pixels.
    std::function<void(Model::Picture&, const YRectangle&)> model;
};

// Adds what the drawing tests need to work out expected pixels: the style's pictures in the
// model's form and a plain copy at full size.
class StyleElementDrawing : public StyleElements
{
protected:
    Model::Picture Picture(const char* id)
    {
        YBitmap bitmap;
        // The picture is loaded through the style again and not taken from the element, so the
        // expectation does not depend on the layer under test.
        style.LoadResourceBitmap(bitmap, YString::FromAnsi(id), false);
        return Model::Of(bitmap);
    }
    // The layer at its own size: one transfer of the whole bitmap.
    void Copied(Model::Picture& p, const YRectangle& clip, const char* id, YPoint at, int alpha)
    {
        Model::Picture source = Picture(id);
        // Rectangles include their right and bottom edge, hence the - 1: a picture of 16 placed at
        // 3 ends at 18.
        Model::BitBlt(p, clip, &source,
                      YRectangle{at.x, at.y, at.x + source.width - 1, at.y + source.height - 1},
                      YPoint{0, 0}, 1, alpha);
    }
};

void Background(YBitmap& bitmap)
{
    // Blue rises by 7 across and green by 9 down, both without wrapping at 32 x 24, so no two
    // pixels are alike and a drawing that is off by one shows. Red may wrap, which does no harm.
    // All pixels are opaque.
    Paint(bitmap, 32, 24,
          [](int x, int y) {
              return YColor{uint8_t(x * 7), uint8_t(y * 9), uint8_t(x * y), 255};
          });
}

TEST_F(StyleElementDrawing, DrawEveryPixelAsTheModel)
{
    using namespace StyleModel;
    // The rectangle matches the ramp exactly, so the expected drawing is a plain transfer without
    // stretching.
    const YRectangle r{3, 2, 18, 9}; // 16 x 8, the ramp's size
    const DrawCase cases[] = {
        {"hl absent: normal at the hl alpha",
         R"(<e HLalpha="100"><normal><image id="ramp"/></normal></e>)", Enabled | Highlighted, r,
         [&](Model::Picture& p, const YRectangle& clip) {
             // The picture is the normal state's, but the alpha is that of the state asked for:
             // the fallback swaps the image only.
             Copied(p, clip, "ramp", {3, 2}, 100);
         }},
        {"disabled without a disabled image: normal at the disabled alpha",
         R"(<e Disabledalpha="60" HLalpha="9"><normal><image id="ramp"/></normal><hl/></e>)",
         Highlighted, r,
         [&](Model::Picture& p, const YRectangle& clip) {
             // The flags lack Enabled, and that outweighs Highlighted: alpha 60 is used and
             // neither the hl image nor its alpha of 9, although both are there.
             Copied(p, clip, "ramp", {3, 2}, 60);
         }},
        {"clicked and highlighted takes clickedhl",
         R"(<e ClickedHLalpha="200"><normal/><clickedhl><image id="ramp"/></clickedhl></e>)",
         Enabled | Clicked | Highlighted | Focused, r,
         [&](Model::Picture& p, const YRectangle& clip) {
             Copied(p, clip, "ramp", {3, 2}, 200);
         }},
        {"focused without its image draws normal at the focused alpha",
         R"(<e Focusedalpha="77"><normal alpha="128"><image id="ramp"/></normal><clicked/></e>)",
         Enabled | Focused, r,
         [&](Model::Picture& p, const YRectangle& clip) {
             // The image's own alpha of 128 and the state's 77 are combined by the model's Alpha
             // function.
             Copied(p, clip, "ramp", {3, 2}, Alpha(128, 77));
         }},
        {"a rectangle smaller than every layer: fill and outline only",
         R"(<e><normal color="204060FF" rectanglecolor="FFFFFF80" Gradient="0">)"
         R"(<image id="ramp" minw="40"/></normal></e>)",
         Enabled, r,
         [&](Model::Picture& p, const YRectangle& clip)
         {
             // The only layer wants a width of 40 and the rectangle has 16, so no layer is drawn.
             // Fill and outline do not depend on a layer.
             DrawSurface(p, clip, r,
                         Surface{YColor::FromText("204060FF"), YColor::FromText("FFFFFF80"), 0, 0},
                         255);
         }},
        {"a first layer of minimal size 0 wins",
         R"(<e><normal><image id="small"/><image id="ramp"/></normal></e>)", Enabled,
         YRectangle{3, 2, 6, 5},
         [&](Model::Picture& p, const YRectangle& clip) {
             // Both layers would fit the 4 x 4 rectangle, as neither has a minimal size. The first
             // in document order is taken and the second is not drawn as well.
             Copied(p, clip, "small", {3, 2}, 255);
         }},
        {"state alpha 0 gives every part alpha 0",
         R"(<e normalalpha="0" color="FF0000"><normal><image id="ramp"/></normal></e>)", Enabled, r,
         [&](Model::Picture& p, const YRectangle& clip)
         {
             Copied(p, clip, "ramp", {3, 2}, 0);
             DrawSurface(p, clip, r, Surface{YColor::FromText("FF0000"), {}, 0, 16, 1}, 0);
         }},
        {"gradient 40 darkens a light colour toward the middle",
         R"(<e><normal color="C86432FF" Gradient="40"/></e>)", Enabled, YRectangle{1, 1, 10, 12},
         [](Model::Picture& p, const YRectangle& clip)
         {
             YColor c = YColor::FromText("C86432FF");
             // The brightest channel is 200 and drops by the gradient to 160. The check pins the
             // model's shade as a number, so a mistake made in both model and element would still
             // be seen.
             EXPECT_EQ(std::max({Shade(c, 40).red, Shade(c, 40).green, Shade(c, 40).blue}), 160);
             DrawSurface(p, clip, YRectangle{1, 1, 10, 12}, Surface{c, {}, 0, 40}, 255);
         }},
        {"gradient 40 lightens a dark colour",
         R"(<e><normal color="643219FF" Gradient="40" op="Copy"/></e>)", Enabled,
         YRectangle{1, 1, 10, 12},
         [](Model::Picture& p, const YRectangle& clip)
         {
             YColor c = YColor::FromText("643219FF");
             // The brightest channel is 100 here, and the same gradient is added instead: 100 + 40
             // = 140.
             EXPECT_EQ(Shade(c, 40).red, 140);
             DrawSurface(p, clip, YRectangle{1, 1, 10, 12}, Surface{c, {}, 0, 40, 3}, 255);
         }},
        {"a one-row gradient is its upper half",
         R"(<e><normal color="808080FF" Gradient="50"/></e>)", Enabled, YRectangle{0, 5, 31, 5},
         [](Model::Picture& p, const YRectangle& clip)
         {
             DrawSurface(p, clip, YRectangle{0, 5, 31, 5},
                         Surface{YColor::FromText("808080FF"), {}, 0, 50}, 255);
         }},
        {"the shade wraps as a byte",
         R"(<e><normal color="82828280" Gradient="200"/><hl color="646464FF" Gradient="456"/></e>)",
         Enabled, YRectangle{2, 0, 12, 20},
         [](Model::Picture& p, const YRectangle& clip)
         {
             // 82 in hexadecimal is 130, and 130 - 200 = -70 wraps to 186 as a byte. Holding the
             // value at 0 would give a different picture.
             EXPECT_EQ(Shade(YColor::FromText("82828280"), 200).red, 186);
             DrawSurface(p, clip, YRectangle{2, 0, 12, 20},
                         Surface{YColor::FromText("82828280"), {}, 0, 200}, 255);
         }},
        {"a vector image: insets, round corners, outline under a state alpha",
         R"(<e normalalpha="180"><normal color="30A0F0E0" rectanglecolor="102030FF" cornersize="5")"
         R"( rectangleborderx="2" rectanglebordery="3"/></e>)",
         Enabled, YRectangle{1, 1, 26, 20},
         [](Model::Picture& p, const YRectangle& clip)
         {
             // The insets of 2 and 3 are taken from each side: 1 + 2 = 3 and 26 - 2 = 24 across, 1
             // + 3 = 4 and 20 - 3 = 17 down. The corner size of 5 applies to the smaller
             // rectangle.
             DrawSurface(p, clip, YRectangle{3, 4, 24, 17},
                         Surface{YColor::FromText("30A0F0E0"), YColor::FromText("102030FF"), 5},
                         180);
         }},
        {"corners larger than the rectangle are held to half its side",
         R"(<e><normal color="FFFFFF" rectanglecolor="000000" cornersize="500"/></e>)", Enabled,
         YRectangle{4, 4, 15, 11},
         [](Model::Picture& p, const YRectangle& clip)
         {
             // The rectangle is 12 x 8, so 500 is held to half the shorter side, which is 4.
             DrawSurface(p, clip, YRectangle{4, 4, 15, 11},
                         Surface{YColor::FromText("FFFFFF"), YColor::FromText("000000"), 4}, 255);
         }},
        {"a layer stretched without corners, then a flat fill over it",
         R"(<e><normal color="00000040" Gradient="0"><image id="ramp"/></normal></e>)", Enabled,
         YRectangle{0, 0, 29, 19},
         [&](Model::Picture& p, const YRectangle& clip)
         {
             Model::Picture source = Picture("ramp");
             // The whole ramp, 0 to 15 and 0 to 7, is stretched over 30 x 20 pixels. The
             // half-transparent fill must come second, since blending in the other order gives
             // other colours.
             Model::StretchBlt(p, clip, source, YRectangle{0, 0, 29, 19}, 0, 0, 15, 7, 1, 255);
             DrawSurface(p, clip, YRectangle{0, 0, 29, 19},
                         Surface{YColor::FromText("00000040"), {}, 0, 0}, 255);
         }},
    };
    for (const DrawCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        YStyleElement& element = Read(c.xml);
        YBitmap bitmap;
        Background(bitmap);
        const Model::Picture before = Model::Of(bitmap);
        Model::Picture expected = before;
        // The model draws first and on its own copy, with the clip of the untouched bitmap, so
        // nothing the element does can reach the expectation.
        c.model(expected, bitmap.GetClipRectangle());
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        element.Draw(drawer, c.rectangle, c.flags);
        EXPECT_TRUE(SamePixels(bitmap, expected));
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            {
                // Tested apart from the comparison with the model, because a model that strayed
                // outside the rectangle in the same way would hide the error.
                if (!c.rectangle.Contains(x, y))
                {
                    ASSERT_EQ(Describe(bitmap.GetColor(x, y)), Describe(before.At(x, y)))
                        << "outside the rectangle at " << x << ", " << y;
                }
            }
        // Draw may narrow the clip while it works but has to put the whole 32 x 24 area back for
        // whatever is drawn next.
        EXPECT_EQ(drawer.GetClipRectangle(), (YRectangle{0, 0, 31, 23}));

        // Through an offset drawer the same drawing lands shifted (on a plain
        // background, where a shifted pixel meets the same pixel under it).
        const YPoint offset{3, 2};
        YBitmap plain;
        YBitmap plainShifted;
        Paint(plain, 32, 24, [](int, int) { return YColor{90, 120, 150, 255}; });
        Paint(plainShifted, 32, 24, [](int, int) { return YColor{90, 120, 150, 255}; });
        YDrawerToYBitmap direct;
        direct.SetTargetBitmap(&plain);
        element.Draw(direct, c.rectangle, c.flags);
        YDrawerToYBitmap target;
        target.SetTargetBitmap(&plainShifted);
        YDrawer shifted;
        shifted.SetTarget(&target);
        // The second drawer passes its calls on to the bitmap's drawer with the origin moved by 3,
        // 2. An element that mixed up its own coordinates with the target's would land in the
        // wrong place.
        shifted.SetOrigin(offset.x, offset.y);
        element.Draw(shifted, c.rectangle, c.flags);
        // The comparison starts at the offset and stops at the edge of the bitmap. What the shift
        // pushes outside is clipped and has no pixel to compare, such as column 29 of the widest
        // rectangle, which would land at 32.
        for (int32_t y = offset.y; y < 24; ++y)
            for (int32_t x = offset.x; x < 32; ++x)
                ASSERT_EQ(Describe(plainShifted.GetColor(x, y)),
                          Describe(plain.GetColor(x - offset.x, y - offset.y)))
                    << "shifted pixel " << x << ", " << y;
    }
}

TEST_F(StyleElementDrawing, DrawTheLayerThatFitsEachSize)
{
    // Three layers for three sizes; each target takes the first that fits
    // and draws it at its own size.
    YStyleElement& element = Read(R"(<e><normal><image id="large" minw="12" minh="12"/>)"
                                  R"(<image id="middle" minw="8" minh="8"/><image id="small"/>)"
                                  R"(</normal></e>)");
    // The rectangles measure 12 x 12, 8 x 8 and 4 x 4, just the minimal sizes. The small layer has
    // no minimum and would win each time if it stood first in the XML.
    const struct
    {
        YRectangle rectangle;
        const char* id;
    } cases[] = {
        {{2, 2, 13, 13}, "large"},
        {{5, 3, 12, 10}, "middle"},
        {{20, 1, 23, 4}, "small"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        YBitmap bitmap;
        Background(bitmap);
        Model::Picture expected = Model::Of(bitmap);
        Copied(expected, bitmap.GetClipRectangle(), c.id, {c.rectangle.left, c.rectangle.top}, 255);
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&bitmap);
        element.Draw(drawer, c.rectangle, StyleModel::Enabled);
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

TEST_F(StyleElementDrawing, DrawClippedAtTheImageHeightAndRestoreTheClip)
{
    YStyleElement& element =
        Read(R"(<e><normal color="FF8040FF" Gradient="0" height="5"/><hl height="3"/></e>)");
    YBitmap bitmap;
    Background(bitmap);
    // A clip narrower than the rectangle, which reaches to column 25, shows that DrawClipped cuts
    // the caller's clip down further and does not replace it.
    bitmap.SetClipRectangle(YRectangle{0, 0, 20, 23});
    Model::Picture expected = Model::Of(bitmap);
    // Rows 4 to 8 of the image, inside the clip and the rectangle.
    StyleModel::FillRectangle(expected, YRectangle{6, 4, 20, 23}, YRectangle{6, 4, 25, 8},
                              YColor::FromText("FF8040FF"), 1);
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    element.DrawClipped(drawer, YRectangle{6, 4, 25, 15}, StyleModel::Enabled);
    EXPECT_TRUE(SamePixels(bitmap, expected));
    // The clip set before the call must be back, and not the whole bitmap, or later drawing would
    // escape the caller's area.
    EXPECT_EQ(drawer.GetClipRectangle(), (YRectangle{0, 0, 20, 23}));
}

TEST_F(StyleElementDrawing, DrawAlignedCentresTheLayerWithoutInsetOrGradient)
{
    YStyleElement& element = Read(R"(<e><normal color="20202080" rectangleborderx="3")"
                                  R"( Gradient="90"><image id="small"/></normal></e>)");
    YBitmap bitmap;
    Background(bitmap);
    Model::Picture expected = Model::Of(bitmap);
    // The rectangle is larger than the layer on both axes, so stretching, placing at the corner
    // and centring give three different pictures.
    const YRectangle r{2, 2, 13, 9};
    // A 4 x 4 bitmap in a 12 x 8 rectangle: (11 - 3) / 2 across, (7 - 3) / 2 down.
    Copied(expected, bitmap.GetClipRectangle(), "small", {2 + 4, 2 + 2}, 255);
    // The fill covers the whole rectangle in one flat colour, without the inset of 3 and the
    // gradient of 90 that the XML gives. It is half transparent and goes over the layer, so it has
    // to be drawn second.
    StyleModel::FillRectangle(expected, bitmap.GetClipRectangle(), r, YColor::FromText("20202080"),
                              1);
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    element.DrawAligned(drawer, r, 0, StyleModel::Enabled);
    EXPECT_TRUE(SamePixels(bitmap, expected));
}

} // namespace
