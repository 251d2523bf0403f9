#include "equalizer/YEqualizerProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <utility>

#include <immintrin.h>

#include "equalizer/YHeldLock.h"
#include "foundation/YMemory.h"
#include "foundation/YRelaxedAtomic.h"
#include "vector/YVecMemory.h"
#include "vector/iir/YIIRLanes.h"

namespace
{

constexpr int32_t Hop = YEqualizerProcessor::FrameSize / YEqualizerProcessor::FFTOverlap;
constexpr int32_t Bins = YEqualizerProcessor::FrameSize / 2;

bool IsFinite(const float* samples, int32_t count)
{
    // Infinity and NaN have every exponent bit set. Independent lanes, so that the loop
    // vectorises.
    constexpr uint32_t Exponent = 0x7f800000u;
    uint32_t lanes[8] = {};
    int32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        for (int32_t k = 0; k < 8; ++k)
        {
            uint32_t bits;
            std::memcpy(&bits, samples + i + k, sizeof bits);
            lanes[k] |= (bits & Exponent) == Exponent ? 1u : 0u;
        }
    }
    for (; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        lanes[0] |= (bits & Exponent) == Exponent ? 1u : 0u;
    }
    uint32_t any = 0;
    for (uint32_t lane : lanes)
        any |= lane;
    return any == 0;
}

// Two channels' n samples into the two lanes of data.
void InterleavePair(const float* a, const float* b, int32_t n, float* data)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_loadu_ps(a + i);
        const __m128 y = _mm_loadu_ps(b + i);
        _mm_storeu_ps(data + 2 * i, _mm_unpacklo_ps(x, y));
        _mm_storeu_ps(data + 2 * i + 4, _mm_unpackhi_ps(x, y));
    }
    for (; i < n; ++i)
    {
        data[2 * i] = a[i];
        data[2 * i + 1] = b[i];
    }
}

// The n samples two delays hand out next, read in place into the lanes of data: in pieces
// that end where either ring wraps.
void InterleaveDue(const YRingDelay& first, const YRingDelay& second, int32_t n, float* data)
{
    const YSampleRing::Due a = first.Next(n);
    const YSampleRing::Due b = second.Next(n);
    const auto at = [](const YSampleRing::Due& due, int32_t i)
    { return i < due.first ? due.head + i : due.tail + (i - due.first); };
    for (int32_t i = 0; i < n;)
    {
        int32_t end = n;
        if (i < a.first)
            end = std::min(end, a.first);
        if (i < b.first)
            end = std::min(end, b.first);
        InterleavePair(at(a, i), at(b, i), end - i, data + 2 * i);
        i = end;
    }
}

// The taps of a list as the lanes run them.
void PackTaps(const YAudioFilters::Filter<double>* sections, int32_t count, double* taps)
{
    for (int32_t s = 0; s < count; ++s, taps += 5)
    {
        taps[0] = sections[s].b0;
        taps[1] = sections[s].b1;
        taps[2] = sections[s].b2;
        taps[3] = sections[s].c1;
        taps[4] = sections[s].c2;
    }
}

// Runs a list forwards over interleaved samples with its persistent states, 1e-15 added
// after each section in float.
void RunForwards(float* data, int32_t n, int32_t lanes, const double* taps, int32_t count,
                 double* states)
{
    YIIRLanesCascade(data, n, lanes, taps, count, states, 0, YAudioFilters::DenormalOffset,
                     nullptr);
}

using SectionTaps = YEqualizerBase::SectionTaps;

// cos w, sin w, cos 2w and sin 2w of w = 2 pi i / N for i = 0 .. N / 2: the same for every
// instance, made once per process.
struct AngleTables
{
    AngleTables() : cosines(Bins + 1), sines(Bins + 1), cosines2(Bins + 1), sines2(Bins + 1)
    {
        for (int32_t i = 0; i <= Bins; ++i)
        {
            const double w = 2.0 * M_PI * i / YEqualizerProcessor::FrameSize;
            cosines[i] = std::cos(w);
            sines[i] = std::sin(w);
            cosines2[i] = std::cos(2.0 * w);
            sines2[i] = std::sin(2.0 * w);
        }
    }
    std::vector<double> cosines, sines, cosines2, sines2;
};

const AngleTables& Angles()
{
    static const AngleTables tables;
    return tables;
}

// |H_a|^2 |H_b|^2 of two sections at one angle, with one division for both.
inline double PairFactor(const SectionTaps a, const SectionTaps b, double c1, double s1, double c2,
                         double s2)
{
    double na, da, nb, db;
    YEqualizerBase::SectionSquaredTerms(a, c1, s1, c2, s2, na, da);
    YEqualizerBase::SectionSquaredTerms(b, c1, s1, c2, s2, nb, db);
    return (na * nb) / (da * db);
}

// The bins whose squared magnitudes are made at a time, on the stack.
constexpr int32_t MagnitudeRun = 512;

// Multiplies the factors of two sections into the squared magnitudes of `count` bins. The taps
// are values and the pointers do not alias, and the loop of a run runs a fixed count, so that
// it vectorises.
template <int32_t Count>
void MultiplyPair(double* __restrict squared, const double* __restrict c1,
                  const double* __restrict s1, const double* __restrict c2,
                  const double* __restrict s2, const SectionTaps a, const SectionTaps b)
{
    for (int32_t i = 0; i < Count; ++i)
        squared[i] *= PairFactor(a, b, c1[i], s1[i], c2[i], s2[i]);
}

} // namespace

YEqualizerProcessor::ChannelProcessor::ChannelProcessor() = default;

YEqualizerProcessor::YEqualizerProcessor()
    : m_fadeWindow(YAudioFFTProcessor::SharedWindow(2 * FadeLength)),
      m_temporary(MaxChannels * Chunk), m_states(MaxChannels * StateCount * 2),
      m_work(MaxChannels * Chunk), m_input(4 * Chunk)
{
    for (std::unique_ptr<ChannelProcessor>& channel : m_channels)
        channel = std::make_unique<ChannelProcessor>();
}

YEqualizerProcessor::~YEqualizerProcessor()
{
    StopTableThread();
}

void YEqualizerProcessor::StartTableThread()
{
    if (m_tableThread.joinable())
        return;
    try
    {
        m_tableThread = std::thread([this] { MakeTablesApart(); });
    }
    catch (const std::system_error&)
    {
        // Without it the tables come from the rebuilds on other threads only.
    }
}

void YEqualizerProcessor::StopTableThread()
{
    if (!m_tableThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_tableMutex);
        m_tableStop = true;
    }
    m_tableStopped.notify_all();
    m_tableRequests.fetch_add(1);
    m_tableRequests.notify_all();
    m_tableThread.join();
}

void YEqualizerProcessor::RequestTables()
{
    // One request at a time: the thread clears the flag before it rebuilds.
    if (!m_tableThread.joinable() || m_tablesRequested.load(std::memory_order_relaxed) ||
        m_tablesRequested.exchange(true))
        return;
    m_tableRequests.fetch_add(1);
    m_tableRequests.notify_one();
}

void YEqualizerProcessor::MakeTablesApart()
{
    uint32_t seen = 0;
    for (;;)
    {
        m_tableRequests.wait(seen);
        // Taken before the stop is looked at: a stop's wake-up that comes after the settling
        // below is then a request not yet seen, and the next wait returns at once to find it.
        seen = m_tableRequests.load();
        {
            // Nothing while the bands keep changing: the tables of a list that changes again
            // within a frame would never be used.
            std::unique_lock<std::mutex> lock(m_tableMutex);
            uint64_t changes;
            do
            {
                changes = BandChanges();
                if (m_tableStopped.wait_for(lock,
                                            std::chrono::milliseconds(TableSettleMilliseconds),
                                            [this] { return m_tableStop; }))
                    return;
            } while (changes != BandChanges());
        }
        m_tablesRequested.store(false);
        RebuildFilters(true, &CompleteApart);
    }
}

void YEqualizerProcessor::CompleteApart(YEqualizerBase& model, YEqualizerFilterSet& set)
{
    static_cast<YEqualizerProcessor&>(model).YEqualizerProcessor::CompleteFilterSet(set);
}

bool YEqualizerProcessor::TakeLatestTables(YEqualizerFilterSet& set)
{
    // Under the rebuild lock, as every change of a set's tables: the two sets share them.
    const YEqualizerFilterSet& latest = LatestFilters();
    const int32_t count = set.linear.count;
    if (&latest == &set || !latest.spreadValid || latest.mode != 1 ||
        latest.linear.count != count ||
        std::memcmp(latest.linearTaps, set.linearTaps, sizeof(double) * 5 * count) != 0)
        return false;
    set.spreadTables = latest.spreadTables;
    set.spreadValid = true;
    return true;
}

bool YEqualizerProcessor::TablesFree(const YLinearPhaseTables& tables,
                                     const YEqualizerFilterSet* except)
{
    // A frame takes only tables its set holds, and no rebuild changes the set of a running
    // block: tables that no set holds and no frame uses stay so while the rebuild lock is held.
    for (int32_t i = 0; i < FilterSetCount; ++i)
    {
        if (&FilterSets()[i] != except && FilterSets()[i].spreadTables == &tables)
            return false;
    }
    return tables.users.load(std::memory_order_acquire) == 0;
}

YLinearPhaseTables* YEqualizerProcessor::TablesToFill(const YEqualizerFilterSet& set)
{
    // Only the table thread may allocate; elsewhere the tables must hold the list already.
    const bool mayAllocate = std::this_thread::get_id() == m_tableThread.get_id();
    const int32_t states = 2 * set.linear.count;
    const auto fits = [&](const YLinearPhaseTables& tables) {
        return TablesFree(tables, &set) &&
               (mayAllocate || YLinearPhaseFrames::Hold(tables, states));
    };
    // The set's own, else those that hold the least.
    const bool own = set.spreadTables != nullptr && fits(*set.spreadTables);
    YLinearPhaseTables* chosen = own ? set.spreadTables : nullptr;
    for (YLinearPhaseTables& tables : m_tables)
    {
        if (!own && fits(tables) &&
            (chosen == nullptr || tables.powers.capacity() < chosen->powers.capacity()))
            chosen = &tables;
    }
    // Free tables that grew for a long list give that memory back.
    if (mayAllocate)
    {
        for (YLinearPhaseTables& tables : m_tables)
        {
            if (&tables != chosen && TablesFree(tables, &set) &&
                YLinearPhaseFrames::Hold(tables, YLinearPhaseFrames::TablesMadeAnywhere + 2))
                YLinearPhaseFrames::Reserve(tables);
        }
    }
    return chosen;
}

void YEqualizerProcessor::ReserveTables(int32_t first, int32_t count)
{
    for (int32_t i = first; i < first + count; ++i)
    {
        if (TablesFree(m_tables[i], nullptr))
            YLinearPhaseFrames::Reserve(m_tables[i]);
    }
}

bool YEqualizerProcessor::SpreadFrames(const YEqualizerFilterSet& filters) const
{
    // The whole pass runs the list over the frame's two blocks; estimated at a nanosecond per
    // section and sample, it is spread where it would take more than a quarter of the time of
    // the host's largest block.
    if (m_largestBlock <= 0)
        return true;
    const double pass = 1e-9 * filters.linear.count * 2.0 * YLinearPhaseFrames::H;
    return pass > 0.25 * m_largestBlock / filters.sampleRate;
}

void YEqualizerProcessor::RequestFilters()
{
    m_filtersDirty = true;
    // The processing thread rebuilds at its next block; any other thread now.
    if (m_processingThread.load() == std::this_thread::get_id())
        return;
    // The set-up stores the mode under the model lock, which this thread does not hold.
    const int32_t current = LoadMode();
    MakeMagnitudeTables(current == 2);
    MakeSpreadTables(current == 1);
    RebuildFilters(true);
}

uint32_t YEqualizerProcessor::TableLockTimeout() const
{
    // The processing thread never waits for a rebuild elsewhere; the tables are then made by
    // the next set-up or rebuild on another thread.
    return m_processingThread.load() == std::this_thread::get_id() ? 0 : YSynchronizer::Infinite;
}

void YEqualizerProcessor::MakeSpreadTables(bool inUse)
{
    if (inUse == m_spreadInUse)
        return;
    YHeldLock rebuilding(RebuildLock(), TableLockTimeout());
    if (!rebuilding)
        return;
    m_spreadInUse = inUse;
    for (int32_t i = 0; i < FilterSetCount; ++i)
    {
        FilterSets()[i].spreadTables = nullptr;
        FilterSets()[i].spreadValid = false;
    }
    if (inUse)
    {
        // Room for a short list's tables in as many as every set and group's frames could hold
        // at once, so that any rebuild finds some without allocating.
        ReserveTables(0, FilterSetCount);
        for (int32_t g = 0; g < MaxChannels / 2; ++g)
        {
            if (!m_linear[g].Empty())
                ReserveTables(FilterSetCount + 2 * g, 2);
        }
        StartTableThread();
        return;
    }
    // Tables the frames still use keep their memory until the mode is set up again.
    for (YLinearPhaseTables& tables : m_tables)
    {
        if (TablesFree(tables, nullptr))
        {
            std::vector<double>().swap(tables.responses);
            std::vector<double>().swap(tables.powers);
        }
    }
}

void YEqualizerProcessor::MakeMagnitudeTables(bool inUse)
{
    // Only while the FFT mode is set up; set-up code. The sets are only read under the
    // rebuild lock and by the processing, which a set-up excludes.
    // The last table is made last: a set-up short of memory on the way tries again.
    if (inUse == !m_magnitudeTables[FilterSetCount - 1].empty())
        return;
    YHeldLock rebuilding(RebuildLock(), TableLockTimeout());
    if (!rebuilding)
        return;
    for (int32_t i = 0; i < FilterSetCount; ++i)
    {
        if (inUse)
            m_magnitudeTables[i].assign(Bins + 1, 1.0f);
        else
            std::vector<float>().swap(m_magnitudeTables[i]);
        FilterSets()[i].magnitudes = inUse ? m_magnitudeTables[i].data() : nullptr;
        FilterSets()[i].magnitudesValid = false;
    }
}

bool YEqualizerProcessor::Usable(int32_t c, int32_t channels) const
{
    return c < channels && m_channels[c]->prepared;
}

void YEqualizerProcessor::ClearChannelStates(int32_t channel)
{
    double* const states = States(channel / m_lanes, 0);
    const int32_t lane = channel % m_lanes;
    for (int32_t i = 0; i < 2 * StateCount; ++i)
        states[i * m_lanes + lane] = 0.0;
}

void YEqualizerProcessor::ReleaseSectionStates(int32_t channel)
{
    if (channel >= 0 && channel < MaxChannels)
    {
        m_channels[channel]->prepared = false;
        ClearChannelStates(channel);
    }
}

void YEqualizerProcessor::ResetChannel(int32_t channel)
{
    if (channel < 0 || channel >= MaxChannels)
        return;
    ChannelProcessor& c = *m_channels[channel];
    ReleaseSectionStates(channel);
    c.prepared = true;
    MakeModeBuffers(channel);
    RestartChannel(channel);
    // The latency is read after a set-up lets its locks go, maybe beside another set-up.
    YRelaxedStore(m_reset, true);
}

void YEqualizerProcessor::MakeModeBuffers(int32_t channel)
{
    ChannelProcessor& c = *m_channels[channel];
    // Each mode's buffers exist while it is set up, from silence.
    if (mode == 2)
    {
        if (!c.fft)
        {
            c.fft = std::make_unique<ChannelProcessor::FFTProcessorType>();
            c.fft->SetOverlap(FFTOverlap);
            c.fft->SetFFTSize(FrameSize);
            c.fft->UpdateWindow();
            c.fft->Reset();
        }
    }
    else
    {
        c.fft.reset();
    }
    const auto delayFor = [](std::unique_ptr<YRingDelay>& delay, bool inUse)
    {
        if (!inUse)
            delay.reset();
        else if (!delay)
        {
            // Lengthened from nothing, a delay holds silence. Kept only once it has its length:
            // one left short by a lack of memory would pass for a ready one at the next set-up.
            auto made = std::make_unique<YRingDelay>();
            made->SetLength(FrameSize);
            delay = std::move(made);
        }
    };
    delayFor(c.inputDelay, mode == 0);
    delayFor(c.dryDelay, mode == 1);
    if (mode == 1)
        SizeLinearPhaseGroup(channel / m_lanes);
}

void YEqualizerProcessor::FreeLinearPhaseGroups()
{
    for (YLinearPhaseFrames& linear : m_linear)
        linear.Free();
}

void YEqualizerProcessor::SizeLinearPhaseGroup(int32_t group)
{
    if (m_linear[group].Lanes() != m_lanes)
        m_linear[group].Size(m_lanes);
    if (m_spreadInUse)
    {
        YHeldLock rebuilding(RebuildLock(), TableLockTimeout());
        if (rebuilding)
            ReserveTables(FilterSetCount + 2 * group, 2);
    }
}

void YEqualizerProcessor::ResetAllChannels(int32_t channelCount)
{
    const int32_t count = std::clamp<int32_t>(channelCount, 0, MaxChannels);
    // Two lanes serve one or two channels, four lanes more; the layout changes only here.
    const int32_t lanes = count <= 2 ? 2 : 4;
    if (lanes != m_lanes)
    {
        // Every group's layout changes: their states and frames start again.
        m_lanes = lanes;
        std::fill(m_states.begin(), m_states.end(), 0.0);
        FreeLinearPhaseGroups();
    }
    else
    {
        // The same layout: the frames start again from a new block, as a fresh processor's. A
        // channel's reset clears only its lane, which keeps the group's place in its block and
        // how the frames under way were being made (spread or whole, at the old rate).
        ClearBlocks();
    }
    for (int32_t i = 0; i < count; ++i)
        ResetChannel(i);
}

void YEqualizerProcessor::ClearBlocks()
{
    for (YLinearPhaseFrames& linear : m_linear)
        linear.Clear();
}

void YEqualizerProcessor::PrepareChannel(int32_t channel)
{
    if (channel < 0 || channel >= MaxChannels)
        return;
    ChannelProcessor& c = *m_channels[channel];
    // The buffers of the mode, made once; a new mode frees the others'.
    if (c.prepared)
        MakeModeBuffers(channel);
    if (modeChanged)
    {
        MakeMagnitudeTables(mode == 2);
        // The frames let their tables go first, so that those give their memory back.
        if (mode != 1)
            FreeLinearPhaseGroups();
        MakeSpreadTables(mode == 1);
    }
    switch (mode)
    {
    case 0:
        if (modeChanged && c.inputDelay)
            c.inputDelay->Clear();
        break;
    case 1:
        if (modeChanged)
        {
            if (c.dryDelay)
                c.dryDelay->Clear();
            ClearBlocks();
        }
        break;
    case 2:
        if (c.fft)
        {
            c.fft->UpdateWindow();
            // Entering the mode must not replay what the processor held from before.
            if (modeChanged)
                c.fft->Reset();
        }
        break;
    default:
        break;
    }
    // A new mode starts every filter from silence.
    if (modeChanged)
        ClearChannelStates(channel);
}

bool YEqualizerProcessor::PublishedFrameTables()
{
    YHeldLock rebuilding(RebuildLock(), YSynchronizer::Infinite);
    return rebuilding && LatestFilters().spreadValid;
}

int32_t YEqualizerProcessor::GetLatency() const
{
    return YRelaxedLoad(m_reset) ? FrameSize : 1024;
}

void YEqualizerProcessor::CompleteFilterSet(YEqualizerFilterSet& set)
{
    // Each mode's taps only: the main list runs as taps in the Normal mode alone.
    if (set.mode == 0)
        PackTaps(set.main.sections, set.main.count, set.mainTaps);
    if (set.mode == 1)
    {
        PackTaps(set.linear.sections, set.linear.count, set.linearTaps);
        const std::thread::id self = std::this_thread::get_id();
        // A long list's tables take milliseconds: they are left to the table thread, which
        // makes them once the bands hold still, so that a host or editor changing such a list
        // from its own thread does not wait for tables that would not be used.
        const bool makeHere = self == m_tableThread.get_id() ||
                              2 * set.linear.count <= YLinearPhaseFrames::TablesMadeAnywhere;
        if (self != m_processingThread.load() && makeHere)
        {
            YLinearPhaseFrames::MakeTables(set, m_spreadInUse ? TablesToFill(set) : nullptr);
        }
        else if (!TakeLatestTables(set))
        {
            set.spreadTables = nullptr;
            set.spreadValid = false;
            if (m_spreadInUse && set.linear.count >= 1)
                RequestTables();
        }
    }
    else
    {
        set.spreadTables = nullptr;
        set.spreadValid = false;
    }
    PackTaps(set.highPass.sections, set.highPass.count, set.highPassTaps);
    PackTaps(set.lowPass.sections, set.lowPass.count, set.lowPassTaps);
    // The table exists while the FFT mode is set up.
    if (set.mode != 2 || set.magnitudes == nullptr)
        return;
    const AngleTables& angles = Angles();
    const auto tapsOf = [&](int32_t s)
    {
        if (s >= set.main.count)
            return SectionTaps{1.0, 0.0, 0.0, 0.0, 0.0};
        return SectionTaps::Of(set.main.sections[s]);
    };
    const double m = set.dryWet;
    float* const table = set.magnitudes;
    // A run of bins at a time through every pair of sections, two sections per pass over the
    // run with one division for both; the Nyquist bin as a run of its own.
    const auto run = [&](auto count, int32_t first)
    {
        constexpr int32_t Count = decltype(count)::value;
        double squared[Count];
        std::fill(squared, squared + Count, 1.0);
        for (int32_t s = 0; s < set.main.count; s += 2)
            MultiplyPair<Count>(squared, angles.cosines.data() + first,
                                angles.sines.data() + first, angles.cosines2.data() + first,
                                angles.sines2.data() + first, tapsOf(s), tapsOf(s + 1));
        for (int32_t i = 0; i < Count; ++i)
            table[first + i] = static_cast<float>(m * std::sqrt(squared[i]) + (1.0 - m));
    };
    static_assert(Bins % MagnitudeRun == 0);
    for (int32_t first = 0; first < Bins; first += MagnitudeRun)
        run(std::integral_constant<int32_t, MagnitudeRun>(), first);
    run(std::integral_constant<int32_t, 1>(), Bins);
    set.magnitudesValid = true;
}

const YEqualizerFilterSet& YEqualizerProcessor::BeginBlock(int32_t count)
{
    // Written only when another thread takes over the processing: the store is a locked
    // operation, which would wait every block for the block's stores before it to drain.
    const std::thread::id self = std::this_thread::get_id();
    if (m_processingThread.load(std::memory_order_relaxed) != self)
        m_processingThread.store(self);
    if (m_filtersDirty.load())
    {
        // The magnitude table is rebuilt on this thread at most once per hop, while one
        // made for the mode and the rate is in use.
        const YEqualizerFilterSet& current = TakePublishedFilters();
        const bool tableInUse =
            current.mode == 2 && current.magnitudesValid && current.sampleRate == sampleRate;
        if (!(mode == 2 && tableInUse && m_samplesSinceRebuild < Hop) && RebuildFilters(false))
            m_samplesSinceRebuild = 0;
    }
    const YEqualizerFilterSet& filters = TakePublishedFilters();
    if (filters.mode != mode || filters.sampleRate != sampleRate)
        m_filtersDirty = true;
    m_samplesSinceRebuild += std::max<int32_t>(count, 0);
    return filters;
}

void YEqualizerProcessor::Interleave(const float* const* sources, int32_t at, int32_t n,
                                     int32_t group, int32_t channels, float* data)
{
    const auto source = [&](int32_t l) -> const float*
    {
        const int32_t c = group * m_lanes + l;
        return Usable(c, channels) && sources[c] != nullptr ? sources[c] + at : nullptr;
    };
    if (m_lanes == 2 && source(0) != nullptr && source(1) != nullptr)
    {
        InterleavePair(source(0), source(1), n, data);
        return;
    }
    for (int32_t l = 0; l < m_lanes; ++l)
    {
        const int32_t c = group * m_lanes + l;
        const float* source =
            Usable(c, channels) && sources[c] != nullptr ? sources[c] + at : nullptr;
        if (source == nullptr)
        {
            for (int32_t i = 0; i < n; ++i)
                data[i * m_lanes + l] = 0.0f;
            continue;
        }
        for (int32_t i = 0; i < n; ++i)
            data[i * m_lanes + l] = source[i];
    }
}

void YEqualizerProcessor::Deinterleave(const float* data, int32_t n, int32_t group,
                                       int32_t channels, float* const* targets, int32_t at)
{
    if (m_lanes == 2 && group * 2 + 1 < channels && targets[group * 2] != nullptr &&
        targets[group * 2 + 1] != nullptr)
    {
        float* const a = targets[group * 2] + at;
        float* const b = targets[group * 2 + 1] + at;
        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const __m128 x = _mm_loadu_ps(data + 2 * i);
            const __m128 y = _mm_loadu_ps(data + 2 * i + 4);
            _mm_storeu_ps(a + i, _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(b + i, _mm_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        for (; i < n; ++i)
        {
            a[i] = data[2 * i];
            b[i] = data[2 * i + 1];
        }
        return;
    }
    for (int32_t l = 0; l < m_lanes; ++l)
    {
        const int32_t c = group * m_lanes + l;
        if (c >= channels || targets[c] == nullptr)
            continue;
        float* const target = targets[c] + at;
        for (int32_t i = 0; i < n; ++i)
            target[i] = data[i * m_lanes + l];
    }
}

void YEqualizerProcessor::RunPassGroups(const YEqualizerFilterSet& filters, float* data, int32_t n,
                                        int32_t group)
{
    if (filters.highPassActive)
        RunForwards(data, n, m_lanes, filters.highPassTaps, filters.highPass.count,
                    States(group, HighPassStates));
    if (filters.lowPassActive)
        RunForwards(data, n, m_lanes, filters.lowPassTaps, filters.lowPass.count,
                    States(group, LowPassStates));
}

void YEqualizerProcessor::ProcessChannels(const YEqualizerFilterSet& filters,
                                          const float* const* inputs, float* const* outputs,
                                          int32_t count, int32_t channels)
{
    if (count < 1)
        return;
    channels = std::clamp<int32_t>(channels, 0, MaxChannels);
    if (filters.mode != mode || mode < 0 || mode > 2)
    {
        for (int32_t c = 0; c < channels; ++c)
        {
            if (outputs[c] != nullptr)
                YVecZero(outputs[c], count);
        }
        return;
    }
    // A channel that is not set up, or given no input, is silent; its lanes hear silence.
    for (int32_t c = 0; c < channels; ++c)
    {
        if (outputs[c] != nullptr && (!m_channels[c]->prepared || inputs[c] == nullptr))
            YVecZero(outputs[c], count);
    }
    switch (mode)
    {
    case 0:
        ProcessNormal(filters, inputs, outputs, count, channels);
        break;
    case 1:
        ProcessLinearPhase(filters, inputs, outputs, count, channels);
        break;
    default:
        ProcessFFT(filters, inputs, outputs, count, channels);
        break;
    }
    for (int32_t c = 0; c < channels; ++c)
    {
        if (outputs[c] == nullptr)
            continue;
        if (!m_channels[c]->prepared || inputs[c] == nullptr)
        {
            YVecZero(outputs[c], count);
            continue;
        }
        // Infinity or NaN would stay in the filter memories for good: restart the channel
        // from silence, keeping its latency, and let no such block out. The Normal mode's
        // delay comes before its sections and passes the samples through unchanged: it keeps
        // the audio that followed, and a bad sample still in it restarts the sections again
        // when it comes out.
        if (!IsFinite(outputs[c], count))
        {
            if (mode == 0)
                ClearChannelStates(c);
            else
                RestartChannel(c);
            YVecZero(outputs[c], count);
        }
    }
}

void YEqualizerProcessor::RestartChannel(int32_t channel)
{
    ChannelProcessor& c = *m_channels[channel];
    ClearChannelStates(channel);
    if (c.fft)
        c.fft->Reset();
    m_linear[channel / m_lanes].ClearLane(channel % m_lanes);
    for (YRingDelay* delay : {c.dryDelay.get(), c.inputDelay.get()})
    {
        if (delay != nullptr)
            delay->Clear();
    }
}

void YEqualizerProcessor::ProcessNormal(const YEqualizerFilterSet& filters,
                                        const float* const* inputs, float* const* outputs,
                                        int32_t count, int32_t channels)
{
    for (int32_t done = 0; done < count;)
    {
        const int32_t n = std::min(count - done, Chunk);
        for (int32_t g = 0; g < Groups(channels); ++g)
        {
            float* const work = Work(g);
            // A delay that hands out the whole chunk, for a channel with an input and an output.
            const auto delayOf = [&](int32_t c) -> YRingDelay*
            {
                YRingDelay* const delay =
                    Usable(c, channels) && inputs[c] != nullptr && outputs[c] != nullptr
                        ? m_channels[c]->inputDelay.get()
                        : nullptr;
                return delay != nullptr && delay->Length() >= n ? delay : nullptr;
            };
            YRingDelay* const pair[2] = {m_lanes == 2 ? delayOf(2 * g) : nullptr,
                                         m_lanes == 2 ? delayOf(2 * g + 1) : nullptr};
            if (pair[0] != nullptr && pair[1] != nullptr)
            {
                // A pair of channels reads its delayed input straight into the lanes, and only
                // then stores the input (which may be the output) in its place.
                InterleaveDue(*pair[0], *pair[1], n, work);
                pair[0]->Feed(inputs[2 * g] + done, n);
                pair[1]->Feed(inputs[2 * g + 1] + done, n);
            }
            else
            {
                // The delayed input goes to the output first (the input may be the output).
                for (int32_t l = 0; l < m_lanes; ++l)
                {
                    const int32_t c = g * m_lanes + l;
                    if (Usable(c, channels) && inputs[c] != nullptr && outputs[c] != nullptr &&
                        m_channels[c]->inputDelay)
                        m_channels[c]->inputDelay->Process(inputs[c] + done, outputs[c] + done, n);
                }
                Interleave(outputs, done, n, g, channels, work);
            }
            if (!filters.bypassSections)
                RunForwards(work, n, m_lanes, filters.mainTaps, filters.main.count, States(g, 0));
            RunPassGroups(filters, work, n, g);
            Deinterleave(work, n, g, channels, outputs, done);
        }
        done += n;
    }
}

void YEqualizerProcessor::ProcessLinearPhase(const YEqualizerFilterSet& filters,
                                             const float* const* inputs, float* const* outputs,
                                             int32_t count, int32_t channels)
{
    const int32_t groups = Groups(channels);
    const float* const window = m_fadeWindow.Coefficients();
    if (window == nullptr)
        return;
    for (int32_t done = 0; done < count;)
    {
        int32_t n = std::min(count - done, Chunk);
        for (int32_t g = 0; g < groups; ++g)
        {
            if (!m_linear[g].Empty())
                n = std::min(n, YLinearPhaseFrames::H - m_linear[g].Position());
        }
        // The chunk's input is taken, dry and interleaved, before any output is written: the
        // input may be the output. Without a dry share the dry path is only fed.
        for (int32_t c = 0; c < channels; ++c)
        {
            if (!Usable(c, channels) || inputs[c] == nullptr || !m_channels[c]->dryDelay)
                continue;
            if (filters.mix < 1.0)
                m_channels[c]->dryDelay->Process(inputs[c] + done, m_temporary.data() + c * Chunk,
                                                 n);
            else
                m_channels[c]->dryDelay->Feed(inputs[c] + done, n);
        }
        for (int32_t g = 0; g < groups; ++g)
        {
            YLinearPhaseFrames& linear = m_linear[g];
            if (linear.Empty())
                continue;
            float* const input = m_input.data();
            Interleave(inputs, done, n, g, channels, input);
            // The output: the frame being handed out, run forwards as it goes.
            float* const work = Work(g);
            linear.Emit(work, n, window);
            linear.Forwards(work, n, filters.linearTaps, filters.linear.count, States(g, 0));
            if (filters.mix < 1.0)
            {
                const float m = static_cast<float>(filters.mix);
                for (int32_t l = 0; l < m_lanes; ++l)
                {
                    const int32_t c = g * m_lanes + l;
                    if (!Usable(c, channels) || inputs[c] == nullptr)
                        continue;
                    const float* const dry = m_temporary.data() + c * Chunk;
                    for (int32_t i = 0; i < n; ++i)
                        work[i * m_lanes + l] = work[i * m_lanes + l] * m + dry[i] * (1.0f - m);
                }
            }
            RunPassGroups(filters, work, n, g);
            Deinterleave(work, n, g, channels, outputs, done);
            linear.Gather(filters, window, input, n, SpreadFrames(filters));
        }
        done += n;
    }
}

namespace
{
// Whether the count samples at a and at b share any; a null buffer shares none.
bool Overlap(const float* a, const float* b, int32_t count)
{
    const auto at = reinterpret_cast<uintptr_t>(a);
    const auto bt = reinterpret_cast<uintptr_t>(b);
    const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(float);
    return a != nullptr && b != nullptr && at < bt + bytes && bt < at + bytes;
}

// Whether no channel's output shares a sample with another channel's input or output.
bool WritesApart(const float* const* inputs, const float* const* outputs, int32_t count,
                 int32_t channels)
{
    for (int32_t c = 0; c < channels; ++c)
    {
        for (int32_t other = 0; other < channels; ++other)
        {
            if (other != c && (Overlap(outputs[c], outputs[other], count) ||
                               Overlap(outputs[c], inputs[other], count)))
                return false;
        }
    }
    return true;
}
} // namespace

void YEqualizerProcessor::ProcessFFT(const YEqualizerFilterSet& filters, const float* const* inputs,
                                     float* const* outputs, int32_t count, int32_t channels)
{
    // A frame's inverse runs a call after its forward transform. The channels whose inverses
    // wait go last to first, so that the spectrum and tables the last forward left in the
    // cache are read before the others push them out; only where no channel writes a buffer
    // another one reads or writes, since there the order decides what the buffer holds.
    const bool waiting = channels > 0 && m_channels[0]->fft &&
                         m_channels[0]->fft->InversePending() &&
                         WritesApart(inputs, outputs, count, channels);
    for (int32_t i = 0; i < channels; ++i)
    {
        const int32_t c = waiting ? channels - 1 - i : i;
        if (!Usable(c, channels) || inputs[c] == nullptr || outputs[c] == nullptr ||
            !m_channels[c]->fft)
            continue;
        ChannelProcessor& channel = *m_channels[c];
        channel.fft->magnitudes = filters.magnitudesValid ? filters.magnitudes : nullptr;
        channel.fft->Process(outputs[c], inputs[c], count);
        channel.fft->magnitudes = nullptr;
    }
    if (!filters.highPassActive && !filters.lowPassActive)
        return;
    for (int32_t done = 0; done < count;)
    {
        const int32_t n = std::min(count - done, Chunk);
        for (int32_t g = 0; g < Groups(channels); ++g)
        {
            float* const work = Work(g);
            Interleave(outputs, done, n, g, channels, work);
            RunPassGroups(filters, work, n, g);
            Deinterleave(work, n, g, channels, outputs, done);
        }
        done += n;
    }
}

void YEqualizerProcessor::ReserveBlockSize(int32_t count)
{
    // The blocks are processed in chunks of fixed buffers: nothing grows with the block size.
    // The host's largest block tells whether a Linear-phase frame's whole pass fits in one
    // (SpreadFrames).
    m_largestBlock = count;
}
