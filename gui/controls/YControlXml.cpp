/*
 * Fills a control from an XML element by walking a table of common attributes. Each row pairs an
 * attribute name with a function that parses the text and calls a setter, so the row order is also
 * the order of the setter calls. The loader takes the control's name first, then runs the table,
 * then passes the element on for the child controls.
 */
#include "foundation/YContent.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "services/YXMLItem.h"

int32_t YReadXmlInteger(const YString& text)
{
    return YSaturate(YStringConversion::StringToInteger(text));
}

int32_t YReadXmlLength(const YString& text)
{
    return YHeldXmlLength(YReadXmlInteger(text));
}

// HasAttribute leaves the attribute it found cached in the element, and GetCachedAttribute reads
// it back. When the attribute is missing, value is not touched, so a caller can put a default in
// it beforehand.
bool YFindXmlAttribute(YXMLItem& element, const char* name, YString& value)
{
    if (!element.HasAttribute(YString::FromLiteral(name)))
        return false;
    value = element.GetCachedAttribute();
    return true;
}

namespace
{
// A flag attribute: 0 clears the flag, any other number sets it.
template <YControlFlag Flag> void ApplyFlag(YControl& control, const YString& text)
{
    control.Flags().Set(Flag, YReadXmlInteger(text) != 0);
}

struct Attribute
{
    const char* name;
    // Read also when absent, with this text; null: only when present.
    const char* defaultText;
    void (*apply)(YControl& control, const YString& text);
};

// The common attributes, in the order they are read: where two touch the same
// property the later one wins ("captiontype" after "caption").
const Attribute Attributes[] = {
    {"visible", nullptr,
     [](YControl& c, const YString& t) { c.SetVisible(YReadXmlInteger(t) != 0); }},
    {"controltype", nullptr,
     [](YControl& c, const YString& t) { c.SetControlType(YParseControlType(t)); }},
    {"enabled", nullptr, [](YControl& c, const YString& t) { c.Enable(YReadXmlInteger(t) != 0); }},
    {"tabstop", nullptr, ApplyFlag<YControlFlag::TabStop>},
    {"font", nullptr, [](YControl& c, const YString& t) { c.SetFont(YParseStdFont(t)); }},
    {"posx", nullptr,
     [](YControl& c, const YString& t) {
         // An attribute carries one coordinate, so the other is read back from the control and
         // passed on unchanged. At position 10, 20 a posx read as 50 gives 50, 20, and a posy then
         // read as 70 gives 50, 70.
         c.SetPosition(YPoint{YReadXmlLength(t), c.GetPosition().y});
     }},
    {"posy", nullptr,
     [](YControl& c, const YString& t) {
         c.SetPosition(YPoint{c.GetPosition().x, YReadXmlLength(t)});
     }},
    {"sizex", nullptr,
     [](YControl& c, const YString& t) {
         c.StoreSize(YSize{YReadXmlLength(t), c.GetSize().height});
     }},
    {"sizey", nullptr,
     [](YControl& c, const YString& t) {
         c.StoreSize(YSize{c.GetSize().width, YReadXmlLength(t)});
     }},
    {"minclientsizex", nullptr,
     [](YControl& c, const YString& t) {
         c.SetMinimalClientSize(YSize{YReadXmlLength(t), c.GetMinimalClientSize().height});
     }},
    {"minclientsizey", nullptr,
     [](YControl& c, const YString& t) {
         c.SetMinimalClientSize(YSize{c.GetMinimalClientSize().width, YReadXmlLength(t)});
     }},
    {"autodetectminimalsize", nullptr, ApplyFlag<YControlFlag::AutoDetectMinimalSize>},
    {"overlaycontrol", nullptr, ApplyFlag<YControlFlag::Overlay>},
    {"adaptsize", nullptr, ApplyFlag<YControlFlag::AdaptSize>},
    {"plastic", nullptr, ApplyFlag<YControlFlag::Plastic>},
    {"plasticadaptsize", nullptr, ApplyFlag<YControlFlag::PlasticAdaptSize>},
    {"collapsable", nullptr, ApplyFlag<YControlFlag::Collapsable>},
    {"collapsed", nullptr,
     [](YControl& c, const YString& t) { c.SetCollapsed(YReadXmlInteger(t) != 0); }},
    {"layoutratiox", nullptr,
     [](YControl& c, const YString& t) {
         c.SetLayoutRatio(YPoint{YReadXmlLength(t), c.GetLayoutRatio().y});
     }},
    {"layoutratioy", nullptr,
     [](YControl& c, const YString& t) {
         c.SetLayoutRatio(YPoint{c.GetLayoutRatio().x, YReadXmlLength(t)});
     }},
    {"layoutborderx", nullptr,
     [](YControl& c, const YString& t) {
         c.SetLayoutBorder(YPoint{YReadXmlLength(t), c.GetLayoutBorder().y});
     }},
    {"layoutbordery", nullptr,
     [](YControl& c, const YString& t) {
         c.SetLayoutBorder(YPoint{c.GetLayoutBorder().x, YReadXmlLength(t)});
     }},
    {"clientlayout", "0",
     [](YControl& c, const YString& t)
     {
         // Zero does nothing: it does not take the client role away from a control that already
         // has it. A control without a parent ignores the attribute.
         if (YReadXmlInteger(t) != 0 && c.GetParent() != nullptr)
             c.GetParent()->SetClientControl(&c);
     }},
    {"layoutplacement", nullptr,
     [](YControl& c, const YString& t) { c.SetLayoutPlacement(YParseAlignment(t)); }},
    {"layoutsaveratio", nullptr, ApplyFlag<YControlFlag::LayoutSaveRatio>},
    {"caption", nullptr, [](YControl& c, const YString& t) { c.SetCaption(t, 2); }},
    {"captiontype", nullptr,
     [](YControl& c, const YString& t) { c.SetCaptionType(YParseCaptionType(t)); }},
    {"showhelp", "1",
     [](YControl& c, const YString& t)
     {
         // The default text makes an element without showhelp set the bit too. It is or-ed in so
         // that the other button flags stay: flags of 3 become 11. The text "0" leaves the flags
         // as they are and clears nothing.
         if (YReadXmlInteger(t) != 0)
             c.SetCaptionButtons(static_cast<uint8_t>(c.GetCaptionButtonFlags() | 8));
     }},
    {"help", nullptr, [](YControl& c, const YString& t) { c.SetHelp(t); }},
    {"useparenthelp", nullptr, ApplyFlag<YControlFlag::UseParentHelp>},
    {"closeonescape", nullptr, ApplyFlag<YControlFlag::CloseOnEscape>},
    {"movetoscreencenter", nullptr, ApplyFlag<YControlFlag::MoveToScreenCenter>},
    {"autosavestate", nullptr, ApplyFlag<YControlFlag::AutoSaveState>},
    {"savewindowpos", nullptr, ApplyFlag<YControlFlag::SaveWindowPos>},
    {"savewindowsize", nullptr, ApplyFlag<YControlFlag::SaveWindowSize>},
    {"enablesavestate", nullptr, ApplyFlag<YControlFlag::EnableSaveState>},
    {"savesubcontrolstate", nullptr, ApplyFlag<YControlFlag::SaveSubControlState>},
};
} // namespace

void YControl::LoadFromXml(YXMLItem& element)
{
    // The present name is the fallback, so an element without an id keeps it.
    m_name = element.GetAttribute(YString::FromLiteral("id"), m_name);
    for (const Attribute& attribute : Attributes)
    {
        const YString name = YString::FromLiteral(attribute.name);
        // The cached attribute belongs to the latest successful lookup, so no other lookup may
        // come between these two calls. An absent attribute without a default text calls no
        // setter.
        if (element.HasAttribute(name))
            attribute.apply(*this, element.GetCachedAttribute());
        else if (attribute.defaultText != nullptr)
            attribute.apply(*this, YString::FromLiteral(attribute.defaultText));
    }
    // Children come last, when this control's own attributes are already applied.
    LoadControls(this, element, false);
}
