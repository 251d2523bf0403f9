/*
 * Builds ready-made dialog pieces inside a container, creating the controls and handing them to a
 * layout under the container's write lock. The button bar gets its own bottom layout, while labels
 * share the container's last one.
 */
#include "gui/controls/YButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"

// Parts of dialogs that any container can be given: the OK and Cancel bar and labels.

void YControl::AddOkCancelButtons(bool noDefault)
{
    YTreeLocker lock(this, YERWLock::Write);
    auto* bar = new YLayoutBottom(this);
    // The bar comes first, the older layouts after it in their order.
    const int32_t last = m_layouts.Count() - 1;
    // The new bar is moved only if it stands last behind other layouts; as the sole layout it is
    // already first.
    if (last > 0 && m_layouts[last] == bar)
    {
        m_layouts.RemoveAt(last);
        m_layouts.InsertAt(0, bar);
    }
    const struct
    {
        const char* name;
        int32_t icon;
        int32_t modalValue;
    } buttons[] = {{"buttonok", 29, 1}, {"buttoncancel", 28, 2}};
    for (const auto& b : buttons)
    {
        auto* button =
            new YButton(this, YString::FromLiteral(b.name), YContent::FromStdIcon(b.icon, 0));
        button->SetModalValue(b.modalValue);
        if (!noDefault)
            button->SetDefault();
        bar->AddControl(button);
    }
}

YStatic* YControl::AddLabel(const YContent& label, YControl* control)
{
    YTreeLocker lock(this, YERWLock::Write);
    // Successive labels fill the same layout; a two-column grid is made only when the container
    // has none.
    YLayout* layout =
        m_layouts.IsEmpty() ? new YLayoutGrid(this, 2, 0) : m_layouts[m_layouts.Count() - 1];
    auto* labelStatic = new YStatic(
        this, YString::Concat(control->GetName(), YString::FromLiteral("Label")), label);
    labelStatic->SetLayoutRatio(YPoint{0, 0});
    layout->AddControl(labelStatic);
    control->SetLayoutRatio(YPoint{100, control->GetLayoutRatio().y});
    // Through this link the label follows the control when that is shown, hidden, enabled or
    // disabled.
    control->SetLinkedControl(labelStatic);
    layout->AddControl(control);
    return labelStatic;
}
