#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "foundation/YStringList.h"
#include "gui/images/YBitmap.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YStyleElementRecords.h"

#include <vector>

class YButton;
class YCaptionButton;
class YPanel;
class YRenderer_YBitmap;
class YScrollBar;
struct YOnClickParams;

// The style the program makes: the base style's definition plus a textured
// look per control type, chosen among the style files ("*.yrf") of its style
// folder by the user's settings. Every control type is drawn from the
// elements its definition item gives (frames with captions, buttons, check
// boxes, trackers, rotators, knobs, scroll bars, item bars, list and menu
// selectors, tree lines, splitters), and the metrics come from them.
class YTexturedStyle : public YBaseStyle
{
public:
    // The border record of a control type: its element's border and content
    // offset.
    struct ControlBorder
    {
        int32_t borderX = 0;
        int32_t borderY = 0;
        int32_t contentOffsetX = 0;
        int32_t contentOffsetY = 0;
    };

    // The angle (radians) at which a rotator's or knob's value 0 sits, and
    // how far out its selector is, before a definition gives them.
    static constexpr double DefaultBaseAngle = 0.78539816339744830962;
    static constexpr double DefaultSelectorRatio = 0.5;

    YTexturedStyle();
    ~YTexturedStyle() override;

    void GetDescription(YStyleDescription& description) override;
    // The first of the style folders.
    YString GetStyleFolder() override;
    // The folders style files are looked for in, in order: the style's own
    // folder when set, else "YTexturedStyles" in the user's data folder (when
    // that is a folder) and in the shared data folder. The user's folder adds
    // styles and overrides those of the same name; it hides no other.
    YStringList GetStyleFolders();
    // The styles to choose from, sorted: the names of the style files in the
    // folders (each name once, ignoring case), and "Default" for the built-in
    // style when no Default file is there.
    void ListStyles(YStringList& names);
    // Loads the style the settings' "Style" names (a name that is no plain
    // file name counts as missing), falling back to "Default" and then to the
    // other style files. A style's file is looked for in each style folder in
    // turn; after the Default files the built-in style (LoadInstalledResources)
    // is the Default. A file that cannot be loaded (no regular file, too large,
    // damaged) is skipped with its reason in the debug log, and the next is
    // tried. Then applies the base settings. Throws "No styles are available.
    // Please reinstall the software." when nothing loads: the style keeps what
    // it had. The definition takes effect with the next LoadDefinition.
    void LoadSettings(YXMLItem& settings) override;
    // The base settings and "Style", the name of the style file loaded.
    void StoreSettings(YXMLItem& settings) override;
    // The window of the style files, the scale factors and the main colours, modal over
    // the parent; then hears true when it changed the style.
    void ShowConfigurationDialog(YControl* parent,
                                 std::function<void(bool changed)> then) override;

    // The base definition, then (the first time) the renderer, then every
    // control type's elements, the control sizes they ask for and the border
    // table, in the definition's order. A missing required item or attribute
    // ends it with an exception; what was read until then stays, and the
    // border table keeps its previous values. The rotator and knob sections
    // contain their own failures.
    void LoadDefinition(YWindows* manager) override;
    // Raises the control type's minimal and default size to what the
    // element's normal image asks for.
    void RaiseControlSizes(const YStyleElement& element, int32_t controlType);

    // The caption panel of a control whose type and caption type have a
    // caption: a panel over the top of the control showing the standard
    // caption buttons and the control's own caption buttons from the right.
    class ControlCaptionInstance : public YObject
    {
    public:
        ControlCaptionInstance(YControl* control, YTexturedStyle& style);
        // The buttons, then the panel.
        ~ControlCaptionInstance() override;
        ControlCaptionInstance(const ControlCaptionInstance&) = delete;
        ControlCaptionInstance& operator=(const ControlCaptionInstance&) = delete;

        // Places the panel and shows the buttons the control asks for.
        void Update(YTexturedStyle& style, YControl* control);
        // The part of the panel the buttons leave free, in its coordinates.
        YRectangle GetInnerRectangle() const;

        // A button placed from the right, with the gap at its right.
        struct Placed
        {
            YButton* button;
            int32_t gap;
        };

        YPanel* panel;
        YButton* closeButton = nullptr;
        YButton* minimizeButton = nullptr;
        YButton* maximizeButton = nullptr;
        YButton* helpButton = nullptr;
        YButton* collapseButton = nullptr;
        int32_t shownCount = 0;
        std::vector<Placed> placed;

    private:
        using Handler = void (YTexturedStyle::*)(const YOnClickParams&);
        void ShowButton(YButton*& slot, bool show, YTexturedStyle& style, const YString& name,
                        int32_t icon, Handler click, Handler rightClick, bool separate,
                        YSize minimalClientSize, const YContent* content = nullptr);
    };

    // What the style keeps for a caption button: the button that shows it,
    // deleted with it.
    class SpecialCaptionButtonTag : public YObject
    {
    public:
        ~SpecialCaptionButtonTag() override;
        YButton* button = nullptr;
        // The caption button's content the button was given, to see when it is replaced.
        const YContentData* shownContent = nullptr;
    };

    // The content-inverted flag, then the caption panel (made the first time
    // the control has a caption). A control whose table of attachments is
    // full gets no panel, and a log line names it.
    void UpdateControl(YControl* control) override;
    // Removes the control's caption panel and its caption buttons' buttons.
    void ReleaseControl(YControl* control) override;
    YButton* GetSpecialCaptionButton(YCaptionButton* button) override;
    static ControlCaptionInstance* GetCaptionInstance(YControl* control);

    // The handlers of the caption panel and its buttons; the sender is the
    // panel or the button.
    void OnCaptionDoubleClick(const YOnClickParams& click);
    void OnCloseButton(const YOnClickParams& click);
    void OnMaximizeButton(const YOnClickParams& click);
    void OnMinimizeButton(const YOnClickParams& click);
    void OnCollapseButton(const YOnClickParams& click);
    void OnHelpButton(const YOnClickParams& click);
    void OnHelpButtonRightClick(const YOnClickParams& click);
    void OnSpecialButton(const YOnClickParams& click);

    // Metrics.
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override;
    void GetNonClientSize(YControl* control, int32_t& width, int32_t& height) override;
    void MoveContent(YControl* control, YRectangle& rectangle) override;
    // (x - borderSize) / (width - 2 borderSize), the width less the value
    // button when one is shown; 0 when no room is left between the borders.
    double TrackerPositionToValue(YControl* control, int32_t x) override;
    YRectangle& GetTrackerValueButtonRectangle(YRectangle& rectangle, YControl* control) override;
    int32_t HandleScrollBarMouse(YControl* control, const YControlEvent& event) override;
    int32_t HitTestScrollBar(YControl* control, int32_t x, int32_t y) override;
    int32_t GetCaptionSize(int32_t controlType, int32_t captionType, bool windowFrame) override;
    void GetControlBorder(int32_t controlType, uint8_t borderKind, int32_t& width,
                          int32_t& height) override;
    // The caption of a control type with a frame for the caption type, or
    // null.
    const YStyleCaption* FindCaption(int32_t controlType, int32_t captionType) const;

    // Drawing.
    void DrawControl(YControl* control, YDrawer& drawer) override;
    void DrawCheckIcon(YControl* control, YDrawer& drawer, int32_t state,
                       const YRectangle& rectangle) override;
    void DrawListItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                      uint32_t itemFlags, bool selector) override;
    void DrawTreeExpander(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                          int32_t x, int32_t y, bool expanded) override;
    void DrawTreeLine(YControl* control, YDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2) override;
    void DrawTab(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                 bool selected) override;
    void DrawMenuBarItem(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                         bool selected, bool enabled) override;
    void DrawSplitter(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                      int32_t orientation, bool clicked) override;

    const YString& GetCurrentStyleName() const noexcept { return m_currentStyleName; }
    const YString& GetDefaultStyleName() const noexcept { return m_defaultStyleName; }
    const ControlBorder& GetBorderRecord(int32_t controlType) const;

    // The records, in the order the definition fills them.
    YStyleFrameElement windowFrame;
    YStyleFrameElement panelFrame;
    YStyleFrameElement controlFrame;
    YStyleFrameElement menuFrame;
    YStyleFrameElement editFrame;
    YStyleButtonElement button;
    YStyleButtonElement captionButton;
    YStyleElementQuad checkBoxImages;
    YStyleElementQuad radioButtonImages;
    YStyleTrackerElement tracker;
    YStyleTrackerElement progressBar;
    YStyleElementTriple rotatorImages;
    double rotatorBaseAngle = DefaultBaseAngle;
    double rotatorSelectorRatio = DefaultSelectorRatio;
    YStyleElementTriple knobImages;
    double knobBaseAngle = DefaultBaseAngle;
    double knobSelectorRatio = DefaultSelectorRatio;
    YStyleScrollBarElement hScrollBar;
    YStyleScrollBarElement vScrollBar;
    YStyleItemsElement tabSet;
    YStyleItemsElement menuBar;
    YBitmap checkIconOn;
    YBitmap checkIconOff;
    YBitmap checkIconGrayed;
    uint8_t checkIconAlpha = 255;
    YStyleElementPair listItems;
    YStyleElementPair menuItems;
    YColor treeLineColor = YColor{0, 0, 0, 160};
    YColor treeFillColor = YColor{192, 192, 192, 192};
    int32_t treeCrossOffset = 3;
    YStyleElementPair splitterImages;

private:
    // The style file of that name from the first folder that has one that loads.
    bool LoadNamedStyle(const YStringList& folders, const YString& name);
    // The width the tracker's value button asks for, and whether the
    // tracker shows one in a width.
    int32_t ValueButtonWidth() const;
    bool ShowsValueButton(YControl* control, int64_t width) const;
    void ReadRotating(const YXMLItem& item, YStyleElementTriple& images, double& baseAngle,
                      double& selectorRatio);
    void FillBorderTable();
    void DrawFrame(const YStyleFrameElement& frame, YControl* control, YDrawer& drawer,
                   const YRectangle& rectangle, YDrawState state);
    void DrawCaptionText(YControl* control, YDrawer& drawer, const YRectangle& area);
    // Where the caption's text may go: the caption panel's whole area and
    // the part of it the caption buttons leave free, in the control's
    // coordinates.
    void CaptionTextAreas(YControl* control, const YStyleCaption& caption, YRectangle& area,
                          YRectangle& text);
    void DrawTracker(const YStyleTrackerElement& element, YDrawer& drawer, YControl* control,
                     double from, double to, YRectangle rectangle, YDrawState state);
    void DrawRotating(const YStyleElementTriple& images, double baseAngle, double selectorRatio,
                      bool knob, YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                      YDrawState state);
    void DrawScrollBar(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                       YDrawState state);
    void DrawCheckBox(YControl* control, YDrawer& drawer, const YRectangle& rectangle,
                      YDrawState state);

    ControlBorder m_borders[YControlTypeCount];
    YString m_currentStyleName;
    YString m_defaultStyleName;
};

// Makes the textured style the default style of every GUI manager built
// without a style of its own (YWindows::SetDefaultStyleFactory).
void YRegisterTexturedDefaultStyle() noexcept;
