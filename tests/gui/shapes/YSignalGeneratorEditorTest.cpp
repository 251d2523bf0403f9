#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dsp/generator/YSignalGenerator.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YProcessRandomStates.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/files/YFileDialog.h"
#include "gui/files/YFileSelector.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/shapes/YSignalGeneratorEditor.h"
#include "gui/shapes/YSignalGeneratorEditorAdvanced.h"
#include "gui/shapes/YSignalGeneratorHarmonicsGenerator.h"
#include "gui/shapes/YStepSequencerEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "gui/xml/YXmlLoader.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"
#include "tests/gui/PictureChecks.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/controls/TextEntryInput.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/gui/shapes/SignalGeneratorFixture.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/TestFolder.h"
#include "values/YValueText.h"

namespace
{
YControl* FindControl(YControl& root, const char* name)
{
    if (Ascii(root.GetName()) == name)
        return &root;
    for (YControl* child : root.GetChildren())
        if (YControl* found = FindControl(*child, name))
            return found;
    return nullptr;
}

// The generator's period and its closing copy of the first sample lie inside -1..1.
void ExpectPeriodInsideUnit(const YSignalGenerator& generator)
{
    const float* wave = generator.Waveform;
    const float* end = wave + YSignalGenerator::PeriodLength + 1;
    const float* bad = std::find_if(wave, end, [](float v) { return !(std::fabs(v) <= 1.0f); });
    EXPECT_EQ(bad, end) << "sample " << (bad - wave) << " is " << (bad != end ? *bad : 0.0f);
}

// Every event of the editor, as "name" or "name:item" in the order the handlers ran, with
// whether the call came at once or from the queue.
struct EventLog : YEventTarget
{
    void Watch(YSignalGeneratorEditor& editor)
    {
        editor.onChange.AddHandler(this, &EventLog::Change);
        editor.OnParametersChange.AddHandler(this, &EventLog::Parameters);
        editor.OnViewerPhaseChange.AddHandler(this, &EventLog::ViewerPhase);
        editor.OnTransformationsChange.AddHandler(this, &EventLog::Transformations);
        editor.OnCustomShapeChange.AddHandler(this, &EventLog::CustomShape);
        editor.OnHarmonicsGeneratorChange.AddHandler(this, &EventLog::HarmonicsGenerator);
        editor.OnStepValueChange.AddHandler(this, &EventLog::StepValue);
        editor.OnStepTypeChange.AddHandler(this, &EventLog::StepType);
        editor.OnShapeHarmonicLevelChange.AddHandler(this, &EventLog::ShapeLevel);
        editor.OnShapeHarmonicPhaseChange.AddHandler(this, &EventLog::ShapePhase);
        editor.OnHarmonicMagnitudeChange.AddHandler(this, &EventLog::Magnitude);
        editor.OnHarmonicPhaseChange.AddHandler(this, &EventLog::Phase);
    }
    void Note(const YEventParams& p, std::string what)
    {
        if (p.processor == nullptr)
            what += "!";
        if (seen.empty() || seen.back() != what)
            seen.push_back(what);
    }
    void Item(const YOnItemParams<int>& p, const char* what)
    {
        Note(p, std::string(what) + ":" + std::to_string(p.item));
    }
    void Change(const YOnNotifyParams& p) { Note(p, "change"); }
    void Parameters(const YOnNotifyParams& p) { Note(p, "parameters"); }
    void ViewerPhase(const YOnNotifyParams& p) { Note(p, "viewerphase"); }
    void Transformations(const YOnNotifyParams& p) { Note(p, "transformations"); }
    void CustomShape(const YOnNotifyParams& p) { Note(p, "customshape"); }
    void HarmonicsGenerator(const YOnNotifyParams& p) { Note(p, "harmonicsgenerator"); }
    void StepValue(const YOnItemParams<int>& p) { Item(p, "stepvalue"); }
    void StepType(const YOnItemParams<int>& p) { Item(p, "steptype"); }
    void ShapeLevel(const YOnItemParams<int>& p) { Item(p, "shapelevel"); }
    void ShapePhase(const YOnItemParams<int>& p) { Item(p, "shapephase"); }
    void Magnitude(const YOnItemParams<int>& p) { Item(p, "magnitude"); }
    void Phase(const YOnItemParams<int>& p) { Item(p, "phase"); }
    std::string Take()
    {
        std::string joined;
        for (const std::string& s : seen)
            joined += (joined.empty() ? "" : " ") + s;
        seen.clear();
        return joined;
    }
    std::vector<std::string> seen;
};

class YSignalGeneratorEditorTest : public ShapeWindowTest
{
protected:
    YSignalGeneratorEditorTest() : ShapeWindowTest(YSize{560, 340}) {}
    ~YSignalGeneratorEditorTest() override
    {
        editor.reset();
        SettleAndDispatch();
    }

    YSignalGeneratorEditor& Make(int32_t kind = 0, int32_t option = 0)
    {
        editor.reset();
        editor = std::make_unique<YSignalGeneratorEditor>(
            &window, YString("Editor"), YSignalGeneratorHolder::Bind(generator), kind, option);
        editor->SetPositionInParent(YPoint{10, 10});
        editor->Flags().SetGrowToMinimalSize(false);
        editor->StoreSize(YSize{540, 320});
        OpenWindow();
        SettleAndDispatch();
        log.Watch(*editor);
        return *editor;
    }
    YPoint Centre(const YControl& control) const
    {
        const YSize size = control.GetCurrentSize();
        return Screen(control, YPoint{size.width / 2, size.height / 2});
    }
    void ClickOn(const YControl& control)
    {
        Click(Centre(control));
        SettleAndDispatch();
    }
    std::vector<std::string> AxisLabels()
    {
        std::vector<std::string> texts;
        const YAxisRendererList& axis = editor->GetHarmonics().axis;
        for (int32_t i = 0; i < axis.labels.Count(); ++i)
            texts.push_back(Ascii(axis.labels[i]->content.GetText()) + "@" +
                            std::to_string(axis.labels[i]->position));
        return texts;
    }
    static std::vector<std::string> NumberedLabels(int32_t count)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i <= std::max(count, 0); ++i)
            texts.push_back(std::to_string(i) + "@" +
                            std::to_string(count < 1 ? 0.0 : double(i) / count));
        return texts;
    }

    // Leaves the picture of the control's window (also in picture when given); answers its
    // width.
    int32_t ShootForPeople(YControl& shownWindow, const char* name, YBitmap* picture = nullptr)
    {
        shownWindow.RepaintNow();
        SettleAndDispatch();
        YBitmap shown;
        ImageToBitmap(backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(
                          shownWindow.GetWindow())),
                      shown);
        WriteArtefact(shown, name);
        if (picture != nullptr)
            picture->CopyFrom(shown);
        return shown.GetWidth();
    }

    RecordingPresetGUI presetGUI;
    YSignalGenerator generator;
    std::unique_ptr<YSignalGeneratorEditor> editor;
    EventLog log;
};

// The loader's creator builds an editor of its own generator; "type" names a basic shape in
// any case, and an unknown name is refused with the shape left alone.
TEST_F(YSignalGeneratorEditorTest, XmlCreatorReadsTheShapeTypeByName)
{
    YControl::YXmlLoader& loader = YControl::YXmlLoader::Get();
    loader.Initialize();
    YControl::YXmlLoader::Creator* creator =
        loader.FindCreator(YString::FromLiteral("signalgeneratoreditor"));
    ASSERT_NE(creator, nullptr);
    YControl holder(nullptr, YString("Holder"));
    struct Case
    {
        const char* markup;
        double shape;
        const char* error;
    } cases[] = {
        {"<signalgeneratoreditor id='A' type='sine'/>", 5.0, nullptr},
        {"<signalgeneratoreditor id='B' type='SAW'/>", 12.0, nullptr},
        {"<signalgeneratoreditor id='C' type='Sine 4-root'/>", 10.0, nullptr},
        {"<signalgeneratoreditor id='D'/>", 5.0, nullptr},
        {"<signalgeneratoreditor id='E' type='Sinus'/>", 5.0,
         "Invalid caption type identifier to parse (Sinus)."},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<YXMLItem> element = ParseMarkup(c.markup);
        const int32_t before = holder.GetChildCount();
        EXPECT_EQ(ThrownText([&] { creator->Create(&holder, *element, false); }),
                  c.error != nullptr ? c.error : "nothing thrown")
            << c.markup;
        ASSERT_EQ(holder.GetChildCount(), before + 1);
        auto* made = dynamic_cast<YSignalGeneratorEditor*>(holder.GetChild(before));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetGenerator().Shape, c.shape) << c.markup;
        EXPECT_NE(&made->GetGenerator(), &generator);
    }
}

// The flag from the kind and the option, and the grid it gives the shape page.
TEST_F(YSignalGeneratorEditorTest, LayoutOptionChoosesTheShapeGrid)
{
    struct Case
    {
        int32_t kind, option, flag, columns, rows;
    } cases[] = {{0, 0, 0, 3, 4}, {0, 3, 3, 5, 2},  {0, -2, 0, 3, 4},
                 {2, 0, 1, 5, 2}, {2, -1, 0, 3, 4}, {1, 1, 1, 5, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.option));
        Make(c.kind, c.option);
        EXPECT_EQ(editor->GetLayoutFlag(), c.flag);
        YControl* trackers = FindControl(*editor, "Trackers");
        ASSERT_NE(trackers, nullptr);
        auto* grid =
            dynamic_cast<YLayoutGrid*>(trackers->GetLayouts()[trackers->GetLayouts().Count() - 1]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount(), c.columns);
        EXPECT_EQ(grid->GetRowCount(), c.rows);
        // Label and control of the main shape lead the first row.
        EXPECT_EQ(grid->GetCell(0, 1), editor->GetShapeControl());
        if (c.columns == 3)
        {
            EXPECT_EQ(grid->ColumnSpan(editor->GetShapeControl(), 1), 2);
            EXPECT_EQ(grid->GetCell(3, 1), editor->GetSmoothnessControl());
            EXPECT_EQ(Ascii(grid->GetCell(1, 2)->GetName()), "edit");
        }
        else
        {
            EXPECT_EQ(grid->GetCell(0, 3), editor->GetEnvelopeDepthControl());
            EXPECT_EQ(grid->GetCell(1, 1), editor->GetSmoothnessControl());
            EXPECT_EQ(grid->GetCell(1, 3), editor->GetStepDepthControl());
        }
        const bool valueButtons = c.kind == 2;
        EXPECT_EQ(dynamic_cast<YValueButton*>(editor->GetShapeControl()) != nullptr, valueButtons);
    }
}

// The mode buttons show one page at a time; the active one clicked again stays on, and the
// convert button works only in the shape mode.
TEST_F(YSignalGeneratorEditorTest, ModeButtonsSwitchPagesAndStayOnWhenClickedAgain)
{
    ShowReadableTexts();
    Make();
    YButton* shape = editor->GetModeButton(0);
    YButton* harmonics = editor->GetModeButton(1);
    EXPECT_TRUE(shape->IsSwitched());
    EXPECT_FALSE(harmonics->IsSwitched());
    EXPECT_TRUE(editor->GetShapePanel()->IsVisible());
    EXPECT_FALSE(editor->GetHarmonicsPanel()->IsVisible());
    EXPECT_TRUE(editor->GetConvertButton()->IsEnabled());
    Shoot();
    WriteArtefact(shot, "signal-generator-shape-flat.png");
    ClickOn(*shape);
    EXPECT_EQ(generator.Mode, 0);
    EXPECT_TRUE(shape->IsSwitched());
    ClickOn(*harmonics);
    EXPECT_EQ(generator.Mode, 1);
    EXPECT_TRUE(harmonics->IsSwitched());
    EXPECT_FALSE(shape->IsSwitched());
    EXPECT_FALSE(editor->GetShapePanel()->IsVisible());
    EXPECT_TRUE(editor->GetHarmonicsPanel()->IsVisible());
    EXPECT_FALSE(editor->GetConvertButton()->IsEnabled());
    EXPECT_EQ(log.Take(), "change");
    ClickOn(*harmonics);
    EXPECT_EQ(generator.Mode, 1);
    EXPECT_TRUE(harmonics->IsSwitched());
    ClickOn(*shape);
    EXPECT_EQ(generator.Mode, 0);
    EXPECT_TRUE(editor->GetShapePanel()->IsVisible());
}

// The convert button turns the waveform shown into harmonics and shows their page.
TEST_F(YSignalGeneratorEditorTest, ConversionShowsTheHarmonicsOfTheShownWaveform)
{
    generator.Shape = 11.5;
    generator.Update();
    YSignalGenerator reference;
    reference.Assign(generator);
    reference.Lock = &reference.OwnLock;
    reference.ConvertToHarmonics(reference.Waveform);
    ShowReadableTexts();
    Make();
    log.Take();
    ClickOn(*editor->GetConvertButton());
    EXPECT_EQ(generator.Mode, 1);
    EXPECT_TRUE(editor->GetHarmonicsPanel()->IsVisible());
    EXPECT_TRUE(editor->GetModeButton(1)->IsSwitched());
    EXPECT_FALSE(editor->GetConvertButton()->IsEnabled());
    for (int32_t i = 0; i < YSignalGenerator::HarmonicCount; ++i)
    {
        EXPECT_EQ(generator.Magnitudes[i], reference.Magnitudes[i]) << i;
        EXPECT_EQ(generator.Phases[i], reference.Phases[i]) << i;
    }
    EXPECT_EQ(log.Take(), "change");
    Shoot();
    WriteArtefact(shot, "signal-generator-harmonics-flat.png");
    // The bars show the levels: the first bar of the rectangle's strong fundamental is lit.
    EXPECT_GT(generator.Magnitudes[0], 0.1f);
}

// The axis is numbered 0 to Count at i / Count, also when a preset or a state brings a new
// count (a count below 1 leaves the one label "0").
TEST_F(YSignalGeneratorEditorTest, HarmonicAxisFollowsTheCountFromTrackerPresetAndState)
{
    generator.Count = 8;
    Make();
    EXPECT_EQ(AxisLabels(), NumberedLabels(8));
    ClickOn(*editor->GetModeButton(1));
    editor->GetCountTracker()->SetFocus();
    backend->KeyDown(ywin::VK_RIGHT);
    backend->KeyUp(ywin::VK_RIGHT);
    SettleAndDispatch();
    EXPECT_EQ(generator.Count, 9);
    EXPECT_EQ(AxisLabels(), NumberedLabels(9));

    for (int32_t count : {64, 0})
    {
        log.Take();
        std::unique_ptr<YXMLItem> preset =
            ParseMarkup("<preset name='P' Mode='Harmonics'><Harmonics Count='" +
                        std::to_string(count) + "'/></preset>");
        ASSERT_TRUE(generator.Presets.LoadPreset(*preset, nullptr));
        SettleAndDispatch();
        EXPECT_EQ(generator.Count, count);
        EXPECT_EQ(AxisLabels(), NumberedLabels(count)) << count;
        EXPECT_EQ(log.Take(), "change");
    }

    YXMLItem state("state");
    generator.Count = 16;
    editor->StoreState(state);
    generator.Count = 3;
    editor->RestoreState(state);
    EXPECT_EQ(generator.Count, 16);
    EXPECT_EQ(AxisLabels(), NumberedLabels(16));
}

// A preset load brings the controls and the page up to date and posts the change.
TEST_F(YSignalGeneratorEditorTest, PresetLoadRefreshesControlsAndPage)
{
    Make();
    auto* shape = dynamic_cast<YControlValue*>(editor->GetShapeControl());
    ASSERT_NE(shape, nullptr);
    const std::string before = Ascii(shape->GetValue()->GetDisplayText());
    std::unique_ptr<YXMLItem> preset = ParseMarkup("<preset name='P' Mode='0' value='12'/>");
    ASSERT_TRUE(generator.Presets.LoadPreset(*preset, nullptr));
    SettleAndDispatch();
    EXPECT_EQ(generator.Shape, 12.0);
    EXPECT_NE(Ascii(shape->GetValue()->GetDisplayText()), before);
    EXPECT_EQ(Ascii(shape->GetValue()->GetDisplayText()), "Saw");
    EXPECT_TRUE(editor->GetShapePanel()->IsVisible());
    EXPECT_EQ(log.Take(), "change");
}

// A state without "value" gets an empty one, from which the generator loads and recomputes.
TEST_F(YSignalGeneratorEditorTest, StateWithoutValueAddsItAndRecomputes)
{
    Make();
    generator.Shape = 12.0; // not recomputed yet
    YXMLItem state("state");
    editor->RestoreState(state);
    ASSERT_NE(state.FindSubItem(YString("value")), nullptr);
    YSignalGenerator reference;
    std::unique_ptr<YXMLItem> empty = ParseMarkup("<value/>");
    reference.Shape = 12.0;
    reference.LoadFromXml(*empty);
    reference.Update();
    for (int32_t i = 0; i < YSignalGenerator::PeriodLength; i += 97)
        EXPECT_EQ(generator.Waveform[i], reference.Waveform[i]) << i;

    // A round trip through the state keeps the settings.
    generator.Shape = 3.25;
    generator.Smoothness = 0.4;
    YXMLItem stored("state");
    EXPECT_TRUE(editor->StoreState(stored));
    generator.Shape = 0.0;
    generator.Smoothness = 0.0;
    editor->RestoreState(stored);
    EXPECT_EQ(generator.Shape, 3.25);
    EXPECT_EQ(generator.Smoothness, 0.4);
}

// Which of the editor's events each action fires: posted ones from the queue, the shape
// harmonic events at once (the advanced window's harmonic 5 level tracker carries tag 6).
TEST_F(YSignalGeneratorEditorTest, EachActionFiresItsEvents)
{
    Make();
    log.Take();

    editor->GetShapeControl()->SetFocus();
    backend->KeyDown(ywin::VK_RIGHT);
    backend->KeyUp(ywin::VK_RIGHT);
    SettleAndDispatch();
    EXPECT_EQ(log.Take(), "change parameters");
    EXPECT_NEAR(generator.Shape, 5.01, 1e-12);

    MoveTo(Centre(*editor->GetViewer()));
    backend->Wheel(120);
    SettleAndDispatch();
    EXPECT_EQ(log.Take(), "change viewerphase");
    EXPECT_NEAR(generator.Phase, 0.01, 1e-12);

    YControl tracker(nullptr, YString("Harmonic5Level"));
    tracker.SetProperty(0, 6);
    YOnNotifyParams fromTracker;
    fromTracker.sender = &tracker;
    editor->OnShapeHarmonicChange(fromTracker);
    EXPECT_EQ(log.Take(), "shapelevel:3!");
    tracker.SetProperty(0, 7);
    editor->OnShapeHarmonicChange(fromTracker);
    EXPECT_EQ(log.Take(), "shapephase:3!");

    ClickOn(*editor->GetModeButton(1));
    EXPECT_EQ(log.Take(), "change");
    YGraphEditor* magnitudes = editor->GetHarmonics().magnitudesEditor;
    YGraphEditor* phases = editor->GetHarmonics().phasesEditor;
    for (YGraphEditor* graph : {magnitudes, phases})
    {
        const YRectangle plot = graph->GetPlotArea();
        const int32_t bars = generator.Count;
        const int32_t bar = 3;
        const int32_t x = plot.left + int32_t((bar + 0.5) * (plot.right - plot.left + 1) / bars);
        Click(Screen(*graph, YPoint{x, (plot.top + plot.bottom) / 2}));
        SettleAndDispatch();
        EXPECT_EQ(log.Take(), graph == magnitudes ? "change magnitude:3" : "change phase:3");
    }
    EXPECT_NEAR(generator.Magnitudes[3], 0.5, 0.05);
    EXPECT_NEAR(generator.Phases[3], 0.5, 0.05);

    ClickOn(*FindControl(*editor, "Random"));
    EXPECT_EQ(log.Take(), "change harmonicsgenerator");

    // The step window's changes reach the owner's events with the step's index.
    ClickOn(*editor->GetModeButton(0));
    log.Take();
    YControl* trackers = FindControl(*editor, "Trackers");
    YButton* stepEdit = nullptr;
    for (YControl* child : trackers->GetChildren())
        if (Ascii(child->GetName()) == "edit")
            stepEdit = dynamic_cast<YButton*>(child);
    ASSERT_NE(stepEdit, nullptr);
    ClickOn(*stepEdit);
    YStepSequencerEditor* steps = editor->GetStepSequencerWindow();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->GetGraph().values, generator.StepValues);
    YOnItemParams<int> stepChange;
    stepChange.sender = &steps->GetGraph();
    stepChange.item = 4;
    steps->GetGraph().onChange.Fire(stepChange);
    SettleAndDispatch();
    EXPECT_EQ(log.Take(), "stepvalue:4 change");
    steps->GetGraph().currentStepType = 2;
    steps->GetGraph().SetStep(6, 0.5);
    SettleAndDispatch();
    EXPECT_EQ(log.Take(), "steptype:6");
    EXPECT_EQ(generator.StepTypes[6], 2);
    // A second opening replaces the first window, which goes.
    // (The first window now lies over the editor: the button's handler is called.)
    const YLivenessToken first = steps->GetLivenessToken();
    editor->OnEditStepSequencer(YOnClickParams{});
    SettleAndDispatch();
    ASSERT_NE(editor->GetStepSequencerWindow(), nullptr);
    EXPECT_EQ(editor->GetRetiredWindows().Count(), 0);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(editor->GetStepSequencerWindow()->IsWindowShown());
}

// Randomize draws new settings, or with Ctrl moves them by a tenth, then analyses them into
// the harmonics, as the generator does from the same random states.
TEST_F(YSignalGeneratorEditorTest, RandomizeWithAndWithoutCtrl)
{
    Make();
    ClickOn(*editor->GetModeButton(1));
    YControl* random = FindControl(*editor, "Random");
    ASSERT_NE(random, nullptr);
    for (bool ctrl : {false, true})
    {
        SCOPED_TRACE(ctrl ? "Ctrl" : "plain");
        YSignalGenerator reference;
        reference.Assign(generator);
        reference.Lock = &reference.OwnLock;
        YProcessRandomStates::SetStates(12345u, 678u);
        reference.RandomizeHarmonicsGenerator(ctrl ? 0.1 : 1.0);
        reference.AnalyzeSample();
        reference.Update();
        YProcessRandomStates::SetStates(12345u, 678u);
        backend->SetKeyState(ywin::VK_CONTROL, ctrl);
        ClickOn(*random);
        backend->SetKeyState(ywin::VK_CONTROL, false);
        EXPECT_EQ(generator.Seed, reference.Seed);
        EXPECT_EQ(generator.Harmonicity, reference.Harmonicity);
        EXPECT_EQ(generator.Slope, reference.Slope);
        for (int32_t i = 0; i < YSignalGenerator::HarmonicCount; i += 5)
            EXPECT_EQ(generator.Magnitudes[i], reference.Magnitudes[i]) << i;
    }
}

TEST_F(YSignalGeneratorEditorTest, ModeIconsAreTheBuiltInWords)
{
    Make();
    for (int32_t mode = 0; mode < 2; ++mode)
    {
        const YAlphaMask& icon = editor->GetModeIcon(mode);
        EXPECT_EQ(icon.GetWidth(), 11);
        EXPECT_EQ(icon.GetHeight(), 50);
        // Lettering covers a good part of the rows and some pixels fully.
        int32_t rows = 0, full = 0;
        for (int32_t y = 0; y < 50; ++y)
        {
            bool any = false;
            for (int32_t x = 0; x < 11; ++x)
            {
                any = any || icon.GetCoverage(x, y) > 64;
                full += icon.GetCoverage(x, y) > 200;
            }
            rows += any;
        }
        EXPECT_GT(rows, mode == 0 ? 20 : 35) << mode;
        EXPECT_GT(full, 10) << mode;
        YBitmap picture;
        icon.ToColoredBitmap(picture, YColor::FromRGBA(255, 255, 255, 255));
        WriteArtefact(picture, mode == 0 ? "signal-generator-icon-shape.png"
                                         : "signal-generator-icon-harmonics.png");
    }
}
} // namespace

namespace
{
class SignalTypeMenuTest : public YSignalGeneratorEditorTest
{
protected:
    YMenu* RightClickViewer()
    {
        backend->Advance(1000);
        Press(Centre(*editor->GetViewer()), ywin::Button::Right);
        Release(ywin::Button::Right);
        SettleAndDispatch();
        return editor->GetSignalTypeMenu();
    }
    // The centre of the menu's item on the screen.
    YPoint ItemOnScreen(YMenu& menu, int32_t index)
    {
        const YRectangle item = menu.GetItemRect(index);
        const YPoint window = menu.GetMenuWindow()->GetPosition();
        const YPoint inWindow = menu.GetPositionInWindow();
        return YPoint{window.x + inWindow.x + (item.left + item.right) / 2,
                      window.y + inWindow.y + (item.top + item.bottom) / 2};
    }
};

// The menu lists the 16 shapes with their pictures, two separators and the two preset
// commands, in two columns; the pictures are made once, and a new right click replaces the
// menu.
TEST_F(SignalTypeMenuTest, RightClickShowsShapesAndPresetCommandsInTwoColumns)
{
    ShowReadableTexts();
    Make();
    YMenu* menu = RightClickViewer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Ascii(menu->GetName()), "SignalTypeMenu");
    EXPECT_TRUE(menu->GetMenuWindow()->IsWindowShown());
    ASSERT_EQ(menu->GetCount(), 20);
    EXPECT_EQ(menu->columnCount, 2);
    for (int32_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(menu->GetItem(i)->tag, i);
        EXPECT_EQ(Ascii(menu->GetItem(i)->GetContent().GetText()), YSignalGeneratorShapeNames[i]);
    }
    EXPECT_FALSE(menu->GetItem(16)->IsEnabled());
    EXPECT_FALSE(menu->GetItem(17)->IsEnabled());
    EXPECT_EQ(menu->GetItem(18)->tag, 100);
    EXPECT_EQ(menu->GetItem(19)->tag, 101);
    std::vector<const YBitmap*> previews;
    for (int32_t i = 0; i < 16; ++i)
    {
        previews.push_back(editor->GetShapePreview(i));
        ASSERT_NE(previews.back(), nullptr);
        EXPECT_EQ(previews.back()->GetWidth(), 54);
        EXPECT_EQ(previews.back()->GetHeight(), 25);
    }
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(
                      menu->GetMenuWindow())),
                  shown);
    WriteArtefact(shown, "signal-type-menu-flat.png");

    // Escape closes the menu, which stays until the next right click replaces it.
    const YLivenessToken first = menu->GetLivenessToken();
    backend->KeyDown(ywin::VK_ESCAPE);
    backend->KeyUp(ywin::VK_ESCAPE);
    SettleAndDispatch();
    EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
    EXPECT_TRUE(first.IsAlive());
    YMenu* second = RightClickViewer();
    EXPECT_FALSE(first.IsAlive());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetMenuWindow()->IsWindowShown());
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(editor->GetShapePreview(i), previews[i]) << i;
}

// Each picture by the sampling of the shape's table: the fill from the zero row to the
// shape's row, the line on it, nothing elsewhere; the generator's own waveform plays no part.
TEST_F(SignalTypeMenuTest, PreviewsSampleTheBasicShapeTables)
{
    generator.Shape = 3.7;
    generator.Update();
    Make();
    ASSERT_NE(RightClickViewer(), nullptr);
    for (int32_t n = 0; n < 16; ++n)
    {
        SCOPED_TRACE(YSignalGeneratorShapeNames[n]);
        const YBitmap& preview = *editor->GetShapePreview(n);
        const float* table = YSignalGeneratorShapes::BasicShape(n);
        std::vector<int32_t> rows;
        for (int32_t x = 0; x < 54; ++x)
            rows.push_back(12 - int32_t(12.0 * table[(x * 8192) / 54]));
        for (int32_t x = 0; x < 54; ++x)
        {
            const int32_t row = rows[x];
            const int32_t before = rows[std::max(x - 1, 0)], after = rows[std::min(x + 1, 53)];
            const int32_t low = std::min({row, 12, before, after}) - 1;
            const int32_t high = std::max({row, 12, before, after}) + 1;
            for (int32_t y = 0; y < 25; ++y)
            {
                const YColor c = preview.GetColor(x, y);
                if (y < low || y > high)
                {
                    EXPECT_EQ(c.alpha, 0) << x << ", " << y;
                }
                else if (y >= std::min(row, 12) && y <= std::max(row, 12))
                {
                    EXPECT_GT(c.alpha, 0) << x << ", " << y;
                }
            }
        }
    }
}

// "Sine" from the menu sets the position to exactly 5, and the control shows it.
TEST_F(SignalTypeMenuTest, ChoosingAShapeSetsTheWholePosition)
{
    generator.Shape = 12.3;
    generator.Update();
    Make();
    YMenu* menu = RightClickViewer();
    ASSERT_NE(menu, nullptr);
    log.Take();
    Click(ItemOnScreen(*menu, 5));
    SettleAndDispatch();
    EXPECT_EQ(generator.Shape, 5.0);
    auto* shape = dynamic_cast<YControlValue*>(editor->GetShapeControl());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(Ascii(shape->GetValue()->GetDisplayText()), "Sine");
    EXPECT_EQ(log.Take(), "change");
    YSignalGenerator reference;
    reference.Shape = 5.0;
    reference.Update();
    EXPECT_EQ(generator.Waveform[1000], reference.Waveform[1000]);
}

// The tags beyond the shapes: 100 opens the preset window, 101 mixes random settings from
// the presets; below 0 and above 101 nothing happens.
TEST_F(SignalTypeMenuTest, PresetTagsReachThePresetWindowAndRandomMixing)
{
    TestFolder home;
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", home.Path("data"));
    home.Write("data/Korvanta/YSignalGeneratorpresets.xml",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<YSignalGeneratorpresets>"
               "<preset name='A' Mode='Normal' value='2'/><preset name='B' Mode='Normal' "
               "value='9'/><preset name='C' Mode='Normal' value='14'/>"
               "</YSignalGeneratorpresets>\n");
    generator.Shape = 6.5;
    Make();
    presetGUI.calls.clear();
    log.Take();
    for (int32_t tag : {-1, 102, 1000})
    {
        editor->OnSignalTypeMenu(tag);
        SettleAndDispatch();
        EXPECT_EQ(generator.Shape, 6.5) << tag;
        EXPECT_EQ(log.Take(), "") << tag;
    }
    EXPECT_TRUE(presetGUI.calls.empty());
    editor->OnSignalTypeMenu(100);
    SettleAndDispatch();
    EXPECT_EQ(presetGUI.calls, std::vector<std::string>{"window"});
    EXPECT_EQ(generator.Shape, 6.5);
    editor->OnSignalTypeMenu(101);
    SettleAndDispatch();
    // The mixed settings were loaded: the shape moved and the load was told.
    EXPECT_NE(generator.Shape, 6.5);
    EXPECT_EQ(log.Take(), "change");
}
} // namespace

namespace
{
// The editor's two pages and its signal type menu as a person sees them, in the installed
// style.
TEST_F(SignalTypeMenuTest, PagesAndMenuForPeople)
{
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    generator.Shape = 11.4;
    generator.Smoothness = 0.2;
    generator.Update();
    Make();
    EXPECT_GT(ShootForPeople(window, "signal-generator-shape.png"), 0);
    YMenu* menu = RightClickViewer();
    ASSERT_NE(menu, nullptr);
    // Two columns of shapes with their pictures: wider than one row of them.
    EXPECT_GT(ShootForPeople(*menu->GetMenuWindow(), "signal-type-menu.png"), 2 * 54);
    backend->KeyDown(ywin::VK_ESCAPE);
    backend->KeyUp(ywin::VK_ESCAPE);
    SettleAndDispatch();
    ClickOn(*editor->GetConvertButton());
    EXPECT_EQ(generator.Mode, 1);
    EXPECT_GT(ShootForPeople(window, "signal-generator-harmonics.png"), 0);
}
} // namespace

namespace
{
// A window the editor replaces is hidden at once, and a modal dialog of its own (a handler of
// the window waits in it) is cancelled; such a window is deleted only at a later tick of the
// editor's timer, once that handler has returned, and a plain one from the next posted call.
TEST_F(YSignalGeneratorEditorTest, AReplacedWindowRunningItsOwnDialogGoesAfterTheDialogReturned)
{
    Make();
    editor->OnEditStepSequencer(YOnClickParams{});
    SettleAndDispatch();
    YStepSequencerEditor* first = editor->GetStepSequencerWindow();
    ASSERT_NE(first, nullptr);
    const YLivenessToken alive = first->GetLivenessToken();
    LiveWindow dialog(&graphStyle, YSize{120, 60}, "Dialog");
    dialog.Create(YPoint{300, 300}, first);
    dialog.SetModal(true);

    editor->OnEditStepSequencer(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_NE(editor->GetStepSequencerWindow(), first);
    ASSERT_TRUE(alive.IsAlive());
    EXPECT_FALSE(first->IsWindowShown());
    EXPECT_TRUE(dialog.IsModalDialog()) << "cancelled, it runs until its loop is left";
    EXPECT_NE(dialog.GetModalResult(), 0);
    EXPECT_EQ(editor->GetRetiredWindows().Count(), 1);
    backend->Advance(1000);
    SettleAndDispatch();
    EXPECT_TRUE(alive.IsAlive()) << "kept while the handler waits in the dialog";

    // The dialog's loop is left (it stands for one here) and the handler returns.
    dialog.SetModal(false);
    backend->Advance(1000);
    SettleAndDispatch();
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(editor->GetRetiredWindows().Count(), 0);
    EXPECT_TRUE(editor->GetStepSequencerWindow()->IsWindowShown());

    // Without a dialog of its own a replaced window goes at the next posted call.
    const YLivenessToken second = editor->GetStepSequencerWindow()->GetLivenessToken();
    editor->OnEditStepSequencer(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_FALSE(second.IsAlive());

    // The dialog's loop running, as a handler of the window runs it: the loop returns the
    // cancel result to the handler while the window is still there, and the window goes at
    // the next tick.
    YStepSequencerEditor* waiting = editor->GetStepSequencerWindow();
    const YLivenessToken waitingAlive = waiting->GetLivenessToken();
    LiveWindow running(&graphStyle, YSize{120, 60}, "Running dialog");
    running.Create(YPoint{300, 300}, waiting);
    Later(
        [&]
        {
            editor->OnEditStepSequencer(YOnClickParams{});
            EndLoopLeftRunning(running);
        });
    const int32_t result = running.ShowModal(waiting);
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(waitingAlive.IsAlive()) << "the window stays while its handler runs";
    EXPECT_FALSE(running.IsWindowShown());
    backend->Advance(1000);
    SettleAndDispatch();
    EXPECT_FALSE(waitingAlive.IsAlive());
    EXPECT_EQ(editor->GetRetiredWindows().Count(), 0);
}
} // namespace

namespace
{
class AdvancedWindowTest : public YSignalGeneratorEditorTest
{
protected:
    YSignalGeneratorEditorAdvanced& Open()
    {
        Make();
        ClickOn(*FindControl(*editor, "Advanced"));
        YSignalGeneratorEditorAdvanced* advanced = editor->GetAdvancedWindow();
        EXPECT_NE(advanced, nullptr);
        log.Take();
        return *advanced;
    }
    // One step of the tracker by the keyboard, as a user would.
    void Step(YControl& tracker)
    {
        tracker.SetFocus();
        backend->KeyDown(ywin::VK_RIGHT);
        backend->KeyUp(ywin::VK_RIGHT);
        SettleAndDispatch();
    }
    // A mono WAV file of the samples, written by libsndfile.
    std::string WriteWav(const std::string& name, const std::vector<float>& samples)
    {
        const std::string path = folder.Path(name);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr);
        sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
        sf_close(file);
        return path;
    }

    // Answers the next file dialog as a user would: the folder typed into the path edit and
    // Enter, a click on the file's row, then OK. Notes the dialog's title; a dialog that cannot
    // be answered so is cancelled, so that its loop ends.
    void PickInFileDialog(const std::string& file, std::string& title)
    {
        Later(
            [this, file, &title]
            {
                auto* dialog = dynamic_cast<YFileDialog*>(system->GetForegroundControl());
                if (dialog == nullptr)
                    return;
                title = Ascii(dialog->GetCaption());
                TypeAndEnter(*dialog->GetPathEdit(), folder.Path(""));
                YFileListBox& list = *dialog->GetSelector()->GetList();
                // Without a default style the rows would have no height of their own.
                list.SetItemHeight(20);
                Settle();
                const int32_t index = list.FindByName(YString::FromAnsi(file.c_str()));
                if (index >= 0)
                {
                    const YRectangle row = list.GetItemRect(index);
                    const YPoint origin = list.GetScreenOrigin();
                    Click(YPoint{origin.x + row.left + 20, origin.y + (row.top + row.bottom) / 2});
                }
                YButton* close = index >= 0 ? dialog->GetOkButton() : dialog->GetCancelButton();
                const YPoint at = close->GetScreenOrigin();
                const YSize size = close->GetCurrentSize();
                Click(YPoint{at.x + size.width / 2, at.y + size.height / 2});
                if (dynamic_cast<YFileDialog*>(system->GetForegroundControl()) == dialog)
                    dialog->Close(0);
            });
    }
    // Notes the next error box's caption and text and closes it with Enter.
    void AnswerErrorBox(std::string& shown)
    {
        Later(
            [this, &shown]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                if (box == nullptr)
                    return;
                shown = Ascii(box->GetCaption()) + ": " +
                        Ascii(box->GetInfoStatic()->GetContent().GetText());
                backend->KeyDown(ywin::VK_RETURN);
                backend->KeyUp(ywin::VK_RETURN);
            });
    }
    void TypeAndEnter(YEdit& edit, const std::string& text)
    {
        const YPoint at = edit.GetScreenOrigin();
        Click(YPoint{at.x + 5, at.y + edit.GetCurrentSize().height / 2});
        backend->KeyDown(ywin::VK_CONTROL);
        backend->KeyDown('A');
        backend->KeyUp('A');
        backend->KeyUp(ywin::VK_CONTROL);
        for (char c : text)
            backend->Char(static_cast<char16_t>(c));
        backend->KeyDown(ywin::VK_RETURN);
        backend->KeyUp(ywin::VK_RETURN);
        Settle();
    }

    TestFolder folder;
};

// The "Advanced" button opens the window; a second opening leaves only the new one.
TEST_F(AdvancedWindowTest, OpeningAgainReplacesTheWindow)
{
    YSignalGeneratorEditorAdvanced& first = Open();
    EXPECT_TRUE(first.IsWindowShown());
    const YLivenessToken alive = first.GetLivenessToken();
    editor->OpenAdvancedEditor(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_FALSE(alive.IsAlive());
    ASSERT_NE(editor->GetAdvancedWindow(), nullptr);
    EXPECT_TRUE(editor->GetAdvancedWindow()->IsWindowShown());
}

// "Skew" recomputes the generator and tells the transformations; "Depth" only recomputes;
// harmonic 5's trackers reach the editor's level and phase events with index 3 at once.
TEST_F(AdvancedWindowTest, TrackersReachTheEditorsEvents)
{
    YSignalGeneratorEditorAdvanced& advanced = Open();
    const float before = generator.Waveform[1500];
    Step(*FindControl(advanced, "Skew"));
    EXPECT_GT(generator.Skew, 0.0);
    EXPECT_NE(generator.Waveform[1500], before);
    const std::string skew = log.Take();
    EXPECT_NE(skew.find("transformations"), std::string::npos) << skew;
    EXPECT_NE(skew.find("change"), std::string::npos) << skew;

    advanced.LoadCustomSampleFrom(
        YString::FromAnsi(WriteWav("sample.wav", std::vector<float>(3000, 0.5f)).c_str()));
    SettleAndDispatch();
    log.Take();
    Step(*advanced.GetDepthTracker());
    EXPECT_GT(generator.CustomSampleDepth, 0.0);
    EXPECT_EQ(log.Take(), "change");

    Step(*FindControl(advanced, "5"));
    EXPECT_GT(generator.Harmonic[3], 0.0);
    EXPECT_EQ(log.Take(), "shapelevel:3!");
    Step(*FindControl(advanced, "5phase"));
    EXPECT_GT(generator.HarmonicPhase[3], 0.0);
    EXPECT_EQ(log.Take(), "shapephase:3!");
}

// The depth waits for a sample; a loaded WAV becomes the custom table, the first channel
// sampled at i * length / 8192 and divided by its peak; a file no reader takes is shown in
// the error box and changes nothing.
TEST_F(AdvancedWindowTest, CustomSampleLoadsFromAFileAndReportsFailures)
{
    YSignalGeneratorEditorAdvanced& advanced = Open();
    EXPECT_FALSE(advanced.GetDepthTracker()->IsEnabledInTree());
    std::vector<float> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(0.013 * double(i)) + 0.1 * std::cos(0.31 * double(i)));
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    advanced.LoadCustomSampleFrom(YString::FromAnsi(WriteWav("sample.wav", samples).c_str()));
    SettleAndDispatch();
    EXPECT_TRUE(advanced.GetDepthTracker()->IsEnabledInTree());
    EXPECT_EQ(generator.CustomSampleEnabled, 1);
    for (int32_t i = 0; i < 8192; i += 37)
    {
        const size_t k = size_t(int64_t(i) * int64_t(samples.size()) / 8192);
        EXPECT_NEAR(generator.CustomSample[i], samples[k] / peak, 1e-5) << i;
    }
    EXPECT_EQ(log.Take(), "change");

    std::vector<float> kept(generator.CustomSample, generator.CustomSample + 8192);
    folder.Write("sample.xyz", "not audio at all");
    std::string shown;
    AnswerErrorBox(shown);
    advanced.LoadCustomSampleFrom(YString::FromAnsi(folder.Path("sample.xyz").c_str()));
    SettleAndDispatch();
    EXPECT_EQ(shown, "Error: Unknown audio format " + folder.Path("sample.xyz") + ".");
    EXPECT_EQ(std::vector<float>(generator.CustomSample, generator.CustomSample + 8192), kept);
    EXPECT_EQ(log.Take(), "");

    // Without a file chooser the "Load" button asks nobody and changes nothing.
    const auto chooser = YSignalGeneratorEditorAdvanced::SetAudioFileChooser(nullptr);
    advanced.LoadCustomSample(YCaptionButtonClickParams{});
    SettleAndDispatch();
    YSignalGeneratorEditorAdvanced::SetAudioFileChooser(chooser);
    EXPECT_EQ(log.Take(), "");
}
} // namespace

namespace
{
// "Load" asks through the file dialog: the WAV picked there becomes the custom sample. The
// caption button's handler runs as its click runs it.
TEST_F(AdvancedWindowTest, TheLoadButtonTakesTheFilePickedInTheFileDialog)
{
    YSignalGeneratorEditorAdvanced& advanced = Open();
    std::vector<float> samples(4000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.8 * std::sin(0.02 * double(i)));
    WriteWav("picked.wav", samples);
    std::string title;
    PickInFileDialog("picked.wav", title);
    advanced.LoadCustomSample(YCaptionButtonClickParams{});
    SettleAndDispatch();
    EXPECT_EQ(title, "Load custom sample");
    EXPECT_EQ(generator.CustomSampleEnabled, 1);
    EXPECT_NEAR(generator.CustomSample[2048], samples[1000] / 0.8f, 1e-3);
    EXPECT_EQ(log.Take(), "change");
}

// The custom sample panel waits for a sample: its contents (the depth and its label) are
// disabled until one is loaded, while its caption's button, captioned "Load sample" in words,
// loads one when clicked.
TEST_F(AdvancedWindowTest, TheCustomSamplePanelWaitsForTheSampleItsLoadSampleButtonLoads)
{
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    YSignalGeneratorEditorAdvanced& advanced = Open();
    YControl* panel = FindControl(advanced, "CustomSample");
    YControl* label = FindControl(advanced, "DepthLabel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(label, nullptr);
    YCaptionButton* load = nullptr;
    for (YCaptionButton* button : panel->GetCaptionButtons())
        load = Ascii(button->name) == "Load" ? button : load;
    ASSERT_NE(load, nullptr);
    YButton* shownLoad = textured.GetSpecialCaptionButton(load);
    ASSERT_NE(shownLoad, nullptr);
    EXPECT_EQ(Ascii(shownLoad->GetContent().GetText()), "Load sample");

    YBitmap waiting;
    ShootForPeople(advanced, "advanced-custom-sample-waiting.png", &waiting);
    EXPECT_FALSE(advanced.GetDepthTracker()->IsEnabledInTree());
    EXPECT_FALSE(label->IsEnabledInTree());
    EXPECT_TRUE(shownLoad->IsEnabledInTree());
    const YRectangle button = InShot(*shownLoad);
    // Eleven characters of text take far more room, and light pixels, than an icon.
    EXPECT_GE(button.right - button.left + 1, 50);
    EXPECT_GE(CountPixels(waiting, button, IsLight), 40);

    std::vector<float> samples(4000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.8 * std::sin(0.02 * double(i)));
    // The file is chosen at once, as the file dialog would choose it.
    static std::string picked;
    picked = WriteWav("picked.wav", samples);
    const auto chooser = YSignalGeneratorEditorAdvanced::SetAudioFileChooser(
        [](YControl*, std::function<void(const YString& path)> chosen)
        { chosen(YString::FromAnsi(picked.c_str())); });
    const YPoint at = shownLoad->GetScreenOrigin();
    const YSize size = shownLoad->GetCurrentSize();
    Click(YPoint{at.x + size.width / 2, at.y + size.height / 2});
    SettleAndDispatch();
    YSignalGeneratorEditorAdvanced::SetAudioFileChooser(chooser);
    EXPECT_EQ(generator.CustomSampleEnabled, 1);
    EXPECT_TRUE(advanced.GetDepthTracker()->IsEnabledInTree());
    EXPECT_TRUE(label->IsEnabledInTree());
    YBitmap loaded;
    ShootForPeople(advanced, "advanced-custom-sample-loaded.png", &loaded);
    // The label was written dimmed, as a disabled control's, and is bright only now.
    EXPECT_GE(Brightest(loaded, InShot(*label)), Brightest(waiting, InShot(*label)) + 40);
}

// Every tracker of the shape and harmonics panels dragged far past one end, then the other,
// then alternately, with both transforms on: each stops at its bound and the period stays
// finite inside -1..1.
TEST_F(AdvancedWindowTest, TrackersDraggedPastTheirEndsGiveAFiniteWaveform)
{
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    generator.TransformEnable = 1;
    generator.AmplitudeTransformEnable = 1;
    YSignalGeneratorEditorAdvanced& advanced = Open();
    struct Setting
    {
        std::string name;
        double* field;
        double low, high;
    };
    std::vector<Setting> settings = {{"Phase", &generator.Phase, -1, 1},
                                     {"Skew", &generator.Skew, -1, 1},
                                     {"FullSkew", &generator.FullSkew, -1, 1},
                                     {"Halve", &generator.Halve, -1, 1}};
    for (int32_t k = 2; k <= 8; ++k)
    {
        settings.push_back({std::to_string(k), &generator.Harmonic[k - 2], -1, 1});
        settings.push_back({std::to_string(k) + "phase", &generator.HarmonicPhase[k - 2], 0, 1});
    }
    for (const int32_t way : {1, -1, 0, 2})
    {
        SCOPED_TRACE(way);
        for (size_t i = 0; i < settings.size(); ++i)
        {
            const Setting& setting = settings[i];
            YControl* tracker = FindControl(advanced, setting.name.c_str());
            ASSERT_NE(tracker, nullptr) << setting.name;
            const bool up = way == 1 || (way == 0 && i % 2 == 0) || (way == 2 && i % 2 == 1);
            DragPastEnd(*tracker, up);
            SettleAndDispatch();
            EXPECT_EQ(*setting.field, up ? setting.high : setting.low) << setting.name;
        }
        ExpectPeriodInsideUnit(generator);
    }
    ShootForPeople(advanced, "advanced-signal-generator-at-the-ends.png");
}

TEST_F(AdvancedWindowTest, TheWindowForPeople)
{
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    generator.Skew = 0.3;
    generator.Harmonic[1] = 0.5;
    YSignalGeneratorEditorAdvanced& advanced = Open();
    YBitmap picture;
    EXPECT_GE(ShootForPeople(advanced, "advanced-generator.png", &picture), 300);
    // Each tracker's fill ends where its value lies in -1..1.
    const struct
    {
        const char* tracker;
        double value;
    } shown[] = {{"Phase", 0.0}, {"Skew", 0.3}, {"2", 0.0}, {"3", 0.5}, {"4", 0.0}};
    for (const auto& s : shown)
    {
        YControl* tracker = FindControl(advanced, s.tracker);
        ASSERT_NE(tracker, nullptr) << s.tracker;
        EXPECT_NEAR(ShownTrackerFraction(picture, *tracker), (s.value + 1) / 2, 0.02) << s.tracker;
    }
}
} // namespace

namespace
{
// The custom shape's window edits the generator's envelope at once; after Cancel the
// envelope is back and so is the waveform the generator plays, as after OK the edit stays.
TEST_F(YSignalGeneratorEditorTest, CustomShapeWindowRecomputesAfterOkAndCancel)
{
    generator.EnvelopeDepth = 1.0;
    generator.Update();
    Make();
    YButton* customEdit = nullptr;
    for (YControl* child : FindControl(*editor, "Trackers")->GetChildren())
        if (Ascii(child->GetName()) == "edit" && customEdit == nullptr)
            customEdit = dynamic_cast<YButton*>(child);
    ASSERT_NE(customEdit, nullptr);
    std::vector<float> original(generator.Waveform, generator.Waveform + 8192);
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        log.Take();
        std::vector<float> edited;
        // The user's edit, from the loop once the button's handler has returned.
        Later(
            [&]
            {
                auto* shape = dynamic_cast<YEnvelopeEditor*>(system->GetForegroundControl());
                ASSERT_NE(shape, nullptr);
                EXPECT_EQ(Ascii(shape->GetName()), "signalenvelopeeditor");
                for (YEnvelope::Point* point : generator.Envelope.Points)
                    point->Y = 0.9 - 0.8 * point->X;
                shape->SendChange();
                SettleAndDispatch();
                edited.assign(generator.Waveform, generator.Waveform + 8192);
                (ok ? shape->GetOkButton() : shape->GetCancelButton())->Click();
            });
        // The button's handler, as its click runs it: it returns with the window shown.
        editor->OnEditCustomShape(YOnClickParams{});
        auto* shown = dynamic_cast<YEnvelopeEditor*>(system->GetForegroundControl());
        ASSERT_NE(shown, nullptr) << "the handler returned with the window open";
        EXPECT_TRUE(shown->IsModalDialog());
        EXPECT_TRUE(edited.empty()) << "the user has not edited yet";
        SettleAndDispatch();
        ASSERT_FALSE(edited.empty());
        EXPECT_NE(edited, original);
        const std::string events = log.Take();
        EXPECT_NE(events.find("customshape"), std::string::npos) << events;
        YSignalGenerator reference;
        reference.Assign(generator);
        reference.Lock = &reference.OwnLock;
        reference.Update();
        EXPECT_EQ(std::vector<float>(generator.Waveform, generator.Waveform + 8192),
                  std::vector<float>(reference.Waveform, reference.Waveform + 8192));
        EXPECT_EQ(std::vector<float>(generator.Waveform, generator.Waveform + 8192),
                  ok ? edited : original);
    }
}
} // namespace

namespace
{
// "Enabled" off on the shape transformation stores 0 and greys its graph while the button
// stays usable; on again enables the graph; each click reaches the editor's change.
TEST_F(AdvancedWindowTest, EnabledButtonsSwitchTheTransformations)
{
    generator.TransformEnable = 1;
    generator.AmplitudeTransformEnable = 0;
    YSignalGeneratorEditorAdvanced& advanced = Open();
    ASSERT_NE(advanced.GetTransform(0), nullptr);
    EXPECT_EQ(advanced.GetTransform(0)->GetGraph().GetEnvelope(), &generator.Transform);
    EXPECT_TRUE(advanced.GetTransform(0)->GetGraphEditor()->IsEnabled());
    EXPECT_FALSE(advanced.GetTransform(1)->GetGraphEditor()->IsEnabled());
    YCaptionButton* enabled = advanced.GetEnabledButton(0);
    for (bool on : {false, true})
    {
        enabled->State() = on;
        YCaptionButtonClickParams click;
        click.sender = advanced.GetTransform(0);
        click.button = enabled;
        enabled->onClick.Fire(click);
        SettleAndDispatch();
        EXPECT_EQ(generator.TransformEnable, on ? 1 : 0);
        EXPECT_EQ(advanced.GetTransform(0)->GetGraphEditor()->IsEnabled(), on);
        EXPECT_TRUE(advanced.GetTransform(0)->IsEnabled());
        EXPECT_TRUE((enabled->flags & YCaptionButton::Enabled) != 0);
        EXPECT_EQ(log.Take(), "change");
    }
    EXPECT_EQ(generator.AmplitudeTransformEnable, 0);
}
} // namespace

namespace
{
// The harmonics generator window over the editor's generator, opened by its handler.
class HarmonicsGeneratorTest : public AdvancedWindowTest
{
protected:
    YSignalGeneratorEditorHarmonicsGenerator& OpenGenerator(int32_t kind = 0)
    {
        Make(kind);
        editor->OpenHarmonicsGenerator(YOnClickParams{});
        SettleAndDispatch();
        YSignalGeneratorEditorHarmonicsGenerator* shown = editor->GetHarmonicsGeneratorWindow();
        EXPECT_NE(shown, nullptr);
        log.Take();
        return *shown;
    }
    // 2.5 s of a 220 Hz tone with its second and third harmonics.
    std::string WriteTone()
    {
        std::vector<float> samples(110250);
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const double t = 2.0 * M_PI * 220.0 * double(i) / 44100.0;
            samples[i] = float(0.5 * std::sin(t) + 0.25 * std::sin(2 * t) + 0.1 * std::sin(3 * t));
        }
        return WriteWav("tone.wav", samples);
    }
    // A click on a control of the window, which stands on the screen on its own.
    void ClickInWindow(YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        const YPoint origin = control.GetScreenOrigin();
        Click(YPoint{origin.x + size.width / 2, origin.y + size.height / 2});
        SettleAndDispatch();
    }
    static std::vector<float> Magnitudes(const YSignalGenerator& g)
    {
        return std::vector<float>(g.Magnitudes, g.Magnitudes + YSignalGenerator::HarmonicCount);
    }
};

// The editor's kind chooses the control of every parameter, in the order of the panels; a
// second opening leaves only the new window.
TEST_F(HarmonicsGeneratorTest, TheKindChoosesTheControlsAndOpeningAgainReplacesTheWindow)
{
    const char* names[] = {"Harmonicity", "Slope", "Fullness", "FundamentalMinimum", "Sharpen",
                           "Noise",       "Clean", "Compress", "Harmonize",          "SampleRatio"};
    const struct
    {
        int32_t kind;
        const char* shown;
    } kinds[] = {{0, "tracker"}, {1, "knob"}, {2, "value button"}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.shown);
        YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator(k.kind);
        ASSERT_EQ(window.GetParameterCount(), 10);
        for (int32_t i = 0; i < 10; ++i)
        {
            YControl* control = window.GetParameterControl(i);
            EXPECT_EQ(Ascii(control->GetName()), names[i]);
            const bool knob = dynamic_cast<YKnob*>(control) != nullptr;
            const bool tracker = dynamic_cast<YTracker*>(control) != nullptr;
            const bool button = dynamic_cast<YValueButton*>(control) != nullptr;
            EXPECT_EQ(knob, k.kind == 1) << names[i];
            EXPECT_EQ(tracker, k.kind == 0) << names[i];
            EXPECT_EQ(button, k.kind == 2) << names[i];
        }
        EXPECT_EQ(Ascii(window.GetCaption()), "Harmonics generator");
    }
    YSignalGeneratorEditorHarmonicsGenerator& first = OpenGenerator();
    const YLivenessToken alive = first.GetLivenessToken();
    editor->OpenHarmonicsGenerator(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_FALSE(alive.IsAlive());
    ASSERT_NE(editor->GetHarmonicsGeneratorWindow(), nullptr);
    EXPECT_TRUE(editor->GetHarmonicsGeneratorWindow()->IsWindowShown());
}

// "Random seed" stores the successive states of the 64-bit seed sequence and recomputes the
// harmonics and the waveform each time; a parameter's step recomputes and also reaches the
// editor's harmonics-generator event.
TEST_F(HarmonicsGeneratorTest, RandomSeedStoresSuccessiveSeedStatesAndEveryChangeRecomputes)
{
    generator.Mode = YSignalGeneratorModeHarmonics;
    generator.Update();
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    const uint64_t start = 0x0123456789ABCDEFull;
    YProcessRandomStates::SetStates(YProcessRandomStates::State(), start);
    const uint64_t first = start * 214013u + 2531011u;
    const uint64_t second = first * 214013u + 2531011u;
    std::vector<float> before = Magnitudes(generator);
    for (uint64_t expected : {first, second})
    {
        ClickInWindow(*window.GetSeedButton());
        EXPECT_EQ(generator.Seed, expected);
        const std::vector<float> now = Magnitudes(generator);
        EXPECT_NE(now, before);
        before = now;
        EXPECT_EQ(Ascii(window.GetLog()->GetText()), "Sample not loaded or too short.");
        EXPECT_EQ(log.Take(), "change");
    }
    const std::vector<float> wave(generator.Waveform, generator.Waveform + 8192);
    Step(*window.GetParameterControl(1)); // "Slope"
    EXPECT_GT(generator.Slope, -0.5);
    EXPECT_NE(Magnitudes(generator), before);
    EXPECT_NE(std::vector<float>(generator.Waveform, generator.Waveform + 8192), wave);
    const std::string events = log.Take();
    EXPECT_NE(events.find("harmonicsgenerator"), std::string::npos) << events;
    EXPECT_NE(events.find("change"), std::string::npos) << events;
}

// "Load file" analyses the chosen file: its path is kept, the report names the pitch, the
// period graph shows the period; dragging the position line moves "SamplePosition" and
// analyses there; a file no reader takes is shown in the error box and keeps the path.
TEST_F(HarmonicsGeneratorTest, LoadFileAnalysesTheSampleAndThePositionLineMovesTheAnalysis)
{
    static std::string chosen;
    chosen = WriteTone();
    const auto previous = YSignalGeneratorEditorHarmonicsGenerator::SetAudioFileChooser(
        [](YControl*, std::function<void(const YString& path)> picked)
        { picked(YString::FromAnsi(chosen.c_str())); });
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    ClickInWindow(*window.GetFileButton());
    EXPECT_EQ(Ascii(generator.SampleFilePath), chosen);
    EXPECT_EQ(generator.Sample.GetLength(), 110250);
    const std::string report = Ascii(window.GetLog()->GetText());
    EXPECT_EQ(report.rfind("Sample analyzed successfuly.\nDetected pitch 2", 0), 0u) << report;
    EXPECT_EQ(window.GetPeriodImage().audio, &generator.SamplePeriod);
    EXPECT_GT(generator.SamplePeriod.GetLength(), 0);
    // The tone's first three harmonics, the strongest first, as analysed.
    EXPECT_GT(generator.Magnitudes[0], generator.Magnitudes[1]);
    EXPECT_GT(generator.Magnitudes[1], generator.Magnitudes[2]);
    EXPECT_GT(generator.Magnitudes[2], 10 * generator.Magnitudes[5]);

    YGraphEditor& graph = *window.GetSampleGraph();
    const YRectangle plot = graph.GetPlotArea();
    const int32_t line =
        plot.left + int32_t(std::lround(generator.SamplePosition * (plot.Width() - 1)));
    log.Take();
    const YPoint origin = graph.GetScreenOrigin();
    const YPoint press{origin.x + line, origin.y + (plot.top + plot.bottom) / 2};
    Press(press);
    MoveTo(YPoint{press.x + 40, press.y});
    Release();
    SettleAndDispatch();
    EXPECT_GT(generator.SamplePosition, 0.2 + 30.0 / plot.Width());
    EXPECT_NE(log.Take().find("change"), std::string::npos);

    folder.Write("noise.xyz", "not audio at all");
    chosen = folder.Path("noise.xyz");
    std::string shown;
    AnswerErrorBox(shown);
    window.AnalyseAudioFile(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_EQ(shown, "Error: Unknown audio format " + chosen + ".");
    EXPECT_EQ(Ascii(generator.SampleFilePath), folder.Path("tone.wav"));
    YSignalGeneratorEditorHarmonicsGenerator::SetAudioFileChooser(previous);
}

// While the waveform is read on another thread, as the audio thread reads it, a user types odd
// texts into every parameter of the harmonics generator: zero, negative, huge numbers and
// letters. Each parameter stays in its range, the harmonics and every waveform read stay
// finite, and the window shows what the parameters hold.
TEST_F(HarmonicsGeneratorTest, OddTextsTypedWhileTheWaveformIsReadKeepItFinite)
{
    // In the installed style where it is built, so that the picture reads as a user sees it.
    if (LoadInstalledStyle(textured))
        window.SetStyle(&textured);
    YInstallDialogHooks();
    YLock lock;
    generator.Lock = &lock;
    generator.Mode = YSignalGeneratorModeHarmonics;
    generator.Update();
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> reads{0};
    std::atomic<int64_t> spoilt{0};
    std::thread audio(
        [&]
        {
            while (!stop.load())
            {
                if (lock.Acquire(0) == 0)
                {
                    bool finite = true;
                    for (float v : generator.Waveform)
                        finite = finite && std::isfinite(v);
                    lock.Release();
                    ++reads;
                    spoilt += finite ? 0 : 1;
                }
                std::this_thread::yield();
            }
        });
    const TextEntryInput input{backend, system,
                               [this](std::function<void()> call) { Later(std::move(call)); },
                               [this] { SettleAndDispatch(); }};
    const char* const texts[] = {"0", "-5", "-99999999", "99999999", "1e30", "abc", "", "3x"};
    for (int32_t i = 0; i < window.GetParameterCount(); ++i)
    {
        auto& control = dynamic_cast<YControlValue&>(*window.GetParameterControl(i));
        ASSERT_NE(control.GetValue(), nullptr);
        for (const char* text : texts)
        {
            SCOPED_TRACE(Ascii(control.GetName()) + " typed \"" + text + "\"");
            const YPoint origin = control.GetScreenOrigin();
            const YSize size = control.GetCurrentSize();
            ASSERT_TRUE(TypeIntoTextEntry(
                input, YPoint{origin.x + size.width / 4, origin.y + size.height / 2}, text));
            const double position = control.GetValue()->Get01();
            EXPECT_GE(position, 0.0);
            EXPECT_LE(position, 1.0);
            // Numbers beyond the range give its ends.
            const std::string t = text;
            const double expected = t == "-99999999" ? 0.0 : t == "99999999" ? 1.0 : position;
            EXPECT_EQ(position, expected);
            EXPECT_EQ(Ascii(control.GetContent().GetText()),
                      Ascii(control.GetValue()->GetDisplayText()));
            for (float m : Magnitudes(generator))
                ASSERT_TRUE(std::isfinite(m));
        }
    }
    stop = true;
    audio.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(spoilt.load(), 0);
    ShootForPeople(window, "signal-generator-harmonics-after-odd-texts.png");
    generator.Lock = nullptr;
    YControlValue::SetTextEntryHook(nullptr);
    YEdit::SetErrorHook(nullptr);
    YControl::SetQuestionHook(nullptr);
}

// "Load file" asks through the file dialog, titled for the analysis.
TEST_F(HarmonicsGeneratorTest, LoadFileTakesTheFilePickedInTheFileDialog)
{
    const std::string tone = WriteTone();
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    std::string title;
    PickInFileDialog("tone.wav", title);
    // The button's handler, as its click runs it (the click itself is in the test above).
    window.AnalyseAudioFile(YOnClickParams{});
    SettleAndDispatch();
    EXPECT_EQ(title, "Analyse audio file");
    EXPECT_EQ(Ascii(generator.SampleFilePath), tone);
    EXPECT_EQ(generator.Sample.GetLength(), 110250);
}

// A stored path is reloaded when the window opens on a generator without a sample; a
// missing file and a named pipe (which would never end a read) open the window at once,
// with no message and no sample.
TEST_F(HarmonicsGeneratorTest, OpeningReloadsOnlyARegularFileAndSilently)
{
    const std::string pipe = folder.Path("pipe.wav");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct
    {
        const char* name;
        std::string path;
        bool loads;
    } cases[] = {{"missing", folder.Path("missing.wav"), false},
                 {"pipe", pipe, false},
                 {"regular", WriteTone(), true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        generator.Sample.Create(0, 44100.0, 0, true);
        generator.SampleFilePath = YString::FromAnsi(c.path.c_str());
        YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
        EXPECT_EQ(dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl()), nullptr);
        EXPECT_EQ(generator.Sample.GetLength() > 0, c.loads);
        EXPECT_EQ(window.GetSampleImage().audio, c.loads ? &generator.Sample : nullptr);
        EXPECT_EQ(Ascii(generator.SampleFilePath), c.path);
    }
}

// Every parameter dragged far past either end of its tracker, all one way, then alternately:
// each stops at its bound, and the harmonics give a finite period inside -1..1.
TEST_F(HarmonicsGeneratorTest, ParametersDraggedPastTheirEndsGiveAFiniteWaveform)
{
    struct Bounds
    {
        double YSignalGenerator::*field;
        double YSignalGenerator::PostProcessSettings::*post;
        double low, high;
    };
    using G = YSignalGenerator;
    using P = YSignalGenerator::PostProcessSettings;
    const Bounds bounds[] = {
        {&G::Harmonicity, nullptr, -1, 1}, {&G::Slope, nullptr, -1, 1},
        {&G::Fullness, nullptr, 0, 1},     {&G::FundamentalMinimum, nullptr, 0, 1},
        {nullptr, &P::Sharpen, -1, 1},     {nullptr, &P::Noise, 0, 1},
        {nullptr, &P::Clean, 0, 1},        {nullptr, &P::Compress, 0, 1},
        {nullptr, &P::Harmonize, 0, 1},    {&G::SampleRatio, nullptr, 0, 1}};
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    generator.Mode = YSignalGeneratorModeHarmonics;
    generator.Update();
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    ASSERT_EQ(window.GetParameterCount(), 10);
    auto value = [&](const Bounds& b)
    { return b.field != nullptr ? generator.*(b.field) : generator.PostProcess.*(b.post); };
    struct Way
    {
        const char* name;
        bool up[2]; // for even and odd parameters
    };
    for (const Way way : {Way{"all up", {true, true}}, Way{"all down", {false, false}},
                          Way{"alternately", {true, false}}, Way{"the other way", {false, true}}})
    {
        SCOPED_TRACE(way.name);
        for (int32_t i = 0; i < 10; ++i)
        {
            const bool up = way.up[i % 2];
            DragPastEnd(*window.GetParameterControl(i), up);
            SettleAndDispatch();
            EXPECT_EQ(value(bounds[i]), up ? bounds[i].high : bounds[i].low) << "parameter " << i;
        }
        ExpectPeriodInsideUnit(generator);
        for (const float m : Magnitudes(generator))
            EXPECT_TRUE(std::isfinite(m));
    }
    ShootForPeople(window, "harmonics-generator-at-the-ends.png");
}

// The position line dragged past either end of the sample graph, and past the window, stops
// at the sample's start or end; each analysis there gives finite harmonics and a period
// inside the unit range.
TEST_F(HarmonicsGeneratorTest, ThePositionLineDraggedPastTheGraphsEndsStopsAtTheSamplesEnds)
{
    generator.SampleFilePath = YString::FromAnsi(WriteTone().c_str());
    generator.SampleRatio = 1.0;
    const bool styled = UseInstalledStyle();
    YSignalGeneratorEditorHarmonicsGenerator& window = OpenGenerator();
    window.Regenerate(YOnNotifyParams{});
    SettleAndDispatch();
    ASSERT_EQ(generator.Sample.GetLength(), 110250);
    YGraphEditor& graph = *window.GetSampleGraph();
    const YRectangle plot = graph.GetPlotArea();
    const YPoint origin = graph.GetScreenOrigin();
    struct Case
    {
        const char* what;
        int32_t beyond; // pixels past the plot's edge, negative to the left
        double position;
    };
    const Case cases[] = {{"just past the right end", 5, 1.0},
                          {"far past the left end", -900, 0.0},
                          {"far past the right end", 3000, 1.0},
                          {"just past the left end", -1, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int32_t line =
            plot.left + int32_t(std::lround(generator.SamplePosition * (plot.Width() - 1)));
        const int32_t row = origin.y + (plot.top + plot.bottom) / 2;
        Press(YPoint{origin.x + line, row});
        const int32_t edge = c.beyond < 0 ? plot.left : plot.right;
        MoveTo(YPoint{origin.x + (line + edge) / 2, row});
        MoveTo(YPoint{origin.x + edge + c.beyond, row});
        Release();
        SettleAndDispatch();
        EXPECT_EQ(generator.SamplePosition, c.position);
        ExpectPeriodInsideUnit(generator);
        for (const float m : Magnitudes(generator))
            EXPECT_TRUE(std::isfinite(m));
    }
    if (styled)
        ShootForPeople(window, "harmonics-generator-position-at-the-end.png");
}

TEST_F(HarmonicsGeneratorTest, TheWindowForPeople)
{
    if (!UseInstalledStyle())
        GTEST_SKIP() << "the installed style is not built";
    generator.SampleFilePath = YString::FromAnsi(WriteTone().c_str());
    YSignalGeneratorEditorHarmonicsGenerator& shown = OpenGenerator();
    shown.Regenerate(YOnNotifyParams{});
    YBitmap picture;
    EXPECT_GE(ShootForPeople(shown, "harmonics-generator.png", &picture), 500);
    // Each tracker's fill ends where its value lies in the parameter's range.
    const struct
    {
        const char* tracker;
        double value, low, high;
    } trackers[] = {{"Harmonicity", generator.Harmonicity, -1, 1},
                    {"Slope", generator.Slope, -1, 1},
                    {"Fullness", generator.Fullness, 0, 1},
                    {"FundamentalMinimum", generator.FundamentalMinimum, 0, 1},
                    {"Sharpen", generator.PostProcess.Sharpen, -1, 1},
                    {"SampleRatio", generator.SampleRatio, 0, 1}};
    for (const auto& t : trackers)
    {
        YControl* tracker = FindControl(shown, t.tracker);
        ASSERT_NE(tracker, nullptr) << t.tracker;
        EXPECT_NEAR(ShownTrackerFraction(picture, *tracker), (t.value - t.low) / (t.high - t.low),
                    0.02)
            << t.tracker;
    }
    // The analysis's report is written in the log, in light text.
    auto* log = dynamic_cast<YEdit*>(FindControl(shown, "Log"));
    ASSERT_NE(log, nullptr);
    const std::string report = Ascii(log->GetText());
    EXPECT_EQ(report.rfind("Sample analyzed successfuly.\nDetected pitch 220", 0), 0u) << report;
    EXPECT_GE(CountPixels(picture, InShot(*log), IsLight), 100);
}
} // namespace
