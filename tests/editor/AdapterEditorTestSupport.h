#pragma once

#include <memory>

#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

// The product's effect behind an adapter (of the test's class) as a host makes it, with a home
// of its own, a recording host adapter and the GUI's editor hook; the installed style is loaded
// where it is built ("styled").
template <class Adapter> class AdapterEditorTest : public LiveTest
{
protected:
    AdapterEditorTest() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        YInstallEditorHook();
        styled = LoadInstalledStyle(textured);
        adapter = std::make_unique<Adapter>();
        adapter->Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
        adapter->hostAdapter = &host;
    }
    ~AdapterEditorTest() override
    {
        // The update thread makes virtual calls on the adapter, whose test class may override
        // them: it stops before the test class's part goes.
        adapter->StopAutomationUpdateRequests();
        adapter.reset();
        YSetPluginEditorHook(m_previousHook);
    }
    YAudioPlugin::YEditor* Editor()
    {
        return dynamic_cast<YAudioPlugin::YEditor*>(adapter->editorWindow);
    }

    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    bool styled = false;
    RecordingHostAdapter host;
    std::unique_ptr<Adapter> adapter;

private:
    YPluginEditorHook* m_previousHook;
};
