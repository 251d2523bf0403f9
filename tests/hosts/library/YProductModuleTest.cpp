// The product's module: registered while the program loads, it is the module the library
// creates, with the product's documentation folder, flags and generated documentation pages.

#include "hosts/library/YProductModule.h"
#include "presets/YPresetGUI.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YGlobalFlags.h"
#include "services/YModule.h"
#include "tests/services/ModuleHome.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using YProductModuleTest = ModuleHome;

TEST_F(YProductModuleTest, TheLibraryCreatesTheRegisteredProductModule)
{
    EXPECT_NE(dynamic_cast<YProductModule*>(module), nullptr);
    EXPECT_TRUE(module->IsInitialized());
    EXPECT_EQ(Text(module->docFolder), "DocEffects");
    EXPECT_TRUE(YControlCloseOnFocusLoss.load());
    // The preset managers reach the preset GUI from the start.
    EXPECT_NE(dynamic_cast<YPresetGUI*>(YGetPresetGUIHook()), nullptr);
    ASSERT_GE(YDocumentationIncludeFiles.Count(), 3);
    const char* const pages[] = {"/GENDOC_EQ.txt", "/GENDOC_MULTIPARAM.txt", "/GENDOC_MIDI.txt"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string file = Text(YDocumentationIncludeFiles[i]);
        EXPECT_EQ(file.substr(file.rfind('/')), pages[i]);
        EXPECT_EQ(file.substr(0, file.rfind('/')), folder.Path("home/.local/share/Korvanta/Data"));
    }
}

TEST_F(YProductModuleTest, DocumentationTextsComeFromTheEffectsFolder)
{
    EXPECT_TRUE(module->LoadDocumentation("FMultiParameter").IsEmpty());
    folder.Write("home/.local/share/Korvanta/Data/DocEffects/FMultiParameter.txt", "A\r\nB");
    EXPECT_EQ(Text(module->LoadDocumentation("FMultiParameter")), "A\nB");
}

} // namespace
