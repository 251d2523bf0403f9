#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/YString.h"
#include "foundation/YStringHashMap.h"
#include "gui/controls/YControl.h"
#include "gui/layouts/YLayout.h"

class YValue;
class YXMLItem;

// Turns the elements of an XML window description into controls, layouts and
// typed values: a table of control and layout creators keyed by element name and
// a table of value creators keyed by type name, both matched ignoring case. One
// loader serves the module (Get); it fills its tables on first use, once, even
// when several threads build windows at the same moment, and never changes them
// afterwards.
class YControl::YXmlLoader
{
public:
    // Builds what one element name describes under a parent.
    class Creator
    {
    public:
        explicit Creator(const char* name) : name(YString::FromLiteral(name)) {}
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;
        virtual ~Creator() = default;

        virtual void Create(YControl* parent, YXMLItem& element, bool inLayout) = 0;

        const YString name;
    };

    // Builds the typed value one type name describes; the caller owns it.
    class ValueCreator
    {
    public:
        explicit ValueCreator(const char* name) : name(YString::FromLiteral(name)) {}
        ValueCreator(const ValueCreator&) = delete;
        ValueCreator& operator=(const ValueCreator&) = delete;
        virtual ~ValueCreator() = default;

        virtual YValue* Create(YXMLItem& item) = 0;

        const YString name;
    };

    // A control of class T under the parent, made by the construction function
    // with the class's defaults and an empty name (so the numbered name until the
    // element's "id" renames it). The control reads its element, which builds its
    // own sub-elements, and is then placed in the parent's last layout when it
    // stands inside a layout element and did not make itself the client control.
    template <typename T> class Control final : public Creator
    {
    public:
        using Construct = T* (*)(YControl* parent);

        Control(const char* name, Construct construct) : Creator(name), m_construct(construct) {}

        void Create(YControl* parent, YXMLItem& element, bool inLayout) override
        {
            T* control = m_construct(parent);
            control->LoadFromXml(element);
            if (inLayout)
                Place(parent, control, element);
        }

    private:
        Construct m_construct;
    };

    // A layout of class T in the parent, where it becomes the last layout; it reads
    // its own settings before the controls of its element are built into it.
    template <typename T> class Layout final : public Creator
    {
    public:
        using Construct = T* (*)(YControl* owner);

        Layout(YXmlLoader& loader, const char* name, Construct construct)
            : Creator(name), m_loader(loader), m_construct(construct)
        {
        }

        void Create(YControl* parent, YXMLItem& element, bool) override
        {
            YLayout* layout = m_construct(parent);
            layout->Load(element);
            m_loader.LoadControls(parent, element, true);
        }

    private:
        YXmlLoader& m_loader;
        Construct m_construct;
    };

    // A typed value of the type name's class with the starting definition of that
    // name, then the element's own definition read over it.
    class Value final : public ValueCreator
    {
    public:
        using ValueCreator::ValueCreator;

        YValue* Create(YXMLItem& item) override;
    };

    // An empty loader; the module's loader is Get's.
    YXmlLoader();
    YXmlLoader(const YXmlLoader&) = delete;
    YXmlLoader& operator=(const YXmlLoader&) = delete;
    // Deletes every creator.
    ~YXmlLoader();

    static YXmlLoader& Get();

    // Fills both tables on the first call; a concurrent caller waits until they
    // are full, later calls return at once.
    void Initialize();
    bool IsInitialized() const noexcept { return m_initialized.load(std::memory_order_acquire); }

    // Builds the controls and layouts of the item's sub-elements under the parent,
    // in document order; a sub-element whose name no creator knows is skipped with
    // its subtree. Nothing is caught: what was built before an exception stays in
    // the tree.
    void LoadControls(YControl* parent, YXMLItem& item, bool inLayout);
    // The typed value the item's "type" names (required), new and owned by the
    // caller; null for a type name no creator knows.
    YValue* CreateValue(YXMLItem& item);

    template <typename T> void RegisterControl(const char* name, T* (*construct)(YControl*))
    {
        m_controlTable.Insert(YString::FromLiteral(name), new Control<T>(name, construct));
    }
    template <typename T> void RegisterLayout(const char* name, T* (*construct)(YControl*))
    {
        m_controlTable.Insert(YString::FromLiteral(name), new Layout<T>(*this, name, construct));
    }
    void RegisterValue(const char* name);

    // What a library above the toolkit (the shape editors) adds to the tables: Initialize runs
    // every registration after the toolkit's own. Since the tables never change once filled, a
    // library adds its registration before the first window is built, from a static object of
    // the file that defines its controls; false, with nothing added, once the module's loader
    // is filled or the list is full. A registration added twice runs once.
    using Registration = void (*)(YXmlLoader& loader);
    static bool AddRegistration(Registration registration);

    int32_t GetControlCount() const noexcept { return m_controlTable.Count(); }
    int32_t GetValueCount() const noexcept { return m_valueTable.Count(); }
    // The creator registered under the name, or null (the tables as they are).
    Creator* FindCreator(const YString& name) const { return m_controlTable.FindValue(name); }

    // Puts a control built inside a layout element into the parent's last layout
    // with that layout's settings from the element, unless it became the client
    // control.
    static void Place(YControl* parent, YControl* control, YXMLItem& element);

private:
    // The registrations, in table order.
    void RegisterAll();

    YStringHashMap<Creator*, 32> m_controlTable;
    YStringHashMap<ValueCreator*, 8> m_valueTable;
    std::once_flag m_once;
    std::atomic<bool> m_initialized{false};
};
