// The product's editor as a user meets it: opened as a host opens it, driven through its own
// controls and menus, rebuilt and reopened, with pictures of what the user sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "editor/plugin/YControllerEditor.h"
#include "editor/plugin/YMultiParameterEditor.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "gui/controls/YViewer.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/help/YContextHelp.h"
#include "gui/help/YGenerateDocumentation.h"
#include "gui/help/YViewerWindow.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/shapes/YEnvelopeGraph.h"
#include "gui/state/YControlState.h"
#include "gui/stml/YSTML.h"
#include "presets/YPresetGUI.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/help/ShownHelpWindow.h"
#include "tests/presets/PresetWindowTestSupport.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

// The shell's editor over the equalizer with the hooks a host's process has: the text entry
// and message dialogs, the windows' state files, and the presets' bars, menus and windows.
class EditorAsUser : public ShellEditorTest
{
protected:
    EditorAsUser() : m_previousPresetGUI(YSetPresetGUIHook(nullptr))
    {
        YInstallDialogHooks();
        YInstallStateFiles();
        YInstallPresetGUI();
    }
    ~EditorAsUser() override { YSetPresetGUIHook(m_previousPresetGUI); }

    YGraphEditor& Graph() const
    {
        auto* graph = dynamic_cast<YGraphEditor*>(FindNamed(Editor(), "Graph"));
        EXPECT_NE(graph, nullptr);
        return *graph;
    }
    // The texts of the labels of the graph's right axis, lowest first.
    std::vector<std::string> RightAxisLabels() const
    {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<YAxisRendererList*>(Graph().rightRenderer);
        if (list == nullptr)
            return texts;
        for (const YAxisRendererLabel* label : list->labels)
            texts.push_back(ShownOf(label->content));
        return texts;
    }
    // The equalizer behind the shown contents.
    YEqualizerEditorContents& Contents() const
    {
        YEqualizerEditorContents* contents = YEqualizerEditorContents::Of(&Graph());
        EXPECT_NE(contents, nullptr);
        return *contents;
    }
    YEqualizerBase& Model() const { return Contents().GetEffect().equalizer; }
    // The screen point where the graph shows a band's point.
    YPoint BandOnScreen(int32_t band) const
    {
        const YEqualizerBandGraph& graph = Contents().GetGraphs().bands;
        const YEqualizerBase::BandPoint& point = *Model().bands[band];
        const YPoint origin = Graph().GetOrigin();
        const YPoint window = Editor()->GetPosition();
        return YPoint{window.x + origin.x + YGraphPixel::Clamp(graph.mapping.ToPixelX(point.x)),
                      window.y + origin.y + YGraphPixel::Clamp(graph.mapping.ToPixelY(point.y))};
    }
    // A drag of the band's point straight up or down.
    void DragBandBy(int32_t band, int32_t dy)
    {
        const YPoint from = BandOnScreen(band);
        DragAlong(from, YPoint{from.x, from.y + dy}, 4);
    }
    // The button the style shows for the editor's caption button of that name.
    YButton* ShownCaptionButton(const char* name) const
    {
        for (YCaptionButton* button : Editor()->GetCaptionButtons())
            if (Ascii(button->name) == name)
                return FindShownCaptionButton(Editor(), button);
        return nullptr;
    }
    // The graph's pixels as last presented, row by row.
    std::vector<uint32_t> GraphPixels() const
    {
        const std::vector<uint32_t> all = EditorPixels();
        const int32_t width = Editor()->GetCurrentSize().width;
        const YPoint at = Graph().GetPositionInWindow();
        const YSize size = Graph().GetCurrentSize();
        std::vector<uint32_t> pixels;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
                pixels.push_back(all.at(size_t(y) * size_t(width) + size_t(x)));
        return pixels;
    }
    // The curve's level in dB at a log10 frequency, from the filters as they stand.
    double CurveAt(double x)
    {
        // The curve shows the filters that the processing last set up; the audio runs on a
        // thread of its own, as a host's does.
        std::thread audio([this] { Feed(0.1); });
        audio.join();
        backend->Advance(200);
        Run();
        YEqualizerCurveGraph& curve = Contents().GetGraphs().curve;
        EXPECT_TRUE(curve.TakeCopy());
        return curve.GetValue(x);
    }
    // Tab pressed until the window's focus is on the control of that name; false when the
    // ring comes round without it.
    bool TabTo(YControl& window, const char* name)
    {
        YControl* first = nullptr;
        for (;;)
        {
            Key(ywin::VK_TAB);
            YControl* focused = window.GetFocusedControl();
            if (focused == nullptr)
                return false;
            if (Ascii(focused->GetName()) == name)
                return true;
            if (focused == first)
                return false;
            if (first == nullptr)
                first = focused;
        }
    }
    // The panel that holds the buttons the style shows in the editor's own caption, or null.
    YControl* CaptionPanel() const
    {
        for (YControl* child : Editor()->GetChildren())
            if (Ascii(child->GetName()) == "CaptionPanel")
                return child;
        return nullptr;
    }
    // The buttons shown in the editor's caption, from left to right, each with its place in
    // the window and its size.
    std::vector<std::string> CaptionButtonsShown() const
    {
        std::vector<std::pair<int32_t, std::string>> shown;
        YControl* panel = CaptionPanel();
        if (panel == nullptr)
            return {"no caption"};
        for (YControl* child : panel->GetChildren())
        {
            if (!child->IsVisible())
                continue;
            const YPoint at = child->GetPositionInWindow();
            const YSize size = child->GetCurrentSize();
            shown.emplace_back(at.x, Ascii(child->GetName()) + " at " + std::to_string(at.x) + "," +
                                         std::to_string(at.y) + " " + std::to_string(size.width) +
                                         "x" + std::to_string(size.height));
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& button : shown)
            texts.push_back(button.second);
        return texts;
    }
    // The pixels of the editor's shown help button in the caption, row by row; empty when it
    // is not shown.
    std::vector<uint32_t> HelpButtonPixels() const
    {
        YControl* panel = CaptionPanel();
        YControl* help = panel != nullptr ? FindNamed(panel, "Help") : nullptr;
        if (help == nullptr || !help->IsVisible())
            return {};
        const std::vector<uint32_t> all = EditorPixels();
        const int32_t width = Editor()->GetCurrentSize().width;
        const YPoint at = help->GetPositionInWindow();
        const YSize size = help->GetCurrentSize();
        std::vector<uint32_t> pixels;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
                pixels.push_back(all.at(size_t(y) * size_t(width) + size_t(x)));
        return pixels;
    }
    // The editor's settings stored as a preset (without the name dialog) and written into the
    // presets file as that many copies in each folder, named after the folder and numbered
    // from 0; false when nothing could be stored.
    bool WritePresetFolders(const std::vector<std::pair<const char*, int32_t>>& folders)
    {
        YPresetGUIHook* gui = YSetPresetGUIHook(nullptr);
        const bool stored = shell->presetManager.AddPresetFromMenu();
        YSetPresetGUIHook(gui);
        const YString path = YGetPresetFilePath(shell->presetManager);
        YXMLItem tree;
        if (!stored || (tree.LoadFromFile(path), tree.GetSubItemCount() != 1))
            return false;
        YXMLItem* preset = tree.GetSubItem(0);
        for (const auto& [name, count] : folders)
        {
            YXMLItem* folder = tree.AddSubItem(YString("Directory"));
            folder->SetAttribute(YString("Name"), YString::FromAnsi(name));
            for (int32_t i = 0; i < count; ++i)
            {
                YXMLItem* copy = folder->AddSubItem(preset->GetName());
                copy->Assign(*preset);
                copy->SetAttribute(YString("name"),
                                   YString::FromAnsi((name + std::to_string(i)).c_str()));
            }
        }
        YXMLItem::DeleteItem(preset);
        tree.SaveToFile(path, false, YString("utf-8"));
        return true;
    }
    // Clicks the caption's Presets button; the preset window it shows, or null.
    YPresetWindow* OpenPresetWindow()
    {
        ClickOn(*ShownCaptionButton("presetbutton"));
        for (YWindow* owned : Editor()->GetOwnedWindows())
        {
            auto* window = dynamic_cast<YPresetWindow*>(owned);
            if (window != nullptr && window->IsWindowShown())
                return window;
        }
        return nullptr;
    }

    // The plug-in's state as the VST 2.4 adapter hands it to a host: the "settings" tree,
    // compressed; empty when the save failed.
    std::vector<unsigned char> HostSavesState()
    {
        YXMLItem tree("settings");
        if (!shell->SaveState(tree))
            return {};
        YMemoryStream stream;
        tree.WriteCompressed(stream, YString("utf-8"));
        const YSharedMemoryBlock block = stream.GetSharedBuffer();
        const auto* bytes = static_cast<const unsigned char*>(block.GetData());
        return std::vector<unsigned char>(bytes, bytes + stream.GetSize());
    }
    // A state handed back by the host, read as the VST 2.4 adapter reads it; whether the
    // plug-in took it.
    bool HostLoadsState(std::vector<unsigned char> state)
    {
        YMemoryStream stream;
        stream.Attach(state.data(), static_cast<int32_t>(state.size()));
        YXMLItem tree;
        tree.ReadCompressed(stream);
        return shell->LoadState(tree);
    }
    // The host parameter of the fifth band's gain.
    int32_t FifthBandGain() const
    {
        return shell->FindParameterByID(YString("Equalizer band 5 - Gain 5"));
    }
    // The last value of the parameter that the host was sent, or NaN when none.
    double LastSentToHost(int32_t index) const
    {
        for (auto it = host.automation.rbegin(); it != host.automation.rend(); ++it)
            if (it->first == index)
                return it->second;
        return std::nan("");
    }

    // What the user finds on visiting a slot: the fifth band's gain, and what the host reads
    // of it (NaN: not checked); the host is told the value it reads.
    struct SlotVisit
    {
        int32_t slot;
        double gain;
        double host;
    };
    void ExpectSlotVisits(const std::vector<SlotVisit>& visits)
    {
        const int32_t gain = FifthBandGain();
        for (const SlotVisit& visit : visits)
        {
            SCOPED_TRACE(visit.slot);
            host.automation.clear();
            ClickSlot(visit.slot);
            ASSERT_EQ(shell->currentSlot, visit.slot);
            EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), visit.slot);
            EXPECT_NEAR(Model().bands[4]->y, visit.gain, 1e-9);
            if (!std::isnan(visit.host))
            {
                EXPECT_NEAR(shell->GetParameter(gain), visit.host, 1e-12);
            }
            EXPECT_EQ(LastSentToHost(gain), shell->GetParameter(gain)) << "the host is told";
        }
    }
    // The curve once the processing has glided to the bands as they stand: a change of gain
    // reaches the filters over a ramp of some blocks.
    double SettledCurveAt(double x)
    {
        CurveAt(x);
        return CurveAt(x);
    }
    // The button the style shows for a caption button of the Bands panel.
    YButton* BandsPanelButton(const char* name) const
    {
        YControl* panel = FindNamed(Editor(), "editors");
        if (panel == nullptr)
            return nullptr;
        for (YCaptionButton* button : panel->GetCaptionButtons())
            if (Ascii(button->name) == name)
                return FindShownCaptionButton(panel, button);
        return nullptr;
    }
    // What the host reads of every band's gain agrees with the model: the value 0..1 over
    // -24..24 dB and its text.
    void ExpectTheHostReadsTheGains()
    {
        for (int32_t b = 0; b < 8; ++b)
        {
            SCOPED_TRACE(b);
            const std::string id =
                "Equalizer band " + std::to_string(b + 1) + " - Gain " + std::to_string(b + 1);
            const int32_t index = shell->FindParameterByID(YString::FromAnsi(id.c_str()));
            ASSERT_GE(index, 0);
            const double y = Model().bands[b]->y;
            EXPECT_NEAR(shell->GetParameter(index), (y + 24.0) / 48.0, 1e-12);
            // "{+0.2} dB": a plus only above 1e-20, two decimals.
            char text[32];
            std::snprintf(text, sizeof text, "%s%.2f dB", y > 1e-20 ? "+" : "", y == 0 ? 0.0 : y);
            EXPECT_EQ(Ascii(shell->GetParameterValueName(index)), text);
        }
    }
    // A second instance of the plug-in in this process, its editor opened as a host opens it
    // and shown at that screen point, beside the first.
    std::unique_ptr<TestShell> OpenAnother(RecordingHostAdapter& itsHost,
                                           int32_t channelMode = YAudioPlugin::LeftRight)
    {
        // The screen holds the two side by side.
        Editor()->MoveToScreenPosition(YPoint{0, 100});
        const YPoint at{Editor()->GetCurrentSize().width + 20, 100};
        auto other = std::make_unique<TestShell>();
        const YSize size{560, 560};
        other->Initialize("Vellumbra", "Korvanta", &YEqualizerAudioEffectPluginInterface, &size);
        other->hostAdapter = &itsHost;
        other->SetHostSampleRate(44100);
        other->SetChannels(2, 2);
        other->requestedChannelMode = channelMode;
        other->InitProcessing();
        EXPECT_TRUE(other->OpenEditor());
        auto* editor = dynamic_cast<YAudioPlugin::YEditor*>(other->editorWindow);
        EXPECT_NE(editor, nullptr);
        if (editor == nullptr)
            return other;
        editor->SetStyle(&textured);
        other->ApplyEditorDefaultSize();
        other->SetEditorOpen(true);
        editor->ShowWindow();
        editor->MoveToScreenPosition(at);
        Run();
        return other;
    }
    static YAudioPlugin::YEditor& EditorOf(TestShell& plugin)
    {
        return *dynamic_cast<YAudioPlugin::YEditor*>(plugin.editorWindow);
    }
    static YEqualizerAudioEffectPlugin& EffectOf(TestShell& plugin)
    {
        auto* graph = dynamic_cast<YGraphEditor*>(FindNamed(&EditorOf(plugin), "Graph"));
        EXPECT_NE(graph, nullptr);
        return YEqualizerEditorContents::Of(graph)->GetEffect();
    }
    // The button of the analyzer's panel along the graph's top edge.
    static YControl& PlotButton(TestShell& plugin, const char* name)
    {
        YControl* graph = FindNamed(&EditorOf(plugin), "Graph");
        YControl* button = graph != nullptr ? FindNamed(graph, name) : nullptr;
        EXPECT_NE(button, nullptr) << name;
        return button != nullptr ? *button : *graph;
    }
    // The button of the control bar along the editor's bottom edge.
    static YControl& BarButtonOf(TestShell& plugin, const char* name)
    {
        YControl* button = FindNamed(YShellEditorFrame::Of(plugin)->GetBar(), name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Puts these bytes on the clipboard in the format of that name.
    static void PutOnClipboard(const char* format, const std::string& bytes)
    {
        YSharedMemoryBlock block = YClipboard::AllocateBlock(static_cast<int32_t>(bytes.size()));
        std::memcpy(block.GetData(), bytes.data(), bytes.size());
        YClipboard::SetData(YClipboard::RegisterFormat(YString::FromAnsi(format)), block);
    }

private:
    YPresetGUIHook* m_previousPresetGUI;
};

// The caption's channel-mode button shows the mode chosen from its menu, once the editor's
// timer has run, and after the editor is rebuilt for another editor mode.
TEST_F(EditorAsUser, TheChannelModeButtonShowsTheChosenMode)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto shown = [&]
    {
        YButton* button = FindShownCaptionButton(Editor(), Frame()->GetChannelModeButton());
        return button != nullptr ? ShownOf(button->GetContent()) : std::string("(not shown)");
    };
    const auto turnTimer = [&]
    {
        backend->Advance(200);
        Run();
    };
    ASSERT_EQ(shown(), "L+R");
    const struct
    {
        int32_t item;
        const char* caption;
    } picks[] = {{5, "M+S"}, {1, "L"}, {0, "L+R"}};
    for (const auto& pick : picks)
    {
        SCOPED_TRACE(pick.caption);
        ClickOn(*FindShownCaptionButton(Editor(), Frame()->GetChannelModeButton()));
        YMenu* menu = Frame()->GetCompanion().GetChannelModeMenu();
        ASSERT_NE(menu, nullptr);
        ClickItem(*menu, pick.item);
        turnTimer();
        EXPECT_EQ(shell->requestedChannelMode, pick.item);
        EXPECT_EQ(shown(), pick.caption);
        if (pick.item == 5)
            WriteArtefactOf(*Editor(), "editor-mid-side.png");
    }

    ChooseFromMainMenu(YKorvantaShellEditor::FirstEditorModeTag);
    turnTimer();
    EXPECT_EQ(shown(), "L+R") << "the rebuilt caption, not its placeholder";
}

// Choosing another editor mode rebuilds the editor's contents over a new analyzer display;
// its dB axis must carry the analyzer's range again, not the display's first one.
TEST_F(EditorAsUser, TheAnalyzerAxisShowsItsRangeAfterTheEditorModeIsChanged)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const std::vector<std::string> first = RightAxisLabels();
    ASSERT_FALSE(first.empty()) << "the analyzer labels the right axis";
    EXPECT_EQ(first.front(), "-60 dB") << "the analyzer's resolution";
    EXPECT_EQ(first.back(), "0 dB");
    EXPECT_EQ(Graph().rightYRange[0], -60.0);

    for (const int64_t mode : {int64_t{YKorvantaShellEditor::FirstEditorModeTag},
                               int64_t{YKorvantaShellEditor::FirstEditorModeTag + 1}})
    {
        SCOPED_TRACE(mode);
        // The old graph's token, not its address: a rebuilt graph may take the same memory.
        const YLivenessToken before = Graph().GetLivenessToken();
        ChooseFromMainMenu(mode);
        ASSERT_FALSE(before.IsAlive()) << "the contents were rebuilt";
        EXPECT_EQ(RightAxisLabels(), first);
        EXPECT_EQ(Graph().rightYRange[0], -60.0);
    }
    WriteArtefactOf(*Editor(), "editor-after-mode-change.png");
}

// The rebuilt editor looks as it did when it opened: the bar's buttons keep the style's
// width, the panels their heights, the editor its size, and the caption its buttons, the
// help button among them.
TEST_F(EditorAsUser, TheEditorKeepsItsLayoutAfterTheEditorModeIsChanged)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto layout = [&]
    {
        std::vector<std::string> shown;
        for (const char* name : {"upsampling", "AGC", "SetAGC", "presets", "AH", "Morph", "copy",
                                 "paste", "Graph", "editors", "multiparam0"})
        {
            YControl* control = FindNamed(Editor(), name);
            if (control == nullptr)
            {
                shown.push_back(std::string(name) + " missing");
                continue;
            }
            const YPoint at = control->GetPositionInWindow();
            const YSize size = control->GetCurrentSize();
            shown.push_back(std::string(name) + " at " + std::to_string(at.x) + "," +
                            std::to_string(at.y) + " " + std::to_string(size.width) + "x" +
                            std::to_string(size.height));
        }
        const YSize size = Editor()->GetCurrentSize();
        shown.push_back("editor " + std::to_string(size.width) + "x" + std::to_string(size.height));
        return shown;
    };
    const std::vector<std::string> first = layout();
    ASSERT_GT(Bar("AGC")->GetCurrentSize().width, Bar("AGC")->GetStoredMinimalSize().width)
        << "the style's width";
    const std::vector<std::string> firstCaption = CaptionButtonsShown();
    const std::vector<uint32_t> firstHelp = HelpButtonPixels();
    ASSERT_FALSE(firstHelp.empty()) << "the help button of a freshly opened editor";
    ASSERT_NE(std::count(firstHelp.begin(), firstHelp.end(), firstHelp.front()),
              std::ptrdiff_t(firstHelp.size()))
        << "the help button draws its \"?\"";
    WriteArtefactOf(*Editor(), "editor-before-mode-change.png");

    for (const int64_t mode : {int64_t{YKorvantaShellEditor::FirstEditorModeTag + 2},
                               int64_t{YKorvantaShellEditor::FirstEditorModeTag + 1}})
    {
        SCOPED_TRACE(mode);
        // The new bar may be made at the address the old one left: what shows the rebuild is
        // that the old one went.
        const YLivenessToken before = Bar("AGC")->GetLivenessToken();
        ChooseFromMainMenu(mode);
        ASSERT_FALSE(before.IsAlive()) << "the frame was rebuilt";
        ASSERT_NE(Bar("AGC"), nullptr) << "the rebuilt frame has its bar";
        EXPECT_FALSE(HelpButtonPixels().empty()) << "the rebuilt caption keeps its help button";
        if (mode == YKorvantaShellEditor::FirstEditorModeTag + 1)
        {
            EXPECT_EQ(layout(), first) << "the mode the editor opened in";
            EXPECT_EQ(CaptionButtonsShown(), firstCaption);
            EXPECT_EQ(HelpButtonPixels(), firstHelp) << "the help button's \"?\"";
        }
    }
    WriteArtefactOf(*Editor(), "editor-after-mode-change.png");
}

// The caption's "?" explains the editor as a whole: its help window lists the descriptions of
// the caption's commands, then the help of the parameter panel's controls and of the
// multiparameter strip, then that of the control bar's controls, the body's containers, the
// panel and the bar each being one group of the editor's help. Each part's help comes once;
// the parts of a control with help of its own (the graph's buttons) and the strips the editor
// leaves out of its documentation stay off the page.
TEST_F(EditorAsUser, TheCaptionHelpButtonShowsTheHelpOfTheWholeEditor)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    YControl* panel = CaptionPanel();
    YControl* help = panel != nullptr ? FindNamed(panel, "Help") : nullptr;
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsVisible());

    bool shown = false;
    YWindow* owner = nullptr;
    int32_t items = -1;
    std::function<void()> user = [&]
    {
        auto* window = dynamic_cast<YViewerWindow*>(system->GetForegroundControl());
        if (window == nullptr)
        {
            Later(user);
            return;
        }
        shown = true;
        owner = window->GetOwner();
        YContent content = window->GetViewer()->text->GetContent();
        items = content->document != nullptr ? content->document->GetItemCount() : -1;
        WriteArtefactOf(*window, "editor-caption-help.png");
        ClickOn(*window->GetButtonRow().okButton, false);
    };
    Later(user);
    ClickOn(*help, false);
    Run();
    ASSERT_TRUE(shown) << "the caption's help button brought no help";
    EXPECT_EQ(owner, Editor());

    // What the window showed, composed apart from it.
    YControl* helpControl = nullptr;
    const std::string text = Ascii(YComposeContextHelp(Editor(), helpControl));
    EXPECT_EQ(helpControl, Editor());
    YSTML reference;
    reference.SetText(YString::FromAnsi(text.c_str()));
    EXPECT_EQ(items, reference.GetItemCount());
    // The caption's commands come first, then the body's and the bar's controls, each in its
    // order and each once.
    ExpectEachOnceInOrder(
        text, {"<name>Presets button</name>", "<name><img icon=left> button</name>",
               "<name><img icon=right> button</name>", "<name>! button</name>", "<name>Mode</name>",
               "<name>Dry/wet</name>", "<name>Gain</name>", "<name>Soft saturation</name>",
               "<name>Equalizer shape graph</name>", "<name>Multiparameter button</name>",
               "<name>Set button</name>", "<name>A/B button</name>",
               "<name><img icon=clipboardcopy> button</name>",
               "<name><img icon=clipboardpaste> button</name>"});
    for (const char* part : {"<name>Areas button</name>", "<name><img icon=Pencil> button</name>"})
        EXPECT_EQ(text.find(part), std::string::npos) << part;
}

// The manual of the editor has one chapter for each part that the caption's help lists from
// the parameter panel and the multiparameter strip: the help groups add no chapter of their
// own, and the strips the editor leaves out of its documentation add none.
TEST_F(EditorAsUser, TheManualHasOneChapterForEachPartOfTheParameterPanel)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    std::filesystem::create_directories(folder.Path("manual"));
    YGenerateDocumentation(Editor(), YString::FromAnsi(folder.Path("manual/editor.htm").c_str()));
    std::ifstream in(folder.Path("manual/editor.htm"), std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(html.empty());
    // The manual, for a person to read.
    std::ofstream(ArtefactPath("editor-manual.htm"), std::ios::binary) << html;
    // Where chapters headed by the title start: a heading's text ends with it.
    auto headings = [&](const std::string& title)
    {
        std::vector<size_t> found;
        for (size_t at = html.find(title + "</h"); at != std::string::npos;
             at = html.find(title + "</h", at + 1))
            if (at > 0 && (html[at - 1] == '>' || html[at - 1] == '\n'))
                found.push_back(at);
        return found;
    };
    size_t last = 0;
    for (const char* title : {"Mode", "Dry/wet", "Gain", "Soft saturation", "Equalizer shape graph",
                              "Multiparameter button", "Set button", "A/B button"})
    {
        SCOPED_TRACE(title);
        const std::vector<size_t> found = headings(title);
        ASSERT_EQ(found.size(), 1u) << "one chapter";
        EXPECT_GT(found[0], last);
        last = found[0];
    }
    // The groups without help of their own get neither a chapter nor a picture.
    for (const char* name :
         {"PluginParametersContainer", "MainPluginParameters", "fillcontainer", "MultiParameters"})
        EXPECT_EQ(html.find(std::string("_") + name + ".png\""), std::string::npos) << name;
}

// Each slot keeps what was done in it: a band dragged in A, a preset loaded in B with the
// caption's arrow, and the editor shows each slot's bands again when the user comes back.
TEST_F(EditorAsUser, EachSlotKeepsItsBandsAcrossAPresetLoadedInAnother)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4;
    const double start = Model().bands[Band]->y;
    DragBandBy(Band, -40);
    const double lifted = Model().bands[Band]->y;
    ASSERT_GT(lifted, start + 1.0) << "the drag lifts the band";
    {
        // Stored as the test's own preparation, without the name dialog.
        YPresetGUIHook* gui = YSetPresetGUIHook(nullptr);
        const bool stored = shell->presetManager.AddPresetFromMenu();
        YSetPresetGUIHook(gui);
        ASSERT_TRUE(stored) << "the lifted band as a preset";
    }
    DragBandBy(Band, 80);
    const double lowered = Model().bands[Band]->y;
    ASSERT_LT(lowered, lifted - 1.0);
    Run();
    const std::vector<uint32_t> shownInA = GraphPixels();
    WriteArtefactOf(*Editor(), "editor-slot-a.png");

    ClickSlot(1);
    ASSERT_EQ(shell->currentSlot, 1);
    ASSERT_NE(ShownCaptionButton("presetnext"), nullptr);
    ClickOn(*ShownCaptionButton("presetnext"));
    EXPECT_NEAR(Model().bands[Band]->y, lifted, 1e-9) << "the preset loaded in B";
    EXPECT_NE(GraphPixels(), shownInA) << "the graph shows B's bands";
    WriteArtefactOf(*Editor(), "editor-slot-b-preset.png");

    const struct
    {
        int32_t slot;
        double gain;
    } visits[] = {{0, lowered}, {1, lifted}, {0, lowered}};
    for (const auto& visit : visits)
    {
        SCOPED_TRACE(visit.slot);
        ClickSlot(visit.slot);
        EXPECT_EQ(shell->currentSlot, visit.slot);
        EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), visit.slot);
        EXPECT_NEAR(Model().bands[Band]->y, visit.gain, 1e-9);
    }
    EXPECT_EQ(GraphPixels(), shownInA) << "A looks as it did when the user left it";
}

// The host saves the state after the user has dragged bands in two slots and loads it back
// later, with the editor still open and the user meanwhile in a third slot: the slot saved
// as current comes back live and shown in the selector and the graph, every slot keeps its
// own bands, and the host reads and is sent what the editor shows.
TEST_F(EditorAsUser, AStateSavedAfterSlotChangesComesBackIntoTheOpenEditor)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4;
    const int32_t gain = FifthBandGain();
    ASSERT_GE(gain, 0);
    const double start = Model().bands[Band]->y;
    DragBandBy(Band, -40);
    const double inA = Model().bands[Band]->y;
    const double hostInA = shell->GetParameter(gain);
    ClickSlot(2);
    DragBandBy(Band, 60);
    const double inC = Model().bands[Band]->y;
    const double hostInC = shell->GetParameter(gain);
    ASSERT_GT(inA, start + 1.0);
    ASSERT_LT(inC, start - 1.0);
    Run();
    const std::vector<uint32_t> shownInC = GraphPixels();
    const std::vector<unsigned char> state = HostSavesState();
    ASSERT_FALSE(state.empty());

    // The user goes on in F before the host brings the state back.
    ClickSlot(5);
    DragBandBy(Band, -80);
    ASSERT_GT(Model().bands[Band]->y, inA + 1.0);
    ASSERT_TRUE(HostLoadsState(state));
    backend->Advance(200);
    Run();
    EXPECT_EQ(shell->currentSlot, 2);
    EXPECT_EQ(shell->requestedSlot, 2);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 2) << "the selector shows C again";
    EXPECT_NEAR(Model().bands[Band]->y, inC, 1e-9);
    EXPECT_NEAR(shell->GetParameter(gain), hostInC, 1e-12);
    EXPECT_EQ(GraphPixels(), shownInC) << "the graph shows C's bands";
    WriteArtefactOf(*Editor(), "editor-state-restored-slot-c.png");

    // Every slot as saved: F never got the drag made after the save.
    ExpectSlotVisits({{0, inA, hostInA}, {5, start, std::nan("")}, {2, inC, hostInC}});
    EXPECT_EQ(GraphPixels(), shownInC);
}

// The analysis copied with the plot's copy button in one instance's editor is pasted with the
// plot's paste button in another instance's editor, as the comparison curve; clipboard data
// that is no analysis leaves the pasted comparison as it was, and data of the wrong length is
// a silent comparison.
TEST_F(EditorAsUser, ThePlotsCopyAndPasteCarryAnAnalysisToAnotherInstance)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    RecordingHostAdapter otherHost;
    std::unique_ptr<TestShell> other = OpenAnother(otherHost);
    auto& analyzer = EffectOf(*shell).analyzer;
    auto& pasted = EffectOf(*other).analyzer;
    constexpr int32_t Points = 1024;
    const auto comparison = [](auto& a)
    { return std::vector<float>(a.GetComparison(), a.GetComparison() + Points); };

    // The analyzer switched on in the first editor, which then hears a noise.
    // The analyzer of the first instance hears a 1 kHz tone on both channels (it analyses
    // their mix), in blocks from a thread of its own as a host plays them.
    ClickOn(PlotButton(*shell, "Analyzer"));
    ClickOn(PlotButton(*shell, "Pre"));
    ASSERT_TRUE(analyzer.GetSettings().enabled);
    ASSERT_TRUE(analyzer.GetSettings().pre.Load());
    for (int32_t block = 0; block < 5; ++block)
    {
        std::thread audio(
            [this, block]
            {
                constexpr int32_t Block = 4410;
                std::vector<float> left(Block), right(Block), outLeft(Block), outRight(Block);
                for (int32_t i = 0; i < Block; ++i)
                    left[i] = right[i] = static_cast<float>(
                        0.5 * std::sin(2.0 * M_PI * 1000.0 * (block * Block + i) / 44100.0));
                float* inputs[YSlotsPerBus] = {left.data(), right.data()};
                float* outputs[YSlotsPerBus] = {outLeft.data(), outRight.data()};
                shell->ProcessAudio(inputs, outputs, Block, true);
            });
        audio.join();
        backend->Advance(100);
        Run();
    }
    const std::vector<uint32_t> before = EditorPixels();
    const std::vector<uint32_t> otherBefore = WindowPixels(EditorOf(*other));
    YClipboard::SetText(YString("nothing copied yet"));
    ClickOn(PlotButton(*shell, "Copy"));
    {
        YXMLItem copied;
        ASSERT_NO_THROW(YClipboard::GetXML(YClipboard::RegisterFormat(YString("YAnalyzerResults")),
                                           copied))
            << "the analysis is on the clipboard";
    }
    ASSERT_FALSE(pasted.GetSettings().comparisonEnable);
    ClickOn(PlotButton(*other, "Paste"));
    ASSERT_TRUE(pasted.GetSettings().comparisonEnable);
    EXPECT_TRUE(pasted.IsComparisonVisible());
    Run();
    EXPECT_NE(WindowPixels(EditorOf(*other)), otherBefore) << "the second editor shows the comparison";
    const std::vector<float> carried = comparison(pasted);
    EXPECT_GT(*std::max_element(carried.begin(), carried.end()), 0.01f) << "the tone's analysis";
    // The same analysis pasted back into the first instance is the same comparison.
    ClickOn(PlotButton(*shell, "Paste"));
    EXPECT_EQ(comparison(analyzer), carried);
    Run();
    EXPECT_NE(EditorPixels(), before) << "the first editor shows its comparison";
    WriteArtefactOf(EditorOf(*other), "editor-plot-comparison-pasted.png");

    const std::string silentButLong(2 * 100, '0');
    const struct
    {
        const char* name;
        std::function<void()> put;
        bool silent;
    } cases[] = {
        {"only text on the clipboard", [] { YClipboard::SetText(YString("a spectrum")); }, false},
        {"no XML", [] { PutOnClipboard("YAnalyzerResults", "\x01\x02<<"); }, false},
        {"not hex digits",
         [] { PutOnClipboard("YAnalyzerResults", "<YAnalyzerSpectrum>not hex</YAnalyzerSpectrum>"); },
         false},
        {"100 bytes of data",
         [&] {
             PutOnClipboard("YAnalyzerResults",
                            "<YAnalyzerSpectrum>" + silentButLong + "</YAnalyzerSpectrum>");
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.put();
        ClickOn(PlotButton(*other, "Paste"));
        EXPECT_TRUE(pasted.GetSettings().comparisonEnable);
        EXPECT_TRUE(EditorOf(*other).IsNotBlocked()) << "no box came up";
        if (c.silent)
        {
            EXPECT_EQ(comparison(pasted), std::vector<float>(Points, 0.0f));
        }
        else
        {
            EXPECT_EQ(comparison(pasted), carried) << "the comparison stays";
        }
    }
    other.reset();
    Run();
}

// The settings copied with the control bar's copy button in one instance's editor are pasted
// with the bar's paste button in another instance's editor, which works in another channel
// mode: it takes the bands and what its host reads of them, and keeps its channel mode, its
// slots and its upsampling; clipboard text that is no settings changes nothing.
TEST_F(EditorAsUser, TheBarsCopyAndPasteCarryTheSettingsToAnotherInstance)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    RecordingHostAdapter otherHost;
    std::unique_ptr<TestShell> other = OpenAnother(otherHost, YAudioPlugin::MonoStereo);
    ASSERT_EQ(other->activeChannelMode, YAudioPlugin::MonoStereo);
    const std::string otherCaption = Ascii(other->channelModeCaption);
    ClickOn(*static_cast<YSwitcher&>(BarButtonOf(*other, "upsampling")).GetUpButton());
    ASSERT_EQ(other->upsamplingSetting, 2);
    const int32_t gain = FifthBandGain();
    DragBandBy(4, -50);
    DragBandBy(1, 30);
    const double lifted = Model().bands[4]->y;
    const double lowered = Model().bands[1]->y;
    YEqualizerBase& otherModel = EffectOf(*other).equalizer;
    ASSERT_NE(otherModel.bands[4]->y, lifted);
    const std::string otherSlot = DumpSettings(other->settingsSlots[other->currentSlot]);

    ClickOn(BarButtonOf(*shell, "copy"));
    ClickOn(BarButtonOf(*other, "paste"));
    EXPECT_NEAR(otherModel.bands[4]->y, lifted, 1e-9);
    EXPECT_NEAR(otherModel.bands[1]->y, lowered, 1e-9);
    EXPECT_NEAR(other->GetParameter(gain), shell->GetParameter(gain), 1e-12);
    EXPECT_EQ(other->activeChannelMode, YAudioPlugin::MonoStereo);
    EXPECT_EQ(other->requestedChannelMode, YAudioPlugin::MonoStereo);
    EXPECT_EQ(Ascii(other->channelModeCaption), otherCaption);
    EXPECT_EQ(other->upsamplingSetting, 2);
    EXPECT_EQ(DumpSettings(other->settingsSlots[other->currentSlot]), otherSlot);
    backend->Advance(200);
    Run();
    WriteArtefactOf(EditorOf(*other), "editor-bar-settings-pasted.png");

    // Text that is no settings of ours, pasted over the pasted settings.
    const struct
    {
        const char* name;
        std::function<void()> put;
    } cases[] = {
        {"only text on the clipboard", [] { YClipboard::SetText(YString("<settings/>")); }},
        {"another document", [] { PutOnClipboard("YAudioPluginSettings", "<a><b/></a>"); }},
        {"cut short",
         [] { PutOnClipboard("YAudioPluginSettings", "<YAudioPluginSettings><Equal"); }},
    };
    const double kept = otherModel.bands[4]->y;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.put();
        ClickOn(BarButtonOf(*other, "paste"));
        EXPECT_EQ(otherModel.bands[4]->y, kept);
        EXPECT_EQ(other->activeChannelMode, YAudioPlugin::MonoStereo);
        EXPECT_TRUE(EditorOf(*other).IsNotBlocked()) << "no box came up";
    }
    other.reset();
    Run();
}

// A program change from the host selects another slot while the user holds a band's point
// in the middle of a drag: the slot left keeps the band as it stood at the switch, the rest
// of the drag edits the new slot, and the host reads and is told each slot's values.
TEST_F(EditorAsUser, ASlotSwitchedUnderADragKeepsEachSlotsBand)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4;
    const int32_t gain = FifthBandGain();
    const double start = Model().bands[Band]->y;
    const YPoint from = BandOnScreen(Band);
    backend->Advance(1000);
    backend->MouseMove(from);
    backend->ButtonDown(ywin::Button::Left);
    Run();
    backend->MouseMove(YPoint{from.x, from.y - 15});
    Run();
    backend->MouseMove(YPoint{from.x, from.y - 30});
    Run();
    const double atSwitch = Model().bands[Band]->y;
    const double hostAtSwitch = shell->GetParameter(gain);
    ASSERT_GT(atSwitch, start + 1.0) << "the drag lifts the band";

    host.automation.clear();
    shell->ProcessProgramChange(0, 0.0, 0, 2);
    shell->OnAutomationUpdatePeriod();
    Run();
    ASSERT_EQ(shell->currentSlot, 2);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 2);
    EXPECT_NEAR(Model().bands[Band]->y, start, 1e-9) << "C's own band";
    EXPECT_EQ(LastSentToHost(gain), shell->GetParameter(gain));

    backend->MouseMove(YPoint{from.x, from.y - 45});
    Run();
    backend->MouseMove(YPoint{from.x, from.y - 60});
    Run();
    backend->ButtonUp(ywin::Button::Left);
    Run();
    const double inC = Model().bands[Band]->y;
    const double hostInC = shell->GetParameter(gain);
    EXPECT_GT(inC, atSwitch) << "the drag goes on in C";
    Run();
    WriteArtefactOf(*Editor(), "editor-slot-switched-under-a-drag.png");

    ExpectSlotVisits({{0, atSwitch, hostAtSwitch}, {2, inC, hostInC}, {1, start, std::nan("")}});
}

// Invert and Reset in the Bands panel's caption, clicked after bands were dragged: the
// model, the curve and what the host reads of every gain agree after each, and Invert twice
// gives back the dragged gains.
TEST_F(EditorAsUser, InvertAndResetLeaveTheHostReadingTheGainsTheEditorShows)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    DragBandBy(4, -50);
    DragBandBy(2, 40);
    double dragged[8];
    for (int32_t b = 0; b < 8; ++b)
        dragged[b] = Model().bands[b]->y;
    ASSERT_GT(dragged[4], 1.0);
    ASSERT_LT(dragged[2], -1.0);
    ExpectTheHostReadsTheGains();
    ASSERT_NE(BandsPanelButton("Invert"), nullptr) << "the style shows the panel's buttons";
    ASSERT_NE(BandsPanelButton("Reset"), nullptr);
    const std::vector<uint32_t> draggedPicture = GraphPixels();

    ClickOn(*BandsPanelButton("Invert"));
    for (int32_t b = 0; b < 8; ++b)
        EXPECT_EQ(Model().bands[b]->y, -dragged[b]) << b;
    ExpectTheHostReadsTheGains();
    EXPECT_NEAR(SettledCurveAt(Model().bands[4]->x), -dragged[4], 0.05) << "the curve follows";
    WriteArtefactOf(*Editor(), "editor-bands-inverted.png");

    ClickOn(*BandsPanelButton("Invert"));
    for (int32_t b = 0; b < 8; ++b)
        EXPECT_EQ(Model().bands[b]->y, dragged[b]) << b;
    ExpectTheHostReadsTheGains();
    Run();
    EXPECT_EQ(GraphPixels(), draggedPicture) << "the dragged bands look as before";

    ClickOn(*BandsPanelButton("Reset"));
    const YEqualizerBase fresh;
    for (int32_t b = 0; b < 8; ++b)
        EXPECT_EQ(Model().bands[b]->y, fresh.bands[b]->y) << b;
    ExpectTheHostReadsTheGains();
    EXPECT_NEAR(SettledCurveAt(Model().bands[4]->x), 0.0, 0.01);
}

// Auto-listen is a setting of each slot: switched on in A, it is off in B and on again back
// in A, and its button shows the flag of the slot on screen each time.
TEST_F(EditorAsUser, TheAutoListenButtonShowsTheFlagOfTheSlotOnScreen)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    YButton* button = Contents().GetAutoListenButton();
    ASSERT_NE(button, nullptr);
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool on;
    } steps[] = {
        {"clicked in A", [&] { ClickOn(*Contents().GetAutoListenButton()); }, true},
        {"B", [&] { ClickSlot(1); }, false},
        {"back in A", [&] { ClickSlot(0); }, true},
        {"A/B to B", [&] { ClickOn(*Bar("AH")); }, false},
        {"clicked in B", [&] { ClickOn(*Contents().GetAutoListenButton()); }, true},
        {"clicked again in B", [&] { ClickOn(*Contents().GetAutoListenButton()); }, false},
        {"A/B to A", [&] { ClickOn(*Bar("AH")); }, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        step.act();
        Run();
        EXPECT_EQ(Model().autoListen.enabled, step.on);
        EXPECT_EQ(Contents().GetAutoListenButton()->IsSwitched(), step.on);
        EXPECT_EQ(Contents().GetAutoListenButton()->IsDrawnPressed(), step.on);
    }
    WriteArtefactOf(*Editor(), "editor-auto-listen-in-a.png");
}

// The AGC toggle of the control bar, clicked on: it shows switched in its own colour and
// processing is set up with the gain compensation; a state the host saved before, with AGC
// off, loaded back into the open editor switches it off and the button shows so again.
TEST_F(EditorAsUser, TheAGCButtonShowsTheCompensationAlsoAfterTheHostLoadsAState)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    auto* agc = dynamic_cast<YButton*>(Bar("AGC"));
    ASSERT_NE(agc, nullptr);
    // The button's pixels in the green its text takes when switched (colour index 6 of the
    // installed style), counted with the pointer away from the button.
    const auto greenPixels = [&]
    {
        backend->MouseMove(ScreenCentre(Graph()));
        Run();
        const std::vector<uint32_t> all = EditorPixels();
        const int32_t width = Editor()->GetCurrentSize().width;
        const YPoint at = agc->GetPositionInWindow();
        const YSize size = agc->GetCurrentSize();
        int32_t green = 0;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
            {
                const uint32_t c = all.at(size_t(y) * size_t(width) + size_t(x));
                const int32_t r = int32_t(c >> 16 & 255), g = int32_t(c >> 8 & 255),
                              b = int32_t(c & 255);
                green += g > r + 40 && g > b + 40 ? 1 : 0;
            }
        return green;
    };
    EXPECT_EQ(greenPixels(), 0);
    const std::vector<unsigned char> savedOff = HostSavesState();
    ASSERT_FALSE(savedOff.empty());

    const int32_t inits = shell->initCount;
    ClickOn(*agc);
    EXPECT_TRUE(shell->automaticGain);
    EXPECT_TRUE(agc->IsSwitched());
    EXPECT_GT(shell->initCount, inits) << "processing set up with the compensation";
    EXPECT_GT(greenPixels(), 10) << "switched, in its own colour";
    WriteArtefactOf(*Editor(), "editor-agc-on.png");

    ASSERT_TRUE(HostLoadsState(savedOff));
    backend->Advance(200);
    Run();
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_FALSE(agc->IsSwitched());
    EXPECT_EQ(greenPixels(), 0) << "the button shows the compensation off";
    WriteArtefactOf(*Editor(), "editor-agc-off-after-state-load.png");
}

// The host automates the fifth band's gain from a thread of its own while the user clicks
// through the slots: no slot holds a gain the host never sent, the last value the host writes
// is what it reads, what the editor shows and what the slot keeps, and every switch tells
// the host the value it then reads.
TEST_F(EditorAsUser, AutomationDuringSlotSwitchesLandsOnlyInTheSlotsItReached)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const int32_t gain = FifthBandGain();
    ASSERT_GE(gain, 0);
    const double start = Model().bands[4]->y;
    // Host values 0.6 to 0.8: gains of 4.8 to 14.4 dB.
    const auto automated = [](double y) { return y >= 4.8 - 1e-9 && y <= 14.4 + 1e-9; };
    std::atomic<bool> automating{true};
    std::thread hostThread(
        [&]
        {
            for (uint32_t n = 0; automating.load(); ++n)
            {
                shell->SetParameter(gain, 0.6 + 0.02 * (n % 11), false);
                std::this_thread::yield();
            }
            shell->SetParameter(gain, 0.75, false);
        });
    for (const int32_t slot : {1, 2, 3, 0, 2, 1})
    {
        ClickSlot(slot);
        EXPECT_EQ(shell->currentSlot, slot);
        // The host thread writes the gain meanwhile: one read, as the band's fields are read.
        const double y = YEqualizerBase::LoadBandField(Model().bands[4]->y);
        EXPECT_TRUE(automated(y) || y == start) << y;
    }
    automating = false;
    hostThread.join();
    backend->Advance(200);
    Run();
    ASSERT_EQ(shell->currentSlot, 1);
    EXPECT_EQ(shell->GetParameter(gain), 0.75);
    EXPECT_NEAR(Model().bands[4]->y, 12.0, 1e-9);
    // The host's writes reach the editor through the plug-in's update thread, which posts
    // them on its own clock.
    for (int i = 0; i < 200 && shell->HasPendingEditorUpdates(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Run();
    }
    EXPECT_FALSE(shell->HasPendingEditorUpdates());
    Run();
    WriteArtefactOf(*Editor(), "editor-automated-through-slot-switches.png");

    for (const int32_t slot : {0, 2, 3, 5, 1})
    {
        SCOPED_TRACE(slot);
        host.automation.clear();
        ClickSlot(slot);
        ASSERT_EQ(shell->currentSlot, slot);
        const double y = Model().bands[4]->y;
        if (slot == 1)
        {
            EXPECT_NEAR(y, 12.0, 1e-9) << "the last automation stayed in its slot";
        }
        else if (slot == 5)
        {
            EXPECT_EQ(y, start) << "never on screen, never automated";
        }
        else
        {
            EXPECT_TRUE(automated(y) || y == start) << y;
        }
        EXPECT_EQ(LastSentToHost(gain), shell->GetParameter(gain)) << "the host is told";
    }
}

// The band window's harmonics as a user sets them from the keyboard: the depth's End copies
// the band onto its octaves at its own gain, Home at alternating signs (the help's "negative
// depth" gives the first copy the opposite sign), and Escape closes the window.
TEST_F(EditorAsUser, TheHarmonicsDepthCopiesTheBandOntoItsOctaves)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4; // the band enabled from the start
    DragBandBy(Band, -40);
    const YEqualizerBase::BandPoint& band = *Model().bands[Band];
    ASSERT_TRUE(band.enabled);
    const double gain = band.y;
    ASSERT_GT(gain, 3.0);
    const double octave = std::log10(2.0);
    ASSERT_LT(band.x + 2 * octave, std::log10(20000.0)) << "two octaves above stay in the range";
    EXPECT_LT(std::abs(CurveAt(band.x + octave)), gain / 2) << "no harmonics yet";

    LiveTest::ClickAt(BandOnScreen(Band), ywin::Button::Right);
    YEqualizerBandWindow* window = Contents().bands.bandWindow;
    ASSERT_NE(window, nullptr);
    // The narrowest band first (Home on its Q), so that its copies stand apart.
    ASSERT_TRUE(TabTo(*window, "Q"));
    Key(ywin::VK_HOME);
    ASSERT_NEAR(YEqualizerBase::QOfSetting(band.q), 10.0, 1e-9);
    ASSERT_TRUE(TabTo(*window, "Depth"));
    const struct
    {
        uint32_t key;
        double depth;
        double firstSign, secondSign; // of the first and second harmonic's gain
    } keys[] = {{ywin::VK_END, 1.0, 1.0, 1.0}, {ywin::VK_HOME, -1.0, -1.0, 1.0}};
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.depth);
        Key(k.key);
        EXPECT_DOUBLE_EQ(band.harmonicsDepth, k.depth);
        EXPECT_NEAR(CurveAt(band.x), gain, 1.0);
        EXPECT_NEAR(CurveAt(band.x + octave), k.firstSign * gain, 1.0);
        EXPECT_NEAR(CurveAt(band.x + 2 * octave), k.secondSign * gain, 1.0);
        if (k.depth > 0)
            WriteArtefactOf(*Editor(), "editor-harmonics-full-depth.png");
    }
    WriteArtefactOf(*window, "band-window-harmonics.png");
    Key(ywin::VK_ESCAPE);
    EXPECT_EQ(Contents().bands.bandWindow, nullptr) << "Escape closes the band window";
}

// Tab and Shift+Tab walk the editor's controls that the user sees, round to where they began:
// while the Bands panel is collapsed the band controls it holds are passed over, and once it is
// expanded Tab reaches them.
TEST_F(EditorAsUser, TabWalksTheShownControlsRoundAndPassesOverTheCollapsedBands)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    YControl* bands = FindNamed(Editor(), "editors");
    ASSERT_NE(bands, nullptr);
    ASSERT_TRUE(bands->IsCollapsed()) << "the panel opens collapsed";
    const auto inside = [&](const YControl* control)
    {
        for (const YControl* at = control->GetParent(); at != nullptr; at = at->GetParent())
            if (at == bands)
                return true;
        return false;
    };
    // The controls Tab stops at, from the first tab stop of the bar round to it again.
    const auto ring = [&](uint32_t modifier)
    {
        std::vector<const YControl*> stops;
        Bar("upsampling")->SetFocus();
        const YControl* first = Editor()->GetFocusedControl();
        for (;;)
        {
            if (modifier != 0)
                backend->KeyDown(modifier);
            Key(ywin::VK_TAB);
            if (modifier != 0)
                backend->KeyUp(modifier);
            const YControl* focused = Editor()->GetFocusedControl();
            if (focused == nullptr || focused == first ||
                std::find(stops.begin(), stops.end(), focused) != stops.end())
                break;
            stops.push_back(focused);
        }
        EXPECT_EQ(Editor()->GetFocusedControl(), first) << "the ring comes round";
        return stops;
    };
    const std::vector<const YControl*> forward = ring(0);
    ASSERT_FALSE(forward.empty());
    for (const YControl* stop : forward)
    {
        SCOPED_TRACE(Ascii(stop->GetName()));
        EXPECT_FALSE(inside(stop)) << "a band control hidden in the collapsed panel";
        const YRectangle shown = stop->GetVisibleRect();
        EXPECT_TRUE(shown.right >= shown.left && shown.bottom >= shown.top) << "out of sight";
    }
    std::vector<const YControl*> backward = ring(ywin::VK_SHIFT);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward) << "Shift+Tab walks the same ring the other way";

    bands->SetCollapsed(false);
    Run();
    const std::vector<const YControl*> expanded = ring(0);
    EXPECT_TRUE(std::any_of(expanded.begin(), expanded.end(), inside))
        << "the expanded panel's band controls are reached";
    WriteArtefactOf(*Editor(), "editor-bands-expanded-focus.png");
}

// The editor at its smallest and at a 4K screen's size: every control stays inside it, the bar
// keeps to the bottom edge and the multiparameter strips above it, and the graph takes all the
// room that was added.
TEST_F(EditorAsUser, TheEditorLaysOutAtItsSmallestAndAtFourK)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const YSize smallest = Editor()->GetStoredMinimalSize();
    ASSERT_EQ(Editor()->GetCurrentSize(), smallest) << "it opens at its smallest";
    const auto bottomOf = [](YControl* control)
    { return control->GetPositionInWindow().y + control->GetCurrentSize().height; };
    const YSize graphAtSmallest = Graph().GetCurrentSize();
    const int32_t barGap = smallest.height - bottomOf(Bar("upsampling"));
    const struct
    {
        YSize size;
        const char* artefact;
    } sizes[] = {{smallest, "editor-smallest.png"}, {YSize{3840, 2160}, "editor-4k.png"}};
    for (const auto& c : sizes)
    {
        SCOPED_TRACE(c.artefact);
        Editor()->SetSize(c.size);
        Run();
        ASSERT_EQ(Editor()->GetCurrentSize(), c.size);
        for (const char* name :
             {"upsampling", "AGC", "presets", "AH", "paste", "mode", "depth", "gain",
              "SoftSaturation", "Graph", "editors", "multiparam0", "multiparam3"})
        {
            SCOPED_TRACE(name);
            YControl* control = FindNamed(Editor(), name);
            ASSERT_NE(control, nullptr);
            const YPoint at = control->GetPositionInWindow();
            const YSize size = control->GetCurrentSize();
            EXPECT_TRUE(at.x >= 0 && at.y >= 0 && size.width > 0 && size.height > 0 &&
                        at.x + size.width <= c.size.width && bottomOf(control) <= c.size.height);
        }
        EXPECT_EQ(c.size.height - bottomOf(Bar("upsampling")), barGap) << "the bar at the bottom";
        EXPECT_LT(bottomOf(FindNamed(Editor(), "multiparam0")),
                  Bar("upsampling")->GetPositionInWindow().y);
        EXPECT_EQ(Graph().GetCurrentSize().height - graphAtSmallest.height,
                  c.size.height - smallest.height);
        EXPECT_EQ(Graph().GetCurrentSize().width - graphAtSmallest.width,
                  c.size.width - smallest.width);
        WriteArtefactOf(*Editor(), c.artefact);
    }
}

// The band window closes from the keyboard: Escape wherever the focus is, and Enter on a value
// control through the window's default Ok button; the band keeps its settings. (Enter on a
// focused button clicks that button, as in any dialog.)
TEST_F(EditorAsUser, EnterAndEscapeCloseTheBandWindow)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4;
    const struct
    {
        const char* name;
        uint32_t key;
        const char* focus; // the control Tab brings the focus to first, or null
    } cases[] = {
        {"Escape", ywin::VK_ESCAPE, nullptr},
        {"Escape on the gain", ywin::VK_ESCAPE, "Gain"},
        {"Enter on the gain", ywin::VK_RETURN, "Gain"},
        {"Enter on the depth", ywin::VK_RETURN, "Depth"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const YEqualizerBase::BandPoint before = *Model().bands[Band];
        // A window that was just hidden lets only moves through for a moment.
        backend->Advance(1000);
        LiveTest::ClickAt(BandOnScreen(Band), ywin::Button::Right);
        YEqualizerBandWindow* window = Contents().bands.bandWindow;
        ASSERT_NE(window, nullptr);
        if (c.focus != nullptr)
        {
            ASSERT_TRUE(TabTo(*window, c.focus));
        }
        Key(c.key);
        EXPECT_EQ(Contents().bands.bandWindow, nullptr) << "the window closed";
        const YEqualizerBase::BandPoint& after = *Model().bands[Band];
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.q, before.q);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.harmonicsDepth, before.harmonicsDepth);
    }
}

// The Areas button opens the area settings over the editor (no presets of areas yet, so no
// menu comes first); Escape and Enter, through its default Ok, each close it and end the
// command, which leaves the editor working.
TEST_F(EditorAsUser, EnterAndEscapeCloseTheAreaSettings)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    for (const uint32_t key : {ywin::VK_ESCAPE, ywin::VK_RETURN})
    {
        SCOPED_TRACE(key);
        std::string shown;
        bool pressed = false, stayed = false;
        int32_t waited = 0; // polls, about a millisecond each, since the key
        WatchUntil(
            [&]
            {
                YWindow* window = FindShownModal(Editor());
                if (!pressed)
                {
                    if (window == nullptr || !window->Flags().VisibleRectsValid())
                        return false;
                    shown = Ascii(window->GetName());
                    backend->KeyDown(key);
                    backend->KeyUp(key);
                    pressed = true;
                    return false;
                }
                if (window == nullptr)
                    return true;
                // Still shown well after the key: closed here, so that the loop ends.
                if (++waited < 500)
                    return false;
                stayed = true;
                window->Close(2);
                return true;
            });
        ClickOn(*Contents().GetAreasButton());
        RunUntilWatched();
        EXPECT_EQ(shown, "YEqualizerAreasEditor");
        EXPECT_FALSE(stayed) << "the key closed the settings";
        EXPECT_EQ(FindShownModal(Editor()), nullptr);
    }
    // The editor still answers: a band drag moves the band (once the moment after a window
    // was hidden, in which only moves go through, has passed).
    backend->Advance(1000);
    const double before = Model().bands[4]->y;
    DragBandBy(4, -30);
    EXPECT_GT(Model().bands[4]->y, before + 1.0);
}

// The main menu as a keyboard user walks it: it opens on its first entry, the arrows, Home and
// End move the current entry (also onto a separator, where Enter chooses nothing and the menu
// stays), Escape closes it without running anything, and Enter runs the current entry.
TEST_F(EditorAsUser, TheMainMenuIsWalkedAndChosenFromTheKeyboard)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto openMenu = [&]() -> YMenu&
    {
        YButton* shown = ShownCaptionButton("settings");
        EXPECT_NE(shown, nullptr);
        ClickOn(*shown);
        YMenu* menu = Frame()->GetCompanion().GetMainMenu();
        EXPECT_NE(menu, nullptr);
        EXPECT_TRUE(menu->IsWindowShown());
        return *menu;
    };
    const auto tagOfCurrent = [](YMenu& menu)
    { return menu.IsValidIndex(menu.current) ? menu.GetItem(menu.current)->tag : int64_t{-2}; };
    const int64_t first = tagOfCurrent(openMenu());
    ASSERT_EQ(first, YKorvantaShellEditor::SettingsTag) << "it opens on its first entry";
    Key(ywin::VK_ESCAPE);
    ASSERT_FALSE(Frame()->GetCompanion().GetMainMenu()->IsWindowShown());

    const struct
    {
        const char* name;
        std::vector<uint32_t> keys;
        int64_t tag; // of the entry the keys lead to
    } walks[] = {
        {"Down twice", {ywin::VK_DOWN, ywin::VK_DOWN}, YKorvantaShellEditor::StyleTag},
        {"End", {ywin::VK_END}, YKorvantaShellEditor::MailSupportTag},
        {"End, Up", {ywin::VK_END, ywin::VK_UP}, YKorvantaShellEditor::ContactSupportTag},
        {"Down past the end", {ywin::VK_END, ywin::VK_DOWN}, YKorvantaShellEditor::MailSupportTag},
        {"End, Home", {ywin::VK_END, ywin::VK_HOME}, YKorvantaShellEditor::SettingsTag},
        {"Up past the top", {ywin::VK_UP}, YKorvantaShellEditor::SettingsTag},
        {"Down, Up", {ywin::VK_DOWN, ywin::VK_UP}, YKorvantaShellEditor::SettingsTag},
    };
    for (const auto& walk : walks)
    {
        SCOPED_TRACE(walk.name);
        YMenu& menu = openMenu();
        for (const uint32_t key : walk.keys)
            Key(key);
        EXPECT_EQ(tagOfCurrent(menu), walk.tag);
        EXPECT_TRUE(menu.IsWindowShown());
        Key(ywin::VK_ESCAPE);
        EXPECT_FALSE(menu.IsWindowShown()) << "Escape closes the menu";
        EXPECT_EQ(Frame()->GetCompanion().GetSettingsWindow(), nullptr) << "nothing ran";
    }

    // The first separator: Enter there chooses nothing and leaves the menu open.
    {
        YMenu& menu = openMenu();
        for (int32_t i = 0; i < 3; ++i)
            Key(ywin::VK_DOWN);
        ASSERT_FALSE(menu.CanChoose(menu.current)) << "the separator";
        Key(ywin::VK_RETURN);
        EXPECT_TRUE(menu.IsWindowShown());
        EXPECT_EQ(menu.chosenItem, nullptr);
        Key(ywin::VK_UP);
        EXPECT_EQ(tagOfCurrent(menu), YKorvantaShellEditor::StyleTag);
        WriteArtefactOf(*menu.GetMenuWindow(), "main-menu-keyboard.png");
        Key(ywin::VK_ESCAPE);
    }

    // Enter on the first entry opens the settings window.
    openMenu();
    Key(ywin::VK_RETURN);
    EXPECT_FALSE(Frame()->GetCompanion().GetMainMenu()->IsWindowShown());
    YWindow* settings = Frame()->GetCompanion().GetSettingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsWindowShown());
}

// The channel-mode menu from the keyboard: a disabled mode (surround, while the settings do
// not allow it) can be made current but not chosen; Enter on an enabled one sets the mode.
TEST_F(EditorAsUser, TheChannelModeMenuChoosesOnlyEnabledModesFromTheKeyboard)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    ClickOn(*FindShownCaptionButton(Editor(), Frame()->GetChannelModeButton()));
    YMenu* menu = Frame()->GetCompanion().GetChannelModeMenu();
    ASSERT_NE(menu, nullptr);
    int32_t surround = -1;
    for (int32_t i = 0; i < menu->GetCount(); ++i)
        if (menu->GetItem(i)->tag == YAudioPlugin::Surround)
            surround = i;
    ASSERT_GE(surround, 1);
    ASSERT_FALSE(menu->GetItem(surround)->IsEnabled());
    Key(ywin::VK_HOME);
    for (int32_t i = 0; i < surround; ++i)
        Key(ywin::VK_DOWN);
    ASSERT_EQ(menu->current, surround);
    Key(ywin::VK_RETURN);
    EXPECT_TRUE(menu->IsWindowShown()) << "a disabled mode is not chosen";
    EXPECT_EQ(menu->chosenItem, nullptr);
    Key(ywin::VK_UP);
    const int64_t picked = menu->GetItem(surround - 1)->tag;
    Key(ywin::VK_RETURN);
    EXPECT_FALSE(menu->IsWindowShown());
    backend->Advance(200);
    Run();
    EXPECT_EQ(shell->requestedChannelMode, picked);
}

// The preset window from the keyboard, over folders with no preset, one and many: the arrows,
// Home and End walk the folder tree; the presets list answers Home, End, the pages and the
// arrows within its rows (nothing at all while it is empty, and a page step that would leave
// the rows stays where it is), and Enter loads the current preset into the editor.
TEST_F(EditorAsUser, ThePresetWindowIsWalkedFromTheKeyboard)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    constexpr int32_t Band = 4;
    DragBandBy(Band, -40);
    const double lifted = Model().bands[Band]->y;
    constexpr int32_t Many = 300;
    ASSERT_TRUE(WritePresetFolders({{"Empty", 0}, {"One", 1}, {"Many", Many}}));
    const YString path = YGetPresetFilePath(shell->presetManager);
    DragBandBy(Band, 80);
    const double lowered = Model().bands[Band]->y;
    ASSERT_LT(lowered, lifted - 1.0);

    YPresetWindow* window = OpenPresetWindow();
    ASSERT_NE(window, nullptr);
    YPresetFolderTree& tree = *window->GetTree();
    YListBox& list = *window->GetList();
    const auto folderName = [&]
    { return tree.GetCurrentItem() != nullptr ? Ascii(tree.GetCurrentItem()->name) : "(none)"; };

    ASSERT_TRUE(TabTo(*window, "tree"));
    const struct
    {
        uint32_t key;
        const char* folder;
        int32_t rows;
    } folders[] = {
        {ywin::VK_HOME, "", 0},       {ywin::VK_DOWN, "Empty", 0},   {ywin::VK_DOWN, "One", 1},
        {ywin::VK_END, "Many", Many}, {ywin::VK_DOWN, "Many", Many}, {ywin::VK_UP, "One", 1},
        {ywin::VK_UP, "Empty", 0},
    };
    for (const auto& step : folders)
    {
        SCOPED_TRACE(step.folder);
        Key(step.key);
        EXPECT_EQ(folderName(), step.folder);
        EXPECT_EQ(list.GetCount(), step.rows);
    }

    ASSERT_TRUE(TabTo(*window, "tree"));
    Key(ywin::VK_DOWN);
    ASSERT_EQ(folderName(), "One");
    ASSERT_TRUE(TabTo(*window, "listbox"));
    for (const uint32_t key :
         {ywin::VK_END, ywin::VK_NEXT, ywin::VK_DOWN, ywin::VK_HOME, ywin::VK_PRIOR, ywin::VK_UP})
    {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_EQ(list.current, 0) << "the one row stays current";
    }
    Key(ywin::VK_RETURN);
    EXPECT_NEAR(Model().bands[Band]->y, lifted, 1e-9) << "Enter loads the preset";
    EXPECT_EQ(shell->presetManager.currentPresetIndex, 0) << "the first preset of the file";

    ASSERT_TRUE(TabTo(*window, "tree"));
    Key(ywin::VK_END);
    ASSERT_EQ(folderName(), "Many");
    ASSERT_TRUE(TabTo(*window, "listbox"));
    Key(ywin::VK_HOME);
    ASSERT_EQ(list.current, 0);
    const int32_t page = list.visibleCount;
    ASSERT_GT(page, 1);
    ASSERT_LT(2 * page, Many) << "the rows take more than two pages";
    const struct
    {
        uint32_t key;
        int32_t row;
    } rows[] = {
        {ywin::VK_NEXT, page},      {ywin::VK_NEXT, 2 * page}, {ywin::VK_DOWN, 2 * page + 1},
        {ywin::VK_PRIOR, page + 1}, {ywin::VK_END, Many - 1},  {ywin::VK_NEXT, Many - 1},
        {ywin::VK_DOWN, Many - 1},  {ywin::VK_HOME, 0},        {ywin::VK_PRIOR, 0},
        {ywin::VK_UP, 0},           {ywin::VK_END, Many - 1},
    };
    for (const auto& step : rows)
    {
        SCOPED_TRACE(step.row);
        Key(step.key);
        EXPECT_EQ(list.current, step.row);
        const YRectangle shown = list.GetItemRect(list.current);
        const YRectangle client = list.GetClientRect();
        EXPECT_TRUE(shown.top >= client.top && shown.bottom <= client.bottom)
            << "the current row is scrolled into sight";
    }
    Key(ywin::VK_UP);
    EXPECT_EQ(Ascii(list.GetItem(list.current)->GetText()), "Many" + std::to_string(Many - 2));
    window->UpdateDisplay();
    Run();
    WriteArtefactOf(*window, "preset-window-keyboard.png");
    Key(ywin::VK_RETURN);
    EXPECT_EQ(shell->presetManager.currentPresetIndex, 1 + Many - 2) << "after the one in One";

    // The empty folder's list: no key finds a row. An empty list leaves the keys to the window
    // as any control does, so Enter there is the window's own and closes it through its
    // default button, loading nothing.
    ASSERT_TRUE(TabTo(*window, "tree"));
    Key(ywin::VK_HOME);
    Key(ywin::VK_DOWN);
    ASSERT_EQ(folderName(), "Empty");
    const auto contents = [&]
    {
        std::ifstream in(Ascii(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string file = contents();
    for (const uint32_t key : {ywin::VK_DOWN, ywin::VK_END, ywin::VK_NEXT, ywin::VK_HOME,
                               ywin::VK_PRIOR, ywin::VK_UP, ywin::VK_RETURN})
    {
        SCOPED_TRACE(key);
        ASSERT_TRUE(TabTo(*window, "listbox"));
        Key(key);
        EXPECT_FALSE(list.IsValidIndex(list.current));
        EXPECT_EQ(shell->presetManager.currentPresetIndex, 1 + Many - 2);
        EXPECT_EQ(window->IsWindowShown(), key != ywin::VK_RETURN);
    }
    EXPECT_EQ(contents(), file) << "no key wrote the presets file";
}

// A preset's name as a user edits it in the name dialog of the preset window's Add: Shift and
// the arrows select, Ctrl+C copies, a double click takes a word, typing replaces the selection,
// Delete removes it, and Ctrl+V pastes what another program left on the clipboard, its line
// breaks and tabs as blanks in the one-line field and a long text whole. The presets file
// holds the name as the field showed it.
TEST_F(EditorAsUser, APresetsNameIsEditedWithTheSelectionAndTheClipboard)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto chord = [&](uint32_t modifier, uint32_t key, int32_t times = 1)
    {
        backend->KeyDown(modifier);
        // The edit reads the modifiers as the key is handled: held until then.
        for (int32_t i = 0; i < times; ++i)
        {
            Key(key, false);
            Settle();
        }
        backend->KeyUp(modifier);
        Settle();
    };
    // A key inside the dialog's loop, handled before the next one is pressed.
    const auto press = [&](uint32_t key)
    {
        Key(key, false);
        Settle();
    };
    const auto type = [&](const std::u16string& text)
    {
        for (char16_t c : text)
            backend->Char(c);
        Settle();
    };
    // Runs the user's steps in the name dialog that Add opens, then clicks its OK.
    const auto add =
        [&](YPresetWindow& window, const char* picture, std::function<void(YEdit&)> steps)
    {
        std::function<void()> user = [&]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
            if (dialog == nullptr)
            {
                Later(user);
                return;
            }
            steps(*dialog->GetEditor());
            WriteArtefactOf(*dialog, picture);
            ClickOn(*dialog->GetOkButton(), false);
        };
        Later(user);
        ClickOn(*window.GetAddPresetButton(), false);
        Run();
    };
    const auto text = [](YEdit& edit) { return Ascii(edit.GetText()); };
    const auto selected = [](YEdit& edit)
    {
        int32_t first = 0, last = -1;
        edit.GetSelection(first, last);
        return edit.HasSelection() ? Ascii(edit.GetText().Mid(first, last - first + 1)) : "";
    };

    YPresetWindow* window = OpenPresetWindow();
    ASSERT_NE(window, nullptr);
    std::string shown;
    add(*window, "preset-name-edited.png",
        [&](YEdit& edit)
        {
            chord(ywin::VK_CONTROL, 'A');
            type(u"warm bright pad");
            EXPECT_EQ(text(edit), "warm bright pad") << "typing replaced the offered name";
            press(ywin::VK_HOME);
            chord(ywin::VK_SHIFT, ywin::VK_RIGHT, 4);
            EXPECT_EQ(selected(edit), "warm");
            chord(ywin::VK_CONTROL, 'C');
            EXPECT_EQ(Ascii(YClipboard::GetText()), "warm");

            // A double click inside "bright" takes the word.
            const YPoint origin = edit.GetOrigin();
            const YPoint at = edit.GetRoot()->GetPosition();
            const int32_t y = edit.GetCurrentSize().height / 2;
            int32_t x = 0;
            while (x < edit.GetCurrentSize().width && edit.CharIndexAt(x, y) != 7)
                ++x;
            EXPECT_LT(x, edit.GetCurrentSize().width) << "no point inside \"bright\"";
            backend->Advance(1000);
            const YPoint screen{at.x + origin.x + x, at.y + origin.y + y};
            backend->MouseMove(screen);
            for (int32_t i = 0; i < 2; ++i)
            {
                backend->ButtonDown(ywin::Button::Left);
                backend->ButtonUp(ywin::Button::Left);
            }
            Settle();
            EXPECT_EQ(selected(edit), "bright");
            type(u"dark");
            EXPECT_EQ(text(edit), "warm dark pad");

            press(ywin::VK_END);
            chord(ywin::VK_CONTROL, 'V');
            EXPECT_EQ(text(edit), "warm dark padwarm");
            chord(ywin::VK_SHIFT, ywin::VK_LEFT, 4);
            press(ywin::VK_DELETE);
            EXPECT_EQ(text(edit), "warm dark pad");

            // Another program's text with line breaks and a tab.
            YClipboard::SetText(YString::FromAnsi("\nlong\tline\r\n"));
            chord(ywin::VK_CONTROL, 'V');
            EXPECT_EQ(text(edit), "warm dark pad long line  ");
            shown = text(edit);
        });
    ASSERT_EQ(shown, "warm dark pad long line  ");

    // A text far longer than the field shows, pasted over the whole name.
    const std::string longName(3000, 'n');
    YClipboard::SetText(YString::FromAnsi(longName.c_str()));
    window = OpenPresetWindow();
    ASSERT_NE(window, nullptr);
    add(*window, "preset-name-long-paste.png",
        [&](YEdit& edit)
        {
            chord(ywin::VK_CONTROL, 'A');
            chord(ywin::VK_CONTROL, 'V');
            EXPECT_EQ(text(edit), longName);
        });

    YXMLItem tree;
    tree.LoadFromFile(YGetPresetFilePath(shell->presetManager));
    std::vector<std::string> names;
    for (const YXMLItem* preset : tree.GetSubItems())
        names.push_back(Ascii(preset->GetAttribute("name", YString("(none)"))));
    EXPECT_EQ(names, (std::vector<std::string>{shown, longName}));
}

// The preset window's folders renamed and deleted as a user does it: a folder renamed to a name
// another folder has and another to no name at all are both kept as typed, beside each other,
// with all their presets, in the window and in the presets file, also when the window is
// opened again; deleting the unnamed one takes only its own presets with it.
TEST_F(EditorAsUser, FoldersRenamedToATakenOrAnEmptyNameKeepTheirPresets)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    ASSERT_TRUE(WritePresetFolders({{"Bass", 2}, {"Lead", 3}}));
    const YString path = YGetPresetFilePath(shell->presetManager);
    // The file's folders as "name:preset,preset" in order.
    const auto onDisk = [&]
    {
        YXMLItem tree;
        tree.LoadFromFile(path);
        std::vector<std::string> folders;
        for (const YXMLItem* folder : tree.GetSubItems())
        {
            std::string text = Ascii(folder->GetAttribute("Name", YString("(no folder)"))) + ":";
            for (const YXMLItem* preset : folder->GetSubItems())
                text += Ascii(preset->GetAttribute("name", YString("?"))) + ",";
            folders.push_back(text);
        }
        return folders;
    };
    // The window's folders below the top one with the rows each lists, as the user sees them
    // by walking the tree with Down from the top.
    const auto shownFolders = [&](YPresetWindow& window)
    {
        std::vector<std::string> folders;
        EXPECT_TRUE(TabTo(window, "tree"));
        Key(ywin::VK_HOME);
        for (size_t i = 0; i < 4; ++i)
        {
            YPresetFolderNode* before = window.GetTree()->GetCurrentItem();
            Key(ywin::VK_DOWN);
            if (window.GetTree()->GetCurrentItem() == before)
                break;
            folders.push_back(Ascii(window.GetTree()->GetCurrentItem()->name) + ":" +
                              Rows(*window.GetList()));
        }
        return folders;
    };
    const auto rename = [&](YPresetWindow& window, const char* name)
    {
        AnswerTextDialogs(
            [&]
            {
                ClickOn(*window.GetRenameFolderButton(), false);
                Run();
                return true;
            },
            {{name, true}});
    };

    YPresetWindow* window = OpenPresetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(shownFolders(*window),
              (std::vector<std::string>{"Bass:Bass0|Bass1", "Lead:Lead0|Lead1|Lead2"}));
    Key(ywin::VK_UP);
    rename(*window, "Lead");
    EXPECT_EQ(offered, std::vector<std::string>{"Bass"});
    Key(ywin::VK_END);
    rename(*window, "");
    const std::vector<std::string> renamed{"Lead:Bass0,Bass1,", ":Lead0,Lead1,Lead2,"};
    EXPECT_EQ(onDisk(), renamed);
    const std::vector<std::string> shown{"Lead:Bass0|Bass1", ":Lead0|Lead1|Lead2"};
    EXPECT_EQ(shownFolders(*window), shown);
    window->UpdateDisplay();
    Run();
    WriteArtefactOf(*window, "preset-folders-renamed.png");

    ClickOn(*window->GetCloseButton());
    window = OpenPresetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shownFolders(*window), shown) << "opened again";
    EXPECT_EQ(onDisk(), renamed);

    // Down from the top twice: the unnamed folder.
    Key(ywin::VK_HOME);
    Key(ywin::VK_DOWN);
    Key(ywin::VK_DOWN);
    ASSERT_EQ(Ascii(window->GetTree()->GetCurrentItem()->name), "");
    std::function<void()> yes = [&]
    {
        auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
        if (box == nullptr)
        {
            Later(yes);
            return;
        }
        ClickOn(*box->GetButton(0), false);
    };
    Later(yes);
    ClickOn(*window->GetDeleteFolderButton(), false);
    Run();
    EXPECT_EQ(onDisk(), std::vector<std::string>{"Lead:Bass0,Bass1,"});
    EXPECT_EQ(shownFolders(*window), std::vector<std::string>{"Lead:Bass0|Bass1"});
}

// The shape of a multiparameter's target as a user draws it in the multiparameter window that
// the strip's caption opens: a double click on empty space adds a point, a drag moves it, a
// drag past the plot's edges or over its neighbours keeps it inside the range and between
// them, and Delete takes the selected point away; the target's shape follows each step.
TEST_F(EditorAsUser, AMultiparametersShapeIsDrawnWithTheMouseAndTheKeys)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    YAudioEffectPluginMultiParameter& multi = shell->multiParameters[0];
    YAudioEffectPluginMultiParameterParameter& target = *multi.targets[0];
    target.parameterIndex = 0;
    target.parameterName = shell->GetParameterID(0);
    target.Enabled = true;
    target.ShapeEnabled = true;
    multi.ShowTargetsInEditRecords();
    shell->UpdateMultiParameterControls();
    Run();

    auto* strip = dynamic_cast<YButton*>(shell->multiParameterControls[0]);
    ASSERT_NE(strip, nullptr);
    const YPoint at = strip->GetPositionInWindow();
    const YPoint window = Editor()->GetPosition();
    ClickAt(YPoint{window.x + at.x + 6, window.y + at.y + 6});
    auto* editor = dynamic_cast<MultiParameterEditor*>(shell->multiParameterEditorReferences[0]);
    ASSERT_NE(editor, nullptr);
    // The test's window system has no default style: the window is given the editor's, as
    // the editor itself was. Side by side, so that the pointer meets only the window it is
    // meant for.
    editor->SetStyle(&textured);
    editor->MoveToScreenPosition(YPoint{0, 0});
    Editor()->MoveToScreenPosition(YPoint{editor->GetCurrentSize().width + 10, 0});
    Run();
    YEnvelopeEditorControl& shape = *editor->GetShapeEditor();
    ASSERT_TRUE(shape.IsEnabled());
    YEnvelopeGraph& graph = shape.GetGraph();
    ASSERT_EQ(graph.GetEnvelope(), &target.Shape);
    YGraphEditor& plot = *shape.GetGraphEditor();
    const auto onScreen = [&](double x, double y)
    {
        const YPoint origin = plot.GetOrigin();
        const YPoint shown = editor->GetPosition();
        return YPoint{shown.x + origin.x + YGraphPixel::Clamp(graph.mapping.ToPixelX(x)),
                      shown.y + origin.y + YGraphPixel::Clamp(graph.mapping.ToPixelY(y))};
    };
    const auto points = [&]
    {
        std::vector<std::pair<double, double>> xy;
        for (const YEnvelope::Point* point : target.Shape.Points)
            xy.emplace_back(point->X, point->Y);
        return xy;
    };
    // One pixel of the plot in values, for the tolerance of what the mouse placed.
    const double pixelX = std::abs(graph.mapping.xStep);
    const double pixelY = std::abs(graph.mapping.yStep);
    ASSERT_GT(pixelX, 0.0);
    const auto doubleClick = [&](YPoint at)
    {
        backend->Advance(1000);
        backend->MouseMove(at);
        for (int32_t i = 0; i < 2; ++i)
        {
            backend->ButtonDown(ywin::Button::Left);
            backend->ButtonUp(ywin::Button::Left);
        }
        Run();
    };
    const std::vector<std::pair<double, double>> first = points();
    ASSERT_GE(first.size(), 2u);
    // Empty space between the first two points, well off the line that joins them.
    const double x = (first[0].first + first[1].first) / 2;
    const double y = (first[0].second + first[1].second) / 2 > 0.5 ? 0.1 : 0.9;

    doubleClick(onScreen(x, y));
    std::vector<std::pair<double, double>> now = points();
    ASSERT_EQ(now.size(), first.size() + 1) << "the double click added a point";
    EXPECT_NEAR(now[1].first, x, 2 * pixelX);
    EXPECT_NEAR(now[1].second, y, 2 * pixelY);

    const struct
    {
        const char* name;
        double toX, toY;     // where the pointer is dragged to, in values
        double wantX, wantY; // where the point ends: clamped to the range and its neighbours
    } drags[] = {
        {"inside", x, 0.5, x, 0.5},
        {"above the plot", x, 1.6, x, 1.0},
        {"below the plot", x, -0.7, x, 0.0},
        {"onto the next point", first[1].first + 0.2, 0.5, first[1].first, 0.5},
        {"before the first point", first[0].first - 0.5, 0.5, first[0].first, 0.5},
    };
    double atX = now[1].first, atY = now[1].second;
    for (const auto& drag : drags)
    {
        SCOPED_TRACE(drag.name);
        backend->Advance(1000);
        DragAlong(onScreen(atX, atY), onScreen(drag.toX, drag.toY), 6);
        now = points();
        ASSERT_EQ(now.size(), first.size() + 1) << "the drag neither added nor removed";
        EXPECT_NEAR(now[1].second, drag.wantY, 2 * pixelY);
        EXPECT_GE(now[1].second, 0.0);
        EXPECT_LE(now[1].second, 1.0);
        EXPECT_GE(now[1].first, now[0].first) << "the points keep their order";
        EXPECT_LE(now[1].first, now[2].first);
        EXPECT_NEAR(now[1].first, drag.wantX, 2 * pixelX);
        atX = now[1].first;
        atY = now[1].second;
    }
    // The moved point off the diagonal, for the picture.
    DragAlong(onScreen(atX, atY), onScreen(x, 0.7), 6);
    now = points();
    EXPECT_NEAR(now[1].second, 0.7, 2 * pixelY);
    editor->UpdateDisplay();
    Run();
    WriteArtefactOf(*editor, "multiparameter-shape-point.png");

    // A rectangle dragged around the point selects it, and Delete takes it away.
    backend->Advance(1000);
    DragAlong(onScreen(x - 0.1, 0.85), onScreen(x + 0.1, 0.55), 4);
    EXPECT_EQ(target.Shape.CountSelected(), 1);
    Key(ywin::VK_DELETE);
    EXPECT_EQ(points(), first) << "the shape as it was";

    // A double click on a point takes it away too.
    doubleClick(onScreen(x, y));
    ASSERT_EQ(points().size(), first.size() + 1);
    now = points();
    doubleClick(onScreen(now[1].first, now[1].second));
    EXPECT_EQ(points(), first) << "the shape as it was";
}

// The MIDI settings from the keyboard: the main menu's entry chosen with Down and Enter, then
// both lists of the window walked with the arrows, Home, End and the pages; the window's
// controls follow the current row of each list (its learn button is bound to that row's flag).
TEST_F(EditorAsUser, TheMidiSettingsAreOpenedAndWalkedFromTheKeyboard)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    ClickOn(*ShownCaptionButton("settings"));
    YMenu* menu = Frame()->GetCompanion().GetMainMenu();
    ASSERT_NE(menu, nullptr);
    Key(ywin::VK_HOME);
    Key(ywin::VK_DOWN);
    ASSERT_EQ(menu->GetItem(menu->current)->tag, YKorvantaShellEditor::MidiSettingsTag);
    Key(ywin::VK_RETURN);
    using Window = YAudioEffectPluginToAudioPluginAdapter::ControllerEditor;
    auto* window = dynamic_cast<Window*>(shell->controllerEditorReference);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindowShown());
    // The test's window system has no default style; the window is put beside the editor.
    window->SetStyle(&textured);
    window->MoveToScreenPosition(YPoint{0, 0});
    Editor()->MoveToScreenPosition(YPoint{window->GetCurrentSize().width + 10, 0});
    Run();
    // The lists and their settings are disabled until the user enables their section with the
    // section's caption toggle; until then Tab passes over them.
    for (const char* section : {"Controllers", "Notes"})
    {
        SCOPED_TRACE(section);
        YControl* panel = FindNamed(window, section);
        ASSERT_NE(panel, nullptr);
        YButton* shown = nullptr;
        for (YCaptionButton* button : panel->GetCaptionButtons())
            if (Ascii(button->name) == "Enable")
                shown = FindShownCaptionButton(panel, button);
        ASSERT_NE(shown, nullptr);
        ClickOn(*shown);
    }
    ASSERT_TRUE(window->controllerList->IsEnabledInTree());
    ASSERT_TRUE(window->noteList->IsEnabledInTree());

    const auto focus = [&](YControl& list)
    {
        for (int32_t i = 0; i < 64 && window->GetFocusedControl() != &list; ++i)
            Key(ywin::VK_TAB);
        return window->GetFocusedControl() == &list;
    };
    // Each list, of the learn flags of its rows and the learn button bound to one of them.
    const auto walk = [&](auto& list, int32_t count, const bool* learn, YCaptionButton& button)
    {
        ASSERT_EQ(list.GetCount(), count);
        ASSERT_TRUE(focus(list));
        Key(ywin::VK_HOME);
        ASSERT_GT(list.visibleCount, 1);
        ASSERT_LT(list.visibleCount, count);
        // A page is the rows in view as the key is pressed, a partly shown one counted.
        constexpr int32_t PageOn = -1, PageBack = -2;
        const struct
        {
            uint32_t key;
            int32_t row;
        } steps[] = {
            {ywin::VK_DOWN, 1},         {ywin::VK_NEXT, PageOn},    {ywin::VK_END, count - 1},
            {ywin::VK_DOWN, count - 1}, {ywin::VK_PRIOR, PageBack}, {ywin::VK_HOME, 0},
            {ywin::VK_UP, 0},           {ywin::VK_PRIOR, 0},        {ywin::VK_END, count - 1},
            {ywin::VK_NEXT, count - 1},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.key);
            const int32_t row = step.row == PageOn     ? list.current + list.visibleCount
                                : step.row == PageBack ? list.current - list.visibleCount
                                                       : step.row;
            Key(step.key);
            EXPECT_EQ(list.current, row);
            EXPECT_EQ(button.boundState, &learn[list.current]) << "the controls follow the row";
        }
        Key(ywin::VK_END);
    };
    {
        SCOPED_TRACE("controllers");
        walk(*window->controllerList, YAudioEffectPluginToAudioPluginAdapter::ControllerCount,
             window->controllerLearn, *window->controllerLearnButton);
    }
    {
        SCOPED_TRACE("notes");
        walk(*window->noteList, YAudioEffectPluginToAudioPluginAdapter::NoteControllerCount,
             window->noteLearn, *window->noteLearnButton);
    }
    window->UpdateDisplay();
    Run();
    WriteArtefactOf(*window, "midi-settings-keyboard.png");
}

} // namespace
