#include "hosts/library/YProductModule.h"

#include "foundation/YException.h"
#include "presets/YPresetGUI.h"
#include "services/YFile.h"
#include "services/YGlobalFlags.h"
#include "services/YModule.h"

namespace
{
// The product makes its module the library's while the library loads, before
// anything can ask for the module.
[[maybe_unused]] const bool registered = []
{
    YRegisterModuleFactory([]() -> YModule* { return new YProductModule; });
    return true;
}();
} // namespace

void YProductModule::Initialize()
{
    docFolder = "DocEffects";
    YControlCloseOnFocusLoss.store(true);
    YWindowsModule::Initialize();
    // The preset managers of every kind reach their bars, menus and windows through it.
    YInstallPresetGUI();
    YString folder;
    try
    {
        // The shared data folder, which is created when it is first needed.
        folder = YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), "Data");
    }
    catch (const YException&)
    {
        return; // without a home folder there are no documentation files either
    }
    for (const char* file : {"GENDOC_EQ.txt", "GENDOC_MULTIPARAM.txt", "GENDOC_MIDI.txt"})
        YDocumentationIncludeFiles.Add(YFile::CombinePath(folder, YString::FromLiteral(file)));
}
