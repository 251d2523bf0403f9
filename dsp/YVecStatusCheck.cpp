/*
 * Sorts a status by sign: zero and positive values return at once, negative ones become a
 * translated exception, with the memory error told apart.
 */
#include "dsp/YVecStatusCheck.h"

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"

void YCheckVecStatus(YVecStatus status)
{
    if (status >= 0)
    {
        return;
    }
    if (status == YVecErrNoMemory)
    {
        throw YException(YTranslate("Out of memory."));
    }
    throw YException(YFormat(YTranslate("Could not set up signal processing (status {0})."))
                         .ArgInteger(status)
                         .ToString());
}
