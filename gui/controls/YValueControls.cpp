#include "gui/controls/YValueControls.h"

#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/help/YHelpTexts.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "values/YValue.h"

namespace
{
constexpr uint32_t KeyEnter = 13;
constexpr uint32_t KeyUp = 38;
constexpr uint32_t KeyDown = 40;

// Shift held now (the cursor is asked without an event).
bool ShiftHeldNow(YControl& control)
{
    return (control.GetModifierKeys() & 64) != 0;
}
} // namespace

// --- Tracker

YTracker::YTracker(YControl* parent, const YString& name, YValue* value, bool ownsValue,
                   YValue* maxValue, bool ownsMaxValue)
    : YControlValue(parent, name, value, ownsValue, maxValue, ownsMaxValue)
{
    SetControlType(YControlTypeTracker);
    SetOption(RelativeDrag, false);
    SetOption(AbsoluteDrag, false);
    SetOption(ValueArea, true);
    Flags().SetHoverLook(true);
    SetLayoutRatio(YPoint{GetLayoutRatio().x, 0});
    SetDefaultSizeFromStyle();
}

bool YTracker::InValueArea(YPoint at)
{
    YStyle* style = GetStyle();
    if (style == nullptr || !HasOption(ValueArea))
        return false;
    YRectangle area;
    return style->GetTrackerValueButtonRectangle(area, this).Contains(at.x, at.y);
}

bool YTracker::TextClick(const YControlEvent& event, YPoint at)
{
    return HasOption(EditAsText) && ((event.modifiers & ShiftKey) != 0 || InValueArea(at));
}

bool YTracker::OnMax(const YControlEvent& event) const
{
    return GetSecondValue() != nullptr && (event.modifiers & AltKey) != 0;
}

double YTracker::PositionOf(int32_t x)
{
    YStyle* style = GetStyle();
    return style != nullptr ? style->TrackerPositionToValue(this, x) : 0.0;
}

int32_t YTracker::OnEvent(const YControlEvent& event)
{
    const YPoint at = ToControl(event);
    const bool onMax = OnMax(event);
    const bool ctrl = (event.modifiers & CtrlKey) != 0;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    case YControlEvent::LeftDoubleClick:
        m_pressFraction = FractionOf(onMax);
        if (ctrl)
            BeginRelativeDrag(at);
        else if (!TextClick(event, at))
        {
            SetOption(AbsoluteDrag, true);
            SetFraction(PositionOf(at.x), false);
        }
        return 1;
    case YControlEvent::RightPress:
        if (ctrl)
            BeginRelativeDrag(at);
        else if (!TextClick(event, at))
        {
            if (GetSecondValue() == nullptr)
                ResetToDefault();
            else
            {
                SetOption(AbsoluteDrag, true);
                SetFraction(PositionOf(at.x), true);
            }
        }
        return 1;
    case YControlEvent::MiddlePress:
        BeginRelativeDrag(at);
        return 1;
    case YControlEvent::LeftRelease:
        if (Flags().LeftButtonHeld())
        {
            if (HasOption(AbsoluteDrag))
            {
                SetOption(AbsoluteDrag, false);
                SetOption(RelativeDrag, false);
                return 1;
            }
            if (!HasOption(RelativeDrag) && TextClick(event, at))
                EditValue(0);
            SetOption(RelativeDrag, false);
        }
        return 1;
    case YControlEvent::RightRelease:
        if (Flags().RightButtonHeld() && GetSecondValue() != nullptr)
        {
            SetOption(RelativeDrag, false);
            if (HasOption(AbsoluteDrag))
                SetOption(AbsoluteDrag, false);
            else if (TextClick(event, at))
                EditValue(1);
            return 1;
        }
        break;
    case YControlEvent::MiddleRelease:
        SetOption(RelativeDrag, false);
        return 1;
    case YControlEvent::MouseMove:
        if (HasOption(RelativeDrag))
        {
            DragRelative(at, 1, onMax);
            return 1;
        }
        if (HasOption(AbsoluteDrag))
        {
            if (Flags().LeftButtonHeld())
            {
                SetFraction(PositionOf(at.x), false);
                return 1;
            }
            if (Flags().RightButtonHeld() && GetSecondValue() != nullptr)
            {
                SetFraction(PositionOf(at.x), true);
                return 1;
            }
        }
        break;
    case YControlEvent::Wheel:
        Step(4 * Notches(event.extra), onMax);
        return 1;
    case YControlEvent::KeyPress:
    case YControlEvent::KeyRelease:
        if (HandleKey(event, HasOption(RelativeDrag) || HasOption(AbsoluteDrag),
                      HasOption(RelativeDrag), onMax))
            return 1;
        break;
    default:
        break;
    }
    return YControlValue::OnEvent(event);
}

int32_t YTracker::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    if (HasOption(EditAsText) && (ShiftHeldNow(*this) || InValueArea(YPoint{x, y})))
        return YStdCursorLink;
    if (HasOption(RelativeDrag))
        return YStdCursorHollow;
    if (HasOption(AbsoluteDrag))
        return YStdCursorArrow;
    return YControlValue::GetCursor(x, y, custom);
}

// --- Rotator

YRotator::YRotator(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YControlValue(parent, name, value, ownsValue)
{
    SetControlType(YControlTypeRotator);
    SetOption(RelativeDrag, false);
    SetLayoutRatio(YPoint{0, 0});
    SetDefaultSizeFromStyle();
}

int32_t YRotator::HandleTurning(const YControlEvent& event, bool textArea)
{
    const YPoint at = ToControl(event);
    const bool textClick = ShiftEdit(event) || (HasOption(EditAsText) && textArea);
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    case YControlEvent::LeftDoubleClick:
        if (!textClick)
        {
            m_pressFraction = FractionOf(false);
            BeginRelativeDrag(at);
        }
        return 1;
    case YControlEvent::RightPress:
        ResetToDefault();
        return 1;
    case YControlEvent::LeftRelease:
        if (Flags().LeftButtonHeld())
        {
            if (!HasOption(RelativeDrag) && textClick)
                EditValue(0);
            SetOption(RelativeDrag, false);
        }
        return 1;
    case YControlEvent::MouseMove:
        if (HasOption(RelativeDrag))
        {
            const bool fine = (event.modifiers & CtrlKey) != 0 || Flags().MiddleButtonHeld();
            DragRelative(at, fine ? 1 : 4, false);
            return 1;
        }
        break;
    case YControlEvent::Wheel:
        Step(Notches(event.extra), false);
        return 1;
    case YControlEvent::KeyPress:
    case YControlEvent::KeyRelease:
        if (HandleKey(event, HasOption(RelativeDrag), HasOption(RelativeDrag), false))
            return 1;
        break;
    default:
        break;
    }
    return YControlValue::OnEvent(event);
}

int32_t YRotator::OnEvent(const YControlEvent& event)
{
    return HandleTurning(event, false);
}

int32_t YRotator::GetCursor(int32_t, int32_t, YCursor*&)
{
    if (HasOption(EditAsText) && ShiftHeldNow(*this))
        return YStdCursorLink;
    return HasOption(RelativeDrag) ? YStdCursorHollow : YStdCursorArrowUD;
}

// --- Knob

YKnob::YKnob(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YRotator(parent, name, value, ownsValue), m_caption(YContent::Create())
{
    SetControlType(YControlTypeKnob);
    SetLayoutRatio(YPoint{100, 0});
    SetDefaultSizeFromStyle();
}

YKnob::~YKnob() = default;

void YKnob::SetCaption(const YContent& caption)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        YSynchronizerLocker content(m_contentLock);
        m_caption = caption;
        PrepareContent(m_caption);
        if (!m_caption.IsNull())
            m_caption.MakePrivate().textFlags = 25;
    }
    Invalidate();
}

bool YKnob::BeyondDial(YPoint at) const
{
    const YSize collapsed = GetCollapsedSize();
    const int32_t side =
        IsCollapsed() && collapsed.height != 0 ? collapsed.height : GetSize().height;
    return at.x > side && GetClientRect().Contains(at.x, at.y);
}

int32_t YKnob::OnEvent(const YControlEvent& event)
{
    return HandleTurning(event, BeyondDial(ToControl(event)));
}

int32_t YKnob::GetCursor(int32_t x, int32_t y, YCursor*&)
{
    if (HasOption(EditAsText) && (ShiftHeldNow(*this) || BeyondDial(YPoint{x, y})))
        return YStdCursorLink;
    return HasOption(RelativeDrag) ? YStdCursorHollow : YStdCursorArrowUD;
}

void YKnob::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle r = GetContentRect();
    const int32_t middle = (r.top + r.bottom) / 2;
    YSynchronizerLocker content(m_contentLock);
    if (const YContentData* caption = m_caption.Get())
    {
        const int32_t font = GetFontNumber();
        if (font == 0)
            SetFontNumber(1);
        caption->Draw(m_caption, drawer, YRectangle{r.left, r.top, r.right, middle});
        SetFontNumber(font);
    }
    if (const YContentData* data = m_content.Get())
        data->Draw(m_content, drawer, YRectangle{r.left, middle, r.right, r.bottom});
}

void YKnob::GetMinimalSize(int32_t& width, int32_t& height)
{
    Actualise();
    YControlValue::GetMinimalSize(width, height);
    MeasuringDrawer drawer(this);
    YSynchronizerLocker content(m_contentLock);
    const YContentData* caption = m_caption.Get();
    if (caption == nullptr || drawer.Get() == nullptr)
        return;
    const int32_t font = GetFontNumber();
    if (font == 0)
        SetFontNumber(1);
    YDrawerContentStyle style(*drawer.Get());
    int32_t captionWidth = 0;
    int32_t captionHeight = 0;
    caption->GetMinimalSize(m_caption, style, captionWidth, captionHeight);
    SetFontNumber(font);
    width = captionWidth > width ? captionWidth : width;
    height = captionHeight > height ? captionHeight : height;
}

// --- Value button

YValueButton::YValueButton(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YControlValue(parent, name, value, ownsValue)
{
    SetControlType(YControlTypeEdit);
    SetOption(RelativeDrag, false);
    if (value != nullptr)
    {
        const int32_t steps = value->GetStepCount();
        SetOption(MenuOnClick, steps >= 1 && steps <= 19);
    }
    fillAlpha = 50;
    Flags().SetHoverLook(true);
    SetLayoutRatio(YPoint{GetLayoutRatio().x, 0});
    SetDefaultSizeFromStyle();
}

int32_t YValueButton::OnEvent(const YControlEvent& event)
{
    const YPoint at = ToControl(event);
    const bool ctrl = (event.modifiers & CtrlKey) != 0;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
        if (!HasOption(MenuOnClick) && !HasOption(CycleOnClick) && !ShiftEdit(event))
            BeginRelativeDrag(at);
        return 1;
    case YControlEvent::MiddlePress:
        BeginRelativeDrag(at);
        return 1;
    case YControlEvent::LeftDoubleClick:
        if (HasOption(EditAsText))
        {
            EditValue(0);
            return 1;
        }
        break;
    case YControlEvent::RightPress:
        if (HasOption(CycleOnClick) && !ctrl)
            CycleStep(-1);
        else
            ResetToDefault();
        return 1;
    case YControlEvent::LeftRelease:
        if (Flags().LeftButtonHeld())
        {
            if (HasOption(RelativeDrag))
                SetOption(RelativeDrag, false);
            else if (HasOption(CycleOnClick) && !ctrl)
                CycleStep(1);
            else if (!HasOption(MenuOnClick))
            {
                if (ShiftEdit(event))
                    EditValue(0);
            }
            else if (HasSteps())
                ShowValueMenu();
        }
        return 1;
    case YControlEvent::MiddleRelease:
        SetOption(RelativeDrag, false);
        return 1;
    case YControlEvent::MouseMove:
        if (HasOption(RelativeDrag))
        {
            const bool fine = ctrl || Flags().MiddleButtonHeld();
            DragRelative(at, fine ? 1 : 4, false);
            return 1;
        }
        break;
    case YControlEvent::Wheel:
        Step(Notches(event.extra), false);
        return 1;
    case YControlEvent::KeyPress:
    case YControlEvent::KeyRelease:
        if (HandleKey(event, false, false, false))
            return 1;
        break;
    default:
        break;
    }
    return YControlValue::OnEvent(event);
}

int32_t YValueButton::GetCursor(int32_t, int32_t, YCursor*&)
{
    if ((HasOption(EditAsText) && ShiftHeldNow(*this)) || HasOption(CycleOnClick) ||
        (HasOption(MenuOnClick) && HasSteps()))
        return YStdCursorLink;
    return HasOption(RelativeDrag) ? YStdCursorHollow : YStdCursorArrowUD;
}

// --- Switcher

YSwitcher::YSwitcher(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YControlValue(parent, name, value, ownsValue)
{
    Flags().SetTabStop(true);
    SetControlType(YControlTypeSwitcher);
    struct Side
    {
        const char* name;
        int32_t icon;
        void (YSwitcher::*handler)(const YOnClickParams&);
        YRepeaterButton** button;
    };
    for (const Side& side : {Side{"Up", YStdIconRight, &YSwitcher::OnUp, &m_upButton},
                             Side{"Down", YStdIconLeft, &YSwitcher::OnDown, &m_downButton}})
    {
        auto* button = new YRepeaterButton(this, YString::FromAnsi(side.name),
                                           YContent::FromStdIcon(side.icon, 0));
        button->SetControlType(YControlTypeNoBackground);
        button->Flags().SetTabStop(false);
        button->onButtonClick.AddHandler(this, side.handler);
        button->SetUseParentHelp(true);
        (new YLayoutRight(this))->AddControl(button);
        *side.button = button;
    }
    SetLayoutRatio(YPoint{GetLayoutRatio().x, 0});
    SetDefaultSizeFromStyle();
}

void YSwitcher::StepOne(int32_t direction)
{
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        YValue* value = GetValue();
        if (value == nullptr)
            return;
        changed = value->StepScaled(direction, 0);
    }
    if (changed)
    {
        Actualise();
        PostChange();
    }
}

void YSwitcher::OnUp(const YOnClickParams&)
{
    StepOne(1);
}

void YSwitcher::OnDown(const YOnClickParams&)
{
    StepOne(-1);
}

int32_t YSwitcher::OnEvent(const YControlEvent& event)
{
    if (GetValue() != nullptr)
    {
        switch (event.code)
        {
        case YControlEvent::LeftRelease:
        {
            const YPoint at = ToControl(event);
            if (GetClientRect().Contains(at.x, at.y) && HasSteps())
            {
                ShowValueMenu();
                return 1;
            }
            break;
        }
        case YControlEvent::Wheel:
            Step(Notches(event.extra), false);
            return 1;
        case YControlEvent::KeyPress:
            if (event.key == KeyEnter && HasSteps())
            {
                ShowValueMenu();
                return 1;
            }
            if (event.key == KeyUp || event.key == KeyDown)
            {
                StepOne(event.key == KeyUp ? 1 : -1);
                return 1;
            }
            break;
        case YControlEvent::KeyRelease:
            if ((event.key == KeyEnter && HasSteps()) || event.key == KeyUp || event.key == KeyDown)
                return 1;
            break;
        default:
            break;
        }
    }
    return YControlValue::OnEvent(event);
}

int32_t YSwitcher::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    if (HasSteps())
        return YStdCursorLink;
    return YControlValue::GetCursor(x, y, custom);
}

// --- Help

void YTracker::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description,
                     GetSecondValue() != nullptr ? YHelpType::IntervalTracker : YHelpType::Tracker,
                     HasOption(EditAsText) ? YHelpCondition::EditAsText : 0u);
}

// The knob shares the rotator's texts.
void YRotator::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::Knob,
                     HasOption(EditAsText) ? YHelpCondition::EditAsText : 0u);
}

void YValueButton::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::ValueButton,
                     HasOption(EditAsText) ? YHelpCondition::EditAsText : 0u);
}

void YSwitcher::GetHelpInfo(YXMLItem& description)
{
    YDescribeControl(*this, description, YHelpType::Switcher);
}

YControl* YAddValueControl(YControl* container, int32_t kind, const YContent& label,
                           const YString& name, YValue* value, bool ownsValue)
{
    switch (kind)
    {
    case 0:
    case 2:
    {
        YControl* control =
            kind == 0 ? static_cast<YControl*>(new YTracker(container, name, value, ownsValue))
                      : new YValueButton(container, name, value, ownsValue);
        container->AddLabel(label, control);
        return control;
    }
    case 1:
    {
        auto* knob = new YKnob(container, name, value, ownsValue);
        knob->SetCaption(label);
        const YList<YLayout*>& layouts = container->GetLayouts();
        YLayout* layout =
            layouts.IsEmpty() ? new YLayoutGrid(container, 2, 0) : layouts[layouts.Count() - 1];
        layout->AddControl(knob);
        knob->SetLayoutSpace((knob->GetLayoutSpace() & ~0xFFFF) | 2);
        if (auto* grid = dynamic_cast<YLayoutGrid*>(layout))
            grid->Skip(1);
        return knob;
    }
    default:
        return nullptr;
    }
}

YControl* YAddLabeledValueControl(YControl* container, int32_t kind, const YContent& label,
                                  const YString& name, YValue* value, bool ownsValue)
{
    if (kind < 0 || kind > 2)
        return nullptr;
    YControl* control =
        kind == 2 ? static_cast<YControl*>(new YValueButton(container, name, value, ownsValue))
                  : new YTracker(container, name, value, ownsValue);
    container->AddLabel(label, control);
    return control;
}
