#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/shapes/YVector2DEditor.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YXMLItem.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
// An editor that counts its paints.
class CountingEditor : public YVector2DEditor
{
public:
    using YVector2DEditor::YVector2DEditor;
    void Paint(YDrawer& drawer) override
    {
        ++paints;
        YVector2DEditor::Paint(drawer);
    }
    int32_t paints = 0;
};

// An editor of the test's size in a live window at (100, 100) on the screen; the style draws
// the control navy and colour 1 opaque white.
class VectorEditorTest : public GraphEditorTest
{
protected:
    ~VectorEditorTest() override { delete vector; }

    CountingEditor& Place(YSize size, const YVector2DEditor::Reference& value = {})
    {
        delete vector;
        vector = new CountingEditor(&window, YString::FromLiteral("Vector"), value);
        vector->SetPosition(YPoint{10, 10});
        vector->StoreSize(size);
        if (!opened)
        {
            window.Open(YPoint{100, 100});
            opened = true;
        }
        window.UpdateDisplay();
        Settle();
        changes.Watch(*vector);
        return *vector;
    }
    // The screen point of a point of the editor.
    YPoint ScreenOf(YPoint inEditor) const
    {
        const YPoint origin = vector->GetOrigin();
        return YPoint{100 + origin.x + inEditor.x, 100 + origin.y + inEditor.y};
    }
    void Press(YPoint inEditor, ywin::Button button = ywin::Button::Left)
    {
        backend->Advance(1000);
        backend->MouseMove(ScreenOf(inEditor));
        backend->ButtonDown(button);
        SettleAndDispatch();
    }
    void Move(YPoint inEditor)
    {
        backend->MouseMove(ScreenOf(inEditor));
        SettleAndDispatch();
    }
    void Release(ywin::Button button = ywin::Button::Left)
    {
        backend->ButtonUp(button);
        SettleAndDispatch();
    }
    YColor PixelOf(YPoint inEditor)
    {
        Settle();
        LiveTest::Shot(window, shot);
        const YPoint origin = vector->GetOrigin();
        return shot.GetColor(origin.x + inEditor.x, origin.y + inEditor.y);
    }
    // The red channel of the pixel: 0 on the navy, about 120 where the faint colour lies,
    // 254 or 255 on the line (the blend's rounding).
    int32_t RedAt(YPoint inEditor) { return PixelOf(inEditor).red; }

    CountingEditor* vector = nullptr;
    ChangeNotes changes;
    YBitmap shot;
};

void ExpectVector(const YVector2DEditor& editor, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(editor.GetValue().x, x, tolerance);
    EXPECT_NEAR(editor.GetValue().y, y, tolerance);
}
} // namespace

// Window descriptions build the editor by its element name; "value" is read as "x,y" or
// "x;y" and kept at unit length.
TEST(YVector2DEditorXml, TheLoaderBuildsTheEditorAndReadsItsValue)
{
    const struct
    {
        const char* value; // null: no attribute
        double x, y;
        bool set;
    } cases[] = {
        {"3;4", 0.6, 0.8, true},     {"0.6,0.8", 0.6, 0.8, true}, {"-5,0", -1.0, 0.0, true},
        {"2", 1.0, 0.0, true},       {"abc", 0.0, 0.0, true},     {nullptr, 0.0, 0.0, false},
        {"0;-0.5", 0.0, -1.0, true},
    };
    for (const auto& c : cases)
    {
        std::string markup = "<control><vector2deditor id='v'";
        if (c.value != nullptr)
            markup += std::string(" value='") + c.value + "'";
        markup += "/></control>";
        auto element = ParseMarkup(markup);
        YControl root(nullptr, YString::FromLiteral("root"));
        YControl::YXmlLoader::Get().LoadControls(&root, *element, false);
        ASSERT_EQ(root.GetChildCount(), 1) << markup;
        auto* editor = dynamic_cast<YVector2DEditor*>(root.GetChild(0));
        ASSERT_NE(editor, nullptr) << markup;
        EXPECT_EQ(Ascii(editor->GetName()), "v");
        ExpectVector(*editor, c.x, c.y);
        EXPECT_EQ(editor->IsSet(), c.set) << markup;
        EXPECT_EQ(editor->GetControlType(), YControlTypeControl);
        EXPECT_TRUE(editor->Flags().TabStop());
        EXPECT_FALSE(editor->HasUpwardAxis());
    }
}

TEST(YVector2DEditorXml, TheValueTextReadsTheFirstFormThatGivesTwoNumbers)
{
    const struct
    {
        const char* text;
        double x, y;
    } cases[] = {{"0.6,0.8", 0.6, 0.8}, {"3;4", 3, 4}, {"1.5", 1.5, 0},
                 {";7", 0, 7},          {"x,2", 0, 2}, {"", 0, 0}};
    for (const auto& c : cases)
    {
        const YVector2D v = YVector2DEditor::ParseValue(YString::FromAnsi(c.text));
        EXPECT_DOUBLE_EQ(v.x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(v.y, c.y) << c.text;
    }
}

// Components near the double range still give the direction.
TEST(YVector2DEditorValue, HugeComponentsKeepTheirDirection)
{
    YControl root(nullptr, YString::FromLiteral("root"));
    auto* editor = new YVector2DEditor(&root, YString::FromLiteral("v"));
    editor->SetValue(YVector2D{1e200, 1e200});
    ExpectVector(*editor, std::sqrt(0.5), std::sqrt(0.5));
    editor->SetValue(YVector2D{-1e308, 1e308});
    ExpectVector(*editor, -std::sqrt(0.5), std::sqrt(0.5));
    // Components whose length lies beyond the double range, as a stored state may hold them.
    auto state = ParseMarkup("<v x='1.7e308' y='-1.7e308'/>");
    editor->RestoreState(*state);
    ExpectVector(*editor, std::sqrt(0.5), -std::sqrt(0.5));
    editor->SetValue(YVector2D{3e-320, 4e-320});
    ExpectVector(*editor, 0.6, 0.8, 1e-3);
}

// A caller's vector is edited in place; an empty reference goes back to the own vector.
TEST(YVector2DEditorValue, ABoundVectorIsTheOneShownAndEdited)
{
    YControl root(nullptr, YString::FromLiteral("root"));
    YVector2D outside{0, 2};
    auto* editor = new YVector2DEditor(&root, YString::FromLiteral("v"),
                                       YVector2DEditor::Reference::Bind(outside));
    EXPECT_TRUE(editor->IsSet());
    EXPECT_EQ(editor->GetVectorPointer(), &outside);
    // The constructor takes the vector as it is.
    ExpectVector(*editor, 0, 2);
    editor->SetValue(YVector2D{-3, 4});
    EXPECT_DOUBLE_EQ(outside.x, -0.6);
    EXPECT_DOUBLE_EQ(outside.y, 0.8);
    editor->SetValue(YVector2DEditor::Reference());
    EXPECT_NE(editor->GetVectorPointer(), &outside);
    ExpectVector(*editor, 0, 0);
    EXPECT_DOUBLE_EQ(outside.x, -0.6);
}

TEST(YVector2DEditorValue, TheStateKeepsTheDirectionAndAMissingComponentStays)
{
    YControl root(nullptr, YString::FromLiteral("root"));
    auto* editor = new YVector2DEditor(&root, YString::FromLiteral("v"));
    editor->SetValue(YVector2D{1, 2});
    YXMLItem state("v");
    EXPECT_TRUE(editor->StoreState(state));
    EXPECT_EQ(Ascii(state.GetAttribute(YString("x"), YString())), "0.4472135955");
    EXPECT_EQ(Ascii(state.GetAttribute(YString("y"), YString())), "0.894427191");

    auto* other = new YVector2DEditor(&root, YString::FromLiteral("w"));
    other->RestoreState(state);
    ExpectVector(*other, 1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 1e-11);

    // Without "x" the x read back from six decimals stays (then the whole is made unit).
    auto missing = ParseMarkup("<v y='0.5'/>");
    other->RestoreState(*missing);
    const double x = 0.447214;
    ExpectVector(*other, x / std::hypot(x, 0.5), 0.5 / std::hypot(x, 0.5), 1e-12);
}

TEST(YVector2DEditorValue, ItsHelpNamesTheVectorEditor)
{
    YControl root(nullptr, YString::FromLiteral("root"));
    auto* editor = new YVector2DEditor(&root, YString::FromLiteral("v"));
    EXPECT_TRUE(editor->HasBuiltInHelp());
    YXMLItem help("help");
    editor->GetHelpInfo(help);
    EXPECT_EQ(Ascii(help.GetAttribute(YString("controlname"), YString())), "Vector editor");
    EXPECT_EQ(Ascii(help.GetAttribute(YString("control"), YString())),
              "Vector editor is a simple control used to specify a 2D vector.");
    ASSERT_EQ(help.GetSubItemCount(), 1);
    EXPECT_EQ(Ascii(help.GetSubItem(0)->GetText()),
              "<control>Click/drag using left mouse button</control> to set the vector "
              "direction.");
}

// 100 x 50 pixels: centre (49, 24), radius 25; the dot of radius 3 and the circle in the
// faint colour, no line while the vector is (0, 0); a line of the full colour to the circle.
TEST(YVector2DEditorPaint, TheCircleAndTheDotLieAroundTheCentre)
{
    GraphStyle style;
    YControl root(nullptr, YString::FromLiteral("root"));
    auto* editor = new YVector2DEditor(&root, YString::FromLiteral("v"));
    editor->StoreSize(YSize{100, 50});
    ASSERT_EQ(editor->GetCurrentSize(), (YSize{100, 50}));
    EXPECT_EQ(editor->Centre(), (YPoint{49, 24}));
    YBitmap bitmap(YSize{100, 50}, false);
    auto paint = [&]
    {
        std::fill_n(bitmap.GetPixels(), 100 * 50, Background);
        YDrawerUsingStyle<YDrawerToYBitmap> drawer;
        drawer.SetStyle(&style);
        drawer.SetControl(editor);
        drawer.SetTargetBitmap(&bitmap);
        drawer.SetClipRectangle(YRectangle{0, 0, 99, 49});
        editor->Paint(drawer);
    };
    auto red = [&](int32_t x, int32_t y) { return int32_t(bitmap.GetColor(x, y).red); };
    paint();
    const int32_t faint = ((255 + 1) * 120) >> 8;
    EXPECT_NEAR(red(49 + 25, 24), faint, 2);
    EXPECT_NEAR(red(49 - 25, 24), faint, 2);
    EXPECT_NEAR(red(49, 24 + 25), faint, 2);
    EXPECT_EQ(red(49 + 26, 24), 0);
    EXPECT_EQ(red(49 + 24, 24), 0);
    EXPECT_EQ(red(49 - 24, 24), 0);
    EXPECT_NEAR(red(49, 24), faint, 2);
    EXPECT_NEAR(red(52, 24), faint, 2);
    EXPECT_EQ(red(54, 24), 0);
    EXPECT_EQ(red(60, 24), 0) << "no line";
    EXPECT_EQ(red(49, 35), 0) << "no line";

    // Down and to the right at (0.6, 0.8): the line ends at (49 + 15, 24 + 20).
    editor->SetValue(YVector2D{3, 4});
    paint();
    EXPECT_GE(red(49 + 15, 24 + 20), 250);
    EXPECT_GE(red(49 + 9, 24 + 12), 250);
    EXPECT_EQ(red(49 + 15, 24 + 21), 0);
    EXPECT_EQ(red(49 - 9, 24 - 12), 0);
    WriteArtefact(bitmap, "vector-editor.png");
}

TEST_F(VectorEditorTest, PressesAndDragsOfTheLeftButtonTurnTheLine)
{
    Place(YSize{200, 200});
    const YPoint c = vector->Centre();
    const YSize size = vector->GetCurrentSize();
    const int32_t r = std::min(size.width, size.height) / 2;
    auto at = [&](int32_t dx, int32_t dy) { return YPoint{c.x + dx, c.y + dy}; };

    // Right of the centre: (1, 0) and a full line to the circle.
    Press(at(30, 0));
    ExpectVector(*vector, 1, 0);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_GE(RedAt(at(r - 5, 0)), 250);
    EXPECT_EQ(RedAt(at(0, 20)), 0);

    // Dragging down: screen y grows downwards.
    Move(at(0, 3));
    ExpectVector(*vector, 0, 1);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_GE(RedAt(at(0, 20)), 250);
    EXPECT_EQ(RedAt(at(20, 0)), 0);
    Move(at(3, 4));
    ExpectVector(*vector, 0.6, 0.8);
    Release();
    changes.Take();

    // Moves without the button change nothing; nor does a right press.
    Move(at(-30, 0));
    ExpectVector(*vector, 0.6, 0.8);
    Press(at(-30, 0), ywin::Button::Right);
    Release(ywin::Button::Right);
    ExpectVector(*vector, 0.6, 0.8);
    EXPECT_EQ(changes.Take(), 0);

    // On the centre the vector becomes (0, 0): only the dot and the circle remain.
    Press(c);
    Release();
    ExpectVector(*vector, 0, 0);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_TRUE(vector->IsSet());
    EXPECT_EQ(RedAt(at(20, 0)), 0);
    EXPECT_EQ(RedAt(at(0, 20)), 0);
    EXPECT_GE(RedAt(at(r, 0)), 100);

    Press(at(-20, -20));
    Release();
    ExpectVector(*vector, -std::sqrt(0.5), -std::sqrt(0.5));
    EXPECT_GE(RedAt(at(-20, -20)), 250);
}

TEST_F(VectorEditorTest, ADragThatLeavesTheControlKeepsTurningTheLineTowardsThePointer)
{
    // The drag runs past each of the editor's edges and out of the window, where the line
    // keeps pointing at the pointer; the release ends it there.
    Place(YSize{40, 40});
    const YPoint c = vector->Centre();
    auto at = [&](int32_t dx, int32_t dy) { return YPoint{c.x + dx, c.y + dy}; };
    Press(at(5, 0));
    ExpectVector(*vector, 1, 0);
    struct Case
    {
        int32_t dx, dy;
        double x, y;
    };
    for (const Case k : {Case{300, 0, 1, 0}, Case{0, 400, 0, 1}, Case{-60, -80, -0.6, -0.8},
                         Case{3000, -4000, 0.6, -0.8}})
    {
        SCOPED_TRACE(k.dx);
        Move(at(k.dx, k.dy));
        ExpectVector(*vector, k.x, k.y);
        EXPECT_NEAR(std::hypot(vector->GetValue().x, vector->GetValue().y), 1.0, 1e-12);
    }
    Release();
    changes.Take();
    Move(at(-300, 0));
    ExpectVector(*vector, 0.6, -0.8);
    EXPECT_EQ(changes.Take(), 0) << "the release ended the drag";
    // The line runs up and to the right, through (6, -8) and (9, -12), to the circle.
    EXPECT_GE(RedAt(at(9, -12)), 200) << "a slanted line is smoothed a little";
    EXPECT_GE(RedAt(at(6, -8)), 200);
    EXPECT_EQ(RedAt(at(-9, 12)), 0);
    EXPECT_EQ(RedAt(at(12, 0)), 0);
    WriteArtefact(shot, "vector-editor-dragged-out.png");
}

TEST_F(VectorEditorTest, SettingTheVectorItHoldsDoesNotRepaint)
{
    Place(YSize{64, 64}, YVector2D{0, 1});
    Settle();
    const int32_t before = vector->paints;
    vector->SetValue(YVector2D{0, 1});
    vector->SetValue(YVector2D{0, 1 + 1e-60});
    Settle();
    EXPECT_EQ(vector->paints, before);
    vector->SetValue(YVector2D{1, 0});
    Settle();
    EXPECT_GT(vector->paints, before);
    EXPECT_EQ(changes.Take(), 0) << "setting posts no change";
}

// The tables stay as they are once the module's loader is filled.
TEST(YVector2DEditorXml, ARegistrationAfterTheTablesAreFilledIsRefused)
{
    YControl::YXmlLoader::Get().Initialize();
    const int32_t count = YControl::YXmlLoader::Get().GetControlCount();
    EXPECT_FALSE(YControl::YXmlLoader::AddRegistration(
        [](YControl::YXmlLoader& loader) {
            loader.RegisterControl<YControl>("late",
                                             [](YControl* p) { return new YControl(p, {}); });
        }));
    EXPECT_EQ(YControl::YXmlLoader::Get().GetControlCount(), count);
    EXPECT_EQ(YControl::YXmlLoader::Get().FindCreator(YString("late")), nullptr);
    EXPECT_NE(YControl::YXmlLoader::Get().FindCreator(YString("Vector2DEditor")), nullptr);
}
