#include "gui/controls/YControlValue.h"

#include <atomic>
#include <cmath>

#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/state/YControlState.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YXMLItem.h"
#include "values/YValue.h"

namespace
{
std::atomic<YControlValue::TextEntryHook> textEntryHook{nullptr};

// Text flags of a value's content: one line, centred both ways.
constexpr uint8_t ValueTextFlags = 25;

YString TextOf(const YContent& content)
{
    const YContentData* data = content.Get();
    return data != nullptr ? data->GetText(content) : YString();
}

} // namespace

YControlValue::YControlValue(YControl* parent, const YString& name, YValue* value, bool ownsValue,
                             YValue* maxValue, bool ownsMaxValue)
    : YControlContent(parent, name, YContent::Create()), m_value(value), m_maxValue(maxValue)
{
    SetOption(OwnsValue, ownsValue && value != nullptr);
    SetOption(OwnsMaxValue, ownsMaxValue && maxValue != nullptr);
    SetOption(ValueMenuEnabled, true);
    SetOption(EditAsText, true);
    if (m_value != nullptr)
        Actualise();
}

YControlValue::~YControlValue()
{
    if (HasOption(OwnsValue))
        delete m_value;
    if (HasOption(OwnsMaxValue))
        delete m_maxValue;
}

void YControlValue::ReplaceValue(YValue*& slot, Option ownBit, YValue* value, bool owns)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The value held already stays: deleting it would leave the control with a
        // freed value.
        if (value == slot)
            return;
        if (HasOption(ownBit))
            delete slot;
        slot = value;
        SetOption(ownBit, owns && value != nullptr);
    }
    Actualise();
}

void YControlValue::SetValue(YValue* value, bool owns)
{
    ReplaceValue(m_value, OwnsValue, value, owns);
}

void YControlValue::SetSecondValue(YValue* value, bool owns)
{
    ReplaceValue(m_maxValue, OwnsMaxValue, value, owns);
}

void YControlValue::LoadFromXml(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControlContent::LoadFromXml(element);
    for (auto [slot, bit] : {std::pair{&m_value, OwnsValue}, std::pair{&m_maxValue, OwnsMaxValue}})
    {
        if (HasOption(bit))
            delete *slot;
        *slot = nullptr;
        SetOption(bit, false);
    }
    YXMLItem* value = element.FindSubItem("value");
    m_value = value != nullptr ? YControl::YXmlLoader::Get().CreateValue(*value) : nullptr;
    SetOption(OwnsValue, m_value != nullptr);
    YXMLItem* maxValue = element.FindSubItem("maxvalue");
    m_maxValue = maxValue != nullptr ? YControl::YXmlLoader::Get().CreateValue(*maxValue) : nullptr;
    SetOption(OwnsMaxValue, m_maxValue != nullptr);
    Actualise();
}

void YControlValue::UpdateVisibleRect()
{
    YControlContent::UpdateVisibleRect();
    Actualise();
}

bool YControlValue::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    bool stored = YControlContent::StoreState(element);
    if (m_value != nullptr)
        stored = m_value->Store(element);
    if (m_maxValue != nullptr)
    {
        YXMLItem* maximum = element.GetOrAddSubItem(YString::FromLiteral("MaxValue"));
        stored = m_maxValue->Store(*maximum) || stored;
    }
    return stored;
}

void YControlValue::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControlContent::RestoreState(element);
    if (m_value != nullptr)
        m_value->Restore(element);
    if (m_maxValue != nullptr)
        m_maxValue->Restore(*element.GetOrAddSubItem(YString::FromLiteral("MaxValue")));
    Actualise();
    SendChange();
}

void YControlValue::Actualise()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        YSynchronizerLocker content(m_contentLock);
        if (m_value == nullptr)
            m_content = YContent::FromText(YString(), 24);
        else if (m_maxValue == nullptr)
        {
            m_content = m_value->GetDisplayContent();
            if (m_content.IsNull())
                m_content = YContent::Create();
            m_content.MakePrivate().textFlags = ValueTextFlags;
        }
        else
        {
            const double a = m_value->Get01();
            const double b = m_maxValue->Get01();
            if (a > b)
            {
                m_value->Set01(b);
                m_maxValue->Set01(a);
            }
            YString text = m_value->GetDisplayText();
            text.AppendAnsi(" .. ").Append(m_maxValue->GetDisplayText());
            if (m_content.IsNull())
                m_content = YContent::Create();
            YContentData& data = m_content.MakePrivate();
            data.SetText(text);
            data.textFlags = ValueTextFlags;
        }
    }
    Invalidate();
}

void YControlValue::Paint(YDrawer& drawer)
{
    if (fillAlpha != 0)
    {
        double position = -1;
        {
            YTreeLocker lock(this, YERWLock::Read);
            if (m_value != nullptr)
                position = m_value->Get01();
        }
        const YRectangle client = GetClientRect();
        if (position >= 0 && !client.IsEmpty())
        {
            const int32_t width = client.Width();
            const double scaled = position * width;
            const double whole = std::floor(scaled);
            int64_t reach = static_cast<int64_t>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
            reach = reach < 0 ? 0 : (reach > width ? width : reach);
            if (reach > 0)
            {
                const YColor colour = drawer.GetColor(1).WithAlphaScaled(fillAlpha);
                drawer.FillRectangle(YRectangle{client.left, client.top,
                                                client.left + static_cast<int32_t>(reach) - 1,
                                                client.bottom},
                                     colour, YColorOp::Alphablend);
            }
        }
    }
    YControlContent::Paint(drawer);
}

// --- Value operations

void YControlValue::Step(int32_t steps, bool onMax)
{
    if (steps == 0)
        return;
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        YValue* target = onMax ? m_maxValue : m_value;
        if (target == nullptr)
            return;
        changed = target->Step(steps);
    }
    if (changed)
    {
        Actualise();
        PostChange();
    }
}

void YControlValue::SetFraction(double position, bool onMax)
{
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        YValue* target = onMax ? m_maxValue : m_value;
        if (m_value == nullptr || target == nullptr)
            return;
        position = position < 0.0 ? 0.0 : (position > 1.0 ? 1.0 : position);
        changed = target->Set01(position);
    }
    if (changed)
    {
        Actualise();
        PostChange();
    }
}

void YControlValue::RestoreFraction(double position, bool onMax)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        YValue* target = onMax ? m_maxValue : m_value;
        if (target == nullptr)
            return;
        target->Set01(position);
    }
    Actualise();
    PostChange();
}

void YControlValue::ResetToDefault()
{
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (m_value == nullptr)
            return;
        changed = m_value->SetDefault();
        if (m_maxValue != nullptr)
            changed = m_maxValue->SetDefault() || changed;
    }
    if (changed)
    {
        Actualise();
        PostChange();
    }
}

bool YControlValue::HasSteps() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return m_value != nullptr && m_maxValue == nullptr && m_value->GetStepCount() >= 1;
}

double YControlValue::FractionOf(bool onMax) const
{
    YTreeLocker lock(this, YERWLock::Read);
    YValue* target = onMax ? m_maxValue : m_value;
    return target != nullptr ? target->Get01() : 0.0;
}

void YControlValue::TextConfirmed(const YString& text, bool onMax)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (YValue* target = onMax ? m_maxValue : m_value)
            target->SetFromDisplayText(text);
    }
    Actualise();
    PostChange();
}

void YControlValue::OnValueText(const YString& text)
{
    TextConfirmed(text, false);
}

void YControlValue::OnMaxValueText(const YString& text)
{
    TextConfirmed(text, true);
}

void YControlValue::SetTextEntryHook(TextEntryHook hook) noexcept
{
    textEntryHook.store(hook);
}

void YControlValue::EditValue(int32_t which)
{
    TextEntry entry{this, YString(), YString(), nullptr};
    {
        YTreeLocker lock(this, YERWLock::Read);
        YValue* target = which == 1 ? m_maxValue : m_value;
        if (target == nullptr)
            return;
        entry.caption = YTranslate(
            YString::FromAnsi(which == 1 ? "Enter new maximum value" : "Enter new value"));
        entry.text = target->GetDisplayText();
        entry.filter = target->GetCharFilter();
    }
    const TextEntryHook hook = textEntryHook.load();
    if (hook == nullptr)
        return;
    // The answer comes later: the control may be gone by then.
    hook(entry, [this, alive = GetLivenessToken(), which](const YString& answer)
         {
             if (alive.IsAlive())
                 TextConfirmed(answer, which == 1);
         });
}

void YControlValue::CycleStep(int32_t direction)
{
    if (!HasSteps())
        return;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (m_value == nullptr)
            return;
        const int32_t count = m_value->GetStepCount();
        if (count < 1)
            return;
        const int32_t index = NearestStep(m_value->Get01(), count);
        m_value->SetStep(((index + direction) % count + count) % count);
    }
    PostChange();
    UpdateDisplay();
}

void YControlValue::ValueMenuChoice(int32_t index)
{
    if (index < 0)
        return;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The menu may have outlived a change of the value's steps.
        if (m_value == nullptr || index >= m_value->GetStepCount())
            return;
        m_value->SetStep(index);
    }
    PostChange();
    UpdateDisplay();
}

// --- The value menu

int32_t YControlValue::NearestStep(double position, int32_t count) noexcept
{
    if (count <= 1)
        return 0;
    const double scaled = position * (count - 1);
    const double whole = std::floor(scaled);
    return static_cast<int32_t>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
}

YString YControlValue::MenuKey(const YString& text)
{
    if (text.IsEmpty())
        return YString();
    const char16_t first = text.CharAt(0);
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return YString();
    int32_t end = 0;
    while (end < text.Length() && text.CharAt(end) != u' ')
        ++end;
    return YStringConversion::ToLower(text.Mid(0, end));
}

bool YControlValue::IsGrouped(const std::vector<YString>& texts)
{
    if (static_cast<int32_t>(texts.size()) <= 19)
        return false;
    int32_t run = 0;
    YString last;
    for (const YString& text : texts)
    {
        const YString key = MenuKey(text);
        run = !key.IsEmpty() && key == last ? run + 1 : 1;
        last = key;
        if (!key.IsEmpty() && run >= 5)
            return true;
    }
    return false;
}

YWindow* YControlValue::CreateGroupedMenu(const std::vector<YContent>& contents,
                                          const std::vector<YString>& texts)
{
    YString name = GetName();
    name.AppendAnsi("Menu");
    auto* window = new YWindow(name);
    YLayout* column = new YLayoutLeft(window);
    bool continued = false;
    const int32_t count = static_cast<int32_t>(texts.size());
    for (int32_t i = 0; i < count; ++i)
    {
        const YString key = MenuKey(texts[i]);
        if (i > 0)
        {
            const bool continuation = !key.IsEmpty() && key == MenuKey(texts[i - 1]);
            if (continuation)
                continued = true;
            else
            {
                const bool first = column == window->GetLayouts()[0];
                const bool nextShares = i + 1 < count && MenuKey(texts[i + 1]) == key;
                if (first || continued || nextShares)
                {
                    column = new YLayoutLeft(window);
                    continued = false;
                }
            }
        }
        auto* button = new YButton(window, YString::FromInteger(i), contents[i]);
        button->SetModalValue(100 + i);
        column->AddControl(button);
    }
    return window;
}

void YControlValue::ShowValueMenu()
{
    if (!HasSteps() || !HasOption(ValueMenuEnabled))
        return;
    std::vector<YContent> contents;
    std::vector<YString> texts;
    {
        YTreeLocker lock(this, YERWLock::Read);
        if (m_value == nullptr)
            return;
        const int32_t count = m_value->GetStepCount();
        for (int32_t i = 0; i < count; ++i)
        {
            contents.push_back(m_value->GetStepContent(i));
            texts.push_back(TextOf(contents.back()));
        }
    }
    if (IsGrouped(texts))
        ShowGroupedMenu(contents, texts);
    else
        ShowPlainMenu(texts);
}

void YControlValue::ShowGroupedMenu(const std::vector<YContent>& contents,
                                    const std::vector<YString>& texts)
{
    std::unique_ptr<YWindow> window(CreateGroupedMenu(contents, texts));
    window->CreateWindow(this, YString(), 0, YPoint{}, YSize{1, 1});
    window->SetCaptionType(YCaptionTypeNone);
    window->SetCloseOnFocusLoss(true);
    window->UpdateMinimalSizes();
    YPoint pointer;
    YWindows* windows = YWindows::GetGlobal();
    if (windows != nullptr && windows->GetWindowSystem() != nullptr &&
        windows->GetWindowSystem()->GetCursorPosition(pointer))
        window->MoveToScreenPosition(pointer);
    // The menu returns at once; its choice comes while this control (its owner) is there.
    ShowModalOnce(std::move(window), this,
                  [this](int32_t result)
                  {
                      if (result >= 100)
                          ValueMenuChoice(result - 100);
                  });
}

void YControlValue::ShowPlainMenu(const std::vector<YString>& texts)
{
    std::unique_ptr<YPopupMenu> menu = YPopupMenu::Create();
    if (menu == nullptr)
        return;
    for (const YString& text : texts)
        menu->AddItem(text, -1, true);
    // The menu dies with the control, so the choice never reaches a freed one.
    menu->onChosen = [this](int32_t index) { ValueMenuChoice(index); };
    m_valueMenu = std::move(menu);
    m_valueMenu->ShowModeless(this);
}

// --- Input rules shared by the kinds

int32_t YControlValue::Notches(int64_t delta) noexcept
{
    if (delta >= 120 || delta <= -120)
        return static_cast<int32_t>(delta / 120);
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}

YPoint YControlValue::ToControl(const YControlEvent& event) const noexcept
{
    const YPoint origin = GetOrigin();
    return YPoint{event.x - origin.x, event.y - origin.y};
}

void YControlValue::BeginRelativeDrag(YPoint at)
{
    SetOption(RelativeDrag, true);
    m_pressPoint = at;
}

void YControlValue::DragRelative(YPoint at, int32_t speed, bool onMax)
{
    Step(speed * (m_pressPoint.y - at.y), onMax);
    if (at.x == m_pressPoint.x && at.y == m_pressPoint.y)
        return;
    if (!SetMousePosition(m_pressPoint))
        m_pressPoint = at;
}

bool YControlValue::HandleKey(const YControlEvent& event, bool restore, bool cancelRelease,
                              bool onMax)
{
    const bool cancel = event.key == 8 || event.key == 27;
    if (event.code == YControlEvent::KeyRelease)
        return cancel ? cancelRelease : event.key >= 35 && event.key <= 40;
    if (!cancel)
        return CommonKey(event.key, onMax);
    if (restore)
        RestoreFraction(m_pressFraction, onMax);
    return restore;
}

bool YControlValue::CommonKey(uint32_t key, bool onMax)
{
    switch (key)
    {
    case 35:
        SetFraction(1.0, onMax);
        return true;
    case 36:
        SetFraction(0.0, onMax);
        return true;
    case 37:
    case 40:
        Step(-1, onMax);
        return true;
    case 38:
    case 39:
        Step(1, onMax);
        return true;
    default:
        return false;
    }
}
