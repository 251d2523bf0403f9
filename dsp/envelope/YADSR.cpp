/*
 * Turns ten ADSR parameters, or two drawn curves in custom mode, into one envelope and compiles
 * it. Both builders first lay out StageEnd as running sums, then place the points on those times,
 * so each stage shifts the ones after it. Compilation comes last because Computer works from the
 * finished points.
 */
#include "dsp/envelope/YADSR.h"

#include <cmath>

#include "foundation/YSynchronizer.h"

namespace
{

// A point of the built-in curve: defaults with every flag cleared, so that LockSides is
// off and both smoothing factors count.
void AddPoint(YEnvelope& envelope, double x, double y, double curvature, double smooth1,
              double smooth2)
{
    // Type keeps its default Mode2, which uses CurvatureY and ignores CurvatureX.
    YEnvelope::Point* point = new YEnvelope::Point(x, y);
    point->Flags = 0;
    point->CurvatureY = curvature;
    point->SmoothX1 = smooth1;
    point->SmoothX2 = smooth2;
    envelope.Points.Add(point);
}

} // namespace

double& YADSR::ValueAt(int32_t index) noexcept
{
    // Release (4) comes before Sustain (5), unlike the order of the stages in time.
    double* values[ValueCount] = {&Delay,   &Attack,    &Hold,        &Decay,      &Release,
                                  &Sustain, &Smoothing, &AttackShape, &DecayShape, &ReleaseShape};
    return *values[index];
}

void YADSR::Update()
{
    YSynchronizerLocker locker(Lock);
    const double s = TimeScale;
    if (Custom == 0)
        BuildStandard(s);
    else
        BuildCustom(s);
    // If this throws, Computer keeps its previous segments while StageEnd and Envelope are already
    // new.
    Computer.Compile(Envelope);
}

void YADSR::BuildStandard(double s)
{
    double* e = StageEnd;
    // With s = 1, Delay 0, Attack 0.1, Hold 0, Decay 0.2 and Release 0.3 the ends are 0, 0.1, 0.1,
    // 0.3, 0.35 and 0.65.
    e[0] = s * Delay;
    e[1] = s * Attack + e[0];
    e[2] = s * Hold + e[1];
    e[3] = s * Decay + e[2];
    e[4] = s * SustainSeconds + e[3];
    e[5] = s * Release + e[4];

    // The curvature of a point shapes the segment that starts at it.
    Envelope.Points.Clear();
    AddPoint(Envelope, 0, 0, -AttackShape, 0, 0);
    // Without a delay the point at 0 starts the attack itself, which is why it carries the attack
    // curvature too.
    if (e[0] > 0)
        AddPoint(Envelope, e[0], 0, -AttackShape, Smoothing, Smoothing);
    // With Attack 0 this point shares its x with the one before, and Compile makes a jump of that.
    AddPoint(Envelope, e[1], 1, DecayShape, Smoothing, Smoothing);
    if (e[2] - 1e-20 > e[1])
        AddPoint(Envelope, e[2], 1, DecayShape, Smoothing, Smoothing);
    // At full sustain there is no fall, so the level simply stays at 1 until e[4].
    if (std::fabs(Sustain - 1) >= 1e-50)
        AddPoint(Envelope, e[3], Sustain, 0, Smoothing, 0);
    AddPoint(Envelope, e[4], Sustain, ReleaseShape, 0, 0);
    AddPoint(Envelope, e[5], 0, 0, 0, 0);
    Envelope.MinX = 0;
    Envelope.MaxX = e[5];
}

void YADSR::BuildCustom(double s)
{
    double* e = StageEnd;
    e[0] = 0;
    // Attack spans the whole drawn curve, so the hold and decay ends coincide with its end.
    e[1] = e[2] = e[3] = s * Attack;
    e[4] = s * SustainSeconds + e[3];
    e[5] = s * Release + e[4];

    Envelope.Points.Assign(CustomEnvelope.Points);
    Envelope.MinY = CustomEnvelope.MinY;
    Envelope.MaxY = CustomEnvelope.MaxY;
    Envelope.DrawingMode = CustomEnvelope.DrawingMode;
    Envelope.SnapToGridX = CustomEnvelope.SnapToGridX;
    Envelope.SnapToGridY = CustomEnvelope.SnapToGridY;
    Envelope.OverrideUnitsX = CustomEnvelope.OverrideUnitsX;
    Envelope.OverrideUnitsY = CustomEnvelope.OverrideUnitsY;
    Envelope.SerializeRanges = CustomEnvelope.SerializeRanges;
    for (YEnvelope::Point* point : Envelope.Points)
        point->X *= e[1];
    Envelope.MinX = 0;
    Envelope.MaxX = e[5];

    YEnvelope release;
    release.Points.AppendCopies(CustomReleaseEnvelope.Points);
    release.MinY = CustomReleaseEnvelope.MinY;
    release.MaxY = CustomReleaseEnvelope.MaxY;
    for (YEnvelope::Point* point : release.Points)
        point->X = point->X * (s * Release) + e[4];
    // The release starts at the level where the attack-and-decay curve ends.
    if (!release.Points.IsEmpty() && !Envelope.Points.IsEmpty() &&
        std::fabs(release.Points[0]->Y) >= 1e-50)
    {
        // A curve ending at 0.6 and a release starting at 1 give 0.6, so a release point at 0.5
        // drops to 0.3. The range shrinks alike, since NormalizeY stretches the points to it.
        double ratio = Envelope.Points[Envelope.Points.Count() - 1]->Y / release.Points[0]->Y;
        release.MinY *= ratio;
        release.MaxY *= ratio;
        for (YEnvelope::Point* point : release.Points)
            point->Y *= ratio;
    }
    release.NormalizeY();
    Envelope.Points.AppendCopies(release.Points);
    Envelope.Validate();
}
