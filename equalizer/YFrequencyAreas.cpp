/*
 * Saves and restores the equalizer's frequency areas and their drawing settings as XML, and keeps
 * replaced areas alive while an editor is attached. Store takes the lock and hands the items to
 * StoreItems, which runs Item::Store on each one. When a read replaces items an editor may still
 * use, StoreItems moves them to m_retired and Store then calls the editor's callback.
 * DeleteRetired or DetachEditor frees them later.
 */
#include "equalizer/YFrequencyAreas.h"

#include <algorithm>
#include <cmath>

#include "equalizer/YEqualizerBase.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"

namespace
{

// Far smaller than the gap between neighbouring doubles around 0.5, so in Store any alpha but the
// exact default counts as set.
constexpr double Unset = 1e-50;

// An integer attribute, limited to lo..hi; missing keeps the number.
void ReadInteger(YXMLItem& element, const YString& name, int32_t lo, int32_t hi, int32_t& number)
{
    if (!element.HasAttribute(name))
        return;
    // GetCachedAttribute takes no name: it relies on the HasAttribute call just before it, so
    // nothing may come between the two.
    const int64_t read = YStringConversion::StringToInteger(element.GetCachedAttribute());
    // Limited while still 64 bits wide, so that 5000000000 becomes hi instead of wrapping in the
    // cast.
    number = static_cast<int32_t>(std::clamp<int64_t>(read, lo, hi));
}

// A flag attribute: the low byte of the number; missing turns it off.
bool ReadFlag(YXMLItem& element, const YString& name)
{
    // Only the low byte counts: 1 is on, 256 is off.
    return element.HasAttribute(name) &&
           static_cast<uint8_t>(YStringConversion::StringToInteger(element.GetCachedAttribute())) !=
               0;
}

// Off is stored as no attribute, which ReadFlag reads as off; removing it matters where the
// element already holds an earlier save.
void WriteFlag(YXMLItem& element, const YString& name, bool on)
{
    if (on)
        element.SetIntAttribute(name, 1);
    else
        element.RemoveAttribute(name);
}

void SetUpFrequency(YValueFrequencyLog& value)
{
    value.SetInc(0.003);
    value.SetMaxInc(0.03);
}

} // namespace

// The values refer to this item's own fromLog and toLog, which is why an item can't be copied.
YFrequencyAreas::Item::Item()
    : from(YValueFrequencyLog::Reference::Bind(fromLog), YEqualizerBase::MinFrequencyLog,
           YEqualizerBase::MaxFrequencyLog),
      to(YValueFrequencyLog::Reference::Bind(toLog), YEqualizerBase::MinFrequencyLog,
         YEqualizerBase::MaxFrequencyLog)
{
    SetUpFrequency(from);
    SetUpFrequency(to);
}

void YFrequencyAreas::Item::Store(YXMLItem& element, bool saving)
{
    // Reading also adds a missing "Min" or "Max", so the element may change during a restore.
    YXMLItem& minimum = *element.GetOrAddSubItem("Min");
    YXMLItem& maximum = *element.GetOrAddSubItem("Max");
    if (saving)
    {
        from.Store(minimum);
        to.Store(maximum);
        element.SetAttribute("Color", colour.ToText());
        element.SetIntAttribute("Enabled", flags & EnabledBits);
        element.SetIntAttribute("Row", row);
        element.SetIntAttribute("Height", height);
        element.SetAttribute("Name", name);
        return;
    }
    from.Restore(minimum);
    to.Restore(maximum);
    colour = YColor::FromText(element.GetAttribute("Color", YString()));
    // A missing attribute means enabled. Only bits 0 and 1 are replaced: flags 0x27 with 1 read
    // become 0x25, the list box's bits staying.
    int32_t enabled = 1;
    ReadInteger(element, "Enabled", INT32_MIN, INT32_MAX, enabled);
    flags = static_cast<uint8_t>((flags & ~EnabledBits) | (enabled & EnabledBits));
    ReadInteger(element, "Row", 0, MaxRow, row);
    ReadInteger(element, "Height", 1, MaxHeight, height);
    if (element.HasAttribute("Name"))
        name = element.GetCachedAttribute();
}

YFrequencyAreas::~YFrequencyAreas()
{
    items.Clear();
    m_retired.Clear();
}

void YFrequencyAreas::Store(YXMLItem& element, bool saving)
{
    {
        // StoreItems takes the same lock again, which works because it is re-entrant.
        YSynchronizerLocker locker(lock);
        StoreItems(element, saving, items, "Item", true);
        if (saving)
        {
            if (rowHeight != DefaultRowHeight)
                element.SetIntAttribute("RowHeight", rowHeight);
            else
                element.RemoveAttribute("RowHeight");
            WriteFlag(element, "FromTop", fromTop != 0);
            WriteFlag(element, "InvertRows", invertRows != 0);
            WriteFlag(element, "MaximizeRows", maximizeRows != 0);
            if (std::abs(alpha - DefaultAlpha) >= Unset)
                element.SetDoubleAttribute("Alpha", alpha);
            else
                element.RemoveAttribute("Alpha");
        }
        else
        {
            // ReadInteger keeps the number when the attribute is missing, so the default goes in
            // first; otherwise the previous state's height would survive.
            rowHeight = DefaultRowHeight;
            ReadInteger(element, "RowHeight", MinRowHeight, MaxRowHeight, rowHeight);
            fromTop = ReadFlag(element, "FromTop") ? 1 : 0;
            invertRows = ReadFlag(element, "InvertRows") ? 1 : 0;
            maximizeRows = ReadFlag(element, "MaximizeRows") ? 1 : 0;
            alpha = DefaultAlpha;
            if (element.HasAttribute("Alpha"))
            {
                const double read = YStringConversion::ToDouble(element.GetCachedAttribute());
                // A NaN would pass through clamp unchanged, as its comparisons are all false.
                alpha = std::isnan(read) ? DefaultAlpha : std::clamp(read, 0.0, 1.0);
            }
        }
        // Comes last, once the items and all settings have been read.
        if (m_itemsReplaced && m_replaced != nullptr)
            m_replaced(m_replacedContext);
        m_itemsReplaced = false;
    }
}

void YFrequencyAreas::StoreItems(YXMLItem& element, bool saving, ItemList& list,
                                 const YString& name, bool clear)
{
    YSynchronizerLocker locker(lock);
    if (saving)
    {
        for (Item* item : list)
            item->Store(*element.AddSubItem(name), true);
        return;
    }
    if (clear && list.Count() > 0)
    {
        if (m_replaced != nullptr)
        {
            // The editor's controls may be bound to these: they live until it lets go.
            for (Item* item : list)
                m_retired.Add(item);
            // The items belong to m_retired now, so this list only forgets them.
            list.Clear(true);
            m_itemsReplaced = true;
        }
        else
            list.Clear();
    }
    YXMLItem::Iterator elements;
    elements.Begin(&element, name);
    while (YXMLItem* sub = elements.Next())
    {
        Item* item = new Item();
        item->Store(*sub, false);
        list.Add(item);
    }
}

void YFrequencyAreas::AttachEditor(ReplacedFunction replaced, void* context)
{
    YSynchronizerLocker locker(lock);
    m_replaced = replaced;
    m_replacedContext = context;
}

// Deletes the retired items at once, so the editor must have unbound its controls from them before
// this call.
void YFrequencyAreas::DetachEditor()
{
    YSynchronizerLocker locker(lock);
    m_replaced = nullptr;
    m_replacedContext = nullptr;
    m_retired.Clear();
}

// Frees the items of every read since the last call, not just the latest.
void YFrequencyAreas::DeleteRetired()
{
    YSynchronizerLocker locker(lock);
    m_retired.Clear();
}
