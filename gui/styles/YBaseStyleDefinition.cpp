/*
 * Turns a style resource's XML description and its embedded resources into the values a style
 * answers with. LoadDefinition drives the rest: it reads the scale factors first, because the
 * sizes, pictures and fonts read after them are all multiplied by them. Text attributes pass
 * through the small readers at the top, which supply defaults and hold sizes to their range.
 * Icons, bitmaps and cursors share one running pixel count, which is reset at the start of a load
 * and ends it with an exception when it grows too large. Members are filled in place as the load
 * goes on, so the order of the steps matters.
 */
#include <cmath>
#include <cstdint>

#include "foundation/YException.h"
#include "foundation/YNameTable.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/styles/YBaseStyle.h"
#include "services/YResourceTable.h"
#include "services/YXMLItem.h"

namespace
{
// The colours of control contents, beside the eight named ones; each is the
// "text" colour unless "colors" gives it.
const char* const s_contentColorNames[] = {"control", "controlitem", "info", "shortcut"};
// In the order of StateAlpha, since LoadColors stores the value of entry i as m_stateAlphas[i].
const char* const s_stateAlphaNames[] = {"disabledalpha", "focusedalpha", "highlightedalpha",
                                         "clickedalpha"};

// The default travels as text through the same conversion as a given attribute, so both cases end
// in one path.
int64_t ReadInteger(const YXMLItem& item, const YString& name, int64_t defaultValue)
{
    return YStringConversion::StringToInteger(
        item.GetAttribute(name, YString::FromInteger(defaultValue)));
}

double ReadNumber(const YXMLItem& item, const YString& name, double defaultValue)
{
    return YStringConversion::ToDouble(
        item.GetAttribute(name, YString::FromDouble(defaultValue, 6)));
}

// Compares in 64 bits before narrowing, so a huge number in a definition ends at the limit instead
// of wrapping: 20000 gives 16384.
int32_t HoldSize(int64_t value)
{
    if (value < -YBaseStyle::MaximalSize)
        return -YBaseStyle::MaximalSize;
    return static_cast<int32_t>(value > YBaseStyle::MaximalSize ? YBaseStyle::MaximalSize : value);
}

int32_t ReadSize(const YXMLItem& item, const YString& name, int32_t defaultValue)
{
    return HoldSize(ReadInteger(item, name, defaultValue));
}

// Cuts toward zero rather than rounding: 13 at a factor of 1.5 is 19.5 and gives 19, and -13 gives
// -19. The product is held to the size limit again, so 10000 at 2.0 gives 16384.
int32_t ScaledSize(int32_t value, double factor)
{
    return HoldSize(static_cast<int64_t>(std::trunc(value * factor)));
}

int32_t Larger(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

YString Joined(const char* prefix, const YString& name)
{
    return YString::Concat(YString::FromLiteral(prefix), name);
}

// Blue, green and red turned over, alpha kept; an indexed picture's palette.
void InvertColors(YBitmap& bitmap)
{
    // An indexed picture's pixels are palette numbers, so turning those over would pick other
    // entries; the 256 palette colours are changed instead.
    if (bitmap.IsIndexed())
    {
        YColor* palette = bitmap.GetPalette();
        for (int32_t i = 0; i < 256; ++i)
            palette[i] = palette[i].Inverted();
        return;
    }
    YColor* pixels = bitmap.GetPixels();
    if (pixels == nullptr)
        return;
    // The product is taken in 64 bits, so a large picture cannot overflow it.
    int64_t count = int64_t(bitmap.GetWidth()) * bitmap.GetHeight();
    for (int64_t i = 0; i < count; ++i)
        pixels[i] = pixels[i].Inverted();
    // The pixels were changed in place, so a system bitmap made from the earlier ones must not be
    // kept.
    bitmap.ReleaseSystemBitmap();
}

// The sizes of the named sizes that scale with the horizontal and the vertical
// factor; the others are used as read.
const int32_t s_horizontalSizes[] = {YStyleSizeXSpaceInContent, YStyleSizeXBorderInContent,
                                     YStyleSizeMaxStdIconSizeX, YStyleSizeMaxStdBitmapSizeX,
                                     YStyleSizeVSplitterSize,   YStyleSizeWindowBorderSizeX};
// A named size belongs in at most one of the two lists; LoadNamedSizes walks both and would scale
// a size listed twice two times.
const int32_t s_verticalSizes[] = {YStyleSizeDefaultListBoxItemHeight,
                                   YStyleSizeDefaultTreeItemHeight, YStyleSizeMaxStdIconSizeY,
                                   YStyleSizeMaxStdBitmapSizeY, YStyleSizeHSplitterSize};
} // namespace

void YBaseStyle::LoadDefinition(YWindows* manager)
{
    // Comes first because LoadInstalledResources looks for the definition in the module of the GUI
    // manager.
    YStyle::LoadDefinition(manager);
    if (m_resources == nullptr)
        LoadInstalledResources();
    YXMLItem& root = GetResources();
    // Starts the count anew, so that loading a definition again does not add to the pictures of
    // the previous load.
    m_definitionPixels = 0;

    for (int32_t i = 0; i < 4; ++i)
        m_mainColors[i] = YColor::FromText(
            root.GetAttribute(YString::Concat("maincolor", YString::FromInteger(i)), "FFFFFFFF"));
    // The value is not used here; the call makes a definition without the attribute fail before
    // the factors or sizes are replaced.
    root.GetRequiredAttribute("iconcolor");
    m_resizeX = HoldResize(ReadNumber(root, "ResizeX", 1.0));
    m_resizeY = HoldResize(ReadNumber(root, "ResizeY", 1.0));

    // Must run before LoadNamedSizes, which raises the check box entries this fills in.
    LoadControlSizes(root);
    LoadNamedSizes(root);
    LoadPictures(root, "inverticons", "icon", YStdIconNames, m_icons);
    LoadPictures(root, "invertbitmaps", "bitmap", YStdBitmapNames, m_bitmaps);

    YXMLItem* fonts = root.GetRequiredSubItem("fonts");
    for (int32_t i = 0; i < YStdFontCount; ++i)
    {
        const YXMLItem* element;
        double scale = 1.0;
        // "large4" may be absent: "large3" then stands in at three times its size, so a height of
        // 20 there becomes 60 before ResizeY is applied.
        if (i == YStdFontLarge4 && fonts->FindSubItem("large4") == nullptr)
        {
            element = fonts->GetRequiredSubItem("large3");
            scale = 3.0;
        }
        else
            element = fonts->GetRequiredSubItem(YStdFontNames.Text(i));
        LoadFont(i, *element, scale);
    }

    LoadCursors();
    LoadColors(root);

    // An element added empty yields the defaults of ReadContentRendering, so types a definition
    // leaves out are still reset on a reload.
    YXMLItem* rendering = root.GetOrAddSubItem("contentrendering");
    for (int32_t type = 0; type < YControlTypeCount; ++type)
        ReadContentRendering(m_contentRendering[type],
                             *rendering->GetOrAddSubItem(YControlTypeNames.Text(type)));
}

void YBaseStyle::LoadControlSizes(YXMLItem& root)
{
    const YXMLItem& given = *root.GetRequiredSubItem("defaultcontrolsizes");
    const YXMLItem& minimal = *root.GetRequiredSubItem("minimalcontrolsizes");
    // The types before the panel have no entries in the definition and get a size of zero.
    for (int32_t type = YControlTypeEmpty; type < YControlTypePanel; ++type)
        m_defaultControlSizes[type] = m_minimalControlSizes[type] = YSize{};
    // The general values: of "defaultcontrolsizes" for the minimal sizes a type
    // lacks, of "minimalcontrolsizes" for its default sizes.
    int32_t dx = ReadSize(given, "x", 12);
    int32_t dy = ReadSize(given, "y", 12);
    int32_t mx = ReadSize(minimal, "x", 12);
    int32_t my = ReadSize(minimal, "y", 12);
    // Minimal sizes are read first, as they feed the defaults. With a general "x" of 20 in
    // "defaultcontrolsizes", none in "minimalcontrolsizes" and nothing for the type itself, the
    // minimal width is 20 and the default is the larger of 20 and 12, which ResizeX 1.5 makes 30.
    // The minimal size is stored unscaled.
    for (int32_t type = YControlTypePanel; type < YControlTypeCount; ++type)
    {
        YString name = YControlTypeNames.Text(type);
        YString nameX = YString::Concat(name, "x");
        YString nameY = YString::Concat(name, "y");
        YSize& least = m_minimalControlSizes[type];
        least.width = ReadSize(minimal, nameX, dx);
        least.height = ReadSize(minimal, nameY, dy);
        YSize& size = m_defaultControlSizes[type];
        size.width = ScaledSize(ReadSize(given, nameX, Larger(least.width, mx)), m_resizeX);
        size.height = ScaledSize(ReadSize(given, nameY, Larger(least.height, my)), m_resizeY);
    }
}

void YBaseStyle::LoadNamedSizes(YXMLItem& root)
{
    for (int32_t i = 0; i < YStyleSizeCount; ++i)
        m_sizes[i] = ReadSize(root, YStyleSizeNames.Text(i), 0);
    // A check box must be at least as wide as its icon. The icon size is in neither scaling list,
    // so it is compared as read with a default width that is already scaled: 12 with an icon of 16
    // becomes 16. The heights are merely kept from being negative.
    YSize& checkBox = m_defaultControlSizes[YControlTypeCheckBox];
    YSize& leastCheckBox = m_minimalControlSizes[YControlTypeCheckBox];
    int32_t iconSize = m_sizes[YStyleSizeCheckBoxIconSize];
    checkBox.width = Larger(checkBox.width, iconSize);
    leastCheckBox.width = Larger(leastCheckBox.width, iconSize);
    checkBox.height = Larger(checkBox.height, 0);
    leastCheckBox.height = Larger(leastCheckBox.height, 0);
    for (int32_t i : s_horizontalSizes)
        m_sizes[i] = ScaledSize(m_sizes[i], m_resizeX);
    for (int32_t i : s_verticalSizes)
        m_sizes[i] = ScaledSize(m_sizes[i], m_resizeY);
}

// The array must have room for names.count pictures. A resource is found by prefix and name
// joined, and the inversion works on the picture after scaling; the transparent pixel standing in
// for a missing one keeps its alpha and stays transparent.
void YBaseStyle::LoadPictures(YXMLItem& root, const char* invertName, const char* prefix,
                              const YNameTable& names, YBitmap* pictures)
{
    bool invert = ReadInteger(root, YString::FromLiteral(invertName), 0) != 0;
    for (int32_t i = 0; i < names.count; ++i)
    {
        LoadResourceBitmap(pictures[i], Joined(prefix, names.Text(i)), true);
        if (invert)
            InvertColors(pictures[i]);
    }
}

void YBaseStyle::LoadResourceBitmap(YBitmap& bitmap, const YString& name, bool scale)
{
    // FindEntry reports a missing resource as null, which is an accepted case here and leads to
    // the 1 x 1 picture.
    YResource* resource = GetResources().FindEntry(name);
    if (resource != nullptr)
        bitmap.LoadTGAFromResource(*resource, false);
    else
    {
        bitmap.Create(YSize{1, 1}, false);
        bitmap.GetPixels()[0] = YColor{};
        bitmap.ReleaseSystemBitmap();
    }
    double smaller = m_resizeX < m_resizeY ? m_resizeX : m_resizeY;
    double larger = m_resizeX > m_resizeY ? m_resizeX : m_resizeY;
    // Either factor can trigger the stretch, and then both are applied: at 1.5 by 1.2 a 16 x 16
    // icon becomes 24 x 19, while at 1.25 by 1.25 it stays 16 x 16.
    if (scale && (smaller < 1.0 || larger + 1e-50 >= 1.5))
    {
        YSize size{static_cast<int32_t>(std::trunc(bitmap.GetWidth() * m_resizeX)),
                   static_cast<int32_t>(std::trunc(bitmap.GetHeight() * m_resizeY))};
        if (size.width <= MaximalScaledPicture && size.height <= MaximalScaledPicture)
            bitmap.Resize(size);
    }
    // Counted after scaling, so the sum reflects the pixels really held. A refused picture is
    // freed before the exception goes on, so the caller's bitmap does not keep the memory.
    try
    {
        CountDefinitionPixels(bitmap);
    }
    catch (const YException&)
    {
        bitmap.Free();
        throw;
    }
}

void YBaseStyle::CountDefinitionPixels(const YBitmap& picture)
{
    // Reaching the limit exactly is allowed: four pictures of 4096 x 4096 fit and one more pixel
    // throws. A refused picture stays in the sum until the next LoadDefinition resets it.
    m_definitionPixels += int64_t(picture.GetWidth()) * picture.GetHeight();
    if (m_definitionPixels > MaximalDefinitionPixels)
        throw YException(YTranslate("The style's pictures are too large."));
}

// Tries the element's "face" items in order and takes the first installed font that loads; without
// one it reads the font file the element's "id" names. The size is set afterwards, since it
// depends on which face was chosen.
void YBaseStyle::LoadFont(int32_t index, const YXMLItem& element, double scale)
{
    YFont& font = m_fonts[index];
    double height = ReadNumber(element, "height", 12) * scale * m_resizeY;
    double width = ReadNumber(element, "width", 0) * scale * m_resizeX;
    bool loaded = false;
    for (YXMLItem* face : element.GetSubItems())
    {
        if (YStringConversion::CompareNoCase(face->GetName(), 0, "face", 0, YCompareWhole) != 0)
            continue;
        YString name = face->GetAttribute("name", YString());
        if (name.IsEmpty())
            continue;
        // The installed fonts are scanned when a face is first tried (and again
        // after a module released them).
        YFont::ReScanSystemFonts();
        try
        {
            font.LoadSystemFont(name, ReadInteger(*face, "bold", 0) != 0,
                                ReadInteger(*face, "italic", 0) != 0, false);
        }
        catch (const YException&)
        {
            // A face that is not installed or cannot be loaded is no error; the next one is tried.
            continue;
        }
        // Cleared only after the system font has loaded, because until then the font may still be
        // reading the old file from this memory.
        m_fontFiles[index].clear();
        // A face may replace the element's height or width, separately; the replacement is scaled
        // in the same way.
        if (face->HasAttribute("height"))
            height = ReadNumber(*face, "height", 0) * scale * m_resizeY;
        if (face->HasAttribute("width"))
            width = ReadNumber(*face, "width", 0) * scale * m_resizeX;
        loaded = true;
        break;
    }
    if (!loaded)
    {
        YResource* resource = GetResources().Find(element.GetRequiredAttribute("id"));
        if (resource->compressed != 0)
            throw YException(
                YTranslate("Attempt to attach compressed resource using memory-stream."));
        // GetCurrentData points at the stream's position, so it must stand at the start for the
        // copy of GetSize bytes to cover the whole file.
        resource->data.Seek(0, YSeekFromStart);
        const uint8_t* start = resource->data.GetCurrentData();
        std::vector<uint8_t> bytes(start, start + resource->data.GetSize());
        // The font goes on reading this buffer. Moving the vector into m_fontFiles hands the
        // buffer over at the same address, whereas copying it would leave the font with freed
        // memory.
        font.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The face read the copy; the copy it read before goes only now.
        m_fontFiles[index] = std::move(bytes);
        font.SetStyle(ReadInteger(element, "bold", 0) != 0, ReadInteger(element, "italic", 0) != 0);
    }
    // A size the font refuses is tried smaller a bounded number of times (a
    // width alone could keep the request up forever); then the font keeps the
    // size it had.
    double previousHeight = font.Height;
    double previousWidth = font.Width;
    bool sized = false;
    // At most 25 tries, ending sooner once both measures are below 1. A height of 100 is last
    // tried at about 8; a height of 12 with no width ends after 24 tries, when it has shrunk to
    // about 0.96.
    for (int32_t attempt = 0; attempt <= FontSizeRetries && (height >= 1 || width >= 1); ++attempt)
    {
        try
        {
            font.SetSize(height, width);
            sized = true;
            break;
        }
        catch (const YException&)
        {
            height *= 0.9;
            width *= 0.9;
        }
    }
    // With both earlier measures below 1 there is no size to go back to.
    if (!sized && (previousHeight >= 1 || previousWidth >= 1))
    {
        try
        {
            font.SetSize(previousHeight, previousWidth);
        }
        catch (const YException&)
        {
            // The face refuses its old size too: it stays unsized.
        }
    }
    font.CharSpacing = ReadSize(element, "spacebetweenchars", 0);
}

void YBaseStyle::LoadCursors()
{
    for (int32_t i = 0; i < YStdCursorCount; ++i)
    {
        YResource* resource = GetResources().Find(Joined("cursor", YStdCursorNames.Text(i)));
        const YXMLItem& element = *resource->element;
        int64_t hotX = ReadInteger(element, "hotx", 0);
        int64_t hotY = ReadInteger(element, "hoty", 0);
        int64_t minimalAlpha = ReadInteger(element, "minalpha", 50);
        // The new image is loaded and counted before the cursor is touched, so an exception frees
        // it and leaves the cursor with its old image.
        auto image = std::make_unique<YBitmap>();
        image->LoadTGAFromResource(*resource, true);
        CountDefinitionPixels(*image);
        YCursor& cursor = m_cursors[i];
        // The native cursor made from the old image goes with it, so the next
        // showing builds it from the new one.
        cursor.attachments.Remove(YCursor::Tag);
        // The cursor owns its image through a plain pointer, so the old one is deleted before
        // release() hands over the new one.
        delete cursor.image;
        cursor.image = image.release();
        // Holds the hot spot inside the image: with a width of 32, 40 gives 31 and -3 gives 0. An
        // empty image gives 0.
        auto within = [](int64_t value, int32_t length)
        {
            return static_cast<int16_t>(value < 0 || length < 1 ? 0
                                        : value >= length       ? length - 1
                                                                : value);
        };
        cursor.hotSpotX = within(hotX, cursor.image->GetWidth());
        cursor.hotSpotY = within(hotY, cursor.image->GetHeight());
        cursor.alphaThreshold = static_cast<uint8_t>(minimalAlpha);
    }
}

void YBaseStyle::LoadColors(YXMLItem& root)
{
    YXMLItem* colors = root.GetOrAddSubItem("colors");
    for (int32_t i = 0; i < YStdColorNames.count; ++i)
        m_colors[i] = YColor::FromText(colors->GetRequiredAttribute(YStdColorNames.Text(i)));
    // The content colours follow the named ones in m_colors, so s_contentColorNames needs an entry
    // for each number beyond YStdColorNames.count. The named loop must have run already, as the
    // "text" colour is the fallback.
    for (int32_t i = 0; i < YStdColorCount - YStdColorNames.count; ++i)
    {
        YString name = YString::FromLiteral(s_contentColorNames[i]);
        // GetCachedAttribute returns what the HasAttribute call just found, so no other lookup on
        // this element may come between them.
        m_colors[YStdColorNames.count + i] = colors->HasAttribute(name)
                                                 ? YColor::FromText(colors->GetCachedAttribute())
                                                 : m_colors[YStdColorText];
    }
    // An absent opacity is 1, which leaves the colours unchanged in that state.
    for (int32_t i = 0; i < 4; ++i)
        m_stateAlphas[i] = static_cast<float>(
            ReadNumber(*colors, YString::FromLiteral(s_stateAlphaNames[i]), 1.0));
}

void YBaseStyle::ReadContentRendering(ContentRendering& entry, const YXMLItem& item)
{
    // The narrowing keeps the low 8 bits, so 255 reads as -1, the same as an absent attribute, and
    // 256 as 0.
    entry.invert = static_cast<int8_t>(ReadInteger(item, "invert", -1));
    entry.textShadowAlpha = static_cast<uint8_t>(ReadInteger(item, "textshadowalpha", 100));
}
