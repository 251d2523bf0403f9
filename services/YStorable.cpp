/*
 * Moves a value between its text form and one attribute of a settings item: Store writes what
 * GetText gives, and Restore passes the text found to SetText or falls back on SetDefault.
 */
#include "services/YStorable.h"

#include "services/YXMLItem.h"

YStorable::~YStorable()
{
    ReleaseContext();
}

void YStorable::ReleaseContext() noexcept
{
    if (m_contextMode == OwnedAttachment)
        delete m_context;
    m_contextMode = 0;
    m_context = nullptr;
}

YString YStorable::GetText()
{
    return YString();
}

void YStorable::SetText(const YString&)
{
}

bool YStorable::SetDefault()
{
    return false;
}

bool YStorable::Store(YXMLItem& item)
{
    item.SetAttribute(m_key, GetText());
    return true;
}

void YStorable::Restore(YXMLItem& item)
{
    if (item.HasAttribute(m_key))
        SetText(item.GetCachedAttribute());
    else
        SetDefault();
}

void YStorable::SetDisplayTextFunction(DisplayTextFunction function, YObject* context, int32_t mode)
{
    // Passing the object already attached keeps it alive and changes just its mode.
    if (context != m_context)
        ReleaseContext();
    m_displayTextFunction = function;
    m_context = context;
    m_contextMode = mode;
}
