/*
 * Lets the user edit a live style and keeps three things in step: the style's colour variables,
 * its resource table and the windows that use it. Colour buttons and presets change the variables,
 * ApplyMainColors writes them into the table, and ReloadDefinition reads the table back and
 * refreshes the windows. Loading a definition file replaces the table first and then takes the
 * same reload path. A snapshot taken in the constructor lets CancelWindow undo this, while OK only
 * closes, since the changes are already in effect. The window holds a plain pointer to the style,
 * which must outlive it.
 */
#include "gui/styles/YStyleConfiguration.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YColorControls.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/files/YFileDialog.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YResourceTable.h"
#include "services/YStdFileStream.h"

namespace
{
// The position is the main colour index used by GetMainColor and by the "maincolor0" to
// "maincolor3" attributes, so reordering the texts would label the wrong colours.
const char* const MainColorLabels[4] = {"General control background", "Control title background",
                                        "Background of editors", "Highlight of selectors"};
// Label texts keep their size whatever the width.
constexpr uint8_t LabelTextFlags = 24;
constexpr int32_t ColorButtonHeight = 32;
constexpr int32_t IconOk = 29;
constexpr int32_t IconCancel = 28;
constexpr int32_t SwatchUnits = 24;

YString Translated(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

YString Numbered(const char* prefix, int32_t index)
{
    return YString::Concat(YString::FromLiteral(prefix), YString::FromInteger(index));
}

// Asks for a style definition file in the file dialog over the owner; chosen hears the path
// once the user chose one.
void AskDefinitionPath(YControl* owner, bool save, std::function<void(const YString& path)> chosen)
{
    YFileDialog::Ask(owner, YString::FromLiteral(YBaseStyleConfiguration::DefinitionDialogName),
                     save, Translated(save ? "Save style definition" : "Load style definition"),
                     Translated("Style definition files"),
                     YString::FromLiteral(YBaseStyleConfiguration::DefinitionExtensions), YString(),
                     std::move(chosen));
}
} // namespace

YBaseStyleConfiguration::YBaseStyleConfiguration(YControl* parent, YBaseStyle* style,
                                                 bool windowOnly)
    : YWindow(YString::FromLiteral("YBaseStyleConfiguration")), m_style(style)
{
    CreateWindow(parent, Translated("Style configuration"), 1, YPoint{0, 0}, YSize{1, 1});
    Flags().SetAutoSaveState(true);
    Flags().SetSaveSubControlState(false);
    // The snapshot comes before any control exists, so no edit can slip into what Cancel restores.
    // It also applies to the windowOnly form, whose derived windows share CancelWindow. The style
    // must not be null here.
    m_style->StoreSettings(m_savedSettings);
    if (windowOnly)
        return;

    SetUpPresets(this);
    AddColorRows(this);
    auto* buttons = new YLayoutHorizontal(this);
    // One row per button, with the handler as a member pointer, so another definition command
    // needs only another row.
    const struct
    {
        const char* name;
        const char* text;
        const char* help;
        void (YBaseStyleConfiguration::*click)(const YOnClickParams&);
    } definitionButtons[] = {
        {"loaddef", "Load definition",
         "<name>Load definition button</name> loads style resource from a file.",
         &YBaseStyleConfiguration::LoadDefinitionFile},
        {"savedef", "Save definition",
         "<name>Save definition button</name> saves current style resource into a file.",
         &YBaseStyleConfiguration::SaveDefinitionFile},
    };
    for (const auto& entry : definitionButtons)
    {
        auto* button = new YButton(this, YString::FromLiteral(entry.name),
                                   YContent::FromText(YString::FromLiteral(entry.text), 0));
        button->SetHelp(Translated(entry.help));
        button->onButtonClick.AddHandler(this, entry.click);
        buttons->AddControl(button);
    }
    AddOkCancel(buttons);
}

YBaseStyleConfiguration::~YBaseStyleConfiguration() noexcept = default;

// The manager gets this window as its preset object and works on it through the YPresetTraits
// functions below, which lead to LoadPreset and StorePreset. Its change event is passed on as the
// window's own onChange.
void YBaseStyleConfiguration::SetUpPresets(YControl* barOwner)
{
    m_presets.name = YString::FromLiteral(PresetKind);
    m_presets.presetObject = this;
    m_presets.CreatePresetBar(barOwner, true, false);
    m_presets.changeEvent.ForwardTo(onChange);
}

void YBaseStyleConfiguration::AddColorRows(YControl* parent)
{
    // The write lock is held until the last row is added, so the whole group of controls is built
    // under one lock.
    YTreeLocker lock(this, YERWLock::Write);
    // A label and its button take two cells, so the four pairs fill two rows of the four columns.
    new YLayoutGrid(parent, 4, 0);
    for (int32_t i = 0; i < 4; ++i)
    {
        // The button is bound to the style's own colour variable. When OnColorChange runs,
        // GetMainColor already gives the new colour, and ApplyMainColors needs no value from the
        // button.
        auto* button =
            new YColorSelectButton(parent, Numbered("maincoloreditor", i),
                                   YValueHolder<YColor>::Bound(m_style->GetMainColorVariable(i)));
        parent->AddLabel(YContent::FromText(Translated(MainColorLabels[i]), LabelTextFlags),
                         button);
        YString caption = Translated("Main color {0}");
        // The number goes in after the translation, so one translated text serves all four
        // captions, for example "Main color 2" for index 2, and a translation may place the number
        // where it likes.
        caption.ReplaceNoCase(YString::FromLiteral("{0}"), YString::FromInteger(i));
        button->SetCaption(caption, YCaptionTypeNormal);
        button->SetHelp(Translated(
            "<name>Color button</name> shows a color editor to configure particular color."));
        // Only the height is fixed; the width stays what the button itself asks for.
        button->SetMinimalClientSize(
            YSize{button->GetMinimalClientSize().width, ColorButtonHeight});
        // The colour belongs to the style, so the button has no state of its own worth saving.
        button->Flags().SetEnableSaveState(false);
        button->onChange.AddHandler(this, &YBaseStyleConfiguration::OnColorChange);
    }
}

void YBaseStyleConfiguration::AddOkCancel(YLayout* layout)
{
    auto* ok = new YButton(this, YString::FromLiteral("ok"), YContent::FromStdIcon(IconOk, 0));
    ok->SetHelp(Translated(
        "<name><img icon=ok> button</name> accepts the settings and closes the window."));
    // OK needs no click handler: the modal value ends the window, and the edits were applied as
    // they were made.
    ok->SetModalValue(1);
    auto* cancel =
        new YButton(this, YString::FromLiteral("cancel"), YContent::FromStdIcon(IconCancel, 0));
    cancel->SetHelp(Translated("<name><img icon=cancel> button</name> cancels any changes."));
    cancel->onButtonClick.AddHandler(this, &YBaseStyleConfiguration::OnCancel);
    for (YButton* button : {ok, cancel})
    {
        // Only the vertical ratio is set to 0; the horizontal one stays as the button had it.
        button->SetLayoutRatio(YPoint{button->GetLayoutRatio().x, 0});
        layout->AddControl(button);
    }
}

void YBaseStyleConfiguration::ReloadDefinition()
{
    YWindows* windows = m_style->GetWindows();
    // The definition is read before anything is marked or refreshed. If this throws, m_changed
    // keeps its value and no window is updated.
    m_style->LoadDefinition(windows);
    m_changed = true;
    // The global windows object stands in only for the refresh; LoadDefinition above was given the
    // style's own, even when that is null.
    if (windows == nullptr)
        windows = YWindows::GetGlobal();
    if (windows != nullptr)
        windows->RefreshWindowsOfStyle(m_style);
}

void YBaseStyleConfiguration::ApplyMainColors()
{
    // The variables must reach the table before ReloadDefinition, because the reload takes the
    // colours from there and would otherwise bring the old ones back.
    YXMLItem& root = m_style->GetResources();
    for (int32_t i = 0; i < 4; ++i)
        root.SetAttribute(Numbered("maincolor", i), m_style->GetMainColor(i).ToText());
    ReloadDefinition();
    Invalidate();
}

void YBaseStyleConfiguration::OnCancel(const YOnClickParams&)
{
    CancelWindow();
}

void YBaseStyleConfiguration::CancelWindow()
{
    // Escape, the close button and an owner that goes end the window as Cancel does; a window
    // that was ended already (OK) keeps what it left.
    if (IsWindowShown())
    {
        // The inner try chooses between a full restore and colours with factors only; the outer
        // one also covers the fallback and the reload. After either, control reaches
        // YWindow::CancelWindow below.
        try
        {
            try
            {
                m_style->LoadSettings(m_savedSettings);
            }
            catch (const YException& failure)
            {
                // The style the window started with cannot be loaded again (its file went or
                // was damaged meanwhile): its colours and factors come back on the one in use.
                YDebugLog(failure.GetMessage());
                // The qualified name bypasses any override in the style's class, so only the base
                // part runs, which writes colours and factors into the present table without
                // loading another.
                m_style->YBaseStyle::LoadSettings(m_savedSettings);
            }
            ReloadDefinition();
        }
        catch (const YException& failure)
        {
            // The window closes in any case: it must not keep the user.
            YDebugLog(failure.GetMessage());
        }
    }
    YWindow::CancelWindow();
}

void YBaseStyleConfiguration::LoadDefinitionFile(const YOnClickParams&)
{
    // The dialog runs over this window: the path reaches only a window that is still there.
    AskDefinitionPath(this, false, [this](const YString& path) { LoadDefinitionFrom(path); });
}

void YBaseStyleConfiguration::LoadDefinitionFrom(const YString& path)
{
    try
    {
        // LoadBinary swaps the table only after a complete read, so an unreadable file ends in the
        // message with the former resources still in place.
        m_style->LoadStyleFile(path);
        ReloadDefinition();
    }
    catch (const YException&)
    {
        YFileCommandDialogs::Current().showError(
            this, Translated("Error loading specified style definition."));
    }
}

void YBaseStyleConfiguration::SaveDefinitionFile(const YOnClickParams&)
{
    AskDefinitionPath(this, true, [this](const YString& path) { SaveDefinitionTo(path); });
}

void YBaseStyleConfiguration::SaveDefinitionTo(const YString& path)
{
    try
    {
        // The replacement becomes the file only when Close succeeds; until then, and on any
        // failure, the file that was there stays as it was.
        YStdFileStream stream(path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        // The table already holds the current main colours, since ApplyMainColors writes each
        // change there, so nothing has to be collected before saving.
        m_style->SaveBinary(stream);
        stream.Close();
    }
    catch (const YException&)
    {
        YFileCommandDialogs::Current().showError(
            this, Translated("Could not save the style definition."));
    }
}

bool YBaseStyleConfiguration::LoadPreset(YXMLItem& preset)
{
    // The current colour is the default, so a preset with only "value1" changes that one and keeps
    // the other three. All four are set first and applied once, which costs a single reload and
    // refresh.
    for (int32_t i = 0; i < 4; ++i)
    {
        YColor* colour = m_style->GetMainColorVariable(i);
        *colour = YColor::FromText(preset.GetAttribute(Numbered("value", i), colour->ToText()));
    }
    ApplyMainColors();
    return true;
}

bool YBaseStyleConfiguration::StorePreset(YXMLItem& preset)
{
    for (int32_t i = 0; i < 4; ++i)
        preset.SetAttribute(Numbered("value", i), m_style->GetMainColor(i).ToText());
    return true;
}

bool YBaseStyleConfiguration::CreatePresetIcon(YObject* control, YXMLItem& preset,
                                               YContent& content)
{
    auto* shown = dynamic_cast<YControl*>(control);
    YWindows* windows = YWindows::GetGlobal();
    // The scale comes from the control that shows the row, else from the default style. With
    // neither, the swatches keep their unscaled size.
    YStyle* style = shown != nullptr     ? shown->GetStyle()
                    : windows != nullptr ? windows->GetDefaultStyle()
                                         : nullptr;
    const int32_t w = style != nullptr ? style->ScaleX(SwatchUnits) : SwatchUnits;
    const int32_t h = style != nullptr ? style->ScaleY(SwatchUnits) : SwatchUnits;
    YBitmap& icon = YBitmapContentObject::Install(content, YSize{4 * w, h});
    YColor* pixels = icon.GetPixels();
    // Each swatch is w pixels wide in rows of 4 * w. With w = 24, swatch 2 in row 1 starts at
    // pixel 1 * 96 + 2 * 24 = 144. The offsets are computed in 64 bits.
    for (int32_t i = 0; i < 4; ++i)
    {
        const YColor colour =
            YColor::FromText(preset.GetAttribute(Numbered("value", i), YString()));
        for (int32_t y = 0; y < h; ++y)
            std::fill_n(pixels + int64_t{y} * 4 * w + int64_t{i} * w, w, colour);
    }
    return true;
}

bool YPresetTraits<YBaseStyleConfiguration>::Load(YBaseStyleConfiguration& window,
                                                  YXMLItem& settings, YObject*)
{
    return window.LoadPreset(settings);
}

bool YPresetTraits<YBaseStyleConfiguration>::Store(YBaseStyleConfiguration& window,
                                                   YXMLItem& preset, int32_t index, YObject* parent,
                                                   bool replacing)
{
    // The name is settled first; when that returns false, no colour is written into the preset.
    if (!YAskNewPresetName(preset, index, parent, replacing))
        return false;
    return window.StorePreset(preset);
}

YObject* YPresetTraits<YBaseStyleConfiguration>::Sender(YBaseStyleConfiguration& window,
                                                        YPresetManagerBase&)
{
    return &window;
}

bool YPresetTraits<YBaseStyleConfiguration>::MakeRow(YXMLItem& preset, void* content,
                                                     YObject* control)
{
    if (content == nullptr)
        return false;
    return YBaseStyleConfiguration::CreatePresetIcon(control, preset,
                                                     *static_cast<YContent*>(content));
}

void YBaseStyle::ShowConfigurationDialog(YControl* parent,
                                         std::function<void(bool changed)> then)
{
    auto window = std::make_unique<YBaseStyleConfiguration>(parent, this, false);
    // The pointer is taken before the move, which leaves the unique_ptr empty. The callback reads
    // the window through it, so it depends on the window still existing when it runs. The modal
    // result is ignored: IsChanged decides, and a Cancel that reloaded the style reports true as
    // well.
    YBaseStyleConfiguration* shown = window.get();
    YControl::ShowModalOnce(std::move(window), YControl::KeepOwner,
                            [shown, then = std::move(then)](int32_t)
                            {
                                if (then)
                                    then(shown->IsChanged());
                            });
}
