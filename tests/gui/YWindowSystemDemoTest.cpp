#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/YWinConstants.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using Demo = WindowSystemTest;

const YColor Blue{90, 40, 20, 255};
const YColor Green{40, 160, 60, 255};
const YColor Red{30, 30, 220, 255};
const YColor Yellow{20, 210, 230, 255};

// A window of the test class on the headless screen: a click puts a red mark where it lands,
// a key turns the background green, a timer puts a yellow mark in the corner; what the
// screen shows is left as a PNG for a person to look at.
TEST_F(Demo, AClickAKeyAndATimerShowOnTheScreenshot)
{
    TestWindow window(YSize{160, 100}, "Demo");
    window.background = Blue;
    window.onEvent = [&](const YSystemEvent& event)
    {
        if (event.type == YSystemEvent::LeftButtonDown)
            window.marks.push_back({event.position, Red});
        else if (event.type == YSystemEvent::KeyDown && event.keyCode == 'G')
            window.background = Green;
        else
            return 0;
        window.Invalidate();
        return 1;
    };
    window.onTimer = [&]
    {
        window.marks.push_back({YPoint{140, 20}, Yellow});
        system->SetTimer(&window, 0);
    };
    window.Create(YPoint{200, 150}, true);
    ShowAndSettle(window);

    backend->MouseMove(YPoint{230, 180});
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    backend->KeyDown('G');
    backend->KeyUp('G');
    ASSERT_TRUE(system->SetTimer(&window, 40));
    backend->Advance(40);
    while (system->ProcessMessages() > 0)
    {
    }
    EXPECT_EQ(window.timers, 1);

    YBitmap shown;
    ImageToBitmap(backend->Screenshot(window.Handle()), shown);
    ASSERT_EQ(shown.GetWidth(), 160);
    ASSERT_EQ(shown.GetHeight(), 100);
    EXPECT_TRUE(SameColor(shown.GetColor(30, 30), Red)) << Describe(shown.GetColor(30, 30));
    EXPECT_TRUE(SameColor(shown.GetColor(140, 20), Yellow));
    EXPECT_TRUE(SameColor(shown.GetColor(80, 80), Green));
    EXPECT_TRUE(SameColor(shown.GetColor(33, 30), Green)); // the mark is 5 pixels wide
    // The window's own copy is the same picture.
    YBitmap copy;
    ASSERT_TRUE(system->CopyWindowImage(&window, copy));
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_TRUE(SameColor(copy.GetColor(x, y), shown.GetColor(x, y))) << x << ", " << y;

    WriteArtefact(shown, "window-system-demo.png");
    std::ifstream file(ArtefactPath("window-system-demo.png"), std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const SimpleImage decoded = ReadWithLibpng(written);
    ASSERT_TRUE(decoded.ok) << decoded.message;
    ASSERT_EQ(decoded.width, 160);
    ASSERT_EQ(decoded.height, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_TRUE(
                SameColor(decoded.pixels[size_t(y) * 160 + size_t(x)], shown.GetColor(x, y)))
                << x << ", " << y;
}

} // namespace
