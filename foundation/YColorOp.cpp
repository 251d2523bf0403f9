/*
 * Ties the names in style files to the YColorOp values by position: "Copy" stands at index 3 and
 * Copy is 3, so the array must keep the enum's order.
 */
#include "foundation/YColorOp.h"

namespace
{
const char* const s_colorOps[17] = {
    "None",
    "Alphablend",
    "Modulate",
    "Copy",
    "Overlay",
    "Color",
    "Invert",
    "Add",
    "Subtract",
    "Lighten",
    "Darken",
    "Difference",
    "IncContrast",
    "DecContrast",
    "LightenByContrast",
    "DarkenByContrast",
    "AddAndOverflow",
};
} // namespace

const YNameTable YColorOpNames = YNameTable::Of(s_colorOps);

int32_t YParseColorOp(const YString& text)
{
    return YParseNameOrThrow<s_colorOps>(text, "Invalid YColorOp identifier to parse ({0}).", 1);
}
