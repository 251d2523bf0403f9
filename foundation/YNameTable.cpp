/*
 * Keeps the message formatting and the throw out of the header's parser templates.
 */
#include "foundation/YNameTable.h"

#include "foundation/YException.h"
#include "foundation/YFormat.h"

void YThrowUnknownName(const char* message, const YString& text)
{
    throw YException(YFormat(YString::FromLiteral(message)).Arg(text).ToString());
}
