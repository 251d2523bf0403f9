#pragma once

#include <cstdint>

// The state of one IIR filter: a cascade of second-order sections in
// transposed direct form II, with everything the filter needs (normalised
// taps, delay line, derived tables, work buffers) in one 32-byte aligned
// block that starts with this record. Callers hold it by pointer only.
struct YIIRState
{
    uint32_t id;          // kind of state, kYIIRFloatBiquadId or kYIIRDoubleBiquadId
    void* taps;           // b0 b1 b2 a1 a2 per section, divided by a0
    void* delayLine;      // s1 s2 per section
    int32_t order;        // 2 * numSections
    void* numeratorTable; // numerator taps repeated across vector lanes
    void* recursionTable; // 20 weights per section for four outputs per step
    int32_t numSections;
    void* stepTable;     // per-sample row of each section
    void* workBuffer;    // 1024 values: numerator outputs of one block
    double* workBuffer2; // double states: one section's outputs between sections
    uint32_t ownsBlock;  // nonzero when the free operations release the block
};

// The filter sections and the analyzer name the two kinds apart; both are
// the same record.
using YIIRFloatState = YIIRState;
using YIIRDoubleState = YIIRState;

// Kinds of state, as the four characters of the 32-bit value.
constexpr uint32_t kYIIRFloatBiquadId = 0x49493032;  // "II02", float taps
constexpr uint32_t kYIIRDoubleBiquadId = 0x49493138; // "II18", double taps
constexpr uint32_t kYIIRII13Id = 0x49493133;         // "II13", never created here
constexpr uint32_t kYIIRII14Id = 0x49493134;         // "II14", never created here

// Bytes the record takes at the start of the block.
constexpr int kYIIRRecordBytes = 96;
static_assert(sizeof(YIIRState) <= kYIIRRecordBytes);

// The longest stretch the block path filters at once; the work buffers hold
// one such stretch.
constexpr int kYIIRChunk = 1024;

// address rounded up to the next multiple of 32.
void* YAlignUp32(void* address);
