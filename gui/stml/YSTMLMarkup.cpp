// The mark-up: what each element and text does to the document being built.

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"
#include "gui/stml/YSTMLValues.h"

namespace
{
// The kinds of handling OnElement tells apart. Names that share a kind differ only in
// BuiltIn::value, and OtherElement is a name outside the table, which may still be a tag set.
enum Element : int32_t
{
    TagSetElement,
    FontElement,
    ColorElement,
    InvertElement,
    AlphaElement,
    AlignmentElement,
    ParagraphElement,
    RowElement,
    CellElement,
    ImageElement,
    LineElement,
    RectangleElement,
    IndicatorElement,
    ListItemElement,
    OtherElement,
};

struct BuiltIn
{
    const char* name;
    Element element;
    // The font, colour or alignment the element stands for.
    int32_t value;
};

// In the order of comparison: the first name that matches is the element.
const BuiltIn s_elements[] = {
    {"tagset", TagSetElement, 0},
    {"b", FontElement, YStdFontBold},
    {"i", FontElement, YStdFontItalic},
    {"s", FontElement, YStdFontSmall},
    {"l1", FontElement, YStdFontLarge1},
    {"l2", FontElement, YStdFontLarge2},
    {"l3", FontElement, YStdFontLarge3},
    {"l4", FontElement, YStdFontLarge4},
    {"normal", FontElement, YStdFontNormal},
    {"cd", ColorElement, YStdColorText},
    {"cred", ColorElement, YStdColorRed},
    {"cgreen", ColorElement, YStdColorGreen},
    {"cblue", ColorElement, YStdColorBlue},
    {"clight", ColorElement, YStdColorLight},
    {"cdark", ColorElement, YStdColorDark},
    {"ci", InvertElement, 0},
    {"alpha", AlphaElement, 0},
    {"left", AlignmentElement, 0},
    {"center", AlignmentElement, 1},
    {"right", AlignmentElement, 2},
    {"justify", AlignmentElement, 3},
    {"p", ParagraphElement, 0},
    {"tr", RowElement, 0},
    {"td", CellElement, 0},
    {"img", ImageElement, 0},
    {"hline", LineElement, 0},
    {"rectangle", RectangleElement, 0},
    {"indicator", IndicatorElement, 0},
    {"li", ListItemElement, 0},
};

const BuiltIn* FindElement(const YString& name)
{
    // Every element name, tag-set names included, is looked up here: a name of
    // ASCII letters and digits is compared folded to lower case; any other
    // goes through the full comparison, which also ignores accents.
    constexpr int32_t longest = 9;
    // Nine is the length of "rectangle" and "indicator"; the extra zero keeps the text terminated
    // for strcmp. A longer name is not plain and takes the full comparison.
    char folded[longest + 1] = {};
    const int32_t length = name.Length();
    bool plain = length <= longest;
    for (int32_t i = 0; plain && i < length; ++i)
    {
        char16_t c = name.CharAt(i);
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        // Clearing plain ends the loop, and the narrowed character stored next is then never
        // compared.
        plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        folded[i] = static_cast<char>(c);
    }
    for (const BuiltIn& builtIn : s_elements)
    {
        if (plain ? std::strcmp(folded, builtIn.name) == 0 : YSTMLIsName(name, builtIn.name))
            return &builtIn;
    }
    return nullptr;
}

// Appends an item the list takes over; deleted when the list cannot take it.
template <typename List, typename T> T* Append(List& list, T* item)
{
    std::unique_ptr<T> owned(item);
    list.Add(owned.get());
    return owned.release();
}
} // namespace

// The order has to ignore case for names that differ only in case to share one map key, so that a
// set defined as "Note" is found for "NOTE".
bool YSTML::NoCaseLess::operator()(const YString& a, const YString& b) const
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole) < 0;
}

template <typename T> void YSTML::Bounded<T>::Push(T value)
{
    // With 256 entries on the stack, three more pushes only raise ignored to 3. The next three
    // pops take it back to 0, and the fourth removes a real entry, so nested elements stay paired.
    if (stack.Count() >= MaximalStackDepth)
        ++ignored;
    else
        stack.Add(value);
}

template <typename T> void YSTML::Bounded<T>::Pop()
{
    // The last entry is never removed. It is the default ResetParser put there, so surplus closing
    // tags fall back to it.
    if (ignored > 0)
        --ignored;
    else if (stack.Count() > 1)
        stack.RemoveAt(stack.Count() - 1);
}

// Building.

void YSTML::AddItem(YSTMLItem* item)
{
    // Needs an open container; every path that leads here has tested currentContainer before.
    Append(currentContainer->items, item);
}

void YSTML::StartParagraph()
{
    auto* paragraph = new YSTMLParagraph();
    paragraph->flags = static_cast<uint8_t>(alignment & YSTMLParagraph::AlignmentMask);
    if (singleLineDefault != 0)
        paragraph->flags |= YSTMLParagraph::SingleLine;
    AddItem(paragraph);
    // Has to be set before StartRun, which calls back into this method for as long as there is no
    // current paragraph.
    currentParagraph = paragraph;
    // StartRun finds this empty run and only gives it its style, so a new paragraph holds exactly
    // one run. OnText recognises the start of a paragraph by that.
    Append(paragraph->runs, new YSTMLRun());
    StartRun();
}

void YSTML::StartRun()
{
    if (currentParagraph == nullptr)
    {
        StartParagraph();
        return;
    }
    YList<YSTMLRun, 2>& runs = currentParagraph->runs;
    // An empty last run is restyled instead of followed by another: "b" and then "i" with no text
    // between leave one run. Its font is the top of the stack, italic alone, not a mixture of
    // both.
    if (runs.IsEmpty() || !runs[runs.Count() - 1]->text.IsEmpty())
        Append(runs, new YSTMLRun());
    YSTMLRun& run = *runs[runs.Count() - 1];
    run.font = fontStack.IsEmpty() ? -1 : fontStack[fontStack.Count() - 1];
    run.color = colorStack.IsEmpty() ? -1 : colorStack[colorStack.Count() - 1];
    run.alpha = alphaStack.IsEmpty() ? 255 : alphaStack[alphaStack.Count() - 1];
    // Depths of 0 and below both mean upright text. After a surplus closing "ci" the depth is -1,
    // and it takes two opening ones to invert.
    run.inverted = invertDepth > 0 ? 1 : 0;
}

void YSTML::AddInlineObject(YSTMLObject* object)
{
    // Holds the object until a run takes it, so it is deleted if starting the run throws.
    std::unique_ptr<YSTMLObject> owned(object);
    StartRun();
    YSTMLRun& run = *currentParagraph->runs[currentParagraph->runs.Count() - 1];
    // The blank stands for the object in the text and makes the run non-empty. The second StartRun
    // therefore appends a fresh run, and following text stays out of the object's run. It also
    // makes two runs at least, so text after a leading image keeps its leading blanks.
    run.text = YString(" ");
    run.object = owned.release();
    StartRun();
}

YSTMLContainer* YSTML::ContainerAfterRow() const
{
    // The document is itself the outermost container, so content after the last open row goes on
    // directly in it.
    if (rowStack.IsEmpty())
        return const_cast<YSTML*>(this);
    const YSTMLTableRow* top = rowStack[rowStack.Count() - 1];
    return top->cells.IsEmpty() ? nullptr : top->cells[top->cells.Count() - 1];
}

void YSTML::AddBulletRow(const YSTMLAttributes& attributes)
{
    // Size 1 and 2 choose the first two bullets; any other number, 0 and negatives included,
    // chooses the third. The last "size" given wins.
    int64_t size = 2;
    for (const YAttribute* attribute : attributes)
    {
        if (YSTMLIsName(attribute->name, "size"))
            size = YSTMLInteger(attribute->value);
    }
    YSTMLTableRow* row = Append(currentContainer->items, new YSTMLTableRow());
    // Pushed like a "tr" row, so that the closing "li" can pop it and return to the container
    // around it.
    rowStack.Add(row);
    YSTMLTableCell* bulletCell = Append(row->cells, new YSTMLTableCell());
    bulletCell->autosize = 1;
    bulletCell->valign = YSTMLObject::Center;
    YSTMLImage* bullet = Append(bulletCell->items, new YSTMLImage());
    bullet->kind = YSTMLImage::StdIcon;
    bullet->number = size == 1 ? YStdIconBullet1 : (size == 2 ? YStdIconBullet2 : YStdIconBullet3);
    bullet->align = YSTMLObject::Left;
    bullet->valign = YSTMLObject::Center;
    // The second cell becomes the container for the list item's content. With no current
    // paragraph, the next text opens one there instead of continuing the paragraph before the row.
    currentContainer = Append(row->cells, new YSTMLTableCell());
    currentParagraph = nullptr;
}

// Elements.

template <typename T> void YSTML::OnStackTag(Bounded<T> stack, T value, bool closing)
{
    // Bounded refers to the document's stack and counter, so working on this copy changes the
    // document.
    if (closing)
        stack.Pop();
    else
        stack.Push(value);
    // Between a row and its first cell there is nowhere to put a run. The stack still changes, and
    // the next run started in a cell picks up the style.
    if (currentContainer != nullptr)
        StartRun();
}

// The alpha of "value" (the first one given), 255 without one.
uint8_t YSTML::AlphaOf(const YSTMLAttributes& attributes)
{
    for (const YAttribute* attribute : attributes)
    {
        // Only the low byte is kept: "300" gives 44.
        if (YSTMLIsName(attribute->name, "value"))
            return static_cast<uint8_t>(YSTMLInteger(attribute->value) & 0xFF);
    }
    return 255;
}

void YSTML::OnAlignmentTag(uint8_t value, const YSTMLAttributes& attributes, bool closing)
{
    if (closing)
    {
        currentParagraph = nullptr;
        return;
    }
    // Stored even when no container is open, so a paragraph started later in a cell takes it. The
    // closing tag ends the paragraph but leaves this value in force until another alignment
    // element.
    alignment = value;
    if (currentContainer != nullptr)
    {
        StartParagraph();
        currentParagraph->ReadAttributes(attributes);
    }
}

void YSTML::OnRowTag(const YSTMLAttributes& attributes, bool closing)
{
    if (closing)
    {
        // A surplus closing "tr" is ignored here, unlike a closing "li".
        if (rowStack.IsEmpty())
            return;
        rowStack.RemoveAt(rowStack.Count() - 1);
        // Asked for after the pop, because it looks at the row now on top: closing an inner row
        // returns to the outer cell that holds it.
        currentContainer = ContainerAfterRow();
        currentParagraph = nullptr;
        return;
    }
    // A row past the nesting bound is ignored like one without a container.
    if (currentContainer == nullptr || rowStack.Count() >= MaximalRowDepth)
        return;
    YSTMLTableRow* row = Append(currentContainer->items, new YSTMLTableRow());
    rowStack.Add(row);
    row->ReadAttributes(attributes);
    // A row takes content only through its cells. Until a "td" opens, text and items are dropped.
    currentContainer = nullptr;
    currentParagraph = nullptr;
}

void YSTML::OnCellTag(const YSTMLAttributes& attributes, bool closing)
{
    if (rowStack.IsEmpty())
        return;
    YSTMLTableRow* row = rowStack[rowStack.Count() - 1];
    if (closing)
    {
        if (!row->cells.IsEmpty())
        {
            currentContainer = nullptr;
            currentParagraph = nullptr;
        }
        return;
    }
    // A previous cell need not have been closed; opening the next one simply moves the container
    // on.
    YSTMLTableCell* cell = Append(row->cells, new YSTMLTableCell());
    cell->ReadAttributes(attributes);
    currentContainer = cell;
    currentParagraph = nullptr;
}

bool YSTML::OnElement(const YString& name, YSTMLAttributes& attributes, bool closing)
{
    const BuiltIn* builtIn = FindElement(name);
    Element element = builtIn != nullptr ? builtIn->element : OtherElement;
    // While a set is being defined its elements are recorded and not carried out. Only "tagset"
    // gets through, since its closing tag has to end the recording.
    if (currentTagSet != nullptr && element != TagSetElement)
    {
        auto* entry = Append(currentTagSet->entries, new YSTMLTagSetEntry());
        entry->name = name;
        entry->attributes.Assign(attributes);
        entry->closing = closing;
        return false;
    }
    bool container = currentContainer != nullptr;
    switch (element)
    {
    case TagSetElement:
        if (closing)
        {
            currentTagSet = nullptr;
        }
        else
        {
            auto* tagSet = Append(tagSets, new YSTMLTagSet());
            for (const YAttribute* attribute : attributes)
            {
                if (YSTMLIsName(attribute->name, "name"))
                    tagSet->name = attribute->value;
            }
            // Done after the attributes are read, because the name is the key. A second set of the
            // same name does not replace the first: both indices are kept and Replay runs them one
            // after the other.
            m_tagSetsByName[tagSet->name].push_back(tagSets.Count() - 1);
            currentTagSet = tagSet;
        }
        break;
    case FontElement:
        OnStackTag(Fonts(), builtIn->value, closing);
        break;
    case ColorElement:
        OnStackTag(Colors(), builtIn->value, closing);
        break;
    case InvertElement:
        // Held at both ends, so that a long series of tags cannot overflow the counter.
        invertDepth =
            std::clamp(invertDepth + (closing ? -1 : 1), -MaximalInvertDepth, MaximalInvertDepth);
        if (container)
            StartRun();
        break;
    case AlphaElement:
        OnStackTag(Alphas(), AlphaOf(attributes), closing);
        break;
    case AlignmentElement:
        OnAlignmentTag(static_cast<uint8_t>(builtIn->value), attributes, closing);
        break;
    case ParagraphElement:
        if (closing)
        {
            currentParagraph = nullptr;
        }
        else if (container)
        {
            StartParagraph();
            currentParagraph->ReadAttributes(attributes);
        }
        break;
    case RowElement:
        OnRowTag(attributes, closing);
        break;
    case CellElement:
        OnCellTag(attributes, closing);
        break;
    case ImageElement:
        if (!closing && container)
        {
            // Attributes are read before the image enters a run, and the pointer frees it if
            // reading them throws.
            auto image = std::make_unique<YSTMLImage>();
            image->ReadAttributes(attributes);
            AddInlineObject(image.release());
        }
        break;
    case LineElement:
        if (!closing && container)
        {
            Append(currentContainer->items, new YSTMLLine())->ReadAttributes(attributes);
            // Text after the line then opens a new paragraph below it.
            currentParagraph = nullptr;
        }
        break;
    case RectangleElement:
        if (!closing && container)
            Append(currentContainer->items, new YSTMLRectangle())->ReadAttributes(attributes);
        break;
    case IndicatorElement:
        if (!closing && container)
            Append(currentContainer->items, new YSTMLIndicator())->ReadAttributes(attributes);
        break;
    case ListItemElement:
        if (closing)
        {
            // Without an open row the list refuses: "Index out of range.".
            rowStack.RemoveAt(rowStack.Count() - 1);
            currentContainer = ContainerAfterRow();
            currentParagraph = nullptr;
        }
        else if (container && rowStack.Count() < MaximalRowDepth)
        {
            AddBulletRow(attributes);
        }
        break;
    case OtherElement:
        // A name that no tag set carries has no effect.
        Replay(name, closing);
        break;
    }
    return false;
}

bool YSTML::OnText(const YString& text)
{
    if (currentContainer == nullptr)
        return false;
    if (currentParagraph == nullptr)
        StartParagraph();
    YList<YSTMLRun, 2>& runs = currentParagraph->runs;
    YSTMLRun& run = *runs[runs.Count() - 1];
    // Leading blanks are dropped only at the start of a paragraph: "  a" followed by " b" gives "a
    // b". Text of blanks alone leaves the run empty, so the next piece is trimmed as well.
    if (runs.Count() == 1 && run.text.IsEmpty())
    {
        YString trimmed = text;
        trimmed.TrimLeft();
        run.text.Append(trimmed);
    }
    else
    {
        run.text.Append(text);
    }
    return false;
}

// Tag sets.

void YSTML::Replay(const YString& name, bool closing)
{
    auto found = m_tagSetsByName.find(name);
    if (found == m_tagSetsByName.end())
        return;
    // No tag set is defined while one is replayed (recorded elements are
    // never "tagset"), so the list stays as it is; it is read by index all the
    // same.
    const std::vector<int32_t>& sets = found->second;
    for (size_t k = 0; k < sets.size(); ++k)
    {
        // Tested again for each set, since replaying the one before may have used up the
        // allowance.
        if (m_replayed >= MaximalReplayedEntries ||
            m_replaying.size() >= size_t(MaximalReplayDepth))
            return;
        const YSTMLTagSet* tagSet = tagSets[sets[k]];
        // A set that replays itself, directly or through others, would never end.
        if (std::find(m_replaying.begin(), m_replaying.end(), tagSet) != m_replaying.end())
            continue;
        m_replaying.push_back(tagSet);
        // Pops the set on every way out, including the return below and an exception from a nested
        // element. A set left behind would be taken for one still being replayed.
        struct Leave
        {
            std::vector<const YSTMLTagSet*>& replaying;
            ~Leave() { replaying.pop_back(); }
        } leave{m_replaying};
        const int32_t count = tagSet->entries.Count();
        for (int32_t i = 0; i < count; ++i)
        {
            // Closing undoes the set from its end: recorded "b", "i" opens as b, i and closes as
            // i, b.
            YSTMLTagSetEntry* entry = tagSet->entries[closing ? count - 1 - i : i];
            // An entry recorded as a closing tag opened nothing, so there is nothing to undo for
            // it.
            if (closing && entry->closing)
                continue;
            // An entry's attributes count with it: each is read again when
            // the entry is replayed.
            int64_t cost = 1 + int64_t(entry->attributes.Count());
            // An entry with two attributes costs 3 and no longer fits once 65534 are used. Setting
            // the count to the maximum also stops the sets around this one, so no cheaper entry
            // slips in afterwards.
            if (m_replayed + cost > MaximalReplayedEntries)
            {
                m_replayed = MaximalReplayedEntries;
                return;
            }
            m_replayed += static_cast<int32_t>(cost);
            // May come back to Replay when the entry names another set. The cost is added before
            // the call, so nested sets draw on the same allowance.
            OnElement(entry->name, entry->attributes, closing || entry->closing);
        }
    }
}
