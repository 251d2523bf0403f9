/*
 * Shows the levels of up to C channels as bars with a label for the largest value, and provides
 * the decibel axes that stand beside them. Feeding calls only change m_values; UpdateDisplay
 * raises m_changed, and the next Paint carries the positions into the ranges and the text into the
 * label. The derived meters own the ranges and differ in their colours and in the kind of values
 * they ask for. Through the group, a click on one label resets the maxima of all its meters, and
 * the context menu chooses which channels are shown.
 */
#include "analyzer/display/meters/YPeakMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YContent.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatic.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/menus/YMenu.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "values/YValueText.h"

// Every definition outside the class has to repeat the full parameter list; the two macros keep
// those lists identical.
#define Y_PEAK_METER_TEMPLATE                                                                      \
    template <int32_t M, int32_t C, int32_t A1, int32_t A2, int32_t A3, int32_t W, int32_t H>
#define Y_PEAK_METER YPeakMeter<M, C, A1, A2, A3, W, H>

namespace
{

// Ctrl in the control's modifier keys.
constexpr uint8_t ControlKey = 16;

// The label of a meter's largest value. The layout sizes it once, while it still shows
// nothing, so it is as wide as the longest text a meter can show: "silence", or the
// lowest level a float sample can have, with three digits before the point.
class ValueLabel final : public YButton
{
public:
    using YButton::YButton;

    void GetMinimalSize(int32_t& width, int32_t& height) override
    {
        YButton::GetMinimalSize(width, height);
        MeasuringDrawer drawer(this);
        // Without a drawer nothing can be measured, and the button's own minimal size stands.
        if (drawer.Get() == nullptr)
            return;
        YDrawerContentStyle style(*drawer.Get());
        for (const double value : {0.0, double(std::numeric_limits<float>::denorm_min())})
        {
            const YContent widest = YContent::FromText(YFormatVolumeNumber(value), 24);
            int32_t w = 0, h = 0;
            widest.GetMinimalSize(style, w, h);
            width = std::max(width, w);
            height = std::max(height, h);
        }
    }
};

} // namespace

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::Item::Item(YControl* parent, const YString& name, YMeterValues::Kind kind,
                         double floorDb)
    : YContainer(parent, name, false), m_values(kind, floorDb)
{
    // Painted (without background), so that its paint brings the values to the bars.
    SetControlType(YControlTypeNoBackground);
    // Documented as one section: its help is that of its title, bars and value label.
    Flags().SetDocumentWithImage(true);
    if (!name.IsEmpty())
    {
        auto* title = new YStatic(this, YString::FromLiteral("name"), YContent::FromText(name, 25));
        (new YLayoutTop(this))->AddControl(title);
    }
    m_label = new ValueLabel(this, YString::FromLiteral("Content"), YContent::FromLiteral(" ", 24));
    m_label->SetDrawBackground(false);
    m_label->SetFont(0);
    m_label->SetMinimalClientSize(YSize{32, 16});
    m_label->SetLayoutRatio(YPoint{100, m_label->GetLayoutRatio().y});
    (new YLayoutBottom(this))->AddControl(m_label);
    m_label->onButtonClick.AddHandler(this, &Item::OnLabelClick);
    m_label->onRightClick.AddHandler(this, &Item::OnContextRequest);
    auto* row = new YLayoutHorizontal(this);
    // All C bars are made up front, so a change of the channel count only shows or hides bars and
    // never creates or deletes them.
    for (int32_t i = 0; i < C; ++i)
    {
        m_bars[i] = new YBarMeter(this, YString::ConcatLiteral("Channel", YString::FromInteger(i)));
        row->AddControl(m_bars[i]);
        m_bars[i]->onRightClick.AddHandler(this, &Item::OnContextRequest);
    }
    UpdateChannelVisibility();
}

Y_PEAK_METER_TEMPLATE Y_PEAK_METER::Item::~Item()
{
    // The last menu shown is still held here, because ShowContextMenu deletes a menu only when it
    // makes the next one.
    if (m_menuOwned)
        delete m_menu;
}

// The order of the two Add calls matters: a bar draws its ranges in list order, so the peak is
// painted over the level. The bar keeps plain pointers, and the ranges remain the caller's.
Y_PEAK_METER_TEMPLATE
void Y_PEAK_METER::Item::AttachRanges(int32_t channel, YBarMeter::RangeBase& level,
                                      YBarMeter::RangeBase& peak)
{
    m_levelRanges[channel] = &level;
    m_peakRanges[channel] = &peak;
    m_bars[channel]->GetRanges().Add(&level);
    m_bars[channel]->GetRanges().Add(&peak);
}

// Unlike ResetLevels and UpdateDisplay, which only raise the flag and wait for a paint, this also
// asks for one, so the label changes soon after a click.
Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::ResetMaximum()
{
    m_values.ResetMaximum();
    m_changed.store(true, std::memory_order_relaxed);
    Invalidate();
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::UpdateChannelVisibility()
{
    const int32_t count = m_values.GetChannelCount();
    for (int32_t i = 0; i < C; ++i)
        m_bars[i]->SetVisible(i < count);
    UpdateMinimalSizes();
}

// Limits the count to the C bars that ShowValues can index. The controls are left alone; the bars
// match the new count only after UpdateChannelVisibility.
Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::SetChannelCount(int32_t count)
{
    m_values.SetChannelCount(std::clamp(count, 0, C));
}

Y_PEAK_METER_TEMPLATE
void Y_PEAK_METER::Item::SetSampleRate(double rate)
{
    m_values.SetSampleRate(rate);
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::ResetLevels()
{
    m_values.Reset();
    m_changed.store(true, std::memory_order_relaxed);
}

// Channels outside 0 to C - 1 are ignored. Neither feeding method raises m_changed, so many blocks
// can be fed before one UpdateDisplay makes them visible.
Y_PEAK_METER_TEMPLATE
void Y_PEAK_METER::Item::FeedLevel(int32_t channel, double level, int32_t count)
{
    if (channel >= 0 && channel < C)
        m_values.SetValue(channel, level, count);
}

Y_PEAK_METER_TEMPLATE
void Y_PEAK_METER::Item::FeedSamples(int32_t channel, const float* samples, int32_t count)
{
    if (channel >= 0 && channel < C)
        m_values.FeedBlock(channel, samples, count);
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::UpdateDisplay()
{
    m_changed.store(true, std::memory_order_relaxed);
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::ShowValues()
{
    const int32_t count = m_values.GetChannelCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // AttachRanges sets level and peak together, so testing the level is enough for both.
        if (m_levelRanges[i] == nullptr)
            continue;
        const YMeterValues::Positions p = m_values.GetPositions(i);
        // Writes only values that differ, so that fromChanged and toChanged are not raised for a
        // position that stayed where it was.
        const auto put = [](YBarMeter::RangeBase& range, double from, double to)
        {
            if (*range.from != from)
                range.SetFrom(from);
            if (*range.to != to)
                range.SetTo(to);
        };
        put(*m_levelRanges[i], p.levelFrom, p.levelTo);
        put(*m_peakRanges[i], p.peakFrom, p.peakTo);
    }
    YString text = GetValueText(m_values.GetShownMaximum());
    // The label's content is replaced only when the text itself changes, which spares it new
    // content while the maximum holds.
    if (!(text == m_labelText))
    {
        m_label->ReplaceContent(YContent::FromText(text, 24));
        m_labelText = std::move(text);
    }
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::Paint(YDrawer& drawer)
{
    // The flag is taken down before the values are read. An update that arrives during ShowValues
    // raises it again and is shown by the next paint, not lost.
    if (m_changed.exchange(false, std::memory_order_relaxed))
    {
        ShowValues();
        // The bars latch their ranges when they paint, after this.
        for (int32_t i = 0; i < C; ++i)
            m_bars[i]->Invalidate();
    }
    YContainer::Paint(drawer);
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::OnLabelClick(const YOnClickParams&)
{
    // A plain click resets every meter of the group that is a Feed and skips the others. With Ctrl
    // held, or without a group, only this item's maximum is reset.
    if ((GetModifierKeys() & ControlKey) == 0 && m_group != nullptr)
    {
        for (YPluginLevelMeter* meter : m_group->meters)
            if (auto* feed = dynamic_cast<Feed*>(meter))
                feed->item.ResetMaximum();
        return;
    }
    ResetMaximum();
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::OnContextRequest(const YOnClickParams& click)
{
    ShowContextMenu(YPoint{click.x, click.y});
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::ShowContextMenu(YPoint)
{
    if (m_group == nullptr)
        return;
    const int32_t perView = m_group->meterShownChannels;
    const int32_t total = m_group->meterChannelTotal;
    const int32_t first = m_group->meterFirstChannel.Load();
    // ShowModeless does not keep the menu for the caller, so the item holds on to it and replaces
    // the previous one here, before m_menu is overwritten.
    if (m_menuOwned)
        delete m_menu;
    m_menu = new YMenu(nullptr, YString());
    m_menuOwned = true;
    // Offers each run of neighbouring channels, moved on by one at a time. With 8 channels and 2
    // per view, k goes from 0 to 6, from "Show channels 1 & 2" to "Show channels 7 & 8". When all
    // channels fit, the menu stays empty and is not shown.
    if (total > perView)
    {
        for (int32_t k = 0; k <= total - perView; ++k)
        {
            // The text is mark-up: its "&" must show as written.
            auto* item = new YMenuItem(YMenuItem::PlainText(ChannelWindowText(k, perView)),
                                       k == first ? YStdIconCheckBoxOn : YStdIconCheckBoxOff, k);
            item->onChosen.AddHandler(this, &Item::OnChannelsChosen);
            m_menu->AddItem(item);
        }
    }
    if (m_menu->GetCount() > 0)
        m_menu->ShowModeless(this);
}

// Channels are counted from 0 in the code and from 1 in the text: first 2 with perView 2 gives
// "Show channels 3 & 4".
Y_PEAK_METER_TEMPLATE
YString Y_PEAK_METER::Item::ChannelWindowText(int32_t first, int32_t perView)
{
    YString text = YString::FromLiteral("Show channels ");
    for (int32_t j = 0; j < perView; ++j)
    {
        if (j > 0)
            text.AppendAnsi(" & ");
        text.Append(YString::FromInteger(first + j + 1));
    }
    return text;
}

Y_PEAK_METER_TEMPLATE void Y_PEAK_METER::Item::OnChannelsChosen(const YOnNotifyParams& chosen)
{
    const auto* item = dynamic_cast<const YMenuItem*>(chosen.sender);
    if (item == nullptr || m_group == nullptr)
        return;
    // The tag is the first channel of the chosen run. It is checked against the group's present
    // total, not the one the menu was built with.
    if (item->tag >= 0 && item->tag < m_group->meterChannelTotal)
        m_group->meterFirstChannel.Store(static_cast<int32_t>(item->tag));
}

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::PeakMeter::PeakMeter(YControl* parent, const YString& name)
    : Item(parent, name, YMeterValues::PeakMeter, -20.0)
{
    for (int32_t i = 0; i < C; ++i)
    {
        // The bars keep their default span of 0 to 1, so the upper colour begins at nine tenths of
        // the bar, for level and peak alike.
        m_level[i].split = 0.9;
        m_peak[i].split = 0.9;
        this->AttachRanges(i, m_level[i], m_peak[i]);
    }
}

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::GainReductionMeter::GainReductionMeter(YControl* parent, const YString& name,
                                                     int32_t colorIndex)
    : GainReductionMeter(parent, name, colorIndex, YMeterValues::GainReductionMeter, -20.0)
{
}

// The public constructor and the logarithmic meter both end up here; they differ only in kind and
// floor. Level and peak share one colour number.
Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::GainReductionMeter::GainReductionMeter(YControl* parent, const YString& name,
                                                     int32_t colorIndex, YMeterValues::Kind kind,
                                                     double floorDb)
    : Item(parent, name, kind, floorDb)
{
    for (int32_t i = 0; i < C; ++i)
    {
        m_level[i].colorIndex = colorIndex;
        m_peak[i].colorIndex = colorIndex;
        this->AttachRanges(i, m_level[i], m_peak[i]);
    }
}

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::GainReductionMeterLogarithmic::GainReductionMeterLogarithmic(YControl* parent,
                                                                           const YString& name,
                                                                           int32_t colorIndex,
                                                                           double floorDb)
    : GainReductionMeter(parent, name, colorIndex, YMeterValues::GainReductionMeterLogarithmic,
                         floorDb)
{
}

// Puts a blank title on top and a blank value strip at the bottom, the places an Item gives to its
// title and label. The derived classes put the axis into the space between.
Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::AxisBase::AxisBase(YControl* parent, bool compact)
    : YContainer(parent, YString(), false)
{
    auto* title =
        new YStatic(this, YString::FromLiteral("name"), YContent::FromText(YString(), 24));
    title->SetMinimalClientSize(YSize{compact ? 21 : 32, 0});
    (new YLayoutTop(this))->AddControl(title);
    auto* value =
        new YStatic(this, YString::FromLiteral("Content"), YContent::FromLiteral(" ", 24));
    value->SetFont(3);
    value->SetMinimalClientSize(YSize{0, 16});
    (new YLayoutBottom(this))->AddControl(value);
}

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::AxisdB::AxisdB(YControl* parent) : AxisBase(parent, false)
{
    axis = new YStaticAxis(this, YString::FromLiteral("dB"), &renderer);
    axis->options.ticks = false;
    axis->options.side = false;
    this->SetClientControl(axis);
}

Y_PEAK_METER_TEMPLATE
int32_t Y_PEAK_METER::AxisdBLogarithmic::UsedStep(double minimum, double maximum,
                                                  int32_t step) noexcept
{
    if (step >= 1)
        return step;
    const double quarter = (maximum - minimum) / 4.0;
    if (!(quarter >= 1.0))
        return 1;
    return static_cast<int32_t>(std::min(std::floor(quarter + 0.5), 1e9));
}

Y_PEAK_METER_TEMPLATE
Y_PEAK_METER::AxisdBLogarithmic::AxisdBLogarithmic(YControl* parent, bool side, bool ticks,
                                                   double minimum, double maximum, int32_t step)
    : AxisBase(parent, false)
{
    // An empty or reversed span has its one label at the minimum.
    renderer.SetRange(minimum, maximum > minimum ? maximum : minimum,
                      UsedStep(minimum, maximum, step), true);
    // The axis is handed the address of the member renderer, whose range has been set by now.
    axis = new YStaticAxis(this, YString::FromLiteral("dB"), &renderer);
    axis->options.ticks = ticks;
    axis->options.side = side;
    this->SetClientControl(axis);
}

// Only this set of parameters is instantiated; a meter with other values needs the same lines for
// each class it uses.
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::Item;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::PeakMeter;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::GainReductionMeter;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::GainReductionMeterLogarithmic;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::AxisBase;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::AxisdB;
template class YPeakMeter<4, 8, 1, 1, 0, 32, 32>::AxisdBLogarithmic;
