// The product's editor in a host's window that the host hides, as hosts hide a closed plug-in
// window and keep the editor: with the analyzer on and noise playing, nothing of the editor
// paints while the host's window or the top-level window it lies in is unmapped, nor after the
// editor is closed and opened again in the hidden window, and the whole editor shows again once
// the window is mapped (pictures in the GUI artefacts).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/images/YBitmap.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "platform/YVst2.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/graphs/PaintCountingGraph.h"
#include "tests/hosts/x11/X11HostHarness.h"

namespace
{

using HiddenEditor = X11HostTest;

Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

// The largest control of the type at or below the control, or null.
template <typename T> T* Largest(YControl* control)
{
    T* best = dynamic_cast<T*>(control);
    for (YControl* child : control->GetChildren())
    {
        T* found = Largest<T>(child);
        if (found != nullptr &&
            (best == nullptr ||
             int64_t(found->GetCurrentSize().width) * found->GetCurrentSize().height >
                 int64_t(best->GetCurrentSize().width) * best->GetCurrentSize().height))
            best = found;
    }
    return best;
}

// How many pixels of the rectangle the two pictures show alike, of every pixel there outside
// the area left out.
double AlikeOutside(const YBitmap& first, const YBitmap& second, YSize size, YRectangle left)
{
    int64_t alike = 0;
    int64_t compared = 0;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
        {
            if (x >= left.left && x <= left.right && y >= left.top && y <= left.bottom)
                continue;
            const size_t at = size_t(y) * size_t(first.GetWidth()) + size_t(x);
            const YColor a = first.GetPixels()[at];
            const YColor b = second.GetPixels()[at];
            alike += a.red == b.red && a.green == b.green && a.blue == b.blue ? 1 : 0;
            ++compared;
        }
    return compared > 0 ? double(alike) / double(compared) : 0.0;
}

TEST_F(HiddenEditor, NothingPaintsWhileTheHostsWindowIsUnmappedAndTheWholeEditorShowsAgain)
{
    // The host's window lies in a top-level window of its own, as a host's plug-in window holds
    // the widget it embeds the editor in.
    const ::Window topLevel = XCreateSimpleWindow(other, root, 40, 30, 900, 760, 0, 0, 0x202020);
    XMapWindow(other, topLevel);
    XReparentWindow(other, host, topLevel, 0, 0);
    XSync(other, False);

    // Before the plug-in: the paint counter outlives the graph editor it is added to.
    PaintCountingGraph paints;
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    Vst2::AEffect* effect = plugin.effect;
    effect->dispatcher(effect, Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, Vst2::effSetBlockSize, 0, NoiseFeeder::Frames, nullptr, 0.0f);
    plugin.Dispatch(Vst2::effMainsChanged, 1);
    NoiseFeeder noise([&](float** inputs, float** outputs, int32_t frames)
                      { effect->processReplacing(effect, inputs, outputs, frames); });
    YAudioPlugin::YEditor* editor = OpenEditor(plugin, "hidden-editor-opened.png");
    ASSERT_NE(editor, nullptr);
    const auto idle = IdleOf(plugin);

    YGraphEditor* graph = Largest<YGraphEditor>(editor);
    ASSERT_NE(graph, nullptr);
    YControl* analyzer = nullptr;
    for (YControl* child : graph->GetChildren())
        if (child->GetName() == YString::FromLiteral("Analyzer"))
            analyzer = child;
    ASSERT_NE(analyzer, nullptr) << "the plot has its analyzer switch";
    graph->AddGraph(&paints, false);
    const YPoint at = analyzer->GetPositionInWindow();
    Click(at.x + analyzer->GetCurrentSize().width / 2, at.y + analyzer->GetCurrentSize().height / 2);
    int64_t before = paints.paints;
    ASSERT_TRUE(Until(idle, [&] { return paints.paints > before + 10; }))
        << "the analyzer repaints its plot while noise plays";
    const YSize size = editor->GetCurrentSize();
    YRectangle plot{graph->GetPositionInWindow().x, graph->GetPositionInWindow().y, 0, 0};
    plot.right = plot.left + graph->GetCurrentSize().width - 1;
    plot.bottom = plot.top + graph->GetCurrentSize().height - 1;
    YBitmap shown;
    Picture(shown);
    WriteArtefact(shown, "hidden-editor-analyzing.png");

    for (const bool topLevelHidden : {false, true})
    {
        SCOPED_TRACE(topLevelHidden ? "the top-level window unmapped" : "the host's window unmapped");
        const ::Window hidden = topLevelHidden ? topLevel : host;
        XUnmapWindow(other, hidden);
        XSync(other, False);
        EXPECT_TRUE(Until(idle, [&] { return !editor->IsWindowShown(); }))
            << "the editor knows it cannot be seen";
        before = paints.paints;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until)
            idle();
        EXPECT_EQ(paints.paints - before, 0) << "a second of idle calls while hidden";

        XMapWindow(other, hidden);
        XSync(other, False);
        EXPECT_TRUE(Until(idle, [&] { return paints.paints > before; }))
            << "the plot paints once it shows again";
        // Everything outside the plot holds still but for the meters: the whole editor is on
        // the screen again, none of it left blank by the unmap.
        YBitmap again;
        EXPECT_TRUE(Until(idle,
                          [&]
                          {
                              Picture(again);
                              return AlikeOutside(shown, again, size, plot) > 0.95;
                          }))
            << "alike outside the plot: " << AlikeOutside(shown, again, size, plot);
        WriteArtefact(again, topLevelHidden ? "hidden-editor-top-level-shown-again.png"
                                            : "hidden-editor-host-shown-again.png");
    }

    // A host that closes the editor while its window is hidden and opens it again before it
    // shows the window: nothing paints until then either.
    XUnmapWindow(other, host);
    XSync(other, False);
    EXPECT_TRUE(Until(idle, [&] { return !editor->IsWindowShown(); }));
    plugin.Dispatch(Vst2::effEditClose);
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    before = paints.paints;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until)
        idle();
    EXPECT_EQ(paints.paints - before, 0) << "opened into the hidden window";
    XMapWindow(other, host);
    XSync(other, False);
    EXPECT_TRUE(Until(idle, [&] { return paints.paints > before; }));
    YBitmap reopened;
    EXPECT_TRUE(Until(idle,
                      [&]
                      {
                          Picture(reopened);
                          return AlikeOutside(shown, reopened, size, plot) > 0.95;
                      }))
        << "alike outside the plot: " << AlikeOutside(shown, reopened, size, plot);
    WriteArtefact(reopened, "hidden-editor-reopened-shown.png");

    plugin.Dispatch(Vst2::effEditClose);
    XReparentWindow(other, host, root, 40, 30);
    XDestroyWindow(other, topLevel);
    XSync(other, False);
}

} // namespace
