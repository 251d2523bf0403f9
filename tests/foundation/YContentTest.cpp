#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YFormat.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Every character is 7 pixels wide; a line is 12 pixels high.
class FakeFont final : public YContentFont
{
public:
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override
    {
        width = 7 * text.Length();
        height = 12;
    }
    int32_t GetLineHeight() const override { return 12; }
};

class FakeBitmap final : public YContentBitmap
{
public:
    FakeBitmap(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }

private:
    int32_t m_width;
    int32_t m_height;
};

// Spaces 3 across and 4 down, borders 5 across and 6 down; icon n is n by 2n.
class FakeStyle final : public YContentStyle
{
public:
    const YContentFont& GetFont(int32_t number) const override
    {
        fontsAsked.push_back(number);
        return font;
    }
    int32_t GetSize(int32_t index) const override
    {
        static const std::map<int32_t, int32_t> sizes = {{2, 3}, {3, 4}, {4, 5}, {5, 6}};
        return sizes.at(index);
    }
    const YContentBitmap* GetStdIcon(int32_t number) const override
    {
        icons.emplace_back(number, 2 * number);
        return &icons.back();
    }
    const YContentBitmap* GetStdBitmap(int32_t number) const override
    {
        icons.emplace_back(100 + number, 10);
        return &icons.back();
    }

    FakeFont font;
    mutable std::vector<int32_t> fontsAsked;
    // A deque keeps the bitmaps handed out in place.
    mutable std::deque<FakeBitmap> icons;
};

// Items are rows of unbreakable words (their widths), wrapped greedily with a
// one-pixel space; each line is 10 pixels high.
class FakeDocument final : public YContentDocument
{
public:
    explicit FakeDocument(std::vector<std::vector<int32_t>> items, int* deaths = nullptr)
        : m_items(std::move(items)), m_deaths(deaths)
    {
    }
    ~FakeDocument() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }
    YContentDocument* Clone() const override { return new FakeDocument(m_items, m_deaths); }
    bool IsWidthDependent(int32_t) const override { return true; }
    int32_t GetItemCount() const override { return static_cast<int32_t>(m_items.size()); }
    int32_t GetItemHeight(int32_t index, const YContentStyle& style, int32_t font) const override
    {
        int32_t width = 0;
        int32_t height = 0;
        LayOutItem(index, UnlimitedWidth, style, font, width, height);
        return height;
    }
    int32_t GetItemMinimalWidth(int32_t index, const YContentStyle&, int32_t) const override
    {
        int32_t widest = 0;
        for (int32_t word : m_items[index])
            widest = std::max(widest, word);
        return widest;
    }
    void LayOutItem(int32_t index, int32_t width, const YContentStyle&, int32_t, int32_t& usedWidth,
                    int32_t& height) const override
    {
        int32_t lines = 1;
        int32_t line = 0;
        usedWidth = 0;
        for (int32_t word : m_items[index])
        {
            if (line > 0 && line + 1 + word > width)
            {
                ++lines;
                line = 0;
            }
            line += (line > 0 ? 1 : 0) + word;
            usedWidth = std::max(usedWidth, line);
        }
        height = 10 * lines;
    }

private:
    std::vector<std::vector<int32_t>> m_items;
    int* m_deaths;
};

class FakeControl final : public YContentObject
{
public:
    explicit FakeControl(int* deaths = nullptr) : m_deaths(deaths) {}
    ~FakeControl() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }
    YContentObject* Clone() const override { return new FakeControl(m_deaths); }
    void GetMinimalSize(const YContentStyle&, int32_t& width, int32_t& height) const override
    {
        width = 40;
        height = 30;
    }
    bool IsWidthDependent(int32_t argument) const override { return argument == 1; }

private:
    int* m_deaths;
};

struct Size
{
    int32_t width;
    int32_t height;
    bool operator==(const Size&) const = default;
};

void PrintTo(const Size& size, std::ostream* os)
{
    *os << size.width << "x" << size.height;
}

Size MinimalSize(const YContent& content, const FakeStyle& style)
{
    Size size{-1, -1};
    content.GetMinimalSize(style, size.width, size.height);
    return size;
}

TEST(YContent, CreatorsMakeFreshContents)
{
    YContent text = YContent::FromText("Gain", 24);
    EXPECT_EQ(text.GetReferenceCount(), 1);
    EXPECT_EQ(text->flags, YContentData::HasText);
    EXPECT_EQ(text->textFlags, 24);
    EXPECT_EQ(Chars(text.GetText()), u"Gain");
    EXPECT_EQ(text->alignment, 5);
    EXPECT_EQ(text->font, -1);
    EXPECT_EQ(text->textAlpha, 255);
    EXPECT_EQ(text->imagePosition, 1);

    YContent formatted =
        YContent::FromFormatter(YFormat("{0} of {1}").ArgInteger(3).ArgInteger(8), 8);
    EXPECT_EQ(Chars(formatted.GetText()), u"3 of 8");
    EXPECT_TRUE(YContent::FromLiteral("x", 8)->text.IsLiteral());

    FakeBitmap bitmap(3, 4);
    YContent image = YContent::FromBitmapObject(&bitmap, 7);
    EXPECT_EQ(image->flags, YContentData::HasImage);
    EXPECT_EQ(image->imageFlags, 7);
    EXPECT_EQ(image->image.bitmap, &bitmap);
    YContent icon = YContent::FromStdIcon(11, 1);
    EXPECT_EQ(icon->imageKind, YContentData::StdIconImage);
    EXPECT_EQ(icon->image.number, 11);
}

TEST(YContent, SharedUntilMadePrivate)
{
    int deaths = 0;
    YContent a = YContent::FromText("a", 8);
    a.MakePrivate().document = new FakeDocument({{1, 2}}, &deaths);
    YContent b = a;
    EXPECT_EQ(a.GetReferenceCount(), 2);
    EXPECT_EQ(a.Get(), b.Get());

    YContentData& mine = b.MakePrivate();
    mine.SetText("b");
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a.GetReferenceCount(), 1);
    EXPECT_EQ(b.GetReferenceCount(), 1);
    EXPECT_EQ(Chars(a.GetText()), u"a");
    EXPECT_NE(b->document, a->document) << "the document is deep-copied";

    YContent c;
    c.Assign(b);
    b.Release(); // the second-last handle keeps the content
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Chars(c.GetText()), u"b");
    c.Release();
    EXPECT_EQ(deaths, 1) << "the last handle destroys it once";
    c.Release();
    YContent null;
    null.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(YContent, CopiesCloneOwnedObjectsAndNeverOwnValues)
{
    int deaths = 0;
    {
        YContent a = YContent::Create();
        YContentData& data = a.MakePrivate();
        data.object = new FakeControl(&deaths);
        data.flags |= YContentData::OwnsObject;
        data.value = new FakeControl(&deaths);
        data.valueMode = YContentData::OwnedValue;
        YContent b = a;
        YContentData& copy = b.MakePrivate();
        EXPECT_NE(copy.object, a->object);
        EXPECT_EQ(copy.value, a->value);
        EXPECT_NE(copy.valueMode, YContentData::OwnedValue);
    }
    EXPECT_EQ(deaths, 3) << "two objects and one value, each deleted once";
}

TEST(YContent, ResetRestoresDefaultsButKeepsBordersAndAlignment)
{
    int deaths = 0;
    YContent content = YContent::FromText("x", 24);
    YContentData& data = content.MakePrivate();
    data.SetBorder(0x12345, -1);
    EXPECT_EQ(data.borderX, 0x2345) << "the low 16 bits";
    EXPECT_EQ(data.borderY, -1);
    data.alignment = 0;
    data.SetStdBitmap(3);
    data.document = new FakeDocument({{1, 2}}, &deaths);
    data.object = new FakeControl(&deaths);
    data.flags |= YContentData::OwnsObject;
    data.Reset();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(data.flags, 0);
    EXPECT_TRUE(data.text.IsEmpty());
    EXPECT_EQ(data.textFlags, 8);
    EXPECT_EQ(data.imageKind, YContentData::KeptBitmap);
    EXPECT_EQ(data.maskColor, 1);
    EXPECT_EQ(data.borderX, 0x2345);
    EXPECT_EQ(data.alignment, 0);
}

TEST(YContent, TextFunctionReplacesTheStoredText)
{
    YContent content = YContent::FromText("stored", 8);
    content.MakePrivate().textFunction = [](const YContent&, const YContentData& data)
    { return YString::Concat("shown ", data.text); };
    EXPECT_EQ(Chars(content.GetText()), u"shown stored");
    content.MakePrivate().SetText("new");
    EXPECT_EQ(Chars(content.GetText()), u"new") << "SetText clears the function";
}

TEST(YContent, WidthDependence)
{
    FakeControl control;
    struct Case
    {
        const char* what;
        YContent content;
        int32_t argument;
        bool expected;
    };
    YContent wrapped = YContent::FromText("a", 8);
    YContent single = YContent::FromText("a", 24);
    YContent icon = YContent::FromStdIcon(1, 0);
    YContent embedded = YContent::Create();
    embedded.MakePrivate().object = &control;
    embedded.MakePrivate().flags = YContentData::HasControl;
    YContent linked = embedded;
    linked.MakePrivate().controlLink = &control;
    YContent document = YContent::Create();
    document.MakePrivate().document = new FakeDocument({{1, 2}});
    document.MakePrivate().flags = YContentData::HasDocument;
    const Case cases[] = {
        {"wrapping text", wrapped, 0, true},     {"one-line text", single, 0, false},
        {"image only", icon, 0, false},          {"control asked", embedded, 1, true},
        {"control says no", embedded, 0, false}, {"linked control", linked, 1, false},
        {"document", document, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.content->IsWidthDependent(c.argument), c.expected) << c.what;
}

TEST(YContent, MinimalSizeOfTextAndImages)
{
    FakeStyle style;
    auto make = [](const char* text, int32_t icon, int32_t position, int32_t space)
    {
        YContent content = YContent::Create();
        YContentData& data = content.MakePrivate();
        if (text != nullptr)
            data.SetText(YString::FromLiteral(text));
        if (icon > 0)
            data.SetStdIcon(icon);
        data.imagePosition = position;
        data.space = space;
        return content;
    };
    struct Case
    {
        const char* what;
        YContent content;
        Size expected;
    };
    const Case cases[] = {
        // borders 5 across, 6 down
        {"nothing", YContent::Create(), {0, 12}},
        {"empty text: line height, no horizontal border", make("", 0, 1, 0), {0, 12 + 12}},
        {"text", make("abc", 0, 1, 0), {21 + 10, 12 + 12}},
        {"icon", make(nullptr, 8, 1, 0), {8 + 10, 16 + 12}},
        {"icon left of text: style space", make("abc", 8, 1, 0), {8 + 3 + 21 + 10, 16 + 12}},
        {"icon left, own larger space", make("abc", 8, 0, 9), {8 + 9 + 21 + 10, 16 + 12}},
        {"icon above text: the wider", make("abc", 8, 2, 0), {21 + 10, 16 + 4 + 12 + 12}},
        {"wide icon above text", make("a", 30, 3, 1), {30 + 10, 60 + 4 + 12 + 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimalSize(c.content, style), c.expected) << c.what;

    YContent bordered = make("ab", 0, 1, 0);
    bordered.MakePrivate().SetBorder(1, 2);
    EXPECT_EQ(MinimalSize(bordered, style), (Size{14 + 2, 12 + 4})) << "own borders";
    YContent bitmap = YContent::Create();
    bitmap.MakePrivate().SetStdBitmap(2);
    EXPECT_EQ(MinimalSize(bitmap, style), (Size{102 + 10, 10 + 12}));
    YContent fromFunction = YContent::Create();
    fromFunction.MakePrivate().flags = YContentData::HasImage;
    fromFunction.MakePrivate().imageKind = YContentData::ImageFunction;
    fromFunction.MakePrivate().image.function = [](const YContent&) -> const YContentBitmap*
    {
        static const FakeBitmap bitmap(20, 20);
        return &bitmap;
    };
    EXPECT_EQ(MinimalSize(fromFunction, style), (Size{30, 32}));

    YContent font = make("a", 0, 1, 0);
    font.MakePrivate().font = 3;
    style.fontsAsked.clear();
    MinimalSize(font, style);
    EXPECT_EQ(style.fontsAsked, std::vector<int32_t>{3});
}

TEST(YContent, MinimalSizeOfControlsAndDocuments)
{
    FakeStyle style;
    FakeControl control;
    YContent embedded = YContent::Create();
    embedded.MakePrivate().object = &control;
    embedded.MakePrivate().flags = YContentData::HasControl;
    EXPECT_EQ(MinimalSize(embedded, style), (Size{40 + 10, 30 + 12}));
    embedded.MakePrivate().controlLink = &control;
    EXPECT_EQ(MinimalSize(embedded, style), (Size{0, 12})) << "a linked control is not asked";

    struct Case
    {
        const char* what;
        std::vector<std::vector<int32_t>> items;
        Size expected;
    };
    const Case cases[] = {
        {"one line that must not wrap", {{30, 20}, {40}}, {51 + 10, 20 + 12}},
        {"unbreakable words give the widest word", {{40}, {25}}, {40 + 10, 20 + 12}},
        {"two-line item keeps its lines", {{30, 20}, {60}}, {60 + 10, 20 + 12}},
        {"empty document", {}, {0, 12}},
    };
    for (const Case& c : cases)
    {
        YContent content = YContent::Create();
        content.MakePrivate().document = new FakeDocument(c.items);
        content.MakePrivate().flags = YContentData::HasDocument;
        EXPECT_EQ(MinimalSize(content, style), c.expected) << c.what;
    }
}
} // namespace
