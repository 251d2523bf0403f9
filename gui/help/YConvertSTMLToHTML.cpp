/*
 * Rewrites STML tags as HTML by running a fixed table of literal replacements over the text, one
 * row after another.
 */
#include "gui/help/YConvertSTMLToHTML.h"

namespace
{
// Both strings are whole tags with their brackets, so "<shortcut>" does not touch "<shortcutnop>",
// and a tag written in another form, such as "<p/>", is left as it is.
struct Replacement
{
    const char* stml;
    const char* html;
};

// Applied in this order, each over the whole text.
constexpr Replacement s_replacements[] = {
    {"<name>", "<span class=\"name\">"},
    {"</name>", "</span>"},
    {"<shortcut>", "<span class=\"shortcut\">"},
    {"</shortcut>", "</span>"},
    {"<shortcutnop>", "<span class=\"shortcutnop\">"},
    {"</shortcutnop>", "</span>"},
    {"<control>", "<span class=\"control\">"},
    {"</control>", "</span>"},
    {"<value>", "<span class=\"value\">"},
    {"</value>", "</span>"},
    {"<range>", "<span class=\"range\">"},
    {"</range>", "</span>"},
    {"<reference>", "<span class=\"reference\">"},
    {"</reference>", "</span>"},
    {"<symbol>", "<span class=\"symbol\">"},
    {"</symbol>", "</span>"},
    {"<example>", "<span class=\"example\">"},
    {"</example>", "</span>"},
    {"<cred>", "<span class=\"cred\">"},
    {"</cred>", "</span>"},
    {"<cblue>", "<span class=\"cblue\">"},
    {"</cblue>", "</span>"},
    {"<cgreen>", "<span class=\"cgreen\">"},
    {"</cgreen>", "</span>"},
    {"<p>", "<br />"},
    {"</p>", ""},
    {"<l1>", "<h2>"},
    {"</l1>", "</h2>"},
    {"<l2>", "<h1>"},
    {"</l2>", "</h1>"},
    {"<l3>", "<h1>"},
    {"</l3>", "</h1>"},
};
} // namespace

void YConvertSTMLToHTML(YString& text)
{
    // No row's HTML contains a tag that a later row looks for, so text already converted is not
    // converted again.
    for (const Replacement& row : s_replacements)
        text.ReplaceNoCase(YString::FromAnsi(row.stml), YString::FromAnsi(row.html));
}
