/*
 * Exercises two commands reached through the caption's help button while Ctrl, Alt and Shift are
 * all held: a click writes the manual, a right click saves a numbered PNG of the window. The
 * fixture swaps in a path hook that notes which window asked and answers with a path the test set
 * beforehand. Tests set the key state in the backend, call the click handlers directly, then
 * compare the recorded help requests and the files on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/gui/help/HelpTestSupport.h"

namespace
{
// A window that records its context help requests.
class HelpWindow : public LiveWindow
{
public:
    HelpWindow(YStyle* style) : LiveWindow(style, YSize{120, 90}, "Korvanta Main") {}
    void ShowContextHelp(int32_t mode, YControl* control) override
    {
        // A request for mode 1 on this window is kept as "help 1 self". The base method is not
        // called, so no help opens from here.
        calls.push_back("help " + std::to_string(mode) + (control == this ? " self" : ""));
    }
    std::vector<std::string> calls;
};

class HiddenCommands : public HelpTest
{
protected:
    HiddenCommands() : window(&unit)
    {
        // The hook is set through a static call and would outlast the fixture, so the one it
        // replaces is kept for the destructor to put back.
        previousHook = YControl::SetDocumentationPathHook(&AskPath);
        asked() = nullptr;
        answer() = YString();
        // The screenshots checked below take the last word of this name: Equalizer00.png.
        module->name = "Korvanta Equalizer";
    }
    ~HiddenCommands() override
    {
        YControl::SetDocumentationPathHook(previousHook);
        for (uint32_t key : {ywin::VK_CONTROL, ywin::VK_MENU, ywin::VK_SHIFT})
            backend->SetKeyState(key, false);
    }

    // The hook is a static function without access to the fixture, so its state lives in statics.
    // They survive from test to test, which is why the constructor resets them.
    static YControl*& asked()
    {
        static YControl* control = nullptr;
        return control;
    }
    static YString& answer()
    {
        static YString path;
        return path;
    }
    static void AskPath(YControl* window, std::function<void(const YString& path)> chosen)
    {
        asked() = window;
        // The answer is given before the hook returns, so tests look for the manual right after
        // the click.
        chosen(answer());
    }
    // Sets all three keys, releasing those not listed, so each call replaces the previous
    // combination.
    void Hold(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t key : {ywin::VK_CONTROL, ywin::VK_MENU, ywin::VK_SHIFT})
            backend->SetKeyState(key, std::find(keys.begin(), keys.end(), key) != keys.end());
    }
    std::string Screenshots() const { return MakerFolder() + "/Screenshots/"; }

    HelpWindow window;
    YControl::DocumentationPathHook previousHook = nullptr;
};

const std::initializer_list<uint32_t> AllThree = {ywin::VK_CONTROL, ywin::VK_MENU, ywin::VK_SHIFT};

TEST_F(HiddenCommands, TheHelpButtonWritesTheManualOnlyWithCtrlAltAndShift)
{
    window.SetHelp("<name>Main</name> the main window.");
    window.Open();
    Run();
    const struct
    {
        const char* name;
        std::initializer_list<uint32_t> keys;
        bool writes;
    } cases[] = {
        {"no keys", {}, false},
        {"Ctrl and Alt", {ywin::VK_CONTROL, ywin::VK_MENU}, false},
        {"Alt and Shift", {ywin::VK_MENU, ywin::VK_SHIFT}, false},
        {"all three", AllThree, true},
    };
    answer() = folder.YPath("manual.htm");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Traces of the previous case are cleared, or a stale call or file would decide this one.
        window.calls.clear();
        asked() = nullptr;
        std::filesystem::remove(folder.Path("manual.htm"));
        Hold(c.keys);
        window.OnCaptionHelpClick();
        EXPECT_EQ(asked() == &window, c.writes);
        EXPECT_EQ(folder.Has("manual.htm"), c.writes);
        // Without the full combination the click falls back to ordinary help; with it, no help may
        // be requested.
        EXPECT_EQ(window.calls,
                  c.writes ? std::vector<std::string>{} : std::vector<std::string>{"help 1 self"});
    }
    // No answer, no manual.
    answer() = YString();
    // The last case left a manual behind, which would make the check below fail.
    std::filesystem::remove(folder.Path("manual.htm"));
    Hold(AllThree);
    window.OnCaptionHelpClick();
    EXPECT_FALSE(folder.Has("manual.htm"));
}

TEST_F(HiddenCommands, ARightClickWithTheKeysSavesNumberedScreenshots)
{
    window.Open();
    Run();
    Hold({ywin::VK_CONTROL, ywin::VK_SHIFT});
    window.OnCaptionHelpRightClick();
    EXPECT_FALSE(std::filesystem::exists(Screenshots() + "Equalizer00.png"));

    Hold(AllThree);
    window.OnCaptionHelpRightClick();
    window.OnCaptionHelpRightClick();
    // Taken once after both saves, so both files must match the same picture.
    const ywin::Image shown = backend->Screenshot(system->GetWindowHandle(&window));
    for (const char* name : {"Equalizer00.png", "Equalizer01.png"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(Screenshots() + name, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const SimpleImage image = ReadWithLibpng(bytes);
        ASSERT_TRUE(image.ok) << image.message;
        ASSERT_EQ(image.width, shown.width);
        ASSERT_EQ(image.height, shown.height);
        for (int32_t y = 0; y < shown.height; ++y)
            for (int32_t x = 0; x < shown.width; ++x)
            {
                const uint32_t pixel = shown.At(x, y);
                // Pixels are stored row by row: in an image 120 wide, x 5 and y 2 give index 245.
                const YColor& got = image.pixels[size_t(y * shown.width + x)];
                // Checked separately, because the mask below drops the top byte of the screen
                // pixel.
                ASSERT_EQ(got.alpha, 255) << x << ", " << y;
                ASSERT_EQ((uint32_t(got.red) << 16) | (uint32_t(got.green) << 8) | got.blue,
                          pixel & 0xFFFFFF)
                    << x << ", " << y;
            }
    }
    EXPECT_EQ(manager->GetForcedCursor(), -1);
    std::filesystem::copy_file(Screenshots() + "Equalizer00.png", ArtefactPath("screenshot.png"),
                               std::filesystem::copy_options::overwrite_existing);

    // With every number taken the last one is replaced.
    for (int i = 2; i <= 99; ++i)
        std::ofstream(Screenshots() + "Equalizer" + (i < 10 ? "0" : "") + std::to_string(i) +
                      ".png")
            << "taken";
    // 00 and 01 are real shots and 02 to 99 hold "taken", so no number is free: 99 must change and
    // 98 must stay.
    window.OnCaptionHelpRightClick();
    // Read gets a path relative to the test folder; the extra 1 drops the separator after it.
    EXPECT_NE(folder.Read(Screenshots().substr(folder.Path().size() + 1) + "Equalizer99.png"),
              "taken");
    EXPECT_EQ(folder.Read(Screenshots().substr(folder.Path().size() + 1) + "Equalizer98.png"),
              "taken");
}

TEST_F(HiddenCommands, AScreenshotThatCannotBeSavedShowsTheErrorAndRestoresTheCursor)
{
    window.Open();
    Run();
    // A file where the folder should be.
    std::filesystem::create_directories(MakerFolder());
    std::ofstream(MakerFolder() + "/Screenshots") << "in the way";
    // The callback is queued before the click, so it can run from whichever loop serves the error
    // box.
    bool boxShown = false;
    Later(
        [&]
        {
            // Noted before Return is sent, since that key is meant to dismiss the box.
            boxShown = system->GetForegroundControl() != &window;
            Key(ywin::VK_RETURN, false);
        });
    Hold(AllThree);
    window.OnCaptionHelpRightClick();
    Run();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(manager->GetForcedCursor(), -1);
}
} // namespace
