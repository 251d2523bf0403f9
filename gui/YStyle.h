#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YColor.h"
#include "foundation/YEventTarget.h"
#include "foundation/YNameTable.h"
#include "foundation/YRectangle.h"
#include "foundation/YString.h"
#include "gui/drawing/YDrawState.h"

class YAlphaMask;
class YBitmap;
class YButton;
class YCaptionButton;
class YControl;
class YCursor;
class YDrawer;
class YFont;
class YStream;
class YWindows;
class YXMLItem;
struct YControlEvent;

// The numbers of the style's standard objects; their names (the tables below) are the
// identifiers of style definitions and control XML.

// How a control is drawn and measured.
enum YControlType : int32_t
{
    YControlTypeEmpty,
    YControlTypeNoBackground,
    YControlTypeWindow,
    YControlTypePanel,
    YControlTypeControl,
    YControlTypeStatic,
    YControlTypeButton,
    YControlTypeCaptionButton,
    YControlTypeCheckBox,
    YControlTypeTracker,
    YControlTypeRotator,
    YControlTypeKnob,
    YControlTypeHScrollBar,
    YControlTypeVScrollBar,
    YControlTypeEdit,
    YControlTypeSwitcher,
    YControlTypeProgressBar,
    YControlTypeListBox,
    YControlTypeTreeControl,
    YControlTypeTabSet,
    YControlTypeMenu,
    YControlTypeMenuBar,
};
inline constexpr int32_t YControlTypeCount = 22;

enum YCaptionType : int32_t
{
    YCaptionTypeNone,
    YCaptionTypeSmall,
    YCaptionTypeNormal,
    YCaptionTypeLarge,
};

enum YStdFont : int32_t
{
    YStdFontNormal,
    YStdFontBold,
    YStdFontItalic,
    YStdFontSmall,
    YStdFontLarge1,
    YStdFontLarge2,
    YStdFontLarge3,
    YStdFontLarge4,
};
inline constexpr int32_t YStdFontCount = 8;

// Colours 0 to 7 have names in definitions, mark-up and stored values; 8 to
// 11 are the colours of control contents, reached by number.
enum YStdColor : int32_t
{
    YStdColorText,
    YStdColorShape,
    YStdColorHighlight,
    YStdColorLight,
    YStdColorDark,
    YStdColorRed,
    YStdColorGreen,
    YStdColorBlue,
    YStdColorControl,
    YStdColorControlItem,
    YStdColorInfo,
    YStdColorShortcut,
};
inline constexpr int32_t YStdColorCount = 12;

enum YStdCursor : int32_t
{
    YStdCursorArrow,
    YStdCursorWait,
    YStdCursorCross,
    YStdCursorIBeam,
    YStdCursorLink,
    YStdCursorNo,
    YStdCursorPen,
    YStdCursorEraser,
    YStdCursorSelection,
    YStdCursorMove,
    YStdCursorSize,
    YStdCursorArrowUD,
    YStdCursorArrowLR,
    YStdCursorHollow,
};
inline constexpr int32_t YStdCursorCount = 14;

enum YStdBitmap : int32_t
{
    YStdBitmapYes,
    YStdBitmapNo,
    YStdBitmapNotice,
    YStdBitmapQuestion,
    YStdBitmapExclamation,
};
inline constexpr int32_t YStdBitmapCount = 5;

enum YStdIcon : int32_t
{
    YStdIconLeft,
    YStdIconRight,
    YStdIconUp,
    YStdIconDown,
    YStdIconAdd,
    YStdIconDelete,
    YStdIconMoveUp,
    YStdIconMoveDown,
    YStdIconDuplicate,
    YStdIconReport,
    YStdIconList,
    YStdIconEye,
    YStdIconPlus,
    YStdIconMinus,
    YStdIconMul,
    YStdIconDiv,
    YStdIconClose,
    YStdIconMaximize,
    YStdIconUnmaximize,
    YStdIconMinimize,
    YStdIconHelp,
    YStdIconCollapse,
    YStdIconLoad,
    YStdIconSave,
    YStdIconSaveAs,
    YStdIconDeleteFile,
    YStdIconDirectory,
    YStdIconDirectoryUp,
    YStdIconCancel,
    YStdIconOk,
    YStdIconDefault,
    YStdIconEnable,
    YStdIconPencil,
    YStdIconSelector,
    YStdIconEraser,
    YStdIconArrow,
    YStdIconClipboardCopy,
    YStdIconClipboardPaste,
    YStdIconProcess,
    YStdIconPlay,
    YStdIconPause,
    YStdIconZoomIn,
    YStdIconZoomOut,
    YStdIconZoomDefault,
    YStdIconBullet1,
    YStdIconBullet2,
    YStdIconBullet3,
    YStdIconCheckBoxOff,
    YStdIconCheckBoxOn,
    YStdIconCheckBoxGrayed,
    YStdIconWWW,
    YStdIconMail,
    YStdIconPhone,
};
inline constexpr int32_t YStdIconCount = 53;

// The named sizes of a style, in pixels ("alphaenabled" and "alphadisabled"
// are opacities 0 to 255).
enum YStyleSize : int32_t
{
    YStyleSizeDefLayoutSpace,
    YStyleSizeScrollerLayoutSpace,
    YStyleSizeXSpaceInContent,
    YStyleSizeYSpaceInContent,
    YStyleSizeXBorderInContent,
    YStyleSizeYBorderInContent,
    YStyleSizeDefaultListBoxItemHeight,
    YStyleSizeListBoxItemCheckBoxSize,
    YStyleSizeDefaultTreeItemHeight,
    YStyleSizeTreeItemCheckBoxSize,
    YStyleSizeAlphaEnabled,
    YStyleSizeAlphaDisabled,
    YStyleSizeTabSetLeftSize,
    YStyleSizeTabSetRightSize,
    YStyleSizeTabSetOverlapSize,
    YStyleSizeMenuBarLeftSize,
    YStyleSizeMenuBarRightSize,
    YStyleSizeMenuBarOverlapSize,
    YStyleSizeCheckBoxIconSize,
    YStyleSizeMaxStdIconSizeX,
    YStyleSizeMaxStdIconSizeY,
    YStyleSizeMaxStdBitmapSizeX,
    YStyleSizeMaxStdBitmapSizeY,
    YStyleSizeHSplitterSize,
    YStyleSizeVSplitterSize,
    YStyleSizeWindowBorderSizeX,
    YStyleSizeWindowBorderSizeY,
};
inline constexpr int32_t YStyleSizeCount = 27;

// The names of the style's standard objects. The parsers give 0 for an empty text or
// one that is no name.
extern const YNameTable YControlTypeNames;
extern const YNameTable YCaptionTypeNames;
extern const YNameTable YStyleSizeNames;
extern const YNameTable YStdCursorNames;
extern const YNameTable YStdFontNames;
extern const YNameTable YStdIconNames;
extern const YNameTable YStdBitmapNames;
extern const YNameTable YStdColorNames; // the first 8 colours
int32_t YParseControlType(const YString& text);
int32_t YParseCaptionType(const YString& text);
int32_t YParseStyleSize(const YString& text);
int32_t YParseStdCursor(const YString& text);
int32_t YParseStdFont(const YString& text);
int32_t YParseStdIcon(const YString& text);
int32_t YParseStdBitmap(const YString& text);
int32_t YParseStdColor(const YString& text);

// clang-format off
template <> struct YEnumNames<YStdIcon> : YEnumNamesOf<YStdIconNames, YParseStdIcon, 53> {};
template <> struct YEnumNames<YStdBitmap> : YEnumNamesOf<YStdBitmapNames, YParseStdBitmap, 5> {};
template <> struct YEnumNames<YStdCursor> : YEnumNamesOf<YStdCursorNames, YParseStdCursor, 14> {};
template <> struct YEnumNames<YStdFont> : YEnumNamesOf<YStdFontNames, YParseStdFont, 8> {};
template <> struct YEnumNames<YStdColor> : YEnumNamesOf<YStdColorNames, YParseStdColor, 8> {};
template <> struct YEnumNames<YControlType>
    : YEnumNamesOf<YControlTypeNames, YParseControlType, 22> {};
template <> struct YEnumNames<YCaptionType>
    : YEnumNamesOf<YCaptionTypeNames, YParseCaptionType, 4> {};
// clang-format on

// The drawing-state bits beside YDrawStateEnabled: the control has the focus,
// the pointer is over it, it is pressed.
inline constexpr YDrawState YDrawStateFocused = 2;
inline constexpr YDrawState YDrawStateHighlighted = 4;
inline constexpr YDrawState YDrawStateClicked = 8;

// What a style says of itself (YStyle::GetDescription).
struct YStyleDescription
{
    int32_t first = 0;
    int32_t second = 0;
    YString className;
    YString description;
    // Who made the style.
    YString attribution;
};

// The look of the GUI: every window tree asks its style for fonts, colours,
// icons, bitmaps, cursors and named sizes, for the borders, captions and sizes
// of its controls, and lets it draw their frames. The operations are in the
// order of the style interface shared by the libraries of the framework;
// YBaseStyle holds a loaded definition and answers the metrics, the textured
// style draws. A control's style is its top-level window's, or the default
// style of YWindows.
class YStyle : public YEventTarget
{
public:
    // Named sizes the drawers read: the alpha of pictures of enabled and of
    // disabled controls.
    static constexpr int32_t SizeAlphaEnabled = YStyleSizeAlphaEnabled;
    static constexpr int32_t SizeAlphaDisabled = YStyleSizeAlphaDisabled;
    // Border kinds of GetControlBorder and ClientToWindowSize.
    static constexpr uint8_t FrameBorder = 0;
    static constexpr uint8_t ClientBorder = 1;

    YStyle();
    // Deletes the renderer.
    ~YStyle() override;

    virtual void GetDescription(YStyleDescription& description) = 0;
    // The definition as a style resource stream: read into new resources that
    // replace the old ones only when the whole stream was read; written back.
    virtual void LoadBinary(YStream& stream) = 0;
    virtual void SaveBinary(YStream& stream) = 0;
    // The style's own folder when it has one, else "YStyles" in the shared
    // data folder.
    virtual YString GetStyleFolder();
    // The user's choices (main colours, scale factors, style file) from and
    // into a settings item; nothing here.
    virtual void LoadSettings(YXMLItem& settings);
    virtual void StoreSettings(YXMLItem& settings);
    // Reads the definition; the GUI manager that loads the style is kept.
    virtual void LoadDefinition(YWindows* manager);
    // Shows the style's configuration window over the parent and returns at once; then hears
    // whether it changed the style once the user has ended it. A style without one answers
    // false at once.
    virtual void ShowConfigurationDialog(YControl* parent, std::function<void(bool changed)> then);

    // A standard icon (YStdIcon) and a standard bitmap (YStdBitmap) for the
    // control in the state.
    virtual YBitmap* GetIcon(int32_t id, YControl* control, YDrawState state) = 0;
    virtual YBitmap* GetBitmap(int32_t id, YControl* control, YDrawState state) = 0;
    virtual YFont* GetFont(int32_t id, YControl* control, YDrawState state) = 0;
    virtual YCursor* GetCursor(int32_t id) = 0;
    // The colour (YStdColor), its alpha adjusted for the control's state.
    virtual YColor GetColor(int32_t id, YControl* control, YDrawState state) = 0;
    // A named size (YStyleSize).
    virtual int32_t GetSize(int32_t id) = 0;
    // The opacity of the text shadow of the control's contents; 255 here.
    virtual uint8_t GetTextShadowAlpha(YControl* control);

    // Control metrics. Sizes and rectangles are in the control's pixels.

    // The rectangle's top becomes the caption's height when the control has a
    // caption.
    virtual void GetCaptionHeight(YControl* control, YRectangle& rectangle) = 0;
    // The size plus or minus both frame borders across the axis.
    virtual int32_t AddBorder(YControl* control, bool vertical, int32_t size) = 0;
    virtual int32_t RemoveBorder(YControl* control, bool vertical, int32_t size) = 0;
    // The rectangles inside the frame border and inside the client border,
    // below the caption.
    virtual void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) = 0;
    virtual bool HitTest(YControl* control, int32_t x, int32_t y) = 0;
    virtual bool IsInCaption(YControl* control, int32_t x, int32_t y) = 0;
    virtual void GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height) = 0;
    virtual void GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height) = 0;
    virtual void GetNonClientSize(YControl* control, int32_t& width, int32_t& height) = 0;
    // The button that shows a caption button, or null.
    virtual YButton* GetSpecialCaptionButton(YCaptionButton* button) = 0;
    // The length times the style's horizontal or vertical factor, truncated
    // toward zero; unchanged here.
    virtual int32_t ScaleX(int32_t value);
    virtual int32_t ScaleY(int32_t value);
    // The window size around a client size, with the border of the kind.
    virtual void ClientToWindowSize(YControl* control, int32_t clientWidth, int32_t clientHeight,
                                    int32_t& width, int32_t& height, uint8_t borderKind) = 0;
    // Brings the style's view of the control up to date (its content-inverted
    // flag, and what a derived style keeps for it).
    virtual void UpdateControl(YControl* control) = 0;
    // Non-zero: the style took the event and the control does not see it.
    virtual int32_t PreviewEvent(YControl* control, const YControlEvent& event) = 0;
    // The style's renderer (owned), or null.
    virtual YObject* GetRenderer();

    // Drawing and the per-control objects of a drawing style.
    virtual void DrawControl(YControl* control, YDrawer& drawer) = 0;
    virtual void ReleaseControl(YControl* control) = 0;
    // The shape of a top-level window into the mask; an empty mask leaves the
    // window rectangular. Nothing here.
    virtual void GetWindowShape(YControl* window, YAlphaMask& mask);
    // The content rectangle of a pressed control, moved.
    virtual void MoveContent(YControl* control, YRectangle& rectangle) = 0;
    virtual double TrackerPositionToValue(YControl* control, int32_t x) = 0;
    virtual YRectangle& GetTrackerValueButtonRectangle(YRectangle& rectangle,
                                                       YControl* control) = 0;
    virtual int32_t HandleScrollBarMouse(YControl* control, const YControlEvent& event) = 0;
    // The cursor (YStdCursor) over the part of the scroll bar at the point.
    virtual int32_t HitTestScrollBar(YControl* control, int32_t x, int32_t y) = 0;
    // State 0 off, 1 on, 2 grayed.
    virtual void DrawCheckIcon(YControl* control, YDrawer& drawer, int32_t state,
                               const YRectangle& rectangle) = 0;
    virtual void DrawListItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                              uint32_t itemFlags, bool selector) = 0;
    virtual void DrawTreeExpander(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                                  int32_t x, int32_t y, bool expanded) = 0;
    virtual void DrawTreeLine(YControl* control, YDrawer& drawer, int32_t x1, int32_t y1,
                              int32_t x2, int32_t y2) = 0;
    virtual void DrawTab(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                         bool selected) = 0;
    virtual void DrawMenuBarItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                                 bool selected, bool enabled) = 0;
    // Orientation 2 a vertical bar, 1 a horizontal one.
    virtual void DrawSplitter(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                              int32_t orientation, bool clicked) = 0;

    // The GUI manager that loaded the style; null before.
    YWindows* GetWindows() const noexcept { return m_windows; }
    // The style's own folder of style files; empty unless set.
    const YString& GetFolder() const noexcept { return m_folder; }
    void SetFolder(const YString& folder) { m_folder = folder; }

protected:
    // Takes the renderer over, deleting the one it replaces.
    void SetRenderer(YObject* renderer);

private:
    std::unique_ptr<YObject> m_renderer;
    YWindows* m_windows = nullptr;
    YString m_folder;
};
