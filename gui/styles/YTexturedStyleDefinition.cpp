/*
 * Reads the textured style's XML resources into the images, colours and sizes that the drawing
 * methods use. LoadDefinition drives it: the base class loads first, then each element is read,
 * and the sizes of most elements' normal images raise the minimal and default sizes of their
 * control types. Check boxes take no part in that raising, and the knob's size is set outright.
 * FillBorderTable runs last, because it copies borders out of elements that must already be read;
 * GetBorderRecord then answers from that copy.
 */
#include <cmath>

#include "foundation/YDebugLog.h"
#include "gui/drawing/YRenderer.h"
#include "gui/styles/YStyleReading.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YResourceTable.h"
#include "services/YXMLItem.h"

namespace
{
int32_t Larger(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

// An angle or ratio: a number that is not finite takes the default.
double ReadFinite(const YXMLItem& item, const char* name, double defaultValue)
{
    // The test comes after the read, so a NaN or an infinity in the definition is replaced as well
    // and cannot reach the sines and cosines of DrawRotating.
    double value = YStyleReadNumber(item, YString::FromLiteral(name), defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}
} // namespace

// Makes a control type at least as large as the element's normal image. Sizes only grow, width and
// height separately: a minimal size of 20 x 10 and an image of 16 x 24 give 20 x 24. Several
// elements may therefore raise the same type in any order. The other states' images do not count,
// and controlType indexes both arrays unchecked, so it must be a real type, never the -1 of the
// window frame.
void YTexturedStyle::RaiseControlSizes(const YStyleElement& element, int32_t controlType)
{
    const YStyleImage& image = element.images[YStyleStateNormal];
    const int32_t width = image.RequestedWidth();
    const int32_t height = image.RequestedHeight();
    YSize& minimal = m_minimalControlSizes[controlType];
    YSize& given = m_defaultControlSizes[controlType];
    minimal.width = Larger(minimal.width, width);
    minimal.height = Larger(minimal.height, height);
    given.width = Larger(given.width, width);
    given.height = Larger(given.height, height);
}

// Shared by the rotator and the knob. The three images are optional here, and one that the item
// lacks leaves its element untouched, whereas the angle and the ratio are assigned on every call.
void YTexturedStyle::ReadRotating(const YXMLItem& item, YStyleElementTriple& images,
                                  double& baseAngle, double& selectorRatio)
{
    if (const YXMLItem* image = item.FindSubItem("image"))
        images.image.Read(*image, *this);
    if (const YXMLItem* selector = item.FindSubItem("selector"))
        images.selector.Read(*selector, *this);
    if (const YXMLItem* valueButton = item.FindSubItem("valuebutton"))
        images.valueButton.Read(*valueButton, *this);
    // In radians, since DrawRotating combines it with Pi: it is half of the gap left open at the
    // bottom of the turn.
    baseAngle = ReadFinite(item, "baseangle", DefaultBaseAngle);
    selectorRatio = ReadFinite(item, "selectorratio", DefaultSelectorRatio);
}

// Loads everything the style draws with, and can be called again when settings change. The order
// matters in three places: the base class before the sizes are raised, the check box before the
// radio button that may copy it, and FillBorderTable after all elements.
void YTexturedStyle::LoadDefinition(YWindows* manager)
{
    YBaseStyle::LoadDefinition(manager);
    // Created on the first load only; a later load keeps the renderer already set, and then does
    // not set its owner again either.
    if (GetRenderer() == nullptr)
    {
        auto* renderer = new YRenderer_YBitmap(this);
        SetRenderer(renderer);
        renderer->SetOwner(manager);
    }
    YXMLItem& root = GetResources();

    const struct
    {
        const char* name;
        YStyleFrameElement* frame;
        int32_t type;
    } frames[] = {
        {"window", &windowFrame, -1},
        {"panel", &panelFrame, YControlTypePanel},
        {"control", &controlFrame, YControlTypeControl},
        {"edit", &editFrame, YControlTypeEdit},
        {"menu", &menuFrame, YControlTypeMenu},
    };
    for (const auto& f : frames)
    {
        f.frame->Read(*root.GetRequiredSubItem(YString::FromLiteral(f.name)), *this);
        // A window's size is its contents', whatever its frame looks like.
        if (f.type >= 0)
            RaiseControlSizes(f.frame->image, f.type);
    }
    // From here on the normal image also sets the lower limit for the control's size, so changing
    // an image in a style can change the layout of windows that use it.
    button.Read(*root.GetRequiredSubItem("button"), *this);
    RaiseControlSizes(button.image, YControlTypeButton);
    captionButton.Read(*root.GetRequiredSubItem("captionbutton"), *this);
    RaiseControlSizes(captionButton.image, YControlTypeCaptionButton);

    auto readQuad = [this](const YXMLItem& item, YStyleElementQuad& quad)
    {
        quad.image.Read(*item.GetRequiredSubItem("image"), *this);
        quad.on.Read(*item.GetRequiredSubItem("on"), *this);
        quad.off.Read(*item.GetRequiredSubItem("off"), *this);
        quad.grayed.Read(*item.GetRequiredSubItem("grayed"), *this);
    };
    readQuad(*root.GetRequiredSubItem("checkbox"), checkBoxImages);
    // A style without radio button images shows the check box ones. They are copied, so this has
    // to follow the reading of the check box, and DrawCheckBox needs no fallback of its own.
    if (const YXMLItem* radio = root.FindSubItem("radiobutton"))
        readQuad(*radio, radioButtonImages);
    else
    {
        radioButtonImages.image = checkBoxImages.image;
        radioButtonImages.on = checkBoxImages.on;
        radioButtonImages.off = checkBoxImages.off;
        radioButtonImages.grayed = checkBoxImages.grayed;
    }

    tracker.Read(*root.GetRequiredSubItem("tracker"), *this);
    RaiseControlSizes(tracker.image, YControlTypeTracker);
    progressBar.Read(*root.GetRequiredSubItem("progressbar"), *this);
    RaiseControlSizes(progressBar.image, YControlTypeProgressBar);

    // The rotator and the knob are read in separate guarded steps, each with its own label. The
    // lambdas work on members and on root directly, so whatever was read before a step ended early
    // stays in place.
    YRunGuarded("Load rotator",
                [&]
                {
                    ReadRotating(*root.GetRequiredSubItem("rotator"), rotatorImages,
                                 rotatorBaseAngle, rotatorSelectorRatio);
                });
    YRunGuarded("Load knob",
                [&]
                {
                    ReadRotating(*root.GetRequiredSubItem("knob"), knobImages, knobBaseAngle,
                                 knobSelectorRatio);
                    // The knob is as large as its value button's first bitmap,
                    // whatever the base definition said.
                    const YImageEntryList& layers =
                        knobImages.valueButton.images[YStyleStateNormal].layers;
                    YSize size;
                    // The width is taken from the bitmap without a scale factor, while the height
                    // follows GetResizeY. DrawRotating matches this: it draws the knob's image at
                    // the bitmap's own width but at the control's height.
                    if (!layers.IsEmpty())
                    {
                        size.width = YStyleBounds::HoldLength(layers[0]->bitmap.GetWidth());
                        size.height =
                            YStyleBounds::ScaleLength(layers[0]->bitmap.GetHeight(), GetResizeY());
                    }
                    // Assigned, not raised through RaiseControlSizes, so the knob can also become
                    // smaller than it was before.
                    m_minimalControlSizes[YControlTypeKnob] = size;
                    m_defaultControlSizes[YControlTypeKnob] = size;
                });

    hScrollBar.Read(*root.GetRequiredSubItem("hscrollbar"), *this);
    RaiseControlSizes(hScrollBar.image, YControlTypeHScrollBar);
    vScrollBar.Read(*root.GetRequiredSubItem("vscrollbar"), *this);
    RaiseControlSizes(vScrollBar.image, YControlTypeVScrollBar);

    tabSet.Read(*root.GetRequiredSubItem("tabset"), *this);
    // The bar and its items both count, so the type ends up with the larger of each dimension: a
    // 10 x 24 bar and 40 x 20 items ask for at least 40 x 24. The menu bar below works the same
    // way.
    RaiseControlSizes(tabSet.image, YControlTypeTabSet);
    RaiseControlSizes(tabSet.item, YControlTypeTabSet);
    menuBar.Read(*root.GetRequiredSubItem("menubar"), *this);
    RaiseControlSizes(menuBar.image, YControlTypeMenuBar);
    RaiseControlSizes(menuBar.item, YControlTypeMenuBar);

    const YXMLItem& checkIcons = *root.GetRequiredSubItem("controlcheckbox");
    LoadResourceBitmap(checkIconOn, checkIcons.GetRequiredAttribute("iconon"), false);
    LoadResourceBitmap(checkIconOff, checkIcons.GetRequiredAttribute("iconoff"), false);
    LoadResourceBitmap(checkIconGrayed, checkIcons.GetRequiredAttribute("icongrayed"), false);
    checkIconAlpha = uint8_t(YStyleReadInteger(checkIcons, "alpha", 255));

    const YXMLItem& list = *root.GetRequiredSubItem("listcontrol");
    // In both pairs first is the selector and second the selected item; DrawListItem relies on
    // this order.
    listItems.first.Read(*list.GetRequiredSubItem("selector"), *this);
    listItems.second.Read(*list.GetRequiredSubItem("selecteditem"), *this);
    const YXMLItem& menu = *root.GetRequiredSubItem("menu");
    // The same "menu" item that supplied the menu's frame above also holds the images of its
    // entries.
    menuItems.first.Read(*menu.GetRequiredSubItem("selector"), *this);
    menuItems.second.Read(*menu.GetRequiredSubItem("selecteditem"), *this);

    const YXMLItem& tree = *root.GetRequiredSubItem("treecontrol");
    treeLineColor = YColor::FromText(tree.GetAttribute("linecolor", "000000A0"));
    treeFillColor = YColor::FromText(tree.GetAttribute("fillcolor", "C0C0C0C0"));
    treeCrossOffset = YStyleReadLength(tree, "parentcrossoffset", 3);

    const YXMLItem& splitter = *root.GetRequiredSubItem("splitter");
    // First is the vertical image and second the horizontal one, the order by which DrawSplitter
    // chooses.
    splitterImages.first.Read(*splitter.GetRequiredSubItem("vimage"), *this);
    splitterImages.second.Read(*splitter.GetRequiredSubItem("himage"), *this);

    // Has to stay behind every Read above, as the table holds copies of the borders and offsets,
    // not references to the elements.
    FillBorderTable();
}

// Rebuilds the border and content offset record of every control type from the elements just
// loaded.
void YTexturedStyle::FillBorderTable()
{
    // Indexed by control type, so the rows must keep the order of the YControlType constants.
    // Types without a frame of their own borrow one: the switcher uses the edit's, the list box
    // and the tree the plain control's. A null row, including one left out at the end, gives an
    // empty record.
    const YStyleElement* elements[YControlTypeCount] = {
        nullptr,                  // empty
        nullptr,                  // nobackground
        &windowFrame.image,       // window
        &panelFrame.image,        // panel
        &controlFrame.image,      // control
        nullptr,                  // static
        &button.image,            // button
        &captionButton.image,     // captionbutton
        &radioButtonImages.image, // checkbox
        &tracker.image,           // tracker
        &rotatorImages.image,     // rotator
        &knobImages.image,        // knob
        &hScrollBar.image,        // hscrollbar
        &vScrollBar.image,        // vscrollbar
        &editFrame.image,         // edit
        &editFrame.image,         // switcher
        &progressBar.image,       // progressbar
        &controlFrame.image,      // listbox
        &controlFrame.image,      // treecontrol
        &tabSet.image,            // tabset
        &menuFrame.image,         // menu
        &menuBar.image,           // menubar
    };
    for (int32_t type = 0; type < YControlTypeCount; ++type)
    {
        const YStyleElement* element = elements[type];
        m_borders[type] = element == nullptr
                              ? ControlBorder{}
                              : ControlBorder{element->borderX, element->borderY,
                                              element->contentOffsetX, element->contentOffsetY};
    }
}

// Gives the record by reference, and an empty one for a type outside the table, so callers need no
// range check. The reference points into the table and shows new values after the next load.
const YTexturedStyle::ControlBorder& YTexturedStyle::GetBorderRecord(int32_t controlType) const
{
    static const ControlBorder none;
    return controlType >= 0 && controlType < YControlTypeCount ? m_borders[controlType] : none;
}
