#include "presets/YPresetNaming.h"

#include "foundation/YCharFilter.h"
#include "foundation/YContent.h"
#include "foundation/YString.h"
#include "foundation/YTranslate.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "services/YXMLItem.h"

bool YAskPresetNameInDialog(YXMLItem& preset, int32_t index, YControl* parent)
{
    YString name = YString::Concat(YString("Preset "), YString::FromInteger(int64_t{index} + 1));
    const YContent prompt =
        YContent::FromText(YTranslate(YString("Enter name of the new preset")), 24);
    do
    {
        // A repeated dialog shows what was entered last: nothing.
        if (!YEditTextDialog::ExecuteModal(prompt, name, true, parent, YString(),
                                           &YCharFilter::AllFilter::Instance, false))
            return false;
    } while (name.IsEmpty());
    preset.SetAttribute("name", name);
    return true;
}
