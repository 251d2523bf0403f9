#include <gtest/gtest.h>

#include <climits>

#include "gui/windowsystem/YSystemEvent.h"

namespace
{

struct WheelCase
{
    int32_t delta;
    int32_t steps;
};

// Whole notches count toward zero; anything less than a notch is one in its direction.
const WheelCase WheelCases[] = {
    {240, 2}, {30, 1},  {-119, -1}, {-120, -1}, {-250, -2}, {0, 0},       {1, 1},
    {-1, -1}, {120, 1}, {239, 1},   {359, 2},   {-360, -3}, {32767, 273}, {INT_MIN, INT_MIN / 120},
};

TEST(YSystemEvent, WheelStepsCountNotchesAndAtLeastOneForAnyDelta)
{
    for (const WheelCase& c : WheelCases)
    {
        YSystemEvent event;
        event.type = YSystemEvent::MouseWheel;
        event.wheelDelta = c.delta;
        EXPECT_EQ(event.GetWheelSteps(), c.steps) << "delta " << c.delta;
    }
}

} // namespace
