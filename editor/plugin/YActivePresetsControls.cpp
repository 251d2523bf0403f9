// The simplified face's controls: a knob or a large toggle for each named multiparameter,
// grouped under framed captions, and the picture of the active presets.

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/plugin/YMultiParameterStrips.h"
#include "foundation/YContent.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutClient.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "values/YValueUnits.h"

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;
using MultiParameter = YAudioEffectPluginMultiParameter;

// Every control of a multiparameter carries its index under this tag.
constexpr uint32_t IndexTag = 0;
// Where the picture control keeps the picture it shows.
constexpr uint32_t PictureTag = YAttachmentTag("YAPP");
// A short single-line text.
constexpr uint8_t NameTextFlags = 24;
constexpr int32_t FramedCaption = 1;
// YAlignment: centred both ways, bottom-centred, top-centred.
constexpr uint8_t Centred = 0;
constexpr uint8_t BottomCentred = 8;
constexpr uint8_t TopCentred = 4;

const char* const NoEditorText =
    "<l1>No editor available</l1><p>There are no named multiparameters, therefore there are no "
    "controls here.<p>Switch to the edit mode to define some.";

// A copy of the picture and the image that its content shows: the content does not own its
// image, so the control showing it keeps both until it shows another.
class ShownPicture : public YObject
{
public:
    explicit ShownPicture(const YBitmap& source) { bitmap.CopyFrom(source); }

    YBitmap bitmap;
    YContentImage image{&bitmap};
};

// A control with the layout its children are added to.
struct Box
{
    YControl* control;
    YLayout* layout;
};

bool IsNamed(const MultiParameter& multiParameter)
{
    return !multiParameter.Name.IsEmpty() && multiParameter.Name.CharAt(0) != u'*';
}

int32_t CompareGroups(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
}

void ShowPicture(Adapter& adapter)
{
    auto* background = dynamic_cast<YColorBox*>(adapter.pictureBackground);
    if (background == nullptr)
        return;
    auto* source = dynamic_cast<YBitmap*>(adapter.activePresetsPicture.get());
    if (source == nullptr || source->GetWidth() == 0 || source->GetHeight() == 0)
    {
        background->SetVisible(false);
        return;
    }
    background->SetVisible(true);
    background->color = YColor::FromRGBA(0, 0, 0, 255);
    auto* shown = dynamic_cast<YControlContent*>(adapter.picture);
    if (shown == nullptr)
        return;
    auto* copy = new ShownPicture(*source);
    // The new picture is shown before the one shown so far goes.
    shown->SetContent(YContent::FromBitmapObject(&copy->image, 0));
    if (!shown->GetAttachments().Attach(PictureTag, copy, YAttachmentSlot::Owned))
    {
        shown->SetContent(YContent());
        delete copy;
    }
}

void ShowNoEditor(YControl& container)
{
    YContent text = YContent::Create();
    text.MakePrivate().SetSTMLText(YTranslate(YString::FromLiteral(NoEditorText)));
    text.MakePrivate().alignment = Centred;
    auto* noEditor = new YStatic(&container, YString::FromLiteral("NoEditor"), text);
    container.SetClientControl(noEditor);
    container.SetLayoutPlacement(0);
}

// A large toggle of a Switch or Trigger multiparameter; a Switch one shows where its ramp
// heads (or, at rest, which half its value is in).
YButton* MakeSwitch(Adapter& adapter, const Box& row, MultiParameter& multiParameter, int32_t index)
{
    auto* cell = new YContainer(row.control, multiParameter.Name, false);
    row.layout->AddControl(cell);
    const YContent caption = YContent::FromText(multiParameter.Name, NameTextFlags);
    auto* button = new YButton(cell, multiParameter.Name, caption);
    cell->SetClientControl(button);
    YContent switched = YContent::FromText(multiParameter.Name, NameTextFlags);
    switched.MakePrivate().textAlpha = 127;
    button->SetSwitchedContent(switched);
    button->SetLayoutRatio(YPoint{0, 0});
    button->SetMinimalClientSize(YSize{120, 80});
    button->SetLayoutPlacement(0);
    button->SetSwitchable(true);
    if (multiParameter.Mode == YMultiParameterModeSwitch)
        button->Switch(multiParameter.ButtonState());
    button->GetAttachments().AttachValue(IndexTag, index);
    button->SetHelp(multiParameter.Info);
    // The shell's command behind the switch, when it is installed.
    YConnectMultiParameterSwitch(adapter, button, index);
    return button;
}

// A captioned knob of a Normal or Banks multiparameter.
YRotator* MakeKnob(Adapter& adapter, YControl& container, const Box& row,
                   MultiParameter& multiParameter, int32_t index)
{
    auto* cell = new YContainer(row.control, multiParameter.Name, false);
    row.layout->AddControl(cell);
    auto* inner = new YContainer(cell, multiParameter.Name, false);
    cell->SetClientControl(inner);
    inner->SetLayoutRatio(YPoint{0, 0});
    inner->SetLayoutPlacement(0);
    auto* column = new YLayoutVertical(inner);

    YContent caption = YContent::FromText(multiParameter.Name, NameTextFlags);
    caption.MakePrivate().alignment = BottomCentred;
    auto* label = new YStatic(inner, YString::FromLiteral("Label"), caption, true);
    label->SetLayoutRatio(YPoint{label->GetLayoutRatio().x, 0});
    column->AddControl(label);

    YValuePercents* value = YCreateMultiParameterValue(
        multiParameter, multiParameter.valueRecord.floating.defaultValue);
    auto* knob = new YRotator(inner, multiParameter.Name, value, true);
    knob->SetLayoutPlacement(TopCentred);
    knob->SetHelp(multiParameter.Info);
    YConnectMultiParameterSlider(adapter, &container, knob, index);
    column->AddControl(knob);
    return knob;
}

// An unnamed row of the group, laid out left to right.
Box NewRow(const Box& group)
{
    auto* row = new YContainer(group.control, YString(), false);
    group.layout->AddControl(row);
    return Box{row, new YLayoutHorizontal(row)};
}

} // namespace

void YAudioEffectPluginToAudioPluginAdapter::BuildSidePanelMultiParameterControls()
{
    for (int32_t k = 0; k < MultiParameterCount; ++k)
    {
        sidePanelKnobs[k] = nullptr;
        sidePanelSwitches[k] = nullptr;
    }
    ShowPicture(*this);
    auto* container = dynamic_cast<YControl*>(editorsContainer);
    if (container == nullptr)
        return;

    std::vector<int32_t> named;
    for (int32_t k = 0; k < MultiParameterCount; ++k)
    {
        if (IsNamed(multiParameters[k]))
            named.push_back(k);
    }
    // Multiparameters of one group keep their index order.
    std::stable_sort(
        named.begin(), named.end(),
        [&](int32_t a, int32_t b)
        { return CompareGroups(multiParameters[a].Group, multiParameters[b].Group) < 0; });

    {
        YTreeLocker lock(container, YERWLock::Write);
        container->DeleteContents(0);
        if (named.empty())
        {
            ShowNoEditor(*container);
        }
        else
        {
            const auto perRow =
                static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(named.size()))));
            auto* column = new YLayoutVertical(container);
            Box group{container, column};
            Box row = NewRow(group);
            YString lastGroup;
            int32_t inRow = 0;
            bool first = true;
            for (int32_t k : named)
            {
                MultiParameter& multiParameter = multiParameters[k];
                if (CompareGroups(multiParameter.Group, lastGroup) != 0)
                {
                    // No empty row comes before the first group, a gap between groups.
                    if (first)
                        delete row.control;
                    else
                        column->AddControl(
                            new YSpacer(container, YString::FromLiteral("spacer"), YSize{8, 8}));
                    auto* panel = new YPanel(container, multiParameter.Group, true);
                    panel->SetCaption(multiParameter.Group, FramedCaption);
                    column->AddControl(panel);
                    group = Box{panel, new YLayoutVertical(panel)};
                    lastGroup = multiParameter.Group;
                    inRow = perRow;
                }
                first = false;
                if (inRow >= perRow)
                {
                    row = NewRow(group);
                    inRow = 0;
                }
                ++inRow;
                if (multiParameter.Mode == YMultiParameterModeSwitch ||
                    multiParameter.Mode == YMultiParameterModeTrigger)
                    sidePanelSwitches[k] = MakeSwitch(*this, row, multiParameter, k);
                else
                    sidePanelKnobs[k] = MakeKnob(*this, *container, row, multiParameter, k);
            }
        }
    }
    if (auto* panel = dynamic_cast<YControl*>(activePresetsPanel))
        panel->UpdateMinimalSizes();
    if (auto* window = dynamic_cast<YControl*>(editorWindow))
        window->UpdateDisplay();
}

void YAudioEffectPluginToAudioPluginAdapter::OnActivePresetsEditToggled(const YOnNotifyParams&)
{
    // The toggles have written the edit state; leaving the edit face rebuilds the controls, so
    // that names and groups edited there show.
    if (activePresetsPanel != nullptr)
        ApplyActivePresetsEditState();
    if (auto* window = dynamic_cast<YControl*>(editorWindow))
        window->UpdateDisplay();
}
