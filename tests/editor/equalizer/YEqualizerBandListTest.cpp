// The band list driven as a user drives it: clicks on its on/off and type buttons and drags
// of its sliders, over the real equalizer model and its band automation, in the installed
// style on the headless backend.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "editor/equalizer/YEqualizerBandList.h"
#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YContentImage.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YModule.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using Band = YEqualizerBase::BandPoint;

using yeqtest::RecordingHost;
using yeqtest::ResponseDb;
constexpr int32_t FirstParameter = 100;
constexpr int32_t PerBand = YEqualizerBase::ParametersPerBand;

class YEqualizerBandListTest : public LiveTest
{
protected:
    YEqualizerBandListTest() : automation(effect.equalizer), window(&style, YSize{600, 280}, "Equalizer")
    {
        YGetModuleInstance();
        effect.Prepare(0);
        model().ResetBandPoints(true);
        model().UpdateFilters();
        automation.owned = false;
        automation.plugin = &host;
        automation.firstIndex = FirstParameter;
        automation.MarkAllSent();
        bands.model = &model();
        bands.automation = &automation;
        if (!LoadInstalledStyle(textured))
            ADD_FAILURE() << "the installed style is not built";
        window.SetStyle(&textured);
        panel = new YPanel(&window, YString::FromLiteral("editors"));
        window.SetClientControl(panel);
    }
    ~YEqualizerBandListTest() override
    {
        // The band window the list opened is the window's, in its style: it goes first, as
        // the editor's contents delete it before the editor goes.
        YDeleteBandWindow(bands);
        window.SetStyle(&style);
    }

    // The list in the window, shown.
    YEqualizerBandList& Open()
    {
        list = YEqualizerBandList::CreateBandList(panel, bands);
        window.Open(YPoint{20, 20});
        window.UpdateDisplay();
        Run();
        host.sent.clear();
        return *list;
    }
    void Run() { SettleAndDispatch(); }
    YEqualizerBase& model() { return effect.equalizer; }
    Band& band(int32_t b) { return *model().bands[b]; }

    YControl* Named(const std::string& name)
    {
        for (YControl* child : panel->GetChildren())
            if (Ascii(child->GetName()) == name)
                return child;
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    YButton* Button(const std::string& name) { return dynamic_cast<YButton*>(Named(name)); }

    static YPoint Screen(YControl& control, YPoint local) { return ScreenPointOf(control, local); }
    static YPoint Centre(YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        return Screen(control, YPoint{size.width / 2, size.height / 2});
    }
    // A point at a fraction of a tracker's track, left of its value button.
    YPoint Track(YTracker& tracker, double fraction)
    {
        return TrackPointOf(textured, tracker, fraction);
    }
    // The picture a button shows now.
    static const YBaseBitmap* PictureOf(YButton& button)
    {
        const YContent content = button.GetContent();
        return content.IsNull() ? nullptr : YContentImage::PictureOf(content->image.bitmap);
    }
    void Shoot(YBitmap& shown) { Shot(window, shown); }

    yeqtest::EqualizerEffect effect;
    YEqualizerBandAutomation automation;
    RecordingHost host;
    YEqualizerEditorBands bands;
    YTexturedStyle textured;
    LiveWindow window;
    YPanel* panel = nullptr;
    YEqualizerBandList* list = nullptr;
};

// A built-in picture, loaded as the list loads it.
void LoadBuiltIn(YBitmap& bitmap, const char* name)
{
    bitmap.LoadTGAFromResource(*YModuleInstance.load()->resources.Find(YString::FromAnsi(name)));
}

bool SamePixels(const YBaseBitmap* shown, const YBitmap& expected)
{
    const auto* bitmap = dynamic_cast<const YBitmap*>(shown);
    if (bitmap == nullptr || bitmap->GetWidth() != expected.GetWidth() ||
        bitmap->GetHeight() != expected.GetHeight() || expected.IsEmpty())
        return false;
    for (int32_t i = 0; i < expected.GetWidth() * expected.GetHeight(); ++i)
        if (!(bitmap->GetPixels()[i] == expected.GetPixels()[i]))
            return false;
    return true;
}

TEST_F(YEqualizerBandListTest, AFreshListShowsTheDefaultBandsInItsGrid)
{
    Open();
    // The header over the four sliders, then a row of six controls per band.
    std::vector<std::string> names;
    for (YControl* child : panel->GetChildren())
        names.push_back(Ascii(child->GetName()));
    std::vector<std::string> expected = {"headerfreq", "headerq", "headergain", "headerharmonics"};
    for (int32_t n = 1; n <= 8; ++n)
        for (const char* stem : {"enable", "type", "freq", "q", "gain", "harmonics"})
            expected.push_back(stem + std::to_string(n));
    EXPECT_EQ(names, expected);
    for (const char* header : {"headerfreq", "headerq", "headergain", "headerharmonics"})
        EXPECT_EQ(Named(header)->GetLayoutRatio(), (YPoint{100, 100})) << header;
    for (const auto& [header, text] :
         std::vector<std::pair<const char*, const char*>>{{"headerfreq", "Frequency"},
                                                          {"headerq", "Q"},
                                                          {"headergain", "Gain"},
                                                          {"headerharmonics", "Harmonics"}})
        EXPECT_EQ(Ascii(dynamic_cast<YControlContent*>(Named(header))->GetContent().GetText()),
                  text);

    YBitmap peak, lowShelf, highShelf;
    LoadBuiltIn(peak, "Eqpeak");
    LoadBuiltIn(lowShelf, "Eqlowshelf");
    LoadBuiltIn(highShelf, "Eqhighshelf");
    for (int32_t b = 0; b < 8; ++b)
    {
        SCOPED_TRACE("band " + std::to_string(b));
        const std::string n = std::to_string(b + 1);
        YButton* enable = Button("enable" + n);
        YButton* type = Button("type" + n);
        ASSERT_NE(enable, nullptr);
        ASSERT_NE(type, nullptr);
        const YBitmap& shape = b == 0 ? lowShelf : b == 7 ? highShelf : peak;
        EXPECT_TRUE(SamePixels(PictureOf(*type), shape));
        // Only row 5 is on: its point at full opacity, the others' dimmed.
        EXPECT_EQ(enable->IsSwitched(), b == 4);
        EXPECT_EQ(enable->GetContent()->imageAlpha, b == 4 ? 255 : 60);
        EXPECT_EQ(enable->GetControlType(), YControlTypeNoBackground);
        // The point in the band's colour, the one the curve's band points show.
        EXPECT_EQ(PictureOf(*enable), YEqualizerEditorContents::GetPointImage(b));
        EXPECT_FALSE(YEqualizerEditorContents::GetPointImage(b)->IsEmpty());
        // Every control of the row carries the band, the editing ones their parameter.
        const std::vector<std::pair<std::string, int32_t>> row = {
            {"enable", 0}, {"type", 4}, {"freq", 1}, {"q", 3}, {"gain", 2}, {"harmonics", 5}};
        ASSERT_EQ(bands.controls[b].Count(), 6);
        for (size_t c = 0; c < row.size(); ++c)
        {
            YControl* control = Named(row[c].first + n);
            EXPECT_EQ(bands.controls[b][int32_t(c)], control);
            EXPECT_EQ(control->GetProperty(YEqualizerBandList::BandKey), b);
            EXPECT_EQ(control->GetProperty(YEqualizerBandList::ParameterKey), row[c].second);
            // Row b + 1 of the grid, column c, left to right.
            EXPECT_GT(control->GetPositionInWindow().y,
                      Named("headerfreq")->GetPositionInWindow().y);
            if (c > 0)
            {
                EXPECT_GT(control->GetPositionInWindow().x,
                          Named(row[c - 1].first + n)->GetPositionInWindow().x);
            }
        }
        EXPECT_EQ(bands.panelControl[b], enable);
        EXPECT_EQ(bands.typeButton[b], type);
        EXPECT_EQ(bands.qControl[b], Named("q" + n));
        ASSERT_EQ(bands.gainControls[b].Count(), 1);
        EXPECT_EQ(bands.gainControls[b][0], Named("gain" + n));
        // The sliders show the band's values and reset to their defaults.
        auto* frequency = dynamic_cast<YTracker*>(Named("freq" + n));
        const double x = std::log10(20.0) + 3.0 * (b + 1) / 9.0;
        EXPECT_NEAR(frequency->GetValue()->Get01(), (x - std::log10(20.0)) / 3.0, 1e-12);
        EXPECT_EQ(Ascii(dynamic_cast<YTracker*>(Named("q" + n))->GetValue()->FormatDisplayText()),
                  "0.71");
        // The gain reads as the host's text of it.
        EXPECT_EQ(
            Ascii(dynamic_cast<YTracker*>(Named("gain" + n))->GetValue()->FormatDisplayText()),
            Ascii(automation.GetParameterValueName(b * PerBand + 2)));
    }
    EXPECT_LT(Named("enable1")->GetPositionInWindow().y, Named("enable8")->GetPositionInWindow().y);

    YBitmap shown;
    Shoot(shown);
    WriteArtefact(shown, "equalizer band list.png");
}

TEST_F(YEqualizerBandListTest, ClickingAnOffBandSwitchesItOnAndSendsOnlyItsEnable)
{
    // Band 2 lifts 6 dB while off, so that switching it on moves the curve.
    band(2).y = 6.0;
    model().UpdateFilters();
    const double f = std::pow(10.0, band(2).x);
    Open();
    const double before = ResponseDb(model(), f);
    EXPECT_NEAR(before, 0.0, 0.5);

    YButton* enable = Button("enable3");
    ClickAt(Centre(*enable));
    EXPECT_TRUE(band(2).enabled);
    EXPECT_TRUE(enable->IsSwitched());
    EXPECT_EQ(enable->GetContent()->imageAlpha, 255);
    EXPECT_EQ(host.sent,
              (std::vector<std::pair<int32_t, double>>{{FirstParameter + 2 * PerBand, 1.0}}));
    EXPECT_NEAR(ResponseDb(model(), f), 6.0, 0.5) << "the filters follow at once";

    // And off again: one value back, the curve flat again.
    host.sent.clear();
    ClickAt(Centre(*enable));
    EXPECT_FALSE(band(2).enabled);
    EXPECT_EQ(host.sent,
              (std::vector<std::pair<int32_t, double>>{{FirstParameter + 2 * PerBand, 0.0}}));
    EXPECT_NEAR(ResponseDb(model(), f), before, 1e-9);
}

TEST_F(YEqualizerBandListTest, DraggingASliderSendsOnlyThatBandsParameter)
{
    Open();
    struct Case
    {
        const char* control;
        int32_t band;
        int32_t parameter;
    } cases[] = {
        {"harmonics3", 2, 5},
        {"gain6", 5, 2},
        {"freq1", 0, 1},
        {"q8", 7, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control);
        host.sent.clear();
        const Band was = band(c.band);
        auto* tracker = dynamic_cast<YTracker*>(Named(c.control));
        ASSERT_NE(tracker, nullptr);
        DragAlong(Track(*tracker, 0.5), Track(*tracker, 0.8), 4);
        ASSERT_FALSE(host.sent.empty());
        double last = -1.0;
        for (const auto& [index, value] : host.sent)
        {
            EXPECT_EQ(index, FirstParameter + c.band * PerBand + c.parameter);
            EXPECT_NE(value, last) << "only moved values are sent";
            last = value;
        }
        EXPECT_DOUBLE_EQ(last, automation.GetParameter(c.band * PerBand + c.parameter));
        const Band& now = band(c.band);
        EXPECT_EQ(now.enabled, was.enabled);
        EXPECT_EQ(now.type, was.type);
        EXPECT_EQ(now.x != was.x, c.parameter == 1);
        EXPECT_EQ(now.y != was.y, c.parameter == 2);
        EXPECT_EQ(now.q != was.q, c.parameter == 3);
        EXPECT_EQ(now.harmonicsDepth != was.harmonicsDepth, c.parameter == 5);
    }
    EXPECT_GT(band(2).harmonicsDepth, 0.0);
}

TEST_F(YEqualizerBandListTest, AWindowStateNeitherKeepsNorBringsBackTheBands)
{
    Open();
    band(2).y = 5.0;
    YXMLItem state;
    panel->StoreState(state);
    EXPECT_EQ(state.GetSubItemCount(), 0) << "no row control keeps a state";

    // A state an earlier run wrote of its controls, with other band values, changes no
    // band.
    YXMLItem earlier;
    band(2).y = -12.0;
    band(0).enabled = true;
    for (const char* name : {"gain3", "enable1"})
        ASSERT_TRUE(Named(name)->StoreState(*earlier.GetOrAddSubItem(YString::FromAnsi(name))));
    band(2).y = 5.0;
    band(0).enabled = false;
    panel->RestoreState(earlier);
    Run();
    EXPECT_EQ(band(2).y, 5.0);
    EXPECT_FALSE(band(0).enabled);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(YEqualizerBandListTest, OnlyARowsControlsNameABand)
{
    Open();
    YControl plain(&window, YString::FromLiteral("plain"));
    YControl beyond(&window, YString::FromLiteral("beyond"));
    beyond.SetProperty(YEqualizerBandList::BandKey, 8);
    YControl below(&window, YString::FromLiteral("below"));
    below.SetProperty(YEqualizerBandList::BandKey, -1);
    // The band's key found wherever the table put it, after other entries.
    YControl crowded(&window, YString::FromLiteral("crowded"));
    for (uint32_t key = 16; key > 1; --key)
        crowded.SetProperty(key, 1);
    crowded.SetProperty(YEqualizerBandList::BandKey, 6);
    const struct
    {
        YObject* sender;
        int32_t band;
    } cases[] = {
        {nullptr, -1}, {&plain, -1},          {&beyond, -1},       {&below, -1},
        {&crowded, 6}, {Named("enable7"), 6}, {Named("type1"), 0}, {Named("harmonics8"), 7}};
    for (const auto& c : cases)
        EXPECT_EQ(YEqualizerBandList::BandOfSender(c.sender), c.band);

    // A click from a sender without a band opens nothing and changes nothing.
    YOnClickParams click;
    click.sender = &beyond;
    list->OpenBandWindowForSender(click);
    click.sender = &plain;
    list->OpenBandWindowForSender(click);
    EXPECT_EQ(bands.bandWindow, nullptr);
    EXPECT_TRUE(host.sent.empty());
    // A band's key among others still names it.
    click.sender = &crowded;
    list->OpenBandWindowForSender(click);
    ASSERT_NE(bands.bandWindow, nullptr);
    EXPECT_EQ(bands.bandWindow->GetBandIndex(), 6);
}

TEST_F(YEqualizerBandListTest, ARightClickOnTheOnOffButtonOrAClickOnTheTypeOpensTheBandsWindow)
{
    Open();
    struct Case
    {
        const char* control;
        ywin::Button button;
        const char* caption; // null: no window
    } cases[] = {
        {"enable7", ywin::Button::Right, "Band 7 settings"},
        {"type2", ywin::Button::Left, "Band 2 settings"},
        {"type7", ywin::Button::Left, "Band 7 settings"},
        {"type4", ywin::Button::Right, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control);
        YDeleteBandWindow(bands);
        Run();
        ASSERT_EQ(bands.bandWindow, nullptr);
        const Band was = band(6);
        ClickAt(Centre(*Named(c.control)), c.button);
        EXPECT_TRUE(host.sent.empty()) << "opening changes no band";
        EXPECT_EQ(band(6).enabled, was.enabled);
        if (c.caption == nullptr)
        {
            EXPECT_EQ(bands.bandWindow, nullptr);
            continue;
        }
        ASSERT_NE(bands.bandWindow, nullptr);
        EXPECT_EQ(Ascii(bands.bandWindow->GetCaption()), c.caption);
        // Owned by the list's window, so that it goes with it.
        EXPECT_TRUE(bands.bandWindow->IsWindowShown());
        EXPECT_EQ(bands.bandWindow->GetOwner(), &window);
    }
    // Opening another band's window from the list replaces the open one.
    ClickAt(Centre(*Named("type3")));
    ASSERT_NE(bands.bandWindow, nullptr);
    EXPECT_EQ(Ascii(bands.bandWindow->GetCaption()), "Band 3 settings");
}

} // namespace
