// The effect adapter's active-presets view over the product's effect on the headless backend:
// the list file in a user data folder of the test's own, the faces swapped by the Edit toggles
// and chosen by loaded settings, the selector, and the meters of the simplified face.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/display/meters/YPeakMeter.h"
#include "editor/plugin/YActivePresetsView.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YSelector.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/drawing/YRenderer.h"
#include "gui/graphs/YGraphLabels.h"
#include "gui/help/YContextHelp.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/editor/AdapterEditorTestSupport.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/help/ShownHelpWindow.h"

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;
using Meters = YSidePanelMeters;

// The adapter with the buses and channels a test gives it (-1 keeps the adapter's own).
class ViewAdapter : public Adapter
{
public:
    // Zero and up replace the adapter's own answer, so a test can ask for no buses at all; only a
    // negative value falls through to the base class. The processed channels follow the same rule.
    int32_t GetNumInputBuses() override
    {
        return inputBuses >= 0 ? inputBuses : Adapter::GetNumInputBuses();
    }
    int32_t GetNumProcessedChannels() override
    {
        return processed >= 0 ? processed : Adapter::GetNumProcessedChannels();
    }
    // Plain fields without synchronisation: set them before Open() builds the view and before an
    // audio thread runs.
    int32_t inputBuses = -1;
    int32_t processed = -1;
};

// Keeps the order of the list, so comparing the result checks the buttons' places as well as their
// presence.
std::vector<std::string> Names(const YList<YCaptionButton*>& buttons)
{
    std::vector<std::string> names;
    for (const YCaptionButton* button : buttons)
        names.push_back(Ascii(button->name));
    return names;
}

// Looks at direct children only, in their order under the parent. A control nested deeper does not
// appear, which lets the tests tell which face holds what.
std::vector<std::string> ChildNames(const YControl* control)
{
    std::vector<std::string> names;
    for (const YControl* child : control->GetChildren())
        names.push_back(Ascii(child->GetName()));
    return names;
}

// Searches direct children and returns the first match, or null when there is none. It does not
// descend: the full editor's "UserControls" is found under the editor without a list, but under
// the edit face with one.
YControl* Named(YControl* parent, const char* name)
{
    for (YControl* child : parent->GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

// The cast gives null both for a null pointer and for an object that is no control, so one
// ASSERT_NE on the result covers both cases.
YControl* Control(YObject* object)
{
    return dynamic_cast<YControl*>(object);
}

// The width a content takes when the control draws it, with the control's renderer.
int32_t DrawnWidth(YControl& control, const YContent& content)
{
    YRenderer_YBitmap* renderer = YRendererOf(control.GetStyle());
    if (renderer == nullptr)
        return -1;
    // The drawer is on loan from the renderer for this control. The style below refers to it, so
    // the measuring has to be over before the drawer is handed back with the same control.
    YDrawer* drawer = renderer->CreateDrawer(&control);
    int32_t width = 0, height = 0;
    YDrawerContentStyle style(*drawer);
    content.GetMinimalSize(style, width, height);
    renderer->ReleaseDrawer(&control, drawer);
    return width;
}

int32_t ClientWidth(const YControl& control)
{
    // Both edges belong to the rectangle, hence the 1 added: a left of 0 and a right of 9 make a
    // width of 10.
    const YRectangle client = control.GetClientRect();
    return client.right - client.left + 1;
}

// The hex text of the zlib data of a settings document, as the list stores it.
std::string Data(const std::string& settings)
{
    YXMLItem tree;
    YMemoryStream in;
    in.Write(settings.data(), static_cast<int32_t>(settings.size()));
    // Writing leaves the stream's position at its end; without the rewind the tree would find
    // nothing to read. The output stream is rewound below for the same reason.
    in.Seek(0, YSeekFromStart);
    tree.ReadFromStream(in);
    YMemoryStream out;
    // The compressed bytes pass through this stream on their way to "out", which therefore ends up
    // holding text that can stand inside the list's XML.
    YHexaStream hex(&out);
    tree.WriteCompressed(hex, "utf-8");
    std::string text(static_cast<size_t>(out.GetSize()), '\0');
    out.Seek(0, YSeekFromStart);
    out.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// A test first writes the list, then sets the adapter's fields it needs, and only then calls
// Open(), because the view is built from what the adapter holds at that moment. Afterwards it
// works through the backend's mouse or the adapter's own calls, and lets SettleAndDispatch() run
// before it looks at the controls.
class YActivePresetsViewTest : public AdapterEditorTest<ViewAdapter>
{
protected:
    // The list file of the product with the entries (names as XML attribute text), each
    // setting the preset manager's index to its position plus 3; read as Initialize does.
    void WriteList(const std::vector<std::string>& names)
    {
        // The offset of 3 shows which entry was loaded: position 0 stores index 3, position 1
        // stores 4, and no entry stores 0. Edit="1" stands in each entry so that tests can see
        // that loading one does not open the edit face.
        std::string list = "<?xml version=\"1.0\"?><list>";
        for (size_t i = 0; i < names.size(); ++i)
            list += "<preset Name=\"" + names[i] + "\">" +
                    Data("<settings CurrentPresetIndex=\"" + std::to_string(i + 3) +
                         "\"><ActivePreset Edit=\"1\"/></settings>") +
                    "</preset>";
        folder.Write("home/.local/share/Korvanta/Vellumbrapresets.active", list + "</list>");
        adapter->LoadActivePresetList(true);
        // ASSERT macros leave by a plain return, so the helpers using them have to return void.
        // The return ends the helper, not the test that called it.
        ASSERT_EQ(adapter->activePresets.Count(), static_cast<int32_t>(names.size()));
    }
    // Creates the editor in the installed style, prepared and shown as a host shows it.
    void Open()
    {
        ASSERT_TRUE(adapter->CreateEditor());
        // The style goes in before the default size is applied, so that the size is worked out
        // with the style the window is shown in.
        if (styled)
            Editor()->SetStyle(&textured);
        adapter->ApplyEditorDefaultSize();
        // A window still narrower than 4 after the default size was applied is refreshed first, so
        // that it is not shown without a usable size.
        if (Editor()->GetCurrentSize().width < 4)
            Editor()->RefreshWindow();
        Editor()->ShowWindow();
        SettleAndDispatch();
    }
    // The accessors read the adapter's pointers anew on each call, so they stay right after the
    // editor is destroyed and built again. They give null while there is no view.
    YControl* Face() { return Control(adapter->activePresetsPanel); }
    YControl* EditFace() { return Control(adapter->activePresetsEditorPanel); }
    YSelector* Selector() { return dynamic_cast<YSelector*>(adapter->activePresetSelector); }
    // The face shown: "simple", "edit", or "both"/"none" when the two disagree.
    std::string ShownFace()
    {
        // Both faces must exist here, so this is for tests that wrote a list and opened the
        // editor.
        const bool simple = Face()->Flags().Visible();
        const bool edit = EditFace()->Flags().Visible();
        // After the first two conditions fail the two flags are equal, so "simple" alone decides
        // between "both" and "none".
        return simple && !edit ? "simple" : edit && !simple ? "edit" : simple ? "both" : "none";
    }
    YPoint ScreenPoint(YControl& control, YPoint inside)
    {
        // The backend's mouse works in screen coordinates. With the window at 100,50, the control
        // at 10,20 in it and the point at 5,5 inside the control, the result is 115,75.
        const YPoint at = control.GetPositionInWindow();
        const YPoint origin = Editor()->GetPosition();
        return YPoint{origin.x + at.x + inside.x, origin.y + at.y + inside.y};
    }
    void Click(YPoint screen)
    {
        // The button events carry no position of their own, so the pointer has to be moved first.
        // Dispatching between press and release lets the control handle the press before the
        // release arrives.
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        SettleAndDispatch();
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
        // Moves the backend's clock on, so that two clicks in a row lie apart in time and do not
        // run together as a double click.
        backend->Advance(1000);
    }
    void ClickMiddle(YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        Click(ScreenPoint(control, YPoint{size.width / 2, size.height / 2}));
    }
    YButton* ShownEditButton()
    {
        // The adapter keeps the caption button's description, not the control on the screen. The
        // control is looked up on each call, so no pointer to it is held while the caption
        // changes.
        return FindShownCaptionButton(Editor(), adapter->activePresetsEditButton);
    }
    void Screenshot(YBitmap& shown)
    {
        // Painting and dispatching come before the capture, so that the picture shows the state
        // the test has just set rather than an earlier frame.
        Editor()->RepaintNow();
        SettleAndDispatch();
        ImageToBitmap(backend->Screenshot(
                          YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(Editor())),
                      shown);
    }
    // The saved state with the entry and the edit state of the view.
    void SaveWith(YXMLItem& saved, int32_t entry, bool edit)
    {
        // Store(true) writes the adapter's state into the item and Store(false) takes it back.
        // Starting from the real state, only the two attributes below differ from what a host
        // would have saved.
        adapter->Store(true, saved);
        // An element already there is used again, so one saved item can be filled repeatedly with
        // other values without gaining a second "ActivePreset".
        YXMLItem& element = *saved.GetOrAddSubItem("ActivePreset");
        element.SetIntAttribute("CurrentActivePreset", entry);
        element.SetIntAttribute("Edit", edit ? 1 : 0);
    }

    CaptionPresetGUI presets;
};

TEST_F(YActivePresetsViewTest, WithoutAListTheFullEditorFillsTheRoot)
{
    Open();
    EXPECT_EQ(adapter->activePresetsPanel, nullptr);
    EXPECT_EQ(adapter->activePresetsEditButton, nullptr);
    // Without a list these are direct children of the editor itself. With a list the same names
    // are found in the edit face, as the next test checks.
    for (const char* name : {"UserControls", "PluginParametersContainer"})
        EXPECT_NE(Named(Editor(), name), nullptr) << name;
    EXPECT_EQ(Named(Editor(), "ActivePresets"), nullptr);
    EXPECT_EQ(Names(Editor()->GetCaptionButtons()),
              (std::vector<std::string>{"presetbutton", "presetprevious", "presetnext", "Bypass",
                                        "Panic"}));
}

TEST_F(YActivePresetsViewTest, TheViewHoldsBothFacesAndEditComesBetweenPresetsAndBypass)
{
    WriteList({"First", "Second"});
    Open();
    EXPECT_EQ(Names(Editor()->GetCaptionButtons()),
              (std::vector<std::string>{"presetbutton", "presetprevious", "presetnext",
                                        "EditButton", "Bypass", "Panic"}));
    auto* edit = static_cast<YCaptionButton*>(adapter->activePresetsEditButton);
    // The toggle is bound to the adapter's own flag, so a click in the caption and a change made
    // by the adapter meet in one state and need no copying between them.
    EXPECT_EQ(edit->boundState, &adapter->activePresetsEdit);
    EXPECT_NE(edit->flags & YCaptionButton::Switchable, 0u);

    // The two faces take turns in the root.
    ASSERT_EQ(Editor()->GetLayouts().Count(), 1);
    // The switch is the editor's only layout, so the two faces share the same place and are not
    // laid out side by side.
    auto* faces = dynamic_cast<YLayoutSwitch*>(Editor()->GetLayouts()[0]);
    ASSERT_NE(faces, nullptr);
    ASSERT_EQ(faces->GetControls().Count(), 2);
    EXPECT_EQ(faces->GetControls()[0], Face());
    EXPECT_EQ(faces->GetControls()[1], EditFace());
    EXPECT_EQ(Named(Editor(), "UserControls"), nullptr);
    EXPECT_EQ(ChildNames(EditFace()),
              (std::vector<std::string>{"UserControls", "PluginParametersContainer"}))
        << "the full editor is built in the edit face";
    EXPECT_EQ(ChildNames(Face()),
              (std::vector<std::string>{"Edit", "Selector", "Meters", "ImageBg", "Editors"}));
    // The client control is checked apart from the child list, since the names and their order
    // alone do not tell which child a container treats as its content.
    EXPECT_EQ(Face()->GetClientControl(), adapter->editorsContainer);
    EXPECT_EQ(Control(adapter->pictureBackground)->GetClientControl(), adapter->picture);
    ASSERT_NE(Selector(), nullptr);
    EXPECT_EQ(Selector()->GetItemCount(), 2);
    EXPECT_EQ(ShownFace(), "simple") << "the list's first entry was loaded";
    EXPECT_FALSE(adapter->activePresetsEditShown);
    YControl* meters = Control(adapter->metersPanel);
    ASSERT_NE(meters, nullptr);
    EXPECT_EQ(Ascii(meters->GetHelp()), YActivePresetsMetersHelp);
    EXPECT_EQ(adapter->meterDisplay, meters) << "the meters are repainted through it";

    // Emptying the editor forgets every control of the view.
    adapter->DestroyEditor();
    for (YObject* pointer :
         {adapter->activePresetsPanel, adapter->activePresetsEditorPanel,
          adapter->activePresetSelector, adapter->activePresetsEditButton, adapter->metersPanel,
          adapter->pictureBackground, adapter->picture, adapter->editorsContainer})
        EXPECT_EQ(pointer, nullptr);
    for (YPluginLevelMeter* meter : adapter->meters)
        EXPECT_EQ(meter, nullptr);
}

TEST_F(YActivePresetsViewTest, TheMeterRowFollowsTheBusesAndTheGainReduction)
{
    WriteList({"One"});
    // A second input bus puts "Side" between In and Out. Gain reduction puts its own logarithmic
    // scale and "R" in front, and then the dB scale stands before In alone instead of at both
    // ends.
    const struct
    {
        int32_t buses;
        bool gainReduction;
        std::vector<std::string> row;
    } cases[] = {
        {1, false, {"dB", "In", "Spacer", "Out", "dB"}},
        {2, false, {"dB", "In", "Spacer", "Side", "Spacer", "Out", "dB"}},
        {1, true, {"log dB", "R", "Spacer", "dB", "In", "Spacer", "Out"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.row.size());
        // These are set before Open(), because the row of meters is put together while the editor
        // is being created.
        adapter->inputBuses = c.buses;
        adapter->hasGainReduction = c.gainReduction;
        adapter->meterSampleRate = 44100.0;
        Open();
        YControl* meters = Control(adapter->metersPanel);
        ASSERT_NE(meters, nullptr);
        // The row is the last of the panel's layouts. The scales are told apart by their type, the
        // meters and spacers by their names, so the expected rows mix both kinds of label.
        std::vector<std::string> row;
        for (YControl* control :
             meters->GetLayouts()[meters->GetLayouts().Count() - 1]->GetControls())
        {
            if (dynamic_cast<Meters::AxisdB*>(control) != nullptr)
                row.push_back("dB");
            else if (dynamic_cast<Meters::AxisdBLogarithmic*>(control) != nullptr)
                row.push_back("log dB");
            else
                row.push_back(Ascii(control->GetName()));
        }
        EXPECT_EQ(row, c.row);
        // The slots of meters the row does not have must stay null, since the adapter's meter
        // array has the same slots whatever the row shows.
        EXPECT_EQ(adapter->meters[Adapter::SideChainMeter] != nullptr, c.buses == 2);
        EXPECT_EQ(adapter->meters[Adapter::GainReductionMeter] != nullptr, c.gainReduction);
        for (YPluginLevelMeter* meter : adapter->meters)
        {
            // Casting a null pointer is harmless and gives null, so the empty slots can be skipped
            // after the cast. A slot that is filled with something other than a feed then fails
            // the assertion.
            auto* feed = dynamic_cast<Meters::Item::Feed*>(meter);
            if (meter == nullptr)
                continue;
            ASSERT_NE(feed, nullptr);
            EXPECT_EQ(feed->item.GetParent(), meters);
            EXPECT_EQ(feed->item.GetGroup(), adapter.get());
            EXPECT_EQ(feed->item.GetChannelCount(), adapter->meterShownChannels);
        }
        // The next case needs a new editor: the row already built does not take the fields changed
        // at the top of the loop.
        adapter->DestroyEditor();
    }
}

TEST_F(YActivePresetsViewTest, TheMetersScalesAndValuesShowTheirWholeTexts)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    WriteList({"One"});
    for (const bool gainReduction : {false, true})
    {
        SCOPED_TRACE(gainReduction);
        adapter->hasGainReduction = gainReduction;
        Open();
        YBitmap shown;
        // The bitmap is not examined in this test. Taking it makes the whole window paint, so the
        // scales and values are read as they stand after drawing.
        Screenshot(shown);
        YControl* meters = Control(adapter->metersPanel);
        ASSERT_NE(meters, nullptr);
        int32_t axes = 0, values = 0;
        for (YControl* control :
             meters->GetLayouts()[meters->GetLayouts().Count() - 1]->GetControls())
        {
            // Stays null for meters and spacers. The two scale types are handled one by one, and
            // what they have in common, an axis and its labels, is gathered here for a single
            // check.
            YStaticAxis* axis = nullptr;
            const YAxisRendererList* labels = nullptr;
            if (auto* column = dynamic_cast<Meters::AxisdB*>(control))
            {
                axis = column->axis;
                labels = &column->renderer;
            }
            else if (auto* column = dynamic_cast<Meters::AxisdBLogarithmic*>(control))
            {
                axis = column->axis;
                labels = &column->renderer;
            }
            if (axis != nullptr)
            {
                ++axes;
                // Each label is measured with the renderer of the axis that draws it, and compared
                // with the axis's client area rather than its outer size, because borders leave
                // less room for the text.
                for (const YAxisRendererLabel* label : labels->labels)
                    EXPECT_LE(DrawnWidth(*axis, label->content), ClientWidth(*axis))
                        << Ascii(label->content.GetText());
            }
            if (auto* item = dynamic_cast<Meters::Item*>(control))
            {
                ++values;
                YButton* value = item->GetLabel();
                // Nothing fed yet; the numbers a level can show are no wider than this.
                EXPECT_EQ(Ascii(value->GetContent().GetText()),
                          gainReduction && item->GetName() == YString("R") ? "0.00" : "silence");
                for (const char* text : {"silence", "-120.0"})
                    EXPECT_LE(DrawnWidth(*value, YContent::FromText(YString::FromAnsi(text), 24)),
                              ClientWidth(*value))
                        << Ascii(item->GetName()) << " " << text;
            }
        }
        // The counts guard the loop above: if no control matched the casts, its checks would pass
        // without having run. Two scales are expected either way, and R, In and Out make three
        // values with gain reduction, In and Out two without.
        EXPECT_EQ(axes, 2);
        EXPECT_EQ(values, gainReduction ? 3 : 2);
        adapter->DestroyEditor();
    }
}

TEST_F(YActivePresetsViewTest, EveryCaptionButtonLiesWholeInsideTheCaption)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    WriteList({"One"});
    Open();
    YControl* caption = Named(Editor(), "CaptionPanel");
    ASSERT_NE(caption, nullptr);
    const YSize original = Editor()->GetCurrentSize();
    // As opened, and after the window grew: the buttons follow the right edge.
    for (const int32_t wider : {0, 120})
    {
        SCOPED_TRACE(wider);
        if (wider != 0)
        {
            // A new size alone does not prove that the caption was laid out again, so the window
            // is refreshed and its messages are run before the positions are read.
            Editor()->SetSize(YSize{original.width + wider, original.height});
            Editor()->RefreshWindow();
            SettleAndDispatch();
        }
        const int32_t windowWidth = Editor()->GetCurrentSize().width;
        EXPECT_EQ(windowWidth, original.width + wider);
        // The panel's and the buttons' positions are both taken relative to the window, so they
        // can be compared directly although the buttons are children of the panel.
        const YPoint panelAt = caption->GetPositionInWindow();
        const YSize panel = caption->GetCurrentSize();
        EXPECT_GE(panelAt.x, 0);
        EXPECT_LE(panelAt.x + panel.width, windowWidth);
        int32_t shown = 0, rightmost = 0;
        for (YControl* button : caption->GetChildren())
        {
            // Hidden buttons stay among the children and may keep any position, so they take no
            // part in the check.
            if (!button->Flags().Visible())
                continue;
            ++shown;
            const YPoint at = button->GetPositionInWindow();
            const YSize size = button->GetCurrentSize();
            EXPECT_GE(at.x, panelAt.x) << Ascii(button->GetName());
            EXPECT_LE(at.x + size.width, panelAt.x + panel.width) << Ascii(button->GetName());
            EXPECT_LE(at.y + size.height, panelAt.y + panel.height) << Ascii(button->GetName());
            rightmost = std::max(rightmost, at.x + size.width);
        }
        // Edit, Bypass and the presets' buttons at least, the last one at the right edge.
        EXPECT_GE(shown, 3);
        // Position plus width is one past the last pixel on both sides of the comparison, so
        // equality means that no gap is left and nothing is cut off.
        EXPECT_EQ(rightmost, panelAt.x + panel.width);
    }
}

TEST_F(YActivePresetsViewTest, TwelveChannelsShowEightFromTheFifth)
{
    WriteList({"One"});
    // Eight of the twelve channels are shown, so the last possible first channel is 12 - 8 = 4.
    // The 6 asked for below is held to that 4, which counted from zero is the fifth channel.
    adapter->processed = 12;
    adapter->meterFirstChannel = 6;
    Open();
    EXPECT_EQ(adapter->meterChannelTotal, 12);
    EXPECT_EQ(adapter->meterFirstChannel.Load(), 4);
    EXPECT_EQ(adapter->meterShownChannels, 8);
    for (Adapter::Meter slot : {Adapter::InputMeter, Adapter::OutputMeter})
    {
        auto* feed = dynamic_cast<Meters::Item::Feed*>(adapter->meters[slot]);
        ASSERT_NE(feed, nullptr);
        EXPECT_EQ(feed->item.GetChannelCount(), 8);
        // Bar 7 is the eighth and last one; its being visible shows that the full count has real
        // bars and is not just a number.
        EXPECT_TRUE(feed->item.GetBar(7)->Flags().Visible());
    }
}

// The host's audio thread runs blocks while the user opens and closes the editor: each view's
// meters reach the blocks whole, set up for the channels and the rate, and show their input.
TEST_F(YActivePresetsViewTest, BlocksRunningWhileTheViewOpensAndClosesFeedItsMetersWhole)
{
    WriteList({"One"});
    // The rate and the processing setup have to be in place before the thread below sends its
    // first block.
    adapter->SetHostSampleRate(48000);
    adapter->InitProcessing();
    constexpr int32_t count = 64;
    std::vector<std::vector<float>> buffers(8, std::vector<float>(count, 0.5f));
    std::vector<float*> channels;
    for (std::vector<float>& buffer : buffers)
        channels.push_back(buffer.data());
    // Both are shared between the threads and therefore atomic: the test tells the thread to stop
    // through one, and the thread tells how far it has come through the other.
    std::atomic<bool> running{true};
    std::atomic<int32_t> blocks{0};
    std::thread audio(
        [&]
        {
            std::vector<std::vector<float>> out(8, std::vector<float>(count));
            std::vector<float*> outputs;
            for (std::vector<float>& buffer : out)
                outputs.push_back(buffer.data());
            while (running)
            {
                // The channels are handed over as writable buffers, so the input is filled again
                // for each block. A constant 0.5 keeps the expected peak the same whichever block
                // is measured.
                for (std::vector<float>& buffer : buffers)
                    std::fill(buffer.begin(), buffer.end(), 0.5f);
                adapter->ProcessAudio(channels.data(), outputs.data(), count, true);
                ++blocks;
                std::this_thread::yield();
            }
        });
    for (int32_t round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        // Opens the editor while blocks are running. That overlap is the point of the test, so
        // nothing here pauses the audio thread.
        Open();
        auto* input = dynamic_cast<Meters::Item::Feed*>(adapter->meters[Adapter::InputMeter]);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->item.GetChannelCount(), adapter->meterShownChannels);
        // Read after Open(), so the wait covers blocks that end with the new meters in place. More
        // than before + 2 means at least three further blocks; the first may have begun before the
        // meters were there, the following ones cannot have.
        const int32_t before = blocks;
        EXPECT_TRUE(WaitUntil([&] { return blocks > before + 2; }));
        EXPECT_NEAR(input->item.GetValues().GetPeak(0), 0.5, 1e-9)
            << "the new meter takes the input's peak";
        if (round == 5)
        {
            // The face with the meters the blocks feed: In and Out show the signal's level,
            // 20 log10 0.5 = -6.02 dB.
            YBitmap shown;
            Screenshot(shown);
            WriteArtefact(shown, "active-presets-meters-fed-while-opening.png");
        }
        // Closing happens while blocks are still coming in, the other half of the overlap: the
        // slots must be empty afterwards although the audio thread keeps using the adapter.
        adapter->DestroyEditor();
        for (YPluginLevelMeter* meter : adapter->meters)
            EXPECT_EQ(meter, nullptr);
    }
    // The thread works on this test's local buffers by reference and must have ended before they
    // go. A std::thread destroyed while still joinable ends the whole program.
    running = false;
    audio.join();
}

// The Edit button of the simplified face, the caption's Edit toggle and a chosen entry swap
// the faces as a user works them.
TEST_F(YActivePresetsViewTest, TheFacesFollowTheEditTogglesAndAChosenEntryShowsTheSimpleFace)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    WriteList({"First", "Second"});
    Open();
    ASSERT_EQ(ShownFace(), "simple");
    EXPECT_EQ(adapter->presetManager.currentPresetIndex, 3) << "the first entry is loaded";

    // This is the button inside the simplified face, not the caption's toggle. Both must lead to
    // the same flag, the same face and the same look of the toggle.
    ClickMiddle(*Named(Face(), "Edit"));
    EXPECT_TRUE(adapter->activePresetsEdit);
    EXPECT_EQ(ShownFace(), "edit");
    EXPECT_TRUE(adapter->activePresetsEditShown);
    ASSERT_NE(ShownEditButton(), nullptr);
    EXPECT_TRUE(ShownEditButton()->IsSwitched()) << "the caption toggle shows the state";

    ClickMiddle(*ShownEditButton());
    EXPECT_FALSE(adapter->activePresetsEdit);
    EXPECT_EQ(ShownFace(), "simple");

    // The second entry chosen in the selector is loaded and shown.
    const YRectangle second = Selector()->GetItemRect(1);
    ASSERT_FALSE(second.IsEmpty());
    Click(ScreenPoint(*Selector(),
                      YPoint{(second.left + second.right) / 2, (second.top + second.bottom) / 2}));
    EXPECT_EQ(adapter->currentActivePreset, 1);
    EXPECT_EQ(adapter->presetManager.currentPresetIndex, 4);
    EXPECT_FALSE(adapter->activePresetsEdit) << "the entry's own edit state is not taken";

    // Loaded from the edit face, an entry brings the simplified face back.
    ClickMiddle(*ShownEditButton());
    ASSERT_EQ(ShownFace(), "edit");
    // LoadActivePreset() loads the entry that currentActivePreset names, so the index is set
    // first. The face changes only once the messages have run.
    adapter->currentActivePreset = 0;
    adapter->LoadActivePreset();
    SettleAndDispatch();
    EXPECT_EQ(ShownFace(), "simple");
    EXPECT_FALSE(adapter->activePresetsEditShown);
    EXPECT_FALSE(ShownEditButton()->IsSwitched());
    EXPECT_EQ(adapter->presetManager.currentPresetIndex, 3);
}

TEST_F(YActivePresetsViewTest, ARestoredStateSelectsItsEntryAndShowsItsFace)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    WriteList({"First", "Second", "Third"});
    Open();
    ASSERT_EQ(Selector()->GetSelected(), 0);
    // The shade at the left end of an entry's row, clear of its centred name.
    const auto shade = [&](const YBitmap& shown, int32_t entry)
    {
        // The sample lies 2 pixels from the row's left edge at half its height. Pixels are stored
        // row by row, so the index is y times the bitmap's width plus x; the three colour parts
        // are added up into one brightness.
        const YRectangle row = Selector()->GetItemRect(entry);
        const YPoint at = Selector()->GetPositionInWindow();
        const YColor c = shown.GetPixels()[(at.y + (row.top + row.bottom) / 2) * shown.GetWidth() +
                                           at.x + row.left + 2];
        return c.red + c.green + c.blue;
    };
    YBitmap before;
    Screenshot(before);
    // The selected row must differ from the others to begin with. If the shades were equal, the
    // comparisons after the restore would hold without the selection having moved.
    ASSERT_GT(shade(before, 0), shade(before, 2));

    YXMLItem saved;
    SaveWith(saved, 2, false);
    adapter->Store(false, saved);
    SettleAndDispatch();
    EXPECT_EQ(adapter->currentActivePreset, 2);
    EXPECT_EQ(Selector()->GetSelected(), 2);
    YBitmap after;
    Screenshot(after);
    // Compares with the first picture instead of fixed colours, so the test holds whatever shades
    // the style uses.
    EXPECT_EQ(shade(after, 2), shade(before, 0)) << "the restored entry is shown selected";
    EXPECT_EQ(shade(after, 0), shade(before, 2));

    SaveWith(saved, 1, true);
    adapter->Store(false, saved);
    SettleAndDispatch();
    EXPECT_EQ(ShownFace(), "edit");

    // Another list's entry is held to the selector's items when the editor is built again.
    YXMLItem foreign;
    SaveWith(foreign, 9, false);
    adapter->Store(false, foreign);
    SettleAndDispatch();
    EXPECT_EQ(ShownFace(), "simple");
    // The list has three entries, 0 to 2, so the restored 9 becomes 2. The adapter's own index is
    // brought to 2 as well, and so agrees with what the selector shows.
    ASSERT_TRUE(adapter->OpenEditor());
    SettleAndDispatch();
    EXPECT_EQ(Selector()->GetSelected(), 2);
    EXPECT_EQ(adapter->currentActivePreset, 2);
}

// A list of one entry and a long list: the user picks the last entry the selector shows and it
// loads (the one entry was loaded with the list); a saved state of another list, before the
// first entry or beyond the last, loads nothing, and the next pick loads as ever.
TEST_F(YActivePresetsViewTest, ListsOfOneEntryOrManyLoadTheEntryPickedAndNoneBeyond)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i)
        many.push_back("Entry " + std::to_string(i));
    const struct
    {
        const char* what;
        std::vector<std::string> names;
        const char* picture; // null: none
    } cases[] = {
        {"one entry", {"Only"}, "active-presets-one-entry.png"},
        {"forty entries", many, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the previous case's entries, so that the count WriteList() checks belongs to this
        // case alone.
        adapter->activePresets.SetCount(0);
        WriteList(c.names);
        Open();
        ASSERT_EQ(ShownFace(), "simple");
        ASSERT_NE(Selector(), nullptr);
        // A long list does not fit in the selector, and entries out of view have an empty
        // rectangle. The loop keeps the highest index that can really be clicked.
        int32_t last = -1;
        for (int32_t i = 0; i < static_cast<int32_t>(c.names.size()); ++i)
        {
            if (!Selector()->GetItemRect(i).IsEmpty())
                last = i;
        }
        ASSERT_GE(last, 0);
        const auto pick = [&](int32_t entry)
        {
            const YRectangle row = Selector()->GetItemRect(entry);
            Click(ScreenPoint(*Selector(),
                              YPoint{(row.left + row.right) / 2, (row.top + row.bottom) / 2}));
        };
        pick(last);
        EXPECT_EQ(adapter->currentActivePreset, last);
        EXPECT_EQ(Selector()->GetSelected(), last);
        EXPECT_EQ(adapter->presetManager.currentPresetIndex, last + 3);

        const int32_t count = static_cast<int32_t>(c.names.size());
        // One index before the list, the first one past its end, and one far beyond it that still
        // fits in 32 bits. With forty entries these are -3, 40 and 1073741824.
        for (int32_t foreign : {-3, count, 1 << 30})
        {
            SCOPED_TRACE(foreign);
            YXMLItem saved;
            SaveWith(saved, foreign, false);
            adapter->Store(false, saved);
            SettleAndDispatch();
            // No entry stores 0, since they begin at 3, so the value survives only if the load
            // below reads nothing.
            adapter->presetManager.currentPresetIndex = 0;
            adapter->LoadActivePreset();
            SettleAndDispatch();
            EXPECT_EQ(adapter->presetManager.currentPresetIndex, 0) << "no entry was read";
            EXPECT_EQ(ShownFace(), "simple");
            // Shows that the foreign index does no lasting harm: picking the first entry sets the
            // index right and loads its stored 3.
            pick(0);
            EXPECT_EQ(adapter->currentActivePreset, 0);
            EXPECT_EQ(adapter->presetManager.currentPresetIndex, 3);
        }
        if (c.picture != nullptr)
        {
            YBitmap shown;
            Screenshot(shown);
            WriteArtefact(shown, c.picture);
        }
        adapter->DestroyEditor();
        SettleAndDispatch();
    }
}

// A host may restore the state on a thread of its own: the model takes it there, the view
// follows on the GUI thread.
TEST_F(YActivePresetsViewTest, AStateRestoredOnAnotherThreadIsShownOnTheGUIThread)
{
    WriteList({"First", "Second"});
    Open();
    ASSERT_EQ(ShownFace(), "simple");
    YXMLItem saved;
    SaveWith(saved, 1, true);
    // Joined at once, so the two threads never work at the same time here. What counts is only
    // that the call comes from a thread other than the one that owns the controls.
    std::thread([&] { adapter->Store(false, saved); }).join();
    EXPECT_TRUE(adapter->activePresetsEdit);
    EXPECT_EQ(adapter->currentActivePreset, 1);
    EXPECT_EQ(ShownFace(), "simple") << "no control was touched off the GUI thread";
    EXPECT_FALSE(adapter->activePresetsEditShown);

    // Runs the messages on the test's thread, which is the GUI thread; only now do the face and
    // the selector catch up with the model.
    SettleAndDispatch();
    EXPECT_EQ(ShownFace(), "edit");
    EXPECT_TRUE(adapter->activePresetsEditShown);
    EXPECT_EQ(Selector()->GetSelected(), 1);

    // An entry loaded on another thread brings the simplified face back the same way.
    std::thread(
        [&]
        {
            adapter->currentActivePreset = 0;
            adapter->LoadActivePreset();
        })
        .join();
    // The load has already happened, but the face still waits for the GUI thread, just as with the
    // restored state above.
    EXPECT_EQ(ShownFace(), "edit");
    SettleAndDispatch();
    EXPECT_EQ(ShownFace(), "simple");
    EXPECT_EQ(adapter->presetManager.currentPresetIndex, 3);
}

// Names come from the list file: whatever they hold is shown as text.
TEST(ActivePresetItem, TheNameIsATextRunAfterTheCentring)
{
    // The names cover complete tags, a lone "<" and "&", the centring tag itself, and an entity.
    // The last must come out as the four characters "&lt;" and not be turned into "<".
    for (const char* name : {"Warm", "<b>bold</b>", "a < b & c", "<center>x", "&lt;"})
    {
        SCOPED_TRACE(name);
        const YContent item = YActivePresetItem(YString::FromLiteral(name));
        const auto* document = dynamic_cast<const YSTML*>(item->document);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->items.Count(), 1);
        const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(document->items[0]);
        ASSERT_NE(paragraph, nullptr);
        EXPECT_EQ(paragraph->GetAlignment(), YSTMLParagraph::AlignCenter);
        // The text may be split over several runs, so it is put together before it is compared.
        std::string text;
        for (const YSTMLRun* run : paragraph->runs)
        {
            text += Ascii(run->text);
            EXPECT_EQ(run->font, -1) << "no mark-up changed the font";
        }
        EXPECT_EQ(text, name);
    }
}

TEST_F(YActivePresetsViewTest, TheSelectorShowsTheEntriesNamesAsWritten)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    // The escapes belong to the XML file: reading the list turns "&lt;b&gt;" into "<b>". The
    // selector must then show these characters and not take them for mark-up, so the text expected
    // below contains the tags.
    WriteList({"Warm &lt;b&gt;tape&lt;/b&gt;", "Bright"});
    // A picture (a gradient) and two named multiparameters, as an author ships them.
    auto picture = std::make_unique<YBitmap>();
    picture->Create(YSize{120, 90}, false);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x)
            picture->GetPixels()[y * 120 + x] = YColor::FromRGBA(
                static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 0x60, 0xFF);
    // The adapter takes over the bitmap. Like the parameter names below, it has to be there before
    // Open() builds the view.
    adapter->activePresetsPicture = std::move(picture);
    adapter->multiParameters[0].Name = YString("Drive");
    adapter->multiParameters[1].Name = YString("Air");
    adapter->multiParameters[1].Mode = YMultiParameterModeSwitch;
    Open();
    ASSERT_EQ(Selector()->GetItemCount(), 2);
    const auto* document = dynamic_cast<const YSTML*>(Selector()->GetItem(0)->document);
    ASSERT_NE(document, nullptr);
    const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(document->items[0]);
    ASSERT_NE(paragraph, nullptr);
    std::string text;
    for (const YSTMLRun* run : paragraph->runs)
        text += Ascii(run->text);
    EXPECT_EQ(text, "Warm <b>tape</b>");

    YBitmap shown;
    Screenshot(shown);
    // The picture is written out to be looked at; nothing compares it, the test's verdict rests on
    // the text above.
    WriteArtefact(shown, "active-presets.png");
}

// In the edit face the caption's "?" explains the whole editor as it does without active
// presets: after the caption's commands, the help of the parameter panel's controls and of the
// multiparameter strip, each once and in order, the edit face being one group of the
// editor's help.
TEST_F(YActivePresetsViewTest, TheCaptionHelpInTheEditFaceListsTheEditorsBody)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    WriteList({"First"});
    Open();
    ClickMiddle(*Named(Face(), "Edit"));
    ASSERT_EQ(ShownFace(), "edit");
    YButton* help = FindButtonNamed(*Editor(), "Help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->IsVisible());

    ShownHelpWindow seen;
    // The reader has to be in place before the click, and fills "seen", which therefore lives
    // until the end of the test.
    ReadHelpWhenShown(*this, seen, "active-presets-edit-face-caption-help.png");
    // Pressed and released before anything runs: the click comes after the reader.
    const YSize size = help->GetCurrentSize();
    backend->Advance(1000);
    // Click() does not serve here, because it runs the messages between press and release; both
    // events have to be waiting before anything is dispatched.
    backend->MouseMove(ScreenPoint(*help, YPoint{size.width / 2, size.height / 2}));
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    SettleAndDispatch();
    ASSERT_TRUE(seen.shown) << "the caption's help button brought no help";
    // What the window showed, composed apart from it.
    YControl* helpControl = nullptr;
    // The text is composed directly from the editor, without the window. Comparing both shows that
    // the window displays the whole text, and the list below then checks that text's content and
    // order.
    const std::string text = Ascii(YComposeContextHelp(Editor(), helpControl));
    EXPECT_EQ(seen.items, DocumentItems(text));
    ExpectEachOnceInOrder(
        text, {"<name>! button</name>", "<name>Mode</name>", "<name>Dry/wet</name>",
               "<name>Gain</name>", "<name>Soft saturation</name>",
               "<name>Equalizer shape graph</name>", "<name>Multiparameter button</name>"});
    // The help must belong to the editor as a whole. The edit face is a control inside it and
    // would be the wrong owner, although it holds the controls explained.
    EXPECT_EQ(helpControl, Editor());
}

} // namespace
