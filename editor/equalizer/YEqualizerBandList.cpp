/*
 * Builds a table with one row of controls per equalizer band and carries changes made in it to the
 * model and the host. The sliders and the on/off button work directly on the band's fields, and
 * each control in a row is tagged with its band and parameter. One handler serves them all: it
 * reads the band back from the sender's tag and leaves the rest to YOnBandValueChanged. The type
 * button and a right click on the on/off button open the band's window instead. The rows also
 * register their controls in YEqualizerEditorBands, through which other editor code finds them.
 */
#include "editor/equalizer/YEqualizerBandList.h"

#include <array>
#include <memory>

#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "foundation/YAttachmentTable.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutGrid.h"
#include "values/YValueNumber.h"
#include "values/YValueUnits.h"

namespace
{

using Band = YEqualizerBase::BandPoint;
using Number = YValueNumber<double, double, 0, 0>;

constexpr uint32_t ListTag = YAttachmentTag("EqBL");
// The band parameters the row's controls edit (the automation's order).
constexpr int32_t EnableParameter = 0;
constexpr int32_t FrequencyParameter = 1;
constexpr int32_t GainParameter = 2;
constexpr int32_t QParameter = 3;
constexpr int32_t TypeParameter = 4;
constexpr int32_t HarmonicsParameter = 5;

// The content images of the band points, which live as long as the pictures: to the end of
// the process.
const YContentImage* PointImage(int32_t band)
{
    // Made on the first call and, as a local static, only once even when two threads arrive
    // together.
    static const std::array<std::unique_ptr<YContentImage>, YEqualizerBase::BandCount> images = []
    {
        std::array<std::unique_ptr<YContentImage>, YEqualizerBase::BandCount> made;
        for (int32_t b = 0; b < YEqualizerBase::BandCount; ++b)
            made[b] = std::make_unique<YContentImage>(YEqualizerEditorContents::GetPointImage(b));
        return made;
    }();
    return images[band].get();
}

// A negative parameter sets no ParameterKey; YOnBandValueChanged then finds none and names no
// single parameter to the automation.
void TagControl(YControl* control, int32_t band, int32_t parameter)
{
    control->SetProperty(YEqualizerBandList::BandKey, band);
    if (parameter >= 0)
        control->SetProperty(YEqualizerBandList::ParameterKey, parameter);
}

// Names count from 1: stem "freq" and band 0 give "freq1".
YString RowName(const char* stem, int32_t band)
{
    return YString::Concat(YString::FromLiteral(stem), YString::FromInteger(band + 1));
}

} // namespace

YEqualizerBandList::YEqualizerBandList(YControl* panel, YEqualizerEditorBands& bands)
    : m_panel(panel), m_bands(bands)
{
}

YEqualizerBandList* YEqualizerBandList::CreateBandList(YControl* panel,
                                                       YEqualizerEditorBands& bands)
{
    auto* list = new YEqualizerBandList(panel, bands);
    // The list is attached before anything is built: from here on the panel owns it, and it is
    // deleted by hand only when the attachment was refused.
    if (!panel->GetAttachments().Attach(ListTag, list, YAttachmentSlot::Owned))
    {
        delete list;
        throw YException(YString::FromLiteral("The band list cannot be attached to its panel."));
    }
    // The grid has to exist before the header and the rows, which fill it cell by cell: six
    // columns, so the six controls of a row end it exactly.
    list->m_grid = new YLayoutGrid(panel, Columns, 0);
    list->AddHeader();
    for (int32_t b = 0; b < YEqualizerEditorBands::BandCount; ++b)
        list->AddRow(b);
    list->UpdateAllBandTypeControls();
    return list;
}

void YEqualizerBandList::AddHeader()
{
    YLayoutGrid* grid = m_grid;
    // Two cells stay empty above the on/off and type buttons; the four headers then stand over
    // frequency, Q, gain and harmonics, the order in which AddRow places them.
    grid->NextCell();
    grid->NextCell();
    const struct
    {
        const char* name;
        const char* text;
    } headers[] = {{"headerfreq", "Frequency"},
                   {"headerq", "Q"},
                   {"headergain", "Gain"},
                   {"headerharmonics", "Harmonics"}};
    for (const auto& header : headers)
    {
        auto* text = new YStaticMultiLine(m_panel, YString::FromLiteral(header.name),
                                          YTranslate(YString::FromLiteral(header.text)), 25);
        text->SetLayoutRatio(YPoint{100, 100});
        grid->AddControl(text);
    }
}

void YEqualizerBandList::AddRow(int32_t b)
{
    YLayoutGrid* grid = m_grid;
    YEqualizerBase& model = *m_bands.model;
    Band& band = *model.bands[b];
    YList<YControl*>& row = m_bands.controls[b];
    // Every control of a row goes through here, so that tags, change handler, grid cell and the
    // entry in the row's list stay in step. The band is tagged before the handler is added, since
    // OnControlChanged ignores a sender without it.
    auto place = [&](YControl* control, int32_t parameter)
    {
        TagControl(control, b, parameter);
        // The host's project holds the bands: a window state must not bring back older ones.
        control->Flags().SetEnableSaveState(false);
        control->onChange.AddHandler(this, &YEqualizerBandList::OnControlChanged);
        grid->AddControl(control);
        row.Add(control);
    };

    // The on/off button: the point dimmed while off, at full opacity while on.
    const YContentImage* point = PointImage(b);
    YContent off = YContent::FromBitmapObject(point, 0);
    YContentData& dimmed = off.MakePrivate();
    dimmed.imageAlpha = OffOpacity;
    dimmed.textAlpha = OffOpacity;
    auto* enable = new YButton(m_panel, RowName("enable", b), off);
    enable->SetSwitchedContent(YContent::FromBitmapObject(point, 0));
    enable->SetDrawBackground(false);
    enable->SetSwitchable(true);
    // The button reaches the field through LoadBandField and StoreBandField with a captured
    // pointer, so the band must outlive the button.
    bool* enabled = &band.enabled;
    enable->SetSwitchedAccess([enabled] { return YEqualizerBase::LoadBandField(*enabled); },
                              [enabled](bool on) { YEqualizerBase::StoreBandField(*enabled, on); });
    enable->SetLayoutRatio(YPoint{0, enable->GetLayoutRatio().y});
    place(enable, EnableParameter);
    enable->onChange.AddHandler(this, &YEqualizerBandList::OnEnableChanged);
    enable->onRightClick.AddHandler(this, &YEqualizerBandList::OpenBandWindowForSender);
    m_bands.panelControl[b] = enable;

    auto* type = new YButton(m_panel, RowName("type", b), YContent());
    type->SetLayoutRatio(YPoint{0, type->GetLayoutRatio().y});
    place(type, TypeParameter);
    type->onButtonClick.AddHandler(this, &YEqualizerBandList::OpenBandWindowForSender);
    m_bands.typeButton[b] = type;

    auto* frequency =
        new YValueFrequencyLog(Number::Reference::Bind(band.x), YEqualizerBase::MinFrequencyLog,
                               YEqualizerBase::MaxFrequencyLog);
    // The defaults split the range into nine equal steps on the log scale and leave both ends
    // free. With log10 20 to log10 20000 a step is a third of a decade: band 0 defaults to about
    // 43 Hz, band 2 to 200 Hz, band 7 to about 9283 Hz.
    frequency->SetDefaultValue(YEqualizerBase::MinFrequencyLog +
                               (YEqualizerBase::MaxFrequencyLog - YEqualizerBase::MinFrequencyLog) *
                                   (b + 1) / 9.0);
    place(new YTracker(m_panel, RowName("freq", b), frequency, true), FrequencyParameter);

    auto* q = new YTracker(m_panel, RowName("q", b), new YEqualizerBase::YValueQ(band.q), true);
    place(q, QParameter);
    m_bands.qControl[b] = q;

    auto* gainValue = new Number(Number::Reference::Bind(band.y), -YEqualizerBase::MaxGain,
                                 YEqualizerBase::MaxGain);
    gainValue->SetDisplayFormat(YString::FromLiteral("{+0.2} dB"));
    gainValue->SetDefaultValue(0.0);
    auto* gain = new YTracker(m_panel, RowName("gain", b), gainValue, true);
    place(gain, GainParameter);
    m_bands.gainControls[b].Add(gain);

    // The default is the depth the band had when the list was built.
    auto* depth =
        new YValuePercents(YValuePercents::Reference::Bind(band.harmonicsDepth), -1.0, 1.0);
    place(new YTracker(m_panel, RowName("harmonics", b), depth, true), HarmonicsParameter);
}

int32_t YEqualizerBandList::BandOfSender(YObject* sender)
{
    auto* control = dynamic_cast<YControl*>(sender);
    // The band's key is searched from slot 0 round the whole table.
    int64_t band = -1;
    if (control == nullptr || !control->GetAttachments().FindValue(BandKey, band) || band < 0 ||
        band >= YEqualizerEditorBands::BandCount)
        return -1;
    // Narrowed only after the range check, so a large 64-bit value cannot wrap into a band number.
    return static_cast<int32_t>(band);
}

void YEqualizerBandList::UpdateAllBandTypeControls()
{
    for (int32_t b = 0; b < YEqualizerEditorBands::BandCount; ++b)
        YUpdateBandTypeControls(m_bands, b);
}

void YEqualizerBandList::OnControlChanged(const YOnNotifyParams& change)
{
    // A band of 0 or more proves that the sender is a YControl, because BandOfSender got it by
    // dynamic_cast; that makes the static_cast valid.
    if (BandOfSender(change.sender) >= 0)
        YOnBandValueChanged(m_bands, static_cast<YControl*>(change.sender));
}

void YEqualizerBandList::OnEnableChanged(const YOnNotifyParams&)
{
    UpdateAllBandTypeControls();
}

void YEqualizerBandList::OpenBandWindowForSender(const YOnClickParams& click)
{
    // An index outside the bands opens nothing.
    const int32_t band = BandOfSender(click.sender);
    if (band >= 0)
        YOpenBandWindow(m_bands, band, false);
}
