/*
 * Builds the content of menu rows and handles what happens when an item is chosen. The
 * constructors put their texts into table rows with a fixed icon column, using IconCell for a
 * standard icon or a numbered image for a bitmap. The item deletes its sub-menu and its attachment
 * only where it owns them. Choose notifies the handlers and gives the tag back to the caller.
 */
#include "gui/menus/YMenuItem.h"

#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "gui/YStyle.h"
#include "gui/menus/YMenu.h"
#include "gui/stml/YSTML.h"

namespace
{
// The icon column is the style's widest icon in every row, so that the texts of a menu
// start at one x whether or not their item has an icon.
constexpr const char* IconTextRow =
    "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
    "fillalpha=50 padding=3>{0}</td><td valign=center>{1}</td></tr>";
constexpr const char* TitleDescriptionRow =
    "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
    "fillalpha=50 padding=3>{0}</td><td valign=center autosize=1><p><b>{1}</b><p>{2}</td></tr>";
// Image number 0 is the slot that the bitmap constructor fills with AddImage; the two numbers must
// stay the same.
constexpr const char* ImageTextRow =
    "<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
    "fillalpha=50 padding=3><img number=0 align=center valign=center></td><td "
    "valign=center>{0}</td></tr>";

// A fresh content showing the parsed row with no border of its own.
YContent DocumentContent(YSTML* document)
{
    YContent content = YContent::Create();
    YContentData& data = content.MakePrivate();
    data.SetSTMLDocument(document);
    data.SetBorder(0, 0);
    return content;
}
} // namespace

YMenuItem::YMenuItem(const YContent& content, int64_t tag) : tag(tag), content(content)
{
}

YMenuItem::YMenuItem(const YString& text, int32_t icon, int64_t tag) : tag(tag)
{
    const YString row =
        YFormat(YString::FromLiteral(IconTextRow)).Arg(IconCell(icon)).Arg(text).ToString();
    content = YContent::Create();
    YContentData& data = content.MakePrivate();
    data.SetSTMLText(row);
    data.SetBorder(0, 0);
}

YMenuItem::YMenuItem(const YString& title, const YString& description, int32_t icon, int64_t tag)
    : tag(tag)
{
    // The content receives the document while it is still empty, and the text is then set through
    // the pointer kept here. The pointer is not used after the constructor.
    auto* document = new YSTML();
    content = DocumentContent(document);
    document->SetText(YFormat(YString::FromLiteral(TitleDescriptionRow))
                          .Arg(IconCell(icon))
                          .Arg(title)
                          .Arg(description)
                          .ToString());
}

YMenuItem::YMenuItem(const YString& text, YBitmap* image, int64_t tag) : tag(tag)
{
    auto* document = new YSTML();
    content = DocumentContent(document);
    document->SetText(YFormat(YString::FromLiteral(ImageTextRow)).Arg(text).ToString());
    // Without a bitmap the row keeps its icon column, so the text still lines up with the other
    // rows.
    if (image != nullptr)
        document->AddImage(0, image);
}

YMenuItem::~YMenuItem()
{
    // A notification still waiting would name this item as its sender, so it is withdrawn before
    // anything is taken apart.
    onChosen.CancelPending();
    if (ownsSubMenu)
        delete subMenu;
    subMenu = nullptr;
    SetOwnedAttachment(nullptr);
}

// Defined here because converting to the base needs the complete YMenu, and YMenu.h itself
// includes the item's header.
YMenuBase* YMenuItem::GetSubMenuBase() const noexcept
{
    return subMenu;
}

void YMenuItem::SetOwnedAttachment(YObject* object)
{
    // An attachment of another kind is not the item's to delete and is merely replaced. An owned
    // one is deleted before the new one is stored, so callers pass a different object or null.
    if (attachmentKind == OwnedAttachment)
        delete attachment;
    attachment = object;
    attachmentKind = object != nullptr ? OwnedAttachment : 0;
}

// Handlers are notified by a posted event, while the tag is returned directly, with or without
// handlers.
int64_t YMenuItem::Choose()
{
    if (onChosen.GetHandlerCount() > 0)
    {
        YOnNotifyParams params;
        params.sender = this;
        onChosen.Post(&YEventProcessor::GetGlobal(), params);
    }
    return tag;
}

// Escapes the three markup characters so that a text is shown literally: "1 < 2" becomes "1 &lt;
// 2". A single pass over the source means that the ampersands it adds are not escaped again.
YString YMenuItem::PlainText(const YString& text)
{
    YString plain;
    plain.Reserve(text.Length());
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        const char16_t c = text.CharAt(i);
        if (c == u'&')
            plain.AppendAnsi("&amp;");
        else if (c == u'<')
            plain.AppendAnsi("&lt;");
        else if (c == u'>')
            plain.AppendAnsi("&gt;");
        else
            plain.Append(YString::FromChar(c));
    }
    return plain;
}

// An empty result still leaves a cell of full width, because the width is set in the row templates
// and not by the image.
YString YMenuItem::IconCell(int32_t icon)
{
    // Only the standard icons have names; any other number shows no icon.
    if (icon < 0 || icon >= YStdIconCount)
        return YString();
    return YFormat(YString::FromLiteral("<img icon={0} align=center valign=center>"))
        .Arg(YStdIconNames.Text(icon))
        .ToString();
}
