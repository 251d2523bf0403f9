#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "foundation/YEventProcessor.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/AdapterTestEffect.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

// The installed style, made before the windows that use it and gone after them.
struct InstalledStyleHolder
{
    YTexturedStyle textured;
};

// The effect adapter as a host makes it, over a test effect of the test's records, with a
// home of its own, an owner window on the headless backend in the installed style (the flat
// one where the style is not built) and a host adapter that records automation.
class AdapterWindowTest : protected InstalledStyleHolder, public DialogTest
{
protected:
    // Records of the effect: their names, each a float of 0 to 1.
    explicit AdapterWindowTest(std::vector<std::string> names = {"Gain"})
    {
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        AdapterTestEffect::configure = [names](AdapterTestEffect& effect)
        {
            for (const std::string& name : names)
            {
                effect.records.push_back(MakeFloatRecord("", 0, 1, 0));
                effect.records.back().name = YString::FromAnsi(name.c_str());
                effect.records.back().key = effect.records.back().name;
            }
        };
        adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
        adapter->Initialize("Vellumbra", "Korvanta", &AdapterTestEffectInterface, nullptr);
        adapter->hostAdapter = &host;
        AdapterTestEffect::configure = nullptr;
        if (LoadInstalledStyle(textured))
            owner.SetStyle(&textured);
    }
    ~AdapterWindowTest() override { adapter.reset(); }

    // The index of the parameter whose identifier is the text; -1 when none is.
    int32_t ParameterOf(const char* identifier)
    {
        for (int32_t i = 0; i < adapter->GetParameterCount(); ++i)
        {
            if (Ascii(adapter->GetParameterID(i)) == identifier)
                return i;
        }
        return -1;
    }

    TestFolder folder;
    ScopedEnvironment env;
    RecordingHostAdapter host;
    std::unique_ptr<YAudioEffectPluginToAudioPluginAdapter> adapter;
};

// The same adapter with the GUI's editor hook and its editor window open, shown in the
// owner's style at the default size.
class AdapterEditorWindowTest : public AdapterWindowTest
{
protected:
    AdapterEditorWindowTest() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        YInstallEditorHook();
        EXPECT_TRUE(adapter->CreateEditor());
        Editor()->SetStyle(owner.GetStyle());
        adapter->ApplyEditorDefaultSize();
        Editor()->RefreshWindow();
        Editor()->ShowWindow();
        Run();
    }
    ~AdapterEditorWindowTest() override
    {
        adapter->DestroyEditor();
        adapter.reset();
        YSetPluginEditorHook(m_previousHook);
    }
    YAudioPlugin::YEditor* Editor()
    {
        return dynamic_cast<YAudioPlugin::YEditor*>(adapter->editorWindow);
    }

private:
    YPluginEditorHook* m_previousHook;
};
