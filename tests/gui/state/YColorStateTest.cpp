/*
 * Checks that colour editors and a colour button carry their colours through a window's state
 * file, and that the button reads stored colours of different lengths. The first test clicks
 * colours into one window, hides and destroys it, reads the file with libxml2, then opens a second
 * window of the same build and compares values and screenshots. The helpers turn colours into
 * text, click controls, find mode boxes and look up stored attributes. The steps depend on their
 * order, since the second window starts from what the first one left in the file.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/state/StateTestSupport.h"

namespace
{

// Eight hex digits with the alpha last: red 255 with alpha 128 gives "FF000080".
std::string Hex(const YColor& colour)
{
    return Ascii(colour.ToText());
}

// A window with an editor that keeps its children's state, one that does not, and a
// colour button, each at a place of its own.
struct ColourWindow
{
    explicit ColourWindow(YStyle* style)
        : window(style, YSize{770, 700}, "Colours"), editor(&window, "Editor"),
          plain(&window, "Plain"),
          swatch(&window, "Swatch", YValueHolder<YColor>(YColor::FromRGBA(0, 0, 0, 255)))
    {
        editor.Flags().SetSaveSubControlState(true);
        // The three areas do not overlap: the editors take rows 0 to 329 and 340 to 669, and the
        // button starts at row 670, so a click reaches just the control it is meant for.
        Place(editor, 0, 0, 760, 330);
        Place(plain, 0, 340, 760, 330);
        Place(swatch, 680, 670, 70, 24);
    }
    static void Place(YControl& control, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        control.SetPositionInParent(YPoint{x, y});
        control.StoreSize(YSize{w, h});
        control.Flags().SetGrowToMinimalSize(false);
    }

    // The window is declared first because the controls take it as their parent; members are
    // destroyed in reverse, so the controls go before it.
    LiveWindow window;
    YColorEditor editor;
    YColorEditor plain;
    YColorButton swatch;
};

// Presses five pixels in from the control's top left corner, in screen coordinates: a control at
// (10, 20) in a window at (100, 100) is clicked at (115, 125).
void Click(ywin::HeadlessBackend& backend, YControl& control)
{
    const YPoint window = control.GetRoot()->GetPosition();
    const YPoint at = control.GetPositionInWindow();
    backend.MouseMove(YPoint{window.x + at.x + 5, window.y + at.y + 5});
    backend.ButtonDown(ywin::Button::Left);
    backend.ButtonUp(ywin::Button::Left);
    backend.Advance(1000);
}

// Null when no box has the name; the test dereferences the result at once, so the name must match
// exactly.
YCheckBox* ModeBox(YColorEditor& editor, const char* name)
{
    for (YCheckBox* box : editor.GetModeBoxes().members)
    {
        if (Ascii(box->GetName()) == name)
            return box;
    }
    return nullptr;
}

// The attribute of the element below the reference parser's root, or "(none)".
std::string StoredAttribute(xmlDoc* document, const char* element, const char* attribute)
{
    for (xmlNode* node = xmlDocGetRootElement(document)->children; node != nullptr;
         node = node->next)
    {
        // Text nodes, such as the line breaks between elements, are passed over; the first element
        // of the name decides the result.
        if (node->type != XML_ELEMENT_NODE ||
            std::string(reinterpret_cast<const char*>(node->name)) != element)
            continue;
        // xmlGetProp returns a copy that the caller owns, so the text is taken from it before
        // xmlFree.
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute));
        const std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "(none)";
        xmlFree(value);
        return text;
    }
    return "(no element)";
}

TEST_F(StateTest, ColourEditorsAndButtonsKeepTheirColourThroughTheFile)
{
    // Declared outside the block because the screenshot has to outlive the first window.
    YBitmap first;
    {
        ColourWindow c(&style);
        c.window.Open(YPoint{100, 100});
        SettleAndDispatch();
        // The palette's red and the saturation mode in the editor, green in the other one.
        Click(*backend, *c.editor.GetChild(1));
        SettleAndDispatch();
        Click(*backend, *ModeBox(c.editor, "Saturationlabel"));
        SettleAndDispatch();
        Click(*backend, *c.plain.GetChild(3));
        SettleAndDispatch();
        // Half alpha, 128 or hex 80, shows that the alpha is stored as well as the red.
        c.swatch.SetColor(YValueHolder<YColor>(YColor::FromRGBA(255, 0, 0, 128)));
        SettleAndDispatch();
        backend->MouseMove(YPoint{1, 1}); // no control stays highlighted
        SettleAndDispatch();
        ASSERT_EQ(Hex(c.editor.GetColor()), "FF0000FF");
        ASSERT_EQ(c.editor.GetField()->GetMode(), 1);
        ASSERT_EQ(Hex(c.plain.GetColor()), "00FF00FF");
        LiveTest::ExpectShownWhole(c.window);
        Shot(c.window, first);
        WriteArtefact(first, "state-colours-first.png");
        c.window.HideWindow();
        SettleAndDispatch();
    }

    const std::string file = StateFile("Colours");
    // A second, independent parser reads the file, so a mistake shared by the program's own writer
    // and reader would still show.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET), xmlFreeDoc);
    ASSERT_NE(document, nullptr) << "the reference parser reads the file";
    EXPECT_EQ(StoredAttribute(document.get(), "Editor", "color"), "FF0000FF");
    EXPECT_EQ(StoredAttribute(document.get(), "Plain", "color"), "00FF00FF");
    EXPECT_EQ(StoredAttribute(document.get(), "Swatch", "color"), "FF000080");

    // The same window again: the editor that keeps its children's state and the button
    // come back, the other editor writes its colour but does not read it.
    ColourWindow again(&style);
    again.window.Open(YPoint{500, 400});
    SettleAndDispatch();
    EXPECT_EQ(Hex(again.editor.GetColor()), "FF0000FF");
    EXPECT_EQ(Ascii(again.editor.GetHexEdit()->GetText()), "FF0000FF");
    EXPECT_EQ(again.editor.GetField()->GetMode(), 1);
    EXPECT_EQ(again.editor.GetField()->saturation, 255);
    // White although the file holds green: the stored colour was not taken.
    EXPECT_EQ(Hex(again.plain.GetColor()), "FFFFFFFF");
    EXPECT_EQ(Hex(again.swatch.GetColor()), "FF000080");
    // Green is set by hand because the restore left this editor white; otherwise the screenshots
    // could not match.
    again.plain.SetColor(YValueHolder<YColor>(YColor::FromRGBA(0, 255, 0, 255)));
    again.plain.GetChild(3)->SetFocus(); // where the clicks left the focus
    backend->MouseMove(YPoint{1, 1});
    SettleAndDispatch();
    YBitmap second;
    LiveTest::ExpectShownWhole(again.window);
    Shot(again.window, second);
    WriteArtefact(second, "state-colours-second.png");
    // A result of -1, for screenshots of different sizes, fails here too.
    EXPECT_EQ(DifferingPixels(first, second), 0);
    again.window.Flags().SetAutoSaveState(false);
}

TEST_F(StateTest, AColourButtonReadsSixAndEightDigitColours)
{
    YControl parent(nullptr, "p");
    YColorButton button(&parent, "b", YValueHolder<YColor>(YColor::FromRGBA(1, 2, 3, 4)));
    // The rows build on each other, as one button runs through them all: the row without an
    // attribute expects the "FF000080" left by the row before. Six digits get full alpha, and "#"
    // without digits gives opaque black.
    const struct
    {
        const char* stored; // null: no attribute
        const char* colour;
    } cases[] = {
        {"FF0000", "FF0000FF"}, {"FF000080", "FF000080"}, {nullptr, "FF000080"}, {"#", "000000FF"}};
    for (const auto& c : cases)
    {
        YXMLItem element("b");
        if (c.stored != nullptr)
            element.SetAttribute("color", YString::FromAnsi(c.stored));
        button.RestoreState(element);
        EXPECT_EQ(Hex(button.GetColor()), c.colour) << (c.stored != nullptr ? c.stored : "none");
        YXMLItem stored("b");
        EXPECT_TRUE(button.StoreState(stored));
        // The colour is written back with eight digits even when six were read, and as the sole
        // attribute.
        EXPECT_EQ(AttributesOf(stored), std::string("color=") + c.colour);
    }
}

} // namespace
