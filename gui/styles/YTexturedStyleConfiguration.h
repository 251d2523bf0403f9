#pragma once

#include <memory>

#include "gui/lists/YStringListBox.h"
#include "gui/styles/YStyleConfiguration.h"
#include "values/YValueStep.h"

class YTexturedStyle;
class YTracker;

// The textured style's configuration window: the styles to choose from (the style files and
// the built-in style, YTexturedStyle::ListStyles), the horizontal and vertical scale factors
// (80 % to 200 % in steps of 10 %) and the main colours with their presets. Every choice is
// applied at once; Cancel loads the style, colours and factors the window started with.
class YTexturedStyleConfiguration : public YBaseStyleConfiguration
{
public:
    static constexpr double MinimalFactor = 0.8;
    static constexpr double MaximalFactor = 2.0;
    static constexpr double FactorStep = 0.1;

    YTexturedStyleConfiguration(YControl* parent, YTexturedStyle* style);
    ~YTexturedStyleConfiguration() noexcept override;

    // The chosen style file, the factors and the colours into the style, the definition
    // read again and the style's windows brought up to date.
    void ApplyStyleSettings();

    YStringListBox* GetStyleList() const noexcept { return m_styleList; }
    // The index of the chosen style file in the list; -1 for none.
    int32_t GetChosenStyle() const noexcept { return m_styleChosen ? m_styleList->current : -1; }
    YValueStepPercents& GetResizeX() noexcept { return *m_resizeX; }
    YValueStepPercents& GetResizeY() noexcept { return *m_resizeY; }

private:
    void OnSettingChange(const YOnNotifyParams&) { ApplyStyleSettings(); }
    void OnStyleChosen(const YOnNotifyParams&)
    {
        m_styleChosen = true;
        ApplyStyleSettings();
    }
    YTracker* AddTracker(YControl* panel, const char* name, const char* label,
                         YValueStepPercents& value);

    YStringListBox* m_styleList = nullptr;
    // The list's current item is a choice: the loaded style's, or one the user made. A
    // list whose items name no loaded style keeps the style file as it is.
    bool m_styleChosen = false;
    double m_factorX = 1.0;
    double m_factorY = 1.0;
    std::unique_ptr<YValueStepPercents> m_resizeX;
    std::unique_ptr<YValueStepPercents> m_resizeY;
};
