// The product's editor as a user meets it: opened as a host opens it, driven through its own
// controls and menus, rebuilt and reopened, with pictures of what the user sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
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
    // The panel that holds the buttons the style shows in the editor's own caption, or null.
    YControl* CaptionPanel() const
    {
        for (YControl* child : Editor()->GetChildren())
            if (Ascii(child->GetName()) == "CaptionPanel")
                return child;
        return nullptr;
    }
    // The buttons shown in the editor's caption, from left to right, each with its place in
    // the window and its size.
    std::vector<std::string> CaptionButtonsShown() const
    {
        std::vector<std::pair<int32_t, std::string>> shown;
        YControl* panel = CaptionPanel();
        if (panel == nullptr)
            return {"no caption"};
        for (YControl* child : panel->GetChildren())
        {
            if (!child->IsVisible())
                continue;
            const YPoint at = child->GetPositionInWindow();
            const YSize size = child->GetCurrentSize();
            shown.emplace_back(at.x, Ascii(child->GetName()) + " at " + std::to_string(at.x) + "," +
                                         std::to_string(at.y) + " " + std::to_string(size.width) +
                                         "x" + std::to_string(size.height));
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& button : shown)
            texts.push_back(button.second);
        return texts;
    }
    // The pixels of the editor's shown help button in the caption, row by row; empty when it
    // is not shown.
    std::vector<uint32_t> HelpButtonPixels() const
    {
        YControl* panel = CaptionPanel();
        YControl* help = panel != nullptr ? FindNamed(panel, "Help") : nullptr;
        if (help == nullptr || !help->IsVisible())
            return {};
        const std::vector<uint32_t> all = EditorPixels();
        const int32_t width = Editor()->GetCurrentSize().width;
        const YPoint at = help->GetPositionInWindow();
        const YSize size = help->GetCurrentSize();
        std::vector<uint32_t> pixels;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
                pixels.push_back(all.at(size_t(y) * size_t(width) + size_t(x)));
        return pixels;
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
// width, the panels their heights, the editor its size, and the caption its buttons, the
// help button among them.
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
    const std::vector<std::string> firstCaption = CaptionButtonsShown();
    const std::vector<uint32_t> firstHelp = HelpButtonPixels();
    ASSERT_FALSE(firstHelp.empty()) << "the help button of a freshly opened editor";
    ASSERT_NE(std::count(firstHelp.begin(), firstHelp.end(), firstHelp.front()),
              std::ptrdiff_t(firstHelp.size()))
        << "the help button draws its \"?\"";
    WriteArtefactOf(*Editor(), "editor-before-mode-change.png");

    for (const int64_t mode : {int64_t{YKorvantaShellEditor::FirstEditorModeTag + 2},
                               int64_t{YKorvantaShellEditor::FirstEditorModeTag + 1}})
    {
        SCOPED_TRACE(mode);
        YControl* before = Bar("AGC");
        ChooseFromMainMenu(mode);
        ASSERT_NE(Bar("AGC"), before) << "the frame was rebuilt";
        EXPECT_FALSE(HelpButtonPixels().empty()) << "the rebuilt caption keeps its help button";
        if (mode == YKorvantaShellEditor::FirstEditorModeTag + 1)
        {
            EXPECT_EQ(layout(), first) << "the mode the editor opened in";
            EXPECT_EQ(CaptionButtonsShown(), firstCaption);
            EXPECT_EQ(HelpButtonPixels(), firstHelp) << "the help button's \"?\"";
        }
    }
    WriteArtefactOf(*Editor(), "editor-after-mode-change.png");
}

} // namespace
