#pragma once

#include <cstdint>

// The host's transport as the effect adapter hands it to the effect with every block; each
// field is -1 when the host does not report it.
struct YProcessingContext
{
    double tempo = -1;    // beats per minute
    double position = -1; // quarter notes
    double barStart = -1; // quarter notes
    int32_t numerator = -1;
    int32_t denominator = -1;
};
