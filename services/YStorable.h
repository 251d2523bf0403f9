#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YString.h"

class YValue;
class YXMLItem;

// A value that keeps itself as one attribute of a settings item, named by its
// key ("value" unless the owner sets another). The typed values derive from it
// and supply the text form and the default.
class YStorable : public YObject
{
public:
    // Replaces a value's own display-text conversions: asked with the empty text
    // it answers the text to display; given a text it sets the value from it
    // (its answer is then dropped).
    using DisplayTextFunction = YString (*)(YValue& value, const YString& text);

    // Ownership mode of an attached object the storable deletes.
    static constexpr int32_t OwnedAttachment = 2;

    YStorable() = default;
    YStorable(const YStorable&) = delete;
    YStorable& operator=(const YStorable&) = delete;
    ~YStorable() override;

    // The stored text; the base has none.
    virtual YString GetText();
    // Sets the value from stored text; the base ignores it.
    virtual void SetText(const YString& text);
    // Sets the default value; true when the value changed. The base has none.
    virtual bool SetDefault();
    // Writes the attribute named by the key with the stored text.
    virtual bool Store(YXMLItem& item);
    // Reads the attribute named by the key, or takes the default when the item
    // has none.
    virtual void Restore(YXMLItem& item);

    YString GetKey() const { return m_key; }
    void SetKey(const YString& key) { m_key = key; }

    // Sets the display-text function with the object that belongs to it; in the
    // mode OwnedAttachment the storable deletes the object when it is replaced
    // or the storable is destroyed.
    void SetDisplayTextFunction(DisplayTextFunction function, YObject* context, int32_t mode);
    DisplayTextFunction GetDisplayTextFunction() const noexcept { return m_displayTextFunction; }
    YObject* GetContext() const noexcept { return m_context; }

private:
    void ReleaseContext() noexcept;

    YString m_key = "value";
    int32_t m_contextMode = 0;
    YObject* m_context = nullptr;
    DisplayTextFunction m_displayTextFunction = nullptr;
};
