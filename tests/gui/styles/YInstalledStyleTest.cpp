/*
 * Checks the generated style at three levels: the bytes of the installed files, the items and
 * resources parsed from them, and a loaded textured style. The GeneratedStyleFile tests read the
 * files through StyleFile and StyleTable and need no window manager. The GeneratedStyle fixture
 * adds a window manager on a headless backend, with the data folders pointed into a test folder,
 * so that a style can find its file or fall back to the built-in block. The last test also writes
 * out a picture sheet for viewing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/YStyle.h"
#include "gui/fonts/YSystemFontList.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YBuiltInResources.h"
#include "services/YResourceTable.h"
#include "services/YWindowsModule.h"
#include "tests/gui/styles/StyleDefinitions.h"
#include "tests/gui/styles/StyleFixtures.h"
#include "tests/services/TestFolder.h"

// The style the build generates (tools/gen_style.py), as it is installed and
// built in.

namespace
{

class TestTexturedStyle : public TestStyleT<YTexturedStyle>
{
};

// A file that can't be opened gives empty bytes and no error, so a caller has to check the size
// before trusting a comparison.
Bytes StyleFile(const char* name)
{
    std::ifstream in(std::string(VELLUMBRA_STYLE_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads piece by piece until the stream returns zero or less; a piece shorter than the buffer
// doesn't end the loop.
Bytes ResourceBytes(YResource& resource)
{
    YStream& reader = resource.GetReader();
    Bytes bytes;
    uint8_t piece[4096];
    for (int32_t got; (got = reader.Read(piece, sizeof piece)) > 0;)
        bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
}

// The style file read into a table.
class StyleTable
{
public:
    // Members are built in the order of their declaration, the table before the stream, so loading
    // waits for the constructor's body, where both exist.
    explicit StyleTable(const Bytes& bytes) : m_stream(bytes) { table.Load(m_stream); }
    // A null item gives null, so lookups can be nested without a test at each level, and a missing
    // parent shows up as a missing child.
    YXMLItem* Sub(YXMLItem* item, const char* name) const
    {
        return item != nullptr ? item->FindSubItem(YString::FromAnsi(name)) : nullptr;
    }
    YResourceTable table;

private:
    BytesStream m_stream;
};

TEST(GeneratedStyleFile, TheBuiltInBlockAndTheStyleFolderGetTheSameFile)
{
    Bytes installed = StyleFile("ystyle.yrf");
    // Stops here if the file is missing or nearly empty; otherwise two missing files would compare
    // equal below.
    ASSERT_GT(installed.size(), 12u);
    EXPECT_EQ(StyleFile("Default.yrf"), installed);
    YMemoryStream block;
    // Attach wants a pointer to writable memory, hence the cast. The block is constant data, so
    // this stream must be used for reading only.
    block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
    YResourceTable builtIn;
    builtIn.LoadFromMemory(block);
    // The block is a resource table itself, and the whole style file is one entry in it.
    EXPECT_EQ(ResourceBytes(*builtIn.Find("ystyle")), installed);
}

// What the definition readers require, listed from the readers' rules: the
// base definition's root items and resources, and the textured items of each
// control type with the sub-items their records read.
TEST(GeneratedStyleFile, TheDefinitionHoldsEveryRequiredItem)
{
    // The test gathers everything that is absent and checks the list once at the end, so a single
    // run names all the gaps in the generated file.
    StyleTable style(StyleFile("ystyle.yrf"));
    YResourceTable& root = style.table;
    std::vector<std::string> missing;
    auto need = [&](bool present, const std::string& what)
    {
        if (!present)
            missing.push_back(what);
    };
    auto needAttributes =
        [&](YXMLItem* item, const std::string& where, const std::vector<std::string>& names)
    {
        // A null item is recorded along with each of its attributes, and the test goes on. Entries
        // read like "fonts/name@height", the path first and the attribute after the sign.
        need(item != nullptr, where);
        for (const std::string& name : names)
            need(item != nullptr && item->HasAttribute(YString::FromAnsi(name.c_str())),
                 where + "@" + name);
    };

    std::vector<std::string> rootNames = {"iconcolor",  "maincolor0",  "maincolor1",
                                          "maincolor2", "maincolor3",  "ResizeX",
                                          "ResizeY",    "inverticons", "invertbitmaps"};
    // The names come from the table the style itself uses, so a size added there is required here
    // without a change to this test.
    for (int32_t i = 0; i < YStyleSizeNames.count; ++i)
        rootNames.push_back(Ascii(YStyleSizeNames.Text(i)));
    needAttributes(&root, "root", rootNames);

    // The bare "x" and "y" belong to no type; the loop adds a pair for each type from the panel
    // on. The content rendering check further down starts at type 0 instead.
    std::vector<std::string> sizeNames = {"x", "y"};
    for (int32_t type = YControlTypePanel; type < YControlTypeCount; ++type)
    {
        sizeNames.push_back(Ascii(YControlTypeNames.Text(type)) + "x");
        sizeNames.push_back(Ascii(YControlTypeNames.Text(type)) + "y");
    }
    needAttributes(style.Sub(&root, "defaultcontrolsizes"), "defaultcontrolsizes", sizeNames);
    needAttributes(style.Sub(&root, "minimalcontrolsizes"), "minimalcontrolsizes", sizeNames);

    YXMLItem* fonts = style.Sub(&root, "fonts");
    for (int32_t i = 0; i < YStdFontNames.count; ++i)
    {
        std::string name = Ascii(YStdFontNames.Text(i));
        YXMLItem* font = style.Sub(fonts, name.c_str());
        needAttributes(font, "fonts/" + name, {"height"});
        needAttributes(style.Sub(font, "face"), "fonts/" + name + "/face", {"name"});
    }

    // These eight names aren't taken from the colour name table, so they are listed by hand before
    // its names are added.
    std::vector<std::string> colourNames = {"control",          "controlitem",   "info",
                                            "shortcut",         "disabledalpha", "focusedalpha",
                                            "highlightedalpha", "clickedalpha"};
    for (int32_t i = 0; i < YStdColorNames.count; ++i)
        colourNames.push_back(Ascii(YStdColorNames.Text(i)));
    needAttributes(style.Sub(&root, "colors"), "colors", colourNames);
    YXMLItem* rendering = style.Sub(&root, "contentrendering");
    for (int32_t type = 0; type < YControlTypeCount; ++type)
    {
        std::string name = Ascii(YControlTypeNames.Text(type));
        needAttributes(style.Sub(rendering, name.c_str()), "contentrendering/" + name,
                       {"invert", "textshadowalpha"});
    }

    // Every cursor, icon and bitmap, as an uncompressed 32-bit TGA image.
    auto needImage = [&](const std::string& id) -> YResource*
    {
        // Takes the first entry with the id. A picture in the wrong format is recorded but still
        // returned, so the caller can go on to check its element.
        for (YResource* resource : root.GetEntries())
        {
            if (Ascii(resource->id) != id)
                continue;
            Bytes bytes = ResourceBytes(*resource);
            // A TGA header is 18 bytes long; byte 2 holds the image type, where 2 is uncompressed
            // true colour, and byte 16 the bits per pixel. The size is tested first because the
            // later conditions index into the bytes.
            need(resource->compressed == 0 && bytes.size() > 18 && bytes[2] == 2 && bytes[16] == 32,
                 "uncompressed 32-bit TGA " + id);
            return resource;
        }
        need(false, "resource " + id);
        return nullptr;
    };
    for (int32_t i = 0; i < YStdCursorNames.count; ++i)
    {
        YResource* cursor = needImage("cursor" + Ascii(YStdCursorNames.Text(i)));
        // The hot spot and the minimum alpha are attributes of the resource's own element in the
        // table, not part of the image.
        if (cursor != nullptr)
            needAttributes(cursor->element, "cursor element", {"hotx", "hoty", "minalpha"});
    }
    for (int32_t i = 0; i < YStdIconNames.count; ++i)
        needImage("icon" + Ascii(YStdIconNames.Text(i)));
    for (int32_t i = 0; i < YStdBitmapNames.count; ++i)
        needImage("bitmap" + Ascii(YStdBitmapNames.Text(i)));

    // The textured items: element name, the elements it holds ("" for the
    // item itself), the attributes it needs.
    const std::set<std::string> states = {"normal",  "focused",   "hl",      "focusedhl",
                                          "clicked", "clickedhl", "disabled"};
    auto needElement = [&](YXMLItem* item, const std::string& where)
    {
        // "normal" is the one state an element must have.
        need(item != nullptr && style.Sub(item, "normal") != nullptr, where + "/normal");
        if (item == nullptr)
            return;
        for (YXMLItem* state : item->GetSubItems())
        {
            // Sub items that aren't states are passed over. The other states are optional, but the
            // layers of those present are checked like the normal ones.
            if (states.count(Ascii(state->GetName())) == 0)
                continue;
            for (YXMLItem* layer : state->GetSubItems())
            {
                std::string id = Ascii(layer->GetAttribute("id", ""));
                // Each sub item of a state is taken as an image layer and must name a resource,
                // which is then checked as a picture too.
                need(!id.empty(), where + "/" + Ascii(state->GetName()) + "/image@id");
                if (!id.empty())
                    needImage(id);
            }
        }
    };
    struct Item
    {
        const char* name;
        std::vector<const char*> elements;
        std::vector<std::string> attributes;
    };
    // An entry with empty lists, such as "treecontrol", still requires the item itself, because
    // needAttributes records a null item.
    const std::vector<Item> items = {
        {"window", {"image", "smallcaption", "normalcaption", "largecaption"}, {}},
        {"panel", {"image", "smallcaption", "normalcaption", "largecaption"}, {}},
        {"control", {"image", "smallcaption", "normalcaption", "largecaption"}, {}},
        {"edit", {"image", "smallcaption", "normalcaption", "largecaption"}, {}},
        {"menu",
         {"image", "smallcaption", "normalcaption", "largecaption", "selector", "selecteditem"},
         {}},
        {"button", {"image"}, {}},
        {"captionbutton", {"image"}, {}},
        {"checkbox", {"image", "on", "off", "grayed"}, {}},
        {"tracker", {"image", "selector", "valuebutton"}, {"enablevaluebutton"}},
        {"progressbar", {"image", "selector"}, {}},
        {"rotator", {"image", "selector", "valuebutton"}, {"baseangle", "selectorratio"}},
        {"knob", {"image", "selector", "valuebutton"}, {"baseangle", "selectorratio"}},
        {"hscrollbar", {"image", "locator"}, {"arrowsize"}},
        {"vscrollbar", {"image", "locator"}, {"arrowsize"}},
        {"tabset", {"image", "item", "selecteditem"}, {}},
        {"menubar", {"image", "item", "selecteditem"}, {}},
        {"controlcheckbox", {}, {"iconon", "iconoff", "icongrayed"}},
        {"listcontrol", {"selector", "selecteditem"}, {}},
        {"treecontrol", {}, {}},
        {"splitter", {"vimage", "himage"}, {}},
    };
    for (const Item& item : items)
    {
        YXMLItem* node = style.Sub(&root, item.name);
        needAttributes(node, item.name, item.attributes);
        for (const char* name : item.elements)
            needElement(style.Sub(node, name), std::string(item.name) + "/" + name);
        // Looks at captions wherever they occur. For items that must have them, an absent caption
        // was already recorded by the loop above, so it is skipped here.
        for (const char* caption : {"smallcaption", "normalcaption", "largecaption"})
        {
            if (style.Sub(node, caption) != nullptr)
                needAttributes(style.Sub(node, caption), std::string(item.name) + "/" + caption,
                               {"captionheight"});
        }
    }
    // The three attributes hold resource ids, so each one must lead to a picture as well.
    for (const char* icon : {"iconon", "iconoff", "icongrayed"})
        needImage(
            Ascii(style.Sub(&root, "controlcheckbox")->GetAttribute(YString::FromAnsi(icon), "")));
    // The knob takes its size from the first layer of its value button.
    YXMLItem* knobValue = style.Sub(style.Sub(style.Sub(&root, "knob"), "valuebutton"), "normal");
    need(style.Sub(knobValue, "image") != nullptr, "knob/valuebutton/normal/image");
    // This item is optional: its elements are required just when the item exists.
    if (YXMLItem* radio = style.Sub(&root, "radiobutton"))
        for (const char* name : {"image", "on", "off", "grayed"})
            needElement(style.Sub(radio, name), std::string("radiobutton/") + name);

    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(GeneratedStyleFile, EveryFaceIsInstalledWithItsExactStyle)
{
    StyleTable style(StyleFile("ystyle.yrf"));
    YStringList folders;
    folders.Add("/usr/share/fonts/truetype/dejavu");
    YSystemFontList list(std::move(folders));
    // The list is filled by the scan, so it has to run before the first Find.
    list.Scan();
    int32_t faces = 0;
    YXMLItem* fonts = style.table.FindSubItem("fonts");
    ASSERT_NE(fonts, nullptr);
    for (YXMLItem* font : fonts->GetSubItems())
    {
        for (YXMLItem* face : font->GetSubItems())
        {
            YString name = face->GetAttribute("name", "");
            // A missing attribute counts as "0", and any other text switches the style on.
            bool bold = face->GetAttribute("bold", "0") != "0";
            bool italic = face->GetAttribute("italic", "0") != "0";
            // An exception is caught for each face, so one that isn't found is reported with its
            // font's name and the loop carries on.
            try
            {
                const YFontDescriptor& found = list.Find(name, bold, italic, false);
                // Getting a descriptor isn't enough: its name, bold and italic flags must equal
                // those asked for, or a substitute face would pass.
                EXPECT_EQ(found.Name, name);
                EXPECT_EQ((found.Style & YFontDescriptor::Bold) != 0, bold) << Ascii(name);
                EXPECT_EQ((found.Style & YFontDescriptor::Italic) != 0, italic) << Ascii(name);
            }
            catch (const YException& e)
            {
                ADD_FAILURE() << Ascii(font->GetName()) << ": " << Ascii(e.GetMessage());
            }
            // Counted after the catch, so a face that wasn't found still counts and the total
            // below checks the definition alone.
            ++faces;
        }
    }
    EXPECT_EQ(faces, YStdFontCount);
}

// A GUI manager whose module has the built-in block, as the library has.
class GeneratedStyle : public ::testing::Test
{
protected:
    // The window manager gets the module's address before the module is initialised. The data
    // folders are set before Initialize, and both lie in the test folder, so styles installed on
    // the machine aren't picked up from there.
    GeneratedStyle()
        : windows(&module, nullptr,
                  new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), false)
    {
        env.Set("XDG_DATA_HOME", folder.Path("home"));
        env.Set("XDG_DATA_DIRS", folder.Path("shared"));
        module.Initialize();
    }

    // The order of declaration matters: the folder must exist before its paths go into the
    // environment, and the window manager is destroyed before the module it points to.
    TestFolder folder;
    ScopedEnvironment env;
    YWindowsModule module;
    YWindows windows;
};

// Looks at alpha alone, so a fully transparent picture is blank whatever its colours. A picture
// without pixels is blank too.
bool Blank(const YBitmap& bitmap)
{
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            if (bitmap.GetColor(x, y).alpha != 0)
                return false;
    return true;
}

TEST_F(GeneratedStyle, LoadsFromTheBuiltInBlockWithEveryPictureAndFont)
{
    TestTexturedStyle style;
    // No file has been read into the style and none was written to the data folders, so the
    // definition has to come from the built-in block.
    style.LoadDefinition(&windows);
    for (int32_t i = 0; i < YStdIconCount; ++i)
    {
        const YBitmap* icon = style.GetIcon(i, nullptr, 0);
        EXPECT_EQ(icon->GetWidth(), 16) << Ascii(YStdIconNames.Text(i));
        EXPECT_EQ(icon->GetHeight(), 16) << Ascii(YStdIconNames.Text(i));
        EXPECT_FALSE(Blank(*icon)) << Ascii(YStdIconNames.Text(i));
    }
    for (int32_t i = 0; i < YStdBitmapCount; ++i)
        EXPECT_FALSE(Blank(*style.GetBitmap(i, nullptr, 0))) << Ascii(YStdBitmapNames.Text(i));
    for (int32_t i = 0; i < YStdCursorCount; ++i)
    {
        const YCursor* cursor = style.GetCursor(i);
        // Ends the test on a null image, which the next lines would otherwise dereference.
        ASSERT_NE(cursor->image, nullptr);
        EXPECT_FALSE(Blank(*cursor->image)) << Ascii(YStdCursorNames.Text(i));
        // The hollow cursor is exempt from the hot spot check but must still have visible pixels.
        if (i == YStdCursorHollow)
            continue;
        EXPECT_GT(cursor->image->GetColor(cursor->hotSpotX, cursor->hotSpotY).alpha, 0)
            << Ascii(YStdCursorNames.Text(i)) << ": the hot spot lies on the picture";
    }
    for (int32_t i = 0; i < YStdFontCount; ++i)
    {
        const YFont* font = style.GetFont(i, nullptr, 0);
        // A path shows that the face was found as a font file; the line height shows that it
        // yields usable metrics.
        EXPECT_FALSE(font->Path.IsEmpty())
            << "an installed face for " << Ascii(YStdFontNames.Text(i));
        EXPECT_GT(font->GetLineHeight(), 8);
    }
    // Without a control the colours come back as defined, so this compares the two entries of the
    // definition themselves.
    EXPECT_FALSE(SameColor(style.GetColor(YStdColorShortcut, nullptr, 0),
                           style.GetColor(YStdColorText, nullptr, 0)));
    EXPECT_EQ(style.GetSize(YStyleSizeCheckBoxIconSize), 16);
}

TEST_F(GeneratedStyle, TheDefaultFileLoadsFromTheSharedStyleFolder)
{
    Bytes file = StyleFile("Default.yrf");
    // "shared" is the folder the fixture gave as XDG_DATA_DIRS, so the style should find the file
    // by its own search. It must be written before the definition is loaded.
    folder.Write("shared/Korvanta/YTexturedStyles/Default.yrf",
                 std::string(file.begin(), file.end()));
    TestTexturedStyle style;
    // The settings are empty, so the name "Default" expected below, like the scale of 1, isn't one
    // that the test supplied.
    YXMLItem settings;
    style.LoadSettings(settings);
    style.LoadDefinition(&windows);
    EXPECT_EQ(Ascii(style.GetCurrentStyleName()), "Default");
    YXMLItem stored;
    style.StoreSettings(stored);
    // Storing must write out the name and scale in use even though the settings that were loaded
    // had neither.
    EXPECT_EQ(Ascii(stored.GetAttribute("Style", "")), "Default");
    EXPECT_EQ(Ascii(stored.GetAttribute("ResizeX", "")), "1");
    EXPECT_EQ(Ascii(stored.GetAttribute("maincolor3", "")), Ascii(style.GetMainColor(3).ToText()));
}

// Goes from file to style, to saved bytes, to a second style, and compares the two resource tables
// entry by entry, so a change in their order fails as well.
TEST_F(GeneratedStyle, SavedAndReadAgainItKeepsEveryResourceByte)
{
    TestTexturedStyle style;
    BytesStream stream(StyleFile("ystyle.yrf"));
    style.LoadBinary(stream);
    style.LoadDefinition(&windows);
    YMemoryStream saved;
    style.SaveBinary(saved);
    TestTexturedStyle back;
    BytesStream again(ContentsOf(saved));
    back.LoadBinary(again);
    back.LoadDefinition(&windows);
    const auto& before = style.GetResources().GetEntries();
    const auto& after = back.GetResources().GetEntries();
    // The loop indexes both tables with one counter, so a difference in count has to stop the test
    // first.
    ASSERT_EQ(after.Count(), before.Count());
    for (int32_t i = 0; i < before.Count(); ++i)
    {
        EXPECT_EQ(Ascii(after[i]->id), Ascii(before[i]->id));
        EXPECT_EQ(ResourceBytes(*after[i]), ResourceBytes(*before[i])) << Ascii(before[i]->id);
    }
}

// Copies the picture, scaled up, onto the sheet with its left-top corner at
// the point, blending it over what is there.
void Place(YBitmap& sheet, const YBitmap& picture, int32_t left, int32_t top, int32_t scale)
{
    // Walks over the enlarged pixels and divides back, so at scale 3 the columns 0, 1 and 2 all
    // read source column 0.
    for (int32_t y = 0; y < picture.GetHeight() * scale; ++y)
    {
        for (int32_t x = 0; x < picture.GetWidth() * scale; ++x)
        {
            int32_t sx = left + x;
            int32_t sy = top + y;
            // Cuts off at the right and bottom alone, so left and top must not be negative.
            if (sx >= sheet.GetWidth() || sy >= sheet.GetHeight())
                continue;
            YColor p = picture.GetColor(x / scale, y / scale);
            YColor& q = sheet.GetPixels()[sy * sheet.GetWidth() + sx];
            // Weights the two colours by the picture's alpha: 200 at alpha 128 over 50 gives (200
            // * 128 + 50 * 127) / 255 = 125. The sheet's own alpha is left alone, which suits an
            // opaque background.
            q.blue = uint8_t((p.blue * p.alpha + q.blue * (255 - p.alpha)) / 255);
            q.green = uint8_t((p.green * p.alpha + q.green * (255 - p.alpha)) / 255);
            q.red = uint8_t((p.red * p.alpha + q.red * (255 - p.alpha)) / 255);
        }
    }
}

TEST_F(GeneratedStyle, ContactSheetOfEveryPicture)
{
    TestTexturedStyle style;
    style.LoadDefinition(&windows);
    // Rows: the cursors, the icons, the bitmaps, then the other pictures.
    std::vector<std::vector<const YBitmap*>> rows(4);
    // Owns the pictures loaded here, while the rows hold plain pointers. Each bitmap has its own
    // allocation, so those pointers stay good as the vector grows. The other rows point into the
    // style, which must outlive them.
    std::vector<std::unique_ptr<YBitmap>> others;
    for (int32_t i = 0; i < YStdCursorCount; ++i)
        rows[0].push_back(style.GetCursor(i)->image);
    for (int32_t i = 0; i < YStdIconCount; ++i)
        rows[1].push_back(style.GetIcon(i, nullptr, 0));
    for (int32_t i = 0; i < YStdBitmapCount; ++i)
        rows[2].push_back(style.GetBitmap(i, nullptr, 0));
    for (YResource* resource : style.GetResources().GetEntries())
    {
        std::string id = Ascii(resource->id);
        // An rfind from position 0 that returns 0 means the id starts with that text. Such entries
        // are left to the first three rows.
        if (id.rfind("cursor", 0) == 0 || id.rfind("icon", 0) == 0 || id.rfind("bitmap", 0) == 0)
            continue;
        others.push_back(std::make_unique<YBitmap>());
        others.back()->LoadTGAFromResource(*resource, false);
        rows[3].push_back(others.back().get());
    }
    const int32_t scale = 3;
    const int32_t width = 1200;
    const int32_t gap = 8;
    // Lays the rows out (wrapping at the width) and, when drawing, places them.
    auto layOut = [&](YBitmap* sheet)
    {
        // Runs twice, first with no sheet to learn the height and then to draw. Using the same
        // code for both keeps the measured height and the positions in agreement.
        int32_t y = gap;
        for (const auto& row : rows)
        {
            int32_t x = gap;
            int32_t rowHeight = 0;
            for (const YBitmap* picture : row)
            {
                int32_t w = picture->GetWidth() * scale;
                int32_t h = picture->GetHeight() * scale;
                // Wraps unless the picture is first in its line, so one wider than the sheet stays
                // put and doesn't leave an empty line. An icon of 16 pixels is 48 wide here and
                // moves x by 56, so 21 fit: the last starts at 1128, and the next would need 1240.
                if (x + w + gap > width && x > gap)
                {
                    x = gap;
                    y += rowHeight + gap;
                    rowHeight = 0;
                }
                if (sheet != nullptr)
                    Place(*sheet, *picture, x, y, scale);
                x += w + gap;
                rowHeight = std::max(rowHeight, h);
            }
            // The larger step separates the groups and also leaves a margin under the last one,
            // because the final y becomes the sheet's height.
            y += rowHeight + 3 * gap;
        }
        return y;
    };
    YBitmap sheet;
    // A checkerboard in the style's background shades shows what is transparent.
    Paint(sheet, width, layOut(nullptr),
          [](int32_t x, int32_t y)
          {
              // The squares are 12 pixels wide, and neighbours differ because the two square
              // numbers add up to an even or an odd sum.
              bool dark = ((x / 12) + (y / 12)) % 2 == 0;
              return dark ? YColor::FromRGBA(43, 47, 54, 255) : YColor::FromRGBA(58, 63, 71, 255);
          });
    // Drawing has to follow the painting, because Place blends with what is already on the sheet.
    layOut(&sheet);
    WriteArtefact(sheet, "style-contact-sheet.png");
    // Holds when exactly 72 entries start with one of the three prefixes, so adding or removing a
    // cursor, icon or bitmap resource means changing this number.
    EXPECT_EQ(int32_t(rows[3].size()), style.GetResources().GetEntries().Count() - 72);
}

} // namespace
