#include "services/Module.h"

#include "foundation/YException.h"
#include "services/YFile.h"
#include "services/YGlobalFlags.h"

void Module::Initialize()
{
    docFolder = "DocEffects";
    YControlCloseOnFocusLoss.store(true);
    YWindowsModule::Initialize();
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
