/*
 * Tests how a control names itself by its ancestors and saves its part of a rendered bitmap as a
 * PNG. TestControl is a control with a fixed place and size and no window, so SaveImagePNG can
 * work on a bitmap the fixture has painted. The tests take the file name it returns, read that
 * file back from a test folder through libpng, or look at which files the folder holds. Parents
 * must be built before their children and destroyed after them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YPictureFile.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/services/TestFolder.h"

namespace
{
class TestControl : public YControl
{
public:
    TestControl(YControl* parent, const char* name, YPoint position = {}, YSize size = {})
        : TestControl(parent, YString::FromAnsi(name), position, size)
    {
    }
    TestControl(YControl* parent, const YString& name, YPoint position, YSize size)
        : YControl(parent, name), m_position(position), m_size(size)
    {
    }
    YPoint GetPositionInWindow() const override { return m_position; }
    YSize GetCurrentSize() const override { return m_size; }
    YWindow* GetWindow() const override { return nullptr; }
    void Invalidate() override {}
    void InvalidateRect(const YRectangle&) override {}
    void OnTimer() override {}

private:
    YPoint m_position;
    YSize m_size;
};

Bytes ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // result, which is no valid PNG.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(YControl, PathNamesJoinTheNamedAncestors)
{
    TestControl window(nullptr, "Main");
    // Construction names every control; a description can still leave one unnamed.
    TestControl unnamed(&window, "");
    YXMLItem description;
    description.SetAttribute("id", "");
    unnamed.LoadFromXml(description);
    TestControl gain(&unnamed, "Gain");
    TestControl band(&window, "Band/1");
    TestControl bandGain(&band, "Gain");
    // The limit cuts each name, not the joined path: 3 turns Main and Gain into Mai_Gai. A limit
    // of -1 cuts nothing, and 0 leaves an empty path without separators. The unnamed control adds
    // neither text nor an underscore, in the middle of a path or at its end.
    const struct
    {
        const YControl* control;
        int32_t limit;
        const char* path;
    } cases[] = {
        {&gain, 3, "Mai_Gai"},
        {&gain, -1, "Main_Gain"},
        {&gain, 0, ""},
        {&window, -1, "Main"},
        {&bandGain, -1, "Main_Band/1_Gain"},
        {&unnamed, 2, "Ma"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(c.control->GetPathName(c.limit)), c.path);
}

class YControlImageTest : public testing::Test
{
protected:
    // band takes window as its parent, so window must stay declared before it. Members are
    // destroyed in reverse, which lets band go first.
    YControlImageTest() : window(nullptr, "Main"), band(&window, "Band/1")
    {
        Paint(rendered, 50, 40,
              [](int x, int y) {
                  // Each pixel has its own pair of x and y, so a copy shifted by a row or a column
                  // cannot pass.
                  return YColor{uint8_t(x), uint8_t(y), 99, uint8_t(x + y)};
              });
    }

    TestFolder folder;
    TestControl window;
    TestControl band;
    YBitmap rendered;
};

TEST_F(YControlImageTest, TheControlsAreaGoesIntoTheFile)
{
    // The control covers columns 45 to 52 and rows 36 to 41 of a 50 by 40 bitmap, so 5 columns and
    // 4 rows have pixels to copy. The slash of Band/1 is dropped from the file name, though
    // GetPathName keeps it.
    TestControl gain(&band, "Gain", YPoint{45, 36}, YSize{8, 6});
    YString name = gain.SaveImagePNG(rendered, folder.YPath());
    EXPECT_EQ(Ascii(name), "Main_Band1_Gain.png");
    SimpleImage image = ReadWithLibpng(ReadFile(folder.Path("Main_Band1_Gain.png")));
    ASSERT_TRUE(image.ok) << image.message;
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 6);
    // Only the part inside the rendered bitmap is copied; the rest is clear.
    for (int y = 0; y < 6; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            YColor expected{};
            if (45 + x < 50 && 36 + y < 40)
                expected = rendered.GetColor(45 + x, 36 + y);
            EXPECT_TRUE(SameColor(image.pixels[size_t(y * 8 + x)], expected)) << x << ", " << y;
        }
    }
}

TEST_F(YControlImageTest, NamesThatAreTakenAreNeverOverwritten)
{
    TestControl gain(nullptr, "Gain", YPoint{1, 1}, YSize{3, 3});
    folder.Write("Gain.png", "someone else's");
    // Numbers start at 0 and follow the name directly; the first free one is taken.
    EXPECT_EQ(Ascii(gain.SaveImagePNG(rendered, folder.YPath())), "Gain0.png");
    EXPECT_EQ(Ascii(gain.SaveImagePNG(rendered, folder.YPath())), "Gain1.png");
    EXPECT_EQ(folder.Read("Gain.png"), "someone else's");
    EXPECT_TRUE(ReadWithLibpng(ReadFile(folder.Path("Gain1.png"))).ok);

    // When every number is taken the last one is replaced.
    for (int i = 2; i <= 999; ++i)
        folder.Write("Gain" + std::to_string(i) + ".png", "taken");
    // Gain.png and Gain0.png to Gain999.png all exist by now. Gain998.png has to keep its text.
    EXPECT_EQ(Ascii(gain.SaveImagePNG(rendered, folder.YPath())), "Gain999.png");
    EXPECT_TRUE(ReadWithLibpng(ReadFile(folder.Path("Gain999.png"))).ok);
    EXPECT_EQ(folder.Read("Gain998.png"), "taken");
}

// A name is cut by its UTF-8 bytes, at a character boundary, so that it and the largest
// number fit one file name whatever the folder; a deep folder keeps the whole name.
TEST_F(YControlImageTest, LongNamesAreCutToFitAFileName)
{
    TestControl gain(&band, "Gain", YPoint{0, 0}, YSize{2, 2});
    // Fills the folder's path up to 260 characters: a path of 40 gets a separator and 219 letters.
    std::string sub = std::string(260 - folder.Path().size() - 1, 'f');
    std::filesystem::create_directories(folder.Path(sub));
    EXPECT_EQ(Ascii(gain.SaveImagePNG(rendered, folder.YPath(sub))), "Main_Band1_Gain.png");

    // Five levels of 50 two-byte letters: 247 bytes of the path name stay.
    const YString part = YString::FromWide(std::u16string(50, u'\u00E4').c_str());
    // The vector may move its pointers as it grows, but the controls stay where they are, so the
    // parents' addresses stay valid.
    std::vector<std::unique_ptr<TestControl>> levels;
    for (int i = 0; i < 5; ++i)
        levels.push_back(std::make_unique<TestControl>(i == 0 ? nullptr : levels.back().get(), part,
                                                       YPoint{0, 0}, YSize{2, 2}));
    // In UTF-8 this is 100 + 1 + 100 + 1 + 46 = 248 bytes. Three digits and ".png" add 7, which
    // makes 255, the usual limit for one file name.
    const std::u16string kept = std::u16string(50, u'\u00E4') + u"_" +
                                std::u16string(50, u'\u00E4') + u"_" +
                                std::u16string(23, u'\u00E4');
    EXPECT_EQ(Chars(levels.back()->SaveImagePNG(rendered, folder.YPath())), kept + u".png");
    // The file is looked up by its UTF-8 bytes, to check the name on disk as well as the one
    // returned.
    std::string utf8;
    for (char16_t c : kept)
        utf8 += c == u'_' ? std::string("_") : std::string("\xC3\xA4");
    EXPECT_TRUE(folder.Has(utf8 + ".png"));
    // The numbered names fit as well.
    EXPECT_EQ(Chars(levels.back()->SaveImagePNG(rendered, folder.YPath())), kept + u"0.png");
    // Children go before their parents.
    while (!levels.empty())
        levels.pop_back();

    // A surrogate pair is never split.
    std::u16string mixed(123, u'\u00E4');
    // The letters take 246 bytes and the "a" makes 247. The pair needs 4 more and would end at
    // 251, so it is left out whole.
    mixed += u"a\U0001F600";
    EXPECT_EQ(Chars(YFitPictureBaseName(YString::FromWide(mixed.c_str()))),
              std::u16string(123, u'\u00E4') + u"a");
    EXPECT_EQ(Ascii(YFitPictureBaseName("short")), "short");
}

TEST_F(YControlImageTest, NothingIsWrittenForNothingToShow)
{
    TestControl gain(&band, "Gain", YPoint{0, 0}, YSize{4, 4});
    YBitmap empty;
    // An empty bitmap is no error: the empty name tells that no file was made. A control without
    // height, below, throws instead.
    EXPECT_TRUE(gain.SaveImagePNG(empty, folder.YPath()).IsEmpty());

    TestControl flat(&band, "Flat", YPoint{0, 0}, YSize{4, 0});
    EXPECT_YEXCEPTION(flat.SaveImagePNG(rendered, folder.YPath()),
                      "Empty image cannot be saved to PNG.", 0);

    EXPECT_THROW(gain.SaveImagePNG(rendered, folder.YPath("missing")), YException);
    // None of the three calls may leave a file behind, not even an unfinished one.
    EXPECT_TRUE(folder.Names().empty());
}
} // namespace
