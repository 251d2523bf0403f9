#pragma once

#include <string>

#include "gui/state/YControlState.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/services/TestFolder.h"

// Windows on the headless screen whose state files go to a data folder of the test's own.
class StateTest : public LiveTest
{
protected:
    StateTest()
    {
        env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
        YGetModuleInstance();
        YInstallStateFiles();
    }
    ~StateTest() override { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }

    // The module's data folder, where the state files lie.
    std::string DataFolder() const
    {
        return folder.Path("data/Korvanta/") + Ascii(YModuleInstance.load()->name);
    }
    std::string StateFile(const std::string& name) const
    {
        return DataFolder() + "/" + name + ".winstate";
    }

    TestFolder folder;
    ScopedEnvironment env;
};

// The attributes of an element as "name=value" joined by blanks, in their stored order.
inline std::string AttributesOf(const YXMLItem& element)
{
    std::string text;
    for (const YAttribute* attribute : element.GetAttributes())
        text += (text.empty() ? "" : " ") + Ascii(attribute->name) + "=" + Ascii(attribute->value);
    return text;
}

// An element with the attributes, given as name and value in turn.
inline void SetAttributes(YXMLItem& element, std::initializer_list<const char*> pairs)
{
    for (auto it = pairs.begin(); it != pairs.end(); it += 2)
        element.SetAttribute(YString::FromAnsi(*it), YString::FromAnsi(*(it + 1)));
}

// The pixels two screenshots of one size differ in; -1 when their sizes differ.
inline int32_t DifferingPixels(const YBitmap& first, const YBitmap& second)
{
    if (first.GetWidth() != second.GetWidth() || first.GetHeight() != second.GetHeight())
        return -1;
    int32_t differing = 0;
    for (int32_t i = 0; i < first.GetWidth() * first.GetHeight(); ++i)
        differing += SameColor(first.GetPixels()[i], second.GetPixels()[i]) ? 0 : 1;
    return differing;
}
