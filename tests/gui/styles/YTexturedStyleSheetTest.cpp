/*
 * Renders controls through the installed style file and measures the pixels, then checks how a
 * window manager comes by its default style. In the first test ControlOfType makes a control with
 * a value to show, the loop gives it a size and perhaps a caption, and a YDrawer shifted to the
 * control's cell draws it into the shared sheet. Pixel counts against the plain ground then tell
 * whether it was drawn and whether bars stand at their value. The second test relies on a style
 * factory shared by all YWindows, so it has to clear it at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/YStyle.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PictureChecks.h"
#include "tests/gui/styles/TexturedDefinitions.h"
#include "tests/services/TestFolder.h"
#include "values/YValueNumber.h"

// The installed style drawing one control of every type in every drawing
// state, into one sheet per state for a person to look at.

namespace
{
using Value = YValueNumber<double, double, 0, 0>;

// A file that cannot be opened gives empty bytes and no error at this point.
Bytes InstalledStyle()
{
    std::ifstream in(std::string(VELLUMBRA_STYLE_DIR) + "/ystyle.yrf", std::ios::binary);
    // Stream buffer iterators take each byte as it is, whitespace included, and the empty braces
    // stand for the end of the stream.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A control of the type with what its drawing reads set to show something.
std::unique_ptr<YControl> ControlOfType(int32_t type, YDrawState state, Value& value, Value& second)
{
    // The control's class cannot be deduced from the arguments, so the calls below name it through
    // operator() explicitly. StateControl wraps that class, so that the drawing state can be set
    // from outside.
    auto make = [state]<class Control>(auto... arguments)
    {
        auto control = std::make_unique<StateControl<Control>>(arguments...);
        control->state = state;
        return control;
    };
    std::unique_ptr<YControl> control;
    if (type == YControlTypeCheckBox)
    {
        auto box = make.template operator()<YCheckBox>(nullptr, YString("check"));
        box->SetState(1);
        control = std::move(box);
    }
    else if (type == YControlTypeTracker)
    {
        auto tracker = make.template operator()<YTracker>(nullptr, YString("tracker"));
        // Only the address is handed over, so the caller's value must outlive the control. The
        // test keeps both values outside its loops.
        tracker->SetValue(&value);
        tracker->SetValueButton(true);
        control = std::move(tracker);
    }
    else if (type == YControlTypeRotator || type == YControlTypeKnob)
    {
        auto rotating = make.template operator()<YControlValue>(nullptr, YString("value"));
        rotating->SetValue(&second);
        control = std::move(rotating);
    }
    else if (type == YControlTypeHScrollBar || type == YControlTypeVScrollBar)
    {
        auto bar = make.template operator()<YScrollBar>(nullptr, YString("bar"),
                                                        type == YControlTypeVScrollBar);
        bar->maximum = 99;
        bar->pageSize = 20;
        bar->position = 30;
        control = std::move(bar);
    }
    else if (type == YControlTypeProgressBar)
    {
        auto bar = make.template operator()<YProgressBar>(nullptr, YString("progress"));
        // The test measures this fraction again in the finished picture, so the two must be
        // changed together.
        bar->SetFraction(0.6);
        control = std::move(bar);
    }
    else
        control = make.template operator()<YControl>(nullptr, YString("control"));
    // Set last, so that it replaces whatever type a constructor chose. One class can then stand
    // for several types, as YControlValue does for rotator and knob.
    control->SetControlType(type);
    return control;
}

TEST(InstalledTexturedStyle, DrawEveryControlTypeInEveryState)
{
    YTexturedStyle style;
    BytesStream stream(InstalledStyle());
    style.LoadBinary(stream);
    ASSERT_NO_THROW(style.LoadDefinition(nullptr));

    // The order matters: the end of the test compares the first entry, normal, with the last,
    // disabled. Disabled is 0 because it is the lack of the enabled bit.
    const struct
    {
        const char* name;
        YDrawState state;
    } states[] = {
        {"normal", YDrawStateEnabled},
        {"focused", YDrawStateEnabled | YDrawStateFocused},
        {"highlighted", YDrawStateEnabled | YDrawStateHighlighted},
        {"clicked", YDrawStateEnabled | YDrawStateClicked | YDrawStateHighlighted},
        {"disabled", 0},
    };
    constexpr int32_t CellWidth = 150;
    constexpr int32_t CellHeight = 84;
    constexpr int32_t Columns = 6;
    Value value(0.6, 0, 1);
    Value second(0.3, 0, 1);
    const YColor ground{70, 62, 58, 255};
    // The brightest pixel of the window's caption in each state.
    std::vector<int32_t> captionLight;
    for (const auto& s : states)
    {
        SCOPED_TRACE(s.name);
        YBitmap sheet;
        // The number of rows is rounded up: with 6 columns, 18 types take (18 + 5) / 6 = 3 rows
        // and 20 types take 4. The ground colour fills the sheet, so that every pixel that differs
        // from it later counts as drawn.
        Paint(sheet, CellWidth * Columns,
              CellHeight * ((YControlTypeCount + Columns - 1) / Columns),
              [&](int, int) { return ground; });
        YDrawerUsingStyle<YDrawerToYBitmap> target;
        target.SetTargetBitmap(&sheet);
        target.SetStyle(&style);
        for (int32_t type = 0; type < YControlTypeCount; ++type)
        {
            std::unique_ptr<YControl> control = ControlOfType(type, s.state, value, second);
            // 134 by 60 at most, which leaves a margin at the sides and a strip above for the
            // type's name. Some types get a smaller size below.
            YSize size{CellWidth - 16, CellHeight - 24};
            if (type == YControlTypeHScrollBar || type == YControlTypeTracker ||
                type == YControlTypeProgressBar)
                size.height = 18;
            if (type == YControlTypeVScrollBar)
                size.width = 18;
            if (type == YControlTypeCheckBox || type == YControlTypeButton ||
                type == YControlTypeCaptionButton)
                size.height = 24;
            if (type == YControlTypeKnob || type == YControlTypeRotator)
                size = YSize{48, 48};
            control->SetSize(size);
            if (type == YControlTypeWindow || type == YControlTypePanel ||
                type == YControlTypeControl || type == YControlTypeEdit)
                control->SetCaption(YControlTypeNames.Text(type),
                                    type == YControlTypeWindow ? 2 : 1);
            if (type == YControlTypeWindow)
                control->SetResizable(true, true);
            // The type number gives the cell, row by row. Type 8 falls in column 2 of row 1, so
            // its control begins at 2 * 150 + 8 = 308 and 84 + 18 = 102.
            const int32_t left = (type % Columns) * CellWidth + 8;
            const int32_t top = (type / Columns) * CellHeight + 18;
            YDrawer cell;
            cell.SetTarget(&target);
            cell.SetOrigin(left, top);
            target.SetControl(control.get());
            cell.SetState(s.state);
            // The clip is in sheet coordinates, whereas the cell draws from its own origin.
            // Without it a control that drew past its size could change the pixels counted for a
            // neighbour.
            target.SetClipRectangle(
                YRectangle{left, top, left + size.width - 1, top + size.height - 1});
            style.DrawControl(control.get(), cell);
            // What the cell must show: nothing for the types without a ground, the control
            // over most of its cell for the others, the value of the bars.
            const YRectangle area{left, top, left + size.width - 1, top + size.height - 1};
            const int32_t drawn = CountPixels(sheet, area, [&](const YColor& c)
                                              { return !SameColor(c, ground); });
            const std::string typeName = Ascii(YControlTypeNames.Text(type));
            if (type == YControlTypeEmpty || type == YControlTypeNoBackground ||
                type == YControlTypeStatic)
            {
                EXPECT_EQ(drawn, 0) << typeName;
            }
            else if (type == YControlTypeCaptionButton)
            {
                // Its ground shows only under the pointer.
                EXPECT_EQ(drawn > 0, (s.state & YDrawStateHighlighted) != 0) << drawn;
            }
            else if (type != YControlTypeCheckBox && type != YControlTypeRotator &&
                     type != YControlTypeKnob)
            {
                // At the full 134 by 60 this asks for 6030 changed pixels. The last quarter leaves
                // room for transparent corners and for pixels that happen to match the ground.
                EXPECT_GE(drawn, size.width * size.height * 3 / 4) << typeName;
            }
            else
            {
                // Check boxes, rotators and knobs may leave much of their rectangle bare, so a
                // small fixed count is enough.
                EXPECT_GE(drawn, 100) << typeName;
            }
            if (type == YControlTypeTracker)
            {
                // The style's own conversion turns the measured end of the fill back into a value,
                // which must be the 0.6 the tracker was given.
                EXPECT_NEAR(style.TrackerPositionToValue(control.get(), FillEnd(sheet, area)),
                            0.6, 0.02);
            }
            if (type == YControlTypeProgressBar)
            {
                // The end of the fill counts from the left of the area. At 134 wide, 0.6 lies near
                // pixel 80, and the tolerance allows between 6 and 7 pixels either way.
                EXPECT_NEAR(double(FillEnd(sheet, area)) / size.width, 0.6, 0.05);
            }
            if (type == YControlTypeWindow)
            {
                // Looks at the top 20 rows only, where the caption is written.
                captionLight.push_back(
                    Brightest(sheet, YRectangle{left, top, area.right, top + 19}));
            }
            // The name stands above the control, outside its clip, so the whole sheet is opened
            // again. The control and the state are reset as well: the name must look alike on
            // every sheet, and the control is destroyed at the end of this pass.
            target.SetClipRectangle(YRectangle{0, 0, sheet.GetWidth() - 1, sheet.GetHeight() - 1});
            target.SetControl(nullptr);
            target.SetState(YDrawStateEnabled);
            target.AlignedTextOut(style.GetFont(YStdFontSmall, nullptr, YDrawStateEnabled),
                                  YRectangle{left, top - 16, left + CellWidth - 16, top - 2},
                                  YControlTypeNames.Text(type), 24, YColor{230, 230, 230, 255},
                                  YColorOp::Alphablend);
        }
        WriteArtefact(sheet, std::string("textured-style-") + s.name + ".png");
    }
    // The disabled caption is written dimmer than the normal one.
    ASSERT_EQ(captionLight.size(), std::size(states));
    EXPECT_LT(captionLight.back(), captionLight.front() - 20);
}
// Makes one manager before the registration and one after it, so that the style found by the
// second can only come from the registered factory.
TEST(InstalledTexturedStyle, IsTheDefaultStyleOfAManagerMadeWithoutOne)
{
    TestFolder folder;
    ScopedEnvironment env;
    // Both data locations point into a test folder, so that styles installed on the machine cannot
    // affect the result.
    env.Set("XDG_DATA_HOME", folder.Path("home"));
    env.Set("XDG_DATA_DIRS", folder.Path("shared"));
    YWindowsModule module;
    module.Initialize();
    {
        // Nothing registered: no style.
        YWindows windows(&module, nullptr,
                         new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), false);
        EXPECT_EQ(windows.GetDefaultStyle(), nullptr);
    }
    YRegisterTexturedDefaultStyle();
    {
        // The inner scope destroys this manager before the module it was given.
        YWindows windows(&module, nullptr,
                         new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), false);
        auto* style = dynamic_cast<YTexturedStyle*>(windows.GetDefaultStyle());
        // The cast gives null both for no style and for a style of another class, so this one
        // check covers the two.
        ASSERT_NE(style, nullptr);
        // Loaded from the module's built-in definition, with its renderer.
        EXPECT_EQ(style->GetWindows(), &windows);
        ASSERT_NE(style->GetRenderer(), nullptr);
        EXPECT_TRUE(style->button.image.images[0].present);
    }
    // The factory would otherwise stay set for later tests in the same process, and a manager made
    // there without a style would get one.
    YWindows::SetDefaultStyleFactory(nullptr);
}
} // namespace
