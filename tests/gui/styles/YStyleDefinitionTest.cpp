/*
 * Loads small style definitions, built in memory with one or a few details changed, and checks
 * what the style makes of them. A lambda edits the builder, Load turns the result into bytes for
 * LoadBinary and LoadDefinition, and the test then reads fonts, cursors, sizes, colours or the
 * text of the exception. The order of the two calls matters, because LoadDefinition works on the
 * resources that LoadBinary brought in. Several tests load twice into one style, to see what is
 * replaced, what stays at its address and what a failed load leaves behind. The last test follows
 * a reloaded cursor as far as the window system.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YResourceTable.h"
#include "services/YWindowsModule.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/styles/StyleDefinitions.h"
#include "tests/gui/styles/StyleFixtures.h"
#include "tests/services/TestFolder.h"

namespace
{

using Change = std::function<void(DefinitionBuilder&)>;

// The small definition after the change, loaded.
void Load(TestBaseStyle& style, const Change& change = {})
{
    // The builder is made anew for each load, so a change made for one case cannot leak into the
    // next.
    DefinitionBuilder definition = SmallDefinition();
    // Calling an empty std::function throws std::bad_function_call, so the default argument, which
    // means no change at all, has to be tested first.
    if (change)
        change(definition);
    // An exception from either load call passes through Load unhandled. LoadFailure and the tests
    // that use ThrownText rely on that to see the message.
    BytesStream stream(definition.Build());
    style.LoadBinary(stream);
    style.LoadDefinition(nullptr);
}

// Runs the changed definition through a style of its own and returns the text that ThrownText
// takes from the exception. Nothing of the failed load remains for the next expectation.
std::string LoadFailure(const Change& change)
{
    TestBaseStyle style;
    return ThrownText([&] { Load(style, change); });
}

// Walks down from the root, one name between slashes at a time, and creates each item that is not
// there yet. "fonts/normal/face" thus gives the face inside normal inside fonts. An empty path
// gives the root itself. Because of the creation, a test that needs an item to be absent has to
// delete it instead.
YXMLItem& Sub(DefinitionBuilder& definition, const char* path)
{
    YXMLItem* item = &definition.Root();
    std::string rest = path;
    while (!rest.empty())
    {
        size_t slash = rest.find('/');
        // Without a slash the position is npos, and substr then takes the whole rest as the last
        // name. The assignment below empties the rest and ends the loop.
        std::string name = rest.substr(0, slash);
        item = item->GetOrAddSubItem(YString::FromAnsi(name.c_str()));
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return *item;
}

// Gives the item at the path an attribute, adding missing items on the way as Sub does. A misspelt
// path therefore raises no error but leaves a new item that the load may ignore.
void Set(DefinitionBuilder& definition, const char* path, const char* name, const char* value)
{
    Sub(definition, path).SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
}

TEST(StyleDefinition, FontsTakeTheirSizesFromTheElementsAndFaces)
{
    // One definition and the font expected from it. The rows cover three questions: where the
    // height comes from, whether ResizeY applies, and whether an installed face or the font file
    // in the resources is used.
    struct Case
    {
        const char* what;
        Change change;
        int32_t font;
        double height;
        double width;
        const char* face; // the installed face's name, or "" for the font file
    };
    // With nothing changed, large4 comes out as 60, three times a large3 of 20. In the second row
    // large3 has lost its height and large4 is 36, so the missing height counted as 12.
    const Case cases[] = {
        {"large4 is three times large3", {}, YStdFontLarge4, 60, 0, ""},
        {"large4 of a large3 without height",
         [](DefinitionBuilder& d) { Sub(d, "fonts/large3").RemoveAttribute("height"); },
         YStdFontLarge4, 36, 0, ""},
        {"a given large4 is its own",
         [](DefinitionBuilder& d)
         {
             // An id and a height of its own stop large4 from being derived: 25 is kept, not three
             // times large3.
             Set(d, "fonts/large4", "height", "25");
             Set(d, "fonts/large4", "id", "font");
         },
         YStdFontLarge4, 25, 0, ""},
        {"the element's height times ResizeY",
         [](DefinitionBuilder& d)
         {
             // The height 9 becomes 9 * 1.5 = 13.5 and keeps its fraction. The width 4 stays 4,
             // since only ResizeY was set.
             d.Root().SetAttribute("ResizeY", "1.5");
             Set(d, "fonts/small", "width", "4");
         },
         YStdFontSmall, 13.5, 4, ""},
        {"a face without height takes the element's",
         [](DefinitionBuilder& d)
         {
             // The face gives a name only, so the height comes from the element around it and is
             // scaled once: 10 * 1.5 = 15.
             d.Root().SetAttribute("ResizeY", "1.5");
             Set(d, "fonts/normal", "height", "10");
             Set(d, "fonts/normal/face", "name", "DejaVu Sans Book");
         },
         YStdFontNormal, 15, 0, "DejaVu Sans Book"},
        {"a face's own height, scaled",
         [](DefinitionBuilder& d)
         {
             // A height on the face goes before the element's and is scaled in the same way: 8 *
             // 1.5 = 12.
             d.Root().SetAttribute("ResizeY", "1.5");
             Set(d, "fonts/bold/face", "name", "DejaVu Sans");
             Set(d, "fonts/bold/face", "bold", "1");
             Set(d, "fonts/bold/face", "height", "8");
         },
         YStdFontBold, 12, 0, "DejaVu Sans"},
        {"faces that fail pass on to the next",
         [](DefinitionBuilder& d)
         {
             YXMLItem& italic = Sub(d, "fonts/italic");
             // The faces are tried in document order. An empty name, an unknown name and a face
             // without the italic style it is asked for must each be passed over before the fourth
             // one is taken.
             italic.AddSubItem("face")->SetAttribute("name", "");
             italic.AddSubItem("face")->SetAttribute("name", "No Such Face Anywhere");
             YXMLItem* wrongStyle = italic.AddSubItem("face");
             wrongStyle->SetAttribute("name", "DejaVu Sans Book");
             wrongStyle->SetAttribute("italic", "1");
             italic.AddSubItem("face")->SetAttribute("name", "DejaVu Sans Oblique");
             // Index 3 is the fourth face added above, which holds only while the small definition
             // gives italic no items of its own.
             italic.GetSubItem(3)->SetAttribute("italic", "1");
         },
         YStdFontItalic, 12, 0, "DejaVu Sans Oblique"},
        {"no face succeeds: the font file",
         [](DefinitionBuilder& d) { Set(d, "fonts/large1/face", "name", "Nope"); }, YStdFontLarge1,
         14, 0, ""},
    };
    for (const Case& c : cases)
    {
        // A new style for each row keeps a font loaded by an earlier row from hiding a failure in
        // this one.
        TestBaseStyle style;
        Load(style, c.change);
        const YFont& font = style.m_fonts[c.font];
        EXPECT_DOUBLE_EQ(font.Height, c.height) << c.what;
        EXPECT_DOUBLE_EQ(font.Width, c.width) << c.what;
        // A line height other than 0 shows that a face was really opened and sized, and not just
        // that the numbers were stored.
        EXPECT_NE(font.GetLineHeight(), 0) << c.what;
        // The two sources are told apart by what the font records: an installed face has its name
        // checked, while a font read from the resources has an empty path.
        if (c.face[0] != 0)
            EXPECT_EQ(Ascii(font.Name), c.face) << c.what;
        else
            EXPECT_TRUE(font.Path.IsEmpty()) << c.what << ": read from memory";
    }
}

TEST(StyleDefinition, AFontFileStaysReadableWhenTheResourcesAreReplaced)
{
    TestBaseStyle style;
    Load(style);
    // The face reads its own copy, not the resources' data area, which goes
    // with the next LoadBinary.
    const YResourceTable& table = style.GetResources();
    // The address is taken before the second LoadBinary, while the area is still the one the fonts
    // were loaded from.
    const uint8_t* area = table.GetDataArea();
    for (const YFont& font : style.m_fonts)
    {
        ASSERT_NE(font.GetFace(), nullptr);
        // FreeType sets the stream's base only for a face opened from memory, so a null here would
        // mean that the font was read from a file.
        const uint8_t* base = font.GetFace()->stream->base;
        ASSERT_NE(base, nullptr);
        // The two ranges must not overlap: the font's bytes end at or before the start of the
        // area, or begin at or after its end.
        EXPECT_TRUE(base + font.GetFace()->stream->size <= area ||
                    base >= area + table.GetDataSize());
    }
    BytesStream other(SmallDefinition().Build());
    // Only LoadBinary runs here. The resources are exchanged while the fonts stay as they were, so
    // measuring text below has to work with the bytes the face owns.
    style.LoadBinary(other);
    int32_t width = 0;
    int32_t height = 0;
    style.m_fonts[YStdFontNormal].GetTextSize("Readable", width, height);
    // The limits are loose on purpose, because the exact extent depends on the font. They only
    // rule out an empty measurement.
    EXPECT_GT(width, 20);
    EXPECT_GT(height, 8);
}

TEST(StyleDefinition, InstalledFacesAreFoundAgainAfterAModuleWent)
{
    auto withFace = [](DefinitionBuilder& d)
    { Set(d, "fonts/normal/face", "name", "DejaVu Sans Book"); };
    TestBaseStyle style;
    // The first load makes sure the installed fonts have been looked up once before the module
    // below goes away.
    Load(style, withFace);
    {
        // A module that goes releases the installed fonts it scanned.
        YWindowsModule module;
        // The inner block ends the module's life before the second style loads, so that load
        // cannot rely on anything the module released.
        module.Initialize();
    }
    TestBaseStyle later;
    Load(later, withFace);
    EXPECT_EQ(Ascii(later.m_fonts[YStdFontNormal].Name), "DejaVu Sans Book");
    // A path shows that the installed file was found again. The font file from the resources would
    // have left it empty.
    EXPECT_FALSE(later.m_fonts[YStdFontNormal].Path.IsEmpty());
}

TEST(StyleDefinition, AFontThatRefusesEverySizeEndsTheRetriesAndTheLoadGoesOn)
{
    TestBaseStyle style;
    Load(style);
    EXPECT_DOUBLE_EQ(style.m_fonts[YStdFontSmall].Height, 9);
    // Remembered from the good load, so that the failed sizing below can be shown to change
    // neither the height nor the face's metrics.
    int32_t lineHeight = style.m_fonts[YStdFontSmall].GetLineHeight();
    // A width no font size can hold: only the retries' limit ends the loop.
    Load(style,
         [](DefinitionBuilder& d)
         {
             // The size is refused at every retry. The load must neither hang nor throw, and the
             // font must keep the size it had.
             Set(d, "fonts/small", "width", "1000000000");
             // The replaced cursor is a marker: its width of 5 can only appear if the load went on
             // to the cursors after the font gave up.
             d.RemoveResource("cursorhollow");
             d.AddResource("cursorhollow", SolidTga(5, 4, YColor{1, 2, 3, 4}));
         });
    EXPECT_DOUBLE_EQ(style.m_fonts[YStdFontSmall].Height, 9) << "the size it had";
    EXPECT_EQ(style.m_fonts[YStdFontSmall].GetLineHeight(), lineHeight);
    EXPECT_EQ(style.m_cursors[YStdCursorHollow].image->GetWidth(), 5) << "cursors came after";
}

TEST(StyleDefinition, FontFailuresThatEndTheLoad)
{
    // The message names the attribute or resource at fault, and the whole text is compared, so a
    // change of wording in the loader shows up here.
    EXPECT_EQ(LoadFailure([](DefinitionBuilder& d) { Sub(d, "fonts/bold").RemoveAttribute("id"); }),
              "Could not find required attribute (id).");
    EXPECT_EQ(LoadFailure([](DefinitionBuilder& d) { Set(d, "fonts/bold", "id", "nofont"); }),
              "Cannot find requested resource (nofont).");
    EXPECT_EQ(LoadFailure(
                  [](DefinitionBuilder& d)
                  {
                      // The last argument stores the resource compressed. Such a resource cannot
                      // be attached as a memory stream, so the load ends even though the bytes are
                      // those of a valid font.
                      d.AddResource("packed", FontFileBytes(), true);
                      Set(d, "fonts/italic", "id", "packed");
                  }),
              "Attempt to attach compressed resource using memory-stream.");
    EXPECT_EQ(LoadFailure(
                  [](DefinitionBuilder& d)
                  {
                      // Eight bytes that are found and can be attached but are no font: the
                      // failure comes from opening the face, not from the lookup.
                      d.AddResource("nofontfile", {1, 2, 3, 4, 5, 6, 7, 8});
                      Set(d, "fonts/italic", "id", "nofontfile");
                  }),
              "Invalid file contents. Invalid font file format.");
    EXPECT_EQ(LoadFailure(
                  [](DefinitionBuilder& d)
                  { YXMLItem::DeleteItem(d.Root().FindSubItem("fonts")->FindSubItem("large2")); }),
              "Could not find required subitem (large2).");
}

TEST(StyleDefinition, RequiredItemsEndTheLoadWithTheirNames)
{
    struct Case
    {
        const char* what;
        Change change;
        const char* message;
    };
    // Each row takes one required item away or spoils it, and the message must name that item.
    // With the whole colors item gone the complaint is about the attribute text, so it is the
    // colours that are required and not the item around them.
    const Case cases[] = {
        {"iconcolor", [](DefinitionBuilder& d) { d.Root().RemoveAttribute("iconcolor"); },
         "Could not find required attribute (iconcolor)."},
        {"defaultcontrolsizes",
         [](DefinitionBuilder& d)
         { YXMLItem::DeleteItem(d.Root().FindSubItem("defaultcontrolsizes")); },
         "Could not find required subitem (defaultcontrolsizes)."},
        {"minimalcontrolsizes",
         [](DefinitionBuilder& d)
         { YXMLItem::DeleteItem(d.Root().FindSubItem("minimalcontrolsizes")); },
         "Could not find required subitem (minimalcontrolsizes)."},
        {"fonts", [](DefinitionBuilder& d) { YXMLItem::DeleteItem(d.Root().FindSubItem("fonts")); },
         "Could not find required subitem (fonts)."},
        {"a colour", [](DefinitionBuilder& d) { Sub(d, "colors").RemoveAttribute("blue"); },
         "Could not find required attribute (blue)."},
        {"all colours",
         [](DefinitionBuilder& d) { YXMLItem::DeleteItem(d.Root().FindSubItem("colors")); },
         "Could not find required attribute (text)."},
        {"a cursor", [](DefinitionBuilder& d) { d.RemoveResource("cursorwait"); },
         "Cannot find requested resource (cursorwait)."},
        {"an unreadable cursor",
         [](DefinitionBuilder& d)
         {
             // The resource is replaced and not just removed, so the lookup succeeds and the
             // reader fails. Four bytes are too few for the 18 bytes of a TGA header.
             d.RemoveResource("cursorcross");
             d.AddResource("cursorcross", {0, 0, 2, 0});
         },
         "Invalid file contents. No TGA header present."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailure(c.change), c.message) << c.what;
    // Both data locations point into the test's own folder, so a style installed on the machine
    // running the test cannot be found instead.
    TestFolder folder;
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", folder.Path("home"));
    env.Set("XDG_DATA_DIRS", folder.Path("shared"));
    TestBaseStyle style;
    // No LoadBinary came before, so LoadDefinition has no resources to work on and reports that no
    // definition was found.
    EXPECT_EQ(ThrownText([&] { style.LoadDefinition(nullptr); }),
              "No style definition has been found.");
}

TEST(StyleDefinition, AMissingCursorEndsTheLoadAfterTheOthers)
{
    TestBaseStyle style;
    Load(style);
    // The image of a cursor that the second load replaces. It is compared below to show that the
    // replacement happened although the load failed.
    YBitmap* oldImage = style.m_cursors[YStdCursorArrowLR].image;
    std::string message = ThrownText(
        [&]
        {
            Load(style,
                 [](DefinitionBuilder& d)
                 {
                     // One cursor is missing and another is new. The load must still take the new
                     // one and only then report the missing one.
                     d.RemoveResource("cursorhollow");
                     d.RemoveResource("cursorarrowlr");
                     d.AddResource("cursorarrowlr", SolidTga(3, 2, YColor{9, 9, 9, 255}));
                 });
        });
    EXPECT_EQ(message, "Cannot find requested resource (cursorhollow).");
    EXPECT_NE(style.m_cursors[YStdCursorArrowLR].image, oldImage);
    // The width of 3 comes from the new picture, so the style holds a complete image after the
    // exception and not a half-read one.
    EXPECT_EQ(style.m_cursors[YStdCursorArrowLR].image->GetWidth(), 3);
}

// A few bytes of run-length data per picture may describe the largest picture
// the reader takes: the pictures of one definition are bounded together. The
// cursor that goes beyond the bound keeps its old image.
TEST(StyleDefinition, ThePicturesOfADefinitionAreBoundedTogether)
{
    constexpr int32_t Side = 4096;
    // The bound divided by the 4096 * 4096 = 16777216 pixels of one picture, less one, is the
    // number of cursors expected to load. It is also the index of the first cursor refused,
    // because the cursors load in index order.
    constexpr int32_t Kept = int32_t(YBaseStyle::MaximalDefinitionPixels / (Side * Side)) - 1;
    TestBaseStyle style;
    Load(style);
    const YBitmap* old = style.m_cursors[Kept].image;
    auto large = [](DefinitionBuilder& d)
    {
        for (int32_t i = 0; i < YStdCursorCount; ++i)
        {
            std::string id = "cursor" + Ascii(YStdCursorNames.Text(i));
            // Each cursor is replaced under its own id, so that the load meets nothing but large
            // pictures until the bound stops it.
            d.RemoveResource(id);
            d.AddResource(id, UniformRunLengthTga(Side, Side));
        }
    };
    EXPECT_EQ(ThrownText([&] { Load(style, large); }), "The style's pictures are too large.");
    for (int32_t i = 0; i < Kept; ++i)
        EXPECT_EQ(style.m_cursors[i].image->GetWidth(), Side) << i;
    // The same pointer and the old width of 2 together show that the refused cursor was neither
    // exchanged nor overwritten in place.
    EXPECT_EQ(style.m_cursors[Kept].image, old);
    EXPECT_EQ(style.m_cursors[Kept].image->GetWidth(), 2);

    // The next definition counts its own pictures only.
    Load(style);
    EXPECT_EQ(style.m_cursors[0].image->GetWidth(), 2);
}

TEST(StyleDefinition, CursorsKeepTheirHotSpotsInsideTheImage)
{
    // The attributes as written and the values expected for a picture of 5 x 3, whose last pixel
    // is at 4, 2. Null means that the attributes are left out.
    struct Case
    {
        const char* hotX;
        const char* hotY;
        const char* minimalAlpha;
        int16_t x;
        int16_t y;
        uint8_t threshold;
    };
    // Hot spots are held to the picture: 50 becomes 4 and -5 becomes 0. The threshold keeps its
    // low byte instead, so 300 gives 300 - 256 = 44 and -1 gives 255. Text is read up to the first
    // character that is no digit: "2x" is 2 and "abc" is 0. With no attributes the threshold is
    // 50.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 0, 50}, {"3", "1", "0", 3, 1, 0},
        {"50", "-5", "300", 4, 0, 44},         {"99999999999", "2", "-1", 4, 2, 255},
        {"abc", "2x", "12y", 0, 2, 12},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        Load(style,
             [&](DefinitionBuilder& d)
             {
                 d.RemoveResource("cursorpen");
                 YXMLItem* element = d.AddResource("cursorpen", SolidTga(5, 3, YColor{}));
                 // One test of hotX is enough for all three attributes, since a row gives either
                 // all of them or none.
                 if (c.hotX != nullptr)
                 {
                     element->SetAttribute("hotx", YString::FromAnsi(c.hotX));
                     element->SetAttribute("hoty", YString::FromAnsi(c.hotY));
                     element->SetAttribute("minalpha", YString::FromAnsi(c.minimalAlpha));
                 }
             });
        const YCursor* cursor = style.GetCursor(YStdCursorPen);
        EXPECT_EQ(cursor->hotSpotX, c.x) << (c.hotX ? c.hotX : "none");
        EXPECT_EQ(cursor->hotSpotY, c.y) << (c.hotY ? c.hotY : "none");
        EXPECT_EQ(cursor->alphaThreshold, c.threshold)
            << (c.minimalAlpha ? c.minimalAlpha : "none");
    }
}

TEST(StyleDefinition, ControlAndNamedSizesAreReadScaledAndHeld)
{
    // The minimal and the default size expected for one control type. Both are checked in each
    // row, because the default size can depend on the minimal one.
    struct Case
    {
        const char* what;
        Change change;
        int32_t type;
        YSize minimal;
        YSize given;
    };
    // The rows agree on one rule for a default size that is not given: it is the larger of the
    // general default and the type's minimal. The button's default height is 12 like its minimal,
    // while the knob with a minimal height of -16384 keeps 8.
    const Case cases[] = {
        {"general values", {}, YControlTypeButton, {20, 12}, {20, 12}},
        {"the default from the minimal",
         [](DefinitionBuilder& d) { Set(d, "minimalcontrolsizes", "buttonx", "30"); },
         YControlTypeButton,
         {30, 12},
         {30, 12}},
        {"only default sizes scale",
         [](DefinitionBuilder& d)
         {
             // The default width becomes 41 * 1.5 = 61.5, cut to 61, and the general default
             // height 8 * 2 = 16. The minimal size stays at 20 and 5.
             d.Root().SetAttribute("ResizeX", "1.5");
             d.Root().SetAttribute("ResizeY", "2");
             Set(d, "defaultcontrolsizes", "editx", "41");
             Set(d, "minimalcontrolsizes", "edity", "5");
         },
         YControlTypeEdit,
         {20, 5},
         {61, 16}},
        {"the first three types have none",
         [](DefinitionBuilder& d) { Set(d, "defaultcontrolsizes", "windowx", "50"); },
         YControlTypeWindow,
         {0, 0},
         {0, 0}},
        {"the check box is as wide as its icon",
         [](DefinitionBuilder& d)
         {
             // The icon size of 16 raises both widths, even though 10 and 12 were given for the
             // check box itself.
             d.Root().SetAttribute("checkboxiconsize", "16");
             Set(d, "minimalcontrolsizes", "checkboxx", "10");
             Set(d, "defaultcontrolsizes", "checkboxx", "12");
         },
         YControlTypeCheckBox,
         {16, 12},
         {16, 12}},
        {"sizes are held when read",
         [](DefinitionBuilder& d)
         {
             // Numbers beyond the range are held to 16384 on either side of zero instead of
             // wrapping: 99999999999 gives 16384 and -70000 gives -16384.
             Set(d, "defaultcontrolsizes", "knobx", "99999999999");
             Set(d, "minimalcontrolsizes", "knoby", "-70000");
         },
         YControlTypeKnob,
         {20, -16384},
         {16384, 8}},
        {"and once scaled",
         [](DefinitionBuilder& d)
         {
             // 16000 passes the limit when read, but 16000 * 4 = 64000 does not, so the limit has
             // to be applied again after scaling. A default height that is given, here -16000, is
             // not raised to the minimal.
             d.Root().SetAttribute("ResizeX", "4");
             Set(d, "defaultcontrolsizes", "knobx", "16000");
             Set(d, "defaultcontrolsizes", "knoby", "-16000");
         },
         YControlTypeKnob,
         {20, 12},
         {16384, -16000}},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        Load(style, c.change);
        EXPECT_EQ(style.m_minimalControlSizes[c.type], c.minimal) << c.what;
        EXPECT_EQ(style.m_defaultControlSizes[c.type], c.given) << c.what;
    }

    TestBaseStyle style;
    Load(style,
         [](DefinitionBuilder& d)
         {
             // Different factors for the two directions make it visible which factor, if either, a
             // named size is multiplied by.
             d.Root().SetAttribute("ResizeX", "1.5");
             d.Root().SetAttribute("ResizeY", "2");
             d.Root().SetAttribute("xspaceinycontent", "3");
             d.Root().SetAttribute("yspaceinycontent", "3");
             d.Root().SetAttribute("defaulttreeitemheight", "9");
             d.Root().SetAttribute("windowbordersizex", "5");
             d.Root().SetAttribute("windowbordersizey", "5");
             d.Root().SetAttribute("tabsetleftsize", "7x");
             d.Root().SetAttribute("menubarleftsize", "-77777");
         });
    // 3 * 1.5 = 4.5 is cut to 4, and the border's 5 * 1.5 = 7.5 to 7. The tree item height follows
    // ResizeY to 18, while the other two Y sizes checked here stay at the 3 and 5 given.
    EXPECT_EQ(style.GetSize(YStyleSizeXSpaceInContent), 4);
    EXPECT_EQ(style.GetSize(YStyleSizeYSpaceInContent), 3);
    EXPECT_EQ(style.GetSize(YStyleSizeDefaultTreeItemHeight), 18);
    EXPECT_EQ(style.GetSize(YStyleSizeWindowBorderSizeX), 7);
    EXPECT_EQ(style.GetSize(YStyleSizeWindowBorderSizeY), 5);
    // Read up to the x and left unscaled: with the factor 1.5 it would be 10.
    EXPECT_EQ(style.GetSize(YStyleSizeTabSetLeftSize), 7);
    EXPECT_EQ(style.GetSize(YStyleSizeMenuBarLeftSize), -16384);
    // An attribute that the definition does not give reads as 0.
    EXPECT_EQ(style.GetSize(YStyleSizeDefLayoutSpace), 0);
}

TEST(StyleDefinition, ScaleFactorsAreHeldToTheirRange)
{
    struct Case
    {
        const char* given;
        double factor;
    };
    // Factors are held between 0.5 and 4. Text that is no number, a zero and a number too large
    // for a double count as 1 instead, so 1e999 gives 1 while 100 gives 4.
    const Case cases[] = {{nullptr, 1.0}, {"1.25", 1.25}, {"abc", 1.0}, {"0", 1.0},
                          {"100", 4.0},   {"0.1", 0.5},   {"-2", 0.5},  {"1e999", 1.0}};
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        Load(style,
             [&](DefinitionBuilder& d)
             {
                 if (c.given != nullptr)
                     d.Root().SetAttribute("ResizeX", YString::FromAnsi(c.given));
             });
        EXPECT_DOUBLE_EQ(style.GetResizeX(), c.factor) << (c.given ? c.given : "none");
        // ResizeY was not given and must stay at 1, so the two factors are read independently of
        // each other.
        EXPECT_DOUBLE_EQ(style.GetResizeY(), 1.0);
    }
}

TEST(StyleDefinition, IconsStretchOnlyOutsideTheNaturalRange)
{
    struct Case
    {
        const char* resizeX;
        const char* resizeY;
        YSize icon;
    };
    // Pictures keep their size while both factors are at least 1 and below 1.5. Once either lies
    // outside, each side is multiplied and cut: 6 * 0.8 = 4.8 gives 4, and 6 * 0.9 = 5.4 gives 5.
    const Case cases[] = {
        {"1", "1", {10, 6}},    {"1.25", "1.25", {10, 6}}, {"1.49", "1.2", {10, 6}},
        {"0.8", "0.8", {8, 4}}, {"1.5", "1.5", {15, 9}},   {"1", "0.9", {10, 5}},
        {"2", "1", {20, 6}},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        Load(style,
             [&](DefinitionBuilder& d)
             {
                 d.Root().SetAttribute("ResizeX", YString::FromAnsi(c.resizeX));
                 d.Root().SetAttribute("ResizeY", YString::FromAnsi(c.resizeY));
                 d.AddResource("iconeye", SolidTga(10, 6, YColor{1, 2, 3, 255}));
                 // This picture is stored compressed and its id is in mixed case, so the row also
                 // needs the lookup to ignore case and the reader to unpack.
                 d.AddResource("BitmapNotice", SolidTga(10, 6, YColor{1, 2, 3, 255}), true);
             });
        YBitmap* icon = style.GetIcon(YStdIconEye, nullptr, 0);
        YBitmap* bitmap = style.GetBitmap(YStdBitmapNotice, nullptr, 0);
        EXPECT_EQ((YSize{icon->GetWidth(), icon->GetHeight()}), c.icon)
            << c.resizeX << " " << c.resizeY;
        EXPECT_EQ((YSize{bitmap->GetWidth(), bitmap->GetHeight()}), c.icon) << c.resizeX;
    }

    // A stretch beyond 4096 pixels a side keeps the natural size.
    TestBaseStyle style;
    Load(style,
         [](DefinitionBuilder& d)
         {
             d.Root().SetAttribute("ResizeX", "1.5");
             d.Root().SetAttribute("ResizeY", "1.5");
             // 3000 * 1.5 = 4500 is more than 4096, so neither side is stretched, not even the
             // height of 2.
             d.AddResource("iconwww", SolidTga(3000, 2, YColor{1, 2, 3, 255}));
         });
    YBitmap* wide = style.GetIcon(YStdIconWWW, nullptr, 0);
    EXPECT_EQ((YSize{wide->GetWidth(), wide->GetHeight()}), (YSize{3000, 2}));
}

TEST(StyleDefinition, PicturesAreInvertedWhenAsked)
{
    TestBaseStyle style;
    Load(style,
         [](DefinitionBuilder& d)
         {
             d.Root().SetAttribute("inverticons", "1");
             d.AddResource("iconplay", SolidTga(2, 1, YColor::FromRGBA(10, 20, 30, 40)));
             d.AddResource("bitmapyes", SolidTga(2, 1, YColor::FromRGBA(10, 20, 30, 40)));
         });
    // Each colour channel becomes 255 minus its value, 10 to 245 for example, and alpha stays at
    // 40. The bitmap checked next holds the same pixels and must come back unchanged, because the
    // setting is for icons only.
    EXPECT_TRUE(SameColor(style.GetIcon(YStdIconPlay, nullptr, 0)->GetColor(1, 0),
                          YColor::FromRGBA(245, 235, 225, 40)));
    EXPECT_TRUE(SameColor(style.GetBitmap(YStdBitmapYes, nullptr, 0)->GetColor(1, 0),
                          YColor::FromRGBA(10, 20, 30, 40)));
    // A missing icon stays transparent black when inverted.
    YBitmap* missing = style.GetIcon(YStdIconMail, nullptr, 0);
    // An icon without a resource is a single pixel. Inverting turns its colour channels to 255 and
    // leaves alpha at 0, so it still shows nothing.
    EXPECT_EQ(missing->GetWidth(), 1);
    EXPECT_TRUE(SameColor(missing->GetColor(0, 0), YColor::FromRGBA(255, 255, 255, 0)));
}

TEST(StyleDefinition, ColoursMainColoursAndContentRendering)
{
    TestBaseStyle style;
    Load(style,
         [](DefinitionBuilder& d)
         {
             // A colour of six digits is opaque, and one of eight ends with its alpha, 80 being
             // 128. The removed third colour comes out as opaque white.
             d.Root().SetAttribute("maincolor1", "00FF00");
             d.Root().SetAttribute("maincolor2", "00FF0080");
             d.Root().RemoveAttribute("maincolor3");
             Set(d, "colors", "controlitem", "123456");
             Set(d, "colors", "disabledalpha", "0.5");
             Set(d, "colors", "clickedalpha", "x");
             Set(d, "contentrendering/button", "invert", "1");
             Set(d, "contentrendering/button", "textshadowalpha", "300");
         });
    EXPECT_TRUE(SameColor(style.GetMainColor(1), YColor::FromRGBA(0, 255, 0, 255)));
    EXPECT_TRUE(SameColor(style.GetMainColor(2), YColor::FromRGBA(0, 255, 0, 128)));
    EXPECT_TRUE(SameColor(style.GetMainColor(3), YColor::FromRGBA(255, 255, 255, 255)));
    EXPECT_TRUE(SameColor(style.GetColor(YStdColorControlItem, nullptr, 0),
                          YColor::FromRGBA(0x12, 0x34, 0x56, 255)));
    // Colours that the definition does not give take over the text colour.
    for (int32_t id : {YStdColorControl, YStdColorInfo, YStdColorShortcut})
        EXPECT_TRUE(
            SameColor(style.GetColor(id, nullptr, 0), style.GetColor(YStdColorText, nullptr, 0)))
            << id;
    StyledControl control;
    // Flags of 0 mean a disabled control, whose alpha of 0.5 becomes 0.5 * 255 = 127.5, cut to
    // 127.
    EXPECT_EQ(style.GetColor(YStdColorText, &control, 0).alpha, 127);
    EXPECT_EQ(style.GetColor(YStdColorText, &control, YDrawStateEnabled | YDrawStateClicked).alpha,
              0)
        << "no number reads as 0";
    EXPECT_EQ(style.m_contentRendering[YControlTypeButton].invert, 1);
    // The low byte of 300 is kept, 300 - 256 = 44. The menu bar has no attributes of its own and
    // shows the values that apply then: -1 for invert and 100 for the shadow.
    EXPECT_EQ(style.m_contentRendering[YControlTypeButton].textShadowAlpha, 44);
    EXPECT_EQ(style.m_contentRendering[YControlTypeMenuBar].invert, -1);
    EXPECT_EQ(style.m_contentRendering[YControlTypeMenuBar].textShadowAlpha, 100);
    // The elements the load added belong to the description from now on.
    YXMLItem* rendering = style.GetResources().FindSubItem("contentrendering");
    ASSERT_NE(rendering, nullptr);
    // Only the button's element was written by the test. The load added the others, so that there
    // is one element for each control type.
    EXPECT_EQ(rendering->GetSubItemCount(), YControlTypeCount);
    EXPECT_NE(rendering->FindSubItem("empty"), nullptr);
}

TEST(StyleDefinition, ObjectsStayInPlaceAcrossLoads)
{
    TestBaseStyle style;
    Load(style);
    // The pointers are taken before the second load. Code that keeps a cursor, font or icon relies
    // on the object being refilled in place and not replaced.
    YCursor* cursor = style.GetCursor(YStdCursorMove);
    YFont* font = style.GetFont(YStdFontBold, nullptr, 0);
    YBitmap* icon = style.GetIcon(YStdIconOk, nullptr, 0);
    Load(style, [](DefinitionBuilder& d) { d.AddResource("iconok", SolidTga(4, 4, YColor{})); });
    EXPECT_EQ(style.GetCursor(YStdCursorMove), cursor);
    EXPECT_EQ(style.GetFont(YStdFontBold, nullptr, 0), font);
    EXPECT_EQ(style.GetIcon(YStdIconOk, nullptr, 0), icon);
    // The icon had no resource in the first load and has a 4 x 4 one in the second. The old
    // pointer must show the new picture.
    EXPECT_EQ(icon->GetWidth(), 4);
}

using StyleCursors = WindowSystemTest;

// The first pixel of the cursor the window system shows, as 0xAARRGGBB.
uint32_t ShownPixel(StyleCursors& test)
{
    ywin::Image image;
    YPoint hotSpot;
    if (!test.backend->GetCursorImage(test.backend->GetShownCursor(), image, hotSpot))
        return 0;
    return image.pixels.empty() ? 0 : image.pixels[0];
}

TEST_F(StyleCursors, AReloadedCursorIsShownWithItsNewImage)
{
    TestBaseStyle style;
    auto withArrow = [](YColor colour)
    {
        return [colour](DefinitionBuilder& d)
        {
            d.RemoveResource("cursorarrow");
            d.AddResource("cursorarrow", SolidTga(4, 4, colour));
        };
    };
    Load(style, withArrow(YColor::FromRGBA(200, 0, 0, 255)));
    // Both calls pass the same cursor object and the same id. Only the image inside differs, so
    // the window system must not take an equal pointer as proof that nothing changed.
    system->SetCursor(nullptr, style.GetCursor(YStdCursorArrow), YStdCursorArrow);
    EXPECT_EQ(ShownPixel(*this), 0xFFC80000u);
    Load(style, withArrow(YColor::FromRGBA(0, 0, 200, 255)));
    system->SetCursor(nullptr, style.GetCursor(YStdCursorArrow), YStdCursorArrow);
    EXPECT_EQ(ShownPixel(*this), 0xFF0000C8u);
}

} // namespace
