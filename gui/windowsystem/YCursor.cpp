/*
 * Releases what a cursor owns, attachments before the image.
 */
#include "gui/windowsystem/YCursor.h"

#include "gui/images/YBitmap.h"

YCursor::~YCursor()
{
    attachments.Clear();
    delete image;
}
