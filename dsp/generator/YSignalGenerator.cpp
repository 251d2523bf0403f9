/*
 * Renders one period of a waveform from the generator's settings into Waveform. Update is the
 * entry: under the lock it limits the settings, then builds the period either from layered shapes,
 * envelope, steps and custom sample, or from a list of harmonics through an inverse FFT. The
 * layered path works in WorkA, with WorkB and WorkC as scratch buffers whose contents last only
 * until the next stage reuses them. Settings changed directly have no effect on the waveform until
 * Update runs.
 */
#include "dsp/generator/YSignalGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/envelope/YEnvelopeComputer.h"
#include "dsp/generator/YGeneratorVectorOps.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YProcessRandomStates.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecSinCos.h"

namespace
{

// ApplyOperations also uses the literals 8191 and 4096, which stand for N - 1 and N / 2 of a
// period of 8192, so they must change together with it.
constexpr int32_t N = YSignalGenerator::PeriodLength;

// These tolerances decide which layers are rendered: a depth below IsOn drops its layer, and one
// at IsFull counts as covering what lies beneath.
bool IsZero(double v) { return std::fabs(v) < 1e-50; }
bool IsFull(double depth) { return depth >= 0.99999; }
bool IsOn(double depth) { return depth >= 0.00001; }

// v limited to [low, high]; a NaN becomes fallback.
double Limit(double v, double low, double high, double fallback)
{
    // std::clamp would hand a NaN back, as its comparisons are all false.
    if (std::isnan(v))
    {
        return fallback;
    }
    return std::clamp(v, low, high);
}

// The period read at position q (in samples, any real value) with linear interpolation
// between neighbours; positions wrap around the period.
float ReadInterpolated(const float* period, double q)
{
    // floor instead of truncation keeps u in 0..1 for negative positions: -0.25 gives -1 and u =
    // 0.75, which blends the last sample at 0.25 with the first at 0.75.
    const double floorQ = std::floor(q);
    const double u = q - floorQ;
    int64_t j = static_cast<int64_t>(floorQ) % N;
    // The remainder takes the sign of the dividend, so a negative index is moved up by one period.
    if (j < 0)
    {
        j += N;
    }
    const int64_t next = (j + 1) % N;
    return static_cast<float>((1.0 - u) * period[j] + u * period[next]);
}

void SetRanges(YEnvelope& envelope, double minX, double maxX, double minY, double maxY)
{
    envelope.MinX = minX;
    envelope.MaxX = maxX;
    envelope.MinY = minY;
    envelope.MaxY = maxY;
}

} // namespace

YSignalGenerator::YSignalGenerator()
{
    SetRanges(Envelope, 0.0, 1.0, 0.0, 1.0);
    SetRanges(Transform, 0.0, 1.0, 0.0, 1.0);
    Transform.AddEndPoints(0.0, 1.0);
    SetRanges(AmplitudeTransform, -1.0, 1.0, -1.0, 1.0);
    AmplitudeTransform.AddEndPoints(-1.0, 1.0);
    HarmonicsFFT.scaledInverse = true;
    HarmonicsFFT.factor = 1.0f;
    // The shape tables must exist before Reset below, whose Update reads them.
    YSignalGeneratorShapes::Build();

    Envelope.AddEndPoints(0.0, 0.0);
    Envelope.Points[0]->Flags |= YEnvelope::FixedY;
    Envelope.Points[1]->Flags |= YEnvelope::FixedY;
    // The lower limit moves from 0 to -1 because the second inner point carries -1.
    Envelope.MinY = -1.0;
    Envelope.Points.InsertAt(1, new YEnvelope::Point(0.25, 1.0));
    Envelope.Points.InsertAt(2, new YEnvelope::Point(0.75, -1.0));

    for (int32_t i = 0; i < MaxSteps; ++i)
    {
        StepValues[i] = (i % 2 == 0) ? 1.0f : -1.0f;
        StepTypes[i] = 0;
    }
    StepItemCount = 8;
    // Shape and the two scales are set ahead of Reset, which does not set them although its Update
    // uses them, dividing by LengthScale.
    Shape = YSignalGeneratorShapes::DefaultShapePosition;
    LengthScale = 1.0;
    PeriodScale = 1.0;
    Reset();
    Presets.name = "YSignalGenerator";
    Presets.presetObject = this;
    Lock = &OwnLock;
}

void YSignalGeneratorPresets::LoadRandomPreset()
{
    GenerateRandomSettingsUsingPresets();
}

// Copies the rendered period along with the settings, so no Update is needed afterwards.
// HarmonicsFFT and SmoothingConvolver are left alone: they are this object's working tools, not
// part of the sound.
YSignalGenerator& YSignalGenerator::operator=(const YSignalGenerator& source)
{
    if (this == &source)
    {
        return *this;
    }
    CycleRatio = source.CycleRatio;
    SamplesPerCycle = source.SamplesPerCycle;
    ShapeBlend = source.ShapeBlend;
    // One sample more than the work buffers, for the repeated first sample at the end.
    YVecCopy(source.Waveform, Waveform, N + 1);
    YVecCopy(source.WorkA, WorkA, N);
    YVecCopy(source.WorkB, WorkB, N);
    YVecCopy(source.WorkC, WorkC, N);
    Mode = source.Mode;
    Shape = source.Shape;
    LengthScale = source.LengthScale;
    PeriodScale = source.PeriodScale;
    Envelope.Assign(source.Envelope);
    EnvelopeDepth = source.EnvelopeDepth;
    CustomSampleEnabled = source.CustomSampleEnabled;
    YVecCopy(source.CustomSample, CustomSample, N);
    CustomSampleDepth = source.CustomSampleDepth;
    Smoothness = source.Smoothness;
    SmoothingKernel = source.SmoothingKernel;
    // This generator's convolver has not prepared the copied kernel.
    SmoothingKernel.SetPosition(0);
    Lock = source.Lock;
    std::copy_n(source.StepValues, MaxSteps, StepValues);
    StepItemCount = source.StepItemCount;
    std::copy_n(source.StepTypes, MaxSteps, StepTypes);
    StepBaseLowest = source.StepBaseLowest;
    StepDepth = source.StepDepth;

    Phase = source.Phase;
    Skew = source.Skew;
    FullSkew = source.FullSkew;
    Halve = source.Halve;
    std::copy_n(source.Harmonic, AddedHarmonicCount, Harmonic);
    std::copy_n(source.HarmonicPhase, AddedHarmonicCount, HarmonicPhase);
    TransformEnable = source.TransformEnable;
    AmplitudeTransformEnable = source.AmplitudeTransformEnable;
    Transform.Assign(source.Transform);
    AmplitudeTransform.Assign(source.AmplitudeTransform);

    Count = source.Count;
    std::copy_n(source.Magnitudes, HarmonicCount, Magnitudes);
    std::copy_n(source.Phases, HarmonicCount, Phases);
    Harmonicity = source.Harmonicity;
    Slope = source.Slope;
    Fullness = source.Fullness;
    FundamentalMinimum = source.FundamentalMinimum;
    Seed = source.Seed;
    SampleRatio = source.SampleRatio;
    SamplePosition = source.SamplePosition;
    SampleFilePath = source.SampleFilePath;
    Sample = source.Sample;
    SamplePeriod = source.SamplePeriod;
    SampleInfo = source.SampleInfo;
    PostProcess = source.PostProcess;
    Changed = source.Changed;
    GeneratorSettingsChanged = source.GeneratorSettingsChanged;
    return *this;
}

// Leaves the shape position, the length scales, the step values and types and the envelope points
// as they are; only the depths and switches that bring layers in go to 0. The final Update makes
// the waveform match.
void YSignalGenerator::Reset()
{
    StepBaseLowest = 1;
    Count = 32;
    Mode = YSignalGeneratorModeNormal;
    EnvelopeDepth = 0;
    StepDepth = 0;
    CustomSampleDepth = 0;
    Smoothness = 0;
    CustomSampleEnabled = 0;
    std::fill_n(Magnitudes, HarmonicCount, 0.0f);
    // A single harmonic at full magnitude, so the harmonics mode starts from a plain sine.
    Magnitudes[0] = 1.0f;
    std::fill_n(Phases, HarmonicCount, 0.0f);
    Harmonicity = 0.5;
    Slope = -0.5;
    Fullness = 0.5;
    FundamentalMinimum = 0.75;
    Seed = YProcessRandomStates::NextSeed();
    PostProcess = PostProcessSettings{};
    SampleRatio = 1.0;
    SamplePosition = 0.2;
    Phase = 0;
    Skew = 0;
    FullSkew = 0;
    Halve = 0;
    std::fill_n(Harmonic, AddedHarmonicCount, 0.0);
    std::fill_n(HarmonicPhase, AddedHarmonicCount, 0.0);
    TransformEnable = 0;
    AmplitudeTransformEnable = 0;
    Update();
}

// Redraws the settings for an amount of 1 or more and otherwise nudges them around their present
// values. It does not call Update, so the waveform stays as it was until the caller does.
void YSignalGenerator::RandomizeHarmonicsGenerator(double amount)
{
    // The order matters, since the loops below go by index: 0, 1 and 4 range from -1 to 1 and the
    // others from 0 to 1, and 5 to 9 are the ones redrawn in a loop.
    double* const stepped[] = {&Harmonicity,         &Slope,
                               &Fullness,            &FundamentalMinimum,
                               &PostProcess.Sharpen, &PostProcess.Noise,
                               &PostProcess.Clean,   &PostProcess.Compress,
                               &PostProcess.Harmonize, &SampleRatio};
    if (amount >= 1.0)
    {
        // The square root favours high values: a draw of 0.25 already gives 0. For Slope the
        // square does the opposite, and 0.5 gives -0.5.
        Harmonicity = 2.0 * std::sqrt(YProcessRandomStates::NextUnit()) - 1.0;
        const double slope = YProcessRandomStates::NextUnit();
        Slope = 2.0 * slope * slope - 1.0;
        Fullness = YProcessRandomStates::NextUnit();
        FundamentalMinimum = std::sqrt(YProcessRandomStates::NextUnit());
        Seed = YProcessRandomStates::NextSeed();
        // The "off" branch leaves v at 0, so Sharpen becomes -1.
        double v = 0.0;
        if (YProcessRandomStates::NextUnit() <= 0.5)
        {
            v = YProcessRandomStates::NextUnit();
        }
        PostProcess.Sharpen = 2.0 * v - 1.0;
        for (int32_t k = 5; k < 10; ++k)
        {
            double value = 0.0;
            // A draw above 0.5 switches the setting off by leaving it at 0.
            if (YProcessRandomStates::NextUnit() <= 0.5)
            {
                value = YProcessRandomStates::NextUnit();
            }
            *stepped[k] = value;
        }
        return;
    }
    for (int32_t k = 0; k < 10; ++k)
    {
        const int32_t draw = YProcessRandomStates::Next15();
        const double low = (k == 0 || k == 1 || k == 4) ? -1.0 : 0.0;
        // The draw is centred and scaled to about -1..1: 24575 gives 8192 / 16384 = 0.5, which an
        // amount of 0.2 turns into a step of 0.1. If the sum is a NaN, the old value stays.
        const double value = *stepped[k] + (draw - 16383) * 0x1p-14 * amount;
        *stepped[k] = Limit(value, low, 1.0, *stepped[k]);
    }
}

// Corrects the fields themselves, not copies, so the owner sees the limited values. The synthesis
// relies on this for its array indices and for dividing by StepItemCount.
void YSignalGenerator::ClampSettings() noexcept
{
    Count = std::clamp(Count, 0, HarmonicCount);
    StepItemCount = std::clamp(StepItemCount, 1, MaxSteps);
    for (int8_t& type : StepTypes)
    {
        type = static_cast<int8_t>(
            std::clamp<int32_t>(type, 0, YSignalGeneratorShapes::StepShapeCount - 1));
    }
    Phase = Limit(Phase, -1.0, 1.0, 0.0);
    Skew = Limit(Skew, -1.0, 1.0, 0.0);
    FullSkew = Limit(FullSkew, -1.0, 1.0, 0.0);
    Halve = Limit(Halve, -1.0, 1.0, 0.0);
    Smoothness = Limit(Smoothness, 0.0, 1.0, 0.0);
}

void YSignalGenerator::RenderEnvelope(const YEnvelope& envelope, float* destination) const
{
    YEnvelopeComputer computer;
    computer.Compile(envelope);
    // The step of 1 / N stops one sample short of 1.0, since that point is the start of the next
    // period.
    computer.RenderFloat(destination, 0.0, 1.0 / N, N);
}

// Fills the period with StepItemCount steps, with the depth already multiplied in.
void YSignalGenerator::RenderSteps(float* destination, double depth) const
{
    const int32_t n = std::min(StepItemCount, MaxSteps);
    if (n <= 0)
    {
        return;
    }
    int32_t begin = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        // Each end is taken from the whole period, so rounding does not add up and the last step
        // ends exactly at N. Three steps over 8192 samples end at 2730, 5461 and 8192.
        const int32_t end = static_cast<int32_t>(static_cast<double>(N) * (i + 1) / n);
        const int32_t length = end - begin;
        const double v = StepValues[i] * depth;
        const int32_t type = StepTypes[i];
        float* const out = destination + begin;
        // Type 0, or one without a table, is a flat step.
        if (type <= 0 || type >= YSignalGeneratorShapes::StepShapeCount)
        {
            YVecSet(static_cast<float>(v), out, length);
        }
        else
        {
            const float* const shape = YSignalGeneratorShapes::StepShape(type);
            for (int32_t j = 0; j < length; ++j)
            {
                const double s = shape[(j * YSignalGeneratorShapes::StepShapeLength) / length];
                // With StepBaseLowest the shape rises from -1 to v, otherwise from 0 to v. For v =
                // 0.5 and a shape value of 0.5 that gives -0.25 or 0.25.
                out[j] = StepBaseLowest ? static_cast<float>(s * (v + 1.0)) - 1.0f
                                        : static_cast<float>(s * v);
            }
        }
        begin = end;
    }
}

void YSignalGenerator::Update()
{
    // Held for the whole render, because the work buffers belong to the object and two renders
    // would overwrite each other's.
    YSynchronizerLocker locker(Lock);
    ClampSettings();
    if (Mode == YSignalGeneratorModeNormal)
    {
        SynthesizeNormal();
    }
    else if (Mode == YSignalGeneratorModeHarmonics)
    {
        SynthesizeHarmonics();
    }
    // The repeated first sample lets a reader interpolate past the last one without wrapping.
    Waveform[N] = Waveform[0];
    // The two values run inversely: a LengthScale of 2 with a PeriodScale of 1 gives a ratio of
    // 0.5 and 2 N samples per cycle.
    CycleRatio = PeriodScale / LengthScale;
    SamplesPerCycle = LengthScale / PeriodScale * N;
}

// Builds WorkA from the bottom up: base shape, envelope, steps, custom sample, each mixed over the
// ones before. The branches ahead of the general case avoid rendering layers that would be fully
// covered.
void YSignalGenerator::SynthesizeNormal()
{
    Shape = Limit(Shape, 0.0, 15.0, 0.0);
    // Position 15 is read as shape 14 blended fully into 15, so that lower + 1 stays within the
    // shapes. Position 3.25 mixes shape 3 at 0.75 with shape 4 at 0.25.
    int32_t lower = 14;
    double blend = 1.0;
    if (Shape < 15.0)
    {
        lower = static_cast<int32_t>(Shape);
        blend = Shape - lower;
    }
    ShapeBlend = blend;
    const auto shapeBlend = [&] {
        YVecMix(YSignalGeneratorShapes::BasicShape(lower), static_cast<float>(1.0 - blend),
                YSignalGeneratorShapes::BasicShape(lower + 1), static_cast<float>(blend), WorkA, N);
    };
    const auto mix = [&](const float* layer, double depth) {
        YVecMix(WorkA, static_cast<float>(1.0 - depth), layer, static_cast<float>(depth), WorkA, N);
    };
    if (!CustomSampleEnabled)
    {
        CustomSampleDepth = 0;
    }
    const double e = EnvelopeDepth;
    const double s = StepDepth;
    const double c = CustomSampleDepth;
    if (IsFull(c))
    {
        YVecCopy(CustomSample, WorkA, N);
    }
    else
    {
        if (IsOn(s))
        {
            // Steps that cover everything go straight to WorkA; otherwise they wait in WorkC until
            // their turn in the mix.
            RenderSteps(IsFull(s) && !IsOn(c) ? WorkA : WorkC, s);
        }
        if (IsFull(s) && !IsOn(c))
        {
            // WorkA holds the steps.
        }
        else if (IsFull(e) && !IsOn(s) && !IsOn(c))
        {
            RenderEnvelope(Envelope, WorkA);
        }
        else if (!IsOn(e) && !IsOn(s) && !IsOn(c))
        {
            shapeBlend();
        }
        else if (IsFull(e) && !IsOn(c))
        {
            // The steps come scaled by S; the envelope fills the rest.
            YVecCopy(WorkC, WorkA, N);
            // WorkC can be reused only because the steps were copied to WorkA just before. At s =
            // 0.3 the envelope is added with weight 0.7.
            RenderEnvelope(Envelope, WorkC);
            YVecAddScaled(WorkC, static_cast<float>(1.0 - s), WorkA, N);
        }
        else
        {
            // The base shape is skipped when a full envelope or full steps would hide it.
            if (!IsFull(e) && !IsFull(s))
            {
                shapeBlend();
            }
            if (IsOn(e) && !IsFull(s))
            {
                // The envelope goes to WorkB because WorkC still holds the steps.
                RenderEnvelope(Envelope, WorkB);
                mix(WorkB, e);
            }
            if (IsOn(s))
            {
                mix(WorkC, s);
            }
            if (IsOn(c))
            {
                mix(CustomSample, c);
            }
        }
    }
    ApplyOperations();

    const float peak = YAbsMaxOf(WorkA, N);
    // The floor of 0.1 limits the gain to 10 and avoids dividing by 0: a peak of 0.5 is raised to
    // 1, but one of 0.02 only to 0.2.
    const double divisor = peak < 0.1f ? 0.1 : peak;
    YVecScale(WorkA, static_cast<float>(1.0 / divisor), Waveform, N);
    if (AmplitudeTransformEnable)
    {
        YEnvelopeComputer computer;
        computer.Compile(AmplitudeTransform);
        double previous = 0.0;
        for (int32_t k = 0; k < N; ++k)
        {
            const double x = Waveform[k];
            // The curve is evaluated moving forward, so it is rewound at the first sample and
            // wherever the waveform falls.
            if (k == 0 || x < previous)
            {
                computer.Rewind(x);
            }
            Waveform[k] = static_cast<float>(computer.Evaluate(x));
            previous = x;
        }
    }
}

// Applies the operations to WorkA one after the other, so each works on the result of the one
// before. Those that move samples copy WorkA to WorkB first and read from there, since reading in
// place would pick up samples already replaced. A setting at 0 skips its operation.
void YSignalGenerator::ApplyOperations()
{
    if (!IsZero(Phase))
    {
        const double p = Phase * N;
        // Rounds to the nearest sample, with halves going up. For N = 8192 a Phase of 0.25 moves
        // the period by 2048 samples, and -0.25 by -2048, which becomes 6144.
        int32_t n = static_cast<int32_t>(std::floor(p));
        if (p - std::floor(p) >= 0.5)
        {
            ++n;
        }
        if (n < 0)
        {
            n += N;
        }
        // A shift of 0 or N is a whole turn and changes nothing.
        if (n >= 1 && n <= N - 1)
        {
            YVecCopy(WorkA, WorkB, N);
            YVecCopy(WorkB, WorkA + n, N - n);
            YVecCopy(WorkB + (N - n), WorkA, n);
        }
    }
    if (!IsZero(Skew))
    {
        // The cubic keeps 0, 0.5 and 1 in place and has slope s at both ends. A Skew of 1 gives s
        // = 3, b = -6 and a = 4, so x = 0.25 reads the period at 0.4375.
        const double s = std::pow(3.0, Skew);
        const double b = 3.0 - 3.0 * s;
        const double a = 2.0 * s - 2.0;
        YVecCopy(WorkA, WorkB, N);
        for (int32_t k = 0; k < N; ++k)
        {
            const double x = k / 8191.0;
            const float c = static_cast<float>(((a * x + b) * x + s) * x);
            WorkA[k] = ReadInterpolated(WorkB, 8191.0 * c);
        }
    }
    if (!IsZero(FullSkew))
    {
        // The exponent runs from 1 to 10. Positive values stretch the start of the period and
        // negative ones, through the mirrored form, its end: at FullSkew 1 the middle sample reads
        // near position 8.
        const double e = std::pow(10.0, std::fabs(FullSkew));
        YVecCopy(WorkA, WorkB, N);
        for (int32_t k = 0; k < N; ++k)
        {
            const double x = k / 8191.0;
            const double q = FullSkew > 0 ? 8191.0 * std::pow(x, e)
                                          : 8191.0 * (1.0 - std::pow(1.0 - x, e));
            WorkA[k] = ReadInterpolated(WorkB, q);
        }
    }
    if (!IsZero(Halve))
    {
        // Moves the boundary between the two halves: 0.5 gives 6143, and the extremes give 8190
        // and 2, so each half keeps at least two samples.
        const int32_t n = 4096 - static_cast<int32_t>(-4094.0 * Halve);
        if (n != 4096)
        {
            YVecCopy(WorkA, WorkB, N);
            YVecResampleLinear(WorkA, n, WorkB, 4096);
            YVecResampleLinear(WorkA + n, N - n, WorkB + 4096, 4096);
        }
    }
    if (std::any_of(Harmonic, Harmonic + AddedHarmonicCount, [](double h) { return !IsZero(h); }))
    {
        YVecCopy(WorkA, WorkB, N);
        for (int32_t m = 2; m <= 8; ++m)
        {
            const double h = Harmonic[m - 2];
            if (IsZero(h))
            {
                continue;
            }
            // fmod keeps the sign, so a negative phase is moved up by one turn: -0.25 becomes
            // 0.75.
            double ph = std::fmod(HarmonicPhase[m - 2], 1.0);
            if (ph < 0.0)
            {
                ph += 1.0;
            }
            // Without a phase the positions are whole samples and need no interpolation; a NaN
            // phase is treated the same way.
            if (IsZero(ph) || std::isnan(ph))
            {
                const float hf = static_cast<float>(h);
                for (int32_t k = 0; k < N; ++k)
                {
                    // Reads the copy in WorkB, so one added harmonic does not feed into the next.
                    WorkA[k] += hf * WorkB[(k * m) % N];
                }
                continue;
            }
            const double q = ph * N;
            const int32_t j0 = static_cast<int32_t>(q);
            const double u = q - j0;
            for (int32_t k = 0; k < N; ++k)
            {
                // The remainder also covers a tiny negative phase that rounded up to a full turn,
                // where j0 equals N.
                const int32_t j = (j0 + k * m) % N;
                WorkA[k] += static_cast<float>(((1.0 - u) * WorkB[j] + u * WorkB[(j + 1) % N]) * h);
            }
        }
    }
    if (TransformEnable)
    {
        YVecCopy(WorkA, WorkB, N);
        YEnvelopeComputer computer;
        computer.Compile(Transform);
        // The step of 1 / 8191 makes the last sample land on the end of the curve, unlike
        // RenderEnvelope, which stops short of it.
        computer.RenderFloat(WorkC, 0.0, 1.0 / 8191.0, N);
        for (int32_t k = 0; k < N; ++k)
        {
            // std::clamp passes a NaN through, so it is replaced first; as an index it would be
            // meaningless.
            const float map = std::clamp(std::isnan(WorkC[k]) ? 0.0f : WorkC[k], 0.0f, 1.0f);
            // A map value of 1 reads position N, which wraps to the first sample.
            WorkA[k] = ReadInterpolated(WorkB, static_cast<double>(map * static_cast<float>(N)));
        }
    }
    if (!IsZero(Smoothness))
    {
        SmoothingKernel.SetWidth(256.0 * Smoothness);
        // The convolution is circular so that the end of the period still joins its start.
        SmoothingConvolver.ConvolveCircular(SmoothingKernel, WorkA, WorkA, N, true);
    }
}

void YSignalGenerator::PrepareHarmonicsFFT()
{
    // The set-up is repeated only when the size differs, so later renders reuse it.
    if (HarmonicsFFT.size != N)
    {
        HarmonicsFFT.Free();
        HarmonicsFFT.Setup(N);
    }
}

// Uses Waveform itself as the FFT buffer: the spectrum is written into it and transformed in
// place. Update fills the extra last sample afterwards.
void YSignalGenerator::SynthesizeHarmonics()
{
    YVecZero(Waveform, N);
    if (Count > 0)
    {
        for (int32_t i = 0; i < Count; ++i)
        {
            // Phases are stored in turns and converted to radians here.
            WorkC[i] = Phases[i] * 6.2831855f;
        }
        YVecSinCos(WorkC, WorkA, WorkB, Count);
        for (int32_t i = 0; i < Count; ++i)
        {
            // The magnitude is squared, so a setting of 0.5 gives an amplitude of 0.25 before
            // normalising.
            const float g = Magnitudes[i] * Magnitudes[i];
            // Harmonic i + 1 takes the pair at 2 + 2 i, and the pair at 0 stays zero. Phase 0
            // gives (0, -g), which makes the harmonic a sine rather than a cosine.
            Waveform[2 + 2 * i] = g * WorkA[i];
            Waveform[3 + 2 * i] = -(g * WorkB[i]);
        }
    }
    PrepareHarmonicsFFT();
    HarmonicsFFT.InverseScaled(Waveform);
    const float peak = YAbsMaxOf(Waveform, N);
    // With no harmonic sounding the period stays silent instead of being divided by 0.
    if (peak > 1e-10f)
    {
        YVecMulConstInPlace(static_cast<float>(1.0 / peak), Waveform, N);
    }
}

namespace
{
// The name table and the parser both take this array, so a name added here reaches both.
const char* const s_signalGeneratorModes[2] = {
    "Normal",
    "Harmonics",
};
} // namespace

const YNameTable YSignalGeneratorModeNames = YNameTable::Of(s_signalGeneratorModes);

int32_t YParseSignalGeneratorMode(const YString& text)
{
    return YParseName<s_signalGeneratorModes>(text);
}
