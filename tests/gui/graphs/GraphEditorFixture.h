#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "gui/graphs/YGraphEditor.h"
#include "platform/YWinConstants.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

// A graph editor in a live window of the headless backend, with the mouse and keys a user
// would use and screenshots of what is shown.
inline const YColor Background = YColor::FromRGBA(0, 0, 64, 255);

// Every control is a navy area; colour 1 (the editor's state colour) is white, colour 7
// the zoom rectangle's orange; font 3 is the fake font (5 pixels a character).
class GraphStyle : public FlatStyle
{
public:
    using YStyle::GetColor;
    using YStyle::GetFont;
    YFont* GetFont(int32_t, YControl*, YDrawState) override
    {
        return shown != nullptr ? shown : &font;
    }
    YColor GetColor(int32_t id, YControl*, YDrawState) override
    {
        if (id == 7)
            return YColor::FromRGBA(255, 128, 0, 255);
        return YColor::FromRGBA(255, 255, 255, 255);
    }
    void DrawControl(YControl* control, YDrawer& drawer) override
    {
        if (control->GetControlType() == YControlTypeNoBackground)
            return;
        const YSize size = control->GetCurrentSize();
        drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, Background,
                             YColorOp::Copy);
    }
    // The state alpha of the drawers, for graphs that draw by it; the plain style's size
    // while negative.
    int32_t GetSize(int32_t id) override
    {
        if (stateAlpha >= 0 && (id == SizeAlphaEnabled || id == SizeAlphaDisabled))
            return stateAlpha;
        return FlatStyle::GetSize(id);
    }
    int32_t stateAlpha = -1;
    FakeFont font;
    // Pictures for people use a real font instead.
    YFont* shown = nullptr;
};

class GraphEditorTest : public LiveTest
{
protected:
    explicit GraphEditorTest(YSize windowSize = YSize{620, 360}) : window(&graphStyle, windowSize)
    {
    }
    ~GraphEditorTest() override { delete editor; }

    YGraphEditor& Make(YSize size, uint32_t options = ~0u)
    {
        Place(size, options);
        ExpectShownWhole();
        return *editor;
    }
    // An editor whose plot is the width and height given: the zoomers' strips take what
    // the style gives them, so the size is found by a few tries.
    YGraphEditor& MakePlot(int32_t width, int32_t height, uint32_t options = ~0u)
    {
        YSize size{width + 60, height + 40};
        for (int32_t attempt = 0; attempt < 6; ++attempt)
        {
            const YRectangle plot = Place(size, options).GetPlotArea();
            const int32_t dx = width - (plot.right - plot.left + 1);
            const int32_t dy = height - (plot.bottom - plot.top + 1);
            if (dx == 0 && dy == 0)
                break;
            size = YSize{size.width + dx, size.height + dy};
        }
        EXPECT_EQ(editor->GetPlotArea().right - editor->GetPlotArea().left + 1, width);
        EXPECT_EQ(editor->GetPlotArea().bottom - editor->GetPlotArea().top + 1, height);
        ExpectShownWhole();
        return *editor;
    }
    YGraphEditor& Place(YSize size, uint32_t options)
    {
        delete editor;
        editor = new YGraphEditor(&window, "Editor");
        if (options != ~0u)
            editor->SetOptions(options);
        editor->SetPosition(YPoint{10, 10});
        editor->StoreSize(size);
        if (!opened)
        {
            window.Open(YPoint{100, 100});
            opened = true;
        }
        window.UpdateDisplay();
        Settle();
        editor->SetFocus();
        Settle();
        return *editor;
    }
    // Screenshots and the mouse reach only what the window shows: a test sees the whole
    // editor or its pictures are cut and its clicks miss.
    void ExpectShownWhole() { LiveTest::ExpectShownWhole(window); }
    YPoint Screen(YPoint inEditor) const
    {
        const YPoint origin = editor->GetOrigin();
        return YPoint{100 + origin.x + inEditor.x, 100 + origin.y + inEditor.y};
    }
    void Hold(uint32_t key, bool down) { backend->SetKeyState(key, down); }
    void MoveTo(YPoint p)
    {
        backend->MouseMove(Screen(p));
        Settle();
    }
    void Drag(YPoint from, YPoint to, bool ctrl = false, bool release = true)
    {
        backend->Advance(1000);
        Hold(ywin::VK_MENU, true);
        Hold(ywin::VK_CONTROL, ctrl);
        MoveTo(from);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        MoveTo(YPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        if (release)
        {
            backend->ButtonUp(ywin::Button::Left);
            Settle();
            Hold(ywin::VK_MENU, false);
            Hold(ywin::VK_CONTROL, false);
        }
    }
    void Wheel(YPoint p, int32_t delta)
    {
        MoveTo(p);
        backend->Wheel(delta);
        Settle();
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Settle();
    }
    void Char(char16_t c)
    {
        backend->Char(c);
        Settle();
    }
    // The window value under a point, by the plain formula of the plot.
    YPointF ValueAt(YPoint p) const
    {
        const YRectangle& r = editor->GetPlotArea();
        const double* w = editor->GetVisibleWindow();
        return YPointF{w[0] + (w[1] - w[0]) * double(p.x - r.left) / (r.right - r.left),
                       w[2] + (w[3] - w[2]) * double(r.bottom - p.y) / (r.bottom - r.top)};
    }
    void ExpectWindow(double x0, double x1, double y0, double y1, double tolerance = 1e-9)
    {
        const double* w = editor->GetVisibleWindow();
        EXPECT_NEAR(w[0], x0, tolerance);
        EXPECT_NEAR(w[1], x1, tolerance);
        EXPECT_NEAR(w[2], y0, tolerance);
        EXPECT_NEAR(w[3], y1, tolerance);
    }
    // The editor's pixel (editor coordinates) on the screen.
    YColor PixelAt(const YBitmap& shot, YPoint p) const
    {
        const YPoint origin = editor->GetOrigin();
        return shot.GetColor(origin.x + p.x, origin.y + p.y);
    }

    GraphStyle graphStyle;
    LiveWindow window;
    YGraphEditor* editor = nullptr;
    bool opened = false;
    std::vector<std::string> log;
};

// The blue channel of a colour of the alpha drawn over the navy background (black lines
// keep (255 - alpha) / 255 of it), within the kernels' rounding.
inline int32_t BlueOver(uint8_t blue, int32_t alpha)
{
    return (blue * alpha + 64 * (255 - alpha) + 127) / 255;
}

class GraphEditorPaintTest : public GraphEditorTest
{
protected:
    using GraphEditorTest::GraphEditorTest;
    void Shoot()
    {
        Settle();
        LiveTest::Shot(window, shot);
    }
    // The labels in an 11-pixel DejaVu Sans, as a person reads them.
    void ShowReadableLabels()
    {
        LoadByPath(readable, DejaVuSansPath);
        readable.SetSize(11, 0);
        graphStyle.shown = &readable;
    }
    YColor At(YPoint p) const { return PixelAt(shot, p); }
    bool IsBackground(YPoint p) const { return At(p) == Background; }
    // The columns of the row, from the plot's left + 1 to its right, that are not background.
    std::vector<int32_t> LitColumns(int32_t row) const
    {
        std::vector<int32_t> lit;
        const YRectangle& plot = editor->GetPlotArea();
        for (int32_t x = plot.left + 1; x <= plot.right; ++x)
            if (!IsBackground(YPoint{x, row}))
                lit.push_back(x - plot.left);
        return lit;
    }
    // A row of the plot that no horizontal grid line of the plain labelling crosses.
    int32_t FreeRow() const
    {
        const YRectangle& plot = editor->GetPlotArea();
        const int32_t height = plot.bottom - plot.top + 1;
        const int32_t count = (height / 30) * 4;
        for (int32_t row = plot.top + 2; row < plot.bottom; ++row)
        {
            bool crossed = false;
            for (int32_t j = 1; j < count; ++j)
                crossed = crossed || row == plot.bottom - j * height / count;
            if (!crossed)
                return row;
        }
        return plot.top + 1;
    }

    YBitmap shot;
    YFont readable;
};
