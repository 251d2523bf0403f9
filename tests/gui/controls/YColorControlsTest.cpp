#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YMemoryBlock.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YValueToColor.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/layouts/YLayout.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YClipboard.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
constexpr YColor Red = YColor::FromRGBA(255, 0, 0, 255);
constexpr YColor Green = YColor::FromRGBA(0, 255, 0, 255);
constexpr YColor Black = YColor::FromRGBA(0, 0, 0, 255);

std::string Hex(const YColor& colour)
{
    return Ascii(colour.ToText());
}

// The flat style whose colour 1 (outlines, markers) the test chooses.
class ColourStyle : public FlatStyle
{
public:
    YColor GetColor(int32_t id, YControl* control, YDrawState state) override
    {
        return id == 1 ? stateColour : FlatStyle::GetColor(id, control, state);
    }
    YColor stateColour = YColor::FromRGBA(10, 20, 30, 255);
};

// Runs the test's next step when the button tells its click or its change (each step once).
class Reactions : public YEventTarget
{
public:
    void Watch(YColorSelectButton& button)
    {
        button.onButtonClick.AddHandler(this, &Reactions::Clicked);
        button.onChange.AddHandler(this, &Reactions::Changed);
    }
    void Clicked(const YOnClickParams&) { Take(clicked); }
    void Changed(const YOnNotifyParams&)
    {
        ++changes;
        Take(changed);
    }
    std::function<void()> clicked;
    std::function<void()> changed;
    int32_t changes = 0;

private:
    static void Take(std::function<void()>& step)
    {
        if (!step)
            return;
        const std::function<void()> now = std::move(step);
        step = nullptr;
        now();
    }
};

// The dialog in front and its editor.
YWindow* ShownDialog()
{
    return YWindows::GetGlobal()->GetWindowSystem()->GetForegroundControl();
}

YControl* ChildNamed(YControl& parent, const char* name)
{
    for (YControl* child : parent.GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

class YColorControlsTest : public LiveTest
{
protected:
    YColorControlsTest() : window(&colourStyle, YSize{760, 560}) {}

    void Run() { SettleAndDispatch(); }
    // A select button bound to the variable, in the shown window.
    YColorSelectButton& OpenSelectButton(YColor& chosen, Reactions& reactions)
    {
        auto* button =
            new YColorSelectButton(&window, "background", YValueHolder<YColor>::Bound(&chosen));
        Place(*button, YPoint{10, 10});
        reactions.Watch(*button);
        window.Open(YPoint{100, 100});
        Run();
        return *button;
    }
    static void Place(YControl& control, YPoint at)
    {
        control.SetPositionInParent(at);
        control.StoreSize(YSize{80, 40});
        control.Flags().SetGrowToMinimalSize(false);
    }
    // An editor filling the window, shown.
    YColorEditor& OpenEditor()
    {
        auto* editor = new YColorEditor(&window, "editor");
        {
            YTreeLocker lock(&window, YERWLock::Write);
            window.SetClientControl(editor);
        }
        notes.Watch(*editor);
        window.Open(YPoint{100, 100});
        Run();
        return *editor;
    }
    // The screen point of a point of the control in a shown top-level window.
    static YPoint Screen(YControl& control, YPoint local)
    {
        const YPoint window = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{window.x + at.x + local.x, window.y + at.y + local.y};
    }
    // A point of the field measured from its square's top-left corner.
    static YPoint OnField(YColorEditorField& field, int32_t x, int32_t y)
    {
        const YRectangle client = field.GetClientRect();
        return Screen(field, YPoint{client.left + x, client.top + y});
    }
    // Press, then release, without running the GUI in between (for posted calls that run
    // inside a modal loop).
    void Press(YPoint screen)
    {
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        backend->Advance(1000);
    }
    void Click(YPoint screen)
    {
        backend->MouseMove(screen);
        Run();
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
    void Drag(YPoint from, YPoint to)
    {
        backend->MouseMove(from);
        Run();
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->MouseMove(to);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        Run();
        backend->KeyUp(key);
        Run();
    }
    // Replaces the edit's text by typing, then presses Enter.
    void TypeInto(YEdit& edit, const char16_t* text)
    {
        Click(Screen(edit, YPoint{6, 6}));
        Key(35); // End
        for (int32_t i = edit.GetText().Length(); i > 0; --i)
            Key(8);
        for (const char16_t* c = text; *c != 0; ++c)
        {
            backend->Char(*c);
            Run();
        }
        Key(13);
    }
    ColourStyle colourStyle;
    LiveWindow window;
    ChangeNotes notes;
};

// --- The editor's colour and its components ---

TEST_F(YColorControlsTest, SetColorKeepsTheHueOfGreyAndTheHueAndSaturationOfBlack)
{
    YColorEditor editor(nullptr, "editor");
    struct Case
    {
        const char* name;
        YColor before;
        YColor colour;
        int32_t hue, saturation, value;
    } cases[] = {
        {"black after red", Red, Black, 0, 255, 0},
        {"grey after green", Green, YColor::FromRGBA(128, 128, 128, 255), 85, 0, 128},
        {"pure blue", Black, YColor::FromRGBA(0, 0, 255, 255), 170, 255, 255},
        {"yellow truncates", Black, YColor::FromRGBA(255, 255, 0, 255), 42, 255, 255},
        {"a negative quotient wraps", Black, YColor::FromRGBA(255, 0, 10, 255), 255, 255, 255},
        {"transparent orange", Black, YColor::FromRGBA(255, 128, 0, 0), 21, 255, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.SetColor(YValueHolder<YColor>(c.before));
        editor.SetColor(YValueHolder<YColor>(c.colour));
        EXPECT_EQ(Hex(editor.GetColor()), Hex(c.colour));
        EXPECT_EQ(Ascii(editor.GetHexEdit()->GetText()), Hex(c.colour));
        EXPECT_EQ(editor.GetHue(), c.hue);
        EXPECT_EQ(editor.GetSaturation(), c.saturation);
        EXPECT_EQ(editor.GetValue(), c.value);
        const YColorEditorField& field = *editor.GetField();
        EXPECT_EQ(field.hue, c.hue);
        EXPECT_EQ(field.saturation, c.saturation);
        EXPECT_EQ(field.value, c.value);
    }
    EXPECT_EQ(Hex(YColor::FromRGBA(255, 128, 0, 0)), "FF800000");

    // Bound to the caller's variable, the editor writes its colours there.
    YColor outside = Green;
    editor.SetColor(YValueHolder<YColor>::Bound(&outside));
    EXPECT_EQ(Hex(editor.GetColor()), Hex(Green));
    editor.SetColor(YValueHolder<YColor>(Red));
    EXPECT_EQ(Hex(outside), Hex(Red));
}

TEST_F(YColorControlsTest, ANewEditorIsBuiltInItsOrderWithHueCheckedAndNoColour)
{
    CaptionPresetGUI presetGUI;
    YColorEditor editor(nullptr, "editor");

    std::vector<std::string> names;
    for (YControl* child : editor.GetChildren())
        names.push_back(Ascii(child->GetName()));
    ASSERT_EQ(names.size(), 16u + 1 + 14 + 2);
    const std::vector<std::string> named(names.begin() + 16, names.end());
    EXPECT_EQ(named, (std::vector<std::string>{"field", "Redlabel", "Red", "Greenlabel", "Green",
                                               "Bluelabel", "Blue", "Alphalabel", "Alpha",
                                               "Huelabel", "Hue", "Saturationlabel", "Saturation",
                                               "Valuelabel", "Value", "hex", "hexLabel"}));
    for (int32_t i = 0; i < 16; ++i)
    {
        auto* button = dynamic_cast<YColorButton*>(editor.GetChild(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Hex(button->GetColor()), Hex(YColorEditor::Palette()[i])) << i;
    }
    EXPECT_EQ(Hex(YColorEditor::Palette()[15]), "404040FF");

    // The palette grid, the field's side layout, the grid of labelled rows.
    const YList<YLayout*>& layouts = editor.GetLayouts();
    ASSERT_EQ(layouts.Count(), 3);
    EXPECT_EQ(layouts[0]->GetControls().Count(), 16);
    EXPECT_EQ(layouts[1]->GetControls().Count(), 1);
    EXPECT_EQ(layouts[1]->GetControls()[0], editor.GetField());
    EXPECT_EQ(layouts[2]->GetControls().Count(), 16);

    std::vector<std::string> captions;
    for (YCaptionButton* button : editor.GetCaptionButtons())
        captions.push_back(Ascii(button->name));
    EXPECT_EQ(captions, (std::vector<std::string>{"copy", "paste", "Random", "presetbutton",
                                                  "presetprevious", "presetnext"}));
    EXPECT_EQ(editor.GetCaptionButtons()[0]->icon, 36);
    EXPECT_EQ(editor.GetCaptionButtons()[1]->icon, 37);

    ASSERT_NE(editor.GetModeBoxes().current, nullptr);
    EXPECT_EQ(Ascii(editor.GetModeBoxes().current->GetName()), "Huelabel");
    for (YCheckBox* box : editor.GetModeBoxes().members)
        EXPECT_EQ(box->GetState(), box == editor.GetModeBoxes().current ? 1 : 0);
    EXPECT_EQ(editor.GetField()->GetMode(), 0);
    EXPECT_EQ(Hex(editor.GetColor()), "FFFFFFFF");
    EXPECT_EQ(Ascii(editor.GetHexEdit()->GetText()), "");
    ASSERT_EQ(editor.GetTrackers().Count(), 7);
    EXPECT_EQ(Ascii(editor.GetTrackers()[4]->GetName()), "Hue");

    // Presets: a colour preset's picture, and loading without telling.
    ASSERT_NE(presetGUI.rowMaker, nullptr);
    YXMLItem preset("preset");
    preset.SetAttribute("value", "00FF0080");
    YContent row;
    ASSERT_TRUE(presetGUI.rowMaker(editor.GetPresets(), preset, &row, &editor));
    ASSERT_FALSE(row.IsNull());
    EXPECT_NE(row->flags & YContentData::OwnsObject, 0);
    YContent copied = row;
    copied.MakePrivate(); // the copy owns a picture of its own
    EXPECT_NE(copied->object, row->object);
    // The picture is the preset's colour over the row; a preset without "value" gives
    // opaque black.
    auto drawn = [&](const YContent& content)
    {
        YBitmap target(YSize{60, 30}, false);
        std::fill_n(target.GetPixels(), 60 * 30, YColor{255, 255, 255, 255});
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        content->object->Draw(content, drawer, YRectangle{0, 0, 59, 29});
        return target.GetPixels()[10 * 60 + 10];
    };
    const YColor halfGreen = drawn(copied);
    EXPECT_GE(halfGreen.green, 253);
    EXPECT_NEAR(halfGreen.red, 127, 2);
    EXPECT_NEAR(halfGreen.blue, 127, 2);
    // The preset window lists the rows passing itself, not the editor.
    YControl presetWindow(nullptr, YString("presetWindow"));
    YXMLItem black("preset");
    ASSERT_TRUE(presetGUI.rowMaker(editor.GetPresets(), black, &row, &presetWindow));
    EXPECT_EQ(Hex(drawn(row)), "000000FF");
    EXPECT_TRUE(editor.LoadPreset(preset));
    EXPECT_EQ(Hex(editor.GetColor()), "00FF0080");
    YXMLItem missing("preset");
    EXPECT_TRUE(editor.LoadPreset(missing));
    EXPECT_EQ(Hex(editor.GetColor()), "000000FF");
}

// --- Input ---

TEST_F(YColorControlsTest, PaletteTrackersAndTheHexEditSetTheColour)
{
    YColorEditor& editor = OpenEditor();
    editor.SetColor(YValueHolder<YColor>(Green));
    Run();
    notes.Take();

    // A palette click takes the palette's colour; the palette buttons keep theirs.
    auto* red = dynamic_cast<YColorButton*>(editor.GetChild(1));
    ASSERT_NE(red, nullptr);
    Click(Screen(*red, YPoint{10, 10}));
    EXPECT_EQ(Hex(editor.GetColor()), "FF0000FF");
    EXPECT_EQ(notes.Take(), 1);
    Click(Screen(*editor.GetChild(3), YPoint{10, 10}));
    EXPECT_EQ(Hex(editor.GetColor()), "00FF00FF");
    EXPECT_EQ(notes.Take(), 1);
    EXPECT_EQ(Hex(red->GetColor()), "FF0000FF");

    // Six digits give an opaque colour, eight their own alpha; the edit shows eight.
    TypeInto(*editor.GetHexEdit(), u"ff8000");
    EXPECT_EQ(Hex(editor.GetColor()), "FF8000FF");
    EXPECT_EQ(Ascii(editor.GetHexEdit()->GetText()), "FF8000FF");
    EXPECT_EQ(notes.Take(), 1);
    TypeInto(*editor.GetHexEdit(), u"FF800080");
    EXPECT_EQ(Hex(editor.GetColor()), "FF800080");
    EXPECT_EQ(notes.Take(), 1);

    // A key on the "Blue" tracker moves the channel and the components follow.
    YTracker& blue = *editor.GetTrackers()[2];
    Click(Screen(blue, YPoint{2, 2}));
    notes.Take();
    const YColor before = editor.GetColor();
    backend->Wheel(120);
    Run();
    const YColor after = editor.GetColor();
    EXPECT_NE(after.blue, before.blue);
    EXPECT_EQ(after.red, before.red);
    EXPECT_EQ(Ascii(editor.GetHexEdit()->GetText()), Hex(after));
    EXPECT_GE(notes.Take(), 1);
}

TEST_F(YColorControlsTest, CopyAndPasteGoThroughTheColourFormatAndBoundTheDataRead)
{
    YColorEditor editor(nullptr, "editor");
    ChangeNotes changes;
    changes.Watch(editor);
    const int32_t format = YClipboard::RegisterFormat("KorvantaColor");
    editor.SetColor(YValueHolder<YColor>(YColor::FromRGBA(0x12, 0x34, 0x56, 0x78)));
    // The caption buttons "copy" and "paste" run the two commands.
    auto press = [&](int32_t index)
    {
        YCaptionButtonClickParams click;
        click.button = editor.GetCaptionButtons()[index];
        click.button->onClick.Fire(click);
    };
    press(0);
    YXMLItem copied;
    YClipboard::GetXML(format, copied);
    EXPECT_EQ(Ascii(copied.GetName()), "YColor");
    EXPECT_EQ(Ascii(copied.GetText()), "12345678");

    editor.SetColor(YValueHolder<YColor>(Red));
    press(1);
    EXPECT_EQ(Hex(editor.GetColor()), "12345678");

    // A document of another program: six digits are opaque, the element's name is not
    // looked at.
    auto put = [&](const std::string& bytes)
    {
        YSharedMemoryBlock block = YSharedMemoryBlock::Allocate(static_cast<int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(block.GetData()));
        YClipboard::SetData(format, block);
    };
    put("<Other>FF8000</Other>");
    EXPECT_TRUE(editor.PasteFromClipboard());
    EXPECT_EQ(Hex(editor.GetColor()), "FF8000FF");

    YEventProcessor::GetGlobal().ProcessPendingEvents();
    changes.Take();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool pasted;
    } cases[] = {
        {"no XML", "not a document", false},
        {"64 KiB", "<YColor>00FF00</YColor>" + std::string(64 * 1024 - 23, ' '), true},
        {"64 KiB and one byte", "<YColor>0000FF</YColor>" + std::string(64 * 1024 - 22, ' '),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const YColor before = editor.GetColor();
        put(c.bytes);
        EXPECT_EQ(editor.PasteFromClipboard(), c.pasted);
        if (!c.pasted)
        {
            EXPECT_EQ(Hex(editor.GetColor()), Hex(before));
        }
        YEventProcessor::GetGlobal().ProcessPendingEvents();
        EXPECT_EQ(changes.Take(), c.pasted ? 1 : 0);
    }
    EXPECT_EQ(Hex(editor.GetColor()), "00FF00FF");

    // The clipboard holding something else only: no colour, nothing changes.
    YClipboard::SetText(YString::FromLiteral("FF0000"));
    EXPECT_FALSE(editor.PasteFromClipboard());
    EXPECT_EQ(Hex(editor.GetColor()), "00FF00FF");
}

// The square and the strip as the colour rules give them, pixel by pixel.
void ExpectPicturesOfTheModel(const YColorEditorField& field)
{
    const YColor* square = field.GetSquare().GetPixels();
    const YColor* strip = field.GetStrip().GetPixels();
    int32_t wrong = 0;
    for (int32_t k = 0; k < 256; ++k)
    {
        for (int32_t c = 0; c < 256; ++c)
        {
            YColor expected{0, 0, 0, 255};
            const auto cc = static_cast<uint8_t>(c);
            const auto kk = static_cast<uint8_t>(k);
            if (field.GetMode() == 0)
                expected.SetHSV(field.hue, cc, kk);
            else if (field.GetMode() == 1)
                expected.SetHSV(cc, field.saturation, kk);
            else
                expected.SetHSV(cc, kk, field.value);
            wrong += square[(255 - k) * 256 + c] == expected ? 0 : 1;
        }
        YColor expected{0, 0, 0, 255};
        const auto kk = static_cast<uint8_t>(k);
        if (field.GetMode() == 0)
            expected = YHueStripColor(k);
        else if (field.GetMode() == 1)
            expected.SetHSV(field.hue, kk, field.value);
        else
            expected.SetHSV(field.hue, field.saturation, kk);
        for (int32_t x = 0; x < YColorEditorField::StripWidth; ++x)
            wrong += strip[(255 - k) * YColorEditorField::StripWidth + x] == expected ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << "mode " << field.GetMode();
}

TEST_F(YColorControlsTest, FieldDragsPickInEachModeAndThePicturesFollowTheColourRules)
{
    YColorEditor& editor = OpenEditor();
    YColorEditorField& field = *editor.GetField();
    editor.SetColor(YValueHolder<YColor>(YColor::FromRGBA(255, 0, 0, 200)));
    Run();
    notes.Take();

    // White sits on the square's top-left pixel.
    editor.SetColor(YValueHolder<YColor>(YColor::FromRGBA(255, 255, 255, 200)));
    EXPECT_EQ(field.GetSquareMarker().x, 0);
    EXPECT_EQ(field.GetSquareMarker().y, 0);
    editor.SetColor(YValueHolder<YColor>(YColor::FromRGBA(255, 0, 0, 200)));
    Run();
    notes.Take();

    // Hue mode with hue 0: black along the bottom row, white to red along the top, and
    // the whole hue circle on the strip.
    ExpectPicturesOfTheModel(field);
    EXPECT_EQ(Hex(field.GetSquare().GetPixels()[255 * 256 + 200]), "000000FF");
    EXPECT_EQ(Hex(field.GetSquare().GetPixels()[0]), "FFFFFFFF");
    EXPECT_EQ(Hex(field.GetSquare().GetPixels()[255]), "FF0000FF");
    // Six sectors of 256 steps: t = 6 x hue, sector t / 256, position t % 256.
    const struct
    {
        int32_t hue;
        const char* colour;
    } strip[] = {{0, "FF0000FF"},   {43, "FDFF00FF"},  {85, "01FF00FF"},
                 {128, "00FFFFFF"}, {170, "0003FFFF"}, {255, "FF0005FF"}};
    for (const auto& entry : strip)
        EXPECT_EQ(Hex(YHueStripColor(entry.hue)), entry.colour) << entry.hue;

    struct Step
    {
        const char* name;
        const char* modeBox; // clicked first, when set
        YPoint from, to;     // from the square's top-left corner
        int32_t hue, saturation, value;
    } steps[] = {
        {"hue mode: saturation across, value up", nullptr, {100, 55}, {100, 55}, 0, 100, 200},
        {"between square and strip the square's last column",
         nullptr,
         {260, 0},
         {260, 0},
         0,
         255,
         255},
        {"the strip sets the hue", nullptr, {280, 100}, {280, 100}, 155, 255, 255},
        {"hue mode: the left column is grey", nullptr, {0, 100}, {0, 100}, 155, 0, 155},
        {"saturation mode: dragged off below and left",
         "Saturationlabel",
         {0, 0},
         {-80, 400},
         0,
         0,
         0},
        {"value mode: dragged right of and above the strip",
         "Valuelabel",
         {300, 10},
         {300, -20},
         0,
         0,
         255},
        {"value mode: hue across, saturation up", nullptr, {40, 200}, {40, 200}, 40, 55, 255},
    };
    int32_t shot = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        if (s.modeBox != nullptr)
        {
            for (YCheckBox* box : editor.GetModeBoxes().members)
            {
                if (Ascii(box->GetName()) == s.modeBox)
                    Click(Screen(*box, YPoint{3, 3}));
            }
            notes.Take();
        }
        Drag(OnField(field, s.from.x, s.from.y), OnField(field, s.to.x, s.to.y));
        EXPECT_EQ(field.hue, s.hue);
        EXPECT_EQ(field.saturation, s.saturation);
        EXPECT_EQ(field.value, s.value);
        EXPECT_GE(notes.Take(), 1);
        // The colour is the field's with the alpha kept.
        YColor expected{0, 0, 0, 200};
        expected.SetHSV(field.hue, field.saturation, field.value);
        EXPECT_EQ(Hex(editor.GetColor()), Hex(expected));
        // The field keeps what the user picked; the editor's components come from the
        // colour, the hue of grey and the hue and saturation of black from the field.
        uint8_t hue = field.hue;
        uint8_t saturation = field.saturation;
        uint8_t value = field.value;
        expected.ToHSV(hue, saturation, value);
        EXPECT_EQ(editor.GetValue(), value);
        EXPECT_EQ(editor.GetSaturation(), value == 0 ? field.saturation : saturation);
        EXPECT_EQ(editor.GetHue(), value == 0 || saturation == 0 ? field.hue : hue);
        ExpectPicturesOfTheModel(field);

        // On screen: the square and the strip where the layout puts them, the marker black
        // over light colours and white over dark ones.
        YBitmap shown;
        Shot(window, shown);
        const YPoint at = field.GetPositionInWindow();
        const YRectangle client = field.GetClientRect();
        auto screen = [&](int32_t x, int32_t y) {
            return shown
                .GetPixels()[(at.y + client.top + y) * shown.GetWidth() + at.x + client.left + x];
        };
        const YPoint marker = field.GetSquareMarker();
        const YColor under = field.GetSquare().GetPixels()[marker.y * 256 + marker.x];
        const bool light =
            (under.red * 19595u + under.green * 38469u + under.blue * 7471u) >> 16 >= 128;
        if (marker.x + 4 <= 255)
        {
            const YColor ring = screen(marker.x + 4, marker.y);
            EXPECT_EQ(std::max({ring.red, ring.green, ring.blue}) < 40, light) << Hex(ring);
            EXPECT_EQ(std::min({ring.red, ring.green, ring.blue}) > 215, !light) << Hex(ring);
        }
        const int32_t far = marker.x > 128 ? 10 : 240;
        EXPECT_EQ(Hex(screen(far, 128)), Hex(field.GetSquare().GetPixels()[128 * 256 + far]));
        const int32_t row = field.GetStripMarkerRow() > 128 ? 10 : 240;
        EXPECT_EQ(Hex(screen(YColorEditorField::StripLeft + 12, row)),
                  Hex(field.GetStrip().GetPixels()[row * YColorEditorField::StripWidth]));
        WriteArtefact(shown, "color-field-" + std::to_string(shot++) + ".png");
    }
    EXPECT_EQ(field.GetMode(), 2);
}

TEST_F(YColorControlsTest, AColourButtonFillsItsSwatchWithTheStateColoursAlpha)
{
    colourStyle.stateColour = YColor::FromRGBA(10, 20, 30, 128);
    auto* opaque =
        new YColorButton(&window, "opaque", YValueHolder<YColor>(YColor::FromRGBA(0, 0, 255, 255)));
    auto* faint =
        new YColorButton(&window, "faint", YValueHolder<YColor>(YColor::FromRGBA(0, 0, 255, 3)));
    int32_t minimalWidth = 0;
    int32_t minimalHeight = 0;
    opaque->GetMinimalSize(minimalWidth, minimalHeight);
    EXPECT_EQ(minimalWidth, 64); // 32 and 16 style units
    EXPECT_EQ(minimalHeight, 48);
    Place(*opaque, YPoint{10, 10});
    Place(*faint, YPoint{110, 10});
    window.Open(YPoint{100, 100});
    Run();
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "color-buttons.png");
    auto at = [&](YControl& control, int32_t x, int32_t y)
    {
        const YPoint p = control.GetPositionInWindow();
        return shown.GetPixels()[(p.y + y) * shown.GetWidth() + p.x + x];
    };
    // Inside the outline each swatch is blue at the state colour's alpha over the button.
    for (YColorButton* button : {opaque, faint})
    {
        const YColor background = at(*button, 1, 1);
        const YColor swatch = at(*button, 40, 20);
        const auto blend = [](int32_t over, int32_t under)
        { return (over * 128 + under * 127) / 255; };
        EXPECT_NEAR(swatch.red, blend(0, background.red), 2) << Ascii(button->GetName());
        EXPECT_NEAR(swatch.green, blend(0, background.green), 2);
        EXPECT_NEAR(swatch.blue, blend(255, background.blue), 2);
        // The outline in the state colour, 4 pixels in from the content rectangle.
        const YColor outline = at(*button, button->GetContentRect().left + 4, 20);
        EXPECT_NEAR(outline.red, blend(10, background.red), 2);
    }
}

// --- The colour select button ---

TEST_F(YColorControlsTest, TheSelectWindowShowsTheColourLiveAndCancelRestoresIt)
{
    YColor chosen = Green;
    Reactions reactions;
    YColorSelectButton* button = &OpenSelectButton(chosen, reactions);

    // A click on the palette's red, then Cancel: the button followed, goes back, and tells
    // once more.
    YWindow* dialog = nullptr;
    YColorEditor* editor = nullptr;
    int32_t liveChanges = -1;
    auto find = [&]
    {
        dialog = ShownDialog();
        ASSERT_NE(dialog, &window);
        editor = dynamic_cast<YColorEditor*>(dialog->GetClientControl());
        ASSERT_NE(editor, nullptr);
    };
    reactions.clicked = [&]
    {
        find();
        EXPECT_EQ(Ascii(editor->GetName()), "backgroundEditor");
        EXPECT_EQ(Ascii(dialog->GetCaption()), "Select a color");
        EXPECT_EQ(Hex(editor->GetColor()), Hex(Green));
        EXPECT_EQ(editor->GetField()->hue, 85);
        reactions.changed = [&]
        {
            EXPECT_EQ(Hex(chosen), Hex(Red));
            dialog->RepaintNow();
            YBitmap shown;
            ImageToBitmap(backend->Screenshot(
                              YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(dialog)),
                          shown);
            WriteArtefact(shown, "color-select-window.png");
            // The editor shows the colour it holds; the button behind it follows.
            const YPoint at = editor->GetPositionInWindow();
            const YSize size = editor->GetSize();
            EXPECT_EQ(Hex(shown.GetPixels()[(at.y + size.height - 20) * shown.GetWidth() + at.x +
                                            size.width - 20]),
                      Hex(Red));
            liveChanges = reactions.changes;
            Press(Screen(*ChildNamed(*dialog, "buttoncancel"), YPoint{5, 5}));
        };
        Press(Screen(*editor->GetChild(1), YPoint{10, 10}));
    };
    Click(Screen(*button, YPoint{20, 20}));
    Run();
    EXPECT_EQ(liveChanges, 1);
    EXPECT_EQ(Hex(chosen), Hex(Green));
    EXPECT_EQ(Hex(button->GetColor()), Hex(Green));
    EXPECT_EQ(reactions.changes, 2);

    // OK without a change sets the same colour again and tells it.
    reactions.changes = 0;
    reactions.clicked = [&]
    {
        find();
        Press(Screen(*ChildNamed(*dialog, "buttonok"), YPoint{5, 5}));
    };
    Click(Screen(*button, YPoint{20, 20}));
    Run();
    EXPECT_EQ(Hex(chosen), Hex(Green));
    EXPECT_EQ(reactions.changes, 1);

    // OK after choosing blue keeps it.
    reactions.clicked = [&]
    {
        find();
        reactions.changed = [&] { Press(Screen(*ChildNamed(*dialog, "buttonok"), YPoint{5, 5})); };
        Press(Screen(*editor->GetChild(5), YPoint{10, 10}));
    };
    Click(Screen(*button, YPoint{20, 20}));
    Run();
    EXPECT_EQ(Hex(chosen), "0000FFFF");
    EXPECT_EQ(ShownDialog(), &window);
}

TEST_F(YColorControlsTest, AButtonDeletedWhileItsSelectWindowRunsIsNotTouchedAgain)
{
    YColor chosen = Green;
    Reactions reactions;
    YColorSelectButton* button = &OpenSelectButton(chosen, reactions);

    // A posted call deletes the button while the window runs, then the user presses OK.
    reactions.clicked = [&]
    {
        Later(
            [&]
            {
                YWindow* dialog = ShownDialog();
                auto* editor = dynamic_cast<YColorEditor*>(dialog->GetClientControl());
                ASSERT_NE(editor, nullptr);
                editor->SetColor(YValueHolder<YColor>(Red));
                editor->PostChange();
                delete button;
                Press(Screen(*ChildNamed(*dialog, "buttonok"), YPoint{5, 5}));
            });
    };
    Click(Screen(*button, YPoint{20, 20}));
    Run();
    // The editor's colour never reached the deleted button's variable.
    EXPECT_EQ(Hex(chosen), Hex(Green));
    EXPECT_EQ(ShownDialog(), &window);
    EXPECT_EQ(window.GetChildCount(), 0);
}

} // namespace

// --- The five-colour map's editor ---

TEST_F(YColorControlsTest, TheFiveColourEditorsButtonsEditTheArrayInPlaceAndItPaintsTheScale)
{
    YColor colours[5] = {Black, Black, Black, Black, YColor::FromRGBA(255, 255, 0, 255)};
    auto* editor = new YValueToColor<5>::Editor(&window, "scale", colours);
    {
        YTreeLocker lock(&window, YERWLock::Write);
        window.SetClientControl(editor);
    }
    notes.Watch(*editor);
    window.Open(YPoint{100, 100});
    Run();
    int32_t width = 0, height = 0;
    editor->GetMinimalSize(width, height);
    EXPECT_EQ(width, editor->ScaleSizeX(96));
    EXPECT_EQ(height, editor->ScaleSizeY(24));
    EXPECT_EQ(Ascii(editor->GetPresets().name), "YValueToColor5");

    std::vector<YColorSelectButton*> buttons;
    for (int32_t j = 0; j < 5; ++j)
    {
        auto* button =
            dynamic_cast<YColorSelectButton*>(ChildNamed(*editor, std::to_string(j).c_str()));
        ASSERT_NE(button, nullptr) << j;
        EXPECT_EQ(button->GetColorPointer(), &colours[j]);
        buttons.push_back(button);
    }
    // A pick of the palette's blue, then OK, on the first and the middle button: the colour
    // lands in the array and every change the button tells reaches the editor's owner once.
    for (int32_t j : {0, 2})
    {
        Reactions reactions;
        reactions.Watch(*buttons[static_cast<size_t>(j)]);
        notes.Take();
        reactions.clicked = [&]
        {
            YWindow* dialog = ShownDialog();
            ASSERT_NE(dialog, &window);
            auto* colourEditor = dynamic_cast<YColorEditor*>(dialog->GetClientControl());
            ASSERT_NE(colourEditor, nullptr);
            reactions.changed = [&, dialog] {
                Press(Screen(*ChildNamed(*dialog, "buttonok"), YPoint{5, 5}));
            };
            Press(Screen(*colourEditor->GetChild(5), YPoint{10, 10}));
        };
        Click(Screen(*buttons[static_cast<size_t>(j)], YPoint{6, 6}));
        Run();
        EXPECT_EQ(Hex(colours[j]), "0000FFFF") << j;
        EXPECT_GT(reactions.changes, 0);
        EXPECT_EQ(notes.Take(), reactions.changes);
    }
    EXPECT_EQ(Hex(colours[1]), Hex(Black));

    // A loaded preset fills the array and tells the owner.
    YXMLItem preset("preset");
    preset.SetAttribute("Color1", "FF0000FF");
    EXPECT_TRUE(editor->GetPresets().LoadPreset(preset, nullptr));
    Run();
    EXPECT_EQ(Hex(colours[1]), Hex(Red));
    EXPECT_EQ(Hex(colours[0]), "0000FFFF");
    EXPECT_EQ(notes.Take(), 1);

    // The scale fills the client area shrunk by 4; its last fifth is colour 4 (yellow) x 255
    // >> 8 over black (the opaque columns hide the dots), where no button lies.
    Run();
    window.RepaintNow();
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "five-colour editor with its scale.png");
    const YPoint at = editor->GetPositionInWindow();
    const YRectangle client = editor->GetClientRect();
    const int32_t x = ((at.x + client.right - 6) & ~1), y = ((at.y + client.bottom - 6) & ~1);
    const YColor pixel = shown.GetColor(x, y);
    EXPECT_NEAR(pixel.red, 254, 2);
    EXPECT_NEAR(pixel.green, 254, 2);
    EXPECT_NEAR(pixel.blue, 0, 1);
    // The loaded red stands at a fifth of the control's width: the load repainted it.
    // (It was black before, its neighbours blue and black.)
    const YColor loaded = shown.GetColor(at.x + editor->GetCurrentSize().width / 5, y);
    EXPECT_GT(loaded.red, 240);
    EXPECT_LT(loaded.blue, 8);
    EXPECT_EQ(Hex(shown.GetColor(at.x + client.left + 2, at.y + client.bottom - 2)),
              Hex(shown.GetColor(at.x + client.left + 2, at.y + client.bottom - 3)));
}

TEST_F(YColorControlsTest, AColourMapPresetsIconKeepsTheDefaultsAroundItsColours)
{
    YControl scaler(nullptr, "scaler");
    YXMLItem preset("preset");
    preset.SetAttribute("Color2", "00FF00FF");
    YContent content;
    ASSERT_TRUE(YValueToColor<5>::Editor::CreatePresetIcon(&scaler, &preset, &content, &scaler));
    const YContentData& data = *content.Get();
    EXPECT_EQ(data.borderX, 1);
    EXPECT_EQ(data.borderY, 1);
    auto* icon = dynamic_cast<YBitmapContentObject*>(data.object);
    ASSERT_NE(icon, nullptr);
    const YBitmap& bitmap = icon->Bitmap();
    EXPECT_EQ(bitmap.GetWidth(), scaler.ScaleSizeX(200));
    EXPECT_EQ(bitmap.GetHeight(), scaler.ScaleSizeY(24));
    // Columns 0, 1/5 and 2/5 of the width on row 0 (no dots there): the default violet
    // (hue 0.8 at value 0.5: 102, 0, 128), the default blue (hue 0.6: 0, 51, 128) and the
    // preset's green, each x 255 >> 8 and blended over black at alpha 254.
    const int32_t w = bitmap.GetWidth();
    const struct
    {
        int32_t x;
        int32_t red, green, blue;
    } columns[] = {{0, 101, 0, 127}, {w / 5, 0, 50, 127}, {2 * w / 5, 0, 253, 0}};
    for (const auto& c : columns)
    {
        const YColor pixel = bitmap.GetColor(c.x, 0);
        EXPECT_NEAR(pixel.red, c.red, 2) << c.x;
        EXPECT_NEAR(pixel.green, c.green, 2) << c.x;
        EXPECT_NEAR(pixel.blue, c.blue, 2) << c.x;
    }

    // The presets' rows are made through the kind's trait.
    YContent row;
    EXPECT_TRUE(YPresetTraits<YValueToColor<5>::Editor>::MakeRow(preset, &row, &scaler));
    EXPECT_NE(dynamic_cast<YBitmapContentObject*>(row.Get()->object), nullptr);
}
