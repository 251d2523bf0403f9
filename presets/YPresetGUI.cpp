#include "presets/YPresetGUI.h"

#include <functional>
#include <memory>
#include <utility>

#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YGuiLock.h"
#include "foundation/YHandler.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YEdit.h"
#include "gui/menus/YMenu.h"
#include "presets/YPresetExchangeRun.h"
#include "presets/YPresetNaming.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"

namespace
{

// The Ctrl bit of the window system's input state.
constexpr uint8_t CtrlKey = 16;

// The tag under which a button in the manager's slot carries its guard.
constexpr uint32_t SlotGuardTag = YAttachmentTag("PBSG");

// Clears the manager's button slot when the button that carries it goes, while the manager
// lives and the slot still names that button.
class ButtonSlotGuard : public YObject
{
public:
    ButtonSlotGuard(YPresetManagerBase& manager, YObject* button)
        : m_manager(manager.GetLiveness()), m_button(button)
    {
    }
    ~ButtonSlotGuard() override
    {
        if (const auto alive = m_manager.lock())
        {
            if ((*alive)->presetButton == m_button)
                (*alive)->presetButton = nullptr;
        }
    }
    ButtonSlotGuard(const ButtonSlotGuard&) = delete;
    ButtonSlotGuard& operator=(const ButtonSlotGuard&) = delete;

private:
    std::weak_ptr<YPresetManagerBase* const> m_manager;
    YObject* m_button;
};

void StoreInSlot(YPresetManagerBase& manager, YCaptionButton& button)
{
    auto* guard = new ButtonSlotGuard(manager, &button);
    if (!button.attachments.Attach(SlotGuardTag, guard, YAttachmentSlot::Owned))
    {
        // A fresh button has room; without a guard the slot is not set.
        delete guard;
        return;
    }
    manager.presetButton = &button;
}

// What a click on one of the manager's buttons runs, for the control that owns the button.
using ClickAction = void (*)(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                             YControl* sender);

// The click handler of a button: the manager is its target, so that the handler goes with
// the manager. The error box shows a YException's message; other exceptions go on to the
// event dispatcher, which logs them.
template <ClickAction action> void Clicked(YEventTarget* target, YHandlerMethod, void* record)
{
    auto& manager = static_cast<YPresetManagerBase&>(*target);
    const auto& click = *static_cast<const YCaptionButtonClickParams*>(record);
    YControl* sender = dynamic_cast<YControl*>(click.sender);
    if (manager.kind == nullptr)
        return;
    try
    {
        action(manager, *manager.kind, sender);
    }
    catch (const YException& exception)
    {
        YEdit::ShowError(sender, exception.GetMessage());
    }
}

bool CtrlHeld(YControl* sender)
{
    return sender != nullptr && (sender->GetModifierKeys() & CtrlKey) != 0;
}

void PresetsClicked(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YControl* sender)
{
    if (CtrlHeld(sender))
        kind.loadRandomPreset(manager, sender);
    else
        YOpenPresetWindow(manager, kind, sender);
}

// The preset menu's run, which returns at once: openEditor runs when the caller is to open the
// preset window. The choice acts only while the control the menu was shown over is there.
void RunPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YObject* control,
                   const YString& first, const YString& second, std::function<void()> openEditor)
{
    auto built = std::make_shared<YPresetMenu>();
    if (!YBuildPresetMenu(manager, kind, control, first, second, *built))
    {
        openEditor();
        return;
    }
    YMenu* menu = built->menu.get();
    // The menu goes with its showing; the presets it lists stay until the choice has acted.
    YMenu::ShowModalOnce(
        std::move(built->menu), dynamic_cast<YControl*>(control),
        [&manager, &kind, control, built, menu, openEditor = std::move(openEditor)](int32_t)
        {
            const auto tag = static_cast<int32_t>(menu->chosenTag);
            if (tag < 0)
                return;
            // The click that showed the menu has returned: a failure shows here, as a click's
            // does.
            try
            {
                if (tag < built->presets.Count())
                    kind.loadPreset(manager, *built->presets[tag], control);
                else if (tag == YPresetMenuEditTag)
                    openEditor();
                else if (tag == YPresetMenuAddTag)
                    kind.addPreset(manager, control);
            }
            catch (const YException& exception)
            {
                YEdit::ShowError(dynamic_cast<YControl*>(control), exception.GetMessage());
            }
        });
}

void MenuClicked(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YControl* sender)
{
    const YString close = YTranslate(YString("Closes this menu."));
    const YString edit =
        YTranslate(YString("Shows a preset editor providing additional features."));
    RunPresetMenu(manager, kind, sender, edit, close,
                  [&manager, &kind, sender] { YOpenPresetWindow(manager, kind, sender); });
}

void PreviousClicked(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                     YControl* sender)
{
    kind.stepPreset(manager, sender, -1);
}

void NextClicked(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YControl* sender)
{
    kind.stepPreset(manager, sender, 1);
}

void RandomClicked(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YControl*)
{
    kind.generateRandomSettings(manager);
}

// A caption button of the manager added to the control's caption, its click handled by the
// action, its texts translated.
YCaptionButton* AddButton(YPresetManagerBase& manager, YControl& control, const char* name,
                          int32_t icon, const YContent& content, const char* description,
                          YHandlerInvoker clicked, bool inSlot)
{
    auto* button = new YCaptionButton(icon);
    button->name = YString::FromLiteral(name);
    button->content = content;
    if (inSlot)
        StoreInSlot(manager, *button);
    button->onClick.AddHandlerPlainMethod(&manager, YHandlerMethod{}, clicked);
    control.AddCaptionButton(button);
    button->description = YTranslate(YString::FromLiteral(description));
    return button;
}

// A preset's content: a fresh one, left empty when the row maker answers false.
YContent RowContent(YPresetManagerBase& manager, const YPresetKindFunctions& kind, YXMLItem& preset,
                    YObject* control)
{
    YContent content = YContent::Create();
    if (kind.makeRow != nullptr)
        kind.makeRow(manager, preset, &content, control);
    else
        YMakePresetItemContent(preset, &content, control);
    return content;
}

} // namespace

YPresetMenu::YPresetMenu() = default;
YPresetMenu::~YPresetMenu() = default;

bool YBuildPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                      YObject* control, const YString& first, const YString& second,
                      YPresetMenu& built)
{
    if (!YReadPresetFile(YGetPresetFilePath(manager), built.tree).IsRead())
        return false;
    built.menu = std::make_unique<YMenu>(nullptr, YString());
    YMenu& menu = *built.menu;
    {
        // The rows go in under one lock and the list is brought up to date once: a file of
        // many presets would take time in the square of their count otherwise.
        YTreeLocker lock(&menu, YERWLock::Write);
        menu.CreateItemList();
        YList<YMenuItem, 2>& rows = *menu.GetItems();
        for (YXMLItem* sub : built.tree.GetSubItems())
        {
            if (!YIsPresetItem(*sub))
                continue;
            // The tags from here on are the fixed rows'.
            if (built.presets.Count() >= YPresetMenuRows)
                break;
            rows.Add(
                new YMenuItem(RowContent(manager, kind, *sub, control), built.presets.Count()));
            built.presets.Add(sub);
        }
        rows.Add(new YMenuItem(YString("Add"), first, YStdIconAdd, YPresetMenuAddTag));
        rows.Add(new YMenuItem(YString("Edit"), first, YStdIconProcess, YPresetMenuEditTag));
        rows.Add(new YMenuItem(YString("Close"), second, YStdIconClose, -1));
    }
    menu.Actualise();
    return true;
}

YObject* YPresetGUI::CreatePresetBar(YPresetManagerBase& manager, const YPresetKindFunctions&,
                                     YObject* parent, bool withArrows, bool menuMode)
{
    auto* control = dynamic_cast<YControl*>(parent);
    if (control == nullptr)
        return nullptr;
    const YContent content =
        withArrows ? YContent::FromTextAndStdIcon(YTranslate(YString("Presets")), YStdIconProcess)
                   : YContent::FromStdIcon(YStdIconProcess, 0);
    YCaptionButton* presets = AddButton(
        manager, *control, "presetbutton", YStdIconProcess, content,
        "<name>Presets button</name> displays a window where you can load and manage available "
        "presets. Hold <control>Ctrl</control> to load a random preset instead.",
        menuMode ? &Clicked<MenuClicked> : &Clicked<PresetsClicked>, true);
    YCaptionButton* last = presets;
    if (withArrows)
    {
        AddButton(manager, *control, "presetprevious", YStdIconLeft,
                  YContent::FromStdIcon(YStdIconLeft, 0),
                  "<name><img icon=left> button</name> loads previous preset.",
                  &Clicked<PreviousClicked>, false);
        last = AddButton(manager, *control, "presetnext", YStdIconRight,
                         YContent::FromStdIcon(YStdIconRight, 0),
                         "<name><img icon=right> button</name> loads next preset.",
                         &Clicked<NextClicked>, false);
    }
    last->flags |= YCaptionButton::Separate;
    return presets;
}

YObject* YPresetGUI::CreateRandomButton(YPresetManagerBase& manager, const YPresetKindFunctions&,
                                        YObject* control)
{
    auto* owner = dynamic_cast<YControl*>(control);
    if (owner == nullptr)
        return nullptr;
    YCaptionButton* button = AddButton(
        manager, *owner, "Random", -1, YContent::FromText(YTranslate(YString("Random")), 24),
        "<name>Random button</name> generates random settings using existing presets.",
        &Clicked<RandomClicked>, true);
    button->flags |= YCaptionButton::Separate;
    return button;
}

void YPresetGUI::ShowPresetMenu(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                YObject* control, const YString& editDescription,
                                const YString& closeDescription, std::function<void()> openEditor)
{
    RunPresetMenu(manager, kind, control, editDescription, closeDescription,
                  std::move(openEditor));
}

void YPresetGUI::CreatePresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                    YObject* control, std::function<void(YObject* window)> built)
{
    auto* parent = dynamic_cast<YControl*>(control);
    // The exchange runs aside over the parent, which ends it when it goes first; the manager
    // may go meanwhile too, with the object its presets are of.
    YRunDuePresetExchange(
        manager, parent,
        [manager = manager.GetLiveness(), kind, parent, built = std::move(built)](int32_t)
        {
            if (const auto alive = manager.lock())
                built(new YPresetWindow(**alive, kind, parent));
        });
}

bool YPresetGUI::ShowPresetWindow(YObject* window, YObject* control)
{
    auto* shown = dynamic_cast<YControl*>(window);
    if (shown == nullptr)
        return false;
    shown->ShowModeless(dynamic_cast<YControl*>(control));
    return true;
}

void YPresetGUI::UpdateDisplay(YObject* control)
{
    // A load on another thread posts the editor's own display update; controls are touched
    // on the GUI thread only.
    if (!YIsGUIThread())
        return;
    if (auto* shown = dynamic_cast<YControl*>(control))
    {
        shown->Actualise();
        shown->Invalidate();
    }
}

bool YPresetGUI::AskNewPresetName(YXMLItem&, int32_t, YObject*)
{
    YDebugLog(YString("A preset name was asked for at once; the store is refused."));
    return false;
}

void YPresetGUI::AskNewPresetNameLater(int32_t index, YObject* parent,
                                       std::function<void(const YString& name)> named)
{
    YAskPresetNameInDialog(index, dynamic_cast<YControl*>(parent), std::move(named));
}

void YPresetGUI::ReportPresetFailure(YObject* control, const YString& message)
{
    YEdit::ShowError(dynamic_cast<YControl*>(control), message);
}

void YInstallPresetGUI()
{
    static YPresetGUI gui;
    if (YGetPresetGUIHook() == nullptr)
        YSetPresetGUIHook(&gui);
}
