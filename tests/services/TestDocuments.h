#pragma once

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"

// The bytes a memory stream holds.
inline std::string Contents(YMemoryStream& stream)
{
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(stream.GetSize()));
}

// The message of the YException the action throws.
template <typename Action> std::string MessageOf(Action action)
{
    try
    {
        action();
    }
    catch (const YException& e)
    {
        return Ascii(e.GetMessage());
    }
    return "no exception";
}

// zlib's own one-shot deflation, at level 9 unless told: data compressed by the reference.
// Level 0 stores the data, as large as it is.
inline std::string Compressed(const std::string& data, int level = 9)
{
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                        reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uLong>(data.size()), level),
              Z_OK);
    out.resize(length);
    return out;
}

// The bytes of the document that the writer makes of the tree.
inline std::string Written(const YXMLItem& root, bool compact, const YString& encoding = "utf-8")
{
    YMemoryStream stream;
    root.WriteToStream(stream, compact, encoding);
    return Contents(stream);
}

// Reads a document from its bytes.
inline bool ReadDocument(YXMLItem& root, const std::string& bytes)
{
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return root.ReadFromStream(stream);
}

// Names, texts, attributes (in order) and sub items agree.
inline void ExpectEqualTrees(const YXMLItem& expected, const YXMLItem& actual,
                             const std::string& path = "")
{
    std::string here = path + "/" + Ascii(expected.GetName());
    EXPECT_EQ(Chars(actual.GetName()), Chars(expected.GetName())) << here;
    EXPECT_EQ(Chars(actual.GetText()), Chars(expected.GetText())) << here;
    ASSERT_EQ(actual.GetAttributes().Count(), expected.GetAttributes().Count()) << here;
    for (int32_t i = 0; i < expected.GetAttributes().Count(); ++i)
    {
        EXPECT_EQ(Chars(actual.GetAttributes()[i]->name), Chars(expected.GetAttributes()[i]->name))
            << here;
        EXPECT_EQ(Chars(actual.GetAttributes()[i]->value),
                  Chars(expected.GetAttributes()[i]->value))
            << here << " @" << Ascii(expected.GetAttributes()[i]->name);
    }
    ASSERT_EQ(actual.GetSubItemCount(), expected.GetSubItemCount()) << here;
    for (int32_t i = 0; i < expected.GetSubItemCount(); ++i)
        ExpectEqualTrees(*expected.GetSubItem(i), *actual.GetSubItem(i), here);
}

// Random settings trees whose every part survives writing and reading: names
// are XML names, values hold the escaped characters, line feeds, tabs, carriage
// returns and characters from beyond the Basic Multilingual Plane, texts have
// single spaces inside and none at their ends.
class RandomTrees
{
public:
    explicit RandomTrees(uint32_t seed) : m_random(seed) {}

    void Fill(YXMLItem& item, int depth, int maxChildren)
    {
        int attributes = Pick(5);
        for (int i = 0; i < attributes; ++i)
            item.SetAttribute(Name(), Value());
        if (Pick(3) == 0)
            item.SetText(Text());
        if (depth <= 0)
            return;
        int children = Pick(maxChildren + 1);
        for (int i = 0; i < children; ++i)
            Fill(*item.AddSubItem(Name()), depth - 1, maxChildren);
    }

    YString Name()
    {
        static const std::u16string first = u"abcXYZ_\u00E9\u4E2D";
        static const std::u16string rest = u"abcXYZ_\u00E9\u4E2D-.0189\u00B7";
        std::u16string name(1, first[Pick(first.size())]);
        int length = Pick(8);
        for (int i = 0; i < length; ++i)
            name += rest[Pick(rest.size())];
        return Heap(name);
    }

    YString Value()
    {
        static const std::u16string pool[] = {
            u"&",   u"<",      u">",      u"'",          u"\"", u"\n",  u" ",  u"gain",
            u"0.5", u"\u00E9", u"\u20AC", u"\U0001F600", u"  ", u"-12", u"\t", u"\r"};
        std::u16string value;
        int pieces = Pick(6);
        for (int i = 0; i < pieces; ++i)
            value += pool[Pick(std::size(pool))];
        return Heap(value);
    }

    YString Text()
    {
        static const std::u16string words[] = {u"a<b",    u"&amp;",      u"band", u"\u00FC",
                                               u"x'y\"z", u"\U0001F600", u"1.5"};
        std::u16string text;
        int count = 1 + Pick(30);
        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                text += u' ';
            text += words[Pick(std::size(words))];
        }
        return Heap(text);
    }

    int Pick(size_t n) { return static_cast<int>(m_random() % n); }

private:
    std::mt19937 m_random;
};
