/*
 * Asks for a new preset's name in a dialog and reopens it until the text is not empty. The answer
 * arrives through a callback, so the asking functions return no name themselves.
 */
#include "presets/YPresetNaming.h"

#include <memory>
#include <utility>

#include "foundation/YCharFilter.h"
#include "foundation/YContent.h"
#include "foundation/YString.h"
#include "foundation/YTranslate.h"
#include "gui/dialogs/YEditTextDialog.h"

namespace
{
// Each dialog's handler may start another one, so the callback is held by a shared pointer that
// every round passes on.
void AskUntilNamed(const YString& offered, YControl* parent,
                   std::shared_ptr<std::function<void(const YString& name)>> named)
{
    const YContent prompt =
        YContent::FromText(YTranslate(YString("Enter name of the new preset")), 24);
    YEditTextDialog::Execute(prompt, offered, true, parent, YString(),
                             &YCharFilter::AllFilter::Instance, false,
                             [parent, named](const YString& name)
                             {
                                 // A repeated dialog shows what was entered last: nothing.
                                 if (name.IsEmpty())
                                     AskUntilNamed(name, parent, named);
                                 else
                                     (*named)(name);
                             });
}
} // namespace

void YAskPresetNameInDialog(int32_t index, YControl* parent,
                            std::function<void(const YString& name)> named)
{
    // The index counts from 0 and the offered name from 1: index 0 offers "Preset 1". Widening to
    // 64 bits first keeps the addition from overflowing at 2147483647.
    AskUntilNamed(YString::Concat(YString("Preset "), YString::FromInteger(int64_t{index} + 1)),
                  parent, std::make_shared<std::function<void(const YString&)>>(std::move(named)));
}
