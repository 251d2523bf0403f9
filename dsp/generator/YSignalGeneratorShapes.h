#pragma once

#include <cstdint>

// The process-wide tables the signal generator blends and draws from: 16 basic shapes of one
// period (8192 samples) and 37 step shapes (1024 samples). Built once, on first use from any
// thread, and only read afterwards. The basic shapes' names are YSignalGeneratorShapeNames
// (values/YValueText.h).
namespace YSignalGeneratorShapes
{
constexpr int32_t PeriodLength = 8192;
constexpr int32_t BasicShapeCount = 16;
constexpr int32_t StepShapeLength = 1024;
constexpr int32_t StepShapeCount = 37;
// The position of "Sine", a new generator's shape.
constexpr double DefaultShapePosition = 5.0;

// Builds every table the first time; later calls return at once.
void Build();
// Basic shape 0..15 and step shape 0..36 (built on first use).
const float* BasicShape(int32_t position);
const float* StepShape(int32_t type);
// "Default", "Linear up" ... ; the empty text outside 0..36.
const char* StepShapeName(int32_t type) noexcept;
} // namespace YSignalGeneratorShapes
