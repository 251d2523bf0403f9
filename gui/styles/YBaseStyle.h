#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YContentMeasuring.h"
#include "foundation/YSize.h"
#include "gui/YStyle.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YCursor.h"

class YModule;
class YResourceTable;
class YStream;
class YXMLItem;

// A style that holds a loaded definition: the standard cursors, fonts, icons,
// bitmaps and colours, the named sizes, the state opacities, the control sizes
// and content rendering per control type, and the resources they came from.
// It answers every metric and colour question from them; what a control type's
// border and caption are, and all drawing, is a derived style's.
//
// Numbers outside their enumeration get the neutral answer: the style's 1 x 1
// transparent bitmap for icons and bitmaps, the "normal" font, the "arrow"
// cursor, the "text" colour and size 0; a control type outside the 22 has no
// minimal or default size.
class YBaseStyle : public YStyle, public YContentStyle
{
public:
    // The state opacities, in the order the colours apply them.
    enum StateAlpha : int32_t
    {
        DisabledAlpha,
        FocusedAlpha,
        HighlightedAlpha,
        ClickedAlpha,
    };

    // What a control type's contents look like: invert 1 draws them inverted,
    // 0 not, anything else as the nearest enclosing control whose type says 0
    // or 1 (not inverted when none does).
    struct ContentRendering
    {
        int8_t invert = -1;
        uint8_t textShadowAlpha = 100;
    };

    // The scale factors a definition or the user's settings may give: others
    // are held to the range, and a factor that is no number (or 0) is 1.
    static constexpr double MinimalResize = 0.5;
    static constexpr double MaximalResize = 4.0;
    // Every size a definition gives is held to -MaximalSize ... MaximalSize,
    // as read and once scaled.
    static constexpr int32_t MaximalSize = 16384;
    // Icons and bitmaps are scaled only up to this size a side; a larger
    // result keeps the picture as it is.
    static constexpr int32_t MaximalScaledPicture = 4096;
    // How often a font size the font refuses is tried again, 0.9 times as
    // large each time; then the font keeps the size it had.
    static constexpr int32_t FontSizeRetries = 24;
    // The most pixels the pictures one definition loads may have together:
    // any number of pictures may name one resource, and each holds its own
    // copy, so a small file could otherwise ask for any amount of memory.
    static constexpr int64_t MaximalDefinitionPixels = int64_t(1) << 26;
    // The largest style file that is read: a rich style's pictures take a few megabytes. A
    // larger file is refused unread, like one that is no regular file.
    static constexpr int64_t MaximalStyleFileSize = int64_t(64) << 20;

    YBaseStyle();
    ~YBaseStyle() override;

    // Reads a style resource stream into new resources; they replace the old
    // ones only when the whole stream was read, so that a failure (passed on)
    // leaves the style as it was. The loaded values change with the next
    // LoadDefinition.
    void LoadBinary(YStream& stream) override;
    // LoadBinary of a style file, which must be a regular file of at most
    // MaximalStyleFileSize bytes (else the file stream's open error).
    void LoadStyleFile(const YString& path);
    // Writes the resources with every change made to their description since
    // they were read; throws "Style resources have not been loaded." without.
    void SaveBinary(YStream& stream) override;
    // Puts the user's main colours and scale factors into the root of the
    // loaded definition, for the next LoadDefinition to read; a factor the
    // settings lack becomes 1.
    void LoadSettings(YXMLItem& settings) override;
    // Writes the definition's main colours and the factors in use.
    void StoreSettings(YXMLItem& settings) override;

    // Reads the definition of the resources (the installed one when there
    // are none yet) into the style: main colours, scale factors, control
    // sizes, named sizes, icons, bitmaps, fonts, cursors, colours and content
    // rendering, in that order. A missing required item, cursor or font file,
    // or a picture or font that cannot be read, ends it with an exception;
    // what was read until then stays. Missing "colors" and "contentrendering"
    // elements are added to the description, empty.
    void LoadDefinition(YWindows* manager) override;
    // Loads the resource of that name (ignoring case) into the bitmap, a
    // 1 x 1 transparent picture when there is none. With scale, factors below
    // 1 or from 1.5 up stretch it by ResizeX and ResizeY. A picture that takes
    // the pictures of the definition beyond MaximalDefinitionPixels is freed
    // and refused with "The style's pictures are too large.".
    void LoadResourceBitmap(YBitmap& bitmap, const YString& name, bool scale);
    // A control type's entry from its element: "invert" (-1 when absent) and
    // "textshadowalpha" (100), each its low 8 bits.
    static void ReadContentRendering(ContentRendering& entry, const YXMLItem& item);

    // The resources; throws "Style resources have not been loaded." before any
    // were read.
    YResourceTable& GetResources();
    // Loads the installed definition: the resource "ystyle" of the module of
    // the GUI manager (the module set below before the style has a manager),
    // else the first "ystyle.yrf" found beside the module's
    // file, in the user's data folder and in the shared data folder (never in
    // the process's working directory). Throws "No style definition has been
    // found." when there is none; a file that exists but cannot be read
    // throws what reading it threw.
    void LoadInstalledResources();
    // Whether LoadInstalledResources has a definition to read (which may still
    // be damaged).
    bool HasInstalledResources();
    // The module whose installed definition the style finds before a GUI
    // manager loads it (settings are read first); none unless set.
    void SetModule(YModule* module) noexcept { m_module = module; }
    // The factor held to MinimalResize ... MaximalResize; NaN and 0 give 1.
    static double HoldResize(double factor);

    YBitmap* GetIcon(int32_t id, YControl* control, YDrawState state) override;
    YBitmap* GetBitmap(int32_t id, YControl* control, YDrawState state) override;
    YFont* GetFont(int32_t id, YControl* control, YDrawState state) override;
    YCursor* GetCursor(int32_t id) override;
    // The colour with its alpha times the opacities of the state (the
    // disabled one unless enabled), then for a control whose contents show
    // inverted the value turned over (255 - value) for the text-like colours;
    // "red", "green" and "blue" always take two thirds of their value plus a
    // third of the (inverted) text colour's value. Without a control the
    // colour as defined.
    YColor GetColor(int32_t id, YControl* control, YDrawState state) override;
    int32_t GetSize(int32_t id) override;
    uint8_t GetTextShadowAlpha(YControl* control) override;

    void GetCaptionHeight(YControl* control, YRectangle& rectangle) override;
    int32_t AddBorder(YControl* control, bool vertical, int32_t size) override;
    int32_t RemoveBorder(YControl* control, bool vertical, int32_t size) override;
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override;
    bool HitTest(YControl* control, int32_t x, int32_t y) override;
    bool IsInCaption(YControl* control, int32_t x, int32_t y) override;
    // The type's minimal size less both frame borders (it may come out
    // negative).
    void GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height) override;
    // The larger of the type's default and minimal size.
    void GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height) override;
    void GetNonClientSize(YControl* control, int32_t& width, int32_t& height) override;
    YButton* GetSpecialCaptionButton(YCaptionButton* button) override;
    int32_t ScaleX(int32_t value) override;
    int32_t ScaleY(int32_t value) override;
    void ClientToWindowSize(YControl* control, int32_t clientWidth, int32_t clientHeight,
                            int32_t& width, int32_t& height, uint8_t borderKind) override;
    // The control's content-inverted flag from its type's and its ancestors'
    // invert settings.
    void UpdateControl(YControl* control) override;
    int32_t PreviewEvent(YControl* control, const YControlEvent& event) override;
    void ReleaseControl(YControl* control) override;

    // The caption's height for a control type with that caption type.
    virtual int32_t GetCaptionSize(int32_t controlType, int32_t captionType, bool windowFrame) = 0;
    // The width and height of a control type's border of the kind.
    virtual void GetControlBorder(int32_t controlType, uint8_t borderKind, int32_t& width,
                                  int32_t& height) = 0;

    // YContentStyle: what measuring a content reads.
    const YContentFont& GetFont(int32_t number) const override;
    int32_t GetSize(int32_t index) const override;
    const YContentBitmap* GetStdIcon(int32_t number) const override;
    const YContentBitmap* GetStdBitmap(int32_t number) const override;

    double GetResizeX() const noexcept { return m_resizeX; }
    double GetResizeY() const noexcept { return m_resizeY; }
    // Main colour 0 to 3 as the definition gave it.
    YColor GetMainColor(int32_t index) const noexcept;
    // The style's own variable of main colour 0 to 3 (an index outside is held to them),
    // which the configuration window edits in place.
    YColor* GetMainColorVariable(int32_t index) noexcept
    {
        return &m_mainColors[index < 0 ? 0 : index > 3 ? 3 : index];
    }
    // The configuration window of the main colours and the definition files, modal over
    // the current owner; then hears true when it changed the style.
    void ShowConfigurationDialog(YControl* parent,
                                 std::function<void(bool changed)> then) override;

protected:
    // An icon or bitmap as a content measures it.
    class ContentBitmap : public YContentBitmap
    {
    public:
        const YBitmap* bitmap = nullptr;
        int32_t GetWidth() const override { return bitmap->GetWidth(); }
        int32_t GetHeight() const override { return bitmap->GetHeight(); }
    };

    // The border of the kind: the window borders for a control with a window
    // frame, else the control type's.
    void GetBorder(YControl* control, uint8_t borderKind, int32_t& width, int32_t& height);
    // The size the control shows at: the collapsed size, per dimension, when
    // it is collapsed and that dimension is set.
    static YSize CurrentSize(const YControl* control);
    static int32_t Scale(int32_t value, double factor);
    // The factor of the state's opacities: 1 when enabled (the disabled one
    // else), times the focused, highlighted and clicked ones that apply.
    float StateFactor(YDrawState state) const;

    YCursor m_cursors[YStdCursorCount];
    // The font files the fonts read from memory; a font keeps its copy, since
    // the resources may be replaced while it is loaded.
    std::vector<uint8_t> m_fontFiles[YStdFontCount];
    YFont m_fonts[YStdFontCount];
    YBitmap m_icons[YStdIconCount];
    YBitmap m_bitmaps[YStdBitmapCount];
    YColor m_colors[YStdColorCount] = {};
    int32_t m_sizes[YStyleSizeCount] = {};
    float m_stateAlphas[4] = {1, 1, 1, 1};
    std::unique_ptr<YResourceTable> m_resources;
    YModule* m_module = nullptr;
    YColor m_mainColors[4] = {};
    double m_resizeX = 1.0;
    double m_resizeY = 1.0;
    YSize m_defaultControlSizes[YControlTypeCount] = {};
    YSize m_minimalControlSizes[YControlTypeCount] = {};
    ContentRendering m_contentRendering[YControlTypeCount];
    // The answer for an icon or bitmap number outside the enumeration.
    YBitmap m_neutralBitmap;

private:
    // The module whose built-in style is the installed one.
    YModule* InstalledModule() const;
    void LoadControlSizes(YXMLItem& root);
    void LoadNamedSizes(YXMLItem& root);
    void LoadPictures(YXMLItem& root, const char* invertName, const char* prefix,
                      const YNameTable& names, YBitmap* pictures);
    void LoadFont(int32_t index, const YXMLItem& element, double scale);
    void LoadCursors();
    void LoadColors(YXMLItem& root);
    // Adds the picture to the pixels the definition has loaded; throws when
    // they are beyond MaximalDefinitionPixels.
    void CountDefinitionPixels(const YBitmap& picture);

    ContentBitmap m_contentIcons[YStdIconCount];
    ContentBitmap m_contentBitmaps[YStdBitmapCount];
    // The pixels of the pictures the last LoadDefinition loaded so far.
    int64_t m_definitionPixels = 0;
};
