#pragma once

#include <cstdint>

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

    // Marks the whole area of a display control for repainting: its control invalidator's
    // pending rectangle becomes the whole control (the collapsed size when the control is
    // collapsed), and the invalidator thread repaints it on its next pass.
    virtual void InvalidateDisplay(YObject* display) = 0;
    // Brings every control of the editor that shows a model's items (the controls bound to
    // each item, its panel and type buttons, an open item window) up to date and repaints
    // them; the control is the one that shows the whole model.
    virtual void UpdateModelControls(YObject* modelControl) { (void)modelControl; }
    // Shows an error message window over the parent (may be null) with an empty caption.
    virtual void ShowError(YObject* parent, const YString& text) { (void)parent, (void)text; }
    // Opens the MIDI settings window of the plug-in on one of its MIDI controllers, with
    // MIDI learn active when learn is set.
    virtual void OpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller,
                                      bool learn)
    {
        (void)plugin, (void)parent, (void)controller, (void)learn;
    }
};

// Installs the GUI's hook (null removes it) and answers the previous one. The hook must stay
// alive until it is removed.
YPluginEditorHook* YSetPluginEditorHook(YPluginEditorHook* hook);

// The installed hook while a window system exists, else null.
YPluginEditorHook* YGetPluginEditorHook();

// Marks a display control for repainting; nothing for a null display or without a window
// system.
void YInvalidateDisplay(YObject* display);

// Brings the controls of a model's editor up to date; nothing for a null control or without
// a window system.
void YUpdateModelControls(YObject* modelControl);

// Shows an error message window; nothing without a window system.
void YShowPluginError(YObject* parent, const YString& text);

// Opens a plug-in's MIDI settings on a controller; nothing without a window system.
void YOpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller, bool learn);
