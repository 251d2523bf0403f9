// The effect adapter's active-presets view: two faces in the editor root that take turns, the
// simplified one (the selector of the active presets, the meters, the picture and the
// multiparameters' controls) and the full editor, swapped by the Edit toggles.

#include "editor/plugin/YActivePresetsView.h"

#include "editor/plugin/YAdapterMeters.h"
#include "foundation/YContent.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/stml/YSTML.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YModule.h"

const char* const YActivePresetsMetersHelp =
    "<name>Meters panel</name> contains a powerful metering system for up to 8 surround channels. "
    "The meter always shows actual channels being processed, thus in M/S mode, it shows mono and "
    "stereo channels. Each of the meters contains a box with maximum value. Click on the box to "
    "reset the value. <p><value>In</value> shows an input peak meter. <p><value>Out</value> "
    "shows an output peak meter. It is recommended to keep the output below 0dB.";

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;

// The Edit toggles' content options.
constexpr uint8_t EditTextFlags = 38;
// The selector's width before its items ask for more.
constexpr int32_t SelectorWidth = 100;
// Where the caption button keeps the relay of its clicks.
constexpr uint32_t EditRelayTag = YAttachmentTag("YAPE");

// The caption button reports clicks, the Edit button changes: both reach the one handler.
class EditButtonRelay : public YEventTarget
{
public:
    explicit EditButtonRelay(Adapter& adapter) : m_adapter(adapter) {}

    void OnClick(const YCaptionButtonClickParams& click)
    {
        YOnNotifyParams params;
        params.sender = click.sender;
        m_adapter.OnActivePresetsEditToggled(params);
    }

private:
    Adapter& m_adapter;
};

YContent EditContent()
{
    YContent content = YContent::FromText(YTranslate(YString::FromLiteral("Edit")), EditTextFlags);
    content.MakePrivate().font = YStdFontBold;
    return content;
}

YString Literal(const char* text)
{
    return YString::FromLiteral(text);
}

void AddEditButton(Adapter& adapter, YControl& root)
{
    auto* button = new YCaptionButton(-1, true);
    auto* relay = new EditButtonRelay(adapter);
    if (!button->attachments.Attach(EditRelayTag, relay, YAttachmentSlot::Owned))
    {
        delete relay;
        delete button;
        throw YException("The Edit button has no room for its handler.");
    }
    button->name = Literal("EditButton");
    // The plug-in's state keeps the choice, as it keeps the face's other controls' values.
    button->flags |= YCaptionButton::KeepsNoState;
    button->content = EditContent();
    button->boundState = &adapter.activePresetsEdit;
    button->onClick.AddHandler(relay, &EditButtonRelay::OnClick);
    if (YModule* module = YModuleInstance.load())
        button->description = module->LoadDocumentation(Literal("FActivePresets"));
    root.AddCaptionButton(button);
    adapter.activePresetsEditButton = button;
}

void AddSelector(Adapter& adapter, YControl& face, YLayout& column)
{
    auto* edit = new YButton(&face, Literal("Edit"), EditContent());
    edit->SetSwitchable(true);
    edit->SetSwitched(YValueHolder<bool>::Bound(&adapter.activePresetsEdit));
    edit->onChange.AddHandler(&adapter, &Adapter::OnActivePresetsEditToggled);
    // The column keeps the button and the entries at their heights, one entry per row.
    edit->SetLayoutRatio(YPoint{edit->GetLayoutRatio().x, 0});
    column.AddControl(edit);

    auto* selector = new YSelector(&face, Literal("Selector"));
    selector->SetFont(YStdFontBold);
    selector->SetOption(YSelector::Vertical, true);
    selector->SetLayoutRatio(YPoint{0, 0});
    selector->SetSize(YSize{SelectorWidth, selector->GetCurrentSize().height});
    for (const YActivePreset& entry : adapter.activePresets)
        selector->AddItem(YActivePresetItem(entry.name));
    selector->SetSelected(YValueHolder<int32_t>::Bound(&adapter.currentActivePreset), false);
    selector->onChange.AddHandler(&adapter, &Adapter::OnActivePresetSelected);
    column.AddControl(selector);
    adapter.activePresetSelector = selector;
}

void AddMeters(Adapter& adapter, YControl& face)
{
    auto* panel = new YControl(&face, Literal("Meters"));
    panel->SetControlType(1);
    panel->SetLayoutRatio(YPoint{0, panel->GetLayoutRatio().y});
    panel->SetHelp(YTranslate(Literal(YActivePresetsMetersHelp)));
    new YLayoutOccupyBorder(panel, 0, 0, 0, 4);
    (new YLayoutRight(&face))->AddControl(panel);
    adapter.metersPanel = panel;

    YAdapterMeterRow row(adapter, *panel, *new YLayoutHorizontal(panel));
    if (adapter.hasGainReduction)
    {
        row.AddAxisdBLogarithmic();
        row.AddGainReductionMeter();
        row.AddSpacer();
    }
    row.AddAxisdB();
    row.AddPeakMeter(Adapter::InputMeter, "In");
    row.AddSpacer();
    // A second input bus is the side chain.
    if (adapter.GetNumInputBuses() == 2)
    {
        row.AddPeakMeter(Adapter::SideChainMeter, "Side");
        row.AddSpacer();
    }
    row.AddPeakMeter(Adapter::OutputMeter, "Out");
    if (!adapter.hasGainReduction)
        row.AddAxisdB();
    row.Publish(panel, true);
}

} // namespace

YContent YActivePresetItem(const YString& name)
{
    // The name is outside input: it becomes a run of text and is never read as mark-up.
    auto* document = new YSTML(true);
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLDocument(document);
    document->SetText(Literal("<center>"));
    document->OnText(name);
    return content;
}

YObject* YAudioEffectPluginToAudioPluginAdapter::CreateActivePresetsView()
{
    if (activePresets.IsEmpty())
        return nullptr;
    auto* root = dynamic_cast<YControl*>(editorRoot);
    if (root == nullptr)
        throw YException("The editor has no window.");
    YTreeLocker lock(root, YERWLock::Write);

    auto* faces = new YLayoutSwitch(root);
    auto* face = new YContainer(root, Literal("ActivePresets"), false);
    // The face shows the plug-in's choices (the edit switch, the active preset, the
    // multiparameters), which its own state keeps: the window's state file keeps none of them.
    face->Flags().SetEnableSaveState(false);
    // The edit face holds the editor's body where the root holds it without active presets:
    // a help group, so that the editor's help page reaches the body's groups through it.
    auto* editor = YContainer::HelpGroup(root, Literal("ActivePresetsEditor"));
    faces->AddControl(face);
    faces->AddControl(editor);
    activePresetsPanel = face;
    activePresetsEditorPanel = editor;

    AddEditButton(*this, *root);
    AddSelector(*this, *face, *new YLayoutLeft(face));
    new YLayoutOccupyBorder(face, 10, 10, 10, 10);
    AddMeters(*this, *face);

    auto* background = new YColorBox(face, Literal("ImageBg"));
    (new YLayoutLeft(face))->AddControl(background);
    auto* image = new YStatic(background, Literal("Image"), YContent::FromText(YString(), 24));
    background->SetClientControl(image);
    pictureBackground = background;
    picture = image;

    auto* editors = new YContainer(face, Literal("Editors"), false);
    face->SetClientControl(editors);
    editorsContainer = editors;

    ApplyActivePresetsEditState();
    return editor;
}

void YAudioEffectPluginToAudioPluginAdapter::ApplyActivePresetsEditState()
{
    auto* face = dynamic_cast<YControl*>(activePresetsPanel);
    auto* editor = dynamic_cast<YControl*>(activePresetsEditorPanel);
    if (face == nullptr || editor == nullptr)
        return;
    editor->SetVisible(activePresetsEdit);
    face->SetVisible(!activePresetsEdit);
    activePresetsEditShown = activePresetsEdit;
    if (auto* root = dynamic_cast<YControl*>(editorRoot))
        root->UpdateDisplay();
    if (!activePresetsEdit)
        BuildSidePanelMultiParameterControls();
}

void YAudioEffectPluginToAudioPluginAdapter::OnActivePresetSelected(const YOnNotifyParams&)
{
    LoadActivePreset();
}

void YShowActivePresetsView(YAudioEffectPluginToAudioPluginAdapter& adapter, bool selector)
{
    if (adapter.editorRoot == nullptr)
        return;
    if (adapter.activePresetsPanel != nullptr)
        adapter.ApplyActivePresetsEditState();
    if (auto* shown = dynamic_cast<YControl*>(adapter.activePresetSelector); selector && shown)
        shown->Actualise();
}
