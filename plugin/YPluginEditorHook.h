#pragma once

#include <cstdint>

#include "foundation/YSize.h"

class YAudioPlugin;
class YObject;
class YString;

// The one way by which the plug-in layer calls into the GUI. The GUI installs its
// implementation once its window system exists; until then, and whenever no window system
// exists, every call below does nothing. Plug-in code calls the free functions, never the
// hook itself, so that each call is guarded in one place.
class YPluginEditorHook
{
public:
    virtual ~YPluginEditorHook() = default;

    // Marks a display control for repainting: its control invalidator's pending rectangle
    // takes in the whole control (the collapsed size when the control is collapsed), or a
    // graph editor's plot frame, where what its graphs show changes, and the invalidator
    // thread repaints it on its next pass.
    virtual void InvalidateDisplay(YObject* display) = 0;
    // Brings every control of the editor that shows a model's items (the controls bound to
    // each item, its panel and type buttons, an open item window) up to date and repaints
    // them; the control is the one that shows the whole model.
    virtual void UpdateModelControls(YObject* modelControl) { (void)modelControl; }
    // Builds an effect's own editor contents (its request 5) into the parent control that
    // the place holds first; nothing for an effect without contents of its own.
    virtual void CreateEffectEditorContents(YObject* effect, void* place)
    {
        (void)effect, (void)place;
    }
    // Shows an error message window over the parent (may be null) with an empty caption.
    virtual void ShowError(YObject* parent, const YString& text) { (void)parent, (void)text; }
    // Brings the multiparameter controls of the plug-in's editor up to date on the GUI
    // thread: with index -1 all four with their captions and the choice of slider or switch,
    // else only the value or switch state of that one (0 to 3); the open multiparameter
    // editor windows' bank indicators follow.
    virtual void UpdateMultiParameterControls(YAudioPlugin& plugin, int32_t index)
    {
        (void)plugin, (void)index;
    }
    // Brings every open multiparameter editor window of the plug-in up to date (GUI thread).
    virtual void ActualiseMultiParameterEditors(YAudioPlugin& plugin) { (void)plugin; }
    // Brings the active-presets view of the plug-in's editor up to date (GUI thread): the
    // face its edit state asks for and, when selector is set, the selector's entry. Nothing
    // while the plug-in has no editor or no view.
    virtual void ShowActivePresets(YAudioPlugin& plugin, bool selector)
    {
        (void)plugin, (void)selector;
    }
    // Opens the MIDI settings window of the plug-in on one of its MIDI controllers, with
    // MIDI learn active when learn is set.
    virtual void OpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller,
                                      bool learn)
    {
        (void)plugin, (void)parent, (void)controller, (void)learn;
    }
    // Repaints an open MIDI settings window's lists and value controls; called on any
    // thread (another thread may only ask the window system for a repaint).
    virtual void RepaintControllerEditor(YObject* window) { (void)window; }

    // The editor of a plug-in object. The window is the plug-in's editor window, opaque to
    // the plug-in layer; these are called on the GUI thread under the plug-in's editor lock,
    // and are reached through YGetInstalledPluginEditorHook, since the first of them makes
    // the window system.

    // Creates the module's window system with the installed style unless one exists; false
    // when none could be made.
    virtual bool InitializeWindows() { return false; }
    // A new editor window of the plug-in, a top-level window without owner or caption; null
    // when none can be made.
    virtual YObject* CreateEditorWindow(YAudioPlugin& plugin)
    {
        (void)plugin;
        return nullptr;
    }
    // Fills the editor window of the plug-in with the plug-in's editor, and empties it.
    virtual void CreateEditorContents(YAudioPlugin& plugin) { (void)plugin; }
    virtual void DestroyEditorContents(YAudioPlugin& plugin) { (void)plugin; }
    // Removes the contents of the window (controls, layouts, tab order) before a rebuild,
    // and afterwards lets the rebuilt contents give the window its sizes again.
    virtual void ClearEditorWindow(YObject* window) { (void)window; }
    virtual void FinishEditorRebuild(YObject* window) { (void)window; }
    // Prepares the window for display: its default size, and the stored size when the
    // stored one has a width (raised to the window's minimal size, then fixed).
    virtual void ApplyEditorSize(YObject* window, YSize defaultSize, YSize storedSize)
    {
        (void)window, (void)defaultSize, (void)storedSize;
    }
    // Resizes the editor window to a size the host agreed to.
    virtual void ResizeEditorWindow(YObject* window, YSize size) { (void)window, (void)size; }
    // Brings the whole editor window up to date on screen; from another thread the update
    // is posted to the GUI thread.
    virtual void UpdateEditorDisplay(YObject* window) { (void)window; }
    // The editor window's size; false without one.
    virtual bool GetEditorSize(YObject* window, YSize& size)
    {
        (void)window, (void)size;
        return false;
    }
    // The width of the window system's work area; false without a window system.
    virtual bool GetWorkAreaWidth(int32_t& width)
    {
        (void)width;
        return false;
    }
    // Deletes the editor window (on the GUI thread).
    virtual void DeleteEditorWindow(YObject* window) { (void)window; }
};

// Installs the GUI's hook (null removes it) and answers the previous one. The hook must stay
// alive until it is removed.
YPluginEditorHook* YSetPluginEditorHook(YPluginEditorHook* hook);

// The installed hook while a window system exists, else null.
YPluginEditorHook* YGetPluginEditorHook();
// The installed hook, whether or not a window system exists; null when none is installed.
YPluginEditorHook* YGetInstalledPluginEditorHook();

// Marks a display control for repainting; nothing for a null display or without a window
// system.
void YInvalidateDisplay(YObject* display);

// Brings the controls of a model's editor up to date; nothing for a null control or without
// a window system.
void YUpdateModelControls(YObject* modelControl);

// Builds an effect's editor contents; nothing without a window system.
void YCreateEffectEditorContents(YObject* effect, void* place);

// Shows an error message window; nothing without a window system.
void YShowPluginError(YObject* parent, const YString& text);

// Opens a plug-in's MIDI settings on a controller; nothing without a window system.
void YOpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller, bool learn);

// Repaints a MIDI settings window; nothing for a null window or without a window system.
void YRepaintControllerEditor(YObject* window);
