/*
 * Shows one equalizer band for editing in a window and keeps the rest of the editor in step with
 * it. Its controls write the band's fields directly; a change then goes through
 * YOnBandValueChanged, which reads band and parameter from the sender's attachments for the
 * automation, or through a path that only rebuilds the filters and repaints the curve. Both end in
 * YRefreshBandControls, which also reaches back into the open window. YOpenBandWindow keeps at
 * most one window: it deletes the old one first, and YEqualizerEditorBands owns the new one, which
 * points into the model's band.
 */
#include "editor/equalizer/YEqualizerBandWindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "editor/equalizer/YEqualizerGraphs.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YFormat.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/stml/YSTML.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YBuiltInResources.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YResourceTable.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"
#include "values/YValueText.h"
#include "values/YValueUnits.h"

namespace
{

using Band = YEqualizerBase::BandPoint;
using Number = YValueNumber<double, double, 0, 0>;
using Count = YValueNumber<int, int, 1, 0>;
using OrderList = YValueList<YString, const YStringList&, int>;

// The attachment keys of every control that edits a band.
constexpr uint32_t BandKey = 0;
constexpr uint32_t TypeKey = 1;
constexpr uint32_t ParameterKey = 2;

// The band parameters of the host's automation.
constexpr int32_t FrequencyParameter = 1;
constexpr int32_t GainParameter = 2;
constexpr int32_t QParameter = 3;
constexpr int32_t TypeParameter = 4;
constexpr int32_t DepthParameter = 5;
constexpr int32_t SemitonesParameter = 6;

constexpr int32_t TypeCount = YEqualizerBandWindow::TypeCount;

// Per type: gain, order, Q.
constexpr bool Capabilities[TypeCount][3] = {
    {true, false, true},  {true, false, true},  {true, false, true},
    {false, true, true},  {false, true, true},  {false, true, false},
    {false, true, false}, {false, false, true}, {false, false, true},
};

// The built-in image of each type, after "Eq".
const char* const TypeImageNames[TypeCount] = {"peak",     "lowshelf", "highshelf",
                                               "lowpass",  "highpass", "lowpass",
                                               "highpass", "bandpass", "notch"};

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

YContent Label(const char* text)
{
    return YContent::FromText(Tr(text), 24);
}

// A stored type outside the table is pulled to its nearest end, so the result can index the type
// arrays: 12 gives 8, -3 gives 0.
int32_t TypeOf(Band& band)
{
    return std::clamp<int32_t>(YEqualizerBase::LoadBandField(band.type), 0, TypeCount - 1);
}

// The band of a control's attachment, -1 without one.
int32_t BandOf(const YControl* control)
{
    if (control == nullptr)
        return -1;
    int64_t value = -1;
    return const_cast<YControl*>(control)->GetAttachments().FindValue(BandKey, value)
               ? static_cast<int32_t>(value)
               : -1;
}

// Gives -1 for a control that was marked without a parameter, such as the order switch or a
// harmonic box.
int32_t ParameterOf(const YControl* control)
{
    int64_t value = -1;
    if (control == nullptr ||
        !const_cast<YControl*>(control)->GetAttachments().FindValue(ParameterKey, value))
        return -1;
    return static_cast<int32_t>(value);
}

void MarkBand(YControl* control, int32_t band, int32_t parameter)
{
    control->SetProperty(BandKey, band);
    if (parameter >= 0)
        control->SetProperty(ParameterKey, parameter);
}

// The images load once per process, from the module's resources or, without a module, the
// built-in block they come from.
struct TypeImages
{
    // The images are all loaded here and now, because builtIn, the fallback table, ends with the
    // constructor.
    TypeImages()
    {
        YResourceTable builtIn;
        YResourceTable* table = nullptr;
        if (YModule* module = YModuleInstance.load(); module != nullptr)
            table = &module->resources;
        // An empty table in the module counts as none: the built-in block is then parsed instead.
        if ((table == nullptr || table->GetEntries().IsEmpty()) &&
            YBuiltInResources.data != nullptr)
        {
            YRunGuarded("Load band image",
                        [&]
                        {
                            YMemoryStream block;
                            block.Attach(const_cast<void*>(YBuiltInResources.data),
                                         YBuiltInResources.size);
                            builtIn.LoadFromMemory(block);
                            // Set only after the load came through, so a block that fails to parse
                            // leaves the table as it was.
                            table = &builtIn;
                        });
        }
        for (int32_t t = 0; t < TypeCount; ++t)
        {
            // Each image has a guard of its own: one that fails does not keep the others from
            // loading.
            YRunGuarded("Load band image",
                        [&]
                        {
                            if (table == nullptr)
                                return;
                            // The name is "eq" followed by the type's stem, so type 0 asks for
                            // "eqpeak". Types 3 and 5 ask for the same picture, as do 4 and 6.
                            YResource* resource = table->Find(
                                YString::Concat(YString::FromLiteral("eq"),
                                                YString::FromLiteral(TypeImageNames[t])));
                            images[t].LoadTGAFromResource(*resource);
                        });
            contents[t] = std::make_unique<YContentImage>(&images[t]);
        }
    }
    // Declared before contents, which points into it: members are destroyed in reverse order, so
    // the pointers go first.
    YBitmap images[TypeCount];
    // What a content shows of each image.
    std::unique_ptr<YContentImage> contents[TypeCount];
};

TypeImages& Images()
{
    static TypeImages images;
    return images;
}

// Image number 0 in the markup is the one added here; a null image adds none and the markup keeps
// its text.
YContent StyledContent(const YString& markup, YBitmap* image)
{
    auto* document = new YSTML();
    YContent content = YContent::Create();
    YContentData& data = content.MakePrivate();
    data.SetSTMLDocument(document);
    data.SetBorder(0, 0);
    document->SetText(markup);
    if (image != nullptr)
        document->AddImage(0, image);
    return content;
}

} // namespace

// Null for a type outside the table and for an image that has no width because it did not load.
// Callers use this to choose between a picture and content without one.
YBitmap* YEqualizerBandTypeImage(int32_t type)
{
    if (type < 0 || type >= TypeCount)
        return nullptr;
    YBitmap& image = Images().images[type];
    return image.GetWidth() > 0 ? &image : nullptr;
}

void YUpdateBandTypeControls(YEqualizerEditorBands& bands, int32_t band)
{
    if (band < 0 || band >= YEqualizerEditorBands::BandCount || bands.model == nullptr ||
        band >= bands.model->bands.Count())
        return;
    auto* button = dynamic_cast<YControlContent*>(bands.typeButton[band]);
    if (button == nullptr)
        return;
    const int32_t type = TypeOf(*bands.model->bands[band]);
    // An empty content replaces the former picture when the type has no image, so the button does
    // not go on showing the previous type.
    button->SetContent(YEqualizerBandTypeImage(type) != nullptr
                           ? YContent::FromBitmapObject(Images().contents[type].get(), 0)
                           : YContent());
}

void YRefreshBandControls(YEqualizerEditorBands& bands)
{
    if (bands.graphs != nullptr)
    {
        for (int32_t b = 0; b < YEqualizerEditorBands::BandCount; ++b)
            bands.graphs->RefreshBand(b);
    }
    if (bands.bandWindow != nullptr)
        bands.bandWindow->RefreshValueControls();
}

// With an automation object the band and parameter go there, and it also rebuilds the filters;
// without one the rebuild and the repaint are done here. The gain control of band index 2 gives
// OnBandChanged(2, 2); the order switch, which has no parameter, gives OnBandChanged(2, -1). A
// null sender gives -1 for both. The controls are refreshed last, so they show the settled values.
void YOnBandValueChanged(YEqualizerEditorBands& bands, const YControl* sender)
{
    if (bands.automation != nullptr)
        bands.automation->OnBandChanged(BandOf(sender), ParameterOf(sender));
    else if (bands.model != nullptr)
    {
        bands.model->UpdateFilters();
        YInvalidateDisplay(bands.model->curveControl);
    }
    YRefreshBandControls(bands);
}

void YOnBandOptionChanged(YEqualizerEditorBands& bands)
{
    if (bands.model != nullptr)
    {
        bands.model->UpdateFilters();
        YInvalidateDisplay(bands.model->curveControl);
    }
    YRefreshBandControls(bands);
}

// False for a type outside the table, before Capabilities is indexed. Types 0 to 2 have a gain.
bool YEqualizerBandWindow::TypeHasGain(int32_t type) noexcept
{
    return type >= 0 && type < TypeCount && Capabilities[type][0];
}

// Types 3 to 6 have an order; the order switch is disabled for the others.
bool YEqualizerBandWindow::TypeHasOrder(int32_t type) noexcept
{
    return type >= 0 && type < TypeCount && Capabilities[type][1];
}

// Types 5 and 6 have no Q, so their Q control is disabled.
bool YEqualizerBandWindow::TypeHasQ(int32_t type) noexcept
{
    return type >= 0 && type < TypeCount && Capabilities[type][2];
}

// The index must name an existing band: it is not checked here, as YOpenBandWindow has done so.
// The window keeps a plain pointer to the band and gives itself to m_clipboard as the owner whose
// lock and display a paste uses. The order texts are filled before BuildGeneralPanel hands the
// list to the order switch, and UpdateTypeButtons comes after the panels because it touches the
// type buttons and the order, gain and Q controls.
YEqualizerBandWindow::YEqualizerBandWindow(YEqualizerEditorBands& bands, int32_t index)
    : YWindow(YString::FromLiteral("EqBandSettings")), m_bands(bands),
      m_band(&*bands.model->bands[index]), m_index(index), m_clipboard(m_band, this)
{
    CreateWindow(nullptr, YFormat(Tr("Band {0} settings")).ArgInteger(index + 1).ToString(), 1,
                 YPoint{0, 0}, YSize{1, 1});
    // The state file keeps the window's place only: every control shows a field of the band,
    // which the host's project holds, and the last window of any band or instance is not it.
    Flags().SetSaveSubControlState(false);
    SetHelp(Tr("<name>Band settings</name> window contains settings for the particular band and "
               "can be displayed by right-clicking on a band or from a band list (if provided)."));

    m_clipboard.formatName = YString::FromLiteral("EqBand");
    m_clipboard.description = YString::FromLiteral("Equalizer band");
    m_clipboard.extension = YString::FromLiteral("yeqb");
    m_clipboard.updateDisplay = true;
    m_clipboard.CreateButtons(this, true, false);
    m_clipboard.onChange.AddHandler(this, &YEqualizerBandWindow::OnBandSettingsChanged);

    // A missing editor mode counts as 0, and a value beyond 0 to 2 is pulled into that range. The
    // panels are laid out in 2 columns for 0 and in 6 for the rest.
    const int32_t kind =
        bands.model->editorMode != nullptr ? std::clamp(*bands.model->editorMode, 0, 2) : 0;
    for (int32_t i = 0; i < OrderCount; ++i)
        m_orderTexts.Add(YFormat(Tr("{0} dB/oct")).ArgInteger(24 * (i + 1)).ToString());

    BuildTypeButtons();
    BuildGeneralPanel(kind);
    BuildHarmonicsPanel(kind);
    m_ok = YOkCancelButtonRow(this, false).okButton;
    onClose.AddHandler(this, &YEqualizerBandWindow::OnClosed);
    UpdateTypeButtons();
}

YEqualizerBandWindow::~YEqualizerBandWindow()
{
    // Disconnected first, so that nothing in the teardown can call OnClosed on a half-destroyed
    // window.
    onClose.DisconnectTarget(this);
    if (m_bands.bandWindow == this)
        m_bands.bandWindow = nullptr;
    // The controls go while the band and the order texts they show are still there.
    DeleteContents(0);
}

void YEqualizerBandWindow::BuildTypeButtons()
{
    auto* column = new YContainer(this, YString::FromLiteral("bandtype"), false);
    (new YLayoutTop(this))->AddControl(column);
    // The rows {0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}: each filter beside its mirror.
    YControl* row = nullptr;
    YLayoutGrid* cells = nullptr;
    for (int32_t t = 0; t < TypeCount; ++t)
    {
        // Type 0 and each odd type open a new row; the even types after 0 fill its second cell.
        if (t == 0 || t % 2 == 1)
        {
            row = new YContainer(column, YString::FromInteger(t), false);
            (new YLayoutTop(column))->AddControl(row);
            cells = new YLayoutGrid(row, t == 0 ? 1 : 2, 0);
        }
        auto* button = new YButton(row, YString::FromInteger(t), YContent());
        button->SetMinimalClientSize(YSize{0, 35});
        // The three attachments tell a click what it means: OnTypeButton takes the type from
        // TypeKey, YOnBandValueChanged the band and the type parameter.
        button->SetProperty(BandKey, m_index);
        button->SetProperty(TypeKey, t);
        button->SetProperty(ParameterKey, TypeParameter);
        button->onButtonClick.AddHandler(this, &YEqualizerBandWindow::OnTypeButton);
        button->onDoubleClick.AddHandler(this, &YEqualizerBandWindow::OnTypeDoubleClick);
        cells->AddControl(button);
        m_typeButtons[t] = button;
    }
    new YLayoutOccupyBorder(this, 0, 4, 0, 0);
}

// Builds a value control, marks it, connects it and enters it in m_valueControls, so that
// RefreshValueControls brings it up to date. A parameter of -1 means that the value has none in
// the automation.
YControl* YEqualizerBandWindow::AddValue(YControl* panel, int32_t kind, const char* caption,
                                         const char* name, YValue* value, int32_t parameter,
                                         const char* help)
{
    YControl* control =
        YAddValueControl(panel, kind, Label(caption), YString::FromLiteral(name), value, true);
    MarkBand(control, m_index, parameter);
    control->SetHelp(Tr(help));
    control->onChange.AddHandler(this, &YEqualizerBandWindow::OnValueChanged);
    m_valueControls.Add(control);
    return control;
}

void YEqualizerBandWindow::BuildGeneralPanel(int32_t kind)
{
    Band& band = *m_band;
    auto* panel = new YPanel(this, YString::FromLiteral("settings"), true);
    panel->SetCaption(Tr("General"), YCaptionTypeNormal);
    panel->SetHelp(Tr("<name>General panel</name> contains standard filter settings such as "
                      "frequency or Q."));
    (new YLayoutTop(this))->AddControl(panel);
    new YLayoutGrid(panel, kind == 0 ? 2 : 6, 0);

    auto* invert = new YCaptionButton(-1);
    invert->name = YString::FromLiteral("InvertGain");
    invert->content = YContent::FromText(Tr("Invert gain"), 24);
    invert->description = Tr("<name>Invert gain</name> inverts the gain of the band, e.g. makes "
                             "-6dB from +6dB.");
    invert->attachments.AttachValue(BandKey, m_index);
    invert->onClick.AddHandler(this, &YEqualizerBandWindow::InvertBandGain);
    panel->AddCaptionButton(invert);

    constexpr double Min = YEqualizerBase::MinFrequencyLog;
    constexpr double Max = YEqualizerBase::MaxFrequencyLog;
    auto* frequency = new YValueFrequencyLog(YValueFrequencyLog::Reference::Bind(band.x), Min, Max);
    // Both steps are taken on the log scale. Over the range of three decades the first is 0.003,
    // about 0.7 percent in frequency, and the second 0.03, about 7 percent.
    frequency->SetInc((Max - Min) * 0.001);
    frequency->SetMaxInc((Max - Min) * 0.01);
    // The same default as the band list's frequency slider: nine equal log steps, so band index 2
    // gets 200 Hz and index 5 gets 2000 Hz.
    frequency->SetDefaultValue(Min + (Max - Min) * (m_index + 1) / 9.0);
    AddValue(panel, kind, "Frequency", "freq", frequency, FrequencyParameter,
             "<name>Frequency</name> defines band central frequency, which has different meaning "
             "depending of filter type.");

    m_qControl =
        AddValue(panel, kind, "Q", "Q", new YEqualizerBase::YValueQ(band.q), QParameter,
                 "<name>Q</name> defines bandwidth. Note that Q is an engineering term and the "
                 "higher it is, the lower the bandwidth. Therefore our implementation is "
                 "trying to be more user-friendly, and by increasing the value (thus to the "
                 "right), the bandwidth is increased as well. The editor still displays the Q "
                 "value correctly.");

    auto* gain = new Number(Number::Reference::Bind(band.y), -YEqualizerBase::MaxGain,
                            YEqualizerBase::MaxGain);
    gain->SetDisplayFormat(YString::FromLiteral("{+0.2} dB"));
    gain->SetDefaultValue(0.0);
    m_gainControl =
        AddValue(panel, kind, "Gain", "Gain", gain, GainParameter,
                 "<name>Gain</name> defines how the particular frequencies are amplified "
                 "or attenuated. This parameter is used only by peak and shelf filters.");

    if (kind != 0)
        new YLayoutGrid(panel, 2, 0);
    // The list keeps the band's order within its items.
    auto* order = new OrderList(OrderList::Reference::Bind(band.order), m_orderTexts, OrderCount);
    auto* switcher = new YSwitcher(panel, YString::FromLiteral("Order"), order, true);
    panel->AddLabel(Label("Order"), switcher);
    // No parameter number goes with the order, so its changes reach the automation with -1.
    MarkBand(switcher, m_index, -1);
    switcher->SetHelp(Tr("<name>Order</name> can potentially duplicate some of the filters "
                         "creating steeper ones. By default, the order is 12 dB/oct using 2-pole "
                         "filters. By specifying 24 dB/oct the plugin uses 4-pole filters "
                         "instead etc."));
    switcher->onChange.AddHandler(this, &YEqualizerBandWindow::OnValueChanged);
    // The second handler renews the captions of the type buttons, whose text depends on the order.
    switcher->onChange.AddHandler(this, &YEqualizerBandWindow::OnOrderChanged);
    m_orderControl = switcher;
    new YLayoutOccupyBorder(this, 0, 4, 0, 0);
}

void YEqualizerBandWindow::BuildHarmonicsPanel(int32_t kind)
{
    Band& band = *m_band;
    auto* panel = new YPanel(this, YString::FromLiteral("Harmonics"), true);
    panel->SetCaption(Tr("Harmonics"), YCaptionTypeNormal);
    panel->SetMinimalClientSize(YSize{450, panel->GetMinimalClientSize().height});
    panel->SetHelp(Tr("<name>Harmonics panel</name> contains parameters of harmonics - cloned "
                      "bands created at defined higher frequencies. This is often useful to "
                      "remove natural noises, which usually bring some harmonics with them "
                      "etc."));
    (new YLayoutTop(this))->AddControl(panel);
    new YLayoutGrid(panel, kind == 0 ? 2 : 6, 0);

    auto* linear = new YCaptionButton(-1, true);
    linear->name = YString::FromLiteral("Linear");
    linear->content = YContent::FromText(Tr("Linear"), 24);
    // The button is bound to the band's field, so OnOptionChanged stores nothing and only has the
    // filters rebuilt.
    linear->boundState = &band.harmonicsLinear;
    linear->attachments.AttachValue(BandKey, m_index);
    linear->description = Tr(
        "<name>Linear button</name> enables the linear harmonics spacing. When the band frequency "
        "is say 100Hz, then in the default logarithmic mode the harmonics are 200Hz, 400Hz, 800Hz "
        "etc. This is suitable, because the filters themselves are logarithmic, however "
        "harmonics generated by physical instruments are not spaced this way, but rather 200Hz, "
        "300Hz, 400Hz, 500Hz etc. In linear mode the harmonics work this way, but note that then "
        "there is only a limited set of harmonics and Q is modified to approximate a reasonable "
        "behaviour, which is not always possible.");
    linear->onClick.AddHandler(this, &YEqualizerBandWindow::OnOptionChanged);
    panel->AddCaptionButton(linear);

    auto* depth =
        new YValuePercents(YValuePercents::Reference::Bind(band.harmonicsDepth), -1.0, 1.0);
    depth->SetDefaultValue(0.0);
    AddValue(
        panel, kind, "Depth", "Depth", depth, DepthParameter,
        "<name>Depth</name> defines gain of the created harmonics. With maximum depth, all "
        "harmonics will have the same gain as the original band. Lower value makes higher "
        "harmonics have lower gain. Negative depth may even make one have positive and the other "
        "negative gain and is particulary useful for creative effects.");
    // With logarithmic spacing, 1 to 48 semitones mean a frequency ratio of about 1.06 to 16 from
    // one harmonic to the next; the default of 12 gives 2.
    auto* semitones = new Number(Number::Reference::Bind(band.harmonicsSemitones), 1.0, 48.0);
    semitones->SetDefaultValue(12.0);
    AddValue(
        panel, kind, "Semitones", "Semitones", semitones, SemitonesParameter,
        "<name>Semitones</name> defines frequency of the harmonics. For example if the band is at "
        "100Hz and number of semitones is 12 (default), then the first harmonic will be at 200Hz "
        "(12 semitones higher), second at 400Hz etc., thus logarithmically spaced harmonics. When "
        "linearily spaced harmonics are enabled, this merely changes the ratio between them. In "
        "this mode, 100Hz is followed by 200Hz, 300Hz, 400Hz, 500Hz etc.");
    auto* count = new Count(Count::Reference::Bind(band.harmonicsMaxCount), 1,
                            YEqualizerBase::MaxHarmonicsCount);
    count->SetDefaultValue(YEqualizerBase::MaxHarmonicsCount);
    AddValue(panel, kind, "Maximal count", "maxcount", count, -1,
             "<name>Maximal count</name> defines maximum number of harmonics created.");

    if (kind != 0)
        new YLayoutGrid(panel, 2, 0);
    auto* boxes = new YContainer(panel, YString::FromLiteral("Harmonics"), false);
    panel->AddLabel(Label("Harmonics"), boxes);
    auto* row = new YLayoutTop(boxes);
    for (int32_t h = 0; h < YEqualizerBase::HarmonicCount; ++h)
    {
        auto* box = new YCheckBox(boxes, YString::FromInteger(h));
        // The boxes share the row: kept at their size, the style's default size of a captioned
        // box, the 16 of them would make the window wider than a screen.
        bool* flag = &band.harmonicEnables[h];
        // The pointer is declared inside the loop and captured by value, so each box keeps its own
        // flag after the loop has moved on.
        box->SetCheckedAccess([flag] { return YEqualizerBase::LoadBandField(*flag); },
                              [flag](bool on) { YEqualizerBase::StoreBandField(*flag, on); });
        MarkBand(box, m_index, -1);
        box->onChange.AddHandler(this, &YEqualizerBandWindow::OnHarmonicChanged);
        if (h == 0)
            box->SetHelp(Tr("<name>Harmonics checkboxes</name> are useful to manually turn "
                            "on/off particular harmonics."));
        row->AddControl(box);
        m_harmonics[h] = box;
    }
    new YLayoutOccupyBorder(this, 0, 4, 0, 0);
}

// Rebuilds the captions, whose text depends on the order, and drops the background of the chosen
// type's button. The multiplier is twice the clamped order plus 2: order 0 gives 2, order 1 gives
// 4. The shown type and multiplier are remembered so that RefreshValueControls can tell when the
// captions are out of date.
void YEqualizerBandWindow::UpdateTypeButtons()
{
    const int32_t current = TypeOf(*m_band);
    const int32_t multiplier = 2 * std::clamp<int32_t>(YEqualizerBase::LoadBandField(m_band->order),
                                                       0, YEqualizerBase::MaxOrder) +
                               2;
    for (int32_t t = 0; t < TypeCount; ++t)
    {
        m_typeCaptions[t] =
            YString::Concat(YString::FromLiteral("<tr><td autosize=1><img number=0><td><b>"),
                            YFormatFilterType(t, multiplier, YString::FromLiteral("<p><i>")));
        m_typeButtons[t]->SetContent(StyledContent(m_typeCaptions[t], YEqualizerBandTypeImage(t)));
        m_typeButtons[t]->SetDrawBackground(t != current);
    }
    m_shownType = current;
    m_shownOrder = multiplier;
    UpdateDisplay();
    m_orderControl->Enable(TypeHasOrder(current));
    m_gainControl->Enable(TypeHasGain(current));
    m_qControl->Enable(TypeHasQ(current));
}

// Called by YRefreshBandControls after a change. The type buttons are rebuilt only if the type or
// order differs from what they show; the value controls just take up their fields again.
void YEqualizerBandWindow::RefreshValueControls()
{
    // The host may have automated the type meanwhile.
    const int32_t multiplier = 2 * std::clamp<int32_t>(YEqualizerBase::LoadBandField(m_band->order),
                                                       0, YEqualizerBase::MaxOrder) +
                               2;
    if (TypeOf(*m_band) != m_shownType || multiplier != m_shownOrder)
        UpdateTypeButtons();
    for (YControl* control : m_valueControls)
        control->Actualise();
    m_orderControl->Actualise();
    for (YCheckBox* box : m_harmonics)
        box->Invalidate();
    // The box sits in a container inside the harmonics panel, so two parents up is the panel;
    // repainting it also covers the Linear button in its caption.
    if (YControl* harmonics = m_harmonics[0]->GetParent()->GetParent())
        harmonics->Invalidate();
}

// For changes made past the value controls, by a paste or the gain inversion: nothing is sent to
// the automation. The list's type buttons come first, then the filters, the curve and last the
// controls.
void YEqualizerBandWindow::FollowWithoutAutomation()
{
    for (int32_t b = 0; b < YEqualizerEditorBands::BandCount; ++b)
        YUpdateBandTypeControls(m_bands, b);
    m_bands.model->UpdateFilters();
    YInvalidateDisplay(m_bands.model->curveControl);
    YRefreshBandControls(m_bands);
}

// The type is stored before anything is refreshed, since the later steps read it from the band.
// UpdateTypeButtons also sets m_shownType, so the refresh at the end of YOnBandValueChanged need
// not rebuild the buttons again. The sender carries TypeParameter: a click on a type button of
// band index 1 ends as OnBandChanged(1, 4).
void YEqualizerBandWindow::OnTypeButton(const YOnClickParams& click)
{
    auto* sender = dynamic_cast<YControl*>(click.sender);
    if (sender == nullptr)
        return;
    int64_t type = 0;
    if (!sender->GetAttachments().FindValue(TypeKey, type) || type < 0 || type >= TypeCount)
        return;
    YEqualizerBase::StoreBandField(m_band->type, static_cast<int32_t>(type));
    UpdateTypeButtons();
    for (int32_t b = 0; b < YEqualizerEditorBands::BandCount; ++b)
        YUpdateBandTypeControls(m_bands, b);
    YOnBandValueChanged(m_bands, sender);
}

void YEqualizerBandWindow::OnTypeDoubleClick(const YOnClickParams&)
{
    // The choice itself is made by OnTypeButton; this only closes the window.
    Close(1);
}

void YEqualizerBandWindow::OnOrderChanged(const YOnNotifyParams&)
{
    UpdateTypeButtons();
}

// A paste may have changed the type and order along with the values, so the whole window is
// renewed before the rest of the editor follows.
void YEqualizerBandWindow::OnBandSettingsChanged(const YOnNotifyParams&)
{
    UpdateDisplay();
    UpdateTypeButtons();
    FollowWithoutAutomation();
}

void YEqualizerBandWindow::InvertBandGain(const YCaptionButtonClickParams&)
{
    const double inverted = -YEqualizerBase::LoadBandField(m_band->y);
    // Negating 0 gives a negative zero, which could be shown with a minus sign; anything nearer to
    // 0 than 1e-50 is stored as plain 0. So 6 dB becomes -6 dB, and 0 stays 0.
    YEqualizerBase::StoreBandField(m_band->y, std::fabs(inverted) < 1e-50 ? 0.0 : inverted);
    FollowWithoutAutomation();
}

void YEqualizerBandWindow::OnValueChanged(const YOnNotifyParams& change)
{
    YOnBandValueChanged(m_bands, dynamic_cast<YControl*>(change.sender));
}

void YEqualizerBandWindow::OnHarmonicChanged(const YOnNotifyParams& change)
{
    YOnBandValueChanged(m_bands, dynamic_cast<YControl*>(change.sender));
}

void YEqualizerBandWindow::OnOptionChanged(const YCaptionButtonClickParams&)
{
    YOnBandOptionChanged(m_bands);
}

// Closing only ends the refreshes; the object stays in ownedBandWindow until it is deleted from
// there, so it is not destroyed inside its own close event.
void YEqualizerBandWindow::OnClosed(const YOnNotifyParams&)
{
    if (m_bands.bandWindow == this)
        m_bands.bandWindow = nullptr;
}

// The deleter is defined in this file, where the window's type is complete and its destructor can
// be called.
void YEqualizerEditorBands::BandWindowDeleter::operator()(
    YEqualizerBandWindow* window) const noexcept
{
    delete window;
}

void YDeleteBandWindow(YEqualizerEditorBands& bands)
{
    bands.ownedBandWindow.reset();
    bands.bandWindow = nullptr;
}

namespace
{
// A control of the editor's window, which owns every band window however it was opened: the
// curve, else the band list.
YControl* EditorControlOf(const YEqualizerEditorBands& bands)
{
    // A null curveControl, or one that is no YControl, gives null here, and the search goes on
    // with the list's on/off buttons. Null is returned when neither is there.
    if (auto* curve = dynamic_cast<YControl*>(bands.model->curveControl))
        return curve;
    for (YControl* control : bands.panelControl)
    {
        if (control != nullptr)
            return control;
    }
    return nullptr;
}
} // namespace

// The index is checked before the old window goes, so a bad one leaves the open window in place.
// The old window is deleted before the new one is built, even for the same band. The caller gets a
// pointer it does not own: the next successful call deletes that window.
YEqualizerBandWindow* YOpenBandWindow(YEqualizerEditorBands& bands, int32_t index,
                                      bool showOverCurve)
{
    if (index < 0 || index >= YEqualizerEditorBands::BandCount || bands.model == nullptr ||
        index >= bands.model->bands.Count())
        return nullptr;
    YDeleteBandWindow(bands);
    bands.ownedBandWindow.reset(new YEqualizerBandWindow(bands, index));
    YEqualizerBandWindow* window = bands.ownedBandWindow.get();
    bands.bandWindow = window;
    YControl* editor = EditorControlOf(bands);
    if (showOverCurve)
    {
        window->ShowModeless(editor);
    }
    else
    {
        // Owned all the same: it hides with the editor, and nothing in it reaches the host
        // while the editor is closed.
        window->SetOwner(editor);
        window->ShowWindow();
        window->ActivateWindow();
    }
    return window;
}
