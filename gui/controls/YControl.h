#pragma once

#include <atomic>
#include <cstdint>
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
class YDrawer;
class YLayout;
class YStyle;
class YWindow;
class YWindowSystem;
class YXMLItem;

// A click, double click or button release on a control: the control it came
// from and where, in its coordinates.
struct YControlClickParams : YEventParams
{
    YControl* sender = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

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
//
// The virtual operations are in the control interface's slot order (numbers in the
// comments); derived controls append their own after slot 39.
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
    // 0: deletes the children (first to last), the layouts, the caption buttons and
    // the owned attachments, leaves the parent and every link into the control, and,
    // for a window, destroys the native window. Nothing escapes: a failing step is
    // logged and the next one runs.
    ~YControl() noexcept override;

    // --- The tree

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
    const YContent& GetCaptionContent() const noexcept { return m_captionContent; }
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
    // On the root: the pending repaint and the paint in progress.
    YRectangle& DirtyRect() noexcept { return m_dirtyRect; }
    YRectangle& PaintRect() noexcept { return m_paintRect; }
    uint8_t& DirtyAll() noexcept { return m_dirtyAll; }
    uint8_t& PaintAll() noexcept { return m_paintAll; }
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

    // 1: the common attributes of the control's XML element, then its sub-elements.
    virtual void LoadFromXml(YXMLItem& element);
    // 2: the size of the control's own content (width in and out): 0 x 0 here.
    virtual void GetMinimalSize(int32_t& width, int32_t& height);
    // 3: the minimal size unless a control says otherwise.
    virtual void GetDefaultSize(int32_t& width, int32_t& height);
    // 4: bit 0 the control may stretch horizontally, bit 1 vertically: the visible
    // client control's answer together with the layouts'.
    virtual uint8_t GetResizeFlags();
    // 5: the minimal size from the current contents; the size grows to it.
    virtual YSize Relayout();
    // 6: for a plastic control, the extent along the other axis for a size along the
    // axis (0 a width, 1 a height). Throws here: every plastic control answers it.
    virtual int32_t ComputePlasticSize(int32_t axis, int32_t size);
    // 7: lets a control take decorations off its client and layout rectangles.
    virtual void AddDecorationSize(YRectangle& client, YRectangle& layout);
    // 8: prepares the control with the style, arranges its children and computes the
    // visible rectangle.
    virtual void UpdateVisibleRect();
    // 9: a top-level window's size changed.
    virtual void OnSizeChanged(YSize newSize, YSize oldSize);
    // 10: the style's colour of the number for the control's drawing state.
    virtual void GetStateColor(YColor& colour, int32_t number);
    // 11: the drawing-state bits (enabled, focused, under the pointer, pressed).
    virtual YDrawState GetDrawState() const;
    // 12, 13: painting; nothing here.
    virtual void DrawBackground(YDrawer& drawer);
    virtual void Paint(YDrawer& drawer);
    // 14: brings what the control shows up to date; repaints here.
    virtual void Actualise();
    // 15, 16, 17: help. No help here; the help subsystem answers.
    virtual void GetHelpInfo(YXMLItem& description);
    virtual bool HasBuiltInHelp();
    virtual void ShowContextHelp(int32_t mode, YControl* control);
    // 18: posts onChange with the control as sender; nothing without handlers.
    virtual void PostChange();
    // 19: calls onChange's handlers at once.
    virtual void SendChange();
    // 20, 21, 22: event handling; non-zero means handled. Nothing is handled here.
    virtual int32_t PreviewEvent(YControl* target, const YControlEvent& event);
    virtual int32_t OnInputEvent(const YControlEvent& event);
    virtual int32_t OnEvent(const YControlEvent& event);
    // 23: whether the window may close; it may here.
    virtual bool QueryClose();
    // 24: Collapsed changed.
    virtual void OnCollapsedChanged();
    // 25, 26, 27: the mouse capture ended or the mouse left the control, the mouse
    // entered it, the mouse left the window; nothing here.
    virtual void OnMouseLeave();
    virtual void OnMouseEnter();
    virtual void OnMouseLeaveWindow();
    // 28: the cursor (YStdCursor) for the point; the arrow here.
    virtual int32_t GetCursor(int32_t x, int32_t y);
    // 29: calls onClose's handlers at once.
    virtual void OnClose();
    // 30, 31: dialogs; 0 and nothing here.
    virtual int32_t ShowModal(YControl* owner);
    virtual void ShowModeless(YControl* owner);
    // 32, 33: interactive resizing and moving; nothing here.
    virtual void BeginResize(int32_t x, int32_t y, uint8_t edges);
    virtual void BeginMove(int32_t x, int32_t y);
    // 34: sets the size, not below the minimal size (the size stays while collapsed),
    // and brings the screen up to date.
    virtual void Resize(int32_t width, int32_t height);
    // 35: the window edges a press at the point would drag; none here.
    virtual void GetResizeEdges(uint8_t& edges, int32_t x, int32_t y);
    // 36: hands dropped files to the parent; a top-level window takes none.
    virtual bool OnDropFiles(const YList<YString>& files);
    // 37: the control's timer fired (YWindowSystem::SetTimer); nothing here.
    virtual void OnTimer();
    // 38, 39: the control's stored state; nothing is stored here.
    virtual bool StoreState(YXMLItem& element);
    virtual void RestoreState(YXMLItem& element);

    // Operations of the window and input layer; neutral answers here.

    // Routes the event through the subtree; non-zero when a control handled it.
    virtual int32_t DispatchEvent(const YControlEvent& event);
    // Asks for the control's visible area, or a part of it in the control's
    // coordinates, to be repainted.
    virtual void Invalidate();
    virtual void InvalidateRect(const YRectangle& rectangle);
    // Paints what is pending in the window at once.
    virtual void UpdateWindow();
    // Closes the owned windows, then the window; cancels them and the window with
    // result 2.
    virtual void CloseWindow();
    virtual void CancelWindow();
    // Window operations of the caption.
    virtual bool IsMaximized() const;
    virtual void Maximize();
    virtual void Restore();
    virtual bool CanMinimize() const;
    virtual void Minimize();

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
    // Collapses or expands the control and the others of its collapse ring.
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
    // The native window of the control's window is visible.
    bool IsWindowShown() const;
    // Makes the control the focused control of its window when it can take the focus.
    void SetFocus();
    void FocusNext();
    void FocusPrevious();
    // The mouse goes to the control (every ancestor holds the path to it, the window
    // takes the native capture), and back.
    void CaptureMouse();
    void ReleaseMouse();
    // The control holds the mouse and no child of it does.
    bool IsMouseCaptured() const;
    // Deletes the client-control link, the layouts and the children from the index
    // (children kept on deleting contents stay, unless from 0); true when the window's
    // focused control was among them.
    bool DeleteContents(int32_t start);
    // The style and its renderer forget the subtree's controls they prepared.
    void ReleaseStyleData();
    // Called while the visible rectangle is brought up to date: drops the help button
    // of a control that has no help to show.
    void UpdateHelpButton();

    // Builds the controls and layouts of an element's sub-elements (set by the XML
    // loader); sub-elements are skipped while none is set.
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
    // A control is shown: it and its ancestors are visible and its size is positive.
    bool IsShowing() const;
    // The minimal size of the control, frame and caption included, from its layouts
    // (their minimal or current sizes), client control, children and content.
    YSize ComputeMinimalWindowSize(bool current);
    void LinkTabOrder(YControl*& last);
    YControl* WalkFocusable(bool forward) const;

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
    std::unique_ptr<YERWLock> m_treeLock;
    YBitmap* m_backgroundBitmap = nullptr;
    bool m_windowFrame = false;
    bool m_inverted = false;
    bool m_contentInverted = false;
    // The root of the tree is a window, from ~YWindow's end no more.
    bool m_isWindow = false;
    bool m_destroyed = false;
};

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
    YSynchronizationLocker m_locker;
};

// The module-wide count of controls made with an empty name, which names them.
extern std::atomic<uint32_t> YControlCreationCounter;
