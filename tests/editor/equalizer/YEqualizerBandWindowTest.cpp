// The band window driven as a user drives it, over the real equalizer and its band
// automation: clicks on its type buttons, its order switcher and its caption buttons (copy,
// paste, invert), and the band clipboard and band files fed what another program might put
// there.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/equalizer/YEqualizerBandClipboard.h"
#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorBands.h"
#include "equalizer/YEqualizerBandAutomation.h"
#include "foundation/YFormat.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/equalizer/EqualizerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"
#include "values/YValue.h"

namespace
{

using BandPoint = YEqualizerBase::BandPoint;

// The host's side of the automation: the adapter-local numbers of what was sent.
class RecordingHost : public YAudioPlugin
{
public:
    int32_t GetProcessingLatency() override { return 0; }
    void SendAutomation(int32_t index, double value) override
    {
        // Taking First off turns the host's index back into the equalizer's own number, band * 7 +
        // field. Index 65 is recorded as 25, the type (field 4) of band index 3.
        sent.push_back(index - First);
        (void)value;
    }
    // A start other than zero makes the offset visible: a number sent without it would be recorded
    // as negative, 25 as -15.
    static constexpr int32_t First = 40;
    std::vector<int32_t> sent;
};

class YEqualizerBandWindowTest : public LiveTest
{
protected:
    YEqualizerBandWindowTest() : curve(&style, YSize{300, 200}, "Curve")
    {
        // No window state of another run places or sizes the window.
        env.Set("XDG_DATA_HOME", data.Path("data").c_str());
        // The order matters from here on: the automation gets its host and first index, and the
        // bands their model and automation, before a test can open a window through `bands`.
        effect.Prepare(1);
        automation.owned = false;
        automation.plugin = &host;
        automation.firstIndex = RecordingHost::First;
        automation.MarkAllSent();
        bands.model = &model();
        bands.automation = &automation;
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // failure is recorded and the set-up goes on.
        if (!LoadInstalledStyle(textured))
            ADD_FAILURE() << "the installed style is not built";
        curve.SetStyle(&textured);
        curve.Open(YPoint{20, 20});
        model().curveControl = &curve;
        Run();
    }
    // The body runs before the members are destroyed, so the band window goes while the curve, the
    // automation and the equalizer are still there. The model's pointer is cleared because
    // `curve`, declared last, is destroyed before `effect`.
    ~YEqualizerBandWindowTest() override
    {
        YDeleteBandWindow(bands);
        model().curveControl = nullptr;
        curve.SetStyle(&style);
    }

    YEqualizerBase& model() { return effect.equalizer; }
    BandPoint& band(int32_t i) { return *model().bands[i]; }
    // Index is zero-based and must name one of the eight bands, 0 to 7, since the result is
    // returned as a reference. What opening and settling sent is thrown away, so a later Sent()
    // holds only what the test itself caused.
    YEqualizerBandWindow& Open(int32_t index)
    {
        YEqualizerBandWindow* window = YOpenBandWindow(bands, index, true);
        EXPECT_NE(window, nullptr);
        Run();
        host.sent.clear();
        return *window;
    }
    void Run() { SettleAndDispatch(); }

    // Adds three offsets: the window's place on the screen, the control's place in that window and
    // the point within the control. The backend's mouse takes screen points, so every click on a
    // control goes through here.
    static YPoint Screen(YControl& control, YPoint local)
    {
        const YPoint window = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{window.x + at.x + local.x, window.y + at.y + local.y};
    }
    static YPoint Centre(YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        return Screen(control, YPoint{size.width / 2, size.height / 2});
    }
    // Events are dispatched after each step, so the window has handled the move before the button
    // goes down, and the press before the release.
    void Press(YPoint screen)
    {
        backend->MouseMove(screen);
        Run();
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    void Click(YPoint screen)
    {
        Press(screen);
        // Moving the backend's clock on keeps the next click from pairing with this one. Without
        // it, two clicks in a row on a switcher button could count as a double click.
        backend->Advance(1000);
    }
    void DoubleClick(YPoint screen)
    {
        // No clock step between the two presses, which is what makes them a pair; the step comes
        // only after the second.
        Press(screen);
        Press(screen);
        backend->Advance(1000);
    }
    // A caption button of the window or one of its panels as the style shows it.
    void ClickCaptionButton(YControl& owner, const char* name)
    {
        // Looks for the button by name among those of `owner` itself, not of its panels, and
        // clicks the real button that the style made for it. A failed ASSERT here leaves only this
        // helper, and the calling test runs on.
        for (YCaptionButton* button : owner.GetCaptionButtons())
        {
            if (Ascii(button->name) != name)
                continue;
            YButton* shown = textured.GetSpecialCaptionButton(button);
            ASSERT_NE(shown, nullptr) << name;
            Click(Centre(*shown));
            return;
        }
        ADD_FAILURE() << "no caption button " << name;
    }
    // Searches depth first: a child is compared before its own children, and the first match wins.
    // The parent itself is not compared, and null means that nothing below it has the name.
    static YControl* Named(YControl& parent, const char* name)
    {
        for (YControl* child : parent.GetChildren())
        {
            if (Ascii(child->GetName()) == name)
                return child;
            if (YControl* found = Named(*child, name))
                return found;
        }
        return nullptr;
    }
    std::vector<int32_t> Sent()
    {
        // Hands over the record and empties it, so each call reports only what was sent since the
        // call before. The clear() is needed because a moved-from vector is not guaranteed to be
        // empty.
        std::vector<int32_t> sent = std::move(host.sent);
        host.sent.clear();
        return sent;
    }
    void Shot(YEqualizerBandWindow& window, YBitmap& shown)
    {
        // The repaint is forced and dispatched first, so that the screenshot shows the window's
        // present state.
        window.RepaintNow();
        Run();
        ImageToBitmap(
            backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&window)),
            shown);
    }
    // The clipboard's document of the band format, as text.
    static std::string ClipboardText()
    {
        YSharedMemoryBlock data;
        YClipboard::GetData(YClipboard::RegisterFormat("EqBand"), data);
        // The length comes from the block, not from a terminating zero, so the text is exactly
        // what was stored.
        return std::string(static_cast<const char*>(data.GetData()),
                           static_cast<size_t>(data.GetSize()));
    }
    static void PutOnClipboard(const std::string& text)
    {
        // The block is as long as the text and has no terminating zero, so a reader must go by its
        // size. An empty text gives a block of size 0, which the hostile clipboard test uses.
        YSharedMemoryBlock block = YClipboard::AllocateBlock(static_cast<int32_t>(text.size()));
        std::copy(text.begin(), text.end(), static_cast<char*>(block.GetData()));
        YClipboard::SetData(YClipboard::RegisterFormat("EqBand"), block);
    }

    TestFolder data;
    ScopedEnvironment env;
    // The order of declaration counts: `automation` is built from `effect.equalizer`, so `effect`
    // must stand before it, and members are destroyed in the reverse order.
    yeqtest::EqualizerEffect effect;
    RecordingHost host;
    YEqualizerBandAutomation automation{effect.equalizer};
    YEqualizerEditorBands bands;
    YTexturedStyle textured;
    LiveWindow curve;
};

// Every field of two bands, the Q compared as the clipboard carries it (6 decimals).
void ExpectSameBand(const BandPoint& a, const BandPoint& b)
{
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_EQ(a.enabled, b.enabled);
    // The tolerance is half a unit of the sixth decimal, the most that rounding to six decimals
    // can move the value.
    EXPECT_NEAR(a.GetQ(), b.GetQ(), 5e-7);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_DOUBLE_EQ(a.harmonicsDepth, b.harmonicsDepth);
    EXPECT_EQ(a.harmonicsMaxCount, b.harmonicsMaxCount);
    EXPECT_DOUBLE_EQ(a.harmonicsSemitones, b.harmonicsSemitones);
    for (int32_t h = 0; h < YEqualizerBase::HarmonicCount; ++h)
        EXPECT_EQ(a.harmonicEnables[h], b.harmonicEnables[h]) << "harmonic " << h;
    EXPECT_EQ(a.harmonicsLinear, b.harmonicsLinear);
}

// Every field within what the filters and the window's tables take.
void ExpectInRange(const BandPoint& b)
{
    // A NaN fails these checks too, since each comparison with NaN is false. That is why both ends
    // are tested instead of looking for a value outside them.
    EXPECT_GE(b.x, YEqualizerBase::MinFrequencyLog);
    EXPECT_LE(b.x, YEqualizerBase::MaxFrequencyLog);
    EXPECT_GE(b.y, -24.0);
    EXPECT_LE(b.y, 24.0);
    EXPECT_GE(b.q, 0.0);
    EXPECT_LE(b.q, 1.0);
    EXPECT_GE(b.type, 0);
    EXPECT_LE(b.type, 8);
    // Orders 0 to 9 match the window's ten order texts, so a larger order would index past the end
    // of them.
    EXPECT_GE(b.order, 0);
    EXPECT_LE(b.order, 9);
    EXPECT_GE(b.harmonicsDepth, -1.0);
    EXPECT_LE(b.harmonicsDepth, 1.0);
    EXPECT_GE(b.harmonicsSemitones, 1.0);
    EXPECT_LE(b.harmonicsSemitones, 48.0);
    EXPECT_GE(b.harmonicsMaxCount, 1);
    EXPECT_LE(b.harmonicsMaxCount, 16);
}

TEST_F(YEqualizerBandWindowTest, ShowsItsBandWithTheOrderItemsAndLeavesAPicture)
{
    YEqualizerBandWindow& window = Open(3);
    // The caption counts from one while the index counts from zero, so index 3 is band 4.
    EXPECT_EQ(Ascii(window.GetCaption()), "Band 4 settings");
    EXPECT_EQ(Ascii(window.GetName()), "EqBandSettings");
    EXPECT_EQ(bands.bandWindow, &window);
    EXPECT_TRUE(window.IsWindowShown());
    EXPECT_EQ(window.GetOwner(), &curve) << "shown over the curve";

    // The order items run from 24 dB/oct in steps of 24.
    ASSERT_EQ(window.GetOrderTexts().Count(), 10);
    EXPECT_EQ(Ascii(window.GetOrderTexts()[0]), "24 dB/oct");
    EXPECT_EQ(Ascii(window.GetOrderTexts()[9]), "240 dB/oct");
    auto* order = dynamic_cast<YSwitcher*>(window.GetOrderControl());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(Ascii(order->GetValue()->FormatDisplayText()), "24 dB/oct");

    // The value controls show the band's own fields; the copy and paste buttons, and no
    // file buttons, are in the caption.
    EXPECT_EQ(window.GetValueControls().Count(), 6);
    EXPECT_NE(Named(window, "freq"), nullptr);
    EXPECT_NE(Named(window, "maxcount"), nullptr);
    EXPECT_NE(window.GetClipboard().GetButton(YEqualizerBandClipboard::CopyButton), nullptr);
    EXPECT_NE(window.GetClipboard().GetButton(YEqualizerBandClipboard::PasteButton), nullptr);
    EXPECT_EQ(window.GetClipboard().GetButton(YEqualizerBandClipboard::LoadButton), nullptr);
    EXPECT_EQ(window.GetClipboard().GetButton(YEqualizerBandClipboard::SaveButton), nullptr);
    for (int32_t t = 0; t < YEqualizerBandWindow::TypeCount; ++t)
        EXPECT_NE(YEqualizerBandTypeImage(t), nullptr) << "type " << t;

    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "eq-band-window.png");
}

// Goes through the nine types in a mixed order in which each row differs from the one before, so
// each click is a real change. It ends on type 0, which the last click then repeats.
TEST_F(YEqualizerBandWindowTest, ATypeClickSetsTheTypeSendsItAndEnablesWhatTheTypeUses)
{
    band(3).enabled = true;
    YEqualizerBandWindow& window = Open(3);
    // What each type uses: gain, order, Q.
    const struct
    {
        int32_t type;
        bool gain, order, q;
    } cases[] = {
        {1, true, false, true},  // low-shelf
        {5, false, true, false}, // first-order low-pass
        {8, false, false, true}, // notch
        {3, false, true, true},  // low-pass
        {7, false, false, true}, // band-pass
        {2, true, false, true},  // high-shelf
        {6, false, true, false}, // first-order high-pass
        {4, false, true, true},  // high-pass
        {0, true, false, true},  // peak
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Taken anew before each click, because the check below asks only whether the count moved,
        // not by how much.
        const uint64_t changes = model().BandChanges();
        Click(Centre(*window.GetTypeButton(c.type)));
        EXPECT_EQ(band(3).type, c.type);
        EXPECT_EQ(window.GetGainControl()->IsEnabled(), c.gain);
        EXPECT_EQ(window.GetOrderControl()->IsEnabled(), c.order);
        EXPECT_EQ(window.GetQControl()->IsEnabled(), c.q);
        // The host hears of band 4's type alone, and the filters follow.
        EXPECT_EQ(Sent(), std::vector<int32_t>{3 * 7 + 4});
        EXPECT_NE(model().BandChanges(), changes);
        // Only the current type's button is drawn without a background.
        for (int32_t t = 0; t < YEqualizerBandWindow::TypeCount; ++t)
            EXPECT_EQ(window.GetTypeButton(t)->GetControlType() == YControlTypeButton, t != c.type)
                << "button " << t;
    }
    // Clicking the current type again changes nothing the host would hear.
    Click(Centre(*window.GetTypeButton(0)));
    // The last Sent() in the loop emptied the record, so it would show anything the repeated click
    // sent.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(YEqualizerBandWindowTest, TheTypeCaptionsShowTheSlopeOfTheBandsOrder)
{
    YEqualizerBandWindow& window = Open(1);
    auto* order = dynamic_cast<YSwitcher*>(window.GetOrderControl());
    ASSERT_NE(order, nullptr);
    Click(Centre(*window.GetTypeButton(3)));
    // This also empties the record, so the check at the end of the test covers the order clicks
    // alone.
    EXPECT_EQ(Sent(), std::vector<int32_t>{1 * 7 + 4});
    // Two steps up through the switcher's button: order 2, "72 dB/oct".
    Click(Centre(*order->GetUpButton()));
    // Click() moves the clock on, so these are two single clicks, each one step: order 0 to 1 to
    // 2. By the order texts that is 24 * (2 + 1) = 72 dB/oct.
    Click(Centre(*order->GetUpButton()));
    ASSERT_EQ(band(1).order, 2);
    EXPECT_EQ(Ascii(order->GetValue()->FormatDisplayText()), "72 dB/oct");
    // A section's slope times 2 x order + 2: 12 and 6 dB/oct sections.
    const int32_t multiplier = 2 * 2 + 2;
    const std::string head = "<tr><td autosize=1><img number=0><td><b>";
    EXPECT_EQ(Ascii(window.GetTypeCaption(3)),
              head + "Low-pass<p><i>(" + std::to_string(12 * multiplier) + " dB/oct)");
    EXPECT_EQ(Ascii(window.GetTypeCaption(5)),
              head + "Low-pass<p><i>(" + std::to_string(6 * multiplier) + " dB/oct)");
    // A peak has no slope, so its caption ends after the name, whatever the band's order.
    EXPECT_EQ(Ascii(window.GetTypeCaption(0)), head + "Peak");
    // The order is not a host parameter, and nothing the host sees moved.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(YEqualizerBandWindowTest, ADoubleClickOnATypeSelectsItAndClosesTheWindow)
{
    YEqualizerBandWindow& window = Open(2);
    // The window may still be read after this closes it, because the editor's state keeps it until
    // another band window is opened or the fixture deletes it.
    DoubleClick(Centre(*window.GetTypeButton(8)));
    EXPECT_EQ(band(2).type, FilterType::Notch);
    EXPECT_FALSE(window.IsWindowShown());
    // Closing only forgets it as the open window; the editor's state still owns it.
    EXPECT_EQ(bands.bandWindow, nullptr);
    EXPECT_EQ(bands.ownedBandWindow.get(), &window);
    EXPECT_EQ(window.GetModalResult(), 1);
}

TEST_F(YEqualizerBandWindowTest, OpeningAnotherBandDeletesTheWindowBeforeAndABadIndexOpensNothing)
{
    YEqualizerBandWindow& fifth = Open(5);
    // The token can be asked after the window is deleted, when the `fifth` reference must no
    // longer be used.
    const YLivenessToken fifthAlive = fifth.GetLivenessToken();
    YEqualizerBandWindow& second = Open(2);
    EXPECT_FALSE(fifthAlive.IsAlive());
    EXPECT_EQ(bands.bandWindow, &second);
    EXPECT_EQ(Ascii(second.GetCaption()), "Band 3 settings");

    // Valid indices are 0 to 7, so -1 and 8 lie just past either end. The index has to be refused
    // before the window before is deleted, or `second` would be gone after the first round.
    for (int32_t index : {-1, 8, 1000, std::numeric_limits<int32_t>::min()})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(YOpenBandWindow(bands, index, false), nullptr);
        EXPECT_EQ(bands.bandWindow, &second) << "the open window stays";
    }

    // OK closes it; the next window deletes the closed one.
    const YLivenessToken secondAlive = second.GetLivenessToken();
    Click(Centre(*second.GetOkButton()));
    EXPECT_EQ(bands.bandWindow, nullptr);
    EXPECT_TRUE(secondAlive.IsAlive());
    // Index 7 is the last valid band, the other side of the edge that 8 tests above.
    YEqualizerBandWindow* last = YOpenBandWindow(bands, 7, false);
    Run();
    EXPECT_FALSE(secondAlive.IsAlive());
    EXPECT_EQ(bands.bandWindow, last);
}

TEST_F(YEqualizerBandWindowTest, CopyAndPasteCarryEveryFieldAndPasteSendsNothing)
{
    BandPoint& from = band(2);
    // x holds the base-10 logarithm of the frequency, here about 3.0915. Its many decimals would
    // show any rounding on the way through the clipboard, as ExpectSameBand compares x almost to
    // the last bit.
    from.x = std::log10(1234.5);
    from.y = -7.25;
    from.enabled = false;
    from.q = 0.3141;
    from.type = FilterType::HighPass;
    from.order = 3;
    from.left = false;
    from.harmonicsDepth = -0.4;
    from.harmonicsMaxCount = 7;
    from.harmonicsSemitones = 19.5;
    // Switches off the first harmonic, one in the middle and the one at index 15, so that a list
    // shifted by one or cut short would not compare equal.
    from.harmonicEnables[0] = false;
    from.harmonicEnables[9] = false;
    from.harmonicEnables[15] = false;
    from.harmonicsLinear = true;
    // `from` refers to the band in the model, so a copy is needed: without it the check of band 2
    // after the paste would compare the band with itself.
    const BandPoint before = from;
    ClickCaptionButton(Open(2), "copy");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the declaration.
    EXPECT_EQ(ClipboardText().rfind("<?xml", 0), 0u) << "plain XML";

    // Opening band index 6 deletes the window that made the copy, so the paste relies only on what
    // the clipboard holds.
    YEqualizerBandWindow& target = Open(6);
    const uint64_t changes = model().BandChanges();
    ClickCaptionButton(target, "paste");
    ExpectSameBand(band(6), before);
    ExpectSameBand(band(2), before);
    EXPECT_TRUE(Sent().empty()) << "a paste sends no automation";
    EXPECT_NE(model().BandChanges(), changes) << "the filters follow";
    // The window shows the pasted band: its type, its order, its harmonics.
    EXPECT_NE(target.GetTypeButton(FilterType::HighPass)->GetControlType(), YControlTypeButton);
    EXPECT_EQ(target.GetTypeButton(FilterType::Peak)->GetControlType(), YControlTypeButton);
    EXPECT_EQ(Ascii(dynamic_cast<YControlValue*>(target.GetOrderControl())
                        ->GetValue()
                        ->FormatDisplayText()),
              "96 dB/oct");
    EXPECT_EQ(target.GetHarmonicBox(9)->GetState(), 0);
    EXPECT_EQ(target.GetHarmonicBox(8)->GetState(), 1);
    // High-pass uses order and Q but no gain, so the pasted type must also have updated which
    // controls are enabled.
    EXPECT_FALSE(target.GetGainControl()->IsEnabled());
}

// x, y, q and type are written even for a band of defaults. The second case differs only in
// `enabled`, which then appears as a fifth attribute.
TEST_F(YEqualizerBandWindowTest, ABandOfDefaultsIsStoredWithItsFourAttributesAndEmptyHarmonics)
{
    const struct
    {
        int32_t band;
        bool enabled;
        std::set<std::string> attributes;
    } cases[] = {
        {4, true, {"x", "y", "q", "type"}},
        {3, false, {"x", "y", "enabled", "q", "type"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.band);
        // The frequency is kept across the reset, so the band stays where the equalizer had it and
        // only the other fields take their defaults.
        const double x = band(c.band).x;
        band(c.band) = BandPoint();
        band(c.band).x = x;
        band(c.band).enabled = c.enabled;
        ClickCaptionButton(Open(c.band), "copy");
        const std::string text = ClipboardText();
        YMemoryStream stream;
        stream.Write(text.data(), static_cast<int32_t>(text.size()));
        // Writing leaves the stream at its end, so it must go back to the start before the
        // document is read.
        stream.Seek(0, 0);
        YXMLItem document;
        ASSERT_TRUE(document.ReadFromStream(stream));
        EXPECT_EQ(Ascii(document.GetName()), "EqBand");
        std::set<std::string> names;
        for (const YAttribute* attribute : document.GetAttributes())
            names.insert(Ascii(attribute->name));
        // Comparing whole sets catches an attribute too many as well as one missing, and leaves
        // their order in the document open.
        EXPECT_EQ(names, c.attributes);
        YXMLItem* harmonics = document.FindSubItem("Harmonics");
        ASSERT_NE(harmonics, nullptr);
        EXPECT_EQ(harmonics->GetAttributes().Count(), 0);
        EXPECT_EQ(harmonics->GetSubItemCount(), 0);
        EXPECT_EQ(document.GetSubItemCount(), 1);
    }
}

// Each text is pasted over the same known band. A readable document may change the band but must
// leave each checked field in range; a refused one must leave the band as it was.
TEST_F(YEqualizerBandWindowTest, AHostileClipboardNeverPutsABandOutOfRange)
{
    // 70 * 1024 is 71,680 spaces. Spaces inside a tag are valid XML, so this document is refused
    // for its length and not for its form.
    const std::string over(70 * 1024, ' ');
    const struct
    {
        const char* name;
        std::string text;
        bool changes;
    } cases[] = {
        {"type 200", "<EqBand x=\"3\" y=\"2\" q=\"1\" type=\"200\"/>", true},
        {"order 10^9", "<EqBand x=\"3\" type=\"LowPass\" Order=\"1000000000\"/>", true},
        {"NaN everywhere",
         "<EqBand x=\"NaN\" y=\"nan\" q=\"NaN\" type=\"Notch\" Harmonics.Depth=\"NaN\" "
         "Harmonics.Semitones=\"NaN\"/>",
         true},
        {"beyond every end",
         "<EqBand x=\"9\" y=\"1e300\" q=\"-5\" Order=\"-4\" Harmonics.Depth=\"7\" "
         "Harmonics.MaxCount=\"-3\" Harmonics.Semitones=\"0\"/>",
         true},
        {"over-long", "<EqBand x=\"2\" type=\"Notch\"" + over + "/>", false},
        {"not XML", "type=200 order=1000000000", false},
        {"another root", "<Preset x=\"2\" type=\"Notch\"/>", false},
        {"empty", "", false},
    };
    YEqualizerBandWindow& window = Open(5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BandPoint& b = band(5);
        // Assigns into the band in place, so the reference and the open window keep looking at the
        // same band while each case starts from the same values.
        b = BandPoint();
        b.x = 2.5;
        b.y = 3.0;
        b.enabled = true;
        const BandPoint before = b;
        PutOnClipboard(c.text);
        ClickCaptionButton(window, "paste");
        ExpectInRange(b);
        // A refused text must leave every compared field alone. For an accepted one it is enough
        // that x, type or y moved, since the values they end on depend on how each is limited.
        if (!c.changes)
            ExpectSameBand(b, before);
        else
            EXPECT_FALSE(b.x == before.x && b.type == before.type && b.y == before.y);
        EXPECT_TRUE(Sent().empty());
        // The window shows the band: one type button without background.
        int32_t current = 0;
        // Adds one for each button drawn without a background. A sum of 0 would mean that no type
        // is shown as current, and 2 that the button of an old type was not reset.
        for (int32_t t = 0; t < YEqualizerBandWindow::TypeCount; ++t)
            current += window.GetTypeButton(t)->GetControlType() != YControlTypeButton;
        EXPECT_EQ(current, 1);
    }
    EXPECT_EQ(band(5).type, 0) << "a loaded type 200 is held to a band type";
}

class BandFileTest : public YEqualizerBandWindowTest
{
protected:
    BandFileTest() : m_previous(YEqualizerBandClipboard::SetFileChooser(&BandFileTest::Choose)) {}
    ~BandFileTest() override { YEqualizerBandClipboard::SetFileChooser(m_previous); }

    // Answers at once instead of showing a dialog, and notes what was asked. An empty `chosen`
    // plays the cancelled dialog: `picked` is then not called at all.
    static void Choose(YControl*, const YString& name, bool save, const YString&,
                       const YString& description, const YString& extensions,
                       std::function<void(const YString& path)> picked)
    {
        asked.push_back(Ascii(name) + (save ? " save " : " load ") + Ascii(description) + " " +
                        Ascii(extensions));
        if (!chosen.empty())
            picked(YString::FromAnsi(chosen.c_str()));
    }
    // The text of the error box that the call shows; empty when none showed.
    std::string ErrorOf(const std::function<void()>& call)
    {
        std::string text;
        // The look at the foreground window is queued before the call, so that it can run while
        // the error box is up, read its text and close it with result 1.
        Later(
            [&]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                if (box == nullptr)
                    return;
                text = Ascii(box->GetInfoStatic()->GetContent().GetText());
                box->Close(1);
            });
        call();
        // When no box came up, the queued look may still be waiting. Running it here matters
        // because it holds `text` by reference and must not outlive this function.
        Run();
        return text;
    }

    // Both are static because the static Choose() uses them, so they keep their values from one
    // test to the next and each test sets what it relies on.
    static inline std::string chosen;
    static inline std::vector<std::string> asked;
    TestFolder folder;

private:
    YEqualizerBandClipboard::FileChooser m_previous;
};

TEST_F(BandFileTest, SaveAndLoadRoundTripThroughAPlainFile)
{
    YEqualizerBandWindow& window = Open(1);
    YEqualizerBandClipboard& files = window.GetClipboard();
    BandPoint& b = band(1);
    b.type = FilterType::BandPass;
    b.y = 5.5;
    b.harmonicEnables[4] = false;
    b.harmonicsMaxCount = 3;
    const BandPoint saved = b;
    chosen = folder.Path("band.yeqb");
    asked.clear();
    files.Save();
    EXPECT_EQ(folder.Read("band.yeqb").rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    EXPECT_NE(folder.Read("band.yeqb").find("<EqBand"), std::string::npos);

    // The band goes back to defaults, so each field that matches afterwards must have come from
    // the file or be a default that was saved.
    b = BandPoint();
    files.Load();
    ExpectSameBand(b, saved);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"EqBandio save Equalizer band yeqb",
                                               "EqBandio load Equalizer band yeqb"}));

    // A cancelled dialog does nothing.
    chosen.clear();
    // The saved file holds 5.5, so a gain still at -2.0 shows that nothing was loaded.
    b.y = -2.0;
    files.Load();
    EXPECT_EQ(b.y, -2.0);

    // A file that cannot be written is named in the error box.
    chosen = folder.Path("missing/folder/band.yeqb");
    EXPECT_EQ(ErrorOf([&] { files.Save(); }), "Error saving file \"" + chosen + "\".");
}

TEST_F(BandFileTest, AFileThatCannotBeReadShowsTheErrorAndLeavesTheBand)
{
    YEqualizerBandWindow& window = Open(1);
    folder.Write("large.yeqb", "<EqBand type=\"Notch\"" + std::string(70 * 1024, ' ') + "/>");
    folder.Write("other.yeqb", "<Preset type=\"Notch\"/>");
    // Out-of-range numbers alone do not make a file unreadable: this one loads without an error
    // box, and its values are brought into range.
    folder.Write("hostile.yeqb", "<EqBand type=\"200\" Order=\"1000000000\"/>");
    const struct
    {
        const char* file;
        bool fails;
    } cases[] = {
        {"missing.yeqb", true},
        {"large.yeqb", true},
        {"other.yeqb", true},
        {"hostile.yeqb", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        band(1) = BandPoint();
        // High-shelf is neither the default type nor the Notch in the files, so a load that failed
        // halfway would show as a changed type.
        band(1).type = FilterType::HighShelf;
        const BandPoint before = band(1);
        chosen = folder.Path(c.file);
        const std::string error = ErrorOf([&] { window.GetClipboard().Load(); });
        if (c.fails)
        {
            EXPECT_EQ(error, "Error loading file \"" + chosen + "\".");
            ExpectSameBand(band(1), before);
        }
        else
        {
            EXPECT_EQ(error, "");
            ExpectInRange(band(1));
            // The order of 1,000,000,000 is held to the highest one, 9, which is 240 dB/oct.
            EXPECT_EQ(band(1).order, 9);
        }
    }
}

// The window keeps its place in its state file, never what it showed: every control is a
// field of the band, which the host's project holds, and the window last shown for any band
// of any instance must not set this band, nor tell the host of a change.
TEST_F(YEqualizerBandWindowTest, TheSavedWindowStateKeepsItsPlaceButSetsNothingOfTheBand)
{
    YInstallStateFiles();
    // The hooks are static, shared by every control, so they must be reset however the test ends.
    // A local's destructor does this on an early return too, and before the fixture's own
    // destructor.
    struct Uninstall
    {
        ~Uninstall() { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }
    } uninstall;
    band(2).y = 6.0;
    band(2).order = 3;
    band(2).harmonicsLinear = true;
    band(2).harmonicEnables[1] = true;
    YEqualizerBandWindow& first = Open(2);
    first.SetPosition(YPoint{123, 87});
    first.CloseWindow();
    Run();

    // Each field now differs from what the first window showed when it closed, so a value restored
    // from the state file would be seen in the comparison with `own`.
    band(2).y = -3.0;
    band(2).order = 0;
    band(2).harmonicsLinear = false;
    band(2).harmonicEnables[1] = false;
    const BandPoint own = band(2);
    // The first window is deleted here, so the position checked next can only have come from the
    // saved state.
    YEqualizerBandWindow& second = Open(2);
    EXPECT_EQ(second.GetPosition(), (YPoint{123, 87})) << "the place is kept";
    Run();
    ExpectSameBand(band(2), own);
    EXPECT_TRUE(Sent().empty()) << "the host hears of no change";
    EXPECT_EQ(Ascii(dynamic_cast<YControlValue*>(second.GetGainControl())
                        ->GetValue()
                        ->FormatDisplayText()),
              "-3.00 dB");
}

TEST_F(YEqualizerBandWindowTest, InvertGainNegatesTheGainWithoutAutomation)
{
    band(4).y = 6.5;
    YEqualizerBandWindow& window = Open(4);
    // The invert button sits in the caption of the "settings" panel, not in that of the window, so
    // the panel has to be found first.
    YControl* general = Named(window, "settings");
    ASSERT_NE(general, nullptr);
    ClickCaptionButton(*general, "InvertGain");
    EXPECT_EQ(band(4).y, -6.5);
    EXPECT_TRUE(Sent().empty());
    auto* gain = dynamic_cast<YControlValue*>(window.GetGainControl());
    EXPECT_EQ(Ascii(gain->GetValue()->FormatDisplayText()), "-6.50 dB");
}

} // namespace

TEST_F(YEqualizerBandWindowTest, ValueControlsSendTheirParameterAndShowWhatTheHostChanged)
{
    YEqualizerBandWindow& window = Open(2);
    // A click near the right end of the gain's track: band 3's gain alone reaches the host.
    auto* gain = dynamic_cast<YTracker*>(window.GetGainControl());
    ASSERT_NE(gain, nullptr);
    YRectangle valueButton;
    // The tracker's value button, where there is one, takes up the right end of the control. The
    // track then ends one pixel to its left, otherwise at the control's last pixel.
    textured.GetTrackerValueButtonRectangle(valueButton, gain);
    const YSize size = gain->GetCurrentSize();
    const int32_t end = valueButton.IsEmpty() ? size.width - 1 : valueButton.left - 1;
    Click(Screen(*gain, YPoint{end * 9 / 10, size.height / 2}));
    // Nine tenths along a range of -24 to 24 dB is about 19 dB. Asking only for more than 12
    // leaves room for margins in how the track is drawn.
    EXPECT_GT(band(2).y, 12.0);
    EXPECT_EQ(Sent(), std::vector<int32_t>{2 * 7 + 2});

    // The host sets the type and the gain; the band controls' refresh shows both, with the
    // band list's type button.
    YButton listButton(&curve, "type2", YContent());
    bands.typeButton[2] = &listButton;
    // The host's values run from 0 to 1, so -6 dB in the range of -24 to 24 is 18 / 48 = 0.375.
    automation.SetParameter(2 * 7 + 2, (-6.0 + 24.0) / 48.0, true);
    YRefreshBandControls(bands);
    Run();
    // What the tracker shows, not only its value.
    EXPECT_EQ(Ascii(gain->GetContent().GetText()), "-6.00 dB");
    // Types 0 to 8 are spread over 0 to 1 in eighths, so 5 / 8 = 0.625 is type 5, the first-order
    // low-pass, which uses the order but no Q.
    automation.SetParameter(2 * 7 + 4, 5.0 / 8.0, true);
    YRefreshBandControls(bands);
    YUpdateBandTypeControls(bands, 2);
    Run();
    EXPECT_NE(window.GetTypeButton(5)->GetControlType(), YControlTypeButton);
    EXPECT_EQ(window.GetTypeButton(0)->GetControlType(), YControlTypeButton);
    EXPECT_FALSE(window.GetQControl()->IsEnabled());
    EXPECT_TRUE(window.GetOrderControl()->IsEnabled());
    const YContent shown = listButton.GetContent();
    ASSERT_NE(shown.Get(), nullptr);
    EXPECT_EQ(YContentImage::PictureOf(shown->image.bitmap), YEqualizerBandTypeImage(5));
    // `listButton` is a local of this test, so the pointer to it must be cleared before it is
    // destroyed.
    bands.typeButton[2] = nullptr;
}

TEST_F(YEqualizerBandWindowTest, TheEditorModeChoosesTheValueControlsAndTheirGrid)
{
    const struct
    {
        int32_t mode;
        int32_t columns;
        const char* control;
    } cases[] = {
        {0, 2, "tracker"},
        {1, 6, "knob"},
        {2, 6, "value button"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        int32_t mode = c.mode;
        model().editorMode = &mode;
        YEqualizerBandWindow& window = Open(0);
        // The model holds only a pointer to the local `mode`, so it is cleared again before that
        // goes out of scope. By then the window has already chosen its controls.
        model().editorMode = nullptr;
        YControl* frequency = Named(window, "freq");
        ASSERT_NE(frequency, nullptr);
        // The first cast that succeeds names the kind, so a control of another class gives "other"
        // and the comparison fails with a readable text.
        const char* kind = dynamic_cast<YKnob*>(frequency) != nullptr          ? "knob"
                           : dynamic_cast<YValueButton*>(frequency) != nullptr ? "value button"
                           : dynamic_cast<YTracker*>(frequency) != nullptr     ? "tracker"
                                                                               : "other";
        EXPECT_STREQ(kind, c.control);
        YControl* general = Named(window, "settings");
        ASSERT_NE(general, nullptr);
        auto* grid = dynamic_cast<YLayoutGrid*>(general->GetLayouts()[0]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount(), c.columns);
        // The order sits in a grid of two columns, whatever the mode.
        auto* orderGrid = dynamic_cast<YLayoutGrid*>(window.GetOrderControl()->GetPlacingLayout());
        ASSERT_NE(orderGrid, nullptr);
        EXPECT_EQ(orderGrid->GetColumnCount(), 2);
    }
}
