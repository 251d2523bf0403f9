/*
 * Fills a popup menu with separators added from code and with items read from XML. LoadFromXml
 * hands over to LoadItems, which calls itself for nested items and passes the depth along, so a
 * sub-menu is complete before its item joins the list. ParseTag turns an item's id into the tag
 * that the item returns when chosen.
 */
#include "gui/menus/YMenu.h"

#include <limits>

#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "services/YXMLItem.h"

void YMenu::AddSeparator()
{
    auto* item = new YMenuItem(YContent(), -1);
    item->content = YContent::Create();
    item->content.MakePrivate().SetSTMLText(YString("<hline>"));
    item->SetEnabled(false);
    AddItem(item);
}

int64_t YMenu::ParseTag(const YString& text)
{
    int32_t i = 0;
    const bool negative = text.Length() > 0 && text.CharAt(0) == u'-';
    if (negative)
        ++i;
    // One past the largest positive value, so that "-2147483648" still parses. Capping after each
    // digit keeps a long number from overflowing: "99999999999" is held at 2147483648 and returned
    // as 2147483647, or with a minus sign as -2147483648.
    constexpr int64_t Limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.Length(); ++i)
    {
        const char16_t c = text.CharAt(i);
        if (c < u'0' || c > u'9')
            break;
        value = std::min<int64_t>(value * 10 + (c - u'0'), Limit);
    }
    if (negative)
        return -value;
    return std::min<int64_t>(value, std::numeric_limits<int32_t>::max());
}

void YMenu::LoadFromXml(YXMLItem& element)
{
    YMenuT::LoadFromXml(element);
    LoadItems(element, 1);
}

void YMenu::LoadItems(YXMLItem& element, int32_t depth)
{
    for (int32_t i = 0; i < element.GetSubItemCount(); ++i)
    {
        YXMLItem* entry = element.GetSubItem(i);
        if (YStringConversion::ToLower(entry->GetName()) != YString("item"))
            continue;
        const YString text = entry->GetAttribute("text", YString());
        // -1 leaves the icon cell empty, unlike an unknown name, which shows an icon.
        int32_t icon = -1;
        if (entry->HasAttribute("icon"))
        {
            // A name that is not in the table gives the first icon.
            const int32_t parsed = YParseStdIcon(entry->GetCachedAttribute());
            icon = parsed >= 0 && parsed < YStdIconCount ? parsed : 0;
        }
        const int64_t tag = ParseTag(entry->GetAttribute("id", "0"));
        auto* item = new YMenuItem(text, icon, tag);
        bool nested = false;
        for (int32_t k = 0; k < entry->GetSubItemCount() && !nested; ++k)
            nested = YStringConversion::ToLower(entry->GetSubItem(k)->GetName()) == YString("item");
        if (nested && depth < MaximalXmlDepth)
        {
            auto* subMenu = new YMenu(nullptr, YString());
            // The base loader is named explicitly: the virtual LoadFromXml would start again at
            // depth 1, and the nesting limit would never be reached.
            subMenu->YMenuT::LoadFromXml(*entry);
            subMenu->LoadItems(*entry, depth + 1);
            item->SetSubMenu(subMenu, true);
        }
        {
            YTreeLocker lock(this, YERWLock::Write);
            CreateItemList();
            items->Add(item);
        }
    }
    Actualise();
}
