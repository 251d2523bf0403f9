#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "values/YValueUnits.h"

class YXMLItem;

// The equalizer's named frequency areas: boxes over a frequency span on one or more rows,
// drawn behind the curves. The model owns them so that they are stored with the host's
// state while no editor exists; the areas graph paints them and the areas editor edits them.
//
// The lock guards the items and every setting; the host's threads read and write the
// settings while the GUI thread paints and edits. It is re-entrant, so an editor holding it
// may call Store.
class YFrequencyAreas
{
public:
    static constexpr int32_t DefaultRowHeight = 20;
    static constexpr int32_t MinRowHeight = 2;
    static constexpr int32_t MaxRowHeight = 64;
    static constexpr int32_t MaxRow = 16;
    static constexpr int32_t MaxHeight = 16;
    static constexpr double DefaultAlpha = 0.5;

    // One area.
    struct Item
    {
        // Bits 0 and 1: the enabled state (drawn when either is set); bits 2 and 5 are the
        // list box's item flags (selectable, with a check box).
        static constexpr uint8_t EnabledBits = 3;
        static constexpr uint8_t NewFlags = 0x27;

        Item();
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        bool IsDrawn() const noexcept { return (flags & EnabledBits) != 0; }
        // Reads or writes the area as the attributes and the "Min" and "Max" sub-elements of
        // an "Item" element. Reading limits every number to what the editor offers.
        void Store(YXMLItem& element, bool saving);

        // The editor's check box writes it on the GUI thread while a host save reads it.
        std::atomic<uint8_t> flags{NewFlags};
        YString name = "Undefined";
        double fromLog = 2.0; // log10 of the lower edge in Hz
        double toLog = 2.0;
        YValueFrequencyLog from; // bound to fromLog
        YValueFrequencyLog to;   // bound to toLog
        YColor colour = YColor::FromRGBA(255, 0, 0, 100);
        int32_t row = 0;
        int32_t height = 1;
        int32_t effectiveRow = 0; // the painter's working row
    };
    using ItemList = YList<Item, 2>;

    // Called on the reading thread after a read replaced the items while an editor is
    // attached, still under the lock (so that detaching waits for it): it must only post to
    // the editor's thread, where the editor drops its references and calls DeleteRetired.
    using ReplacedFunction = void (*)(void* context);

    YFrequencyAreas() = default;
    ~YFrequencyAreas();
    YFrequencyAreas(const YFrequencyAreas&) = delete;
    YFrequencyAreas& operator=(const YFrequencyAreas&) = delete;

    // Reads or writes the settings and the items as the attributes and "Item" sub-elements
    // of an element. Throws "Could not acquire mutex." when the lock is not taken.
    void Store(YXMLItem& element, bool saving);
    // Reads or writes a list of items as sub-elements of a name; reading with clear set
    // first removes the list's items (retired while an editor is attached).
    void StoreItems(YXMLItem& element, bool saving, ItemList& list, const YString& name,
                    bool clear);

    // While an editor is attached, items removed by a read are kept until it calls
    // DeleteRetired, because its controls may be bound to them. Detaching deletes them.
    void AttachEditor(ReplacedFunction replaced, void* context);
    void DetachEditor();
    void DeleteRetired();
    int32_t RetiredCount() const noexcept { return m_retired.Count(); }

    ItemList items;
    YLock lock;
    int32_t rowHeight = DefaultRowHeight;
    // Flags as bytes, so that the editor's check boxes work on them directly.
    int8_t fromTop = 0;
    int8_t invertRows = 0;
    int8_t maximizeRows = 1; // on until a stored element says otherwise
    double alpha = DefaultAlpha;

private:
    ItemList m_retired;
    ReplacedFunction m_replaced = nullptr;
    void* m_replacedContext = nullptr;
    bool m_itemsReplaced = false;
};
