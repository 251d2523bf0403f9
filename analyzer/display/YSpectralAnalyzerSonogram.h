#pragma once

#include <atomic>
#include <cstdint>

#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YSynchronizer.h"
#include "gui/images/YBitmap.h"

// The sonogram: the history of one channel analysis as rows of pixels, the newest at the
// bottom of the plot area, x the display points and colour the level. The analysis hands
// it every block (OnBlock, on the audio thread); the block's spectrum waits in a pool
// buffer until the next paint moves it into the ring of rows and renders its row into a
// bitmap one pixel high. The history is as long as the plot area is high; a change of the
// plot area's size, the zoom, the display settings, the floor or the colour map renders it
// again from the stored spectra.
//
// Threads. The ring, the row bitmaps, head and rendered belong to the GUI thread (Paint,
// RenderAll, ClearRows); the pool and the queued count to the holder of the queue lock.
// OnBlock only tries that lock once, allocates nothing and reads the block through the
// engine's block read-out; a block it cannot queue (a missed lock, a full pool) is dropped
// and counted. The pool is made on the GUI thread with the first rows. RequestClearRows may
// come from any thread: the next paint clears before anything else.
template <typename T, int32_t Points>
class YSpectralAnalyzerGraphsT<T, Points>::GraphSonogramBase : public GraphBaseWithRelease,
                                                               public Engine::Listener
{
public:
    // The most blocks that wait for a paint; more are dropped.
    static constexpr int32_t PoolSize = 256;

    // One spectrum of Points values, as the analysis delivered it.
    struct Row
    {
        float values[Points];
    };

    GraphSonogramBase();
    // Leaves the channel analyses first, so that no block reaches what is freed.
    ~GraphSonogramBase() override;

    // Audio thread: queues the block's spectrum, or drops and counts it.
    void OnBlock(ChannelAnalysis& analysis) override;

    // GUI thread: moves the queued spectra into the ring, renders the new rows, renders all
    // of them when needed, and draws them.
    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    // The ring entry through the source's prefilter and the display settings into its
    // bitmap, the plot area's width by one pixel.
    void RenderRow(const YGraphEditor& editor, int32_t row);
    // Gives ring and bitmaps the plot area's height (both row positions back to 0 when it
    // changed; the spectra that stay are kept) and renders every row.
    void RenderAll(const YGraphEditor& editor);
    // GUI thread: drops the whole history and the pool; blocks are ignored until the next
    // paint builds the rows again.
    void ClearRows();
    // Any thread: the next paint clears the rows before anything else.
    void RequestClearRows() noexcept;

    // The sonogram holds no release and is not normalised; it takes the display-point
    // frequencies of the channel it follows, by which its rows are drawn on the axis.
    float Update() override
    {
        if (this->source != nullptr)
            this->source->CopyDisplayFrequencies(this->source->GetChannelAnalysis(0),
                                                 this->frequencies);
        return 0.0f;
    }
    void Normalize() override {}

    int32_t GetRowCount() const noexcept { return m_bitmaps.Count(); }
    const YList<Row, 2>& GetRing() const noexcept { return m_ring; }
    const YList<YBitmap, 2>& GetRowBitmaps() const noexcept { return m_bitmaps; }
    int32_t GetHead() const noexcept { return m_head; }
    int32_t GetRendered() const noexcept { return m_rendered; }
    // Blocks dropped since construction because the lock was missed or the pool was full.
    int64_t GetDroppedBlocks() const noexcept { return m_dropped.load(Relaxed); }
    // The queue lock, for tests of contention.
    YSynchronizer& GetQueueLock() noexcept { return m_queueLock; }

    // Draw in the graph's own colour with the level as alpha instead of the colour map.
    bool monochrome = false;
    // When set, levels are raised to the power contrast x 8 + 1 (not owned).
    const double* contrast = nullptr;
    // Held while rows are put through the display settings (not owned; null locks nothing).
    YSynchronizer* displayLock = nullptr;

private:
    static constexpr std::memory_order Relaxed = std::memory_order_relaxed;

    // The display settings a full render depends on.
    struct Cache
    {
        double slope = 0.0;
        double gain = 0.0;
        int32_t halfWidth = 0;
        double x0 = 0.0;
        double x1 = 0.0;
        double floor = 0.0;
        // The plot area's width: rows of another width would place the history's
        // frequencies where the axis no longer has them.
        int32_t width = 0;
        YColor map[5];
    };

    void CurrentSettings(const YGraphEditor& editor, Cache& current) const;
    bool SettingsDiffer(const Cache& current) const noexcept;
    // Moves the queued spectra into the ring; returns how many were queued.
    int32_t TakeQueued();
    void ResizeRows(int32_t rows);
    void PublishRowCount();

    YList<Row, 2> m_ring;
    YList<YBitmap, 2> m_bitmaps;
    int32_t m_head = 0;
    int32_t m_rendered = 0;

    YLock m_queueLock;
    YList<Row, 2> m_pool;
    int32_t m_queued = 0;
    // The row count as OnBlock may read it: 0 while there are no rows or a clear waits.
    std::atomic<int32_t> m_rowsForBlocks{0};
    std::atomic<int64_t> m_dropped{0};
    std::atomic<bool> m_clearRequested{false};

    Cache m_cache;
};

// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
