#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"

// How each pixel a drawing touches is combined with the pixel already there.
// The values are those of the style files' names (YColorOpNames). None, and
// every value outside 1 to 16 (a cast from a stored number may give one),
// draws nothing anywhere.
enum class YColorOp : int32_t
{
    None = 0,
    Alphablend = 1,
    Modulate = 2,
    Copy = 3,
    Overlay = 4,
    Color = 5,
    Invert = 6,
    Add = 7,
    Subtract = 8,
    Lighten = 9,
    Darken = 10,
    Difference = 11,
    IncContrast = 12,
    DecContrast = 13,
    LightenByContrast = 14,
    DarkenByContrast = 15,
    AddAndOverflow = 16,
};

// An empty text gives 1 (Alphablend); throws "Invalid YColorOp identifier to parse
// ({0})." for a text that is no name.
extern const YNameTable YColorOpNames;
int32_t YParseColorOp(const YString& text);

// Expands X(Mode) for the sixteen modes that draw, in value order: the one
// list behind every switch over the modes and every set of kernel instances.
#define Y_FOR_EACH_COLOR_OP(X)                                                                     \
    X(Alphablend)                                                                                  \
    X(Modulate)                                                                                    \
    X(Copy)                                                                                        \
    X(Overlay)                                                                                     \
    X(Color)                                                                                       \
    X(Invert)                                                                                      \
    X(Add)                                                                                         \
    X(Subtract)                                                                                    \
    X(Lighten)                                                                                     \
    X(Darken)                                                                                      \
    X(Difference)                                                                                  \
    X(IncContrast)                                                                                 \
    X(DecContrast)                                                                                 \
    X(LightenByContrast)                                                                           \
    X(DarkenByContrast)                                                                            \
    X(AddAndOverflow)
