// The built library as hosts load it, with dlopen only: the editor inside the host's X window
// while an audio thread feeds the effect noise, a band's point found in the window's picture
// by its colour and dragged up through XTest, and the host hearing that band's gain rise
// (pictures editor-vst2.png and editor-vst3.png in the GUI artefacts).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YColor.h"
#include "gui/images/YBitmap.h"
#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/x11/X11HostHarness.h"

namespace
{

// The band colours step through the hues 0, 31, 63 ... 223 at saturation 100, the even bands
// at value 120; the fifth band (index 4) is the only one on in a fresh equalizer.
constexpr uint8_t FifthBandHue = 127;
constexpr int32_t Rise = 40;

class EditorEndToEnd : public X11HostTest
{
protected:
    // The hue the fifth band's point shows, read back from its colour.
    static int32_t PointHue()
    {
        YColor colour;
        colour.SetHSV(FifthBandHue, 100, 120);
        return HueOf(colour.red, colour.green, colour.blue);
    }
    // Waits for the editor's picture to show the fifth band's point; its centre.
    std::optional<YPoint> FindPoint(const std::function<void()>& turn)
    {
        std::optional<HuePatch> patch;
        YBitmap picture;
        Until(turn,
              [&]
              {
                  Picture(picture);
                  patch = FindHue(picture, PointHue(), 6);
                  return patch && patch->pixels >= 12;
              });
        if (!patch || patch->pixels < 12)
        {
            WriteArtefact(picture, "editor-no-point.png");
            return std::nullopt;
        }
        return patch->centre;
    }
    void Save(const char* name)
    {
        YBitmap picture;
        Picture(picture);
        WriteArtefact(picture, name);
    }
};

// The values must rise from the first to the last and end above where they started.
void ExpectRising(const std::vector<double>& values, double before)
{
    ASSERT_FALSE(values.empty()) << "the host saw the drag";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "dragging up raises the gain";
    EXPECT_GT(values.back(), before);
}

// The parameter whose name starts with the fifth band's gain (VST 2.4 cuts names to 24 bytes).
template <typename Id> std::optional<Id> FifthBandGain(const std::map<Id, std::string>& names)
{
    for (const auto& [id, name] : names)
    {
        if (name.rfind("Equalizer band 5 - Gain", 0) == 0)
            return id;
    }
    return std::nullopt;
}

bool OfAnotherBand(const std::string& name)
{
    return name.rfind("Equalizer band ", 0) == 0 && name.rfind("Equalizer band 5 ", 0) != 0;
}

TEST_F(EditorEndToEnd, Vst2DraggingABandsPointUpAutomatesThatBandsGainAlone)
{
    TestVstHost recorder;
    Vst2Library plugin(&TestVstHost::Callback);
    ASSERT_NE(plugin.effect, nullptr);
    std::map<Vst2::VstInt32, std::string> names;
    for (Vst2::VstInt32 i = 0; i < plugin.effect->numParams; ++i)
    {
        char text[64] = {};
        plugin.Dispatch(Vst2::effGetParamName, i, 0, text);
        names[i] = text;
    }
    const std::optional<Vst2::VstInt32> found = FifthBandGain(names);
    ASSERT_TRUE(found);
    const Vst2::VstInt32 gain = *found;
    plugin.Resume();
    std::optional<NoiseFeeder> noise(std::in_place, [&](float** in, float** out, int32_t frames)
                                     { plugin.Process(in, out, frames); });
    Vst2::ERect* rect = nullptr;
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
    const auto idle = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    const std::optional<YPoint> point = FindPoint(idle);
    ASSERT_TRUE(point) << "the fifth band's point shows in its colour";
    const double before = plugin.effect->getParameter(plugin.effect, gain);
    recorder.Forget();
    Drag(point->x, point->y, 0, -Rise, idle);
    // The band's changes reach the host from posted calls: the host keeps idling until the
    // last value it heard is the value it reads.
    const auto sentToHost = [&]
    {
        std::vector<double> sent;
        for (const TestVstHost::Call& call : recorder.Calls(Vst2::audioMasterAutomate))
        {
            if (call.index == gain)
                sent.push_back(call.opt);
        }
        return sent;
    };
    EXPECT_TRUE(Until(
        idle,
        [&]
        {
            const std::vector<double> sent = sentToHost();
            return !sent.empty() &&
                   float(sent.back()) == plugin.effect->getParameter(plugin.effect, gain);
        },
        2000))
        << "the host reads back the last value it was sent";
    for (const TestVstHost::Call& call : recorder.Calls(Vst2::audioMasterAutomate))
        EXPECT_FALSE(OfAnotherBand(names[call.index])) << names[call.index];
    ExpectRising(sentToHost(), before);
    EXPECT_GT(noise->Blocks(), 0);
    Save("editor-vst2.png");

    plugin.Dispatch(Vst2::effEditClose);
    noise.reset();
    EXPECT_TRUE(plugin.Unload());
}

TEST_F(EditorEndToEnd, Vst3DraggingABandsPointUpEditsThatBandsGainAlone)
{
    Vst3Bundle plugin;
    ASSERT_TRUE(plugin.Loaded());
    std::map<Vst3::ParamID, std::string> names;
    for (Vst3::int32 i = 0; i < plugin.controller->getParameterCount(); ++i)
    {
        Vst3::ParameterInfo info{};
        plugin.controller->getParameterInfo(i, info);
        std::string title;
        for (const char16_t* c = info.title; *c != 0; ++c)
            title.push_back(static_cast<char>(*c));
        names[info.id] = title;
    }
    const std::optional<Vst3::ParamID> gain = FifthBandGain(names);
    ASSERT_TRUE(gain);
    plugin.Resume();
    std::optional<NoiseFeeder> noise(std::in_place, [&](float** in, float** out, int32_t frames)
                                     { plugin.Process(in, out, frames); });
    Vst3::IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    const auto turn = [&] { frame.Turn(); };
    const std::optional<YPoint> point = FindPoint(turn);
    EXPECT_TRUE(point) << "the fifth band's point shows in its colour";
    if (point)
    {
        const double before = plugin.controller->getParamNormalized(*gain);
        {
            std::lock_guard<std::mutex> guard(plugin.handler.lock);
            plugin.handler.calls.clear();
            plugin.handler.edits.clear();
        }
        Drag(point->x, point->y, 0, -Rise, turn);
        const std::string id = std::to_string(*gain);
        // As with VST 2.4, the host's loop turns until the last edit is the value it reads
        // and the edit has ended.
        std::vector<std::pair<Vst3::ParamID, double>> edits;
        std::vector<std::string> calls;
        const auto settled = [&]
        {
            {
                std::lock_guard<std::mutex> guard(plugin.handler.lock);
                edits = plugin.handler.edits;
                calls = plugin.handler.calls;
            }
            const auto last = std::find_if(edits.rbegin(), edits.rend(),
                                           [&](const auto& edit) { return edit.first == *gain; });
            return last != edits.rend() &&
                   last->second == plugin.controller->getParamNormalized(*gain) && !calls.empty() &&
                   calls.back() == "end " + id;
        };
        EXPECT_TRUE(Until(turn, settled, 2000))
            << "the host reads back the last value it was sent, after the edit's end";
        std::vector<double> sent;
        for (const auto& [edited, value] : edits)
        {
            EXPECT_FALSE(OfAnotherBand(names[edited])) << names[edited];
            if (edited == *gain)
                sent.push_back(value);
        }
        ExpectRising(sent, before);
        // Every edit of the gain lies between its begin and its end.
        const auto begin = std::find(calls.begin(), calls.end(), "begin " + id);
        const auto firstPerform = std::find(calls.begin(), calls.end(), "perform " + id);
        const auto end = std::find(calls.rbegin(), calls.rend(), "end " + id);
        const auto lastPerform = std::find(calls.rbegin(), calls.rend(), "perform " + id);
        EXPECT_LT(begin, firstPerform) << "beginEdit comes first";
        EXPECT_LT(end, lastPerform) << "endEdit comes last";
    }
    EXPECT_GT(noise->Blocks(), 0);
    Save("editor-vst3.png");

    CloseView(view);
    noise.reset();
    EXPECT_TRUE(plugin.Unload());
}

} // namespace
