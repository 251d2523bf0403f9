/*
 * Keeps a view, given by a start and a size, inside a range of doubles and lets a scroll bar and
 * up to three buttons move and zoom it. The methods that change the view write the wanted values
 * unchecked and then call Update, which limits them, refreshes the bar and buttons, copies the
 * result to the linked variables and notifies if asked. They hold the tree's write lock while
 * doing so and Update takes it again, so the lock must allow nesting. A move of the bar comes back
 * through OnScrollBarChange and takes the same path.
 */
#include "gui/controls/YZoomer.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/controls/YScrollBar.h"
#include "gui/help/YHelpTexts.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/state/YControlState.h"
#include "services/YXMLItem.h"

namespace
{
constexpr int32_t Horizontal = 1;
constexpr int32_t Vertical = 2;
// The scroll bar's units per range, and their inverse, with which a move of the bar
// comes back as the view start it was made from.
constexpr double Units = 1073741823.0;
constexpr double UnitSize = 9.313225754828403e-10;
constexpr int32_t FullPage = 0x40000000;
// Below this nothing is left to zoom.
constexpr double Slack = 2.3e-308;

// The value in [lowest, highest] as a scroll bar field.
int32_t Units32(double value, double lowest, double highest)
{
    // Converting a NaN or an out-of-range double to an integer is undefined behaviour, so both are
    // dealt with before the cast.
    if (std::isnan(value))
        return static_cast<int32_t>(lowest);
    return static_cast<int32_t>(std::clamp(value, lowest, highest));
}
} // namespace

// Makes no bar or buttons; LoadFromXml creates them later. Until then the child pointers are
// unset, which is why Update tests each of them.
YZoomer::YZoomer(YControl* parent, const YString& name) : YControl(parent, name)
{
    Flags().SetTabStop(false);
    SetControlType(YControlTypeEmpty);
    SetDefaultSizeFromStyle();
}

YZoomer::YZoomer(YControl* parent, const YString& name, int32_t orientation, double minimum,
                 double maximum, uint8_t buttons, double minimalView)
    : YControl(parent, name), rangeMinimum(minimum), rangeMaximum(maximum),
      minimumSize(minimalView), viewStart(minimum), viewSize(maximum - minimum)
{
    Flags().SetTabStop(false);
    SetControlType(YControlTypeEmpty);
    CreateChildren(orientation, buttons);
    Update(false);
}

void YZoomer::CreateChildren(int32_t orientation, uint8_t buttons)
{
    // The bar has to exist before the buttons, because AddButton asks it for its orientation to
    // choose their side.
    scrollBar =
        new YScrollBar(this, YString::FromLiteral("ScrollBar"), orientation, 0, 100, 0, 10, 1);
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(scrollBar);
    }
    scrollBar->Flags().SetUseParentHelp(true);
    // The zoomer's own state sets its bar and buttons.
    scrollBar->Flags().SetEnableSaveState(false);
    scrollBar->onChange.AddHandler(this, &YZoomer::OnScrollBarChange);
    // The order of creation is the order on screen: the default button lies outermost, then zoom
    // out, and zoom in next to the bar.
    if ((buttons & ZoomDefaultButton) != 0)
        zoomDefaultButton = AddButton("ZoomDefault", YStdIconZoomDefault, &YZoomer::OnZoomDefault);
    if ((buttons & ZoomOutButton) != 0)
        zoomOutButton = AddButton("ZoomOut", YStdIconZoomOut, &YZoomer::OnZoomOut);
    if ((buttons & ZoomInButton) != 0)
        zoomInButton = AddButton("ZoomIn", YStdIconZoomIn, &YZoomer::OnZoomIn);
}

YButton* YZoomer::AddButton(const char* name, int32_t icon,
                            void (YZoomer::*handler)(const YOnClickParams&))
{
    auto* button = new YButton(this, YString::FromAnsi(name), icon);
    button->Flags().SetEnableSaveState(false);
    button->onButtonClick.AddHandler(this, handler);
    button->Flags().SetUseParentHelp(true);
    button->SetControlType(YControlTypeNoBackground);
    button->Flags().SetTabStop(false);
    button->SetLayoutPlacement(0);
    // Each button in a strip of its own beside the bar, the first outermost.
    auto* layout = new YLayoutSide(this, scrollBar->IsHorizontal() ? 2 : 3);
    layout->AddControl(button);
    return button;
}

// --- The view ---

void YZoomer::Update(bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // A reversed range holds nothing.
    const double range = std::max(rangeMaximum - rangeMinimum, 0.0);
    // At least one scroll unit, so that zooming out can always widen the view again.
    const double least = std::max(minimumSize, range * UnitSize);
    // The lower limit is applied last and so wins over the range: with a range of 0 to 1 and a
    // minimum size of 2 the view is 2 wide.
    viewSize = std::min(viewSize, range);
    if (viewSize < least)
        viewSize = least;
    // The end is limited first and the start last, so a view wider than the range begins at the
    // range's minimum.
    viewStart = std::min(viewStart, rangeMaximum - viewSize);
    if (viewStart < rangeMinimum)
        viewStart = rangeMinimum;
    // An empty range would divide by zero; a scale of 1 keeps the numbers finite.
    const double scale = std::fabs(range) < 1e-50 ? 1.0 : 1.0 / range;
    double page = viewSize * scale * Units;
    if (page < 1.0)
        page = 1.0;
    const double whole = std::floor(page);
    page = page - whole >= 0.5 ? whole + 1 : whole;
    // With a range of 0 to 10, a start of 5 and a size of 2.5, the page rounds to 268435456 and
    // the position is cut to 536870911.
    const double position = std::trunc((viewStart - rangeMinimum) * scale * Units);
    if (scrollBar != nullptr)
    {
        YTreeLocker barLock(scrollBar, YERWLock::Write);
        scrollBar->minimum = 0;
        scrollBar->maximum = 0x3FFFFFFF;
        scrollBar->pageSize = Units32(page, 0, FullPage);
        // Position and page together never exceed FullPage, and the outer maximum keeps the
        // position from going below 0.
        scrollBar->position = std::max(
            std::min(FullPage - scrollBar->pageSize, Units32(position, INT32_MIN, INT32_MAX)), 0);
        scrollBar->Enable(scrollBar->pageSize < FullPage);
        scrollBar->Invalidate();
        scrollBar->step =
            Units32(std::trunc(scrollStepRatio * viewSize * scale * Units), INT32_MIN, INT32_MAX);
    }
    // Slack vanishes when added to a number of ordinary size, so it only matters for views next to
    // zero.
    if (zoomInButton != nullptr)
        zoomInButton->Enable(viewSize > least + Slack);
    if (zoomOutButton != nullptr)
        zoomOutButton->Enable(range - Slack > viewSize);
    if (zoomDefaultButton != nullptr)
        zoomDefaultButton->Enable(range - Slack > viewSize);
    // The linked variables are written before the notification, so listeners already find the new
    // view in them. They are also written when notify is false.
    if (linkedStart != nullptr)
        *linkedStart = viewStart;
    if (linkedEnd != nullptr)
        *linkedEnd = viewStart + viewSize;
    if (notify)
    {
        PostChange();
        if (linkedView != nullptr)
            linkedView->Invalidate();
    }
}

void YZoomer::ZoomIn(bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Half of the width that is lost goes to the left, which keeps the centre. With a factor of
    // 0.5, start 0 and size 8 become start 2 and size 4.
    viewStart += (1.0 - zoomFactor) * viewSize * 0.5;
    viewSize *= zoomFactor;
    Update(notify);
}

void YZoomer::ZoomOut(bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The size is divided first because the shift is a share of the new size; this undoes ZoomIn
    // exactly: start 2 and size 4 return to 0 and 8, unless Update has to limit them.
    viewSize /= zoomFactor;
    viewStart -= (1.0 - zoomFactor) * viewSize * 0.5;
    Update(notify);
}

void YZoomer::ZoomInAt(double point, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The point keeps its relative place in the view. With a factor of 0.5, point 6 in a view from
    // 4 of size 8 lies a quarter in, and still does in the new view from 5 of size 4.
    viewStart = point - (point - viewStart) * zoomFactor;
    viewSize *= zoomFactor;
    Update(notify);
}

void YZoomer::ZoomOutAt(double point, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    viewSize /= zoomFactor;
    viewStart = point - (point - viewStart) / zoomFactor;
    Update(notify);
}

void YZoomer::SetZoom(double ratio, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Taken before the size changes, as the new start is measured from it. The ratio is the
    // visible share of the range, so 0.25 shows a quarter.
    const double centre = viewStart + viewSize * 0.5;
    viewSize = (rangeMaximum - rangeMinimum) * ratio;
    viewStart = centre - viewSize * 0.5;
    Update(notify);
}

void YZoomer::ZoomDefault()
{
    YTreeLocker lock(this, YERWLock::Write);
    viewStart = rangeMinimum;
    viewSize = rangeMaximum - rangeMinimum;
    Update(true);
}

void YZoomer::SetViewStart(double start, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The request is compared with the limited value in force. In a range of 0 to 10 with size 4,
    // asking for 20 stores 6, and asking for 20 again still runs Update and notifies.
    if (start == viewStart)
        return;
    viewStart = start;
    Update(notify);
}

void YZoomer::SetViewSize(double size, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (size == viewSize)
        return;
    // The start stays and the end moves; only if the end passes the range does Update shift the
    // start back.
    viewSize = size;
    Update(notify);
}

void YZoomer::SetAll(double minimum, double maximum, double start, double size, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    // All four values are set before the single Update; set one by one, the view would be limited
    // by the old range.
    rangeMinimum = minimum;
    rangeMaximum = maximum;
    viewStart = start;
    viewSize = size;
    Update(notify);
}

// --- Handlers ---

void YZoomer::OnScrollBarChange(const YOnNotifyParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    // The inverse of the position computed in Update. That one is truncated, so a start may come
    // back smaller by less than one scroll unit.
    viewStart = (rangeMaximum - rangeMinimum) * scrollBar->position * UnitSize + rangeMinimum;
    Update(true);
}

void YZoomer::OnZoomIn(const YOnClickParams&)
{
    ZoomIn(true);
}

void YZoomer::OnZoomOut(const YOnClickParams&)
{
    ZoomOut(true);
}

void YZoomer::OnZoomDefault(const YOnClickParams&)
{
    ZoomDefault();
}

// --- XML ---

void YZoomer::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    int32_t vertical = 1;
    // Only the low byte counts, and a missing attribute means vertical. CreateChildren does not
    // look for existing children, so this belongs to a zoomer that has none yet.
    YReadIntegerAttribute(element, "vertical", vertical);
    YReadRealAttribute(element, "mmin", rangeMinimum);
    YReadRealAttribute(element, "mmax", rangeMaximum);
    YReadRealAttribute(element, "minpagesize", minimumSize);
    YReadRealAttribute(element, "pagesize", viewSize);
    YReadRealAttribute(element, "position", viewStart);
    CreateChildren((vertical & 0xFF) != 0 ? Vertical : Horizontal,
                   ZoomInButton | ZoomOutButton | ZoomDefaultButton);
    Update(false);
}

bool YZoomer::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    YControl::StoreState(element);
    // The start is called "pos" here but "position" in LoadFromXml, so the two forms are not
    // interchangeable. The minimum size is not part of the state.
    element.SetAttribute(YString::FromLiteral("mmin"), YStateDoubleText(rangeMinimum));
    element.SetAttribute(YString::FromLiteral("mmax"), YStateDoubleText(rangeMaximum));
    element.SetAttribute(YString::FromLiteral("pos"), YStateDoubleText(viewStart));
    element.SetAttribute(YString::FromLiteral("pagesize"), YStateDoubleText(viewSize));
    return true;
}

void YZoomer::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    // A missing attribute falls back to the current value, so a partial state changes only what it
    // names.
    const double size = YReadStateDouble(element, YString::FromLiteral("pagesize"), viewSize);
    const double start = YReadStateDouble(element, YString::FromLiteral("pos"), viewStart);
    const double maximum = YReadStateDouble(element, YString::FromLiteral("mmax"), rangeMaximum);
    const double minimum = YReadStateDouble(element, YString::FromLiteral("mmin"), rangeMinimum);
    // Ends so far apart that their distance is no number would leave an infinite view (and
    // no page on the bar): such a state was never stored, and the zoomer keeps its own.
    if (!std::isfinite(maximum - minimum))
        return;
    // Going through SetAll limits the restored view and updates the linked variables without
    // posting a change.
    SetAll(minimum, maximum, start, size, false);
}

void YZoomer::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::Zoomer);
}
