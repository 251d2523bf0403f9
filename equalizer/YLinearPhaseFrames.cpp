#include "equalizer/YLinearPhaseFrames.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

#include "dsp/filters/YAudioFilters.h"
#include "foundation/YMemory.h"
#include "vector/iir/YIIRLanes.h"
#include "vector/iir/YIIRResponseSum.h"

namespace
{

constexpr int32_t MaxLanes = 4;
constexpr int32_t LongestState = 2 * YEqualizerMaxSections * MaxLanes;
// Every backward pass: each section's output taken by the next in double, the offset added in
// double to each input, the samples rounded to float where they are stored.
constexpr int32_t BackwardPass = YIIRLanesBackward | YIIRLanesDoubleBetween;

// How many of `samples` samples a pass runs at once: a list that keeps them in the double
// buffer as many as it holds, any other all.
int32_t SliceOf(int32_t count, int32_t samples)
{
    return count > YIIRLanesLongestWithoutBetween ? std::min(samples, YLinearPhaseFrames::Slice)
                                                  : samples;
}

// How far down the earlier block's passes may go once `to` samples of the later block have
// arrived: over each two chunks of arrival one chunk each at the second and third quarters.
int32_t ReachOf(int32_t to)
{
    constexpr int32_t C = YLinearPhaseFrames::C;
    const int32_t rest = to % (2 * C);
    return C * (to / (2 * C) * 2 + (rest >= C) + (rest >= C + C / 2));
}

// Rows 4g to 4g + 3 of dst = a x b for the transposed transitions of a list, n states, in their
// groups. A section's state never reaches the sections before it, so that row r of such a matrix
// holds nothing before the states of r's section: each sum for (r, c) runs only from r's group
// to c's, in the order of the states, the terms it takes beyond r's section or c's exact zeros
// that change none of its bits (a sum from +0 is never -0). A group of b's rows at a time, read
// once for the four rows: a long list's matrices are far larger than the cache.
void MultiplyGroup(const double* a, const double* b, double* dst, int32_t n, int32_t g)
{
    const int32_t from = 4 * g;
    const double* const weights = a + YLinearPhaseFrames::GroupStart(n, g);
    double* const out = dst + YLinearPhaseFrames::GroupStart(n, g);
    std::fill(out, out + 4 * (n - from), 0.0);
    for (int32_t h = g; 4 * h < n; ++h)
    {
        const double* const rows = b + YLinearPhaseFrames::GroupStart(n, h);
        for (int32_t j = 0; j < 4 && 4 * h + j < n; ++j)
        {
            // Row k of b, weighted by the four rows' values of state k, two rows a vector.
            const int32_t k = 4 * h + j;
            const __m128d low = _mm_loadu_pd(weights + 4 * (k - from));
            const __m128d high = _mm_loadu_pd(weights + 4 * (k - from) + 2);
            const double* x = rows + j;
            double* o = out + 4 * (4 * h - from);
            for (int32_t c = 4 * h; c < n; ++c, x += 4, o += 4)
            {
                const __m128d value = _mm_set1_pd(*x);
                _mm_storeu_pd(o, _mm_add_pd(_mm_loadu_pd(o), _mm_mul_pd(low, value)));
                _mm_storeu_pd(o + 2, _mm_add_pd(_mm_loadu_pd(o + 2), _mm_mul_pd(high, value)));
            }
        }
    }
}

// The multiply-adds of one row r of a product of an even n (the states of a list come in
// twos): rows r and r + 1 start at the same state, and the m = n - (r & ~1) states from there
// take m, m, m - 2, m - 2, ... 2, 2 each, m (m + 2) / 2 in all.
int64_t RowWork(int32_t n, int32_t r)
{
    const int64_t m = n - (r & ~1);
    return m * (m + 2) / 2;
}

// Two floats, and back.
__m128 Load2(const float* p)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
void Store2(float* p, __m128 v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}

// Zeroes the values of one lane of the interleaved lanes and leaves the others' bits as they
// were, 32 bytes at a time: the lanes of floats or doubles repeat within 32 bytes.
template <typename T>
void ZeroLane(std::vector<T>& values, int32_t lane, int32_t lanes)
{
    constexpr size_t Step = 32 / sizeof(T);
    const size_t count = values.size();
    T* const data = values.data();
    size_t i = 0;
    if (lanes > 0 && Step % static_cast<size_t>(lanes) == 0)
    {
        alignas(16) uint8_t keep[32];
        for (size_t b = 0; b < sizeof(keep); ++b)
            keep[b] = (b / sizeof(T)) % static_cast<size_t>(lanes) == static_cast<size_t>(lane)
                          ? 0x00
                          : 0xFF;
        const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(keep));
        const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(keep + 16));
        for (; i + Step <= count; i += Step)
        {
            __m128i* const p = reinterpret_cast<__m128i*>(data + i);
            _mm_storeu_si128(p, _mm_and_si128(_mm_loadu_si128(p), low));
            _mm_storeu_si128(p + 1, _mm_and_si128(_mm_loadu_si128(p + 1), high));
        }
    }
    for (; i < count; ++i)
    {
        if (i % static_cast<size_t>(lanes) == static_cast<size_t>(lane))
            data[i] = T(0);
    }
}

} // namespace

void YLinearPhaseFrames::MakeTables(YEqualizerFilterSet& set, YLinearPhaseTables* tables)
{
    set.spreadValid = false;
    set.spreadTables = nullptr;
    const int32_t sections = set.linear.count;
    const int32_t states = 2 * sections;
    if (set.mode != 1 || tables == nullptr || sections < 1 || states > MaxStates)
        return;
    // The unit states, four at a time; a short list's on the stack.
    double few[TablesMadeAnywhere * MaxLanes];
    std::vector<double> many;
    try
    {
        tables->responses.resize(ResponseValues(states));
        tables->powers.resize(PowerValues(states));
        if (states > TablesMadeAnywhere)
            many.resize(static_cast<size_t>(states) * MaxLanes);
    }
    catch (const std::bad_alloc&)
    {
        return; // the frames then take the whole pass
    }
    double* const state = many.empty() ? few : many.data();
    double* const responses = tables->responses.data();
    double* const powers = tables->powers.data();
    for (int32_t first = 0; first < states; first += MaxLanes)
        MakeResponses(set.linearTaps, sections, first, state, responses, powers);
    for (int32_t k = 1; k < Levels; ++k)
    {
        for (int32_t r = 0; r < states; r += PowerRows)
            MakePowerRows(powers, states, k, r);
    }
    set.spreadTables = tables;
    set.spreadValid = true;
}

void YLinearPhaseFrames::MakeResponses(const double* taps, int32_t sections, int32_t first,
                                       double* state, double* responses, double* powers)
{
    // The zero-input response of each unit state over one chunk, four states at a time; the
    // states they leave are the columns of the transition over one chunk. The transitions are
    // kept transposed, a column a row, as the sums over the states read them (the square of the
    // transposed matrix is the transposed square, of the same products in the same order), in
    // groups of four rows (MatrixValues): the four states of a step are one group.
    const int32_t states = 2 * sections;
    float data[C * MaxLanes] = {};
    double between[C * MaxLanes];
    std::fill(state, state + states * MaxLanes, 0.0);
    for (int32_t l = 0; l < MaxLanes && first + l < states; ++l)
        state[(first + l) * MaxLanes + l] = 1.0;
    YIIRLanesCascade(data, C, MaxLanes, taps, sections, state, BackwardPass, 0.0f, between);
    for (int32_t l = 0; l < MaxLanes && first + l < states; ++l)
    {
        const int32_t j = first + l;
        for (int32_t i = 0; i < C; ++i)
            responses[j * C + i] = data[i * MaxLanes + l];
    }
    // The group's rows side by side; a list of an odd number of pairs of states leaves two rows
    // of the last group unused, zeros.
    double* const group = powers + GroupStart(states, first / 4);
    for (int32_t r = first; r < states; ++r)
    {
        for (int32_t l = 0; l < MaxLanes; ++l)
            group[4 * (r - first) + l] = first + l < states ? state[r * MaxLanes + l] : 0.0;
    }
}

void YLinearPhaseFrames::MakePowerRows(double* powers, int32_t states, int32_t level, int32_t r)
{
    // The transition over 2^level chunks, the square of the one over half as many.
    const size_t square = MatrixValues(states);
    const double* const half = powers + (level - 1) * square;
    MultiplyGroup(half, half, powers + level * square, states, r / PowerRows);
}

bool YLinearPhaseFrames::Hold(const YLinearPhaseTables& tables, int32_t states)
{
    return tables.responses.capacity() >= ResponseValues(states) &&
           tables.powers.capacity() >= PowerValues(states);
}

void YLinearPhaseFrames::Reserve(YLinearPhaseTables& tables)
{
    // Tables grown for a long list give that memory back.
    if (!Hold(tables, TablesMadeAnywhere + 2) && Hold(tables, TablesMadeAnywhere))
        return;
    for (auto [vector, size] : {std::pair{&tables.responses, ResponseValues(TablesMadeAnywhere)},
                                std::pair{&tables.powers, PowerValues(TablesMadeAnywhere)}})
    {
        std::vector<double> fresh;
        fresh.reserve(size);
        vector->swap(fresh);
    }
}

YLinearPhaseTables* YLinearPhaseFrames::Use(YLinearPhaseTables* tables)
{
    if (tables != nullptr)
        tables->users.fetch_add(1, std::memory_order_relaxed);
    return tables;
}

void YLinearPhaseFrames::LetGo(YLinearPhaseTables*& tables)
{
    // Release: the reads of the tables come before a rebuild that finds them unused fills them.
    if (tables != nullptr)
        tables->users.fetch_sub(1, std::memory_order_release);
    tables = nullptr;
}

void YLinearPhaseFrames::Size(int32_t lanes)
{
    m_wholePasses = 0;
    if (m_lanes == lanes)
    {
        Clear();
        return;
    }
    try
    {
        const size_t block = static_cast<size_t>(H) * lanes;
        for (std::vector<float>* buffer :
             {&m_blocks[0], &m_blocks[1], &m_first, &m_firstOut, &m_tail, &m_tailOut})
            YAssignZeros(*buffer, block);
        m_chunk.assign(static_cast<size_t>(C) * MaxLanes, 0.0f); // two stereo chunks
        m_between.assign(static_cast<size_t>(Slice) * MaxLanes, 0.0); // or two stereo slices
        m_firstState.assign(LongestState, 0.0);
        m_tailState.assign(LongestState, 0.0);
        for (std::vector<double>* vector : {&m_chunkState, &m_boundary, &m_boundaryOut})
            vector->assign(MaxStates * MaxLanes, 0.0);
        m_groups.assign(Levels * MaxStates * MaxLanes, 0.0);
        m_carried.assign((Levels + 1) * MaxStates * MaxLanes, 0.0);
        for (std::vector<double>* vector : {&m_merged, &m_carry})
            vector->assign(MaxStates * MaxLanes, 0.0);
        m_effect.assign(static_cast<size_t>(Ring * C) * lanes, 0.0);
        m_unitStates.assign(MaxStates * MaxLanes, 0.0);
        // Left unfilled: a list's own tables touch only the pages they take.
        for (OwnTables& own : m_own)
        {
            own.responses.reset(new double[ResponseValues(MaxStates)]);
            own.powers.reset(new double[PowerValues(MaxStates)]);
        }
    }
    catch (...)
    {
        // Some buffers sized for the new lanes and some not would pass for a whole layout:
        // none are left, and the next set-up sizes them all again.
        Free();
        throw;
    }
    m_lanes = lanes;
    // Every buffer Clear fills was just made silent.
    StartBlock();
}

void YLinearPhaseFrames::Free()
{
    m_lanes = 0;
    for (std::vector<float>* buffer : {&m_blocks[0], &m_blocks[1], &m_first, &m_firstOut, &m_tail,
                                       &m_tailOut, &m_chunk})
        std::vector<float>().swap(*buffer);
    for (std::vector<double>* vector :
         {&m_firstState, &m_tailState, &m_chunkState, &m_boundary, &m_boundaryOut, &m_groups,
          &m_carried, &m_merged, &m_carry, &m_effect, &m_between, &m_unitStates})
        std::vector<double>().swap(*vector);
    for (OwnTables& own : m_own)
        own = OwnTables();
    LetGo(m_tables);
    LetGo(m_tablesOut);
}

void YLinearPhaseFrames::Clear()
{
    for (std::vector<float>* buffer :
         {&m_blocks[0], &m_blocks[1], &m_first, &m_firstOut, &m_tail, &m_tailOut})
        std::fill(buffer->begin(), buffer->end(), 0.0f);
    for (std::vector<double>* vector :
         {&m_firstState, &m_tailState, &m_boundary, &m_boundaryOut, &m_groups, &m_carried})
        std::fill(vector->begin(), vector->end(), 0.0);
    StartBlock();
}

void YLinearPhaseFrames::StartBlock()
{
    m_current = 0;
    m_position = 0;
    m_arrived = 0;
    m_chunks = 0;
    m_firstArrived = 0;
    m_catching = false;
    m_credit = 0;
    m_frameCount = -1;
    m_frameClean = true;
    m_tailDone = true; // a silent tail
    m_tailCount = 0;
    m_spreadOut = false;
    StartHandOut();
    DropMerges();
    LetGo(m_tables);
    LetGo(m_tablesOut);
    m_responses = m_powers = m_responsesOut = m_powersOut = nullptr;
    m_ownIn = m_ownOut = -1;
    m_making = false;
}

void YLinearPhaseFrames::ClearLane(int32_t lane)
{
    if (m_lanes == 0)
        return;
    for (std::vector<float>* buffer :
         {&m_blocks[0], &m_blocks[1], &m_first, &m_firstOut, &m_tail, &m_tailOut})
        ZeroLane(*buffer, lane, m_lanes);
    for (std::vector<double>* vector : {&m_firstState, &m_tailState, &m_boundary, &m_boundaryOut,
                                        &m_groups, &m_carried, &m_effect})
        ZeroLane(*vector, lane, m_lanes);
}

void YLinearPhaseFrames::WindowFirst(const float* window, const float* source, float* target,
                                     int32_t from, int32_t to) const
{
    // Silence, then the rising fade.
    const int32_t lanes = m_lanes;
    const int32_t silent = std::clamp(F - from, 0, std::max(to - from, 0));
    std::fill(target, target + silent * lanes, 0.0f);
    if (to - from > silent)
        Windowed(source + (from + silent) * lanes, window + from + silent - F,
                 target + silent * lanes, to - from - silent);
}

void YLinearPhaseFrames::WindowSecond(const float* window, const float* source, float* target,
                                      int32_t from, int32_t to) const
{
    // Whole, then the falling fade.
    const int32_t lanes = m_lanes;
    const int32_t fade = H - F;
    const int32_t whole = std::clamp(fade - from, 0, std::max(to - from, 0));
    std::copy(source + from * lanes, source + (from + whole) * lanes, target);
    if (to - from > whole)
        Windowed(source + (from + whole) * lanes, window + F + from + whole - fade,
                 target + whole * lanes, to - from - whole);
}

void YLinearPhaseFrames::Windowed(const float* source, const float* window, float* target,
                                  int32_t samples) const
{
    if (m_lanes == 2)
    {
        // Two samples a vector, each weight taken for both of its lanes.
        int32_t i = 0;
        for (; i + 2 <= samples; i += 2)
        {
            const __m128 w = Load2(window + i);
            _mm_storeu_ps(target + 2 * i,
                          _mm_mul_ps(_mm_loadu_ps(source + 2 * i), _mm_unpacklo_ps(w, w)));
        }
        for (; i < samples; ++i)
            Store2(target + 2 * i, _mm_mul_ps(Load2(source + 2 * i), _mm_set1_ps(window[i])));
        return;
    }
    for (int32_t i = 0; i < samples; ++i)
    {
        for (int32_t l = 0; l < m_lanes; ++l)
            target[i * m_lanes + l] = source[i * m_lanes + l] * window[i];
    }
}

bool YLinearPhaseFrames::SameList(const YEqualizerFilterSet& filters) const
{
    return m_frameCount == filters.linear.count &&
           std::memcmp(m_frameTaps, filters.linearTaps, sizeof(double) * 5 * m_frameCount) == 0;
}

void YLinearPhaseFrames::Backwards(float* data, int32_t from, int32_t to, const double* taps,
                                   int32_t count, double* state)
{
    // From the top down, a slice at a time.
    for (int32_t top = to; top > from;)
    {
        const int32_t bottom = top - SliceOf(count, top - from);
        YIIRLanesCascade(data + bottom * m_lanes, top - bottom, m_lanes, taps, count, state,
                         BackwardPass, YAudioFilters::DenormalOffset, m_between.data());
        top = bottom;
    }
}

void YLinearPhaseFrames::BackwardsTogether(int32_t from, int32_t to, const double* taps,
                                           int32_t count)
{
    for (int32_t top = to; top > from;)
    {
        const int32_t bottom = top - SliceOf(count, top - from);
        YIIRLanesCascadePair(m_tail.data() + bottom * 2, m_first.data() + bottom * 2,
                             top - bottom, taps, count, m_tailState.data(), m_firstState.data(),
                             BackwardPass, YAudioFilters::DenormalOffset, m_between.data());
        top = bottom;
    }
}

void YLinearPhaseFrames::Forwards(float* data, int32_t n, const double* taps, int32_t count,
                                  double* state)
{
    for (int32_t done = 0; done < n;)
    {
        const int32_t run = SliceOf(count, n - done);
        YIIRLanesCascade(data + done * m_lanes, run, m_lanes, taps, count, state,
                         YIIRLanesDoubleBetween, YAudioFilters::DenormalOffset,
                         m_between.data());
        done += run;
    }
}

void YLinearPhaseFrames::Apply(const double* matrix, int32_t states, const double* v,
                               double* out) const
{
    // Row r of the product is the sum over the states c of v's row c weighting the matrix's
    // column c at r: the columns are the rows of the transposed matrix. A state reaches only its
    // own section and those after it, so that column c holds nothing above the states of c's
    // section: the rows c of the transposed matrix add to rows from their group's first on,
    // along their values, and each sum takes its terms in the order of c as YIIRResponseSum
    // does, those above c's section exact zeros, which change none of its bits (a sum from +0 is
    // never -0). A group of four rows of the transposed matrix at a time, its values of a state
    // side by side (the last group of a list of an odd number of pairs of states has two), two
    // lanes a vector.
    const int32_t lanes = m_lanes;
    std::fill(out, out + states * lanes, 0.0);
    for (int32_t c = 0; c < states; c += 4)
    {
        const double* const group = matrix + GroupStart(states, c / 4);
        const bool four = c + 4 <= states;
        for (int32_t l = 0; l < lanes; l += 2)
        {
            const __m128d w0 = _mm_loadu_pd(v + c * lanes + l);
            const __m128d w1 = _mm_loadu_pd(v + (c + 1) * lanes + l);
            double* o = out + c * lanes + l;
            const double* t = group;
            if (!four)
            {
                for (int32_t r = c; r < states; ++r, o += lanes, t += 4)
                {
                    const __m128d a = _mm_loadu_pd(t);
                    const __m128d x =
                        _mm_add_pd(_mm_loadu_pd(o), _mm_mul_pd(w0, _mm_unpacklo_pd(a, a)));
                    _mm_storeu_pd(o, _mm_add_pd(x, _mm_mul_pd(w1, _mm_unpackhi_pd(a, a))));
                }
                continue;
            }
            const __m128d w2 = _mm_loadu_pd(v + (c + 2) * lanes + l);
            const __m128d w3 = _mm_loadu_pd(v + (c + 3) * lanes + l);
            for (int32_t r = c; r < states; ++r, o += lanes, t += 4)
            {
                const __m128d a = _mm_loadu_pd(t);
                const __m128d b = _mm_loadu_pd(t + 2);
                __m128d x = _mm_add_pd(_mm_loadu_pd(o), _mm_mul_pd(w0, _mm_unpacklo_pd(a, a)));
                x = _mm_add_pd(x, _mm_mul_pd(w1, _mm_unpackhi_pd(a, a)));
                x = _mm_add_pd(x, _mm_mul_pd(w2, _mm_unpacklo_pd(b, b)));
                _mm_storeu_pd(o, _mm_add_pd(x, _mm_mul_pd(w3, _mm_unpackhi_pd(b, b))));
            }
        }
    }
}

void YLinearPhaseFrames::AddChunkState(int32_t chunk, const double* u)
{
    // A binary counter of groups of chunks: a group of 2^k chunks from a holds the sum of
    // its chunks' states carried down to a; two neighbouring groups merge with one matrix
    // product, so that each chunk costs one on average. A chunk that ends groups starts their
    // merges, made over the blocks until the next chunk's state comes (MergeAhead); the last
    // chunk's at once, as the frame completes on them.
    FinishMerges();
    const int32_t width = 2 * m_frameCount * m_lanes;
    int32_t top = 0;
    while ((chunk & (1 << top)) != 0)
        ++top;
    std::copy(u, u + width, top == 0 ? m_groups.data() : m_merged.data());
    m_mergeLevel = 0;
    m_mergeTop = top;
    if (chunk == K - 1)
        FinishMerges();
}

bool YLinearPhaseFrames::MergeStep()
{
    if (m_mergeLevel >= m_mergeTop)
        return false;
    // The frame's own list and transitions: whatever changes them drops the merges.
    const int32_t states = 2 * m_frameCount;
    const int32_t width = states * m_lanes;
    const int32_t k = m_mergeLevel;
    double* const merged = m_merged.data();
    double* const carried = m_carry.data();
    Apply(m_powers + k * MatrixValues(states), states, merged, carried);
    const double* const lower = m_groups.data() + k * MaxStates * MaxLanes;
    for (int32_t j = 0; j < width; ++j)
        merged[j] = lower[j] + carried[j];
    if (++m_mergeLevel == m_mergeTop)
        std::copy(merged, merged + width,
                  k + 1 >= Levels ? m_boundary.begin()
                                  : m_groups.begin() + (k + 1) * MaxStates * MaxLanes);
    return true;
}

void YLinearPhaseFrames::FinishMerges()
{
    while (MergeStep())
        m_mergeCredit -= MergeRate;
}

void YLinearPhaseFrames::MergeAhead(int32_t n)
{
    m_mergeCredit = std::min(m_mergeCredit, MergeRate) + n;
    while (m_mergeCredit >= MergeRate && MergeStep())
        m_mergeCredit -= MergeRate;
}

void YLinearPhaseFrames::DropMerges()
{
    m_mergeLevel = m_mergeTop = 0;
    m_mergeCredit = 0;
}

void YLinearPhaseFrames::StartHandOut()
{
    m_aheadChunk = 0;
    m_aheadLevel = Unstarted;
    m_enterCredit = 0;
}

void YLinearPhaseFrames::EnterStep()
{
    // The boundary state carried up through the K - 1 - chunk chunks above the chunk: q_k holds
    // it carried through m with its bits below k cleared, so that stepping m down recomputes
    // only the levels below its lowest set bit. A step ends with a matrix product or, at the
    // last, the chunk's effect: the sum of the unit states' responses it weights.
    const int32_t lanes = m_lanes;
    const int32_t states = m_statesOut;
    const int32_t width = states * lanes;
    const auto level = [&](int32_t k) { return m_carried.data() + k * MaxStates * MaxLanes; };
    const int32_t chunk = m_aheadChunk;
    const int32_t m = K - 1 - chunk;
    if (m_aheadLevel == Unstarted)
    {
        int32_t from = Levels;
        if (chunk == 0)
            std::copy(m_boundaryOut.begin(), m_boundaryOut.begin() + width, level(Levels));
        else
        {
            // m + 1 -> m: the levels above the lowest set bit t of m + 1 stay; level t takes
            // the one above it.
            from = 0;
            while (((m + 1) & (1 << from)) == 0)
                ++from;
            std::copy(level(from + 1), level(from + 1) + width, level(from));
        }
        m_aheadLevel = from - 1;
    }
    for (; m_aheadLevel >= 0; --m_aheadLevel)
    {
        const int32_t k = m_aheadLevel;
        if ((m & (1 << k)) != 0)
        {
            Apply(m_powersOut + k * MatrixValues(states), states, level(k + 1), level(k));
            --m_aheadLevel;
            return;
        }
        std::copy(level(k + 1), level(k + 1) + width, level(k));
    }
    YIIRResponseSum(level(0), states, lanes, m_responsesOut, C, Effect(chunk));
    ++m_aheadChunk;
    m_aheadLevel = Unstarted;
}

void YLinearPhaseFrames::Enter(int32_t chunk)
{
    // A chunk about to be handed out is prepared whatever the work it still needs; it counts
    // against the work allowed ahead.
    while (m_aheadChunk <= chunk)
    {
        EnterStep();
        m_enterCredit -= EnterRate;
    }
}

void YLinearPhaseFrames::EnterAhead(int32_t n, int32_t next)
{
    // Beyond the chunks handed out, a step for every EnterRate samples handed out (at most one
    // step's credit kept over), as far as the ring holds from the chunk handed out next: the
    // long products of the chunks after a group's first come before they are due.
    m_enterCredit = std::min(m_enterCredit, EnterRate) + n;
    while (m_enterCredit >= EnterRate && m_aheadChunk < std::min(K, next + Ring))
    {
        EnterStep();
        m_enterCredit -= EnterRate;
    }
}

void YLinearPhaseFrames::Emit(float* out, int32_t n, const float* window)
{
    // In runs that stay on one side of the fade and, with the boundary's responses, within
    // one chunk; two lanes a vector (the lanes come in pairs).
    const int32_t lanes = m_lanes;
    for (int32_t k = 0; k < n;)
    {
        const int32_t i = m_position + k;
        const int32_t chunk = i / C;
        const int32_t end = std::min(m_position + n, i < F ? F : H);
        const int32_t run = (m_spreadOut ? std::min(end, (chunk + 1) * C) : end) - i;
        const float* const first = m_firstOut.data() + i * lanes;
        const float* const tail = m_tailOut.data() + i * lanes;
        float* const o = out + k * lanes;
        const bool faded = i < F;
        if (m_spreadOut)
            Enter(chunk);
        const double* const effect =
            m_spreadOut ? Effect(chunk) + (i - chunk * C) * lanes : nullptr;
        // Four values a vector: two samples of two lanes or one of four, each sample's weight
        // taken for each of its lanes; a last sample of two lanes on its own.
        const int32_t values = run * lanes;
        int32_t e = 0;
        for (; e + 4 <= values; e += 4)
        {
            __m128 v = _mm_loadu_ps(first + e);
            if (effect != nullptr)
            {
                const __m128d low = _mm_add_pd(_mm_cvtps_pd(v), _mm_loadu_pd(effect + e));
                const __m128d high =
                    _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), _mm_loadu_pd(effect + e + 2));
                v = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            }
            if (faded)
            {
                const int32_t j = i + e / lanes;
                const __m128 w = lanes == 2 ? _mm_unpacklo_ps(Load2(window + j), Load2(window + j))
                                            : _mm_set1_ps(window[j]);
                v = _mm_mul_ps(v, w);
            }
            _mm_storeu_ps(o + e, _mm_add_ps(_mm_loadu_ps(tail + e), v));
        }
        if (e < values)
        {
            __m128 v = Load2(first + e);
            if (effect != nullptr)
                v = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(v), _mm_loadu_pd(effect + e)));
            if (faded)
                v = _mm_mul_ps(v, _mm_set1_ps(window[i + e / lanes]));
            Store2(o + e, _mm_add_ps(Load2(tail + e), v));
        }
        k += run;
    }
    if (m_spreadOut)
        EnterAhead(n, (m_position + n) / C);
}

void YLinearPhaseFrames::Gather(const YEqualizerFilterSet& filters, const float* window,
                                const float* input, int32_t n, bool spread)
{
    std::copy(input, input + n * m_lanes, Block(m_current) + m_position * m_lanes);
    m_position += n;
    Arrive(filters, window, m_position, n, spread);
    if (m_position == H)
    {
        Complete(filters, window);
        m_current ^= 1;
        m_position = 0;
    }
}

void YLinearPhaseFrames::StartSpread(const YEqualizerFilterSet& filters, bool spread)
{
    const int32_t count = filters.linear.count;
    m_frameCount = count;
    std::copy(filters.linearTaps, filters.linearTaps + 5 * count, m_frameTaps);
    SpreadWith(spread ? filters.spreadTables : nullptr, -1);
}

void YLinearPhaseFrames::SpreadWith(YLinearPhaseTables* tables, int32_t own)
{
    // A frame spreads only with the tables of its list, which it uses until it has been handed
    // out.
    LetGo(m_tables);
    m_tables = Use(tables);
    m_ownIn = tables == nullptr ? own : -1;
    m_frameClean = tables != nullptr || own >= 0;
    m_responses = tables != nullptr ? tables->responses.data()
                  : own >= 0        ? m_own[own].responses.get()
                                    : nullptr;
    m_powers = tables != nullptr ? tables->powers.data()
               : own >= 0        ? m_own[own].powers.get()
                                 : nullptr;
    std::fill(m_firstState.begin(), m_firstState.begin() + 2 * m_frameCount * m_lanes, 0.0);
    m_firstArrived = 0;
    m_chunks = 0;
    DropMerges();
    m_catching = false;
    m_credit = 0;
}

int32_t YLinearPhaseFrames::ResponseSteps() const
{
    // The chunk responses four unit states a step.
    return (2 * m_frameCount + MaxLanes - 1) / MaxLanes;
}

int32_t YLinearPhaseFrames::RowSteps() const
{
    return (2 * m_frameCount + PowerRows - 1) / PowerRows;
}

int32_t YLinearPhaseFrames::MakeSteps() const
{
    // Then the transitions PowerRows rows a step.
    return ResponseSteps() + (Levels - 1) * RowSteps();
}

int64_t YLinearPhaseFrames::MakeStepWork(int32_t step) const
{
    const int32_t states = 2 * m_frameCount;
    const int32_t groups = ResponseSteps();
    if (step < groups)
        return ResponseWork * m_frameCount;
    const int32_t first = (step - groups) % RowSteps() * PowerRows;
    int64_t work = 0;
    for (int32_t r = first; r < std::min(first + PowerRows, states); ++r)
        work += RowWork(states, r);
    return work;
}

bool YLinearPhaseFrames::MakesInTime() const
{
    // Ready where a catch-up from the next chunk on would still end before the frame completes.
    if (m_frameCount < 1 || 2 * m_frameCount > MaxStates || !m_own[0].powers)
        return false;
    int64_t work = 0;
    for (int32_t step = 0, steps = MakeSteps(); step < steps; ++step)
        work += MakeStepWork(step);
    const int64_t ready = (work + MakeRate - 1) / MakeRate + MakeFrom + C;
    return ready < H && CatchesUp(static_cast<int32_t>(ready));
}

bool YLinearPhaseFrames::MakeOwnTables(int32_t to)
{
    // By the samples arrived, not by the calls: the tables are ready at the same sample
    // whatever the blocks.
    const int32_t states = 2 * m_frameCount;
    const int32_t groups = ResponseSteps();
    const int32_t steps = MakeSteps();
    double* const responses = m_own[OwnFree()].responses.get();
    double* const powers = m_own[OwnFree()].powers.get();
    const int64_t allowed = static_cast<int64_t>(std::max(0, to - MakeFrom)) * MakeRate;
    while (m_made < steps)
    {
        const int64_t work = MakeStepWork(m_made);
        if (m_madeWork + work > allowed)
            return false;
        if (m_made < groups)
            MakeResponses(m_frameTaps, m_frameCount, m_made * MaxLanes, m_unitStates.data(),
                          responses, powers);
        else
            MakePowerRows(powers, states, 1 + (m_made - groups) / RowSteps(),
                          (m_made - groups) % RowSteps() * PowerRows);
        m_madeWork += work;
        ++m_made;
    }
    return true;
}

void YLinearPhaseFrames::FirstPass(const float* window, int32_t bottom, int32_t top)
{
    WindowFirst(window, Block(m_current ^ 1), m_first.data() + bottom * m_lanes, bottom, top);
    Backwards(m_first.data(), bottom, top, m_frameTaps, m_frameCount, m_firstState.data());
}

void YLinearPhaseFrames::ChunkPass(const float* window, int32_t c)
{
    const int32_t states = 2 * m_frameCount;
    WindowSecond(window, Block(m_current), m_chunk.data(), c * C, (c + 1) * C);
    std::fill(m_chunkState.begin(), m_chunkState.begin() + states * m_lanes, 0.0);
    Backwards(m_chunk.data(), 0, C, m_frameTaps, m_frameCount, m_chunkState.data());
    AddChunkState(c, m_chunkState.data());
}

void YLinearPhaseFrames::CatchUpWork(const float* window, int32_t to)
{
    // The earlier block's pass first, as far as the tail's has come, then the later block's
    // chunks in their order, up to the last complete one.
    while (m_catching)
    {
        if (m_firstArrived < m_arrived)
        {
            const int32_t piece = std::min(CatchUpPiece, m_arrived - m_firstArrived);
            if (m_credit < piece)
                return;
            FirstPass(window, H - m_firstArrived - piece, H - m_firstArrived);
            m_firstArrived += piece;
            m_credit -= piece;
        }
        else if ((m_chunks + 1) * C <= to)
        {
            if (m_credit < C)
                return;
            ChunkPass(window, m_chunks++);
            m_credit -= C;
        }
        else
        {
            m_catching = false; // the arrival's own work goes on from here
            m_credit = 0;
        }
    }
}

bool YLinearPhaseFrames::CatchesUp(int32_t to) const
{
    // The work missed (the earlier block's pass so far and the later block's chunks) and the
    // arrival's own two samples of passes for each sample still to come, against the credit
    // those samples bring, with two chunks to spare.
    const int32_t rest = H - to;
    return (2 + CatchUp) * rest >= ReachOf(to) + to + 2 * rest + 2 * C;
}

void YLinearPhaseFrames::Arrive(const YEqualizerFilterSet& filters, const float* window, int32_t to,
                                int32_t n, bool spreadAllowed)
{
    const int32_t lanes = m_lanes;
    const bool withTables = spreadAllowed && filters.spreadValid && filters.spreadTables != nullptr;
    if (m_arrived == 0)
    {
        // Until the earlier block's passes begin, the frame starts again with each call. Its
        // own tables go on being made while its list stays the same.
        const bool same = m_making && SameList(filters);
        StartSpread(filters, withTables);
        std::fill(m_tailState.begin(), m_tailState.begin() + 2 * m_tailCount * lanes, 0.0);
        if (withTables || !same)
        {
            m_making = !withTables && spreadAllowed && MakesInTime();
            m_made = 0;
            m_madeWork = 0;
        }
    }
    else if (withTables && (!m_frameClean || !SameList(filters)) && CatchesUp(to))
    {
        // A frame that began without tables, or whose list changed, starts its spread work
        // over with the newest list once that has tables, if it can catch up with what it
        // missed before it completes. Else it goes on with the list it has (or takes the whole
        // pass), and the newest list starts with the next frame.
        StartSpread(filters, true);
        m_catching = true;
        m_making = false;
    }
    if (m_making && MakeOwnTables(to))
    {
        // Its own list's tables made, the frame catches up with them where it still can.
        m_making = false;
        if (CatchesUp(to))
        {
            SpreadWith(nullptr, OwnFree());
            m_catching = true;
        }
    }
    // The work goes in whole chunks, so that the passes' filling and draining and the
    // copies around them come once a chunk, however short the host's blocks. The earlier
    // block is whole already, so its passes are placed where nothing else falls: over each
    // two chunks of arrival the second and the third quarters take one chunk each of the
    // earlier block's passes, the last the later block's two chunks, which wait for their
    // samples (the hand-out's effects and the counter's merges come a step at a time over all
    // of them).
    const bool spread = m_frameClean;
    const bool first = spread && !m_catching; // else the catch-up runs the first half's pass
    const int32_t count = m_frameCount;
    const float* const earlier = Block(m_current ^ 1);
    const int32_t reach = ReachOf(to);
    if (reach > m_arrived)
    {
        const bool together =
            !m_tailDone && first && lanes == 2 && m_tailCount == count &&
            std::memcmp(m_tailTaps, m_frameTaps, sizeof(double) * 5 * count) == 0;
        // The earlier block from its end down, as far as it goes: the previous frame's second
        // half (the next tail) and this frame's first half.
        const int32_t top = H - m_arrived;
        const int32_t bottom = H - reach;
        if (!m_tailDone)
            WindowSecond(window, earlier, m_tail.data() + bottom * lanes, bottom, top);
        // The same list over the same samples: both passes side by side in four lanes.
        if (together)
        {
            WindowFirst(window, earlier, m_first.data() + bottom * lanes, bottom, top);
            BackwardsTogether(bottom, top, m_frameTaps, count);
        }
        else if (!m_tailDone)
            Backwards(m_tail.data(), bottom, top, m_tailTaps, m_tailCount, m_tailState.data());
        if (first && !together)
            FirstPass(window, bottom, top);
        if (first)
            m_firstArrived = reach;
        m_arrived = reach;
    }
    if (!spread)
        return;
    if (m_catching)
    {
        // The arrival's own work and the catch-up's share, for the samples that came.
        m_credit += (2 + CatchUp) * n;
        CatchUpWork(window, to);
    }
    if (!m_catching)
        ChunksArrived(window, to);
    MergeAhead(n);
}

void YLinearPhaseFrames::ChunksArrived(const float* window, int32_t to)
{
    // Each chunk of the later block that is complete, on its own; the state it leaves, carried
    // down to the boundary of the halves. Stereo chunks go in twos, side by side in four lanes,
    // from an even chunk on.
    const int32_t lanes = m_lanes;
    const int32_t count = m_frameCount;
    const float* const later = Block(m_current);
    for (;;)
    {
        const int32_t c = m_chunks;
        const int32_t step = lanes == 2 && c % 2 == 0 ? 2 : 1;
        if ((c + step) * C > to)
            break;
        if (step == 1)
        {
            ChunkPass(window, m_chunks++);
            continue;
        }
        WindowSecond(window, later, m_chunk.data(), c * C, (c + step) * C);
        // The two chunks' states side by side in the chunk state, each of two lanes.
        double* const firstState = m_chunkState.data();
        double* const secondState = firstState + 2 * MaxStates;
        std::fill(firstState, firstState + 4 * MaxStates, 0.0);
        YIIRLanesCascadePair(m_chunk.data(), m_chunk.data() + 2 * C, C, m_frameTaps, count,
                             firstState, secondState, BackwardPass, YAudioFilters::DenormalOffset,
                             m_between.data());
        AddChunkState(c, firstState);
        AddChunkState(c + 1, secondState);
        m_chunks += step;
    }
}

void YLinearPhaseFrames::WholePass(const YEqualizerFilterSet& filters, const float* window)
{
    const int32_t lanes = m_lanes;
    const int32_t count = filters.linear.count;
    const float* const earlier = Block(m_current ^ 1);
    const float* const later = Block(m_current);
    // The second half into the next tail, then the first half on from the state it leaves.
    std::fill(m_firstState.begin(), m_firstState.begin() + 2 * count * lanes, 0.0);
    WindowSecond(window, later, m_tail.data(), 0, H);
    Backwards(m_tail.data(), 0, H, filters.linearTaps, count, m_firstState.data());
    WindowFirst(window, earlier, m_firstOut.data(), 0, H);
    Backwards(m_firstOut.data(), 0, H, filters.linearTaps, count, m_firstState.data());
}

void YLinearPhaseFrames::Complete(const YEqualizerFilterSet& filters, const float* window)
{
    // A frame that kept its spread work up completes with its own list; one that has not caught
    // up takes the whole pass with the newest.
    const bool spread = m_frameClean && !m_catching;
    // The tail made during the arrival (or whole at the last completion) is handed out next.
    m_tail.swap(m_tailOut);
    LetGo(m_tablesOut);
    const double* taps = m_frameTaps;
    if (spread)
    {
        m_first.swap(m_firstOut);
        m_statesOut = 2 * m_frameCount;
        std::copy(m_boundary.begin(), m_boundary.begin() + m_statesOut * m_lanes,
                  m_boundaryOut.begin());
        std::swap(m_tables, m_tablesOut);
        m_responsesOut = m_responses;
        m_powersOut = m_powers;
        m_ownOut = m_ownIn;
        m_spreadOut = true;
        m_tailDone = false;
    }
    else
    {
        WholePass(filters, window);
        m_frameCount = filters.linear.count;
        taps = filters.linearTaps;
        m_responsesOut = m_powersOut = nullptr;
        m_ownOut = -1;
        m_spreadOut = false;
        m_tailDone = true;
        ++m_wholePasses;
    }
    // The next frame's second half is this one's: its tail runs with the same sections.
    std::copy(taps, taps + 5 * m_frameCount, m_tailTaps);
    m_tailCount = m_frameCount;
    std::fill(m_boundary.begin(), m_boundary.end(), 0.0);
    StartHandOut();
    DropMerges();
    // The next frame starts at its first arrival.
    m_arrived = 0;
    m_frameCount = -1;
    m_making = false;
    LetGo(m_tables);
    m_responses = m_powers = nullptr;
    m_ownIn = -1;
}
