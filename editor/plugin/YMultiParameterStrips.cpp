/*
 * Builds one strip per multiparameter in a container, each with a button, a pencil, a slider and a
 * switch, and keeps them in step with the adapter. The controls carry their multiparameter's
 * number as an attachment; one handler object, owned by the container, reads it back from the
 * event's sender and acts on the adapter's matching entry. Refreshing runs the other way, from the
 * adapter's state and its arrays of controls and windows into captions, sliders and switches. The
 * strips must be created before a refresh has any effect.
 */
#include "editor/plugin/YMultiParameterStrips.h"

#include "editor/plugin/YEditorHook.h"
#include "editor/plugin/YMultiParameterEditor.h"
#include "editor/plugin/YMultiParameterLearnMenu.h"
#include "foundation/YContent.h"
#include "foundation/YEventLock.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "values/YValueUnits.h"

const char* const YMultiParameterStripHelp =
    "<name>Multiparameter button</name> displays settings of the multiparameter. Click on it "
    "using your right mouse button or use the <reference><img icon=pencil> button</reference> to "
    "display additional menu with learning capabilities - <reference>Learn</reference> activates "
    "the learning mode, <reference>Clear & learn</reference> also deletes all associated "
    "parameters and then activates the learning mode. After that every parameter you touch will "
    "be associated to the modulator including the range you moved. Learning mode is then stopped "
    "by clicking the modulator button.";

const char* const YMultiParameterPencilHelp =
    "<name><img icon=Pencil> button</name> shows <reference>smart learn</reference> menu. You can "
    "also use right mouse button. In smart learn mode the multiparameter does not work and rather "
    "records your actions. You can use every automatable parameter and use it normally. When you "
    "change a parameter, the plugin associates it with the multiparameter and also records the "
    "interval of values you set.<p><example>For example, to record a frequency slider and make a "
    "multiparameter control it from 1Hz to 10Hz, just enable the smart learn mode, click the "
    "slider the move it from 1Hz to 10Hz. Then disable the learning mode by clicking on the "
    "button.</example><p>The multiparameter menu also contains items for reordering - this can "
    "be useful for creating active-presets. Note that this feature can cause problems when the "
    "multiparameter controls other multiparameters, these associations won't be preserved.";

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;

// Every strip control carries its multiparameter under this tag.
constexpr uint32_t IndexTag = 0;
// Where the strips' handlers live: in the container, so that they go with the strips.
constexpr uint32_t HandlersTag = YAttachmentTag("YMPS");
// Where an editor window keeps the handler of its closing.
constexpr uint32_t CloserTag = YAttachmentTag("YMPC");
// The caption's content options: a short single-line text.
constexpr uint8_t CaptionTextFlags = 24;
constexpr int32_t BoldFont = 1;

// Reads the multiparameter's number back from an event's sender. The answer is -1 when the sender
// is no control, has no number attached, or holds one outside 0 to MultiParameterCount - 1, so a
// caller needs just a sign test before indexing the adapter's arrays. The range is checked on the
// 64-bit value, before it is narrowed.
int32_t IndexOf(YObject* sender)
{
    auto* control = dynamic_cast<YControl*>(sender);
    int64_t index = -1;
    if (control == nullptr || !control->GetAttachments().FindValue(IndexTag, index) || index < 0 ||
        index >= Adapter::MultiParameterCount)
        return -1;
    return static_cast<int32_t>(index);
}

// Clears the adapter's open-editor reference when the window it sits on closes; the window
// itself stays in the adapter's slot.
class EditorCloser : public YEventTarget
{
public:
    explicit EditorCloser(Adapter& adapter) : m_adapter(adapter) {}

    void OnMultiParameterEditorClosed(const YOnNotifyParams& params)
    {
        const int32_t k = IndexOf(params.sender);
        // The sender is compared with the reference because a newer editor of the same
        // multiparameter may have taken it over; the closing of the older window must then leave
        // it alone.
        if (k >= 0 && m_adapter.multiParameterEditorReferences[k] == params.sender)
            m_adapter.multiParameterEditorReferences[k] = nullptr;
    }

private:
    Adapter& m_adapter;
};

// The strips' handlers, one object for the four strips.
class StripHandlers : public YEventTarget
{
public:
    explicit StripHandlers(Adapter& adapter) : m_adapter(adapter) {}

    // The strip button: opens the multiparameter's editor window, replacing the one opened
    // before, or ends its learning.
    void OnMultiParameterButton(const YOnClickParams& params)
    {
        const int32_t k = IndexOf(params.sender);
        if (k < 0)
            return;
        // While the multiparameter records, the click ends the learning and opens no editor. The
        // caption reads REC during recording, so the controls need a refresh once it has stopped.
        if (m_adapter.multiParameters[k].recording)
        {
            m_adapter.multiParameters[k].StopLearning();
            m_adapter.UpdateMultiParameterControls();
            return;
        }
        // A failure while the window is built or shown is logged here and does not leave the click
        // handler.
        try
        {
            OpenEditor(k);
        }
        catch (...)
        {
            YLogEditorException("LFOEditor");
        }
    }

    // The pencil button and the strip's right-click: the learn menu, or the end of learning.
    void OnMultiParameterMenu(const YOnClickParams& params)
    {
        const int32_t k = IndexOf(params.sender);
        if (k < 0)
            return;
        // The menu is modeless, so this call returns before the user has chosen anything. The
        // refresh below therefore serves the other case, in which the click ended a running
        // learning.
        YShowMultiParameterLearnMenu(m_adapter.multiParameters[k],
                                     dynamic_cast<YControl*>(params.sender));
        m_adapter.UpdateMultiParameterControls();
    }

    // Hears every control connected through YConnectMultiParameterSlider. A strip's slider is
    // bound to the multiparameter's value field itself, so the handler passes on the number alone
    // and no value.
    void OnMultiParameterSliderChanged(const YOnNotifyParams& params)
    {
        const int32_t k = IndexOf(params.sender);
        if (k >= 0)
            m_adapter.OnMultiParameterControlChanged(k);
    }

private:
    // Builds a new window on each call, even when one for k is already open, and deletes the
    // window it replaces if the adapter's slot owned it.
    void OpenEditor(int32_t k)
    {
        auto* editor = new MultiParameterEditor(m_adapter, k);
        auto* closer = new EditorCloser(m_adapter);
        // The closer belongs to this function until Attach succeeds, and to the editor from then
        // on. If either tag finds no room, both objects are deleted here before the adapter's slot
        // or reference has changed, so an earlier window stays in place.
        if (!editor->GetAttachments().AttachValue(IndexTag, k) ||
            !editor->GetAttachments().Attach(CloserTag, closer, YAttachmentSlot::Owned))
        {
            delete closer;
            delete editor;
            throw YException("The multiparameter editor has no room for its tags.");
        }
        // The new window is the open one before the old one goes, so that the old one's
        // closing leaves the reference alone.
        m_adapter.multiParameterEditorReferences[k] = editor;
        Adapter::EditorWindow& slot = m_adapter.multiParameterEditors[k];
        // The old pointer is taken out before the slot is overwritten and deleted only afterwards.
        // Whatever runs during that deletion already finds the new window in the slot. A window
        // the slot does not own is replaced but not deleted.
        YObject* previous = slot.owned ? slot.window : nullptr;
        slot = Adapter::EditorWindow{editor, true};
        delete previous;
        {
            // The handler is connected before the window is shown, so even an immediate closing
            // clears the reference.
            YEventLock lock;
            editor->onClose.AddHandler(closer, &EditorCloser::OnMultiParameterEditorClosed);
        }
        editor->ShowWindow();
    }

    Adapter& m_adapter;
};

// The multiparameter's value-text operation behind the slider's value.
YString StripValueText(YValue& value, const YString& text)
{
    // The context is the multiparameter that YCreateMultiParameterValue passed along with this
    // function. A value with another context, or none, gets an empty text.
    auto* multiParameter = dynamic_cast<YAudioEffectPluginMultiParameter*>(value.GetContext());
    return multiParameter != nullptr ? multiParameter->ConvertEditorValueText(text) : YString();
}

// The handlers kept in the container, made with its first control that needs them.
StripHandlers& HandlersIn(Adapter& adapter, YControl* container)
{
    // Later calls with the same container find the object made by the first, so all its strips and
    // sliders share one. That object keeps the adapter it was made with and the argument of later
    // calls is not looked at, so a container must serve a single adapter.
    if (auto* handlers =
            dynamic_cast<StripHandlers*>(container->GetAttachments().Find(HandlersTag)))
        return *handlers;
    auto* handlers = new StripHandlers(adapter);
    if (!container->GetAttachments().Attach(HandlersTag, handlers, YAttachmentSlot::Owned))
    {
        delete handlers;
        throw YException("The multiparameters' container has no room for its handlers.");
    }
    return *handlers;
}

// Captions count from 1 while indexes count from 0, so k = 0 gives "Multiparameter 1" before
// translation.
YString NumberedCaption(int32_t k)
{
    YString caption = YTranslate(YString::FromLiteral("Multiparameter "));
    caption.Append(YString::FromInteger(k + 1));
    return caption;
}

// The recording state comes first: REC in bold hides even a name the user has given. Otherwise the
// name is shown, and the numbered caption stands in when the name is empty.
void UpdateCaption(YButton& button, const YAudioEffectPluginMultiParameter& multiParameter,
                   int32_t k)
{
    YContent content;
    if (multiParameter.recording)
    {
        content = YContent::FromText(YTranslate(YString::FromLiteral("REC")), CaptionTextFlags);
        content.MakePrivate().font = BoldFont;
    }
    else
    {
        content = YContent::FromText(multiParameter.Name.IsEmpty() ? NumberedCaption(k)
                                                                   : multiParameter.Name,
                                     CaptionTextFlags);
    }
    button.SetContent(content);
}

// Switch and Trigger are the two modes shown as a button; every other mode gets the slider. Both
// controls exist in each strip, so a change of mode needs only a full refresh and no rebuilding.
bool IsSwitchLike(const YAudioEffectPluginMultiParameter& multiParameter)
{
    return multiParameter.Mode == YMultiParameterModeSwitch ||
           multiParameter.Mode == YMultiParameterModeTrigger;
}

// Refreshes what is shown for multiparameter k. With whole set it also renews the caption and the
// choice between slider and switch, which depend on name, recording and mode; a mere value change
// can skip them. Without a strip button the call ends at once, and then the side panel and the
// editor window are not refreshed either.
void UpdateStrip(Adapter& adapter, int32_t k, bool whole)
{
    auto* button = dynamic_cast<YButton*>(adapter.multiParameterControls[k]);
    if (button == nullptr)
        return;
    // One array holds all the controls: the button of strip k at k, its slider at
    // FirstMultiParameterSlider + k and its switch at FirstMultiParameterSwitch + k. A cast gives
    // null for an empty entry or another type, which is why each use below tests its pointer.
    auto* slider = dynamic_cast<YTracker*>(
        adapter.multiParameterControls[Adapter::FirstMultiParameterSlider + k]);
    auto* toggle = dynamic_cast<YButton*>(
        adapter.multiParameterControls[Adapter::FirstMultiParameterSwitch + k]);
    YAudioEffectPluginMultiParameter& multiParameter = adapter.multiParameters[k];
    const bool switchLike = IsSwitchLike(multiParameter);
    if (whole)
    {
        UpdateCaption(*button, multiParameter, k);
        YControl* shown = switchLike ? static_cast<YControl*>(toggle) : slider;
        YControl* hidden = switchLike ? static_cast<YControl*>(slider) : toggle;
        // The layout is touched only when the picture is wrong: the wanted control is hidden, or
        // the other one is still visible. The second test catches the state in which both are
        // visible.
        if (shown != nullptr && (!shown->IsVisible() || (hidden != nullptr && hidden->IsVisible())))
        {
            if (YLayout* pages = shown->GetPlacingLayout())
                pages->ShowOnly(shown, true);
        }
    }
    // The simplified face's knob and switch button of the multiparameter, when it shows them.
    auto* knob = dynamic_cast<YControlValue*>(adapter.sidePanelKnobs[k]);
    auto* sideSwitch = dynamic_cast<YButton*>(adapter.sidePanelSwitches[k]);
    if (switchLike)
    {
        for (YButton* shown : {toggle, sideSwitch})
        {
            if (shown == nullptr)
                continue;
            // The state is taken from the multiparameter and not from the button's own toggling,
            // so the strip's switch and the side panel's switch agree whichever was used.
            shown->Switch(multiParameter.ButtonState());
            shown->Invalidate();
        }
    }
    else
    {
        if (slider != nullptr)
        {
            // The slider's value is bound to the multiparameter's field, so nothing has to be
            // copied into it here.
            slider->Actualise();
            // A reset of the slider returns to the multiparameter's default.
            if (auto* value = dynamic_cast<YValuePercents*>(slider->GetValue()))
                value->SetDefaultValue(multiParameter.valueRecord.floating.defaultValue);
        }
        if (knob != nullptr)
            knob->Actualise();
    }
    // An open editor window follows in every mode and on value-only refreshes too. The reference
    // is null after the window has closed, and the cast then skips this step.
    if (auto* editor =
            dynamic_cast<MultiParameterEditor*>(adapter.multiParameterEditorReferences[k]))
        editor->UpdateBankIndicators();
}

} // namespace

// The value object works directly on the multiparameter's own field, so it must not be used after
// the multiparameter is gone. The range is 0 to 1, which makes the two increments a thousandth and
// a hundredth of it. The default given here is a starting one: for a strip's slider, UpdateStrip
// later sets the default from the value record.
YValuePercents* YCreateMultiParameterValue(YAudioEffectPluginMultiParameter& multiParameter,
                                           double defaultValue)
{
    auto* value = new YValuePercents(
        YValuePercents::Reference::Bind(multiParameter.valueRecord.floating.value), 0.0, 1.0);
    value->SetInc(0.001);
    value->SetMaxInc(0.01);
    value->SetDefaultValue(defaultValue);
    value->SetDisplayTextFunction(&StripValueText, &multiParameter, 0);
    return value;
}

// The handler object lives in the container, so the container has to last as long as the control
// can send changes. The number must be attached to the control, because the handler ignores a
// sender without one.
void YConnectMultiParameterSlider(Adapter& adapter, YControl* container, YControl* control,
                                  int32_t index)
{
    StripHandlers& handlers = HandlersIn(adapter, container);
    control->GetAttachments().AttachValue(IndexTag, index);
    control->onChange.AddHandler(&handlers, &StripHandlers::OnMultiParameterSliderChanged);
}

void YCreateMultiParameterEditors(Adapter& adapter, YControl* container)
{
    StripHandlers* handlers = &HandlersIn(adapter, container);
    YContent off = YContent::FromStdIcon(YStdIconEnable, 0);
    // Both states of the switch use the same icon; they differ in the alpha of 127 given to the
    // off state.
    off.MakePrivate().imageAlpha = 127;
    const YContent on = YContent::FromStdIcon(YStdIconEnable, 0);
    const YString stripHelp = YTranslate(YString::FromLiteral(YMultiParameterStripHelp));
    const YString pencilHelp = YTranslate(YString::FromLiteral(YMultiParameterPencilHelp));

    // Held to the end of the function, so the closing refresh runs under the write lock as well.
    YTreeLocker lock(container, YERWLock::Write);
    YLayoutTop* row = nullptr;
    for (int32_t n = 0; n < Adapter::MultiParameterCount; ++n)
    {
        // The row is made in the pass with n = 0, since 0 % 8 is 0, and is therefore set before
        // its first use. With four strips no second row is started.
        YAudioEffectPluginMultiParameter& multiParameter = adapter.multiParameters[n];
        // A row holds up to eight strips.
        if (n % 8 == 0)
            row = new YLayoutTop(container);
        // Only the first strip goes into the generated documentation.
        const bool documented = n == 0;

        YString name = YString::FromLiteral("multiparam");
        name.Append(YString::FromInteger(n));
        // The caption starts empty; UpdateCaption supplies the text on a full refresh.
        auto* button =
            new YButton(container, name, YContent::FromText(YString(), CaptionTextFlags));
        button->SetHelp(stripHelp);
        // The strip shows the multiparameter's value, which the plug-in's state keeps.
        button->Flags().SetEnableSaveState(false);
        button->Flags().SetDocumented(documented);
        button->GetAttachments().AttachValue(IndexTag, n);
        button->onClick.AddHandler(handlers, &StripHandlers::OnMultiParameterButton);
        button->onRightClick.AddHandler(handlers, &StripHandlers::OnMultiParameterMenu);
        row->AddControl(button);
        adapter.multiParameterControls[n] = button;

        auto* pencil = new YButton(button, YString::FromLiteral("Menu"), YStdIconPencil);
        pencil->SetDrawBackground(false);
        pencil->SetHelp(pencilHelp);
        pencil->Flags().SetDocumented(documented);
        // The pencil needs its own number although it is a child of the strip button: IndexOf
        // looks at the sender alone, not at its parents.
        pencil->GetAttachments().AttachValue(IndexTag, n);
        pencil->onClick.AddHandler(handlers, &StripHandlers::OnMultiParameterMenu);
        pencil->onRightClick.AddHandler(handlers, &StripHandlers::OnMultiParameterMenu);
        (new YLayoutRight(button))->AddControl(pencil);

        auto* editors = new YContainer(button, YString::FromLiteral("Editors"), false);
        (new YLayoutBottom(button))->AddControl(editors);

        // The audio thread may move the value meanwhile.
        YValuePercents* value = YCreateMultiParameterValue(
            multiParameter, YRelaxedLoad(multiParameter.valueRecord.floating.value));
        auto* slider = new YTracker(editors, YString::FromLiteral("value"), value, true);
        slider->SetLayoutRatio(YPoint{slider->GetLayoutRatio().x, 100});
        YConnectMultiParameterSlider(adapter, container, slider, n);
        adapter.multiParameterControls[Adapter::FirstMultiParameterSlider + n] = slider;

        auto* toggle = new YButton(editors, YString::FromLiteral("switch"), off);
        toggle->SetSwitchedContent(on);
        toggle->SetSwitchable(true);
        toggle->GetAttachments().AttachValue(IndexTag, n);
        // The shell's command behind the switch, when it is installed.
        YConnectMultiParameterSwitch(adapter, toggle, n);
        adapter.multiParameterControls[Adapter::FirstMultiParameterSwitch + n] = toggle;

        // Slider and switch share one place. UpdateStrip reaches this layout through the shown
        // control's GetPlacingLayout and selects the page that fits the mode.
        auto* pages = new YLayoutSwitch(editors);
        pages->AddControl(slider);
        pages->AddControl(toggle);
    }
    // Raised once all the controls are stored in the adapter. While it is 0,
    // YUpdateMultiParameterStrips drops refreshes of a single strip.
    adapter.multiParameterControlFlag = 1;
    adapter.UpdateMultiParameterControls();
}

// A negative index refreshes all strips in full, with caption and page. An index from 0 to 3
// refreshes just that strip's value display, and a larger one is ignored. The full refresh does
// not test the flag, because UpdateStrip returns by itself where a strip's button is missing.
void YUpdateMultiParameterStrips(Adapter& adapter, int32_t index)
{
    if (index >= 0)
    {
        // A single refresh follows a value change, which may come before the strips exist.
        if (adapter.multiParameterControlFlag != 0 && index < Adapter::MultiParameterCount)
            UpdateStrip(adapter, index, false);
        return;
    }
    for (int32_t k = 0; k < Adapter::MultiParameterCount; ++k)
        UpdateStrip(adapter, k, true);
}

// Goes through the open-editor references and not the slots that own the windows, so a closed
// editor, whose window still exists in its slot, is passed over.
void YActualiseMultiParameterEditors(Adapter& adapter)
{
    for (YObject* window : adapter.multiParameterEditorReferences)
    {
        if (auto* editor = dynamic_cast<MultiParameterEditor*>(window))
            editor->Actualise();
    }
}
