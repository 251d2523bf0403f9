#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"

// The window types, stored in settings by the names of YSignalWindowTypeNames.
enum YSignalWindowType : int32_t
{
    YSignalWindowRectangular = 0,
    YSignalWindowHamming = 1, // the 0.53836 / 0.46164 variant
    YSignalWindowHann = 2,
    YSignalWindowBlackman = 3,
    YSignalWindowCosine = 4,
    // sin(x) / x for x from -1 to 1 (not -pi to pi): ends at 0.84, nearly flat. The
    // analyzer's saved settings select it by name, so it stays as it always was.
    YSignalWindowLanczos = 5,
    YSignalWindowBartlett = 6,
    YSignalWindowGauss = 7,
    YSignalWindowKaiser = 8, // centred on N / 2, so not symmetric about (N - 1) / 2
};

// 10 display names; the parser knows the first 9 and gives 0 for an empty text or one
// that is no name.
extern const YNameTable YSignalWindowTypeNames;
int32_t YParseSignalWindowType(const YString& text);
// Nine window types; the name table's tenth entry is a display name only.
// clang-format off
template <> struct YEnumNames<YSignalWindowType>
    : YEnumNamesOf<YSignalWindowTypeNames, YParseSignalWindowType, 9> {};
// clang-format on

// A table of window coefficients with the parameters it was made from and two sums that
// owners normalise by. Owners keep it up to date lazily: they compare Type and
// RequestedLength with what they need and call Generate only when either differs.
class YSignalWindow
{
public:
    YSignalWindow() = default;
    ~YSignalWindow();
    YSignalWindow(const YSignalWindow&) = delete;
    YSignalWindow& operator=(const YSignalWindow&) = delete;

    // Fills length coefficients of the type, evaluated in double and stored as floats.
    // With complementary set, the first half becomes one minus the second half, so that
    // w[i] + w[i + length / 2] is exactly 1 (the constant-overlap-add form of the FFT block
    // processor). The table keeps a power-of-two capacity (the length itself up to 2) and
    // shrinks with a shorter window. Throws "Unknown signal window type." for a type
    // outside 0..8, after the type and length were stored, the table resized and Sum set to
    // 0. Hann, Blackman and Bartlett of fewer than 3 points stay rectangular; the types that
    // divide by length - 1 (Hamming, Cosine, Lanczos, Gauss) give 1 for a single point.
    void Generate(int32_t length, YSignalWindowType type, bool complementary);

    int32_t Capacity() const noexcept { return m_capacity; }
    const float* Coefficients() const noexcept { return m_coefficients; }
    int32_t Length() const noexcept { return m_length; }
    YSignalWindowType Type() const noexcept { return m_type; }
    int32_t RequestedLength() const noexcept { return m_requestedLength; }
    float Sum() const noexcept { return m_sum; }
    float SumOfSquares() const noexcept { return m_sumOfSquares; }
    // The Kaiser window's stop-band attenuation in dB; read by the next Generate.
    double KaiserAttenuation() const noexcept { return m_kaiserAttenuation; }
    void SetKaiserAttenuation(double decibels) noexcept { m_kaiserAttenuation = decibels; }

private:
    void Resize(int32_t length);
    void Fill(int32_t length, YSignalWindowType type);

    int32_t m_capacity = 0;
    float* m_coefficients = nullptr;
    int32_t m_length = 0;
    YSignalWindowType m_type = YSignalWindowHann;
    int32_t m_requestedLength = 0;
    float m_sum = 0.0f;
    float m_sumOfSquares = 0.0f;
    double m_kaiserAttenuation = 170.0;
};

// The modified Bessel function of the first kind and order zero, by its power series,
// stopped once a term falls below 1e-8 of the sum and after at most 25 terms: within
// 1e-8 relative up to x = 20 (the Kaiser window's beta for 170 dB is 17.8), and
// increasingly short beyond.
double YBesselI0(const double* x);
