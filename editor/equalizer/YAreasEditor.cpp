/*
 * Builds the window that edits the equalizer's frequency areas and keeps its controls in step with
 * a model whose items can be replaced from another thread. The list works on m_shown, a copy of
 * the model's item pointers, so a handler first translates the list's position into a model index
 * by comparing pointers under the areas' lock. Controls are unbound before an item is deleted.
 * Actualise is the common way back: it copies the pointers, refreshes the list, binds the property
 * controls to the current item and then drops the retired ones. A replacement seen by the reading
 * thread is only posted, and the posted call ends in Actualise too.
 */
#include "editor/equalizer/YAreasEditor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorControls.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "services/YXMLItem.h"
#include "values/YValueUnits.h"

// Pairs with the extern template declaration in the header: the list's code is instantiated once,
// here.
template class YListBoxT<YFrequencyAreas::ItemList>;

namespace
{

using Item = YFrequencyAreas::Item;
using Number = YValueNumber<int, int, 1, 0>;

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

YContent Label(const char* text)
{
    return YContent::FromText(Tr(text), 24);
}

// Hands back the pointer it was given, so a value can be created, configured and passed to a
// tracker in one expression.
template <class Value> Value* Stepped(Value* value, double defaultValue, double inc, double maxInc)
{
    value->SetDefaultValue(defaultValue);
    value->SetInc(inc);
    value->SetMaxInc(maxInc);
    return value;
}

// Only the help text is translated; the name stays the literal. The button has no parent yet, so
// the caller must hand it to a list with AddCaptionButton.
YCaptionButton* NewCaptionButton(int32_t icon, const char* name, const char* help)
{
    auto* button = new YCaptionButton(icon);
    button->name = YString::FromLiteral(name);
    button->description = Tr(help);
    return button;
}

} // namespace

// The starting number goes into the value's own variable, the one Bind falls back to when no area
// is shown.
YFrequencyAreasEditor::AreaNumber::AreaNumber(int own, int min, int max)
    : YValueNumber(Reference(own), min, max)
{
    SetInc(1);
    SetMaxInc(10);
}

// The graph must have a model, because Areas() dereferences graph->areas without a test. The row
// and height values are created before the body runs, since the trackers made there take their raw
// pointers.
YFrequencyAreasEditor::Editor(YControl* owner, const YString& name,
                              YAreasGraphT<YValueFrequencyLog>* graph)
    : YWindow(name), m_graph(graph),
      m_rowValue(std::make_unique<AreaNumber>(0, 0, YFrequencyAreas::MaxRow)),
      m_heightValue(std::make_unique<AreaNumber>(1, 1, YFrequencyAreas::MaxHeight))
{
    YFrequencyAreas& areas = Areas();
    CreateWindow(owner, Tr("Area settings"), 1, YPoint{0, 0}, YSize{1, 1});
    SetCaptionType(YCaptionTypeNormal);
    Flags().SetSaveSubControlState(false);

    m_ok = YOkCancelButtonRow(this, false).okButton;

    m_presets.name = name;
    m_presets.presetObject = this;
    m_presets.CreatePresetBar(this, true, false);
    m_presets.changeEvent.ForwardTo(onChange);

    // The row settings.
    auto* globals = new YPanel(this, YString::FromLiteral("Globals"), true);
    globals->SetCaption(Tr("Global settings"), YCaptionTypeNormal);
    (new YLayoutTop(this))->AddControl(globals);
    new YLayoutGrid(globals, 2, 0);
    // The value is bound to the model's field, so moving the tracker writes areas.rowHeight
    // directly and no handler has to copy it.
    auto* rowHeight = new YTracker(
        globals, YString::FromLiteral("RowHeight"),
        Stepped(new Number(Number::Reference::Bind(areas.rowHeight), YFrequencyAreas::MinRowHeight,
                           YFrequencyAreas::MaxRowHeight),
                YFrequencyAreas::DefaultRowHeight, 1, 10),
        true);
    globals->AddLabel(Label("Row height"), rowHeight);
    auto* opacity = new YTracker(
        globals, YString::FromLiteral("Opacity"),
        Stepped(new YValuePercents(YValuePercents::Reference::Bind(areas.alpha), 0.0, 1.0),
                YFrequencyAreas::DefaultAlpha, 0.01, 0.1),
        true);
    globals->AddLabel(Label("Opacity"), opacity);
    // Collects the controls whose changes need no work of their own; the loop further down
    // forwards them all to the window's onChange.
    std::vector<YControl*> forwarded{rowHeight, opacity};
    // Each entry carries the address of a model flag, and its check box is bound to that address.
    // A further flag needs only another entry here.
    const struct
    {
        const char* name;
        const char* title;
        const char* info;
        int8_t* flag;
    } boxes[] = {
        {"MaximizeRows", "Maximize rows", "Makes the rows covert the entire area if possible.",
         &areas.maximizeRows},
        {"FromTop", "Start on the top",
         "Makes the first row at the top of the editor as opposed to bottom.", &areas.fromTop},
        {"InvertRows", "Invert rows",
         "Inverts the row order making the bottom one appear at the top.", &areas.invertRows},
    };
    for (const auto& entry : boxes)
    {
        auto* box =
            new YCheckBoxWithInfo(globals, YString::FromLiteral(entry.name), Tr(entry.title),
                                  Tr(entry.info), YValueHolder<int8_t>::Bound(entry.flag));
        (new YLayoutTop(globals))->AddControl(box);
        forwarded.push_back(box);
    }

    // The list of the model's own areas, which it never deletes.
    m_list = new AreaList(this, YString::FromLiteral("ListBox"));
    m_list->SetFlag(AreaList::OwnsItems, false);
    m_list->SetFlag(AreaList::ItemMovable, true);
    m_list->SetFlag(AreaList::ItemChecks, true);
    // The list keeps a pointer to m_shown, not a copy, which is why the destructor sets it to null
    // before the members go.
    m_list->items = &m_shown;
    m_list->SetMinimalClientSize(YSize{200, m_list->GetMinimalClientSize().height});
    m_list->SetCaption(Tr("Areas"), YCaptionTypeNormal);
    m_list->OnSelectionChange.AddHandler(this, &Editor::OnSelectionChanged);
    // Checks and moves change the areas themselves: the owner repaints.
    m_list->OnItemCheck.AddHandler(this, &Editor::OnAreaChecked);
    m_list->OnItemMove.AddHandler(this, &Editor::OnListChanged);
    (new YLayoutLeft(this))->AddControl(m_list);
    YCaptionButton* add = NewCaptionButton(YStdIconPlus, "Add",
                                           "<name><img icon=plus> button</name> adds a new area.");
    add->onClick.AddHandler(this, &Editor::OnAdd);
    m_list->AddCaptionButton(add);
    YCaptionButton* remove = NewCaptionButton(
        YStdIconMinus, "Delete", "<name><img icon=minus> button</name> deletes selected area.");
    remove->onClick.AddHandler(this, &Editor::OnDelete);
    m_list->AddCaptionButton(remove);

    // The shown area's properties.
    m_properties = new YPanel(this, YString::FromLiteral("Properties"), true);
    m_properties->SetCaption(Tr("Area properties"), YCaptionTypeNormal);
    m_properties->SetMinimalClientSize(YSize{200, m_properties->GetMinimalClientSize().height});
    {
        // The client control is exchanged under the tree's write lock, held just for this call.
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(m_properties);
    }
    m_name = new YEdit(m_properties, YString::FromLiteral("Name"), YString());
    m_properties->AddLabel(Label("Name"), m_name);
    m_name->onChange.AddHandler(this, &Editor::OnNameChanged);
    m_colour = new YColorSelectButton(m_properties, YString::FromLiteral("Color"));
    m_properties->AddLabel(Label("Color"), m_colour);
    m_min = new YTracker(m_properties, YString::FromLiteral("Min"));
    m_properties->AddLabel(Label("Min"), m_min);
    m_max = new YTracker(m_properties, YString::FromLiteral("Max"));
    m_properties->AddLabel(Label("Max"), m_max);
    // The value stays owned by m_rowValue. It serves for every area, with ShowItem exchanging the
    // variable behind it.
    m_row = new YTracker(m_properties, YString::FromLiteral("Row"), m_rowValue.get(), false);
    m_properties->AddLabel(Label("Row"), m_row);
    m_height =
        new YTracker(m_properties, YString::FromLiteral("Height"), m_heightValue.get(), false);
    m_properties->AddLabel(Label("Height"), m_height);
    // The name edit is left out on purpose: OnNameChanged must first write the text to the item
    // and then posts the change itself.
    forwarded.insert(forwarded.end(), {m_colour, m_min, m_max, m_row, m_height});
    for (YControl* control : forwarded)
        control->onChange.ForwardTo(onChange);

    // The handler is in place before the model learns of this window, because a read may call
    // OnItemsReplaced as soon as the editor is attached. Actualise comes last, as it touches the
    // list and the property controls created above.
    m_replaced.AddHandler(this, &Editor::OnReplacedPosted);
    areas.AttachEditor(&Editor::OnItemsReplaced, this);
    Actualise();
}

YFrequencyAreasEditor::~Editor()
{
    // The controls let go of the areas before the retired ones go with the attachment; no
    // read tells a window that is going.
    ShowItem(nullptr);
    // The trackers give up their values here, well before the unique_ptrs that own those values
    // are reset below.
    m_row->SetValue(nullptr);
    m_height->SetValue(nullptr);
    m_list->items = nullptr;
    // Detaching comes before cancelling: once the model no longer knows the window, no new call
    // can be posted behind CancelPending.
    Areas().DetachEditor();
    m_replaced.CancelPending();
    m_heightValue.reset();
    m_rowValue.reset();
}

// Runs on the reading thread, so it touches no control and only queues m_replaced on the global
// event processor. The rebinding happens later, in OnReplacedPosted.
void YFrequencyAreasEditor::OnItemsReplaced(void* editor)
{
    YOnNotifyParams posted;
    posted.sender = static_cast<Editor*>(editor);
    static_cast<Editor*>(editor)->m_replaced.Post(&YEventProcessor::GetGlobal(), posted);
}

// The controls are rebound first, so that whoever hears the change finds the window already
// showing the new items.
void YFrequencyAreasEditor::OnReplacedPosted(const YOnNotifyParams&)
{
    Actualise();
    PostChange();
}

void YFrequencyAreasEditor::OnSelectionChanged(const YOnNotifyParams&)
{
    Actualise();
}

// Takes over the order only if both lists hold the same items. With the model at A, B, C and the
// list at B, A, C, the model becomes B, A, C. If a read has put in X, Y, Z, the counts agree but B
// is not found, so nothing is written and no change is posted.
void YFrequencyAreasEditor::OnListChanged(const YOnNotifyParams&)
{
    {
        // The move reorders the list's copy: the model takes the order unless a read
        // replaced its areas meanwhile (then the read's order holds).
        YFrequencyAreas& areas = Areas();
        YSynchronizerLocker locked(areas.lock);
        const int32_t count = m_shown.Count();
        if (count != areas.items.Count())
            return;
        for (Item* item : m_shown)
        {
            // Only addresses are compared. Replaced items stay alive until Actualise, so a new
            // item cannot turn up at the address of an old one.
            if (std::find(areas.items.begin(), areas.items.end(), item) == areas.items.end())
                return;
        }
        for (int32_t i = 0; i < count; ++i)
            areas.items[i] = m_shown[i];
    }
    PostChange();
}

void YFrequencyAreasEditor::OnAreaChecked(const YOnItemParams<Item*>&)
{
    PostChange();
}

// Goes from the list's position to the pointer and from there to the model's position, as the two
// orders may differ. With the list at A, B, C, current 1 and the model at C, A, B, the result is
// 2; if B has left the model it is -1.
int32_t YFrequencyAreasEditor::CurrentModelIndex() const
{
    const int32_t current = m_list->current;
    if (current < 0 || current >= m_shown.Count())
        return -1;
    const ItemList& items = Areas().items;
    const auto found = std::find(items.begin(), items.end(), m_shown[current]);
    return found != items.end() ? static_cast<int32_t>(found - items.begin()) : -1;
}

void YFrequencyAreasEditor::TakeAreas()
{
    // Drops the pointers and leaves the items alone: the same items are added again from the model
    // right below.
    m_shown.Clear(true);
    for (Item* item : Areas().items)
        m_shown.Add(item);
}

void YFrequencyAreasEditor::Actualise()
{
    YFrequencyAreas& areas = Areas();
    YSynchronizerLocker locked(areas.lock);
    // The order matters: the list can correct its current index only against the fresh copy, and
    // the item to show is looked up with that corrected index.
    TakeAreas();
    m_list->Actualise();
    const int32_t current = m_list->current;
    // With no areas the index is not valid, so null is passed and the properties are disabled.
    ShowItem(m_list->IsValidIndex(current) ? m_list->GetItem(current) : nullptr);
    // Nothing is bound to the items a read replaced any more.
    areas.DeleteRetired();
}

// The trackers and the colour button receive the addresses of the item's fields, so the item must
// outlive the binding. Whoever removes an item calls this with null, or with another item,
// beforehand.
void YFrequencyAreasEditor::ShowItem(Item* item)
{
    if (item == nullptr)
    {
        m_name->SetText(YString());
        m_min->SetValue(nullptr);
        m_max->SetValue(nullptr);
        m_colour->SetColor(YValueHolder<YColor>());
        // Null makes the value fall back to its own variable, so the row and height trackers still
        // have a number to read.
        m_rowValue->Bind(nullptr);
        m_heightValue->Bind(nullptr);
    }
    else
    {
        m_name->SetText(item->name);
        m_min->SetValue(&item->from, false);
        m_max->SetValue(&item->to, false);
        m_colour->SetColor(YValueHolder<YColor>::Bound(&item->colour));
        m_rowValue->Bind(&item->row);
        m_heightValue->Bind(&item->height);
    }
    // Bind merely exchanges a pointer and notifies nobody, so the two trackers have to be
    // refreshed by hand.
    m_row->Actualise();
    m_height->Actualise();
    m_properties->Enable(item != nullptr);
}

// The model and the copy grow together under the lock, so the new row already exists in m_shown
// when it is selected. With three areas present, the fourth is added and last becomes 3.
void YFrequencyAreasEditor::OnAdd(const YCaptionButtonClickParams&)
{
    int32_t last = 0;
    {
        YFrequencyAreas& areas = Areas();
        YSynchronizerLocker locked(areas.lock);
        ShowItem(nullptr);
        areas.items.Add(new Item());
        last = areas.items.Count() - 1;
        TakeAreas();
    }
    // The list's geometry is brought up to date first, so that the new row scrolls into view.
    m_list->Actualise();
    m_list->SetCurrentIndex(last, false);
    Actualise();
    PostChange();
    m_name->SetFocus();
    // INT32_MAX stands for the end of the text whatever its length, so typing replaces the whole
    // name.
    m_name->SetSelection(0, INT32_MAX);
}

void YFrequencyAreasEditor::OnDelete(const YCaptionButtonClickParams&)
{
    {
        YFrequencyAreas& areas = Areas();
        YSynchronizerLocker locked(areas.lock);
        // The list may not have seen a change of the areas yet: without its current area
        // among the model's there is nothing to delete.
        const int32_t index = CurrentModelIndex();
        if (index < 0)
            return;
        ShowItem(nullptr);
        // The copy only forgets its pointer, while the model's list, which owns the item, removes
        // it next. The two positions are kept apart because the orders may differ.
        m_shown.RemoveAt(m_list->current, true);
        areas.items.RemoveAt(index);
    }
    Actualise();
    PostChange();
}

// Without a current area that the model still holds, the text is dropped and no change is posted.
void YFrequencyAreasEditor::OnNameChanged(const YOnNotifyParams&)
{
    {
        YFrequencyAreas& areas = Areas();
        YSynchronizerLocker locked(areas.lock);
        const int32_t index = CurrentModelIndex();
        if (index < 0)
            return;
        areas.items[index]->name = m_name->GetText();
        // The list displays the item's name, so its row has to be refreshed after the edit.
        m_list->Actualise();
    }
    PostChange();
}

bool YFrequencyAreasEditor::StorePreset(YXMLItem& preset, int32_t index, YObject* parent,
                                        bool replacing)
{
    if (!YAskNewPresetName(preset, index, parent, replacing))
        return false;
    // Store works in both directions: true writes the areas into the preset, while LoadPreset
    // passes false to read them.
    Areas().Store(preset, true);
    return true;
}

// Refreshes the window directly instead of waiting for a posted call, so the controls already show
// the preset's areas when it returns.
bool YFrequencyAreasEditor::LoadPreset(YXMLItem& preset)
{
    // The read retires the shown items; Actualise rebinds the controls and lets them go.
    Areas().Store(preset, false);
    Actualise();
    UpdateDisplay();
    PostChange();
    return true;
}

// These traits connect the preset manager to the editor's own methods. Loading has no use for the
// parent object; storing passes it on to the question for a name.
bool YPresetTraits<YFrequencyAreasEditor>::Load(YFrequencyAreasEditor& editor, YXMLItem& settings,
                                                YObject*)
{
    return editor.LoadPreset(settings);
}

bool YPresetTraits<YFrequencyAreasEditor>::Store(YFrequencyAreasEditor& editor, YXMLItem& preset,
                                                 int32_t index, YObject* parent, bool replacing)
{
    return editor.StorePreset(preset, index, parent, replacing);
}

YObject* YPresetTraits<YFrequencyAreasEditor>::Sender(YFrequencyAreasEditor& editor,
                                                      YPresetManagerBase&)
{
    return &editor;
}
