/*
 * Checks how an envelope, its points and its preset turn into XML attributes and back. The
 * archive's first member picks the direction: 0 reads from the item and 1 writes to it, through
 * the same Serialize methods. Reading tests parse a short text with Parse, run Serialize, often on
 * an object filled with other values first, and compare the fields. Writing tests serialize an
 * envelope into an item and look the attributes up through Attribute, where one that was left out
 * shows as "(none)". The preset tests go through Editor, which lends its envelope and lock to the
 * SavePreset of its base class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopePresetBase.h"
#include "foundation/YSynchronizer.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YEnvelopeTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TestDocuments.h"

namespace
{

// The element of a document's text.
YXMLItem* Parse(const std::string& xml)
{
    // The caller owns the raw pointer; each caller here puts it into a unique_ptr at once.
    // EXPECT_TRUE does not end the function, so an item comes back even when the text fails to
    // parse, and the failure message shows that text.
    YXMLItem* root = new YXMLItem();
    EXPECT_TRUE(ReadDocument(*root, xml)) << xml;
    return root;
}

// Fills X, Y, Flags, SmoothX2 and Type with values other than those a missing attribute reads as,
// so a field that Serialize leaves alone shows up. Without a SmoothX2 in the text, for instance,
// the 0.9 has to turn into 0.
YEnvelope::Point ReadPoint(const std::string& attributes)
{
    std::unique_ptr<YXMLItem> item(Parse("<Point " + attributes + "/>"));
    YEnvelope::Point point(0.5, 0.5);
    point.Flags = 0xFF;
    point.SmoothX2 = 0.9;
    point.Type = YEnvelope::Sines;
    point.Serialize(YXMLArchive{0, item.get()});
    return point;
}

// The attribute's text, or "(none)".
std::string Attribute(YXMLItem& item, const char* name)
{
    // GetCachedAttribute takes no key and relies on the HasAttribute lookup just before it, so no
    // other lookup on the item may come between the two.
    YString key = YString::FromAnsi(name);
    return item.HasAttribute(key) ? Ascii(item.GetCachedAttribute()) : "(none)";
}

// The smallest concrete preset owner: SavePreset gets the envelope and the lock through the two
// overrides. The lock is not owned, and null stands for an envelope without a synchronizer, which
// the preset test below saves as well.
class Editor final : public YEnvelopePresetBase
{
public:
    YEnvelope envelope;
    YSynchronizer* lock = nullptr;
    YEnvelope* GetEnvelope() override { return &envelope; }
    YSynchronizer* GetSynchronizer() override { return lock; }
};

} // namespace

TEST(YEnvelopeSettings, ReadingAPointSetsEveryField)
{
    struct Case
    {
        const char* attributes;
        double x, y, c, cx;
        // An absent Type is worked out from c: 1 when c is 0 and 2 when it is not. A name that
        // matches no type gives 0.
        int32_t type;
        // An absent Flags reads as 12, and fixed="1" adds bit 1 to that, which makes 13; when
        // Flags is there, fixed has no effect. The text is read as a leading integer and cut to
        // its low byte: 300 gives 44, -1 gives 255 and "7 apples" gives 7.
        int flags;
        int32_t smoothingType;
        double smooth1, smooth2;
    };
    // Numbers are read from the front of the text: " 0.5e+1xyz" skips the space, stops at the x
    // and gives 5. That 5 also shows that x is not limited at this stage, whereas curvatures are
    // held in -1 to 1, so c = 3 gives 1 and cx = -7 gives -1.
    const Case cases[] = {
        {R"(x="0.25" y="0.75")", 0.25, 0.75, 0, 0, 1, 12, 0, 0, 0},
        {R"(x="0.25" c="0.5")", 0.25, 0, 0.5, 0, 2, 12, 0, 0, 0},
        {R"(c="0.5" Type="sines")", 0, 0, 0.5, 0, 11, 12, 0, 0, 0},
        {R"(Type="Free 1" cx="-0.2")", 0, 0, 0, -0.2, 3, 12, 0, 0, 0},
        {R"(Type="no such type")", 0, 0, 0, 0, 0, 12, 0, 0, 0},
        {R"(fixed="1")", 0, 0, 0, 0, 1, 13, 0, 0, 0},
        {R"(Flags="0" fixed="1")", 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {R"(Flags="300")", 0, 0, 0, 0, 1, 300 & 0xFF, 0, 0, 0},
        {R"(Flags="-1")", 0, 0, 0, 0, 1, 0xFF, 0, 0, 0},
        {R"(Flags="7 apples")", 0, 0, 0, 0, 1, 7, 0, 0, 0},
        {R"(Flags="none")", 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {R"(c="3" cx="-7")", 0, 0, 1, -1, 2, 12, 0, 0, 0},
        {R"(SmoothingType="MODE 2")", 0, 0, 0, 0, 1, 12, 1, 0, 0},
        // With LockSides the right factor follows the left one.
        {R"(SmoothX1="0.3" SmoothX2="0.7")", 0, 0, 0, 0, 1, 12, 0, 0.3, 0.3},
        {R"(Flags="0" SmoothX1="0.3" SmoothX2="0.7")", 0, 0, 0, 0, 1, 0, 0, 0.3, 0.7},
        // Names match without regard to case; texts that are no finite number read as 0.
        {R"(X="0.5" Y="2e-3")", 0.5, 0.002, 0, 0, 1, 12, 0, 0, 0},
        {R"(x="nan" y="inf" c="-infinity" SmoothX1="1e999")", 0, 0, 0, 0, 1, 12, 0, 0, 0},
        {R"(x=" 0.5e+1xyz" y="-.25")", 5, -0.25, 0, 0, 1, 12, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        YEnvelope::Point p = ReadPoint(c.attributes);
        // The doubles are compared exactly: an attribute's text and the literal in the table must
        // come out as the same value, with no tolerance.
        EXPECT_EQ(c.x, p.X) << c.attributes;
        EXPECT_EQ(c.y, p.Y) << c.attributes;
        EXPECT_EQ(c.c, p.CurvatureY) << c.attributes;
        EXPECT_EQ(c.cx, p.CurvatureX) << c.attributes;
        EXPECT_EQ(c.type, p.Type) << c.attributes;
        EXPECT_EQ(c.flags, p.Flags) << c.attributes;
        EXPECT_EQ(c.smoothingType, p.SmoothingType) << c.attributes;
        EXPECT_EQ(c.smooth1, p.SmoothX1) << c.attributes;
        EXPECT_EQ(c.smooth2, p.SmoothX2) << c.attributes;
    }
}

TEST(YEnvelopeSettings, WritingAPointOmitsDefaults)
{
    struct Case
    {
        const char* name;
        YTestPoint point;
        // A row names just the attributes it is about; whatever else the point writes is not
        // checked.
        std::vector<std::pair<const char*, const char*>> attributes;
    };
    // A default may be left out where reading restores it. Type is dropped when the reader would
    // infer it from c, so Mode 3 goes unwritten with c = 0.5 but is written with c = 0, and Mode 2
    // is written once c is not 0. Flags 0 must be written, since a missing Flags reads as 12. In
    // the locked row, 4 + 32 + 128 = 164 holds the LockSides bit, so SmoothX2 is omitted: the
    // reader copies the left factor.
    const Case cases[] = {
        {"defaults with clear flags",
         {},
         {{"x", "(none)"},
          {"y", "(none)"},
          {"Type", "(none)"},
          {"Flags", "0"},
          {"SmoothingType", "(none)"},
          {"SmoothX1", "(none)"},
          {"SmoothX2", "(none)"}}},
        {"Mode 3 with curvature",
         {.type = 2, .curvatureY = 0.5},
         {{"Type", "(none)"}, {"c", "0.5"}}},
        {"Mode 3 without curvature", {.type = 2}, {{"Type", "Mode 3"}, {"c", "(none)"}}},
        {"Mode 2 with curvature", {.type = 1, .curvatureY = -0.25}, {{"Type", "Mode 2"}}},
        {"exact digits", {.x = 1.0 / 3, .y = 1e-5}, {{"x", "0.3333333333333333"}, {"y", "1e-05"}}},
        {"smoothing",
         {.smooth1 = 0.25, .smooth2 = 0.5, .flags = 8, .smoothingType = 1},
         {{"SmoothX1", "0.25"}, {"SmoothX2", "0.5"}, {"Flags", "8"}, {"SmoothingType", "Mode 2"}}},
        {"locked sides",
         {.smooth1 = 0.25, .smooth2 = 0.5, .flags = 4 | 32 | 128},
         {{"SmoothX1", "0.25"}, {"SmoothX2", "(none)"}, {"Flags", "164"}}},
        {"sines", {.type = 11, .curvatureX = 0.125}, {{"Type", "Sines"}, {"cx", "0.125"}}},
    };
    for (const Case& c : cases)
    {
        YEnvelope envelope;
        YSetTestPoints(envelope, {c.point});
        YXMLItem item("Point");
        // Attributes that a value at its default removes.
        item.SetAttribute("x", "9");
        item.SetAttribute("c", "9");
        // Serialize is called on the point itself, so the envelope adds no attributes of its own
        // and does not validate the point first.
        envelope.Points[0]->Serialize(YXMLArchive{1, &item});
        for (const auto& [name, text] : c.attributes)
            EXPECT_EQ(std::string(text), Attribute(item, name)) << c.name << " " << name;
    }
}

TEST(YEnvelopeSettings, ReadingAnEnvelopeResetsMissingValues)
{
    // Runs once without and once with stored ranges, because SerializeRanges decides whether
    // missing range attributes reset the limits or leave them as they were.
    for (bool ranges : {false, true})
    {
        YEnvelope envelope;
        envelope.SerializeRanges = ranges;
        envelope.DrawingMode = 1;
        envelope.OverrideUnitsX = 5;
        envelope.MinX = -4;
        envelope.MaxY = 8;
        // These two points must be gone after reading an element without points, which shows that
        // the old list is cleared and not added to.
        envelope.AddEndPoints(0, 1);
        std::unique_ptr<YXMLItem> item(Parse("<Envelope/>"));
        envelope.Serialize(YXMLArchive{0, item.get()});
        EXPECT_EQ(0, envelope.DrawingMode);
        EXPECT_EQ(0, envelope.OverrideUnitsX);
        EXPECT_EQ(0, envelope.Points.Count());
        // With ranges the limits fall back to their defaults, 0 for MinX and 1 for MaxY. Without
        // them the -4 and 8 set above stay.
        EXPECT_EQ(ranges ? 0 : -4, envelope.MinX);
        EXPECT_EQ(ranges ? 1 : 8, envelope.MaxY);
    }
}

TEST(YEnvelopeSettings, ReadingAnEnvelopeLimitsAndValidates)
{
    YEnvelope envelope;
    envelope.SerializeRanges = 1;
    // The lower case names and the lower case point element have to match too, while the Other
    // element must not become a point. With ranges on, the limits are read from the same element,
    // and they are the ones the points are then clamped into.
    std::unique_ptr<YXMLItem> item(Parse(
        R"(<Envelope DrawingMode="257" snaptogridx="1" OverrideUnitsX="99999999999"
                     OverrideUnitsY="-99999999999" MinX="-1" maxx="2" MinY="nan" MaxY="1e400">
             <Point x="1.5" y="0.5"/><point x="-3" y="7"/><Other x="0.2"/>
             <Point x="0.5" y="-2" Flags="1"/></Envelope>)"));
    envelope.Serialize(YXMLArchive{0, item.get()});
    // 257 comes out as 1, the value of its low byte.
    EXPECT_EQ(1, envelope.DrawingMode);
    EXPECT_EQ(1, envelope.SnapToGridX);
    EXPECT_EQ(0, envelope.SnapToGridY);
    // Whole numbers beyond the 32-bit range stop at its ends and do not wrap around.
    EXPECT_EQ(2147483647, envelope.OverrideUnitsX);
    // Written as a difference because 2147483648 does not fit a 32-bit int, so the lowest value
    // has no plain literal of that type.
    EXPECT_EQ(-2147483647 - 1, envelope.OverrideUnitsY);
    EXPECT_EQ(-1, envelope.MinX);
    EXPECT_EQ(2, envelope.MaxX);
    // An attribute that is present but holds no finite number reads as 0. For MaxY this differs
    // from a missing attribute, which gives 1.
    EXPECT_EQ(0, envelope.MinY);
    EXPECT_EQ(0, envelope.MaxY); // beyond the double range the reader gives 0
    // Clamped into the ranges by the validation, which moves the free point that stands
    // before a lower one to just below it, here below MinX, and so drops it.
    EXPECT_EQ((std::vector<double>{-1, 0.5}), YPointXs(envelope));
    // MinY and MaxY are both 0 here, so the 7 and the -2 of the two remaining points are clamped
    // to 0.
    for (const YEnvelope::Point* point : envelope.Points)
        EXPECT_EQ(0, point->Y);
}

TEST(YEnvelopeSettings, WritingAnEnvelopeSetsOrRemovesItsAttributes)
{
    YEnvelope envelope;
    envelope.SerializeRanges = 1;
    envelope.SnapToGridY = 1;
    envelope.OverrideUnitsY = -3;
    envelope.MinX = 0.5;
    envelope.MaxY = 4;
    YXMLItem item("Envelope");
    // Leftovers from an earlier save. MaxX and DrawingMode are at their defaults in the envelope,
    // so writing has to remove these attributes; otherwise a later read would bring the old 7 and
    // 1 back.
    item.SetAttribute("MaxX", "7");
    item.SetAttribute("DrawingMode", "1");
    item.AddSubItem("Point");
    envelope.Serialize(YXMLArchive{1, &item});
    EXPECT_EQ("(none)", Attribute(item, "MaxX"));
    EXPECT_EQ("(none)", Attribute(item, "MinY"));
    EXPECT_EQ("(none)", Attribute(item, "DrawingMode"));
    EXPECT_EQ("0.5", Attribute(item, "MinX"));
    EXPECT_EQ("4", Attribute(item, "MaxY"));
    EXPECT_EQ("1", Attribute(item, "SnapToGridY"));
    EXPECT_EQ("-3", Attribute(item, "OverrideUnitsY"));

    // Without SerializeRanges the ranges are neither written nor removed; points come after
    // the sub items the element had.
    envelope.SerializeRanges = 0;
    envelope.AddEndPoints(0.25, 0.5);
    envelope.Serialize(YXMLArchive{1, &item});
    EXPECT_EQ("0.5", Attribute(item, "MinX"));
    // One element was there before, the first write added none because the envelope had no points,
    // and the second write added two.
    ASSERT_EQ(3, item.GetSubItemCount());
    EXPECT_EQ("(none)", Attribute(*item.GetSubItem(0), "y"));
    EXPECT_EQ("0.25", Attribute(*item.GetSubItem(1), "y"));
    EXPECT_EQ("0.5", Attribute(*item.GetSubItem(2), "y"));
}

// Uses values without a short decimal form, so digits lost anywhere between double, attribute text
// and stream would show up in the exact comparisons at the end.
TEST(YEnvelopeSettings, RoundTripKeepsEveryNumberExactly)
{
    YEnvelope source;
    source.SerializeRanges = 1;
    source.MinX = -1.0 / 7;
    source.MaxX = 3.14159265358979;
    source.MinY = -2.718281828459045;
    source.MaxY = 1e3 / 3;
    source.DrawingMode = 1;
    source.SnapToGridX = 200;
    source.OverrideUnitsX = -123456;
    source.OverrideUnitsY = 2147483647;
    source.Points.Clear();
    for (int32_t i = 0; i < 14; ++i)
    {
        // Reading validates, so the points have to be ones that validation leaves alone. The x
        // values lie about 0.23 apart and end near 2.91, below MaxX 3.14; the y values run from
        // -2.5 to about 0.08, inside MinY and MaxY.
        YEnvelope::Point* p = new YEnvelope::Point(-1.0 / 7 + 0.2345678901234567 * i + 1e-13 * i,
                                                   -2.5 + 0.1987654321987654 * i);
        p->Type = i % YEnvelope::PointTypeCount;
        // Every third point has no curvature, so types are written both with and without a c
        // beside them.
        p->CurvatureY = i % 3 == 0 ? 0 : std::sin(1.0 + i);
        p->CurvatureX = std::cos(2.0 + i) * 0.999;
        p->SmoothX1 = i * 0.0712345678901;
        p->SmoothX2 = 1 - i * 0.0412345678901;
        // i * 37 reaches 481, and the cast keeps its low byte, which gives the points varied flag
        // patterns. FixedX and Locked are masked out here; FixedX is then set on the first point
        // alone.
        p->Flags = static_cast<uint8_t>((i * 37) & ~(YEnvelope::FixedX | YEnvelope::Locked));
        p->SmoothingType = i % 2;
        source.Points.Add(p);
    }
    source.Points[0]->Flags |= YEnvelope::FixedX;
    YXMLItem item("Envelope");
    source.Serialize(YXMLArchive{1, &item});

    // Through the document's text as well.
    YMemoryStream stream;
    item.WriteToStream(stream, false, "utf-8");
    // Writing leaves the position at the end of the text, so the stream must go back to its start
    // before it can be read.
    stream.Seek(0, 0);
    YXMLItem reread;
    ASSERT_TRUE(reread.ReadFromStream(stream));

    YEnvelope copy;
    copy.SerializeRanges = 1;
    copy.Serialize(YXMLArchive{0, &reread});
    EXPECT_EQ(source.MinX, copy.MinX);
    EXPECT_EQ(source.MaxX, copy.MaxX);
    EXPECT_EQ(source.MinY, copy.MinY);
    EXPECT_EQ(source.MaxY, copy.MaxY);
    EXPECT_EQ(1, copy.DrawingMode);
    EXPECT_EQ(200, copy.SnapToGridX);
    EXPECT_EQ(-123456, copy.OverrideUnitsX);
    EXPECT_EQ(2147483647, copy.OverrideUnitsY);
    ASSERT_EQ(source.Points.Count(), copy.Points.Count());
    for (int32_t i = 0; i < source.Points.Count(); ++i)
    {
        const YEnvelope::Point& a = *source.Points[i];
        const YEnvelope::Point& b = *copy.Points[i];
        EXPECT_EQ(a.X, b.X) << i;
        EXPECT_EQ(a.Y, b.Y) << i;
        EXPECT_EQ(a.CurvatureY, b.CurvatureY) << i;
        EXPECT_EQ(a.CurvatureX, b.CurvatureX) << i;
        EXPECT_EQ(a.SmoothX1, b.SmoothX1) << i;
        // With LockSides the right factor is not stored and reads back as the left one, so the
        // source's own SmoothX2 is not what to expect.
        double smooth2 = (a.Flags & YEnvelope::LockSides) != 0 ? a.SmoothX1 : a.SmoothX2;
        EXPECT_EQ(smooth2, b.SmoothX2) << i;
        EXPECT_EQ(a.Type, b.Type) << i;
        EXPECT_EQ(a.Flags, b.Flags) << i;
        EXPECT_EQ(a.SmoothingType, b.SmoothingType) << i;
    }
}

TEST(YEnvelopeSettings, SerializePointsAppendsWithoutTheClearFlag)
{
    std::unique_ptr<YXMLItem> item(
        Parse(R"(<E><Knot x="0.5"/><Point x="0.1"/><KNOT x="0.7"/></E>)"));
    YEnvelope envelope;
    envelope.AddEndPoints(0, 0);
    // "knot" matches both Knot and KNOT, and the Point element is passed over. The result stays in
    // list order, 0, 1, 0.5, 0.7, because this call neither sorts nor validates.
    YEnvelope::SerializePoints(YXMLArchive{0, item.get()}, envelope.Points, "knot", false);
    EXPECT_EQ((std::vector<double>{0, 1, 0.5, 0.7}), YPointXs(envelope));
    YEnvelope::SerializePoints(YXMLArchive{0, item.get()}, envelope.Points, "Knot", true);
    EXPECT_EQ((std::vector<double>{0.5, 0.7}), YPointXs(envelope));
}

TEST(YEnvelopeSettings, PresetHoldsRangesUnderLowerCaseNames)
{
    YCountingLock lock(true);
    Editor editor;
    editor.lock = &lock;
    editor.envelope.MinX = 0;
    editor.envelope.MaxX = 2.5;
    editor.envelope.MinY = -1;
    editor.envelope.MaxY = 1;
    editor.envelope.AddEndPoints(0.25, 0.75);
    YXMLItem element("Preset");
    EXPECT_TRUE(editor.SavePreset(element));
    EXPECT_EQ(1, lock.acquired);
    EXPECT_EQ(1, lock.released);
    // Without SerializeRanges the preset writes all four limits, including minx 0 and maxy 1,
    // which are defaults.
    EXPECT_EQ("0", Attribute(element, "minx"));
    EXPECT_EQ("2.5", Attribute(element, "maxx"));
    EXPECT_EQ("-1", Attribute(element, "miny"));
    EXPECT_EQ("1", Attribute(element, "maxy"));
    ASSERT_EQ(2, element.GetSubItemCount());
    EXPECT_EQ("2.5", Attribute(*element.GetSubItem(1), "x"));

    // An envelope that stores its ranges removes those at their defaults, whatever the case.
    editor.envelope.SerializeRanges = 1;
    // Without a synchronizer SavePreset must still succeed and take no lock.
    editor.lock = nullptr;
    YXMLItem ranged("Preset");
    EXPECT_TRUE(editor.SavePreset(ranged));
    EXPECT_EQ("(none)", Attribute(ranged, "minx"));
    EXPECT_EQ("(none)", Attribute(ranged, "MaxY"));
    EXPECT_EQ("2.5", Attribute(ranged, "MaxX"));
    EXPECT_EQ("-1", Attribute(ranged, "miny"));
    YEnvelope loaded;
    loaded.SerializeRanges = 1;
    // Loads the preset element with the envelope's own reader, so the range names that the preset
    // writes must be ones this reader finds.
    loaded.Serialize(YXMLArchive{0, &ranged});
    EXPECT_EQ(2.5, loaded.MaxX);
    EXPECT_EQ(-1, loaded.MinY);
    EXPECT_EQ(2, loaded.Points.Count());
}

TEST(YEnvelopeSettings, PresetWritesNothingWithoutTheLock)
{
    YCountingLock lock(false);
    Editor editor;
    editor.lock = &lock;
    editor.envelope.AddEndPoints(0, 1);
    YXMLItem element("Preset");
    // The refused lock must surface as an exception before anything is written. The checks below
    // also require that a lock that was not obtained is not released.
    EXPECT_EQ("Could not acquire mutex.", MessageOf([&] { editor.SavePreset(element); }));
    EXPECT_EQ(0, element.GetAttributes().Count());
    EXPECT_EQ(0, element.GetSubItemCount());
    EXPECT_EQ(0, lock.released);
}
