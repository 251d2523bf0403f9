/*
 * Shows the adapter's parameters as a tree in a modal window and passes the user's choice to a
 * callback. Each row carries its parameter's index as its value, so the answer is read back
 * directly and not looked up by name.
 */
#include "editor/plugin/YParameterSelector.h"

#include <memory>
#include <utility>

#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/files/YStringListBoxWithTree.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

void YSelectParameter(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl* parent,
                      int32_t preselected, std::function<void(int32_t chosen)> then)
{
    auto window = std::make_unique<YStringListBoxWithTreeWindow>(
        YString::FromLiteral("ParameterSelector"),
        YTranslate(YString::FromLiteral("Select parameter")),
        YTranslate(YString::FromLiteral("Global")));
    const YString separator = YString::FromLiteral(" - ");
    bool preselectable = false;
    const int32_t count = adapter.GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        YStringList parts;
        adapter.GetParameterID(i).SplitByText(separator, parts);
        // An identifier that splits into nothing gets no row; later rows still carry their true
        // index, since the value is i and not a row number.
        if (parts.IsEmpty())
            continue;
        window->AddString(parts, static_cast<uint64_t>(i));
        if (i == preselected)
            preselectable = true;
    }
    if (preselectable)
        window->SelectValue(static_cast<uint64_t>(preselected));

    // Taken before the move: moving the unique_ptr hands over ownership but leaves the window at
    // its address, so the callback can still ask it.
    const YStringListBoxWithTreeWindow& shown = *window;
    YControl::ShowModalOnce(std::move(window), parent,
                            [&shown, count, then = std::move(then)](int32_t result)
                            {
                                uint64_t chosen = 0;
                                // The count is the one from opening time.
                                if (result != 1 || !shown.GetChosenValue(chosen) ||
                                    chosen >= static_cast<uint64_t>(count))
                                {
                                    then(-1);
                                    return;
                                }
                                then(static_cast<int32_t>(chosen));
                            });
}
