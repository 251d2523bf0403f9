#include "foundation/YTranslate.h"

YString YTranslate(const YString& text, const YString& context)
{
    // No translation table is installed in this system: every text passes unchanged.
    (void)context;
    return text;
}
