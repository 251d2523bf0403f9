// A window of 560 x 560 holding 200 controls of 26 x 24 (a grid of 20 x 10, half of them
// blended over the window) painted through the control renderer on the headless window
// system: in full (WholeWindowOfControls), and one control repainted (OneControlRepainted),
// each from the repaint request to the pixels on the screen. Beside each, pixman fills the
// same rectangles with the same colours on a bitmap of the window's size ("ratio",
// "best_ratio" and "pixman_ms" as elsewhere).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YRenderer.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{

constexpr int32_t Side = 560;
constexpr int32_t Columns = 20;
constexpr int32_t Rows = 10;

YColor ColourOf(int32_t type)
{
    return type == YControlTypeStatic ? YColor{200, 200, 60, 128} : YColor{40, 80, 160, 255};
}

// Every control is one flat colour over its whole area, copied or (static controls)
// blended over what lies beneath.
class FlatBenchStyle : public NeutralStyle
{
public:
    FlatBenchStyle() { SetRenderer(new YRenderer_YBitmap(this)); }

    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
    void DrawControl(YControl* control, YDrawer& drawer) override
    {
        const YSize size = control->GetCurrentSize();
        const int32_t type = control->GetControlType();
        drawer.FillRectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, ColourOf(type),
                             type == YControlTypeStatic ? YColorOp::Alphablend : YColorOp::Copy);
    }
};

class Cell : public YControl
{
public:
    Cell(YControl* parent, YPoint position, int32_t type) : YControl(parent, YString::FromAnsi("c"))
    {
        SetPositionInParent(position);
        StoreSize(YSize{26, 24});
        SetControlType(type);
        Flags().SetGrowToMinimalSize(false);
    }
};

class BenchWindow : public YWindow
{
public:
    explicit BenchWindow(YStyle* style) : YWindow(YString::FromAnsi("Bench"))
    {
        SetStyle(style);
        StoreSize(YSize{Side, Side});
        Flags().SetKeepWindowSize(true);
        Flags().SetChildrenSizeParent(false);
        Flags().SetMoveToScreenCenter(false);
    }
};

struct Scene
{
    YWindowSystemNative* system;
    YWindows* manager;
    FlatBenchStyle style;
    std::unique_ptr<BenchWindow> window;
    std::vector<std::unique_ptr<Cell>> cells;
    // The reference: the window's bitmap and pixman's view of it.
    YBitmap reference;
    pixman_image_t* image = nullptr;

    Scene()
        : system(new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>(1000))),
          manager(new YWindows(nullptr, nullptr, system, false))
    {
        YWindowsInstance.store(manager);
        window = std::make_unique<BenchWindow>(&style);
        for (int32_t row = 0; row < Rows; ++row)
        {
            for (int32_t column = 0; column < Columns; ++column)
            {
                const int32_t type =
                    (row + column) % 2 == 0 ? YControlTypeControl : YControlTypeStatic;
                cells.push_back(std::make_unique<Cell>(
                    window.get(), YPoint{4 + column * 27, 4 + row * 55}, type));
            }
        }
        window->CreateWindow(nullptr, window->GetName(), 1, YPoint{50, 50}, YSize{1, 1});
        window->SetSize(YSize{Side, Side});
        window->ShowWindow();
        Settle();
        reference.Create(YSize{Side, Side});
        image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, Side, Side,
                                     reinterpret_cast<uint32_t*>(reference.GetPixels()), Side * 4);
    }
    ~Scene()
    {
        pixman_image_unref(image);
        cells.clear();
        window.reset();
        YWindowsInstance.store(nullptr);
        delete manager;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Settle()
    {
        while (system->ProcessMessages() > 0)
        {
        }
    }

    // pixman filling the cell's rectangle with its colour as the style draws it.
    void Fill(const Cell& cell)
    {
        const YPoint at = cell.GetPositionInWindow();
        const int32_t type = cell.GetControlType();
        pixman_image_t* solid = Solid(ColourOf(type));
        pixman_image_composite32(type == YControlTypeStatic ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, solid,
                                 nullptr, image, 0, 0, 0, 0, at.x, at.y, 26, 24);
        pixman_image_unref(solid);
    }
    void FillAll()
    {
        pixman_image_t* solid = Solid(YColor{90, 90, 90, 255});
        pixman_image_composite32(PIXMAN_OP_SRC, solid, nullptr, image, 0, 0, 0, 0, 0, 0, Side,
                                 Side);
        pixman_image_unref(solid);
        for (const auto& cell : cells)
            Fill(*cell);
    }
};

void WholeWindowOfControls(benchmark::State& state)
{
    Scene scene;
    MeasureBesidePixman(
        state,
        [&]
        {
            scene.window->Invalidate();
            scene.Settle();
        },
        [&] { scene.FillAll(); }, int64_t{Side} * Side);
}
BENCHMARK(WholeWindowOfControls)->Unit(benchmark::kMicrosecond);

void OneControlRepainted(benchmark::State& state)
{
    Scene scene;
    Cell& cell = *scene.cells[47];
    MeasureBesidePixman(
        state,
        [&]
        {
            cell.Invalidate();
            scene.Settle();
        },
        [&] { scene.Fill(cell); }, 26 * 24);
}
BENCHMARK(OneControlRepainted)->Unit(benchmark::kMicrosecond);

} // namespace
