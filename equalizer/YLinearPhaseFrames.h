#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "equalizer/YEqualizerFilterSet.h"

// The Linear-phase mode's frames for one group of channels in vector lanes (samples
// interleaved, `lanes` per sample). A frame is two blocks of H samples: the earlier block
// faded in after F samples of silence, the later one faded out; it is run backwards through
// the linear-phase list from a zero state, its first F samples are faded in again, and its
// first half, added to the previous frame's second half, is handed out over the next block
// (the caller runs it forwards as it goes, with Forwards). Every pass hands each section's
// output to the next in double and rounds the samples to float once, after the last section
// (YIIRLanesDoubleBetween).
//
// The backward pass of a frame cannot start before its last sample has arrived, yet its
// first half is due at once. So the work is spread over the blocks, within rounding of the
// whole pass:
//   - as the later block arrives, each chunk of C samples is run backwards on its own from
//     zero; the state it leaves, carried through the chunks below it by the list's zero-input
//     transition (a few matrix products), adds up to the state at the boundary of the halves;
//   - the earlier block is run backwards from zero as the later one arrives, for the first
//     half, and once more with its own window as the previous frame's second half, which is
//     handed out as the next frame's tail;
//   - the boundary state's effect on the first half is, chunk by chunk, a sum of the list's
//     zero-input responses over one chunk, added as the samples are handed out.
// The responses and transitions of a list are made apart from the audio
// (YLinearPhaseFrames::MakeTables), sized to it. A frame runs its spread work with the list it
// began with, whose tables it uses until it has been handed out, and completes with that list
// even where a newer one has come meanwhile: the newer list starts with the next frame. A frame
// that began without its list's tables makes them itself, a step at a time over the blocks as
// its samples arrive (MakeRate multiply-adds a sample, so that they are ready at the same
// sample whatever the host's blocks or threads), where they would be ready early enough. A
// frame that began without tables, or whose list changed, starts its spread work over once it
// has tables (its own list's, or the newest list's that came from a rebuild), if it can catch
// up with what it missed before it completes: a piece at a time, at most CatchUp samples of
// passes for each sample that arrives besides the work of the arrival itself, so that tables
// that come within the first half of the frame make it spread (without tables no part of the
// pass can be done early: the first half's first sample comes out of the end of a pass through
// the whole later block). A frame that has no tables by then (a list too long to make them in
// time, or a host whose blocks are long enough for the whole pass) takes the whole pass with
// the newest list when it completes.

// The tables of one linear-phase list: the zero-input response of each unit state over one
// chunk (states x C), and the transitions over C x 2^k samples for k below Levels (states x
// states each, transposed, MatrixValues). Made where the filters are built, apart from the audio,
// and only read once a set holds them. The sets of the same list share them; a frame that runs with
// them counts itself a user until it lets them go, and tables are filled again only where no
// set holds them and no frame uses them.
struct YLinearPhaseTables
{
    std::vector<double> responses;
    std::vector<double> powers;
    std::atomic<int32_t> users{0};
};

class YLinearPhaseFrames
{
public:
    static constexpr int32_t H = 16384;      // the block
    static constexpr int32_t F = 8192;       // the fade
    static constexpr int32_t C = 128;        // the chunk of the spread work
    static constexpr int32_t K = H / C;      // chunks per block
    static constexpr int32_t Levels = 7;     // transitions over C x 2^k samples, 2^Levels = K
    // 2 per section: every list spreads.
    static constexpr int32_t MaxStates = 2 * YEqualizerMaxSections;
    // The states of the longest list whose tables any rebuild apart from the audio makes at
    // once (a band and its 16 harmonics, well under a millisecond); a longer list's take
    // milliseconds (8 bands of 17 harmonics: about 12 ms), and only the table thread makes them
    // for a set; a frame without them makes its own over its blocks.
    static constexpr int32_t TablesMadeAnywhere = 34;
    // The longest run of one pass of a list that keeps its samples in m_between; longer ones
    // go in slices, the state carried from one to the next.
    static constexpr int32_t Slice = 1024;
    // The catch-up of a frame that got its tables late: the samples of passes it may run for
    // each sample that arrives beyond the arrival's own two (the first half's and the later
    // block's), and the piece of the earlier block's pass it runs at a time.
    static constexpr int32_t CatchUp = 2;
    static constexpr int32_t CatchUpPiece = C / 2;
    // A frame's own tables: the multiply-adds of the transitions' rows it may run for each
    // sample that arrives, and what a section of one step of the chunk responses counts as
    // (four unit states through a section over a chunk, whose sums wait on each other).
    static constexpr int64_t MakeRate = 4096;
    static constexpr int64_t ResponseWork = 512;
    // They begin once the frame's first two chunks have arrived: the frame being handed out
    // enters its first chunks then, the longest work of its hand-out.
    static constexpr int32_t MakeFrom = 2 * C;
    // The hand-out's effects are kept for a ring of chunks from the one handed out, made a step
    // (a matrix product or a sum of responses) for every EnterRate samples handed out, so that
    // the many products that enter a group of chunks are made over the chunks before it.
    static constexpr int32_t Ring = 8;
    static constexpr int32_t EnterRate = 32;
    // The counter's merges a chunk starts are made a matrix product for every MergeRate samples
    // that arrive, until the next chunk's state comes.
    static constexpr int32_t MergeRate = 32;

    // Fills the tables for the set's linear-phase list and gives them to the set; else, or short
    // of memory, the set has none. Tables that hold less than the list allocate, as a list
    // longer than TablesMadeAnywhere does: never on the audio thread.
    static void MakeTables(YEqualizerFilterSet& set, YLinearPhaseTables* tables);
    // The values a list of `states` states takes in the tables' arrays.
    static size_t ResponseValues(int32_t states) { return static_cast<size_t>(states) * C; }
    // A transition of a list of `states` states: its transposed rows in groups of four, each
    // group from its first row's state on, the four rows' values of a state side by side (the
    // states before a row's section, exact zeros, are kept only within its group).
    static size_t MatrixValues(int32_t states)
    {
        return GroupStart(states, (states + PowerRows - 1) / PowerRows);
    }
    // Where group g of such a transition starts: each group holds four rows' values of the
    // states from its first on, four states fewer than the group before.
    static size_t GroupStart(int32_t states, int32_t g)
    {
        const int64_t groups = g;
        return static_cast<size_t>(4 * (groups * states - 2 * groups * (groups - 1)));
    }
    static size_t PowerValues(int32_t states) { return Levels * MatrixValues(states); }
    // Whether tables hold a list of `states` states without allocating.
    static bool Hold(const YLinearPhaseTables& tables, int32_t states);
    // The pieces of MakeTables: the chunk responses of unit states first to first + 3 and the
    // states they leave (state: room for the states of 4 lanes); a group of rows of the
    // transition over 2^level chunks (`row` its first, a multiple of PowerRows), once the one
    // over 2^(level - 1) is whole.
    static void MakeResponses(const double* taps, int32_t sections, int32_t first, double* state,
                              double* responses, double* powers);
    static constexpr int32_t PowerRows = 4; // the rows of a group
    static void MakePowerRows(double* powers, int32_t states, int32_t level, int32_t row);
    // Gives tables room for the lists whose tables any rebuild makes, and no more (set-up code,
    // or the table thread).
    static void Reserve(YLinearPhaseTables& tables);

    // Gives the buffers room for the lanes and silences them (set-up code), or frees them.
    void Size(int32_t lanes);
    void Free();
    bool Empty() const { return m_lanes == 0; }
    int32_t Lanes() const { return m_lanes; }
    // Silence, a new block starting (the tables let go); or one lane's silence.
    void Clear();
    void ClearLane(int32_t lane);

    // The next n samples to hand out (before the forward pass), at the position of the block
    // being gathered; then the next n input samples, after which a complete block completes a
    // frame. n never crosses the block's end.
    void Emit(float* out, int32_t n, const float* window);
    // With spread clear (hosts whose blocks are long enough for a frame's whole pass to be a
    // small part of one) the frame that starts takes the whole pass at its completion.
    void Gather(const YEqualizerFilterSet& filters, const float* window, const float* input,
                int32_t n, bool spread);
    int32_t Position() const { return m_position; }
    // The list the last completed frame ran with (5 taps a section), which its second half
    // keeps: older than the newest set's where the frame kept its own.
    const double* FrameTaps() const { return m_tailTaps; }
    int32_t FrameSections() const { return m_tailCount; }
    // Frames completed with their whole pass since the buffers were sized.
    int64_t WholePasses() const { return m_wholePasses; }
    // n interleaved samples forwards through a list with its states, handed on as in the
    // frames' passes.
    void Forwards(float* data, int32_t n, const double* taps, int32_t count, double* state);

private:
    float* Block(int32_t which) { return m_blocks[which].data(); }
    // A new block from silence: the positions and counts of Clear, the buffers left alone.
    void StartBlock();
    // Backwards over samples [from, to) of a buffer with a state carried between calls.
    void Backwards(float* data, int32_t from, int32_t to, const double* taps, int32_t count,
                   double* state);
    // The arrival work up to position `to` of the block being gathered, n samples having
    // arrived.
    void Arrive(const YEqualizerFilterSet& filters, const float* window, int32_t to, int32_t n,
                bool spread);
    // Starts the frame's spread work over with the set's list and its tables, or none.
    void StartSpread(const YEqualizerFilterSet& filters, bool spread);
    // Starts the frame's spread work over with its own list and the given tables, or its own
    // (own: which of m_own), or none.
    void SpreadWith(YLinearPhaseTables* tables, int32_t own);
    // Whether the frame's own tables of its list would be ready in time, and its steps.
    bool MakesInTime() const;
    int32_t ResponseSteps() const;
    int32_t RowSteps() const; // the steps of one transition
    int32_t MakeSteps() const;
    int64_t MakeStepWork(int32_t step) const;
    // The own tables' steps allowed once `to` samples have arrived; whether they are all made.
    bool MakeOwnTables(int32_t to);
    // The own tables the frame being handed out leaves free.
    int32_t OwnFree() const { return m_ownOut == 0 ? 1 : 0; }
    // The first half's pass over samples [bottom, top) of the earlier block, with the frame's
    // list.
    void FirstPass(const float* window, int32_t bottom, int32_t top);
    // Chunk c of the later block run on its own, its state carried down to the boundary.
    void ChunkPass(const float* window, int32_t c);
    // Catch-up work of a frame that got its tables late, as far as its credit goes.
    void CatchUpWork(const float* window, int32_t to);
    // Whether spread work started over at `to` samples of the later block would catch up
    // before the frame completes.
    bool CatchesUp(int32_t to) const;
    void Complete(const YEqualizerFilterSet& filters, const float* window);
    // The whole pass of the frame at its completion.
    void WholePass(const YEqualizerFilterSet& filters, const float* window);
    // The tail's and the first half's passes over samples [from, to) of two lanes each, in one
    // run.
    void BackwardsTogether(int32_t from, int32_t to, const double* taps, int32_t count);
    // out = matrix x v, v and out of states rows of the lanes, the matrix given transposed (in
    // its groups).
    void Apply(const double* matrix, int32_t states, const double* v, double* out) const;
    // Adds the state a chunk of the later block leaves, carried down to the boundary; the
    // arrival's chunks of the later block, up to position `to`.
    void AddChunkState(int32_t chunk, const double* u);
    void ChunksArrived(const float* window, int32_t to);
    // The counter's merges that a chunk started: one of them (false when none is left), all of
    // them, those allowed once n more samples have arrived, or none (the counter starts again).
    bool MergeStep();
    void FinishMerges();
    void MergeAhead(int32_t n);
    void DropMerges();
    bool SameList(const YEqualizerFilterSet& filters) const;
    // Samples [from, to) of a block with the first half's window (silence, then the rising
    // fade) or the second half's (whole, then the falling fade), into target from its start.
    void WindowFirst(const float* window, const float* source, float* target, int32_t from,
                     int32_t to) const;
    void WindowSecond(const float* window, const float* source, float* target, int32_t from,
                      int32_t to) const;
    // target = source x window, a weight per sample.
    void Windowed(const float* source, const float* window, float* target, int32_t samples) const;
    // The handed-out frame's boundary state entering the chunks of the first half in turn, and
    // its effect on each chunk's samples: from the first chunk on; a step of it; the steps up to
    // a chunk's; the steps allowed ahead of them once n samples were handed out, the chunk
    // `next` handed out next.
    void StartHandOut();
    void EnterStep();
    void Enter(int32_t chunk);
    void EnterAhead(int32_t n, int32_t next);
    double* Effect(int32_t chunk) { return m_effect.data() + chunk % Ring * C * m_lanes; }
    // Uses tables, or lets them go (null is none).
    static YLinearPhaseTables* Use(YLinearPhaseTables* tables);
    static void LetGo(YLinearPhaseTables*& tables);

    int32_t m_lanes = 0;
    int32_t m_current = 0;  // the block being gathered; the other is the one before it
    int32_t m_position = 0; // samples of it gathered
    std::vector<float> m_blocks[2];
    // The first half of the frame in progress (backwards from zero) and of the one being handed
    // out, before the last fade; the tail in progress (the previous frame's second half) and
    // the one being handed out.
    std::vector<float> m_first, m_firstOut, m_tail, m_tailOut;
    std::vector<float> m_chunk;
    // A slice of samples of up to four lanes in double between groups of a long list's sections.
    std::vector<double> m_between;
    std::vector<double> m_firstState, m_tailState, m_chunkState;
    // The state at the boundary of the halves being summed up, and the one of the frame being
    // handed out with its effect on the ring's chunks.
    std::vector<double> m_boundary, m_boundaryOut, m_effect;
    std::vector<double> m_groups;  // the counter's groups of chunks, one per level
    std::vector<double> m_carried; // the boundary state carried up, per level
    std::vector<double> m_merged, m_carry; // the counter's work
    // The merges a chunk started: the next level and the level the merged group goes to (none
    // left where they meet), and the samples of work they may still run ahead.
    int32_t m_mergeLevel = 0;
    int32_t m_mergeTop = 0;
    int32_t m_mergeCredit = 0;
    // The hand-out's chunk being prepared and the level it goes on from, and the samples of
    // work it may still run ahead.
    static constexpr int32_t Unstarted = -2;
    int32_t m_aheadChunk = 0;
    int32_t m_aheadLevel = Unstarted;
    int32_t m_enterCredit = 0;
    // What the frame in progress was run with, and what the previous one was.
    double m_frameTaps[5 * YEqualizerMaxSections];
    int32_t m_frameCount = -1;
    bool m_frameClean = true;
    double m_tailTaps[5 * YEqualizerMaxSections];
    int32_t m_tailCount = 0;
    bool m_tailDone = true;   // the tail in progress was made whole already
    bool m_spreadOut = false; // the frame being handed out adds the boundary's responses
    int32_t m_statesOut = 0;
    // The tables of the frame in progress and of the one being handed out, in use while held
    // (none where they are the frames' own), and the responses and transitions they run with.
    YLinearPhaseTables* m_tables = nullptr;
    YLinearPhaseTables* m_tablesOut = nullptr;
    const double* m_responses = nullptr;
    const double* m_powers = nullptr;
    const double* m_responsesOut = nullptr;
    const double* m_powersOut = nullptr;
    // Tables the frames make of their lists themselves, room for the longest: only the pages
    // a list's tables take are ever touched. The frame in progress makes its own in one and the
    // frame being handed out may use the other (-1: none).
    struct OwnTables
    {
        std::unique_ptr<double[]> responses, powers;
    };
    OwnTables m_own[2];
    std::vector<double> m_unitStates;
    int32_t m_ownIn = -1;
    int32_t m_ownOut = -1;
    bool m_making = false;  // the frame in progress makes its own tables
    int32_t m_made = 0;     // their steps made
    int64_t m_madeWork = 0; // and the multiply-adds those count
    int64_t m_wholePasses = 0;
    int32_t m_arrived = 0; // samples of the earlier block's passes done, whole chunks
    int32_t m_chunks = 0;  // chunks of the later block run
    // Samples of the first half's pass done (m_arrived but while catching up), and the catch-up
    // of a frame that got its tables late: under way, and the samples of passes it may run.
    int32_t m_firstArrived = 0;
    bool m_catching = false;
    int32_t m_credit = 0;
};
