/*
 * Drives YList with elements held by value, owned through pointers (second template argument 2)
 * and as plain pointers, then the sorts that work on a list or a raw array. The capacity follows
 * the element count, so adding and removing can both replace the array. Ownership is checked
 * through a counter of live objects and through addresses. The sorts are compared with std::sort,
 * with recorded comparisons and with one another, on random input from constant seeds, so a
 * failing case can be repeated.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "tests/foundation/TestStrings.h"

namespace
{
TEST(YList, CapacityFollowsTheGrowthRule)
{
    // The index is the element count: 3 rounds up to 4 and 9 to 16, while an exact power of two
    // stays as it is.
    const int32_t expected[] = {0, 1, 2, 4, 4, 8, 8, 8, 8, 16, 16};
    for (int32_t count = 0; count <= 10; ++count)
        EXPECT_EQ(YListCapacityFor(count), expected[count]) << count;
    EXPECT_EQ(YListCapacityFor(1000), 1024);
    EXPECT_EQ(YListCapacityFor(1 << 20), 1 << 20);

    YList<int> list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        list.Add(i);
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    // The fifth and the ninth Add moved the elements to a larger array, and they must have
    // survived that.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(list[i], i);
}

TEST(YList, RemovingShrinksTheArray)
{
    YList<int> one;
    one.Add(5);
    one.RemoveAt(0);
    EXPECT_EQ(one.Count(), 0);
    EXPECT_EQ(one.Capacity(), 0);
    EXPECT_EQ(one.Items(), nullptr) << "an empty list frees its array";

    YList<int> three;
    for (int i : {10, 20, 30})
        three.Add(i);
    EXPECT_EQ(three.Capacity(), 4);
    // Two elements remain, so the capacity drops from 4 to 2 and 30 moves down to index 1. A
    // pointer taken from Items() earlier may be stale after a removal.
    three.RemoveAt(1);
    EXPECT_EQ(three.Capacity(), 2);
    EXPECT_EQ(three[0], 10);
    EXPECT_EQ(three[1], 30);
}

TEST(YList, RemovingOutsideTheListThrowsAndChangesNothing)
{
    YList<int> list;
    for (int i : {1, 2, 3})
        list.Add(i);
    // Remembered to prove that a refused removal leaves even the array in place. Valid indexes are
    // 0 to 2, so 3, the count itself, is already outside.
    const int* items = list.Items();
    for (int32_t bad : {-1, 3, 100})
    {
        try
        {
            list.RemoveAt(bad);
            ADD_FAILURE() << bad;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(e.GetMessage(), "Index out of range.");
            EXPECT_EQ(e.GetCode(), 0);
        }
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list.Capacity(), 4);
        EXPECT_EQ(list.Items(), items);
    }
    YList<int> empty;
    EXPECT_THROW(empty.RemoveAt(0), YException);
}

TEST(YList, InsertAtClipsTheIndexAndMovesTheTail)
{
    YList<int> list;
    // An index past the end becomes the count, a negative one becomes 0, and the result tells
    // where the element went. The list grows as 3, then 1 3, 1 2 3 and 1 2 3 4.
    EXPECT_EQ(list.InsertAt(5, 3), 0);
    EXPECT_EQ(list.InsertAt(-2, 1), 0);
    EXPECT_EQ(list.InsertAt(1, 2), 1);
    EXPECT_EQ(list.InsertAt(99, 4), 3);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 4}));
}

// Move against std::rotate, the reference for taking one element out and putting it
// in elsewhere; indexes outside the list are held to its ends.
TEST(YList, MoveShiftsTheElementsBetween)
{
    const struct
    {
        int32_t from;
        int32_t to;
    } cases[] = {{0, 4}, {4, 0}, {1, 3}, {3, 1}, {2, 2}, {-3, 2}, {2, 99}, {99, -1}};
    for (const auto& c : cases)
    {
        YList<YString> list;
        std::vector<std::u16string> reference;
        for (const char* text : {"a", "b", "c", "d", "e"})
        {
            list.Add(YString::FromAnsi(text));
            reference.push_back(Chars(list[list.Count() - 1]));
        }
        // Clipped for the reference only. Move gets the raw indexes and must reach the same place,
        // so {99, -1} acts as 4 to 0.
        const int32_t from = std::clamp(c.from, 0, 4);
        const int32_t to = std::clamp(c.to, 0, 4);
        // Moving right turns the span between the indexes left by one: 1 to 3 makes a c d b e.
        // Moving left turns it right: 3 to 1 makes a d b c e. Equal indexes take the second
        // branch, which then rotates nothing.
        if (from < to)
            std::rotate(reference.begin() + from, reference.begin() + from + 1,
                        reference.begin() + to + 1);
        else
            std::rotate(reference.begin() + to, reference.begin() + from,
                        reference.begin() + from + 1);
        list.Move(c.from, c.to);
        std::vector<std::u16string> moved;
        for (const YString& s : list)
            moved.push_back(Chars(s));
        EXPECT_EQ(moved, reference) << c.from << " to " << c.to;
    }
    YList<int> empty;
    empty.Move(0, 1);
    EXPECT_EQ(empty.Count(), 0);
}

// Orders strings with ASCII letters folded to lower case. A string that has ended supplies 0, so
// "a" comes before "ab" (0 - 98). The loop has no bound of its own and stops at the first
// difference or when both characters are 0.
int CompareAsciiNoCase(const YString& a, const YString& b)
{
    for (int32_t i = 0;; ++i)
    {
        int ca = i < a.Length() ? a.CharAt(i) : 0;
        int cb = i < b.Length() ? b.CharAt(i) : 0;
        ca += (ca >= 'A' && ca <= 'Z') ? 32 : 0;
        cb += (cb >= 'A' && cb <= 'Z') ? 32 : 0;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

TEST(YList, InsertSortedGoesBeforeEqualElements)
{
    YList<YString> list;
    for (const char* name : {"a", "B", "c"})
        list.Add(YString::FromLiteral(name));
    // The new b equals the stored B and lands in front of it. The list is then a b B c, so z goes
    // to the end at 4.
    EXPECT_EQ(list.InsertSorted("b", CompareAsciiNoCase), 1);
    EXPECT_EQ(Chars(list[1]), u"b");
    EXPECT_EQ(Chars(list[2]), u"B");
    EXPECT_EQ(list.InsertSorted("z", CompareAsciiNoCase), 4);
    EXPECT_EQ(list.InsertSorted("", CompareAsciiNoCase), 0);
}

// Strings held by value move as bytes; each keeps its own text and is released
// once (the sanitizer build reports leaks and double frees).
TEST(YList, HoldsStringsByValue)
{
    YList<YString> list;
    YString shared = Heap(u"shared");
    for (int i = 0; i < 20; ++i)
        list.Add(i % 2 == 0 ? shared : YString::FromInteger(i));
    list.Add(list[0]); // an element of the list itself, while the array grows
    EXPECT_EQ(list.Count(), 21);
    EXPECT_EQ(list[20], shared);
    list.RemoveAt(0);
    list.InsertAt(3, Heap(u"new"));
    // After the removal the list began 1, shared, 3, shared; inserting at index 3 pushed the
    // second shared to 4.
    EXPECT_EQ(Chars(list[0]), u"1");
    EXPECT_EQ(Chars(list[3]), u"new");
    EXPECT_EQ(list[4], shared);

    YList<YString> copy;
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), list.Count());
    EXPECT_EQ(copy[3].GetWide(), list[3].GetWide()) << "the copied strings share their text";
    list.SetCount(2);
    EXPECT_EQ(list.Capacity(), 2);
    // The slots that come back must hold empty strings, not the text they had before the list
    // shrank.
    list.SetCount(4);
    EXPECT_EQ(list[3].Length(), 0);
    list.FreeStorage();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Items(), nullptr);
    EXPECT_EQ(Chars(copy[4]), u"shared");
}

TEST(YList, ClearingAListWithoutArray)
{
    YList<int> list;
    list.FreeStorage();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    YList<int, 2> owning;
    owning.Clear();
    EXPECT_EQ(owning.Capacity(), 0);
}

// Counts live elements so that tests see what an owning list deletes.
struct Tracked
{
    static int live;
    int value;
    explicit Tracked(int v) : value(v) { ++live; }
    // Copies must count too, since Assign on an owning list creates objects whose destructors
    // lower the counter later.
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    ~Tracked() { --live; }
};
int Tracked::live = 0;

TEST(YOwningList, DeletesWhatItRemovesUnlessKept)
{
    Tracked::live = 0;
    Tracked* kept = new Tracked(99);
    {
        YList<Tracked, 2> list;
        for (int i = 0; i < 5; ++i)
            list.Add(new Tracked(i));
        list.Add(nullptr);
        list.Add(kept);
        // Five numbered objects and kept make six; the null entry takes a slot but is no object.
        EXPECT_EQ(Tracked::live, 6);

        list.RemoveAt(0);
        EXPECT_EQ(Tracked::live, 5);
        // The first removal moved kept to index 5. Passing true takes it out undeleted, which
        // leaves five entries and puts index 5 out of range for the next call.
        list.RemoveAt(5, true);
        EXPECT_EQ(Tracked::live, 5) << "kept";
        EXPECT_THROW(list.RemoveAt(5), YException);
        list.RemoveAt(4); // the null slot
        EXPECT_EQ(list.Count(), 4);

        YList<Tracked, 2> copy;
        copy.Add(new Tracked(-1));
        // Six objects live at this point. Assign deletes the one with value -1 and copies four: 6
        // - 1 + 4 = 9.
        copy.Assign(list);
        EXPECT_EQ(Tracked::live, 9) << "the copy's old element deleted, four new copies";
        EXPECT_NE(copy[0], list[0]);
        EXPECT_EQ(copy[0]->value, 1);

        // The pointers are saved first because Clear(true) frees the array but leaves the objects
        // alive, and this test must then delete them itself.
        std::vector<Tracked*> keptCopies(copy.begin(), copy.end());
        copy.Clear(true);
        EXPECT_EQ(Tracked::live, 9);
        for (Tracked* t : keptCopies)
            delete t;
        EXPECT_EQ(copy.Count(), 0);
        EXPECT_EQ(copy.Items(), nullptr);
    }
    EXPECT_EQ(Tracked::live, 1) << "the destructor deleted the four owned elements";
    delete kept;
}

struct Shape
{
    virtual ~Shape() = default;
    // Shape is abstract, so a list cannot copy an element by constructing a Shape and needs this
    // virtual. A class derived from Square that did not override it would be copied as a plain
    // Square.
    virtual Shape* Clone() const = 0;
    virtual int Corners() const = 0;
};
struct Square : Shape
{
    Shape* Clone() const override { return new Square(*this); }
    int Corners() const override { return 4; }
};

TEST(YOwningList, TakeOverMovesElementsWithoutCopies)
{
    YList<YString, 2> source;
    YList<YString, 2> target;
    YString* a = new YString("a");
    YString* b = new YString("b");
    source.Add(a);
    source.Add(b);
    YString** array = source.Items();
    // The source must forget its pointers, or both destructors would delete the same strings.
    target.TakeOver(source);
    EXPECT_EQ(target.Items(), array) << "an empty target takes the array itself";
    EXPECT_EQ(target.Count(), 2);
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(source.Items(), nullptr);

    YString* c = new YString("c");
    source.Add(c);
    target.TakeOver(source);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target[0], a);
    EXPECT_EQ(target[1], b);
    EXPECT_EQ(target[2], c) << "appended in order, the same object";
    EXPECT_EQ(target.Capacity(), 4);
    EXPECT_EQ(source.Count(), 0);
}

TEST(YOwningList, PolymorphicElementsCopyThemselves)
{
    YList<Shape, 2> shapes;
    shapes.Add(new Square);
    YList<Shape, 2> copy;
    copy.Assign(shapes);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_NE(copy[0], shapes[0]);
    EXPECT_EQ(copy[0]->Corners(), 4);
}

struct Plain
{
    int a, b;
};

TEST(YPointerList, NeverDeletesExceptThroughFreeAll)
{
    Plain stack{1, 2};
    YList<Plain*> list;
    list.Add(&stack);
    // The object on the stack has to leave the list before FreeAll, which is for objects that came
    // from new. Removing it drops the pointer alone.
    list.RemoveAt(0);
    EXPECT_EQ(stack.a, 1);
    list.Add(new Plain{3, 4});
    list.Add(nullptr);
    list.Add(new Plain{5, 6});
    list.FreeAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Items(), nullptr);
}

// The comparison counts show which path a sort took.
struct CountingCompare
{
    // Held by pointer so that copies of this functor made by the sort add to the same record.
    std::vector<std::pair<int32_t, int32_t>>* calls;
    const int* base;
    int operator()(const int& a, const int& b) const
    {
        // Subtracting base turns addresses into indexes, so both arguments must be elements of the
        // array itself. Positions are recorded, not values.
        calls->emplace_back(static_cast<int32_t>(&a - base), static_cast<int32_t>(&b - base));
        return a - b;
    }
};

TEST(YSort, SevenElementsUseOnlyTheShortSort)
{
    std::vector<int> values = {5, 3, 7, 1, 6, 2, 4};
    std::vector<std::pair<int32_t, int32_t>> calls;
    // Both bounds are inclusive. Selecting from n elements costs n - 1 comparisons in whatever
    // order they stand, so a total of 21 leaves no room for a partition step.
    YQuickSort(values.data(), 0, 6, CountingCompare{&calls, values.data()});
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(calls.size(), 21u) << "6 + 5 + 4 + 3 + 2 + 1 selections";
}

TEST(YSort, EightElementsTakeOnePartitionStep)
{
    std::vector<int> values = {8, 3, 7, 1, 6, 2, 4, 5};
    std::vector<std::pair<int32_t, int32_t>> calls;
    YQuickSort(values.data(), 0, 7, CountingCompare{&calls, values.data()});
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_GE(calls.size(), 3u);
    // The middle is (0 + 7) / 2 = 3. Since the pairs are positions, swaps made between the calls
    // do not change them.
    EXPECT_EQ(calls[0], std::make_pair(0, 7)) << "median of first, last and middle";
    EXPECT_EQ(calls[1], std::make_pair(0, 3));
    EXPECT_EQ(calls[2], std::make_pair(3, 7));
}

struct Record
{
    int key;
    int id;
};

// Property test: for many sizes, key ranges (so many or few duplicates) and
// input orders, the result is sorted and holds exactly the input records.
TEST(YSort, SortsEveryInputIntoAPermutation)
{
    std::mt19937 random(5);
    auto compare = [](const Record& a, const Record& b) { return a.key - b.key; };
    for (int size : {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 100, 257, 1000, 5000})
    {
        for (int keys : {1, 2, 5, 1000000})
        {
            for (int order = 0; order < 4; ++order)
            {
                std::vector<Record> records(static_cast<size_t>(size));
                for (int i = 0; i < size; ++i)
                    records[i] = {static_cast<int>(random() % keys), i};
                if (order == 1)
                    std::sort(records.begin(), records.end(),
                              [](const Record& a, const Record& b) { return a.key < b.key; });
                if (order == 2)
                    std::sort(records.begin(), records.end(),
                              [](const Record& a, const Record& b) { return a.key > b.key; });
                // Keys rise and then fall: for size 8 they are 0 1 2 3 4 3 2 1.
                if (order == 3) // organ pipe
                    for (int i = 0; i < size; ++i)
                        records[i].key = std::min(i, size - i);
                std::vector<Record> sorted = records;
                // An empty vector would give -1 as the last index and may have a null data
                // pointer.
                if (size > 0)
                    YQuickSort(sorted.data(), 0, size - 1, compare);
                EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                           [](const Record& a, const Record& b)
                                           { return a.key < b.key; }))
                    << size << " " << keys << " " << order;
                std::vector<int> ids, expectedIds;
                for (int i = 0; i < size; ++i)
                {
                    ids.push_back(sorted[i].id);
                    expectedIds.push_back(i);
                }
                // Records with equal keys may end up in either order, so the ids are sorted before
                // the comparison; one lost or written twice still shows.
                std::sort(ids.begin(), ids.end());
                EXPECT_EQ(ids, expectedIds) << "a permutation";
            }
        }
    }
}

TEST(YSort, SortsASubrangeOnly)
{
    YList<int> list;
    for (int v : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2})
        list.Add(v);
    // Positions 2 to 9 hold 7 down to 0, eight elements and so enough for a partition step. The
    // two on either side must stay put.
    list.QuickSort(2, 9, [](int a, int b) { return a - b; });
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()),
              (std::vector<int>{9, 8, 0, 1, 2, 3, 4, 5, 6, 7, -1, -2}));
}

TEST(YSort, FloatKeysWithin1e20AreEqual)
{
    // A difference of 1e-20 still counts as equal; at 1e-19 the sign decides. The last case gives
    // 0 because 1.0f + 1e-8f rounds back to 1.0f.
    EXPECT_EQ(YCompareFloatKeys(1e-21f, 0.0f), 0);
    EXPECT_EQ(YCompareFloatKeys(0.0f, 1e-20f), 0);
    EXPECT_EQ(YCompareFloatKeys(1e-19f, 0.0f), 1);
    EXPECT_EQ(YCompareFloatKeys(0.0f, 1e-19f), -1);
    EXPECT_EQ(YCompareFloatKeys(1.0f, 1.0f + 1e-8f), 0) << "the difference is taken in float";

    struct Point
    {
        float x;
        int id;
    };
    YList<Point, 2> points;
    std::mt19937 random(9);
    // Keys are multiples of 0.25 up to 4.75, much further apart than the tolerance, and fifty
    // points over twenty keys guarantee duplicates.
    for (int i = 0; i < 50; ++i)
        points.Add(new Point{static_cast<float>(random() % 20) * 0.25f, i});
    points.QuickSortByFloatKey(0, points.Count() - 1, [](const Point* p) { return p->x; });
    for (int i = 1; i < points.Count(); ++i)
        EXPECT_LE(points[i - 1]->x, points[i]->x);
}

TEST(YSort, BubbleSortInBothDirections)
{
    std::mt19937 random(13);
    for (int size : {0, 1, 2, 3, 10, 33})
    {
        YList<int> list;
        for (int i = 0; i < size; ++i)
            list.Add(static_cast<int>(random() % 10));
        std::vector<int> expected(list.begin(), list.end());
        std::sort(expected.begin(), expected.end());
        list.BubbleSort([](int a, int b) { return a - b; });
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
    }
}

TEST(YSort, StableSortGivesTheBubbleSortsOrder)
{
    // An element is key * 1024 + its place in the list; the comparisons look at the key
    // only. The second answers below 0 for an odd key whatever stands after it, as
    // orderings that put one kind of element first do.
    auto byKey = [](int a, int b) { return a / 1024 - b / 1024; };
    // Keys 2 and 3 form a pair under a / 2048, and within a pair the odd key goes first. Two
    // elements of key 3 answer -1 in either order, which std::sort does not accept, so BubbleSort
    // serves as the reference.
    auto oddFirst = [](int a, int b)
    {
        int d = a / 2048 - b / 2048;
        if (d != 0)
            return d;
        if (a / 1024 % 2 == 1)
            return -1;
        return b / 1024 % 2 == 1 ? 1 : 0;
    };
    std::mt19937 random(17);
    for (int size : {0, 1, 2, 3, 10, 33, 1000})
    {
        for (int keys : {2, 7, 1000})
        {
            YList<int> bubbled, stable;
            for (int i = 0; i < size; ++i)
            {
                // The place stays below 1024 and cannot spill into the key: key 3 at place 5 is
                // 3077, and 3077 / 1024 is 3. Elements with one key still differ, which makes
                // their order visible.
                int element = static_cast<int>(random() % keys) * 1024 + i;
                bubbled.Add(element);
                stable.Add(element);
            }
            bubbled.BubbleSort(byKey);
            stable.StableSort(byKey);
            EXPECT_EQ(std::vector<int>(stable.begin(), stable.end()),
                      std::vector<int>(bubbled.begin(), bubbled.end()))
                << size << " of " << keys << " keys";

            // Both lists get the same new input, the first result backwards, so equal keys now
            // stand in reversed order of place. The copy relies on stable already having as many
            // elements.
            std::reverse(bubbled.begin(), bubbled.end());
            std::copy(bubbled.begin(), bubbled.end(), stable.begin());
            bubbled.BubbleSort(oddFirst);
            stable.StableSort(oddFirst);
            EXPECT_EQ(std::vector<int>(stable.begin(), stable.end()),
                      std::vector<int>(bubbled.begin(), bubbled.end()))
                << size << " of " << keys << " keys, odd keys first";
        }
    }
}
} // namespace
