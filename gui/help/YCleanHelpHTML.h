#pragma once

#include "foundation/YString.h"

// Makes a help text that went through YConvertSTMLToHTML safe to place inside an HTML
// element. Kept are the spans the conversion makes, "<br />", the h1 and h2 headings and
// STML's bold and italic, with every element closed in order and at most a bounded
// depth of them open; the icon tags stay for the generator to replace (one that runs to
// the end gets its ">"). Any other tag is dropped, as the help window drops tags it does
// not know; a "<", ">" or "&" that starts nothing becomes its entity, control characters
// go and a broken surrogate becomes U+FFFD. The result holds no markup but the kept
// elements, and cleaning it again changes nothing.
YString YCleanHelpHTML(const YString& text);

// The file name as the path part of a relative URL inside a double-quoted attribute:
// its UTF-8 bytes, each percent-encoded unless it is a letter, a digit, "-", ".", "_" or
// "~", so that a name with "#", "?", "%", a space or a quote still finds its file.
YString YHtmlFileReference(const YString& fileName);
