#include "foundation/YContent.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YControlInternal.h"
#include "gui/stml/YSTML.h"
#include "services/YXMLItem.h"

// A content's description in XML and its styled text.

void YContentData::LoadFromXml(YXMLItem& element, const YContentStyle* style)
{
    YString value;
    if (YFindXmlAttribute(element, "stml", value))
        SetSTMLText(value);
    else
    {
        if (YFindXmlAttribute(element, "text", value))
            SetText(value);
        if (YFindXmlAttribute(element, "icon", value))
            SetStdIcon(YParseStdIcon(value));
        else if (YFindXmlAttribute(element, "bitmap", value))
            SetStdBitmap(YParseStdBitmap(value));
    }
    if (YFindXmlAttribute(element, "font", value))
        font = YParseStdFont(value);
    if (YFindXmlAttribute(element, "alignment", value))
        alignment = YParseAlignment(value);
    // A border given makes the borders the content's own; the one not given keeps the
    // size the style gave the content so far.
    YString x;
    YString y;
    const bool hasX = YFindXmlAttribute(element, "borderx", x);
    const bool hasY = YFindXmlAttribute(element, "bordery", y);
    if ((hasX || hasY) && (flags & HasBorder) == 0)
    {
        borderX = static_cast<int16_t>(
            style != nullptr ? style->GetSize(YContentStyle::XBorderInContent) : 0);
        borderY = static_cast<int16_t>(
            style != nullptr ? style->GetSize(YContentStyle::YBorderInContent) : 0);
        flags |= HasBorder;
    }
    if (hasX)
        borderX = static_cast<int16_t>(static_cast<uint16_t>(YReadXmlInteger(x)));
    if (hasY)
        borderY = static_cast<int16_t>(static_cast<uint16_t>(YReadXmlInteger(y)));
    if (YFindXmlAttribute(element, "spacebetweentextandbitmap", value))
        space = YReadXmlInteger(value);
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
