#include "editor/plugin/YParameterSelector.h"

#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/files/YStringListBoxWithTree.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

int32_t YSelectParameter(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl* parent,
                         int32_t preselected)
{
    YStringListBoxWithTreeWindow window(YString::FromLiteral("ParameterSelector"),
                                        YTranslate(YString::FromLiteral("Select parameter")),
                                        YTranslate(YString::FromLiteral("Global")));
    const YString separator = YString::FromLiteral(" - ");
    bool preselectable = false;
    const int32_t count = adapter.GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        YStringList parts;
        adapter.GetParameterID(i).SplitByText(separator, parts);
        if (parts.IsEmpty())
            continue;
        window.AddString(parts, static_cast<uint64_t>(i));
        if (i == preselected)
            preselectable = true;
    }
    if (preselectable)
        window.SelectValue(static_cast<uint64_t>(preselected));

    if (window.ShowModal(parent) != 1)
        return -1;
    uint64_t chosen = 0;
    if (!window.GetChosenValue(chosen) || chosen >= static_cast<uint64_t>(count))
        return -1;
    return static_cast<int32_t>(chosen);
}
