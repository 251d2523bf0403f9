#pragma once

#include <string>
#include <vector>

#include "services/YFile.h"
#include "services/YModule.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/services/TestFolder.h"

// Dialog tests whose module writes into a data folder of the test's own, with the
// programs the help starts recorded instead of run.
class HelpTest : public DialogTest
{
protected:
    HelpTest()
    {
        env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
        YGetModuleInstance();
        module = YModuleInstance.load();
        savedName = module->name;
        launched().clear();
        previousLauncher = YFile::SetLauncher(&Record);
    }
    ~HelpTest() override
    {
        YFile::SetLauncher(previousLauncher);
        module->name = savedName;
    }

    static std::vector<std::vector<std::string>>& launched()
    {
        static std::vector<std::vector<std::string>> calls;
        return calls;
    }
    static int Record(const std::vector<std::string>& arguments)
    {
        launched().push_back(arguments);
        return 0;
    }
    // The maker's folder under the test's data home.
    std::string MakerFolder() const { return folder.Path("data/Korvanta"); }

    TestFolder folder;
    ScopedEnvironment env;
    YModule* module = nullptr;
    YString savedName;
    YFile::Launcher previousLauncher = nullptr;
};
