#pragma once

#include "services/YModule.h"
#include "tests/services/TestFolder.h"

#include <gtest/gtest.h>

// A test home in which the library's module exists: the fixture of the tests of the framework's
// module and of the product's.
class ModuleHome : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        YGetModuleInstance();
        module = YModuleInstance.load();
        ASSERT_NE(module, nullptr);
    }

    YModule* module = nullptr;
};
