/*
 * Stands in for the preset GUI while an instance lives: construction installs it as the hook,
 * destruction puts back the one it replaced. Requests for a bar or a random button add caption
 * buttons to the given control, while window and name requests are answered at once without
 * showing anything.
 */
#pragma once

#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YXMLItem.h"

// The preset GUI's two parts as caption buttons of the names it gives them.
class CaptionPresetGUI : public YPresetGUIHook
{
public:
    CaptionPresetGUI() : m_previous(YSetPresetGUIHook(this)) {}
    // Nested instances must end in reverse order of construction, or a hook already destroyed
    // could be reinstalled.
    ~CaptionPresetGUI() override { YSetPresetGUIHook(m_previous); }
    // A copy's destructor would restore the previous hook a second time.
    CaptionPresetGUI(const CaptionPresetGUI&) = delete;
    CaptionPresetGUI& operator=(const CaptionPresetGUI&) = delete;

    YObject* CreatePresetBar(YPresetManagerBase&, const YPresetKindFunctions&, YObject* parent,
                             bool withArrows, bool) override
    {
        // The parent has to be a YControl, as the cast's result is dereferenced.
        auto* control = dynamic_cast<YControl*>(parent);
        YCaptionButton* first = Add(*control, "presetbutton");
        if (withArrows)
        {
            Add(*control, "presetprevious");
            Add(*control, "presetnext");
        }
        return first;
    }
    YObject* CreateRandomButton(YPresetManagerBase&, const YPresetKindFunctions& kind,
                                YObject* control) override
    {
        // Kept so that a test can call the row maker itself; a later call overwrites it.
        rowMaker = kind.makeRow;
        return Add(*dynamic_cast<YControl*>(control), "Random");
    }
    void ShowPresetMenu(YPresetManagerBase&, const YPresetKindFunctions&, YObject*, const YString&,
                        const YString&, std::function<void()>) override
    {
    }
    void CreatePresetWindow(YPresetManagerBase&, const YPresetKindFunctions&, YObject*,
                            std::function<void(YObject*)> built) override
    {
        // Runs before this method returns, with null for the window.
        built(nullptr);
    }
    bool ShowPresetWindow(YObject*, YObject*) override { return true; }
    void UpdateDisplay(YObject*) override {}
    bool AskNewPresetName(YXMLItem& preset, int32_t index, YObject*) override
    {
        // Index 3 gives the name "3".
        preset.SetAttribute("name", YString::FromInteger(index));
        return true;
    }

    bool (*rowMaker)(YPresetManagerBase&, YXMLItem&, void*, YObject*) = nullptr;

private:
    static YCaptionButton* Add(YControl& control, const char* name)
    {
        auto* button = new YCaptionButton(38);
        button->name = YString::FromLiteral(name);
        control.AddCaptionButton(button);
        return button;
    }
    YPresetGUIHook* m_previous;
};
