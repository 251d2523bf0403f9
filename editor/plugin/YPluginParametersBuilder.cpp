/*
 * Turns a list of parameter records into the controls of a YPluginParameters panel.
 * BuildFromDescription picks the layout and hands a copy of the list to BuildControls, which
 * arranges the containers, lets ReorderByShifts move the records of a working copy, and then walks
 * that copy, placing controls in the current grid. A shown group switch record opens a new
 * container for the records after it, so their order decides what lands where. A parameter's
 * control is tagged with the record's index before the shifts, and DynamicNameText finds the
 * record again through that tag. A main view with advanced records ends by building a second,
 * nested panel.
 */
#include <algorithm>
#include <atomic>

#include "editor/plugin/YParameterControls.h"
#include "editor/plugin/YPluginParameters.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginQueueState.h"
#include "presets/model/YPluginPresetManager.h"

namespace
{

using Record = YPluginParameterRecord;

// Description flag byte 0: the standard/user arrangement and its forms.
constexpr uint8_t StandardArrangement = 1u << 3;
// Its effect depends on the arrangement: side by side, the right container gets a horizontal ratio
// of 0; otherwise it is docked right and the other two are stacked in a column instead of docked
// left.
constexpr uint8_t RightKeepsItsWidth = 1u << 4;
// Looked at only when StandardArrangement is set too.
constexpr uint8_t SideBySide = 1u << 5;

// The widest grid a record may ask for, in columns of controls (two grid columns each): a
// count from the description never makes the grid grow without bound.
constexpr int32_t MaxColumns = YLayoutGrid::MaxColumns / 2;

// Each layout has a linked-collapse flag of its own, so a group may be linked as sliders and stand
// alone as knobs. Layout 0 and any value other than 1 and 2 take the sliders' flag.
uint32_t LinkedCollapseBit(int32_t layout) noexcept
{
    switch (layout)
    {
    case 1:
        return Record::LinkedCollapseKnobs;
    case 2:
        return Record::LinkedCollapseButtons;
    default:
        return Record::LinkedCollapseSliders;
    }
}

// Hidden wins over both view flags. A record with neither view flag, or with both, shows in both
// views; only a record with exactly one of them is kept out of the other view.
bool ShownInView(const Record& record, bool advanced) noexcept
{
    if (record.HasFlag(Record::Hidden))
        return false;
    const bool main = record.HasFlag(Record::MainView);
    const bool other = record.HasFlag(Record::AdvancedView);
    return advanced ? !(main && !other) : !(other && !main);
}

// Grid columns for a record's column count: two per control column, none for a count of
// zero or less.
int32_t GridColumns(int32_t count) noexcept
{
    // The count is limited before it is doubled, so a huge count cannot overflow: 3 gives 6, -1
    // gives 0, and anything above MaxColumns gives 2 * MaxColumns. Callers read 0 as "no count
    // given" and choose their own.
    return count <= 0 ? 0 : 2 * std::min(count, MaxColumns);
}

YString Named(const YString& base, int32_t number)
{
    return YString::Concat(base, YString::FromInteger(number));
}

// Adds the control across both columns of a grid row.
void AddSpanning(YLayoutGrid* grid, YControl* control)
{
    grid->AddControl(control);
    // Only the low 16 bits, the column span, are replaced; the upper bits keep their value, so
    // 0x30001 becomes 0x30002.
    control->SetLayoutSpace((control->GetLayoutSpace() & ~0xFFFF) | 2);
    // The control covers two cells but was added as one, so the second cell is skipped to keep the
    // next control from being placed in it.
    grid->Skip(1);
}

// The shown name of the control's record, asked at every draw: the control (the content's
// value) names its parameter by its tag and the panel holding it finds the record.
YString DynamicNameText(const YContent&, const YContentData& data)
{
    auto* control = dynamic_cast<YControl*>(data.value);
    int64_t index = 0;
    // Without a control or its tag the stored text is the answer. That also covers a draw between
    // the content's creation and the tagging, which BuildControls does afterwards.
    if (control == nullptr ||
        !control->GetAttachments().FindValue(YPluginParameters::ParameterTag, index))
        return data.text;
    // The nearest panel above the control decides, even when it has no record for the index. A
    // control of the advanced view therefore asks the nested panel, not the main one.
    for (const YControl* up = control->GetParent(); up != nullptr; up = up->GetParent())
    {
        if (const auto* panel = dynamic_cast<const YPluginParameters*>(up))
        {
            const YPluginParameterRecord* record = panel->GetRecord(static_cast<int32_t>(index));
            return record != nullptr ? YPluginParameters::GetDynamicName(*record) : data.text;
        }
    }
    return data.text;
}

// A caption whose text comes from the record's name function each time it is drawn (the
// control owns the content, so it outlives every draw of it).
YContent DynamicNameContent(YControl& control, const YPluginParameterRecord& record)
{
    // The name as it is now becomes the stored text, which DynamicNameText falls back to when it
    // cannot reach the record.
    YContent content = YContent::FromText(YPluginParameters::GetDynamicName(record), 24);
    YContentData& data = content.MakePrivate();
    data.value = &control;
    data.textFunction = &DynamicNameText;
    return content;
}

// The controls that show the record's name themselves (a knob's caption, an on/off
// control's text) show the name function's at every draw.
void ShowDynamicName(YControl& control, const YPluginParameterRecord& record)
{
    // The knob test comes first and ignores the record's type. Other controls are left alone, and
    // a separate label beside a control keeps the fixed record name it was made with.
    if (auto* knob = dynamic_cast<YKnob*>(&control))
        knob->SetCaption(DynamicNameContent(control, record));
    else if (record.GetType() == YPluginParameterType::OnOff)
    {
        if (auto* shown = dynamic_cast<YControlContent*>(&control))
            shown->ReplaceContent(DynamicNameContent(control, record));
    }
}

} // namespace

// One walk with an index that stays put after a forward move. Everything before the index is
// either marked or has no shift, and each pass marks a record or advances, so the loop ends. The
// layout indexes the moves directly and must already be in range; BuildControls clamps it. An
// empty list never enters the loop, which matters because the clamp's upper bound would then be
// -1.
void YPluginParameters::ReorderByShifts(std::vector<YPluginParameterRecord*>& records,
                                        int32_t layout)
{
    const auto count = static_cast<int64_t>(records.size());
    // The marks live in the records, which the main and the nested build share, so marks left by
    // an earlier reordering must go first or those records would not move.
    for (Record* record : records)
        record->moveMark = 0;
    auto clamp = [count](int64_t at) { return std::clamp<int64_t>(at, 0, count - 1); };
    int64_t i = 0;
    while (i < count)
    {
        Record* record = records[static_cast<size_t>(i)];
        const int32_t shift = record->moves[layout];
        // A marked record met again further down has had its move; without this test a forward
        // shift would push it on until the end of the list.
        if (record->moveMark != 0 || shift == 0)
        {
            ++i;
            continue;
        }
        record->moveMark = 1;
        // The sum in 64 bits: a shift near the 32-bit limit must not overflow.
        const auto from = static_cast<size_t>(clamp(i));
        // A target beyond either end becomes the end itself: in a list of 4, a shift of 10 at
        // position 1 leads to 3, and a shift of -5 leads to 0.
        const auto to = static_cast<size_t>(clamp(i + shift));
        // The rotation moves one record and slides those between by one place, keeping their
        // order. With A, B, C, D and a shift of 2 on A the result is B, C, A, D.
        if (from < to)
            std::rotate(records.begin() + from, records.begin() + from + 1,
                        records.begin() + to + 1);
        else if (to < from)
            std::rotate(records.begin() + to, records.begin() + from, records.begin() + from + 1);
        // After a backward move this slot holds the record that was just before it, already dealt
        // with, so the walk goes on. After a forward move an unvisited record has slid into the
        // slot, so the index stays.
        if (shift < 0)
            ++i;
    }
}

void YPluginParameters::BuildFromDescription(YPluginParameters& panel,
                                             const std::vector<YPluginParameterRecord*>& records,
                                             const YPluginParameterBlock* description, bool nested)
{
    // Sliders are the fallback when any link to the editor mode is null. A mode outside the range
    // takes the nearest layout: 5 gives 2, -1 gives 0.
    int32_t layout = 0;
    if (description != nullptr && description->queueState != nullptr &&
        description->queueState->editorMode != nullptr)
        layout = std::clamp(*description->queueState->editorMode, 0, 2);
    // BuildControls empties the list it is given, while the caller's records are const, so it
    // works on a copy of the pointers; the records themselves are shared.
    std::vector<YPluginParameterRecord*> list = records;
    BuildControls(panel, list, layout, nested);
}

void YPluginParameters::BuildControls(YPluginParameters& panel,
                                      std::vector<YPluginParameterRecord*>& records, int32_t layout,
                                      bool advanced)
{
    // Held until the function returns, so the nested panel's Rebuild near the end also runs under
    // it.
    YTreeLocker lock(&panel, YERWLock::Write);
    layout = std::clamp(layout, 0, 2);
    const YPluginParameterBlock* description =
        panel.m_host != nullptr ? panel.m_host->parameterBlock : nullptr;
    const uint8_t flags0 = description != nullptr ? description->flags0 : 0;
    YControl* base = panel.GetControlPage();

    // Containers. They only arrange the parameters, so each is a help group: the panel's help
    // page reaches the help of the controls inside them.
    YControl* parameters = base;
    // The panel's own option takes precedence over the description's arrangement flags.
    if (panel.m_singleStandardContainer)
    {
        auto* standard = YContainer::HelpGroup(base, YString::FromLiteral("standard"));
        (new YLayoutLeft(base))->AddControl(standard);
        parameters = standard;
    }
    else if ((flags0 & StandardArrangement) != 0)
    {
        YContainer* standard = nullptr;
        YContainer* user = nullptr;
        YContainer* right = nullptr;
        // Side by side makes two columns: "left", with standard above user inside it, and "right".
        // Otherwise the three containers are direct children of the page.
        if ((flags0 & SideBySide) != 0)
        {
            auto* left = YContainer::HelpGroup(base, YString::FromLiteral("left"));
            right = YContainer::HelpGroup(base, YString::FromLiteral("right"));
            auto* row = new YLayoutHorizontal(base);
            row->AddControl(left);
            row->AddControl(right);
            if ((flags0 & RightKeepsItsWidth) != 0)
                right->SetLayoutRatio(YPoint{0, right->GetLayoutRatio().y});
            standard = YContainer::HelpGroup(left, YString::FromLiteral("standard"));
            user = YContainer::HelpGroup(left, YString::FromLiteral("user"));
            auto* column = new YLayoutVertical(left);
            column->AddControl(standard);
            column->AddControl(user);
        }
        else
        {
            standard = YContainer::HelpGroup(base, YString::FromLiteral("standard"));
            user = YContainer::HelpGroup(base, YString::FromLiteral("user"));
            right = YContainer::HelpGroup(base, YString::FromLiteral("right"));
            if ((flags0 & RightKeepsItsWidth) == 0)
            {
                auto* docked = new YLayoutLeft(base);
                docked->AddControl(standard);
                docked->AddControl(user);
                (new YLayoutHorizontal(base))->AddControl(right);
            }
            else
            {
                (new YLayoutRight(base))->AddControl(right);
                auto* column = new YLayoutVertical(base);
                column->AddControl(standard);
                column->AddControl(user);
            }
        }
        standard->SetLayoutRatio(YPoint{standard->GetLayoutRatio().x, 0});
        parameters = standard;
        // Set only by this arrangement; the single container and the plain page do not touch these
        // two members.
        panel.m_userContainer = user;
        panel.m_rightContainer = right;
    }
    panel.m_parametersContainer = parameters;
    // The containers stand even without parameters. Leaving here also protects order.front()
    // below, which needs at least one record.
    if (records.empty())
        return;

    // The copy keeps the effect's order: a record's position in it is its index.
    const std::vector<YPluginParameterRecord*> copy = records;
    std::vector<YPluginParameterRecord*> order = copy;
    ReorderByShifts(order, layout);
    // Maps a position after the shifts back to the effect's index. If A, B, C became B, A, C, this
    // holds 1, 0, 2. Tags and table entries use these indices, so they stay the same whichever
    // layout is built.
    std::vector<int32_t> indexOf(order.size());
    for (size_t p = 0; p < order.size(); ++p)
        indexOf[p] =
            static_cast<int32_t>(std::find(copy.begin(), copy.end(), order[p]) - copy.begin());

    const uint32_t linkedBit = LinkedCollapseBit(layout);
    YControl* current = parameters;
    YLayoutTop* previousDock = nullptr;
    // Looks ahead to the first group shown in this view. If it is linked, the records before it go
    // into a container of their own, so that the group has something to link to; otherwise they go
    // straight into the parameters container.
    for (Record* record : order)
    {
        if (record->GetType() != YPluginParameterType::GroupSwitch ||
            !ShownInView(*record, advanced))
            continue;
        if (record->HasFlag(linkedBit))
        {
            auto* mainContainer =
                YContainer::HelpGroup(parameters, YString::FromLiteral("MainContainer"));
            previousDock = new YLayoutTop(parameters);
            previousDock->AddControl(mainContainer);
            current = mainContainer;
        }
        break;
    }
    // The first record after the shifts sets the default, even if this view does not show it.
    // Without a count there it is 2 grid columns, one for the label and one for the control.
    int32_t defaultColumns = GridColumns(order.front()->columns[layout]);
    if (defaultColumns == 0)
        defaultColumns = 2;
    auto* grid = new YLayoutGrid(current, defaultColumns, 0);

    // Must come before the loop, which enters the new controls, buttons and enable links.
    panel.ClearTables();
    bool anyAdvanced = false;
    YControl* framedGroup = nullptr;
    for (size_t p = 0; p < order.size(); ++p)
    {
        Record& record = *order[p];
        const int32_t index = indexOf[p];
        // Used only in the names of groups and buttons. Skipped records count too, so the numbers
        // may have gaps, but no two groups share one.
        const auto position = static_cast<int32_t>(p);
        // Checked before the view test, because the main view skips the records that belong to the
        // advanced view alone.
        if (record.HasFlag(Record::AdvancedView))
            anyAdvanced = true;
        if (!ShownInView(record, advanced))
            continue;
        // A shown record with a count starts a new grid, and one without a count continues the
        // last. Three plain records with counts 2, 0 and 3 give a grid of 4 columns for the first
        // two and one of 6 for the third. The first record's count is already in the default grid.
        if (p > 0 && record.columns[layout] > 0)
            grid = new YLayoutGrid(current, GridColumns(record.columns[layout]), 0);
        YControl* control = nullptr;
        switch (record.GetType())
        {
        case YPluginParameterType::None:
            break;
        case YPluginParameterType::GroupSwitch:
        {
            YLayoutTop* dock = nullptr;
            const bool linked = record.HasFlag(linkedBit);
            if (current == parameters)
                dock = new YLayoutTop(parameters);
            else
            {
                current->Relayout();
                // A linked group goes into the dock of the container before it; any other group
                // gets a dock of its own.
                if (!linked || previousDock == nullptr)
                {
                    current->SetCollapsable(false);
                    dock = new YLayoutTop(parameters);
                }
                else
                    dock = previousDock;
            }
            const bool framed = record.HasFlag(Record::FramedGroup);
            auto* group =
                new YPanel(parameters, Named(YString::FromLiteral("Group"), position), framed);
            if (framed)
                framedGroup = group;
            if (linked && current != parameters)
            {
                current->SetCollapsable(false);
                group->SetCollapseLink(current);
            }
            group->SetMinimalClientSize(YSize{195, group->GetMinimalClientSize().height});
            record.SetViewControl(advanced, group);
            group->SetCaption(record.name, 1);
            group->SetCollapsable(panel.m_collapsibleGroups ||
                                  record.HasFlag(Record::CollapsibleGroup));
            dock->AddControl(group);
            previousDock = dock;
            if (!framed && linked)
                new YLayoutOccupyBorder(group, 8, 0, 0, 0);
            if (const YContentBitmap* bitmap = record.groupSwitch.icon)
            {
                auto* icon = new YStatic(group, YString::FromLiteral("icon"),
                                         YContent::FromBitmapObject(bitmap, 0));
                (new YLayoutRight(group))->AddControl(icon);
            }
            // A group without a count uses the default of the first record, not the count of the
            // group before it.
            int32_t columns = GridColumns(record.columns[layout]);
            grid = new YLayoutGrid(group, columns > 0 ? columns : defaultColumns, 0);
            current = group;
            if (YPluginPresetManager* presets = record.presetManager)
            {
                // The preset GUI adds both to the group's caption; no arrows on a group.
                presets->CreateRandomButton(group);
                presets->CreatePresetBar(group, false, false);
            }
            if (int8_t* target = record.groupSwitch.target)
            {
                // The flag belongs to the effect, which may change it from another thread, hence
                // the atomic read. Relaxed order is enough since no other data depends on it.
                const bool on =
                    std::atomic_ref<int8_t>(*target).load(std::memory_order_relaxed) != 0;
                auto* button = new YCaptionButton(YStdIconEnable, true);
                button->name = YString::FromLiteral("enable");
                button->ownState = on;
                button->attachments.AttachValue(ParameterTag, index);
                // The button carries both the parameter's index and the group itself, so a click
                // handler can reach either from the sender alone.
                button->attachments.Attach(GroupTag, group, YAttachmentSlot::Plain);
                button->onClick.AddHandler(&panel, &YPluginParameters::OnGroupEnableToggled);
                group->Flags().SetEnablesChildren(on);
                group->AddCaptionButton(button);
                panel.AddEnableLink(group, target);
            }
            if (record.help.IsEmpty())
                group->SetCaptionButtons(7);
            else
                group->SetHelp(record.help);
            // Groups are tagged, enabled and entered here because they leave control null and so
            // skip the common steps after the switch.
            group->GetAttachments().AttachValue(ParameterTag, index);
            group->Enable(record.HasFlag(Record::EditorEnabled));
            panel.AddControlEntry(index, group);
            break;
        }
        case YPluginParameterType::Unhandled:
        {
            auto* button = new YButton(current, Named(YString::FromLiteral("Button"), position),
                                       YContent::FromText(record.name, 24));
            button->onButtonClick.AddHandler(&panel, &YPluginParameters::OnCommandClicked);
            if (!record.help.IsEmpty())
                button->SetHelp(record.help);
            AddSpanning(grid, button);
            control = button;
            break;
        }
        case YPluginParameterType::OnOff:
            // The toggle goes to the last framed group, which need not be the current container if
            // unframed groups followed it. With no framed group yet, the record falls through and
            // gets an ordinary control.
            if (record.onOff.captionToggle != 0 && framedGroup != nullptr)
            {
                // Caption buttons show icons: a check box, the name as its description.
                auto* toggle = new YCaptionButton(YStdIconCheckBoxOff, true);
                toggle->switchedIcon = YStdIconCheckBoxOn;
                toggle->flags |= YCaptionButton::HasSwitchedIcon;
                toggle->name = record.key;
                toggle->ownState =
                    std::atomic_ref<int8_t>(record.onOff.value).load(std::memory_order_relaxed) !=
                    0;
                toggle->description =
                    record.help.IsEmpty()
                        ? record.name
                        : YString::Concat(record.name,
                                          YString::Concat(YString::FromLiteral(": "), record.help));
                toggle->attachments.AttachValue(ParameterTag, index);
                toggle->onClick.AddHandler(&panel, &YPluginParameters::OnParameterCaptionButton);
                framedGroup->AddCaptionButton(toggle);
                // The toggle is a caption button and not a YControl, so it is entered in the group
                // table, and FindGroupButton finds it where FindControl does not.
                panel.AddGroupEntry(index, toggle);
                break;
            }
            [[fallthrough]];
        default:
        {
            bool wantsLabel = false;
            control = YCreateParameterControl(record, current, nullptr, &wantsLabel, layout);
            if (control == nullptr)
                break;
            panel.AddControlEntry(index, control);
            // A label and its control fill the two columns of a pair; a control that needs no
            // label spans both.
            if (wantsLabel)
            {
                auto* label =
                    new YStatic(current, YString::Concat(record.key, YString::FromLiteral("Label")),
                                YContent::FromText(record.name, layout == 0 ? 24 : 25));
                label->SetLayoutBorder(YPoint{2, label->GetLayoutBorder().y});
                if (record.HasFlag(Record::BoldLabel))
                    label->SetFont(1);
                if (layout == 1)
                {
                    label->SetLayoutPlacement(0);
                    label->SetLayoutRatio(YPoint{0, label->GetLayoutRatio().y});
                }
                control->SetLinkedControl(label);
                grid->AddControl(label);
                grid->AddControl(control);
            }
            else
                AddSpanning(grid, control);
            break;
        }
        }
        // Null for a record of type None, a group, a caption toggle, or a parameter for which no
        // control was made.
        if (control == nullptr)
            continue;
        control->onChange.AddHandler(&panel, &YPluginParameters::OnControlChanged);
        if (record.GetNameFunction() != nullptr)
            ShowDynamicName(*control, record);
        control->GetAttachments().AttachValue(ParameterTag, index);
        control->Enable(record.HasFlag(Record::EditorEnabled));
        // Kept per view, since a record shown in both views has one control in the main panel and
        // another in the nested one.
        record.SetViewControl(advanced, control);
    }

    // Only a main build gets here, so with the standard builder the nested panel's own build,
    // which runs as advanced, does not open a further window.
    if (!advanced && anyAdvanced)
    {
        // The advanced view lives in a window of its own, shown by "AdvancedButton".
        panel.DeleteAdvancedPanel();
        auto* window =
            new YWindow(YString::Concat(panel.GetName(), YString::FromLiteral("AdvancedWindow")));
        auto* nestedPanel = new YPluginParameters(
            window, YString::Concat(panel.GetName(), YString::FromLiteral("Advanced")), true, true);
        {
            // The new window is a tree of its own that the panel's lock does not cover. This lock
            // ends with the block, before Rebuild, whose standard build locks the nested panel
            // itself.
            YTreeLocker windowLock(window, YERWLock::Write);
            window->SetClientControl(nestedPanel);
        }
        window->SetCaption(YString::FromLiteral("Advanced settings"), YCaptionTypeNormal);
        panel.m_advancedWindow = window;
        panel.m_advancedPanel = nestedPanel;
        nestedPanel->Rebuild(panel.m_host, true);
        auto* button = new YButton(base, YString::FromLiteral("AdvancedButton"),
                                   YContent::FromLiteral("Advanced settings", 24));
        button->SetFont(6);
        (new YLayoutTop(base))->AddControl(button);
        button->onButtonClick.AddHandler(&panel, &YPluginParameters::OnAdvancedClicked);
    }
    // The caller's list is left empty on every path; the early return above had an empty one to
    // begin with.
    records.clear();
}
