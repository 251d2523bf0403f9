#include "foundation/YContent.h"
#include "foundation/YException.h"
#include "foundation/YIdentifiers.h"
#include "foundation/YStringConversion.h"
#include "gui/controls/YControlInternal.h"
#include "gui/stml/YSTML.h"
#include "services/YXMLItem.h"

// A content's description in XML and its styled text.

namespace
{
// An optional "-" and the decimal digits up to the first other character (none read
// as 0), held to the 32-bit range.
int32_t ReadInteger(const YString& text)
{
    return YSaturate(YStringConversion::StringToInteger(text));
}

bool Find(YXMLItem& element, const char* name, YString& value)
{
    if (!element.HasAttribute(YString::FromLiteral(name)))
        return false;
    value = element.GetCachedAttribute();
    return true;
}
} // namespace

void YContentData::LoadFromXml(YXMLItem& element, const YContentStyle* style)
{
    YString value;
    if (Find(element, "stml", value))
        SetSTMLText(value);
    else
    {
        if (Find(element, "text", value))
            SetText(value);
        if (Find(element, "icon", value))
            SetStdIcon(YParseStdIcon(value));
        else if (Find(element, "bitmap", value))
            SetStdBitmap(YParseStdBitmap(value));
    }
    if (Find(element, "font", value))
        font = YParseStdFont(value);
    if (Find(element, "alignment", value))
        alignment = YParseAlignment(value);
    // A border given makes the borders the content's own; the one not given keeps the
    // size the style gave the content so far.
    YString x;
    YString y;
    const bool hasX = Find(element, "borderx", x);
    const bool hasY = Find(element, "bordery", y);
    if ((hasX || hasY) && (flags & HasBorder) == 0)
    {
        borderX = static_cast<int16_t>(
            style != nullptr ? style->GetSize(YContentStyle::XBorderInContent) : 0);
        borderY = static_cast<int16_t>(
            style != nullptr ? style->GetSize(YContentStyle::YBorderInContent) : 0);
        flags |= HasBorder;
    }
    if (hasX)
        borderX = static_cast<int16_t>(static_cast<uint16_t>(ReadInteger(x)));
    if (hasY)
        borderY = static_cast<int16_t>(static_cast<uint16_t>(ReadInteger(y)));
    if (Find(element, "spacebetweentextandbitmap", value))
        space = ReadInteger(value);
}

void YContentData::SetSTMLText(const YString& markup)
{
    const bool singleLine = (textFlags & SingleLine) != 0;
    Reset();
    auto* parsed = new YSTML(singleLine);
    document = parsed;
    flags |= HasDocument;
    try
    {
        parsed->SetText(markup);
    }
    catch (const YException& e)
    {
        // A closing "li" without a row: the document keeps what was built.
        if (!(e.GetMessage() == YString::FromLiteral("Index out of range.")))
            throw;
    }
}
