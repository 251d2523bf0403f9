// The effect adapter's parameter panel over the product's effect: the user's changes reach the
// effect and the host's automation, the host's changes reach the controls.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "editor/plugin/YPluginParametersExt.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YValueControls.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "platform/YWinConstants.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

namespace
{

// The plug-in as a host makes it, with a home of its own, and its panel in a live window.
class YPluginParametersExtTest : public LiveTest
{
protected:
    YPluginParametersExtTest() : window(&style, YSize{560, 200})
    {
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
        adapter->Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
        adapter->hostAdapter = &hostAdapter;
        // The pictures in the installed style where it is built.
        if (LoadInstalledStyle(textured))
            window.SetStyle(&textured);
    }
    ~YPluginParametersExtTest() override
    {
        delete panel;
        adapter.reset();
    }
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // The panel in the editor mode, laid out over the window.
    void Build(int32_t mode)
    {
        delete panel;
        panel = nullptr;
        adapter->editorMode = mode;
        panel = YCreateAdapterParameterPanel(*adapter, &window);
        {
            YTreeLocker lock(&window, YERWLock::Write);
            window.SetClientControl(panel);
        }
        window.RefreshWindow();
        Run();
    }
    YPluginParameterRecord& Gain()
    {
        return adapter->effect->parameters.records[YEqualizerAudioEffectPlugin::Gain];
    }

    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    LiveWindow window;
    RecordingHostAdapter hostAdapter;
    std::unique_ptr<YAudioEffectPluginToAudioPluginAdapter> adapter;
    YPluginParametersExt* panel = nullptr;
};

TEST_F(YPluginParametersExtTest, DraggingTheGainReachesTheEffectAndTheHostInEveryMode)
{
    window.Open(YPoint{100, 100});
    Run();
    const struct
    {
        int32_t mode;
        const char* picture;
    } modes[] = {{0, "parameter-panel-sliders.png"},
                 {1, "parameter-panel-knobs.png"},
                 {2, "parameter-panel-buttons.png"}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.picture);
        Build(m.mode);
        YControl* control = panel->FindControl(YEqualizerAudioEffectPlugin::Gain);
        ASSERT_NE(control, nullptr);
        int64_t tagged = -1;
        EXPECT_TRUE(control->GetAttachments().FindValue(YPluginParameters::ParameterTag, tagged));
        EXPECT_EQ(tagged, YEqualizerAudioEffectPlugin::Gain);
        EXPECT_NE(YPluginParameters::FindReports(adapter->effectHost), nullptr);
        YBitmap shown;
        Shot(window, shown);
        WriteArtefact(shown, m.picture);

        const double before = Gain().LoadFloatValue();
        hostAdapter.automation.clear();
        const YPoint at = control->GetPositionInWindow();
        const YSize size = control->GetCurrentSize();
        // On the knob at a knob's left, inside a tracker or a value button.
        const int32_t x = dynamic_cast<YKnob*>(control) != nullptr ? 16 : size.width / 2;
        const YPoint press{100 + at.x + x, 100 + at.y + size.height / 2};
        backend->MouseMove(press);
        backend->ButtonDown(ywin::Button::Left);
        Run();
        // Right for trackers, up for knobs and value buttons.
        backend->MouseMove(YPoint{press.x + 30, press.y - 30});
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        EXPECT_NE(Gain().LoadFloatValue(), before) << "the drag changed the effect's gain";
        ASSERT_FALSE(hostAdapter.automation.empty()) << "the host heard of it";
        YAudioPlugin::AutomationAdapter* automation =
            adapter->parameterTable.Find(YEqualizerAudioEffectPlugin::Gain);
        ASSERT_NE(automation, nullptr);
        for (const auto& [index, value] : hostAdapter.automation)
        {
            EXPECT_GE(index, automation->firstIndex);
            EXPECT_LT(index, automation->firstIndex + automation->parameterCount);
            (void)value;
        }
    }
}

TEST_F(YPluginParametersExtTest, AHostSideChangeReachesTheControl)
{
    window.Open(YPoint{100, 100});
    Run();
    Build(0);
    auto* control =
        dynamic_cast<YControlContent*>(panel->FindControl(YEqualizerAudioEffectPlugin::Gain));
    ASSERT_NE(control, nullptr);
    const auto shown = [&]
    { return Ascii(control->GetContent().Get()->GetText(control->GetContent())); };
    const std::string shownBefore = shown();
    hostAdapter.automation.clear();
    YAudioPlugin::AutomationAdapter* automation =
        adapter->parameterTable.Find(YEqualizerAudioEffectPlugin::Gain);
    ASSERT_NE(automation, nullptr);
    // The host sets the gain from its own thread, as automation does.
    std::thread host([&] { adapter->SetParameterFromHost(automation->firstIndex, 1.0); });
    host.join();
    // The plug-in's update thread hands the change to the effect's report.
    adapter->RunPendingEditorUpdates();
    YControlInvalidatorThread::GetGlobal().Pass();
    Run();
    EXPECT_DOUBLE_EQ(Gain().LoadFloatValue(), 24.0);
    EXPECT_NE(shown(), shownBefore) << "the control shows the new gain";
    EXPECT_NE(shown().find("24"), std::string::npos) << shown();
    // The host made the change: hearing it back as automation would make a host recording
    // in touch mode take it for the user's.
    EXPECT_TRUE(hostAdapter.automation.empty()) << hostAdapter.automation.size();
}

TEST_F(YPluginParametersExtTest, WithoutAPanelTheEffectsReportsReachNothing)
{
    Build(0);
    delete panel;
    panel = nullptr;
    adapter->parameterPanel = nullptr;
    YPluginRequestBlock block;
    block.entries[0].SetInteger(YEqualizerAudioEffectPlugin::Gain);
    EXPECT_EQ(adapter->effectHost->HandleRequest(3, &block), 0);
    EXPECT_EQ(adapter->effectHost->HandleRequest(2, &block), 0);
    EXPECT_EQ(adapter->effectHost->handlers[1], nullptr);
    EXPECT_EQ(adapter->effectHost->handlers[2], nullptr);
}

} // namespace
