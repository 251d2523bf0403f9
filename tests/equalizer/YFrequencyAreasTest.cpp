// The equalizer's frequency areas: their stored form, the limits of reading, the list rule
// and the items a read replaces while an editor shows them.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "equalizer/YEqualizerBase.h"
#include "equalizer/YFrequencyAreas.h"
#include "foundation/YException.h"
#include "plugin/YPluginStoreContext.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

namespace
{

using Item = YFrequencyAreas::Item;

std::string Document(const YXMLItem& tree)
{
    YMemoryStream stream;
    tree.WriteToStream(stream, false, "utf-8");
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, YSeekFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    const size_t body = text.find('\n');
    return text.substr(body + 1);
}

void Parse(const std::string& xml, YXMLItem& tree)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + xml;
    YMemoryStream stream;
    stream.Write(document.data(), static_cast<int32_t>(document.size()));
    stream.Seek(0, YSeekFromStart);
    ASSERT_TRUE(tree.ReadFromStream(stream)) << xml;
}

std::string Saved(YFrequencyAreas& areas)
{
    YXMLItem element("Areas");
    areas.Store(element, true);
    return Document(element);
}

void Read(YFrequencyAreas& areas, const std::string& xml)
{
    YXMLItem element("Areas");
    Parse(xml, element);
    areas.Store(element, false);
}

std::string Ascii(const YString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out += static_cast<char>(text.CharAt(i));
    return out;
}

// Three areas in the stored form, as an earlier version of the model kept it.
const char* const ThreeAreas =
    "<Areas Alpha=\"0.75\" FromTop=\"1\" MaximizeRows=\"1\" RowHeight=\"12\">\n"
    "\t<Item Color=\"FF000064\" Enabled=\"1\" Height=\"1\" Name=\"Bass\" Row=\"0\">\n"
    "\t\t<Min value=\"1.5\"/>\n"
    "\t\t<Max value=\"2.5\"/>\n"
    "\t</Item>\n"
    "\t<Item Color=\"00FF0080\" Enabled=\"0\" Height=\"2\" Name=\"Mids &amp; more\" Row=\"1\">\n"
    "\t\t<Min value=\"2.5\"/>\n"
    "\t\t<Max value=\"3.5\"/>\n"
    "\t</Item>\n"
    "\t<Item Color=\"0000FFFF\" Enabled=\"3\" Height=\"3\" Name=\"Air\" Row=\"4\">\n"
    "\t\t<Min value=\"4.25\"/>\n"
    "\t\t<Max value=\"3.75\"/>\n"
    "\t</Item>\n"
    "</Areas>\n";

} // namespace

TEST(YFrequencyAreasStore, OnlySettingsThatDifferFromTheReadDefaultsAreWritten)
{
    YFrequencyAreas areas;
    Item fresh;
    EXPECT_EQ(fresh.flags, 0x27);
    EXPECT_EQ(Ascii(fresh.name), "Undefined");
    EXPECT_EQ(fresh.colour, YColor::FromRGBA(255, 0, 0, 100));
    EXPECT_DOUBLE_EQ(fresh.from.GetMin(), std::log10(20.0));
    EXPECT_DOUBLE_EQ(fresh.to.GetMax(), std::log10(20000.0));
    EXPECT_DOUBLE_EQ(fresh.from.GetInc(), 0.003);
    EXPECT_DOUBLE_EQ(fresh.to.GetMaxInc(), 0.03);

    // Never stored, the rows are stretched; a stored element without the flag turns it off,
    // and then nothing differs from what a read of an empty element gives.
    EXPECT_EQ(Saved(areas), "<Areas MaximizeRows=\"1\"/>\n");
    Read(areas, "<Areas/>");
    EXPECT_FALSE(areas.maximizeRows);
    EXPECT_EQ(Saved(areas), "<Areas/>\n");
}

TEST(YFrequencyAreasStore, AStoredElementReadsBackUnchanged)
{
    YFrequencyAreas areas;
    Read(areas, ThreeAreas);
    ASSERT_EQ(areas.items.Count(), 3);
    const Item& mids = *areas.items[1];
    EXPECT_EQ(Ascii(mids.name), "Mids & more");
    EXPECT_EQ(mids.colour, YColor::FromRGBA(0, 255, 0, 128));
    EXPECT_EQ(mids.flags & 3, 0);
    EXPECT_EQ(mids.flags & ~3, 0x24); // the list's bits stay those of a new item
    EXPECT_DOUBLE_EQ(mids.fromLog, 2.5);
    EXPECT_EQ(mids.row, 1);
    EXPECT_EQ(mids.height, 2);
    EXPECT_EQ(areas.rowHeight, 12);
    EXPECT_TRUE(areas.fromTop);
    EXPECT_FALSE(areas.invertRows);
    EXPECT_DOUBLE_EQ(areas.alpha, 0.75);
    EXPECT_EQ(Saved(areas), ThreeAreas);

    // Reading again replaces the areas instead of adding to them.
    Read(areas, ThreeAreas);
    EXPECT_EQ(areas.items.Count(), 3);
}

TEST(YFrequencyAreasStore, MissingAttributesGiveTheirReadDefaults)
{
    YFrequencyAreas areas;
    areas.rowHeight = 30;
    areas.alpha = 0.2;
    areas.invertRows = true;
    Read(areas, "<Areas><Item/><Item Name=\"x\" Enabled=\"2\"><Min value=\"3\"/></Item></Areas>");
    ASSERT_EQ(areas.items.Count(), 2);
    const Item& bare = *areas.items[0];
    EXPECT_EQ(bare.flags, 0x25); // "Enabled" absent is 1
    EXPECT_EQ(Ascii(bare.name), "Undefined");
    EXPECT_DOUBLE_EQ(bare.fromLog, 2.0);
    EXPECT_DOUBLE_EQ(bare.toLog, 2.0);
    EXPECT_EQ(bare.colour, YColor::FromText(YString()));
    EXPECT_EQ(bare.row, 0);
    EXPECT_EQ(bare.height, 1);
    EXPECT_EQ(areas.items[1]->flags & 3, 2);
    EXPECT_DOUBLE_EQ(areas.items[1]->fromLog, 3.0);
    EXPECT_EQ(areas.rowHeight, 20);
    EXPECT_DOUBLE_EQ(areas.alpha, 0.5);
    EXPECT_FALSE(areas.invertRows);
    EXPECT_FALSE(areas.maximizeRows);
}

// Host states and presets are outside input: every number is held to what the editor
// offers, so that the painter's row arithmetic neither divides by zero nor overflows.
TEST(YFrequencyAreasStore, ReadingHoldsEveryNumberToTheEditorsRanges)
{
    const struct
    {
        const char* attributes; // of the element
        const char* item;       // attributes of its one item
        const char* minimum;
        int32_t rowHeight;
        double alpha;
        int32_t row, height, enabled;
        double fromLog;
        bool fromTop;
    } cases[] = {
        {"RowHeight=\"0\" Alpha=\"-3\"", "Height=\"0\" Row=\"-5\"", "1", 2, 0.0, 0, 1, 1,
         std::log10(20.0), false},
        {"RowHeight=\"99999999999\" Alpha=\"7\"", "Height=\"99999999999\" Row=\"4000000000\"", "9",
         64, 1.0, 16, 16, 1, std::log10(20000.0), false},
        // Texts without a number read as 0 (a frequency keeps its value).
        {"Alpha=\"nan\" FromTop=\"256\"", "Enabled=\"-1\"", "nan", 20, 0.0, 0, 1, 3, 2.0, false},
        {"Alpha=\"junk\" FromTop=\"257\"", "Enabled=\"6\" Height=\"16\"", "x", 20, 0.0, 0, 16, 2,
         2.0, true},
    };
    for (const auto& c : cases)
    {
        const std::string xml = std::string("<Areas ") + c.attributes + "><Item " + c.item +
                                "><Min value=\"" + c.minimum + "\"/></Item></Areas>";
        YFrequencyAreas areas;
        Read(areas, xml);
        SCOPED_TRACE(xml);
        ASSERT_EQ(areas.items.Count(), 1);
        const Item& item = *areas.items[0];
        EXPECT_EQ(areas.rowHeight, c.rowHeight);
        EXPECT_EQ(areas.alpha, c.alpha);
        EXPECT_EQ(areas.fromTop, c.fromTop);
        EXPECT_EQ(item.row, c.row);
        EXPECT_EQ(item.height, c.height);
        EXPECT_EQ(item.flags & 3, c.enabled);
        EXPECT_DOUBLE_EQ(item.fromLog, c.fromLog);
    }
}

TEST(YFrequencyAreasList, RemovingOutOfRangeThrowsAndTheCapacityFollowsTheCount)
{
    YFrequencyAreas::ItemList list;
    for (int i = 0; i < 5; ++i)
        list.Add(new Item());
    EXPECT_THROW(list.RemoveAt(-1), YException);
    EXPECT_THROW(list.RemoveAt(5), YException);
    EXPECT_EQ(list.Count(), 5);
    list.RemoveAt(4);
    EXPECT_EQ(list.Capacity(), 4);
    list.RemoveAt(3);
    EXPECT_EQ(list.Capacity(), 4); // above 2, the next power of two
    Item* kept = list[0];
    list.RemoveAt(0, true);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Capacity(), 2);
    delete kept;
}

namespace
{

struct ReplacedCounter
{
    static void Note(void* context) { ++static_cast<ReplacedCounter*>(context)->count; }
    std::atomic<int> count{0};
};

} // namespace

// An open editor's controls are bound to the fields of the items it shows: a read on the
// host's thread must not free them under it.
TEST(YFrequencyAreasEditing, ItemsAReadReplacesLiveUntilTheEditorLetsGo)
{
    YFrequencyAreas areas;
    Read(areas, ThreeAreas);
    ReplacedCounter counter;
    areas.AttachEditor(&ReplacedCounter::Note, &counter);
    Item* shown = areas.items[1];
    std::thread host([&] { Read(areas, "<Areas><Item Name=\"new\"/></Areas>"); });
    host.join();
    EXPECT_EQ(counter.count, 1);
    ASSERT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(Ascii(areas.items[0]->name), "new");
    EXPECT_EQ(areas.RetiredCount(), 3);
    // The bound control still works on the old item (the sanitizers watch this).
    EXPECT_TRUE(shown->from.Step(10));
    EXPECT_EQ(Ascii(shown->name), "Mids & more");

    // A save changes no items and tells nobody.
    Saved(areas);
    EXPECT_EQ(counter.count, 1);
    areas.DeleteRetired();
    EXPECT_EQ(areas.RetiredCount(), 0);

    Read(areas, ThreeAreas);
    EXPECT_EQ(areas.RetiredCount(), 1);
    areas.DetachEditor();
    EXPECT_EQ(areas.RetiredCount(), 0);
    Read(areas, "<Areas/>");
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(areas.RetiredCount(), 0);
}

TEST(YFrequencyAreasModel, TheModelStoresItsAreasAsAnElement)
{
    YXMLItem node("settings");
    YEqualizerBase model;
    YPluginStoreContext saving{1, &node};
    model.Store(saving);
    YXMLItem* element = node.FindSubItem("Areas");
    ASSERT_NE(element, nullptr);
    Parse(ThreeAreas, *element);

    YEqualizerBase other;
    YPluginStoreContext loading{0, &node};
    other.Store(loading);
    EXPECT_EQ(other.areas.items.Count(), 3);
    // Saved into the same node again, the element holds the areas once.
    YPluginStoreContext again{1, &node};
    other.Store(again);
    EXPECT_EQ(Document(*node.FindSubItem("Areas")), ThreeAreas);
}
