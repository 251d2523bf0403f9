// The product's editor as a user meets it: opened as a host opens it, driven through its own
// controls and menus, rebuilt and reopened, with pictures of what the user sees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dialogs/YDialogHooks.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/state/YControlState.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

// The shell's editor over the equalizer with the hooks a host's process has: the text entry
// and message dialogs, and the windows' state files.
class EditorAsUser : public ShellEditorTest
{
protected:
    EditorAsUser()
    {
        YInstallDialogHooks();
        YInstallStateFiles();
    }

    YGraphEditor& Graph() const
    {
        auto* graph = dynamic_cast<YGraphEditor*>(FindNamed(Editor(), "Graph"));
        EXPECT_NE(graph, nullptr);
        return *graph;
    }
    // The texts of the labels of the graph's right axis, lowest first.
    std::vector<std::string> RightAxisLabels() const
    {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<YAxisRendererList*>(Graph().rightRenderer);
        if (list == nullptr)
            return texts;
        for (const YAxisRendererLabel* label : list->labels)
            texts.push_back(ShownOf(label->content));
        return texts;
    }
    // Clicks the item of the open menu.
    void ClickItem(YMenu& menu, int32_t index)
    {
        const YRectangle r = menu.GetItemRect(index);
        const YPoint at = menu.GetPositionInWindow();
        const YPoint window = menu.GetMenuWindow()->GetPosition();
        ClickAt(YPoint{window.x + at.x + (r.left + r.right) / 2,
                       window.y + at.y + (r.top + r.bottom) / 2});
    }
    // Clicks the shell's Settings button in the caption and, in the main menu it opens, the
    // entry of that tag.
    void ChooseFromMainMenu(int64_t tag)
    {
        YCaptionButton* settings = nullptr;
        for (YCaptionButton* button : Editor()->GetCaptionButtons())
            if (Ascii(button->name) == "settings")
                settings = button;
        ASSERT_NE(settings, nullptr);
        YButton* shown = FindShownCaptionButton(Editor(), settings);
        ASSERT_NE(shown, nullptr);
        ClickOn(*shown);
        YMenu* menu = Frame()->GetCompanion().GetMainMenu();
        ASSERT_NE(menu, nullptr);
        for (int32_t i = 0; i < menu->GetCount(); ++i)
        {
            if (menu->GetItem(i)->tag != tag || !menu->CanChoose(i))
                continue;
            ClickItem(*menu, i);
            return;
        }
        ADD_FAILURE() << "no entry tagged " << tag;
    }
};

// The caption's channel-mode button shows the mode chosen from its menu, once the editor's
// timer has run, and after the editor is rebuilt for another editor mode.
TEST_F(EditorAsUser, TheChannelModeButtonShowsTheChosenMode)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto shown = [&]
    {
        YButton* button = FindShownCaptionButton(Editor(), Frame()->GetChannelModeButton());
        return button != nullptr ? ShownOf(button->GetContent()) : std::string("(not shown)");
    };
    const auto turnTimer = [&]
    {
        backend->Advance(200);
        Run();
    };
    ASSERT_EQ(shown(), "L+R");
    const struct
    {
        int32_t item;
        const char* caption;
    } picks[] = {{5, "M+S"}, {1, "L"}, {0, "L+R"}};
    for (const auto& pick : picks)
    {
        SCOPED_TRACE(pick.caption);
        ClickOn(*FindShownCaptionButton(Editor(), Frame()->GetChannelModeButton()));
        YMenu* menu = Frame()->GetCompanion().GetChannelModeMenu();
        ASSERT_NE(menu, nullptr);
        ClickItem(*menu, pick.item);
        turnTimer();
        EXPECT_EQ(shell->requestedChannelMode, pick.item);
        EXPECT_EQ(shown(), pick.caption);
        if (pick.item == 5)
            WriteArtefactOf(*Editor(), "editor-mid-side.png");
    }

    ChooseFromMainMenu(YKorvantaShellEditor::FirstEditorModeTag);
    turnTimer();
    EXPECT_EQ(shown(), "L+R") << "the rebuilt caption, not its placeholder";
}

// Choosing another editor mode rebuilds the editor's contents over a new analyzer display;
// its dB axis must carry the analyzer's range again, not the display's first one.
TEST_F(EditorAsUser, TheAnalyzerAxisShowsItsRangeAfterTheEditorModeIsChanged)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const std::vector<std::string> first = RightAxisLabels();
    ASSERT_FALSE(first.empty()) << "the analyzer labels the right axis";
    EXPECT_EQ(first.front(), "-60 dB") << "the analyzer's resolution";
    EXPECT_EQ(first.back(), "0 dB");
    EXPECT_EQ(Graph().rightYRange[0], -60.0);

    for (const int64_t mode : {int64_t{YKorvantaShellEditor::FirstEditorModeTag},
                               int64_t{YKorvantaShellEditor::FirstEditorModeTag + 1}})
    {
        SCOPED_TRACE(mode);
        YGraphEditor* before = &Graph();
        ChooseFromMainMenu(mode);
        ASSERT_NE(&Graph(), before) << "the contents were rebuilt";
        EXPECT_EQ(RightAxisLabels(), first);
        EXPECT_EQ(Graph().rightYRange[0], -60.0);
    }
    WriteArtefactOf(*Editor(), "editor-after-mode-change.png");
}

// The rebuilt editor looks as it did when it opened: the bar's buttons keep the style's
// width, the panels their heights, and the editor its size.
TEST_F(EditorAsUser, TheEditorKeepsItsLayoutAfterTheEditorModeIsChanged)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    const auto layout = [&]
    {
        std::vector<std::string> shown;
        for (const char* name : {"upsampling", "AGC", "SetAGC", "presets", "AH", "Morph", "copy",
                                 "paste", "Graph", "editors", "multiparam0"})
        {
            YControl* control = FindNamed(Editor(), name);
            if (control == nullptr)
            {
                shown.push_back(std::string(name) + " missing");
                continue;
            }
            const YPoint at = control->GetPositionInWindow();
            const YSize size = control->GetCurrentSize();
            shown.push_back(std::string(name) + " at " + std::to_string(at.x) + "," +
                            std::to_string(at.y) + " " + std::to_string(size.width) + "x" +
                            std::to_string(size.height));
        }
        const YSize size = Editor()->GetCurrentSize();
        shown.push_back("editor " + std::to_string(size.width) + "x" + std::to_string(size.height));
        return shown;
    };
    const std::vector<std::string> first = layout();
    ASSERT_GT(Bar("AGC")->GetCurrentSize().width, Bar("AGC")->GetStoredMinimalSize().width)
        << "the style's width";
    WriteArtefactOf(*Editor(), "editor-before-mode-change.png");

    for (const int64_t mode : {int64_t{YKorvantaShellEditor::FirstEditorModeTag + 2},
                               int64_t{YKorvantaShellEditor::FirstEditorModeTag + 1}})
    {
        SCOPED_TRACE(mode);
        YControl* before = Bar("AGC");
        ChooseFromMainMenu(mode);
        ASSERT_NE(Bar("AGC"), before) << "the frame was rebuilt";
        if (mode == YKorvantaShellEditor::FirstEditorModeTag + 1)
        {
            EXPECT_EQ(layout(), first) << "the mode the editor opened in";
        }
    }
    WriteArtefactOf(*Editor(), "editor-after-mode-change.png");
}

} // namespace
