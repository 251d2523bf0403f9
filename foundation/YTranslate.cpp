/*
 * Looks a message up in the installed translation table, or returns it unchanged without one.
 */
#include "foundation/YTranslate.h"

#include "foundation/YTranslationTable.h"

YString YTranslate(const YString& text, const YString& context)
{
    const YTranslationTable* table = YTranslationTable::Installed();
    return table != nullptr ? table->Translate(text, context) : text;
}
