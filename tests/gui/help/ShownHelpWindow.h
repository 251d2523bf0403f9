#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "gui/controls/YStatic.h"
#include "gui/controls/YViewer.h"
#include "gui/help/YViewerWindow.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/stml/YSTML.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"

// What the help window showed to the user who brought it up.
struct ShownHelpWindow
{
    bool shown = false;
    // The number of items of the styled document its viewer shows.
    int32_t items = -1;
};

// The number of items of the styled document of the text, as a viewer would hold it.
inline int32_t DocumentItems(const std::string& text)
{
    YSTML document;
    document.SetText(YString::FromAnsi(text.c_str()));
    return document.GetItemCount();
}

// Reads the help window once it is in front (from the posted calls), leaves its picture as the named artefact and ends it with its OK button, as a user
// does. Post it before the press that brings the help up; it looks again on each of the
// following runs of the posted calls, up to that many times.
inline void ReadHelpWhenShown(WindowSystemTest& test, ShownHelpWindow& seen, std::string picture,
                              int32_t tries = 200)
{
    test.Later(
        [&test, &seen, picture = std::move(picture), tries]() mutable
        {
            auto* window = dynamic_cast<YViewerWindow*>(test.system->GetForegroundControl());
            if (window == nullptr)
            {
                if (tries > 0)
                    ReadHelpWhenShown(test, seen, std::move(picture), tries - 1);
                return;
            }
            seen.shown = true;
            YContent content = window->GetViewer()->text->GetContent();
            seen.items = content->document != nullptr ? content->document->GetItemCount() : -1;
            YBitmap shot;
            ImageToBitmap(test.backend->Screenshot(test.system->GetWindowHandle(window)), shot);
            WriteArtefact(shot, picture);
            YControl& ok = *window->GetButtonRow().okButton;
            const YPoint origin = window->GetPosition();
            const YPoint at = ok.GetPositionInWindow();
            const YSize size = ok.GetCurrentSize();
            test.backend->Advance(1000);
            test.backend->MouseMove(
                YPoint{origin.x + at.x + size.width / 2, origin.y + at.y + size.height / 2});
            const YLivenessToken alive = window->GetLivenessToken();
            test.backend->ButtonDown(ywin::Button::Left);
            test.backend->ButtonUp(ywin::Button::Left);
            while (test.system->ProcessMessages() > 0)
            {
            }
            // A window that ended may have gone already.
            if (alive.IsAlive())
                test.EndLoopLeftRunning(*window);
        });
}

// Posts the reader, then presses F1 where the pointer is; the loops given run after the key
// goes down, the help's own loop among them, and again after it goes up.
inline void PressF1AndReadHelp(WindowSystemTest& test, ShownHelpWindow& seen, std::string picture,
                               const std::function<void()>& run)
{
    ReadHelpWhenShown(test, seen, std::move(picture));
    test.backend->KeyDown(ywin::VK_F1);
    run();
    test.backend->KeyUp(ywin::VK_F1);
    run();
}

// Expects each part once in the text, in the order given.
inline void ExpectEachOnceInOrder(const std::string& text, std::initializer_list<const char*> parts)
{
    size_t last = 0;
    bool first = true;
    for (const char* part : parts)
    {
        SCOPED_TRACE(part);
        const size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos);
        if (!first)
        {
            EXPECT_GT(at, last);
        }
        EXPECT_EQ(text.find(part, at + 1), std::string::npos) << "listed twice";
        last = at;
        first = false;
    }
}
