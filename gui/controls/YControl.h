#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YAttachmentTable.h"
#include "foundation/YCallback.h"
#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "foundation/YERWLock.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YKeyboardShortcut.h"
#include "foundation/YList.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YSize.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizationObject.h"
#include "gui/controls/YControlEvent.h"
#include "gui/controls/YControlFlags.h"
#include "gui/drawing/YDrawState.h"

class YAlphaMask;
class YBitmap;
class YCaptionButton;
class YControl;
class YCursor;
class YDrawer;
class YLayout;
class YStatic;
class YStyle;
class YWindow;
class YWindowSystem;
class YXMLItem;

// What the style's renderer keeps for a control: 16 buffers, each with an object of
// its own. The renderer fills it; the control frees it when it dies.
struct YRenderCache
{
    struct Entry
    {
        std::unique_ptr<uint8_t[]> buffer;
        std::unique_ptr<YObject> object;
    };
    Entry entries[16];
};

// Tells whether a control still exists. A control clears its token when it is destroyed;
// code that may outlive the control it works on (a handler that runs a modal loop, an event
// dispatch that calls out) keeps a copy and looks at it before touching the control again.
class YLivenessToken
{
public:
    bool IsAlive() const noexcept { return m_alive != nullptr && *m_alive; }

private:
    friend class YControl;
    explicit YLivenessToken(std::shared_ptr<bool> alive) noexcept : m_alive(std::move(alive)) {}
    std::shared_ptr<bool> m_alive;
};

// What opened a modal dialog does with the dialog's result once the user has ended it.
using YModalContinuation = std::function<void(int32_t result)>;

// The base of every control and window. Controls form trees: a control owns its
// children (in creation order), its layouts and its caption buttons; the top of a
// tree, its root, is a top-level window (a YWindow) or a control without parent. The
// root keeps what belongs to the whole tree: the style, the window-tree lock, the
// focused control, the input listeners, the owner and the owned windows.
//
// Tree operations run on the GUI thread, under the tree lock of the root: mode 0
// (read) where they read several fields, mode 1 (change) where they change any. The
// lock is re-entrant, so operations call each other freely; a detached control (no
// parent, no window) takes no lock. Other threads only post to the GUI thread.
class YControl : public YEventTarget
{
public:
    // The kind of an attachment entry that holds a plain 64-bit value.
    static constexpr int32_t PropertyKind = 1;
    // Where a control's properties and the style's data share the attachment table.
    static constexpr uint32_t StyleDataTag = 0x45444343;

    // Appends the control to the parent's children (none without a parent). An empty
    // name becomes the next number of the module-wide creation counter ("0", "1" ...).
    YControl(YControl* parent, const YString& name);
    YControl(const YControl&) = delete;
    YControl& operator=(const YControl&) = delete;
    // Deletes the children (first to last), the layouts, the caption buttons and
    // the owned attachments, leaves the parent and every link into the control, and,
    // for a window, destroys the native window. Nothing escapes: a failing step is
    // logged and the next one runs.
    ~YControl() noexcept override;

    // --- The tree

    // Cleared when the control is destroyed.
    YLivenessToken GetLivenessToken() const noexcept { return YLivenessToken(m_alive); }
    YControl* GetParent() const noexcept { return m_parent; }
    // The top-level window of the tree (the control itself without a parent).
    YControl* GetRoot() const noexcept { return m_root; }
    const YList<YControl*>& GetChildren() const noexcept { return m_children; }
    int32_t GetChildCount() const noexcept { return m_children.Count(); }
    YControl* GetChild(int32_t index) const noexcept { return m_children[index]; }
    // The control is its own root.
    bool IsTopLevel() const noexcept { return m_root == this; }
    // The control is its own top-level window.
    bool IsTopLevelWindow() const;
    // The top-level window the control belongs to (a window's is itself); null for a
    // tree whose root is no window.
    virtual YWindow* GetWindow() const;
    // The lock of the control's tree; null for a detached tree.
    YERWLock* FindTreeLock() const noexcept { return m_root->m_treeLock.get(); }
    // The style of the tree: the root's, else the default style of YWindows (null
    // without one).
    YStyle* GetStyle() const;
    // The style set on this control (read on the root only); null for none.
    YStyle* GetOwnStyle() const noexcept { return m_style; }

    YControlFlags& Flags() noexcept { return m_flags; }
    const YControlFlags& Flags() const noexcept { return m_flags; }

    // --- Texts, type and font

    const YString& GetName() const noexcept { return m_name; }
    // The caption's text, read under the lock.
    virtual YString GetCaption() const;
    int32_t GetCaptionType() const noexcept { return m_captionType; }
    // The cached caption content of the style (null when there is none).
    const YContent& GetCachedCaptionContent() const noexcept { return m_captionContent; }
    // What the style draws as the caption: the cached content, else a fresh one-line
    // content of the caption text (not cached).
    YContent GetCaptionContent() const;
    void SetCaptionContent(const YContent& content) { m_captionContent = content; }
    const YString& GetHelp() const noexcept { return m_help; }
    // Replaces the help text; no repaint.
    void SetHelp(const YString& text);
    // How the style draws and measures the control (YControlType, "control" by
    // default); set under the lock, then repainted.
    int32_t GetControlType() const noexcept { return m_controlType; }
    void SetControlType(int32_t type);
    // The style font of the control's text (YStdFont), the drawers' font -1.
    int32_t GetFontNumber() const noexcept { return m_font; }
    void SetFontNumber(int32_t number) noexcept { m_font = number; }
    // Sets the font under the lock, then repaints.
    void SetFont(int32_t number);
    // The caption buttons a window's caption may show: bit 0 close, 1 maximize, 2
    // minimize, 3 help. The plain setter changes the bits only.
    uint32_t GetCaptionButtonFlags() const noexcept { return m_captionButtons; }
    void SetCaptionButtonFlags(uint32_t flags) noexcept
    {
        m_captionButtons = static_cast<uint8_t>(flags);
    }
    // The borders of the control are the style's window borders instead of its type's.
    bool HasWindowFrame() const noexcept { return m_windowFrame; }
    void SetWindowFrame(bool frame) noexcept { m_windowFrame = frame; }

    // The names of the control and of its named ancestors, from the top-level window
    // down, joined by "_"; each name cut to its first maxNameLength characters unless
    // that is negative ("Main_Bands_Gain").
    YString GetPathName(int32_t maxNameLength) const;

    // Saves the control's area of its rendered top-level window as a PNG file in the
    // folder and returns the file's name (without the folder); empty, with nothing
    // written, when the rendered bitmap is empty. The name is the path name without
    // "/", cut so that the folder and it stay within 250 characters, then ".png"; a
    // name that is taken is never overwritten, the next of base + "0" ... base +
    // "999" being used instead (only the last of these is replaced when all exist).
    // Throws "Empty image cannot be saved to PNG." for a control of no size, and the
    // file stream's messages.
    YString SaveImagePNG(const YBitmap& rendered, const YString& folder) const;

    // --- Flags the style and the window system read

    bool IsVisible() const noexcept { return m_flags.Visible(); }
    bool IsEnabled() const noexcept { return m_flags.Enabled(); }
    bool IsCollapsed() const noexcept { return m_flags.Collapsed(); }
    bool IsCollapsable() const noexcept { return m_flags.Collapsable(); }
    void SetCollapsable(bool collapsable) noexcept { m_flags.SetCollapsable(collapsable); }
    bool IsResizableX() const noexcept { return m_flags.ResizableX(); }
    bool IsResizableY() const noexcept { return m_flags.ResizableY(); }
    void SetResizable(bool horizontally, bool vertically) noexcept
    {
        m_flags.SetResizableX(horizontally);
        m_flags.SetResizableY(vertically);
    }
    bool UsesParentHelp() const noexcept { return m_flags.UseParentHelp(); }
    void SetUseParentHelp(bool use) noexcept { m_flags.SetUseParentHelp(use); }
    // The control takes mouse events while its window is not active.
    bool GetMouseWhileInactive() const noexcept { return m_flags.MouseWhileInactive(); }
    void SetMouseWhileInactive(bool on) noexcept { m_flags.SetMouseWhileInactive(on); }
    // Set by a control while it paints a part inverted (a highlighted item).
    bool IsInverted() const noexcept { return m_inverted; }
    void SetInverted(bool inverted) noexcept { m_inverted = inverted; }
    // Whether the control's contents are drawn inverted, as the style decides from
    // the control types up the tree (YStyle::UpdateControl).
    bool IsContentInverted() const noexcept { return m_contentInverted; }
    void SetContentInverted(bool inverted) noexcept { m_contentInverted = inverted; }
    // The picture a window draws as its background, or null (not owned).
    YBitmap* GetBackgroundBitmap() const noexcept { return m_backgroundBitmap; }
    void SetBackgroundBitmap(YBitmap* bitmap) noexcept { m_backgroundBitmap = bitmap; }

    // --- Geometry fields

    // The top-left corner: relative to the parent's layout rectangle for a freely
    // placed child, to the parent itself for a client control, an overlay control or
    // a control placed by a layout, on the screen for a top-level window.
    YPoint GetPosition() const noexcept { return m_position; }
    virtual void SetPosition(YPoint position);
    // The position alone, as layouts write it.
    YPoint GetPositionInParent() const noexcept { return m_position; }
    void SetPositionInParent(YPoint position) noexcept { m_position = position; }
    YSize GetSize() const noexcept { return m_size; }
    // Stores the size alone: no window-system call, no relayout, no repaint (layouts
    // and XML descriptions place controls so).
    void StoreSize(YSize size) noexcept { m_size = size; }
    // The minimal size of the whole control as the layout pass stored it.
    YSize GetStoredMinimalSize() const noexcept { return m_minimalSize; }
    void SetStoredMinimalSize(YSize size) noexcept { m_minimalSize = size; }
    // The bound of interactive resizing.
    virtual YSize GetMaximalSize() const;
    void SetMaximalSize(YSize size) noexcept { m_maximalSize = size; }
    // The minimal client size in style units.
    YSize GetMinimalClientSize() const noexcept { return m_minimalClientSize; }
    void SetMinimalClientSize(YSize size) noexcept { m_minimalClientSize = size; }
    // The size while collapsed; a 0 takes that dimension of the size.
    YSize GetCollapsedSize() const noexcept { return m_collapsedSize; }
    void SetCollapsedSize(YSize size) noexcept { m_collapsedSize = size; }
    // Added to the position where the control is placed; moves the descendants too.
    YPoint GetOffset() const noexcept { return m_offset; }
    void SetOffset(YPoint offset) noexcept { m_offset = offset; }
    // The top-left corner in top-level-window coordinates (UpdateOrigin).
    YPoint GetOrigin() const noexcept { return m_origin; }
    // The rectangles in the control's coordinates: the client area (inside frame and
    // caption, narrowed to what the layouts leave), the layouts' area (what remains
    // after them), the client control's area before the layouts took their parts, and
    // the part the ancestors leave visible.
    const YRectangle& GetClientRect() const noexcept { return m_clientRect; }
    const YRectangle& GetLayoutRect() const noexcept { return m_layoutRect; }
    const YRectangle& GetClientControlRect() const noexcept { return m_clientControlRect; }
    const YRectangle& GetVisibleRect() const noexcept { return m_visibleRect; }
    void SetVisibleRect(const YRectangle& rectangle) noexcept { m_visibleRect = rectangle; }
    // The width-to-height factor the plastic search aims at.
    float GetPlasticRatio() const noexcept { return m_plasticRatio; }
    void SetPlasticRatio(float ratio) noexcept { m_plasticRatio = ratio; }
    // The next control of a ring that collapses and expands together.
    YControl* GetCollapseLink() const noexcept { return m_collapseLink; }
    void SetCollapseLink(YControl* control) noexcept { m_collapseLink = control; }
    // 32 bits the placing layout reads: a grid's horizontal span (low 16 bits) and
    // vertical span (high 16 bits), the extra space after the control in the linear
    // layouts.
    int32_t GetLayoutSpace() const noexcept { return m_layoutSpace; }
    void SetLayoutSpace(int32_t space) noexcept { m_layoutSpace = space; }
    // The share of free space the layouts give the control along each axis; 0 keeps
    // its size there.
    YPoint GetLayoutRatio() const noexcept { return m_layoutRatio; }
    void SetLayoutRatio(YPoint ratio) noexcept { m_layoutRatio = ratio; }
    // The margin kept on both sides of the control where it is placed.
    YPoint GetLayoutBorder() const noexcept { return m_layoutBorder; }
    void SetLayoutBorder(YPoint border) noexcept { m_layoutBorder = border; }
    // Where the control sits in its cell (YAlignment: bit 0 left, 1 right, 2 top, 3
    // bottom; centred on an axis without either bit).
    uint8_t GetLayoutPlacement() const noexcept { return m_layoutPlacement; }
    void SetLayoutPlacement(uint8_t placement) noexcept { m_layoutPlacement = placement; }
    // The child that fills what the layouts leave of the client area.
    YControl* GetClientControl() const noexcept { return m_clientControl; }
    // The control's layouts in the order they were made (owned).
    const YList<YLayout*>& GetLayouts() const noexcept { return m_layouts; }
    // Called by a layout's constructor: the control owns it from then on.
    void AddLayout(YLayout* layout);
    // The parent's layout that places the control; set by the layout.
    YLayout* GetPlacingLayout() const noexcept { return m_placingLayout; }
    void SetPlacingLayout(YLayout* layout) noexcept { m_placingLayout = layout; }
    uint8_t GetResizeBorder() const noexcept { return m_resizeBorder; }
    // The size the control shows at now: per dimension the collapsed size while
    // collapsed and that size is set, else the size.
    virtual YSize GetCurrentSize() const;
    // The control's top-left corner in its top-level window: the origin.
    virtual YPoint GetPositionInWindow() const;

    // --- Links and lists

    YControl* GetFocusedControl() const noexcept { return m_root->m_focusedControl; }
    YControl* GetFocusedChild() const noexcept { return m_focusedChild; }
    // The control whose enabling and visibility follow this control's.
    YControl* GetLinkedControl() const noexcept { return m_linkedControl; }
    void SetLinkedControl(YControl* control) noexcept { m_linkedControl = control; }
    // The child under the mouse, and the child holding the mouse.
    YControl* GetHoveredChild() const noexcept { return m_hoveredChild; }
    void SetHoveredChild(YControl* child) noexcept { m_hoveredChild = child; }
    YControl* GetMouseHolder() const noexcept { return m_mouseHolder; }
    YControl* GetNextInTabOrder() const noexcept { return m_nextInTabOrder; }
    YControl* GetPreviousInTabOrder() const noexcept { return m_previousInTabOrder; }
    // On the root: the controls that see every event the tree left unhandled.
    const YList<YControl*>& GetInputListeners() const noexcept { return m_inputListeners; }
    void AddInputListener(YControl* control);
    // On the root: the default buttons of the window.
    const YList<YControl*>& GetDefaultButtons() const noexcept { return m_root->m_defaultButtons; }
    void AddDefaultButton();
    // The buttons the control's caption shows beside its standard ones, in order
    // (owned: AddCaptionButton adds one).
    YList<YCaptionButton*>& GetCaptionButtons() noexcept { return m_captionButtonList; }
    const YList<YCaptionButton*>& GetCaptionButtons() const noexcept { return m_captionButtonList; }
    // The control owns the caption button from then on.
    void AddCaptionButton(YCaptionButton* button);
    void DeleteCaptionButtons();
    void DeleteLayouts();
    // Moves the newest layout to the index (held to the last place); the layouts from
    // there on move one place back.
    void MoveLastLayoutTo(int32_t index);
    // On a top-level window: the window that owns it, and the windows it owns.
    YWindow* GetOwner() const noexcept { return m_owner; }
    const YList<YWindow*>& GetOwnedWindows() const noexcept { return m_ownedWindows; }
    int32_t GetModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int32_t result) noexcept { m_modalResult = result; }
    // The shape set for the native window, or null (not owned).
    const YAlphaMask* GetWindowShape() const noexcept { return m_windowShape; }
    void SetWindowShape(const YAlphaMask* shape) noexcept { m_windowShape = shape; }
    // What the next paint of the window redraws of the control (its pending dirty
    // rectangle and flag, kept by the renderer) and what the paint in progress redraws
    // (its paint rectangle and flag), in the control's coordinates.
    YRectangle& DirtyRect() noexcept { return m_dirtyRect; }
    YRectangle& PaintRect() noexcept { return m_paintRect; }
    uint8_t& DirtyAll() noexcept { return m_dirtyAll; }
    uint8_t& PaintAll() noexcept { return m_paintAll; }
    // On the root: no dirty rectangles are kept and every paint redraws every shown
    // control over its visible rectangle.
    bool GetRepaintAll() const noexcept { return m_root->m_repaintAll; }
    void SetRepaintAll(bool all) noexcept { m_root->m_repaintAll = all; }
    // The text the style draws in the control has a shadow (set in a new control).
    bool HasTextShadow() const noexcept { return m_textShadow; }
    void SetTextShadow(bool shadow) noexcept { m_textShadow = shadow; }
    // The renderer's cache, made on first use.
    YRenderCache* GetRenderCache() const noexcept { return m_renderCache.get(); }
    YRenderCache& ProvideRenderCache();

    // --- Attachments and properties

    // The objects other subsystems attach to the control (a window's native
    // descriptor, the style's data); owned ones die with the control.
    YAttachmentTable<16>& GetAttachments() noexcept { return m_attachments; }
    // Integer properties the control carries for others (a button's meaning in an
    // editor), in the attachment table beside the objects. False, with nothing
    // stored, when the table is full.
    bool SetProperty(uint32_t key, int64_t value);
    // 0 for a key that holds no property.
    int64_t GetProperty(uint32_t key) const;

    // --- Notifications

    YEvent<YOnClickParams> onClick;
    YEvent<YOnClickParams> onRightClick;
    YEvent<YOnClickParams> onMiddleClick;
    YEvent<YOnClickParams> onLeftPress;
    YEvent<YOnClickParams> onDoubleClick;
    YEvent<YOnClickParams> onRightDoubleClick;
    YEvent<YOnClickParams> onMiddleDoubleClick;
    // Posted by PostChange, called at once by SendChange.
    YEvent<YOnNotifyParams> onChange;
    // Called after the control's value was restored from its state.
    YCallback<YOnNotifyParams> changeCallback;
    // Fired by OnClose.
    YEvent<YOnNotifyParams> onClose;
    // Called after the control and its children were painted.
    YCallback<YOnNotifyParams> paintCallback;
    YOnKeyboardShortcut shortcuts;

    // --- Virtual operations

    // The common attributes of the control's XML element, then its sub-elements.
    virtual void LoadFromXml(YXMLItem& element);
    // The size of the control's own content (width in and out): 0 x 0 here.
    virtual void GetMinimalSize(int32_t& width, int32_t& height);
    // The minimal size unless a control says otherwise.
    virtual void GetDefaultSize(int32_t& width, int32_t& height);
    // Bit 0 the control may stretch horizontally, bit 1 vertically: the visible
    // client control's answer together with the layouts'.
    virtual uint8_t GetResizeFlags();
    // The minimal size from the current contents; the size grows to it.
    virtual YSize Relayout();
    // For a plastic control, the extent along the other axis for a size along the
    // axis (0 a width, 1 a height). Throws here: every plastic control answers it.
    virtual int32_t ComputePlasticSize(int32_t axis, int32_t size);
    // Lets a control take decorations off its client and layout rectangles.
    virtual void AddDecorationSize(YRectangle& client, YRectangle& layout);
    // Prepares the control with the style, arranges its children and computes the
    // visible rectangle.
    virtual void UpdateVisibleRect();
    // A top-level window's size changed.
    virtual void OnSizeChanged(YSize newSize, YSize oldSize);
    // The style's colour of the number for the control's drawing state.
    virtual void GetStateColor(YColor& colour, int32_t number);
    // The drawing-state bits: enabled in the tree, the window's focused control,
    // under the pointer while it tracks the mouse (HoverLook), and pressed (ShowPressed
    // with the left button held on it).
    virtual YDrawState GetDrawState() const;
    // A window's background picture when it has one, else the style's frame and
    // background. Paint: the control's own drawing; nothing here.
    virtual void DrawBackground(YDrawer& drawer);
    virtual void Paint(YDrawer& drawer);
    // Brings what the control shows up to date; repaints here.
    virtual void Actualise();
    // Help. No help here; the help subsystem answers.
    virtual void GetHelpInfo(YXMLItem& description);
    virtual bool HasBuiltInHelp();
    virtual void ShowContextHelp(int32_t mode, YControl* control);
    // The Help caption button of a window: a click shows the window's context help (mode
    // 1); with Ctrl, Alt and Shift held it writes the window's manual to a file the user
    // names. A right click with the three keys saves a screenshot; without them nothing.
    void OnCaptionHelpClick();
    void OnCaptionHelpRightClick();
    // Saves the picture of the control's window as the module's name and a number 00 to
    // 99 (".png") in the "Screenshots" data folder; a failure is shown over the control.
    void SaveScreenshot();
    // Asks the user where the window's manual goes and returns at once; the chosen path
    // reaches the continuation (an empty one writes nothing). Until one is installed the
    // hidden documentation command asks nobody and writes nothing.
    using DocumentationPathHook = void (*)(YControl* window,
                                           std::function<void(const YString& path)> chosen);
    static DocumentationPathHook SetDocumentationPathHook(DocumentationPathHook hook) noexcept;
    // Posts onChange with the control as sender; nothing without handlers.
    virtual void PostChange();
    // Calls onChange's handlers at once.
    virtual void SendChange();
    // Event handling; non-zero means handled.
    // Sees every event before the control or the child it goes to (null for none): a
    // window ends and follows its move or resize on the left release and the pointer's
    // moves (answering them handled), and key presses and releases try the shortcuts of
    // phase 1 (true when one matched, posted for a press).
    virtual int32_t PreviewEvent(YControl* target, const YControlEvent& event);
    // The window's own listener: a left press on a top-level window starts a resize on
    // its edges, else a move (only in its caption when it moves by its caption).
    virtual int32_t OnInputEvent(const YControlEvent& event);
    // The control's own handling: Tab (Shift+Tab) and the arrow keys move the focus,
    // Escape cancels a window that closes on Escape and may close; their releases count as
    // handled. A running dialog that closes on deactivation closes with result 2 when it
    // stops being active, unless one of its own dialogs shows.
    virtual int32_t OnEvent(const YControlEvent& event);
    // Whether the window may close, told to then: always (at once), unless it asks first
    // (ConfirmClose), when the answer to the question is yes.
    virtual void QueryClose(std::function<void(bool close)> then);
    // Collapsed changed.
    virtual void OnCollapsedChanged();
    // The window lost the mouse capture (also without a release, when another program
    // took the pointer): the holders hear it first; the hover chain, the held buttons and
    // a move or resize end; the control receives event 12 and the hover is taken up again
    // at the pointer. No click follows.
    virtual void OnMouseLeave();
    // The mouse entered the control: it is hovered, its parent's hover child, and
    // receives event 11; a window asks to hear when the mouse leaves it.
    virtual void OnMouseEnter();
    // The mouse left the control (or the window): its hover chain goes, it lets go of
    // the mouse and receives event 12.
    virtual void OnMouseLeaveWindow();
    // The cursor (YStdCursor) for the point (control coordinates): a window's
    // answer follows its resize edges there (12 left or right, 11 top or bottom, 10 a
    // corner), a Link control answers 4, a Passive one its parent's answer, others 0. A
    // cursor of the control's own, set in custom (null on entry), replaces the style's.
    virtual int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom);
    // Calls onClose's handlers at once.
    virtual void OnClose();
    // Runs the window as a modal dialog over the owner (a control's window; null for
    // none, KeepOwner for the current one) until its result is set, and answers the
    // result. The loop runs with no tree lock held; a window destroyed meanwhile answers
    // 2 (cancelled). ShowModeless shows it as a dialog and returns at once.
    virtual int32_t ShowModal(YControl* owner);
    virtual void ShowModeless(YControl* owner);
    // Shows the window as a modal dialog over the owner (as above) and returns at once: the
    // windows it is modal to take no input while it runs. When it ends (Close, a close
    // request, its owner's end) it is hidden and its owner activated at once; the
    // continuation runs later from the posted calls with the result, unless the window or
    // the owner it was shown over is gone by then. A host's loop keeps running meanwhile.
    virtual void ShowModal(YControl* owner, YModalContinuation then);
    // ShowModal for a window made for this one showing: the dialog keeps it and deletes it
    // after the continuation (also when the continuation does not run).
    static void ShowModalOnce(std::unique_ptr<YControl> window, YControl* owner,
                              YModalContinuation then);
    // The same for a window that goes with what holds it (a menu and its window).
    static void ShowModalOnce(std::unique_ptr<YControl> holder, YControl& window, YControl* owner,
                              YModalContinuation then);
    // What a dialog shown with a continuation keeps while it runs.
    struct ModalRun;
    // Ends the dialog that ShowModal with a continuation runs, with the result (result 0
    // keeps one set already); nothing for a window that runs none.
    void EndDialog(int32_t result);
    // The window runs a dialog shown by ShowModal with a continuation.
    bool RunsModalContinuation() const noexcept { return m_modalRun != nullptr; }
    // A resize of the edges, or a move, by the mouse from the press at the point
    // (window coordinates); nothing while maximized.
    virtual void BeginResize(int32_t x, int32_t y, uint8_t edges);
    virtual void BeginMove(int32_t x, int32_t y);
    // Sets the size, not below the minimal size (the size stays while collapsed),
    // and brings the screen up to date.
    virtual void Resize(int32_t width, int32_t height);
    // The window edges a press at the point (control coordinates) would drag: bit 0
    // left, 1 right, 2 top, 3 bottom, within the resize border of an edge (four times
    // that near a corner) along the axes the window is resizable on. None for a
    // collapsed or maximized window, one with a background picture or a shape, over a
    // child, and never left or top for an embedded window.
    virtual void GetResizeEdges(uint8_t& edges, int32_t x, int32_t y);
    // Hands dropped files to the parent; a top-level window takes none.
    virtual bool OnDropFiles(const YList<YString>& files);
    // The control's timer fired (YWindowSystem::SetTimer); repaints at once.
    virtual void OnTimer();
    // The control's stored state in its element: its collapsed state, its toggle
    // caption buttons, a top-level window's place and size, and the children that take
    // part, each in the sub-element of its name. StoreState answers whether the element is
    // worth keeping. Overrides call the base first.
    virtual bool StoreState(YXMLItem& element);
    virtual void RestoreState(YXMLItem& element);

    // The state file of a top-level window ("{name}.winstate" in the module's data
    // folder; empty when the name would lead out of it). SaveStateFile answers false
    // when the file was written, true when writing failed (the old file then stays);
    // LoadStateFile answers 0 when a file was read and applied, else 1.
    YString GetStateFilePath() const;
    bool SaveStateFile();
    int32_t LoadStateFile();

    // Operations of the window and input layer.

    // Routes the event through the subtree: mouse events (codes 0 to 12) to the control
    // holding the mouse, else the child under the pointer, keys along the focus path,
    // the rest to the control itself; each control's PreviewEvent sees them first, the
    // button, hover, focus and capture state is kept and the clicks are posted. What
    // nothing handled goes to the shortcuts of phase 0, on a window to its input
    // listeners; F1 shows the context help of the control under the pointer; a press
    // nothing took counts as handled where the window swallows presses. Non-zero when a
    // control handled the event, and when the control was destroyed meanwhile (nothing
    // of it is touched then).
    virtual int32_t DispatchEvent(const YControlEvent& event);
    // DispatchEvent, as the host adapters and menus hand an event over.
    int32_t SendEvent(const YControlEvent& event) { return DispatchEvent(event); }
    // Dropped files for the deepest control under the pointer that takes them, or its
    // nearest ancestor that does; false when none does or a modal window blocks the window.
    virtual bool DispatchDropFiles(const YList<YString>& files);
    // No modal window blocks the control's window.
    bool IsNotBlocked();
    // The running modal dialog that blocks the window: from the window (or, when it runs
    // no modal dialog, the first owner up its chain that does, else the topmost owner),
    // the deepest one found among the owned windows. Null when none blocks it.
    virtual YWindow* GetBlockingModalWindow();
    // The first shown modal dialog among the owned windows (a hidden one or one of no
    // size lets the search go on among its own), and the deepest one found so.
    YWindow* FindModalWindow() const;
    YWindow* FindDeepestModalWindow() const;
    // The window runs a modal dialog (a modeless dialog does not).
    bool IsModalDialog() const noexcept
    {
        return m_flags.DialogRunning() && !m_flags.ModelessDialog();
    }
    // Brings the window, or the modal window that blocks it, to the front with the focus.
    virtual void ActivateWindow();
    // Asks for the control's visible area, or a part of it in the control's
    // coordinates (clipped to the visible area), to be repainted: the area goes to the
    // renderer's dirty area and to the window system. Nothing before the window is live,
    // while it holds painting, for a hidden control or one of no size.
    virtual void Invalidate();
    virtual void InvalidateRect(const YRectangle& rectangle);
    // Paints what is pending in the window at once (nothing before it is live).
    virtual void UpdateWindow();
    // --- Top-level windows, owners and dialogs

    // The owner argument of ShowModal and ShowModeless that keeps the current owner.
    static YControl* const KeepOwner;

    // The window's owner becomes the target's window (null for none): the window leaves
    // the old owner's list for the new one's and takes the style of its tree.
    void SetOwner(YControl* target);
    // Shows the window and those it owns that were shown; the first full refresh makes it
    // live, and the first control that can take the focus gets it.
    void ShowWindow();
    // Position and size from the native window (with update, the size and display follow).
    void SyncFromNativeWindow(bool update);
    // ShowModeless keeping the owner, then activation and an immediate repaint.
    void ShowModelessAndActivate();
    // Hides the window and those it owns, writing its state file when it keeps one; the
    // mouse is let go.
    void HideWindow();
    // Closes the owned windows, then the window (hidden, no longer shown, its owner
    // activated, OnClose); cancels them and the window with result 2.
    virtual void CloseWindow();
    virtual void CancelWindow();
    // Ends a modal dialog's loop with the result, closes a modeless dialog keeping the
    // result, closes any other window.
    void Close(int32_t result);

    // --- Window placement

    // Window operations of the caption: maximizing and restoring a window resizable on
    // some axis (not an embedded one), minimizing a window and the modal dialogs over it
    // (not in an embedded editor). A move or resize under way ends.
    virtual bool IsMaximized() const;
    virtual void Maximize();
    virtual void Restore();
    virtual bool CanMinimize() const;
    virtual void Minimize();
    // The window opens by its shown owner (YPlaceByOwner); without one it moves to the centre
    // of its owner's monitor's work area (the primary one without owner).
    void MoveToScreenCenter();
    // The native window's rectangle (inclusive, screen coordinates).
    void SetWindowRectangle(const YRectangle& rectangle);
    // A mouse move and the left release during a move or resize (window coordinates): the
    // window follows; true when the event belonged to one.
    bool TrackMoveOrResize(int32_t x, int32_t y);
    bool EndMoveOrResize(int32_t x, int32_t y);
    // The window rectangle a resize asks for with the pointer at the point: the dragged
    // edges follow it, the size stays between the minimal and maximal sizes (the maximum
    // only along an axis the window may stretch on).
    YRectangle ComputeDragFrame(int32_t x, int32_t y) const;

    // --- Hooks of the state and dialog subsystems

    // How a window's state file is read at its first full refresh (the window's
    // RestoreState sets PositionRestored when it placed the window) and written when it is
    // hidden; nothing without hooks.
    struct StateFileHooks
    {
        void (*load)(YControl* window) = nullptr;
        void (*save)(YControl* window) = nullptr;
    };
    static void SetStateFileHooks(const StateFileHooks& hooks) noexcept;
    // Asks the user the question over the window and returns; then hears true for yes.
    // Without a hook nothing can be asked and the window may close.
    using QuestionHook = void (*)(YControl* window, const YString& question,
                                  std::function<void(bool yes)> then);
    static void SetQuestionHook(QuestionHook hook) noexcept;

    // --- Painting

    // Adds the rectangle (control coordinates) to the control's dirty area through the
    // style's renderer; false, with nothing changed, for an empty rectangle, a window
    // that repaints everything, or when the area held it already.
    bool AddDirtyRectangle(const YRectangle& rectangle);
    // The whole control becomes dirty.
    virtual void MarkWholeDirty();
    // Turns the pending dirty areas of the subtree into what this paint redraws: each
    // control's own, with the part of its parent's that covers it (and the extra
    // rectangle, control coordinates, when one is given). Hidden controls and those of
    // no size forget theirs.
    virtual void PreparePaintRegions(const YRectangle* rectangle);
    // Lets the renderer paint what the last preparation found, parents before their
    // children, into the window's back buffer, then calls each shown control's
    // paintCallback. A control whose painting fails leaves the rest to be painted.
    virtual void PaintDirtyControls();
    // Invalidate, then UpdateWindow, once the window is live.
    void RepaintNow();
    // The control's timer (the window system calls OnTimer every interval ms), and its
    // end.
    void StartTimer(int32_t interval);
    void StopTimer();

    // --- Geometry and the layout pass

    // The style's default size becomes the size; the minimal size is cleared.
    void SetDefaultSizeFromStyle();
    // Asks the style again for the default size of every control of the subtree that
    // a layout or its parent places and whose size follows the style.
    void RefreshDefaultSizes();
    // Sets the size and brings the screen up to date; nothing for the current size.
    void SetSize(YSize size);
    // The client rectangle, read under the lock; the same moved as the style shows a
    // pressed control's content.
    YRectangle GetRect() const;
    YRectangle GetContentRect();
    // The rectangle the control covers in its parent's coordinates.
    YRectangle GetRectInParent() const;
    void UpdateOrigin();
    // The client and layout rectangles from the style at the current size.
    void UpdateFrameRects();
    // Frame rectangles, origin, collapsed children's sizes, the layouts and the client
    // control.
    void ArrangeChildren();
    // UpdateVisibleRect on the control and every visible descendant, parents first;
    // nothing while the window is not live.
    void UpdateVisibleRects();
    // Makes the child the control that fills what the layouts leave (null for none).
    void SetClientControl(YControl* child);
    // Lengths in style units to pixels.
    int32_t ScaleSizeX(int32_t size) const;
    int32_t ScaleSizeY(int32_t size) const;
    // For a plastic control: the whole extent along the other axis for a whole extent
    // along the axis, the style's borders taken off and added.
    int32_t ComputePlasticExtent(int32_t axis, int32_t size);
    // The minimal sizes of the subtree, children first; controls that must grow do.
    void UpdateMinimalSizes();
    // The shape nearest the screen's proportions for a control whose height follows
    // its width (width and height in and out).
    void PlasticMinimalSize(int32_t& width, int32_t& height);
    // Relayout of every control of the subtree with AdaptSize, children first.
    void RelayoutAdaptive();
    // The work area of the monitor holding the control's centre, inclusive; at least
    // one pixel, and a 1920 x 1040 screen without a window system.
    virtual YRectangle GetScreenWorkArea();

    // --- Display updates

    // Brings the control up to date on screen: a full refresh of a window, else the
    // visible rectangles of the subtree and a repaint. Nothing until the window is live.
    void UpdateDisplay();
    // The first half of showing a window: sizes, layout, visible rectangles; then the
    // window is live.
    void RefreshWindow();
    virtual void SetVisible(bool visible);
    void Enable(bool enable);
    // Collapses or expands the control and the others of its collapse ring. A window that
    // grows to its minimal size grows for a panel inside that expands, and gives that room
    // back when the panel collapses.
    virtual void SetCollapsed(bool collapsed);
    void ToggleCollapsed();
    // Caption text and type; nothing changes on screen when both are the same.
    void SetCaption(const YString& text, int32_t captionType);
    void SetCaptionType(int32_t captionType);
    void SetCaptionButtons(uint8_t flags);
    // Gives the tree a style (null: the default style).
    void SetStyle(YStyle* style);
    // Gives the tree the style of the other control's tree.
    void UseStyleOf(YControl* control);
    // The minimal sizes are computed again at the next full refresh.
    void StyleChanged();
    // The action of the caption's close button: the window is cancelled when it may
    // close.
    void CloseButtonAction();
    // The action of a caption button control the style shows for a YCaptionButton: the
    // control's switched state goes into the caption button's state, then its click
    // handlers run at once. Nothing for a control that carries no caption button.
    static void CaptionButtonAction(YControl* pressed);
    // Docks an "OK" and a "Cancel" button (modal values 1 and 2) at the bottom in a
    // layout that comes before the window's others; both become default buttons unless
    // noDefault.
    void AddOkCancelButtons(bool noDefault);
    // A label "<control name>Label" with the content in front of the control, both in
    // this container's last layout (a new two-column grid when it has none); the label
    // follows the control's enabling and visibility.
    YStatic* AddLabel(const YContent& label, YControl* control);

    // --- Tree services

    // Rebuilds the tab-order ring of the subtree: each control followed by its
    // children.
    void UpdateTabOrder();
    // Whether the focus path reaches the control.
    bool IsFocused() const;
    bool CanTakeFocus() const;
    // The nearest control after (before) this one in the tab ring that can take the
    // focus; the control itself when the walk comes back; null when the ring is broken.
    YControl* GetNextFocusable() const;
    YControl* GetPreviousFocusable() const;
    // The control and its ancestors let it be enabled.
    bool IsEnabledInTree() const;
    // The control is shown: it and its ancestors are visible and its current size is
    // positive both ways.
    bool IsShowing() const;
    // The native window of the control's window is visible.
    bool IsWindowShown() const;
    // Makes the control the focused control of its window when it can take the focus.
    void SetFocus();
    void FocusNext();
    void FocusPrevious();
    // The mouse goes to the control (every ancestor holds the path to it and hovers
    // over it, the window takes the native capture), and back (the ancestors' links
    // cleared, the native capture ended).
    void CaptureMouse();
    void ReleaseMouse();
    // The links of the ancestors that hold the mouse for the control are cleared.
    void ReleaseCaptureChain();
    // The control holds the mouse and no child of it does.
    bool IsMouseCaptured() const;

    // --- Input services

    // Whether the style says the point (window coordinates) lies on the control.
    bool IsPointInside(int32_t x, int32_t y) const;
    // Whether the point (control coordinates) lies in the control's caption.
    bool IsInCaption(int32_t x, int32_t y) const;
    // The first visible child (in child order) on which the point (window coordinates)
    // lies, or null.
    YControl* GetChildAt(int32_t x, int32_t y) const;
    // The deepest visible control at the point (window coordinates), the control itself
    // when no child holds it.
    virtual YControl* FindControlAt(int32_t x, int32_t y);
    // The child the mouse is over becomes the one given (null for none); the one before,
    // when another, hears that the mouse left.
    void SetHoverChild(YControl* child);
    // Keeps the hover chain at the point (window coordinates): the child given (or the
    // one there) is hovered, and the control marks itself entered. Nothing while the
    // mouse is held or the window is dragged.
    void UpdateHover(int32_t x, int32_t y, YControl* child);
    // Shows the cursor for the point (control coordinates): the forced cursor of YWindows
    // when there is one, else the control's own while its window is active, else the
    // arrow.
    void UpdateCursorAt(int32_t x, int32_t y);
    // Shows the cursor of the control under the mouse.
    virtual void UpdateMouseCursor();
    // The mouse position in the top-level window, in the control, and the control's
    // top-left corner on the screen.
    virtual YPoint GetMousePosition();
    YPoint GetMousePositionInControl();
    YPoint GetScreenOrigin();
    // Moves the pointer to the point (control coordinates); true only when the window
    // system reports the pointer there. False without moving in tablet mode.
    bool SetMousePosition(YPoint point);
    // The buttons and modifiers held now (YInputFlags).
    uint8_t GetModifierKeys();
    // Movable by dragging and not embedded in a host's window.
    bool IsMovable() const;
    // Deletes the client-control link, the layouts and the children from the index
    // (children kept on deleting contents stay, unless from 0), each child through its own
    // destruction after the style released its subtree, so that the tab ring closes over
    // every control that goes; true when the window's focused control was among them.
    bool DeleteContents(int32_t start);
    // The style and its renderer forget the subtree's controls they prepared.
    void ReleaseStyleData();
    // Called while the visible rectangle is brought up to date: drops the help button
    // of a control that has no help to show.
    void UpdateHelpButton();

    // The registry that builds controls, layouts and typed values from XML
    // (gui/xml/YXmlLoader.h).
    class YXmlLoader;

    // Builds the controls and layouts of an element's sub-elements: through the hook
    // when one is set, else through the module's XML loader.
    using LoadControlsHook = void (*)(YControl* parent, YXMLItem& element, bool inLayout);
    static void SetLoadControlsHook(LoadControlsHook hook) noexcept;
    static void LoadControls(YControl* parent, YXMLItem& element, bool inLayout);

protected:
    // Gives the control the window-tree lock of a new top-level window.
    void MakeTreeLock();

    // The destruction steps, run once, by ~YWindow while the object is still a window
    // (window is then this) or by ~YControl.
    void Destroy(YWindow* window) noexcept;

private:
    void HiddenNotification();
    // The parts of DispatchEvent: by the kind of event, the handling by the control itself
    // (the bookkeeping around OnEvent), and what is done with an event nothing handled.
    int32_t DispatchMouse(const YControlEvent& event, const YLivenessToken& alive);
    int32_t DispatchKey(const YControlEvent& event, const YLivenessToken& alive);
    int32_t HandleHere(const YControlEvent& event, const YLivenessToken& alive);
    int32_t AfterDispatch(const YControlEvent& event, int32_t result, const YLivenessToken& alive);
    // Event 11 or 12 for the control itself, at the pointer with the keys held now.
    void ReceiveCrossing(uint32_t code);
    // One of the owned windows, at any depth, is a shown dialog.
    bool OwnsShownDialog() const;
    // The dialog steps shared by ShowModal and ShowModeless.
    void StartDialog(YControl* owner, bool modeless);
    // ShowModal with a continuation, with the run made.
    void ShowModalRun(YControl* owner, std::unique_ptr<ModalRun> run);
    // HideWindow; with the owner, a modeless dialog that runs stays one, since the owner
    // shows it again.
    void Hide(bool withOwner);
    // The window system, when the control is its own window with a native window.
    YWindowSystem* OwnNativeSystem() const;
    // Reads the window's state file through the hook, once.
    void LoadStateFileOnce();
    // The stored place, size or maximized state of a top-level window.
    void RestoreGeometry(const YXMLItem& element);
    // Maximizing or restoring through the window system.
    void ChangeWindowState(bool (YWindowSystem::*change)(YWindow*));
    // A drag starts: the position becomes the native window's; false while the window is
    // maximized or has no native window.
    bool TakeNativePosition();
    // Gives the tree the style stored unless the style in force is the one it would have.
    void ChangeStyle(YStyle* inForce, YStyle* stored);
    // The control leaves its parent, and every link of the tree that names it goes;
    // a window leaves the window system.
    void LeaveTree(YWindow* window, YWindowSystem* system) noexcept;
    // Clears the links of the subtree that name the control.
    void ForgetLinksTo(const YControl* gone) noexcept;
    void DeleteLayoutList() noexcept;
    void DeleteCaptionButtonList() noexcept;
    // The style and its renderer forget the control.
    void ForgetStyleData();
    // The minimal size of the control, frame and caption included, from its layouts
    // (their minimal or current sizes), client control, children and content.
    YSize ComputeMinimalWindowSize(bool current);
    // What the windows around the control add across it: for each client control up to
    // the top-level window its layout border on both sides and the strips of its parent's
    // layouts; and every ancestor's frame.
    int64_t SurroundingWidth();
    void LinkTabOrder(YControl*& last);
    YControl* WalkFocusable(bool forward) const;
    // On a window: its size follows its minimal size after the child inside collapsed or
    // expanded.
    void FitToCollapsedChild(YControl& child, bool collapsed);
    // UpdateMinimalSizes for the control alone, from its children's minimal sizes as they are.
    void UpdateOwnMinimalSize();

    YControlFlags m_flags;
    YAttachmentTable<16> m_attachments;
    YString m_name;
    YStyle* m_style = nullptr;
    YList<YControl*> m_children;
    YControl* m_root;
    YList<YControl*> m_inputListeners;
    YControl* m_parent;
    YControl* m_nextInTabOrder = nullptr;
    YControl* m_previousInTabOrder = nullptr;
    std::unique_ptr<YRenderCache> m_renderCache;
    YPoint m_position;
    YSize m_size;
    YSize m_minimalSize;
    YSize m_maximalSize{2147483647, 2147483647};
    YSize m_minimalClientSize;
    YSize m_collapsedSize;
    // What a window that grows to its minimal size grew by as panels inside it expanded.
    YSize m_grownForExpanded;
    YPoint m_offset;
    YPoint m_origin;
    YRectangle m_clientRect;
    YRectangle m_layoutRect;
    YRectangle m_clientControlRect;
    YRectangle m_visibleRect;
    float m_plasticRatio = 1.0f;
    YControl* m_collapseLink = nullptr;
    int32_t m_layoutSpace = 0;
    YPoint m_layoutRatio{100, 100};
    YPoint m_layoutBorder;
    YControl* m_clientControl = nullptr;
    YList<YLayout*> m_layouts;
    YLayout* m_placingLayout = nullptr;
    uint8_t m_layoutPlacement = 1;
    YRectangle m_dirtyRect;
    YRectangle m_paintRect;
    uint8_t m_dirtyAll = 0;
    uint8_t m_paintAll = 0;
    bool m_repaintAll = false;
    bool m_textShadow = true;
    YString m_caption;
    YContent m_captionContent;
    int32_t m_captionType = 0;
    int32_t m_controlType = 4;
    int32_t m_font = 0;
    uint8_t m_captionButtons = 15;
    YList<YCaptionButton*> m_captionButtonList;
    YString m_help;
    YList<YControl*> m_defaultButtons;
    YControl* m_focusedControl = nullptr;
    YControl* m_focusedChild = nullptr;
    YControl* m_linkedControl = nullptr;
    YControl* m_hoveredChild = nullptr;
    YControl* m_mouseHolder = nullptr;
    int32_t m_modalResult = 0;
    // The continuation of the modal dialog the window runs, while it runs.
    std::unique_ptr<ModalRun> m_modalRun;
    YWindow* m_owner = nullptr;
    YList<YWindow*> m_ownedWindows;
    const YAlphaMask* m_windowShape = nullptr;
    uint8_t m_resizeBorder = 6;
    uint8_t m_resizeEdges = 0;
    struct
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    } m_dragRect;
    friend class YTreeLocker;
    // Shared with the lockers that hold it, so a window deleted by a handler run under its
    // own lock leaves the lock to be released by them.
    std::shared_ptr<YERWLock> m_treeLock;
    YBitmap* m_backgroundBitmap = nullptr;
    bool m_windowFrame = false;
    bool m_inverted = false;
    bool m_contentInverted = false;
    // The root of the tree is a window, from ~YWindow's end no more.
    bool m_isWindow = false;
    bool m_destroyed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Where a window of the size opens by its owner's rectangle, inside the work area (all
// inclusive, screen coordinates): centred over the owner, or, where it would hide all of the
// owner so, beside it on the side that leaves the most of the owner in view.
YPoint YPlaceByOwner(const YRectangle& owner, YSize size, const YRectangle& area);

// Holds the window-tree lock of a control's tree for a scope: mode YERWLock::Read to
// read, YERWLock::Write to change; nothing for a detached control. Tree operations
// belong to the GUI thread (checked in debug builds).
class YTreeLocker
{
public:
    YTreeLocker(const YControl* control, uint32_t mode);
    YTreeLocker(const YTreeLocker&) = delete;
    YTreeLocker& operator=(const YTreeLocker&) = delete;

private:
    // Keeps the lock alive until it is released, even when the window goes meanwhile.
    std::shared_ptr<YERWLock> m_lock;
    YSynchronizationLocker m_locker;
};

// The module-wide count of controls made with an empty name, which names them.
extern std::atomic<uint32_t> YControlCreationCounter;
