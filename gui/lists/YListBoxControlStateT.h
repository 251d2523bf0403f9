#pragma once

#include <cstdint>

#include "gui/lists/YListBoxT.h"

// A list whose saved state is the control's alone: no current item and no item
// states are written, and restoring clears the Cleared bits of every item's flags
// without a repaint or an event (for items whose states live elsewhere or mean
// nothing in another session).
template <class Items, uint8_t Cleared> class YListBoxControlStateT : public YListBoxT<Items>
{
public:
    using YListBoxT<Items>::YListBoxT;
    using Traits = typename YListBoxT<Items>::Traits;

    bool StoreState(YXMLItem& state) override
    {
        YTreeLocker lock(this, YERWLock::Read);
        return YControl::StoreState(state);
    }
    void RestoreState(YXMLItem& state) override
    {
        YControl::RestoreState(state);
        YTreeLocker lock(this, YERWLock::Write);
        for (int32_t i = 0; i < this->GetCount(); ++i)
        {
            auto& item = *this->GetItem(i);
            Traits::SetFlags(item, static_cast<uint8_t>(Traits::GetFlags(item) & ~Cleared));
        }
    }
};
