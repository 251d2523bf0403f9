#pragma once

#include <cstdint>
#include <functional>

class YObject;
class YPresetManagerBase;
class YString;
class YXMLItem;

// The operations of one kind of preset, which YPresetManagerT<T> fills from the kind's traits,
// so that the preset GUI serves every kind without naming it. Controls are YObject*.
struct YPresetKindFunctions
{
    // Loads a "preset" element, packed or not, into the kind's object: the manager's LoadPreset.
    bool (*loadPreset)(YPresetManagerBase& manager, YXMLItem& preset, YObject* control);
    // Stores the object's present settings into a new or emptied "preset" element, with the
    // kind's name step (none when replacing); false when the user cancelled.
    bool (*storePreset)(YPresetManagerBase& manager, YXMLItem& preset, int32_t index,
                        YObject* parent, bool replacing);
    // Fills the content of a preset's list row or menu entry; null for the kinds whose rows show
    // the preset's name. The manager leads a kind whose picture depends on the preset object.
    bool (*makeRow)(YPresetManagerBase& manager, YXMLItem& preset, void* content, YObject* control);
    bool (*stepPreset)(YPresetManagerBase& manager, YObject* control, int32_t offset);
    bool (*loadRandomPreset)(YPresetManagerBase& manager, YObject* control);
    int32_t (*generateRandomSettings)(YPresetManagerBase& manager);
    int32_t& (*currentPresetIndex)(YPresetManagerBase& manager);
    // Stores the object's present settings as a new preset last in the file's root, its name
    // asked over the parent: the manager's AddPresetFromMenu.
    bool (*addPreset)(YPresetManagerBase& manager, YObject* parent);
};

// The one way by which the preset managers, which lie below the GUI, reach the preset GUI. The
// GUI installs it; until then every call below does nothing and answers null or true.
class YPresetGUIHook
{
public:
    virtual ~YPresetGUIHook() = default;

    // The "Presets" caption button (with previous and next buttons when withArrows) in the
    // parent's caption bar; the parent owns the buttons.
    virtual YObject* CreatePresetBar(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                     YObject* parent, bool withArrows, bool menuMode) = 0;
    // The "Random" caption button of the control, which runs the kind's random settings.
    virtual YObject* CreateRandomButton(YPresetManagerBase& manager,
                                        const YPresetKindFunctions& kind, YObject* control) = 0;
    // Shows the preset menu and returns at once; openEditor runs once the user chose to open
    // the preset window (at once when no menu could be read).
    virtual void ShowPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                YObject* control, const YString& editDescription,
                                const YString& closeDescription,
                                std::function<void()> openEditor) = 0;
    // Builds a new preset window of the manager over the control, not shown yet, and hands it
    // to built (null for none), at once or later from the posted calls; the kind may be a
    // temporary. A later built runs only while the manager and the control live; nothing runs
    // when none was built in the end. A window that cannot be built at once throws.
    virtual void CreatePresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                    YObject* control,
                                    std::function<void(YObject* window)> built) = 0;
    virtual bool ShowPresetWindow(YObject* window, YObject* control) = 0;
    // Brings a control up to date on screen after a preset was loaded.
    virtual void UpdateDisplay(YObject* control) = 0;
    // Asks the name of a new preset ("Preset " and index + 1 offered) and sets it as the
    // element's "name"; false when the user cancelled. For hooks that answer at once.
    virtual bool AskNewPresetName(YXMLItem& preset, int32_t index, YObject* parent) = 0;
    // The same, returning at once: named hears the name once the user gave one; nothing when
    // cancelled. By default through AskNewPresetName.
    virtual void AskNewPresetNameLater(int32_t index, YObject* parent,
                                       std::function<void(const YString& name)> named);
    // Tells the user over the control that storing a named preset failed; by default the
    // debug log hears it.
    virtual void ReportPresetFailure(YObject* control, const YString& message);
};

// Installs the GUI's hook (null removes it) and answers the previous one. The hook must stay
// alive until it is removed.
YPresetGUIHook* YSetPresetGUIHook(YPresetGUIHook* hook);
YPresetGUIHook* YGetPresetGUIHook();

// Opens a fresh preset window of the manager over the control, returning at once: once the
// new window is built (the hook may run a due online exchange first, and build it later), the
// manager's previous one is deleted when the manager owns it, and the new one is stored and
// shown modeless. A window that cannot be built throws and leaves the previous one as it was.
// False when a window built at once could not be shown; true otherwise and without the preset
// GUI.
bool YOpenPresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                       YObject* control);

// Brings the control up to date; nothing for a null control or without the preset GUI.
void YUpdatePresetDisplay(YObject* control);
// The name step of storing a new preset: true at once when replacing or without the preset GUI,
// and while YStoreNewPreset runs a store (which asks the name afterwards).
bool YAskNewPresetName(YXMLItem& preset, int32_t index, YObject* parent, bool replacing);
// Stores a new preset without waiting for the user. store fills the element (a kind's store,
// not replacing) with its name step held back; when the kind asked for a name, the hook asks
// it then over the parent the kind named, and done hears the element named once the user gave
// one; otherwise done runs at once. Nothing runs on a refused store or a cancelled name. A
// failure thrown by a later done is reported through the hook. Answers whether done ran
// before the return.
bool YStoreNewPreset(const std::function<bool(YXMLItem& preset)>& store,
                     std::function<void(YXMLItem& preset)> done);
