// The editor's size in a VST 2.4 host's X window, driven through XTest: expanding the "Bands"
// panel grows the editor to what its contents need and asks the host for that size, and
// collapsing it gives the height back; the corner grip sizes the editor both ways down to
// its minimal size, and the main menu offers to keep the size as long as the editor can be
// resized (pictures editor-bands-*.png and editor-grip-vst2.png in the GUI artefacts).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/images/YBitmap.h"
#include "gui/menus/YMenu.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "platform/YVst2.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "shell/YKorvantaShellEditor.h"
#include "shell/YShellEditorFrame.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/x11/X11HostHarness.h"

#include <X11/extensions/XTest.h>

namespace
{

// The first control of the type and name (any name for null) at or below the control.
template <typename T> T* Within(YControl* control, const char* name = nullptr)
{
    auto* found = dynamic_cast<T*>(control);
    if (found != nullptr && (name == nullptr || control->GetName() == YString::FromLiteral(name)))
        return found;
    for (YControl* child : control->GetChildren())
    {
        if (T* inside = Within<T>(child, name))
            return inside;
    }
    return nullptr;
}

class EditorSizing : public X11HostTest
{
protected:
    void Open()
    {
        plugin.emplace(&TestVstHost::Callback);
        editor = OpenEditor(*plugin, "editor-sizing-vst2.png");
        ASSERT_NE(editor, nullptr);
        shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin->adapter->GetPlugin());
        ASSERT_NE(shell, nullptr);
        turn = IdleOf(*plugin);
        graph = Within<YGraphEditor>(editor);
        ASSERT_NE(graph, nullptr);
    }

    // The sizes the editor asked the host for, in order.
    std::vector<YSize> Requests() const
    {
        std::vector<YSize> asked;
        for (const TestVstHost::Call& call : recorder.Calls(Vst2::audioMasterSizeWindow))
            asked.push_back(YSize{call.index, static_cast<int32_t>(call.value)});
        return asked;
    }

    // The host gives its window the size the editor asked for last, as hosts do.
    void FollowRequest()
    {
        const std::vector<YSize> asked = Requests();
        ASSERT_FALSE(asked.empty());
        XResizeWindow(other, host, static_cast<unsigned>(asked.back().width),
                      static_cast<unsigned>(asked.back().height));
        XSync(other, False);
        for (int i = 0; i < 10; ++i)
            turn();
    }

    void ClickControl(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        Click(at.x + size.width / 2, at.y + size.height / 2);
    }

    TestVstHost recorder;
    std::optional<InProcessVst2> plugin;
    YKorvantaAudioEffectPlugin* shell = nullptr;
    YAudioPlugin::YEditor* editor = nullptr;
    YGraphEditor* graph = nullptr;
    std::function<void()> turn;
};

TEST_F(EditorSizing, ExpandingTheBandsGrowsTheEditorForThePlotAndCollapsingGivesTheHeightBack)
{
    Open();
    YControl* bands = Within<YControl>(editor, "editors");
    ASSERT_NE(bands, nullptr);
    ASSERT_TRUE(bands->IsCollapsed());
    auto* collapse = Within<YButton>(bands, "Collapse");
    ASSERT_NE(collapse, nullptr);
    const YSize before = editor->GetCurrentSize();
    const int32_t collapsedIcon = collapse->GetIcon();
    const size_t asked = Requests().size();

    ClickControl(*collapse);
    ASSERT_TRUE(Until(turn, [&] { return !bands->IsCollapsed(); })) << "the click expands";
    ASSERT_TRUE(Until(turn, [&] { return Requests().size() > asked; })) << "the host is asked";
    const YSize grown = Requests().back();
    EXPECT_EQ(grown, editor->GetCurrentSize());
    EXPECT_EQ(grown.width, before.width);
    EXPECT_GT(grown.height, before.height);
    EXPECT_EQ(grown, editor->GetStoredMinimalSize()) << "grown to what the contents need";
    // The plot keeps the least height its graph editor takes, and every control its room.
    EXPECT_GE(graph->GetCurrentSize().height, graph->GetStoredMinimalSize().height);
    EXPECT_GE(graph->GetCurrentSize().height, graph->GetMinimalClientSize().height);
    EXPECT_NE(collapse->GetIcon(), collapsedIcon) << "the button shows the panel's state";
    FollowRequest();
    YBitmap picture;
    Picture(picture);
    WriteArtefact(picture, "editor-bands-expanded-vst2.png");

    ClickControl(*collapse);
    ASSERT_TRUE(Until(turn, [&] { return bands->IsCollapsed(); })) << "the click collapses";
    ASSERT_TRUE(Until(turn, [&] { return Requests().back() == before; }))
        << "the height is given back";
    EXPECT_EQ(editor->GetCurrentSize(), before);
    EXPECT_EQ(collapse->GetIcon(), collapsedIcon);
    FollowRequest();
    Picture(picture);
    WriteArtefact(picture, "editor-bands-collapsed-vst2.png");
}

TEST_F(EditorSizing, TheCornerGripSizesTheEditorBothWaysDownToItsMinimalSize)
{
    Open();
    const YSize minimal = editor->GetStoredMinimalSize();
    ASSERT_EQ(editor->GetCurrentSize(), minimal);
    EXPECT_TRUE(editor->IsResizableX());
    EXPECT_TRUE(editor->IsResizableY());
    // The dragged corner goes where the pointer goes, no nearer than the minimal size.
    const struct
    {
        const char* name;
        int dx;
        int dy;
    } drags[] = {
        {"larger", 50, 40},
        {"taller only", 0, 30},
        {"below the minimal size", -300, -300},
    };
    for (const auto& d : drags)
    {
        SCOPED_TRACE(d.name);
        const YSize size = editor->GetCurrentSize();
        const YPoint corner{size.width - 3, size.height - 3};
        const YSize after{std::max(corner.x + d.dx, minimal.width),
                          std::max(corner.y + d.dy, minimal.height)};
        Drag(corner.x, corner.y, d.dx, d.dy, turn);
        EXPECT_TRUE(Until(turn, [&] { return editor->GetCurrentSize() == after; }))
            << editor->GetCurrentSize().width << " x " << editor->GetCurrentSize().height;
        ASSERT_FALSE(Requests().empty());
        EXPECT_EQ(Requests().back(), after) << "the host hears the size";
        FollowRequest();
        if (d.dx == 50)
        {
            YBitmap picture;
            Picture(picture);
            WriteArtefact(picture, "editor-grip-vst2.png");
        }
    }

    // The main menu keeps the size for new instances only while the editor can be resized.
    YKorvantaShellEditor& companion = YShellEditorFrame::Of(*shell)->GetCompanion();
    const auto offered = [&]
    {
        companion.ShowMainMenu();
        YMenu* menu = companion.GetMainMenu();
        bool found = false;
        for (int32_t i = 0; menu != nullptr && i < menu->GetCount(); ++i)
            found = found || menu->GetItem(i)->tag == YKorvantaShellEditor::DefaultSizeTag;
        if (menu != nullptr)
            menu->GetMenuWindow()->HideWindow();
        return found;
    };
    EXPECT_TRUE(offered());
    editor->SetResizable(false, false);
    EXPECT_FALSE(offered());
}

} // namespace
