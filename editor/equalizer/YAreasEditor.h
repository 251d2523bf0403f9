#pragma once

#include <cstdint>
#include <memory>

#include "editor/equalizer/YAreasGraph.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YWindow.h"
#include "gui/lists/YAreaListBox.h"
#include "gui/lists/YListBoxT.h"
#include "presets/model/YPresetManagerT.h"
#include "values/YValueNumber.h"

class YButton;
class YColorSelectButton;
class YEdit;
class YPanel;
class YTracker;

// The areas list shows the model's own records: their flags byte and their name.
template <>
struct YListItemTraits<YFrequencyAreas::Item> : YAreaListItemTraits<YFrequencyAreas::Item>
{
};
extern template class YListBoxT<YFrequencyAreas::ItemList>;

// The presets of the areas editor hold a whole "Areas" element: the row settings and every
// area.
template <> struct YPresetTraits<YAreasGraphT<YValueFrequencyLog>::Editor>
{
    static bool Load(YAreasGraphT<YValueFrequencyLog>::Editor& editor, YXMLItem& settings,
                     YObject* control);
    static bool Store(YAreasGraphT<YValueFrequencyLog>::Editor& editor, YXMLItem& preset,
                      int32_t index, YObject* parent, bool replacing);
    static YObject* Sender(YAreasGraphT<YValueFrequencyLog>::Editor& editor,
                           YPresetManagerBase& manager);
};

// The "Area settings" window: the row settings, the list of areas (add, delete, select,
// enable, reorder) and the properties of the current area, with presets of whole sets of
// areas. Its controls work on the model's fields themselves, so the graph follows each
// change; the window's change notification tells the owner to repaint.
//
// While it is open, a read of the areas (a host's state, on any thread) keeps the replaced
// items alive: the window is told through a posted call, rebinds its controls to the new
// items and only then lets the old ones go. The list shows the window's own copy of the
// model's item pointers, taken under the areas' lock: a read replaces the model's list on
// its own thread while the list paints and takes input without that lock.
class YAreasGraphT<YValueFrequencyLog>::Editor : public YWindow
{
public:
    using ItemList = YFrequencyAreas::ItemList;
    using AreaList = YListBoxT<ItemList>;

    // The window, owned by the owner's window, its preset kind the name.
    Editor(YControl* owner, const YString& name, YAreasGraphT<YValueFrequencyLog>* graph);
    ~Editor() override;

    // Under the areas' lock: the list's copy of the areas taken anew, the list brought up to
    // date (its current index held within the areas) and its current area shown, or none
    // without areas.
    void Actualise() override;
    // Binds the property controls to the area (null: to nothing) and enables the properties
    // exactly when there is one.
    void ShowItem(YFrequencyAreas::Item* item);

    // Appends a new area, makes it current and gives its name edit the focus with the whole
    // text selected.
    void OnAdd(const YCaptionButtonClickParams& click);
    // Deletes the current area; nothing when there is none.
    void OnDelete(const YCaptionButtonClickParams& click);
    // The edit's text becomes the current area's name.
    void OnNameChanged(const YOnNotifyParams& change);

    // Asks the preset's name, then writes the areas into it; false when cancelled.
    bool StorePreset(YXMLItem& preset, int32_t index, YObject* parent, bool replacing);
    // Replaces the areas and the row settings by the preset's, then shows them.
    bool LoadPreset(YXMLItem& preset);

    YAreasGraphT<YValueFrequencyLog>* GetGraph() const noexcept { return m_graph; }
    AreaList* GetList() const noexcept { return m_list; }
    YPanel* GetProperties() const noexcept { return m_properties; }
    YEdit* GetNameEdit() const noexcept { return m_name; }
    YColorSelectButton* GetColorButton() const noexcept { return m_colour; }
    YTracker* GetMinTracker() const noexcept { return m_min; }
    YTracker* GetMaxTracker() const noexcept { return m_max; }
    YTracker* GetRowTracker() const noexcept { return m_row; }
    YTracker* GetHeightTracker() const noexcept { return m_height; }
    YPresetManagerT<Editor>& GetPresets() noexcept { return m_presets; }

private:
    // An integer value whose variable can be exchanged: the shown area's, or its own.
    class AreaNumber : public YValueNumber<int, int, 1, 0>
    {
    public:
        AreaNumber(int own, int min, int max);
        void Bind(int* variable) noexcept { m_value = variable != nullptr ? variable : &m_local; }
    };

    // The model's read replaced the items: called on the reading thread.
    static void OnItemsReplaced(void* editor);
    void OnReplacedPosted(const YOnNotifyParams& posted);
    void OnSelectionChanged(const YOnNotifyParams& change);
    void OnListChanged(const YOnNotifyParams& change);
    void OnAreaChecked(const YOnItemParams<YFrequencyAreas::Item*>& change);
    YFrequencyAreas& Areas() const noexcept { return *m_graph->areas; }
    // The list's current area while it is still one of the model's (under the areas' lock),
    // its index in the model's list, else -1.
    int32_t CurrentModelIndex() const;
    // Under the areas' lock: the list's copy of the model's item pointers taken anew.
    void TakeAreas();

    // The areas the list shows; the model owns them.
    struct ShownItems : YFrequencyAreas::ItemList
    {
        ShownItems() = default;
        ShownItems(const ShownItems&) = delete;
        ShownItems& operator=(const ShownItems&) = delete;
        ~ShownItems() { Clear(true); }
    };

    YAreasGraphT<YValueFrequencyLog>* m_graph;
    ShownItems m_shown;
    AreaList* m_list = nullptr;
    YButton* m_ok = nullptr;
    YPresetManagerT<Editor> m_presets;
    YPanel* m_properties = nullptr;
    YEdit* m_name = nullptr;
    YColorSelectButton* m_colour = nullptr;
    YTracker* m_min = nullptr;
    YTracker* m_max = nullptr;
    YTracker* m_row = nullptr;
    YTracker* m_height = nullptr;
    std::unique_ptr<AreaNumber> m_rowValue;
    std::unique_ptr<AreaNumber> m_heightValue;
    YEvent<YOnNotifyParams> m_replaced;
};

using YFrequencyAreasEditor = YAreasGraphT<YValueFrequencyLog>::Editor;
