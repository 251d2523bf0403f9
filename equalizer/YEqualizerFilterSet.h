#pragma once

#include <cstdint>

#include "dsp/filters/YAudioFilters.h"
#include "dsp/filters/YFilterSectionList.h"

// The section lists of the equalizer: 308 sections hold 8 bands of the largest kind (two
// half-gain shelves per step, 17 steps) and the anti-alias section.
inline constexpr int32_t YEqualizerMaxSections = 308;
inline constexpr int32_t YEqualizerPassGroupSections = 10;

struct YLinearPhaseTables;

using YEqualizerSectionList = YFilterSectionList<double, YEqualizerMaxSections>;
using YEqualizerPassGroup = YFilterSectionList<double, YEqualizerPassGroupSections>;

// Everything one rebuild makes from the model, handed to the audio thread as a whole so that a
// block never meets half of one rebuild and half of another.
struct YEqualizerFilterSet
{
    YEqualizerSectionList main;   // run forwards in the Normal mode, measured by the FFT mode
    YEqualizerSectionList linear; // run backwards and forwards in the Linear-phase mode
    YEqualizerPassGroup highPass;
    YEqualizerPassGroup lowPass;
    bool highPassActive = false;
    bool lowPassActive = false;

    // What the lists were built for.
    int32_t mode = -1;
    double sampleRate = 0.0;
    double dryWet = 1.0; // the user's dry/wet, limited to 0..1
    // The factor the mode mixes wet and dry with: the user's dry/wet in the Linear-phase mode,
    // 1 where the dry/wet is folded into the band gains (Normal) or the magnitudes (FFT).
    double mix = 1.0;
    // The Normal mode at a dry/wet of (nearly) 0: the band sections are skipped.
    bool bypassSections = false;

    // The taps of the lists as the processing runs them, b0 b1 b2 c1 c2 per section, filled
    // with the lists (the main list's in the Normal mode only, the linear-phase list's in the
    // Linear-phase mode only).
    double mainTaps[5 * YEqualizerMaxSections];
    double linearTaps[5 * YEqualizerMaxSections];
    double highPassTaps[5 * YEqualizerPassGroupSections];
    double lowPassTaps[5 * YEqualizerPassGroupSections];

    // The Linear-phase frames' tables of the linear-phase list (YLinearPhaseFrames), owned by
    // the processor while the mode is set up and shared by the sets and frames of the same
    // list; null without them.
    YLinearPhaseTables* spreadTables = nullptr;
    bool spreadValid = false;

    // The FFT mode's magnitude table: N/2 + 1 floats, the factors of the bins 0 .. N/2 of the
    // packed spectrum (both parts of a bin take its factor). Owned by the processor; null
    // without it.
    float* magnitudes = nullptr;
    bool magnitudesValid = false;

    // Where the model that last built the set (`builtBy`) placed the designs of its first
    // bands in the lists, per list (main, linear-phase) and band: the design's number and its
    // first section as one key (YEqualizerBase::PlacedKey), 0 where the build left none. A
    // later build of the set by the same model leaves a design that is still the band's in
    // place instead of copying it again.
    static constexpr int32_t PlacedBands = 8;
    const void* builtBy = nullptr;
    uint64_t placed[2][PlacedBands] = {};
};
