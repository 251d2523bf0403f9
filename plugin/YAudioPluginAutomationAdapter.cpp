/*
 * Maps an adapter's local parameter indices to the host's by adding firstIndex, and passes values
 * on to the plug-in object for automation. The send methods do nothing without a plug-in, while
 * Randomize works through the adapter's own GetParameter and SetParameter.
 */
#include "plugin/YAudioPluginAutomationAdapter.h"

#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YProcessRandomStates.h"

YString YAudioPlugin::AutomationAdapter::GetParameterGroupPath(int32_t)
{
    return groupPath;
}

void YAudioPlugin::AutomationAdapter::Randomize(double amount)
{
    YRunGuarded("YAudioPlugin::AutomationAdapter::Randomize",
                [&]
                {
                    // Derived adapters can opt out here, before any number is drawn.
                    if (!IsRandomizable())
                        return;
                    for (int32_t local = 0; local < parameterCount; ++local)
                    {
                        const double draw = YProcessRandomStates::NextUnit();
                        double value = draw;
                        if (!(amount >= 1))
                        {
                            // The draw is centred and scaled to at most amount either way: a value
                            // of 0.9, a draw of 0.8 and an amount of 0.25 give 1.05, which the
                            // clamp brings to 1.
                            value = GetParameter(local) + (draw - 0.5) * 2 * amount;
                            // std::max first: a value that is not a number becomes 0.
                            value = std::min(1.0, std::max(0.0, value));
                        }
                        // Set with dontNotify on; neither automation nor UpdateProcessing follows
                        // from this loop itself.
                        SetParameter(local, value, true);
                    }
                });
}

void YAudioPlugin::AutomationAdapter::SendAutomation(int32_t local)
{
    YRunGuarded("YAudioPlugin::AutomationAdapter::SendAutomation",
                [&]
                {
                    if (plugin == nullptr)
                        return;
                    const int32_t index = firstIndex + local;
                    // The value is read back by host index: with firstIndex 10, local 2 reads and
                    // sends parameter 12.
                    plugin->SendAutomation(index, plugin->GetParameter(index));
                });
}

void YAudioPlugin::AutomationAdapter::SendAutomationValue(int32_t local, double value)
{
    YRunGuarded("YAudioPlugin::AutomationAdapter::SendAutomationValue",
                [&]
                {
                    if (plugin != nullptr)
                        plugin->SendAutomation(firstIndex + local, value);
                });
}

void YAudioPlugin::AutomationAdapter::SendAutomationValueWithChange(int32_t local, double value)
{
    YRunGuarded("YAudioPlugin::AutomationAdapter::SendAutomationValueWithChange",
                [&]
                {
                    if (plugin == nullptr)
                        return;
                    const int32_t index = firstIndex + local;
                    // The offset goes downwards except near zero, so the first value stays within
                    // 0..1: 1 is preceded by 1 - 1e-10, and 0 by 1e-10.
                    plugin->SendAutomation(index, value > 1e-10 ? value - 1e-10 : value + 1e-10);
                    // The exact value goes last, so that it is the one the host ends with.
                    plugin->SendAutomation(index, value);
                });
}

void YAudioPlugin::AutomationAdapter::SendAllAutomation()
{
    YRunGuarded("YAudioPlugin::AutomationAdapter::SendAllAutomation",
                [&]
                {
                    for (int32_t local = 0; local < parameterCount; ++local)
                        SendAutomation(local);
                });
}
