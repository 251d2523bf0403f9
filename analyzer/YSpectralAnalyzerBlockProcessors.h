#pragma once

#include <cstdint>
#include <memory>

#include "analyzer/YSpectralAnalyzerT.h"

// The four block processors: each accumulates the spectra of successive blocks (N/2 values,
// natural-log magnitudes) into one result. Process runs on the audio thread and allocates
// nothing; Setup, Reset and GetResult run on set-up and read-out threads. The owning
// channel analysis's lock (or, for Setup, the engine's set-up) keeps them apart.
template <typename T, int32_t Points> class YSpectralAnalyzerT<T, Points>::BlockProcessor
{
public:
    virtual ~BlockProcessor() = default;

    // Sizes the processor for n blocks of N/2 values at the block rate (blocks per
    // second). Unchanged sizes keep what was accumulated.
    virtual void Setup(int32_t blockCount, int32_t fftSize, const double* blockRate) = 0;
    // Whether Setup with these sizes keeps every buffer (and so allocates nothing).
    virtual bool KeepsSizes(int32_t blockCount, int32_t fftSize) const noexcept = 0;
    virtual void Reset() noexcept = 0;
    // A spectrum of another size than the processor's is ignored.
    virtual void Process(const Spectrum& spectrum) noexcept = 0;
    // Writes the N/2 result values; out grows when it is too small.
    virtual void GetResult(Spectrum& out) const = 0;

    // N/2, the number of values of the spectra it takes.
    int32_t GetSize() const noexcept { return m_size; }

    // A processor of the kind (ProcessorKind).
    static std::unique_ptr<BlockProcessor> Create(int32_t kind);

protected:
    int32_t m_size = 0;
};

// The mean of the last n blocks: a running sum, less the block that leaves the history.
template <typename T, int32_t Points>
class YSpectralAnalyzerT<T, Points>::BlockProcessorAverage final : public BlockProcessor
{
public:
    // n.N/2 values stay within 2^24 floats (64 MiB): longer averages span fewer blocks.
    static constexpr int64_t LargestHistory = int64_t{1} << 24;

    void Setup(int32_t blockCount, int32_t fftSize, const double* blockRate) override;
    bool KeepsSizes(int32_t blockCount, int32_t fftSize) const noexcept override;
    void Reset() noexcept override;
    void Process(const Spectrum& spectrum) noexcept override;
    void GetResult(Spectrum& out) const override;

    // The history's length in blocks.
    int32_t GetBlockCount() const noexcept { return m_blockCount; }
    int32_t GetFilled() const noexcept { return m_filled; }
    int32_t GetPosition() const noexcept { return m_position; }
    // n limited to 1 .. LargestHistory / (N/2).
    static int32_t LimitBlockCount(int32_t blockCount, int32_t fftSize) noexcept;

private:
    Spectrum m_sum;
    // The n blocks one after the other.
    YAlignedArrayT<float> m_history;
    int32_t m_blockCount = 0;
    int32_t m_filled = 0;
    int32_t m_position = 0;
};

// The mean of every block since the last reset. The sum is kept in double and the count in
// 64 bits, so that hours of blocks at a hop of 4 still move it.
template <typename T, int32_t Points>
class YSpectralAnalyzerT<T, Points>::BlockProcessorAverageInfinite final : public BlockProcessor
{
public:
    void Setup(int32_t blockCount, int32_t fftSize, const double* blockRate) override;
    bool KeepsSizes(int32_t blockCount, int32_t fftSize) const noexcept override;
    void Reset() noexcept override;
    void Process(const Spectrum& spectrum) noexcept override;
    void GetResult(Spectrum& out) const override;

    int64_t GetBlockCount() const noexcept { return m_blockCount; }

private:
    YAlignedArrayT<double> m_sum;
    int64_t m_blockCount = 0;
};

// A maximum hold that falls by 1 / (block rate) per block: one neper per second in the log
// domain, whatever the size, overlap or level.
template <typename T, int32_t Points>
class YSpectralAnalyzerT<T, Points>::BlockProcessorMaximum : public BlockProcessor
{
public:
    static constexpr float Initial = -400.0f;

    // Without a positive block rate the hold does not fall.
    void Setup(int32_t blockCount, int32_t fftSize, const double* blockRate) override;
    bool KeepsSizes(int32_t blockCount, int32_t fftSize) const noexcept override;
    void Reset() noexcept override;
    void Process(const Spectrum& spectrum) noexcept override;
    void GetResult(Spectrum& out) const override;

    float GetFallPerBlock() const noexcept { return m_fallPerBlock; }

private:
    Spectrum m_held;
    float m_fallPerBlock = 0.0f;
};

// The maximum since the last reset: the hold that does not fall.
template <typename T, int32_t Points>
class YSpectralAnalyzerT<T, Points>::BlockProcessorMaximumInfinite final
    : public BlockProcessorMaximum
{
public:
    void Setup(int32_t blockCount, int32_t fftSize, const double* blockRate) override;
};

// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
