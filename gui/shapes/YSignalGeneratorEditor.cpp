#include "gui/shapes/YSignalGeneratorEditor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YParameterControls.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/help/YHelpTexts.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/menus/YMenu.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/shapes/YSignalGeneratorModeIcons.h"
#include "gui/shapes/YStepSequencerEditor.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "values/YValueText.h"

namespace
{
YString T(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

constexpr int32_t PreviewWidth = 54;
constexpr int32_t PreviewHeight = 25;
constexpr int32_t PreviewZeroRow = 12;
constexpr uint8_t CtrlHeld = 16;

void RegisterSignalGeneratorEditor(YControl::YXmlLoader& loader)
{
    // A fresh generator of its own, kind 0, the three-column grid.
    loader.RegisterControl<YSignalGeneratorEditor>(
        "signalgeneratoreditor",
        [](YControl* parent) { return new YSignalGeneratorEditor(parent, YString()); });
}

// In place before any window is built.
const bool registered = YControl::YXmlLoader::AddRegistration(&RegisterSignalGeneratorEditor);
// How often replaced windows still inside a dialog of their own are looked at again (ms).
constexpr int32_t RetiredWindowCheckInterval = 250;

// A value control's options beyond its kind's.
constexpr uint8_t EditAsTextOption = 8;
constexpr uint8_t ValueAreaOption = 64;

// A control spans two columns of its grid row; the cell after it is passed over.
void SpanTwoColumns(YControl* control, YLayoutGrid& grid)
{
    control->SetLayoutSpace((1 << 16) | 2);
    grid.NextCell();
}
} // namespace

YSignalGeneratorEditor::YSignalGeneratorEditor(YControl* parent, const YString& name,
                                               const YSignalGeneratorHolder& holder,
                                               int32_t controlKind, int32_t layoutOption)
    : YControl(parent, name), controlKind(controlKind),
      generator(YChooseGenerator(holder, embeddedGenerator))
{
    sender = this;
    retiredWindows.whenKept = [this] { StartTimer(RetiredWindowCheckInterval); };
    SetControlType(YControlTypeControl);
    Flags().SetTabStop(false);
    if (controlKind == 2)
        layoutFlag = layoutOption >= 0 ? 1 : 0;
    else
        layoutFlag = layoutOption >= 0 ? layoutOption : 0;

    shapeValue = std::make_unique<ShapeValue>(ShapeValue::Reference::Bind(generator->Shape), 0.0,
                                              15.0, 0.01);
    shapeValue->SetInc(0.01);
    shapeValue->SetMaxInc(0.1);
    shapeValue->SetDefaultValue(YSignalGeneratorShapes::DefaultShapePosition);
    envelopeDepthValue = std::make_unique<YValuePercents>(
        YValuePercents::Reference::Bind(generator->EnvelopeDepth), 0.0, 1.0);
    stepDepthValue = std::make_unique<YValuePercents>(
        YValuePercents::Reference::Bind(generator->StepDepth), 0.0, 1.0);
    smoothnessValue = std::make_unique<YValuePercents>(
        YValuePercents::Reference::Bind(generator->Smoothness), 0.0, 1.0);
    for (YValuePercents* value :
         {envelopeDepthValue.get(), stepDepthValue.get(), smoothnessValue.get()})
        value->SetDefaultValue(0.0);

    for (int32_t mode = 0; mode < 2; ++mode)
    {
        modeIcons[mode].LoadFromMemory(YSignalGeneratorModeIcons +
                                           mode * YSignalGeneratorModeIconBytes,
                                       YSignalGeneratorModeIconBytes);
        modeImages[mode] = std::make_unique<YContentImage>(&modeIcons[mode]);
    }

    generator->Presets.CreateRandomButton(this);
    generator->Presets.CreatePresetBar(this, true, false);
    generator->Presets.changeEvent.AddHandler(this, &YSignalGeneratorEditor::OnPresetLoaded);

    BuildModeButtons();
    auto* pages = new YLayoutSwitch(this);
    shapePanel = new YContainer(this, YString::FromLiteral("ModeNormal"), false);
    harmonicsPanel = new YContainer(this, YString::FromLiteral("ModeHarmonics"), false);
    for (YContainer* page : {shapePanel, harmonicsPanel})
    {
        page->SetControlType(YControlTypeEmpty);
        pages->AddControl(page);
    }
    BuildShapePage();
    BuildHarmonicsPage();
    UpdateHarmonicsAxis();
    UpdateMode();
}

YSignalGeneratorEditor::~YSignalGeneratorEditor()
{
    StopTimer();
    retiredWindows.whenKept = nullptr;
    signalTypeMenu.reset();
    // The controls point at the values, the graphs and the icons: they go first, each
    // leaving the window's tab ring as the base's destruction would have it leave.
    DeleteContents(0);
    DeleteCaptionButtons();
}

void YSignalGeneratorEditor::BuildModeButtons()
{
    auto* side = new YLayoutLeft(this);
    const YString modeName = YString::FromLiteral("ModeNormal");
    shapeButton = new YButton(this, modeName,
                              YContent::FromTintedImage(modeImages[0].get(), YStdColorText, 0));
    convertButton = new YButton(this, modeName, YStdIconDown);
    harmonicsButton = new YButton(this, modeName,
                                  YContent::FromTintedImage(modeImages[1].get(), YStdColorText, 0));
    shapeButton->SetHelp(T("<name>Shape button</name> lets you edit shape of the oscillator. This "
                           "is especially advantageous for low-frequency oscillators, where the "
                           "shape matters despite it doesn't have any physical meaning."));
    convertButton->SetHelp(
        T("<name><img icon=down> button</name> converts current shape into harmonic-based "
          "representation. Note that since the number of harmonics is limited, the result will "
          "not perfectly resemble the original shape."));
    harmonicsButton->SetHelp(
        T("<name>Harmonics button</name> lets you edit levels and phases of individual "
          "harmonics. This is especially advantageous for high-frequency oscillators, hence "
          "sound generators."));
    convertButton->SetLayoutRatio(YPoint{convertButton->GetLayoutRatio().x, 0});
    convertButton->onButtonClick.AddHandler(this, &YSignalGeneratorEditor::OnConvertToHarmonics);
    int32_t mode = 0;
    for (YButton* button : {shapeButton, harmonicsButton})
    {
        button->SetSwitchable(true);
        button->SetProperty(0, mode++);
        button->onChange.AddHandler(this, &YSignalGeneratorEditor::OnModeButton);
    }
    for (YButton* button : {shapeButton, convertButton, harmonicsButton})
        side->AddControl(button);
}

void YSignalGeneratorEditor::BuildShapePage()
{
    auto* trackers = new YContainer(shapePanel, YString::FromLiteral("Trackers"), false);
    trackers->SetControlType(YControlTypeEmpty);
    (new YLayoutTop(shapePanel))->AddControl(trackers);
    auto* right = new YLayoutRight(trackers);
    auto* grid = new YLayoutGrid(trackers, layoutFlag == 0 ? 3 : 5, 0);

    const auto add = [&](const char* caption, const char* name, YValue* value)
    {
        YControl* control =
            YAddLabeledValueControl(trackers, controlKind, YContent::FromText(T(caption), 24),
                                    YString::FromLiteral(name), value, false);
        if (control == nullptr)
            control = YAddLabeledValueControl(trackers, 0, YContent::FromText(T(caption), 24),
                                              YString::FromLiteral(name), value, false);
        control->onChange.AddHandler(this, &YSignalGeneratorEditor::OnShapeControlChange);
        return control;
    };
    const auto edit = [&](void (YSignalGeneratorEditor::*handler)(const YOnClickParams&))
    {
        auto* button =
            new YButton(trackers, YString::FromLiteral("edit"), YContent::FromText(T("Edit"), 24));
        button->SetLayoutRatio(YPoint{0, button->GetLayoutRatio().y});
        button->onButtonClick.AddHandler(this, handler);
        grid->AddControl(button);
        return button;
    };

    shapeControl = add("Main shape", "Shape", shapeValue.get());
    if (auto* value = dynamic_cast<YControlValue*>(shapeControl))
    {
        value->SetOption(EditAsTextOption, false);
        if (controlKind == 0 || controlKind == 1)
            value->SetOption(ValueAreaOption, false);
    }
    if (layoutFlag == 0)
    {
        SpanTwoColumns(shapeControl, *grid);
        envelopeDepthControl = add("Custom shape", "EnvelopeDepth", envelopeDepthValue.get());
        edit(&YSignalGeneratorEditor::OnEditCustomShape);
        stepDepthControl = add("Step sequencer", "StepDepth", stepDepthValue.get());
        edit(&YSignalGeneratorEditor::OnEditStepSequencer);
        smoothnessControl = add("Smoothness", "Smoothness", smoothnessValue.get());
        SpanTwoColumns(smoothnessControl, *grid);
    }
    else
    {
        envelopeDepthControl = add("Custom shape", "EnvelopeDepth", envelopeDepthValue.get());
        edit(&YSignalGeneratorEditor::OnEditCustomShape);
        smoothnessControl = add("Smoothness", "Smoothness", smoothnessValue.get());
        stepDepthControl = add("Step sequencer", "StepDepth", stepDepthValue.get());
        edit(&YSignalGeneratorEditor::OnEditStepSequencer);
    }

    auto* advanced = new YButton(trackers, YString::FromLiteral("Advanced"),
                                 YContent::FromText(T("Advanced"), 24));
    advanced->onButtonClick.AddHandler(this, &YSignalGeneratorEditor::OpenAdvancedEditor);
    right->AddControl(advanced);

    viewer = new YSignalGeneratorViewer(shapePanel, YString::FromLiteral("Viewer"),
                                        YSignalGeneratorHolder::Bind(*generator));
    viewer->phaseTarget = &generator->Phase;
    viewer->onChange.AddHandler(this, &YSignalGeneratorEditor::ApplyControls);
    viewer->onRightClick.AddHandler(this, &YSignalGeneratorEditor::ShowSignalTypeMenu);
    viewer->OnPhaseChange.AddHandler(this, &YSignalGeneratorEditor::OnViewerPhase);
    shapePanel->SetClientControl(viewer);
}

YGraphEditor* YSignalGeneratorEditor::AddHarmonicsEditor(const char* name, const char* help,
                                                         YHarmonicsBarGraph& graph, float* values)
{
    auto* editor = new YGraphEditor(harmonicsPanel, YString::FromLiteral(name));
    editor->SetHelp(T(help));
    editor->SetControlType(YControlTypeNoBackground);
    editor->SetOption(YGraphEditor::XZoom | YGraphEditor::YZoom | YGraphEditor::AxisLines, false);
    graph.values = values;
    graph.count = &generator->Count;
    graph.yMin = 0.0;
    graph.yMax = 1.0;
    editor->AddGraph(&graph, true);
    return editor;
}

void YSignalGeneratorEditor::BuildHarmonicsPage()
{
    countValue = std::make_unique<CountValue>(CountValue::Reference::Bind(generator->Count), 1,
                                              YSignalGenerator::HarmonicCount);
    countValue->SetDefaultValue(32);
    countValue->SetDisplayFormat(YString::FromLiteral("{0}"));
    countTracker =
        new YTracker(harmonicsPanel, YString::FromLiteral("Count"), countValue.get(), false);
    countTracker->SetControlType(YControlTypeTracker);
    harmonicsPanel->AddLabel(YContent::FromText(T("Count"), 24), countTracker);
    countTracker->onChange.AddHandler(this, &YSignalGeneratorEditor::OnCountChange);

    auto* side = new YLayoutLeft(harmonicsPanel);
    auto* generatorButton =
        new YButton(harmonicsPanel, YString::FromLiteral("Generator"), YStdIconProcess);
    generatorButton->SetMinimalClientSize(
        YSize{32, generatorButton->GetMinimalClientSize().height});
    generatorButton->SetHelp(
        T("<name><img icon=process> button</name> shows a powerful harmonics generator, which "
          "can create unlimited number of various timbres and even analyze a sample and extract "
          "harmonics from it."));
    auto* randomButton = new YButton(harmonicsPanel, YString::FromLiteral("Random"),
                                     YContent::FromText(T("Randomize"), 24));
    randomButton->SetHelp(
        T("<name>Randomize button</name> selects random parameters for the harmonics generator, "
          "so you can use it to instantly get a random sound character. Hold "
          "<control>Ctrl</ctrl> to slightly modify existing generator settings instead of "
          "completely changing them."));
    randomButton->onButtonClick.AddHandler(this, &YSignalGeneratorEditor::OnRandomizeClick);
    generatorButton->onButtonClick.AddHandler(this, &YSignalGeneratorEditor::OpenHarmonicsGenerator);
    side->AddControl(generatorButton);
    side->AddControl(randomButton);

    auto* graphs = new YLayoutVertical(harmonicsPanel);
    harmonics.magnitudesEditor =
        AddHarmonicsEditor("Magnitudes",
                           "<name>Magnitudes graph</name> contains levels of the "
                           "individual harmonics.",
                           harmonics.magnitudes, generator->Magnitudes);
    harmonics.phasesEditor = AddHarmonicsEditor(
        "Phases", "<name>Phases graph</name> contains phases of the individual harmonics.",
        harmonics.phases, generator->Phases);
    graphs->AddControl(harmonics.magnitudesEditor);
    graphs->AddControl(harmonics.phasesEditor);
    harmonics.magnitudes.onChange.AddHandler(this, &YSignalGeneratorEditor::OnMagnitudeBar);
    harmonics.phases.onChange.AddHandler(this, &YSignalGeneratorEditor::OnPhaseBar);
}

// --- Virtual operations ---

void YSignalGeneratorEditor::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    const YString type = YString::FromLiteral("type");
    if (!element.HasAttribute(type))
        return;
    const YString text = element.GetAttribute(type, YString());
    for (int32_t shape = 0; shape < ShapeCount; ++shape)
    {
        if (YStringConversion::CompareNoCase(text, 0,
                                             YString::FromAnsi(YSignalGeneratorShapeNames[shape]),
                                             0, YCompareWhole) == 0)
        {
            generator->Shape = shape;
            return;
        }
    }
    throw YException(
        YFormat(YString::FromLiteral("Invalid caption type identifier to parse ({0})."))
            .Arg(text)
            .ToString());
}

void YSignalGeneratorEditor::UpdateVisibleRect()
{
    YControl::UpdateVisibleRect();
    Actualise();
}

void YSignalGeneratorEditor::Actualise()
{
    Invalidate();
    // The values are bound to the generator's settings: the controls show them as they are.
    for (YControl* control :
         {shapeControl, envelopeDepthControl, stepDepthControl, smoothnessControl})
        if (control != nullptr)
            control->Actualise();
    generator->Update();
    Invalidate();
    UpdateMode();
}

void YSignalGeneratorEditor::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::SignalGeneratorEditor);
}

bool YSignalGeneratorEditor::StoreState(YXMLItem& element)
{
    YControl::StoreState(element);
    generator->StoreToXml(*element.GetOrAddSubItem(YString::FromLiteral("value")));
    return true;
}

void YSignalGeneratorEditor::RestoreState(YXMLItem& element)
{
    YControl::RestoreState(element);
    try
    {
        generator->LoadFromXml(*element.GetOrAddSubItem(YString::FromLiteral("value")));
    }
    catch (const YException& e)
    {
        // A broken state leaves the generator as it was.
        YDebugLog(YFormat(YString::FromLiteral("Signal generator state not restored: {0}"))
                      .Arg(e.GetMessage())
                      .ToString());
    }
    generator->Update();
    UpdateHarmonicsAxis();
}

void YSignalGeneratorEditor::OnTimer()
{
    if (retiredWindows.Collect(true) == 0)
        StopTimer();
}

// --- Handlers ---

void YSignalGeneratorEditor::UpdateMode()
{
    const int32_t mode = generator->Mode;
    for (int32_t m = 0; m < 2; ++m)
    {
        if (YButton* button = GetModeButton(m))
            button->Switch(mode == m);
        YContainer* page = m == 0 ? shapePanel : harmonicsPanel;
        if (page != nullptr && page->IsVisible() != (mode == m))
            page->SetVisible(mode == m);
    }
    if (convertButton != nullptr)
        convertButton->Enable(mode == 0);
}

void YSignalGeneratorEditor::OnModeButton(const YOnNotifyParams& change)
{
    auto* button = dynamic_cast<YControl*>(change.sender);
    if (button == nullptr)
        return;
    generator->Mode = static_cast<int32_t>(button->GetProperty(0));
    generator->Update();
    UpdateMode();
    UpdateDisplay();
    PostChange();
}

void YSignalGeneratorEditor::OnConvertToHarmonics(const YOnClickParams&)
{
    generator->ConvertToHarmonics(generator->Waveform);
    UpdateMode();
    UpdateHarmonicsAxis();
    UpdateDisplay();
    PostChange();
}

void YSignalGeneratorEditor::OnPresetLoaded(const YOnNotifyParams&)
{
    // A preset may bring another harmonic count than the one the axis was numbered for.
    UpdateHarmonicsAxis();
    UpdateDisplay();
    PostChange();
}

void YSignalGeneratorEditor::ApplyControls(const YOnNotifyParams&)
{
    generator->Update();
    Invalidate();
    PostChange();
}

void YSignalGeneratorEditor::OnShapeControlChange(const YOnNotifyParams& change)
{
    ApplyControls(change);
    YOnNotifyParams params;
    params.sender = this;
    OnParametersChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YSignalGeneratorEditor::OnViewerPhase(const YOnNotifyParams&)
{
    YOnNotifyParams params;
    params.sender = this;
    OnViewerPhaseChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YSignalGeneratorEditor::OnGraphChange()
{
    generator->Update();
    Invalidate();
    PostChange();
}

void YSignalGeneratorEditor::OnMagnitudeBar(const YOnItemParams<int>& change)
{
    OnGraphChange();
    YOnItemParams<int> params;
    params.sender = this;
    params.item = change.item;
    OnHarmonicMagnitudeChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YSignalGeneratorEditor::OnPhaseBar(const YOnItemParams<int>& change)
{
    OnGraphChange();
    YOnItemParams<int> params;
    params.sender = this;
    params.item = change.item;
    OnHarmonicPhaseChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YSignalGeneratorEditor::OnCountChange(const YOnNotifyParams&)
{
    generator->Update();
    UpdateHarmonicsAxis();
    Invalidate();
    PostChange();
}

void YSignalGeneratorEditor::UpdateHarmonicsAxis()
{
    harmonics.UpdateHarmonicsAxis(generator->Count);
    Invalidate();
}

void YSignalGeneratorEditor::OnRandomize(const YOnClickParams&)
{
    const double amount = (GetModifierKeys() & CtrlHeld) != 0 ? 0.1 : 1.0;
    generator->RandomizeHarmonicsGenerator(amount);
    generator->AnalyzeSample();
    generator->Update();
    Invalidate();
    PostChange();
}

void YSignalGeneratorEditor::OnRandomizeClick(const YOnClickParams& click)
{
    OnRandomize(click);
    YOnNotifyParams params;
    params.sender = this;
    OnHarmonicsGeneratorChange.Post(&YEventProcessor::GetGlobal(), params);
}

void YSignalGeneratorEditor::OnShapeHarmonicChange(const YOnNotifyParams& change)
{
    auto* tracker = dynamic_cast<YControl*>(change.sender);
    if (tracker == nullptr)
        return;
    const auto tag = static_cast<int32_t>(tracker->GetProperty(0));
    YOnItemParams<int> params;
    params.sender = nullptr;
    params.item = tag / 2;
    (tag % 2 != 0 ? OnShapeHarmonicPhaseChange : OnShapeHarmonicLevelChange).Fire(params);
}

void YSignalGeneratorEditor::OnEditStepSequencer(const YOnClickParams&)
{
    auto window = std::make_unique<YStepSequencerEditor>(
        YString::FromLiteral("StepSequencerEditor"), T("Step sequencer"), &generator->StepItemCount,
        generator->StepValues, generator, static_cast<YStepSequencerOwner*>(this), this);
    window->onChange.AddHandler(this, &YSignalGeneratorEditor::ApplyControls);
    stepSequencerWindow.Replace(std::move(window))->ShowModeless(this);
}

void YSignalGeneratorEditor::OnEditCustomShape(const YOnClickParams&)
{
    auto window = std::make_unique<YEnvelopeEditor>(YString::FromLiteral("signalenvelopeeditor"),
                                                    T("Edit signal shape"), &generator->Envelope,
                                                    this);
    window->onChange.AddHandler(this, &YSignalGeneratorEditor::ApplyControls);
    window->onChange.ForwardTo(OnCustomShapeChange);
    // The end comes while this editor is there. Cancel put the envelope back without a
    // notification: the waveform played must follow it as well as an accepted edit.
    ShowModalOnce(std::move(window), this,
                  [this](int32_t)
                  {
                      generator->Update();
                      Invalidate();
                  });
}

void YSignalGeneratorEditor::OpenHarmonicsGenerator(const YOnClickParams&)
{
    auto window =
        std::make_unique<YSignalGeneratorEditorHarmonicsGenerator>(*generator, *this, controlKind);
    harmonicsGeneratorWindow.Replace(std::move(window))->ShowModeless(KeepOwner);
}

void YSignalGeneratorEditor::OpenAdvancedEditor(const YOnClickParams&)
{
    auto window = std::make_unique<YSignalGeneratorEditorAdvanced>(*generator, *this);
    window->onChange.AddHandler(this, &YSignalGeneratorEditor::ApplyControls);
    window->OnHarmonicChange.AddHandler(this, &YSignalGeneratorEditor::OnShapeHarmonicChange);
    advancedWindow.Replace(std::move(window))->ShowModeless(this);
}

// --- The signal type menu ---

void YSignalGeneratorEditor::DrawShapePreview(YBitmap& bitmap, int32_t shape)
{
    YWindow* menuWindow = signalTypeMenu->GetMenuWindow();
    YStyle* style = menuWindow != nullptr ? menuWindow->GetStyle() : nullptr;
    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    drawer.SetTargetBitmap(&bitmap);
    drawer.SetStyle(style);
    drawer.SetControl(signalTypeMenu.get());
    drawer.SetState(signalTypeMenu->GetDrawState());
    drawer.SetClipRectangle(YRectangle{0, 0, PreviewWidth - 1, PreviewHeight - 1});
    const YColor c = drawer.GetColor(1);
    const YColor background = YColor::FromRGBA(c.red, c.green, c.blue, 0);
    const YColor fill = c.Inverted();
    const YColor line = YColor::FromRGBA(c.red, c.green, c.blue, 255);
    std::fill_n(bitmap.GetPixels(), PreviewWidth * PreviewHeight, background);
    const float* table = YSignalGeneratorShapes::BasicShape(shape);
    YPointF points[PreviewWidth];
    for (int32_t x = 0; x < PreviewWidth; ++x)
    {
        const double v = table[(x * YSignalGeneratorShapes::PeriodLength) / PreviewWidth];
        points[x] = YPointF{double(x), PreviewZeroRow - PreviewZeroRow * v};
        const int32_t row = PreviewZeroRow - static_cast<int32_t>(PreviewZeroRow * v);
        drawer.FillRectangle(
            YRectangle{x, std::min(row, PreviewZeroRow), x, std::max(row, PreviewZeroRow)}, fill,
            YColorOp::Overlay);
    }
    drawer.MoveToF(points[0]);
    for (int32_t x = 1; x < PreviewWidth; ++x)
        drawer.LineToF(points[x], line, YColorOp::Overlay);
}

void YSignalGeneratorEditor::ShowSignalTypeMenu(const YOnClickParams&)
{
    if (signalTypeMenu != nullptr)
    {
        signalTypeMenu->onClose.DisconnectTarget(this);
        signalTypeMenu->CancelMenu();
    }
    signalTypeMenu = std::make_unique<YMenu>(nullptr, YString::FromLiteral("SignalTypeMenu"));
    YMenu& menu = *signalTypeMenu;
    {
        YTreeLocker lock(&menu, YERWLock::Write);
        if (menu.SetLeastColumns(2) && menu.GetMenuWindow()->IsNativeWindowCreated())
            menu.Actualise();
    }
    for (int32_t shape = 0; shape < ShapeCount; ++shape)
    {
        if (shapePreviews[shape] == nullptr)
        {
            auto preview = std::make_unique<YBitmap>();
            preview->Create(YSize{PreviewWidth, PreviewHeight});
            DrawShapePreview(*preview, shape);
            shapePreviews[shape] = std::move(preview);
        }
        if (previewImages[shape] == nullptr)
            previewImages[shape] = std::make_unique<YContentImage>(shapePreviews[shape].get());
        menu.AddItem(new YMenuItem(YContent::FromTextAndBitmap(YSignalGeneratorShapeNames[shape],
                                                               previewImages[shape].get(), 1),
                                   shape));
    }
    menu.AddSeparator();
    menu.AddSeparator();
    menu.AddItem(new YMenuItem(T("Presets"), T("Shows preset manager window."), YStdIconProcess,
                               PresetsTag));
    menu.AddItem(new YMenuItem(T("Randomize"), T("Generates random settings using presets."),
                               YStdIconProcess, RandomizeTag));
    menu.onClose.AddHandler(this, &YSignalGeneratorEditor::OnSignalTypeItem);
    menu.ShowModeless(this);
}

void YSignalGeneratorEditor::OnSignalTypeItem(const YOnNotifyParams&)
{
    if (signalTypeMenu == nullptr || signalTypeMenu->chosenItem == nullptr)
        return;
    OnSignalTypeMenu(static_cast<int32_t>(signalTypeMenu->chosenTag));
}

void YSignalGeneratorEditor::OnSignalTypeMenu(int32_t tag)
{
    if (tag < 0 || tag > RandomizeTag)
        return;
    if (tag == PresetsTag)
    {
        generator->Presets.OpenPresetWindow(this);
        return;
    }
    if (tag == RandomizeTag)
    {
        generator->Presets.GenerateRandomSettingsUsingPresets();
        return;
    }
    if (tag >= 0 && tag < PresetsTag)
    {
        generator->Shape = tag;
        if (shapeControl != nullptr)
            shapeControl->Actualise();
        generator->Update();
        Invalidate();
        PostChange();
    }
}
