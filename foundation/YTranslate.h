#pragma once

#include "foundation/YString.h"

// The hook every user-visible message passes through before its placeholders are
// filled. Without an installed translation table it returns the text itself.
YString YTranslate(const YString& text, const YString& context = YString());
