#pragma once

#include <cstdint>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"

class YSynchronizer;

// The attack-decay-sustain-release envelope behind an ADSR parameter: ten values build an
// envelope over time (x in seconds x TimeScale), compiled for the owner to evaluate. In
// custom mode two envelopes drawn over x 0 to 1 replace the built-in attack-and-decay and
// release curves. Update runs on the thread that changed a parameter, never on the audio
// thread, and holds Lock while it rebuilds and compiles.
class YADSR
{
public:
    // The ten values, in the order of the parameter adapter's host parameters.
    double Delay = 0;        // seconds of silence before the attack
    double Attack = 0;       // seconds of the rise to 1 (custom: the whole custom curve)
    double Hold = 0;         // seconds held at 1
    double Decay = 0;        // seconds of the fall to the sustain level
    double Release = 0;      // seconds of the fall from the sustain level to 0
    double Sustain = 0;      // 0 to 1
    double Smoothing = 0;    // 0 to 1, given to the corner points
    double AttackShape = 0;  // -1 to 1
    double DecayShape = 0;   // -1 to 1
    double ReleaseShape = 0; // -1 to 1
    static constexpr int32_t ValueCount = 10;

    double TimeScale = 1; // envelope x units per second
    double StageEnd[6] = {0, 0, 0, 0, 0, 0};
    YEnvelope Envelope;
    YEnvelopeComputer Computer;
    uint8_t Custom = 0;
    YEnvelope CustomEnvelope;
    YEnvelope CustomReleaseEnvelope;
    YSynchronizer* Lock = nullptr;

    // The sustain stage between the end of decay and the start of release.
    static constexpr double SustainSeconds = 0.05;

    // Value i of the ten, by the adapter's local parameter index (0..9, unchecked).
    double& ValueAt(int32_t index) noexcept;

    // Rebuilds StageEnd, Envelope and Computer from the other fields. Throws "Could not
    // acquire mutex." and changes nothing when Lock cannot be taken.
    void Update();

private:
    void BuildStandard(double s);
    void BuildCustom(double s);
};
