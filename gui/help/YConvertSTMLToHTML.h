#pragma once

#include "foundation/YString.h"

// Turns the STML tags of a help text that have an HTML counterpart into HTML, in place:
// the semantic tags become spans of their name's class, "<p>" a line break ("</p>"
// goes), the heading levels HTML headings. Tags are found ignoring case; all else stays.
void YConvertSTMLToHTML(YString& text);
