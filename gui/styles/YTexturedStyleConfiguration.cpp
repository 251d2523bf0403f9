/*
 * Shows the window in which the user picks a style file, two scale factors and colours, and
 * applies the choice. The constructor lists the styles found, preselects the current one and ties
 * the trackers to the factor members. ApplyStyleSettings takes the settings the style stores,
 * replaces those chosen here, loads them back and reloads the definition. ShowConfigurationDialog
 * runs the window modally and passes on whether anything changed.
 */
#include "gui/styles/YTexturedStyleConfiguration.h"

#include <functional>
#include <memory>

#include "foundation/YContent.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YResourceTable.h"

namespace
{
constexpr uint8_t LabelTextFlags = 24;
constexpr int32_t StyleListRows = 8;
constexpr int32_t StyleListWidth = 300;

YString Translated(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

void DoNotStretchVertically(YControl* control)
{
    // Only the vertical ratio becomes 0; the horizontal one keeps its value.
    control->SetLayoutRatio(YPoint{control->GetLayoutRatio().x, 0});
}

} // namespace

YTexturedStyleConfiguration::YTexturedStyleConfiguration(YControl* parent, YTexturedStyle* style)
    : YBaseStyleConfiguration(parent, style, true)
{
    // Both values are bound to the factor members by reference, so the factors assigned further
    // down reach the trackers without another call.
    m_resizeX = std::make_unique<YValueStepPercents>(YValueStepPercents::Reference::Bind(m_factorX),
                                                     MinimalFactor, MaximalFactor, FactorStep);
    m_resizeY = std::make_unique<YValueStepPercents>(YValueStepPercents::Reference::Bind(m_factorY),
                                                     MinimalFactor, MaximalFactor, FactorStep);
    auto* bottom = new YLayoutBottom(this);
    auto* column = new YLayoutVertical(this);

    YStringList styles;
    style->ListStyles(styles);

    auto* warning = new YStaticMultiLine(
        this, YString::FromLiteral("warning"),
        Translated("When you select different style, size of most control will change. However "
                   "some of the properties cannot be adjusted correctly, so the style will be "
                   "fully updated after you restart the application."),
        0);
    warning->SetLayoutRatio(YPoint{100, 0});
    // The warning wraps to the width the list and the colour rows need, its height following.
    warning->SetPlasticRatio(2.0f);
    warning->Flags().SetPlastic(true);
    warning->Flags().SetPlasticAdaptSize(true);
    column->AddControl(warning);

    m_styleList = new YStringListBox(this, YString::FromLiteral("styles"));
    m_styleList->SetCaption(Translated("Available styles"), YCaptionTypeNormal);
    m_styleList->minVisibleRows = StyleListRows;
    m_styleList->SetMinimalClientSize(
        YSize{StyleListWidth, m_styleList->GetMinimalClientSize().height});
    {
        YTreeLocker lock(this, YERWLock::Write);
        for (const YString& name : styles)
        {
            m_styleList->AddItem(new YStringListBoxItem(name, YListItemFlags::Enabled));
            const YString& current = style->GetCurrentStyleName();
            // The lengths are compared first because CompareNoCase looks only at as many
            // characters as the name has: "Default" would otherwise match a current style
            // "Default2".
            if (name.Length() == current.Length() &&
                YStringConversion::CompareNoCase(name, 0, current, 0, name.Length()) == 0)
            {
                m_styleList->SetCurrentIndex(m_styleList->GetCount() - 1, false);
                // Stays unset when the current style is not in the list, so that applying does not
                // switch to a style the user never picked.
                m_styleChosen = true;
            }
        }
    }
    column->AddControl(m_styleList);
    // Added after the list is filled, so the preselection above does not reach OnStyleChosen.
    m_styleList->OnSelectionChange.AddHandler(this, &YTexturedStyleConfiguration::OnStyleChosen);

    auto* size = new YPanel(this, YString::FromLiteral("size"));
    size->SetCaption(Translated("Size"), YCaptionTypeNormal);
    DoNotStretchVertically(size);
    column->AddControl(size);
    // The factors are taken from the style before the trackers are made, so that these start at
    // the current scale.
    m_factorX = style->GetResizeX();
    m_factorY = style->GetResizeY();
    AddTracker(size, "resizex", "X", *m_resizeX);
    AddTracker(size, "resizey", "Y", *m_resizeY);

    auto* colours = new YPanel(this, YString::FromLiteral("colors"));
    colours->SetCaption(Translated("Color settings"), YCaptionTypeNormal);
    DoNotStretchVertically(colours);
    column->AddControl(colours);
    SetUpPresets(colours);
    AddColorRows(colours);

    AddOkCancel(bottom);
}

YTexturedStyleConfiguration::~YTexturedStyleConfiguration() noexcept = default;

YTracker* YTexturedStyleConfiguration::AddTracker(YControl* panel, const char* name,
                                                  const char* label, YValueStepPercents& value)
{
    // The tracker works on the value through a pointer; the value itself belongs to the dialog, in
    // m_resizeX or m_resizeY.
    auto* tracker = new YTracker(panel, YString::FromLiteral(name), &value, false);
    panel->AddLabel(YContent::FromText(YString::FromLiteral(label), LabelTextFlags), tracker);
    tracker->onChange.AddHandler(this, &YTexturedStyleConfiguration::OnSettingChange);
    return tracker;
}

void YTexturedStyleConfiguration::ApplyStyleSettings()
{
    YXMLItem settings;
    // Starting from all that the style stores keeps the settings this method does not replace.
    m_style->StoreSettings(settings);
    YString chosen;
    {
        // The lock covers only the copying of the name and is released before the settings are
        // loaded.
        YTreeLocker lock(m_styleList, YERWLock::Read);
        const int32_t index = m_styleList->current;
        if (m_styleChosen && m_styleList->IsValidIndex(index))
            chosen = m_styleList->GetItem(index)->text;
    }
    if (!chosen.IsEmpty())
        settings.SetAttribute("Style", chosen);
    settings.SetAttribute("ResizeX", YString::FromDouble(m_resizeX->GetValue(), 12));
    settings.SetAttribute("ResizeY", YString::FromDouble(m_resizeY->GetValue(), 12));
    // Without a chosen style only the base settings are loaded. The full LoadSettings would look
    // for a style file again and might fall back to another one.
    if (!chosen.IsEmpty())
        m_style->LoadSettings(settings);
    else
        m_style->YBaseStyle::LoadSettings(settings);
    // Loading the settings alone is not enough: a new style takes effect only when the definition
    // is read again.
    ReloadDefinition();
}

void YTexturedStyle::ShowConfigurationDialog(YControl* parent,
                                             std::function<void(bool changed)> then)
{
    auto window = std::make_unique<YTexturedStyleConfiguration>(parent, this);
    // Taken before the window is moved away. The callback reads the result through this pointer,
    // so it needs the window to exist while it runs.
    YTexturedStyleConfiguration* shown = window.get();
    YControl::ShowModalOnce(std::move(window), parent,
                            [shown, then = std::move(then)](int32_t)
                            {
                                // The caller may pass an empty function, and calling that would
                                // throw.
                                if (then)
                                    then(shown->IsChanged());
                            });
}
