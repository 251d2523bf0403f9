#pragma once

#include <cstdint>
#include <memory>

#include "foundation/YList.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YXMLItem.h"

class YMenu;
class YObject;
class YPresetManagerBase;
class YString;

// The tags of the preset menu's fixed rows; a preset row's tag is its position among the
// listed presets, so at most YPresetMenuRows presets are listed.
constexpr int32_t YPresetMenuEditTag = 100000;
constexpr int32_t YPresetMenuAddTag = 100001;
constexpr int32_t YPresetMenuRows = YPresetMenuEditTag;

// The preset menu before it runs: the file's tree, the "preset" elements directly under its
// root that have rows (names compared ignoring case and accents; folders are not entered),
// and the menu with one row per listed preset, made by the kind's row maker, followed by
// "Add", "Edit" and "Close".
struct YPresetMenu
{
    YPresetMenu();
    ~YPresetMenu();
    YPresetMenu(const YPresetMenu&) = delete;
    YPresetMenu& operator=(const YPresetMenu&) = delete;

    YXMLItem tree;
    YList<YXMLItem*> presets;
    std::unique_ptr<YMenu> menu;
};

// Reads the manager's presets file and builds its menu; false, with no menu, when the file
// cannot be read. "Add" and "Edit" show the first text, "Close" the second.
bool YBuildPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                      YObject* control, const YString& first, const YString& second,
                      YPresetMenu& built);

// The preset GUI, which the preset managers below the GUI reach through the preset-GUI hook:
// the preset bar and the Random button as caption buttons whose click handlers target the
// manager, the preset menu, and the preset window with its opener. A YException thrown by what
// a click runs (a damaged preset, a file that cannot be written, a window that cannot be
// built) is shown in the error box over the control that owns the caption buttons.
class YPresetGUI : public YPresetGUIHook
{
public:
    YObject* CreatePresetBar(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                             YObject* parent, bool withArrows, bool menuMode) override;
    YObject* CreateRandomButton(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                YObject* control) override;
    // Runs the menu modally over the control and acts on the chosen row: a preset is loaded
    // (currentPresetIndex stays), "Add" stores a new preset, "Edit" answers true. True also when
    // the file cannot be read, so that the caller opens the preset window.
    void ShowPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                        YObject* control, const YString& editDescription,
                        const YString& closeDescription, std::function<void()> openEditor) override;
    // Runs a due online exchange of the manager's presets aside first (YRunDuePresetExchange),
    // then builds the window; none when the exchange was cancelled, or the control or the
    // manager went meanwhile (the host closed the editor).
    void CreatePresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                            YObject* control, std::function<void(YObject* window)> built) override;
    bool ShowPresetWindow(YObject* window, YObject* control) override;
    void UpdateDisplay(YObject* control) override;
    // The name dialog never waits for the user: a name asked at once is refused (every store
    // of a new preset asks it through YStoreNewPreset, which comes back for it later).
    bool AskNewPresetName(YXMLItem& preset, int32_t index, YObject* parent) override;
    void AskNewPresetNameLater(int32_t index, YObject* parent,
                               std::function<void(const YString& name)> named) override;
    // The error box over the control.
    void ReportPresetFailure(YObject* control, const YString& message) override;
};

// Installs the process's preset GUI as the preset-GUI hook, unless another hook is installed.
void YInstallPresetGUI();
