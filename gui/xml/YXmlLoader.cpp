/*
 * Builds controls, layouts and typed values from XML elements by looking their names up in two
 * tables of creators. The first lookup fills the tables through Initialize, once for all threads:
 * the toolkit's own entries first, then the functions collected by AddRegistration in a separate
 * list behind a mutex. That list has to be complete before the first lookup, since additions are
 * refused afterwards. A layout's creator calls LoadControls again with inLayout set, and this is
 * how its controls come to Place.
 */
#include "gui/xml/YXmlLoader.h"

#include <mutex>

#include "foundation/YDebugLog.h"
#include "foundation/YFormat.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/stml/YSTMLObject.h"
#include "services/YXMLItem.h"
#include "values/YValue.h"
#include "values/YValueEnum.h"
#include "values/YValueTypes.h"

namespace
{
// The toolkit's enumerations that control descriptions name as value types; the value
// library makes the others.
const YValueType ToolkitValueTypes[] = {
    {"stdicon", YCreateEnumValue<YStdIcon>},
    {"stdbitmap", YCreateEnumValue<YStdBitmap>},
    {"stdcursor", YCreateEnumValue<YStdCursor>},
    {"stdfont", YCreateEnumValue<YStdFont>},
    {"stdcolor", YCreateEnumValue<YStdColor>},
    {"horizontalobjectlayout", YCreateEnumValue<YHorizontalObjectLayout>},
    {"verticalobjectlayout", YCreateEnumValue<YVerticalObjectLayout>},
    {"controltype", YCreateEnumValue<YControlType>},
    {"captiontype", YCreateEnumValue<YCaptionType>},
    {"modalvalue", YCreateEnumValue<YModalValue>},
    {"checkboxstate", YCreateEnumValue<YCheckBoxState>},
};
} // namespace

YValue* YControl::YXmlLoader::Value::Create(YXMLItem& item)
{
    YValue* value = YCreateValueOfType(name, ToolkitValueTypes);
    if (value == nullptr)
        return nullptr;
    try
    {
        value->SetKey(YString::FromLiteral("value"));
        value->LoadDefinition(item);
    }
    catch (...)
    {
        // The value is still a bare pointer that nobody else holds, so without this delete a
        // definition that fails to load would leak it. The exception itself goes on to the caller.
        delete value;
        throw;
    }
    return value;
}

namespace
{
// The registrations of the libraries above the toolkit, in the order they were added.
struct Registrations
{
    static constexpr int32_t Capacity = 16;

    std::mutex mutex;
    YControl::YXmlLoader::Registration list[Capacity] = {};
    int32_t count = 0;
};

Registrations& AddedRegistrations()
{
    // Built on the first call, so static objects of other source files can add registrations in
    // whatever order the program constructs them.
    static Registrations registrations;
    return registrations;
}
} // namespace

bool YControl::YXmlLoader::AddRegistration(Registration registration)
{
    Registrations& added = AddedRegistrations();
    std::lock_guard lock(added.mutex);
    // Tested under the same mutex that Initialize holds while it walks the list and sets the flag.
    // A registration therefore gets in before the walk or is refused; it cannot be accepted and
    // then missed.
    if (registration == nullptr || Get().IsInitialized())
        return false;
    for (int32_t i = 0; i < added.count; ++i)
        if (added.list[i] == registration)
            return true;
    if (added.count == Registrations::Capacity)
        return false;
    added.list[added.count++] = registration;
    return true;
}

YControl::YXmlLoader::YXmlLoader()
{
    m_controlTable.OwnValues();
    m_valueTable.OwnValues();
}

YControl::YXmlLoader::~YXmlLoader() = default;

YControl::YXmlLoader& YControl::YXmlLoader::Get()
{
    static YXmlLoader loader;
    return loader;
}

void YControl::YXmlLoader::Initialize()
{
    if (IsInitialized())
        return;
    std::call_once(m_once,
                   [this]
                   {
                       RegisterAll();
                       Registrations& added = AddedRegistrations();
                       // Held while the registrations run, and the mutex is not recursive: a
                       // registration must not call AddRegistration, nor Initialize, which would
                       // wait for itself.
                       std::lock_guard lock(added.mutex);
                       for (int32_t i = 0; i < added.count; ++i)
                           added.list[i](*this);
                       // Set last and with release order, so a thread that reads true in
                       // IsInitialized also sees the filled tables.
                       m_initialized.store(true, std::memory_order_release);
                   });
}

void YControl::YXmlLoader::LoadControls(YControl* parent, YXMLItem& item, bool inLayout)
{
    // The count is read each time: a creator may add sub-elements to the item.
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
    {
        // Inside the loop, so an item without sub-elements does not fill the tables.
        Initialize();
        YXMLItem* element = item.GetSubItem(i);
        if (Creator* creator = FindCreator(element->GetName()))
            creator->Create(parent, *element, inLayout);
    }
}

YValue* YControl::YXmlLoader::CreateValue(YXMLItem& item)
{
    Initialize();
    const YString type = item.GetRequiredAttribute(YString::FromLiteral("type"));
    ValueCreator* creator = m_valueTable.FindValue(type);
    return creator != nullptr ? creator->Create(item) : nullptr;
}

void YControl::YXmlLoader::RegisterValue(const char* name)
{
    m_valueTable.Insert(YString::FromLiteral(name), new Value(name));
}

void YControl::YXmlLoader::Place(YControl* parent, YControl* control, YXMLItem& element)
{
    // A client control already has its place in the parent, so a layout must not position it as
    // well.
    if (parent->GetClientControl() == control)
        return;
    const YList<YLayout*>& layouts = parent->GetLayouts();
    if (layouts.Count() == 0)
    {
        // Only a caller outside the loader asks for this: the control stays a child
        // that no layout places.
        YDebugLog(YFormat("XML loader: no layout to place control {0} in.")
                      .Arg(control->GetName())
                      .ToString());
        return;
    }
    // The newest layout is the right one because Layout's Create makes its layout before it loads
    // the controls.
    YLayout* layout = layouts[layouts.Count() - 1];
    layout->AddControl(control);
    layout->LoadControlSettings(control, element);
}
