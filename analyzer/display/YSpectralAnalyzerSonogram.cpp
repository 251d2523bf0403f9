/*
 * Turns the spectra of one analysed channel into a scrolling picture with the oldest row on top.
 * OnBlock writes into pool buffers; Paint has TakeQueued swap them into the ring, renders the new
 * rows into bitmaps and blits them. m_rowsForBlocks is the gate between the two threads:
 * PublishRowCount opens it once a pool is in place, ClearRows and RequestClearRows close it. Ring
 * and bitmaps share one index and must keep equal lengths; m_head marks the oldest row, m_rendered
 * the next one to render.
 */
#include "analyzer/display/YSpectralAnalyzerSonogram.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/YRectangle.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YRenderer.h"
#include "gui/graphs/YGraphEditor.h"

namespace
{
// Settings of a full render count as unchanged within this.
constexpr double SettingTolerance = 1e-50;
} // namespace

template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::GraphSonogramBase()
{
    // The colour bar belongs to the curves.
    this->colorBar = false;
}

// The call has to be made in this destructor: members are destroyed as soon as its body ends, so
// leaving from a base class destructor would come after the pool and the lock are gone.
template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::~GraphSonogramBase()
{
    // Once out of the analyses' lists (each removal waits for a running block), no block
    // reaches the pool or the queue lock.
    this->LeaveAnalyses();
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::OnBlock(ChannelAnalysis& analysis)
{
    if (m_rowsForBlocks.load(std::memory_order_acquire) <= 0)
        return;
    // Never wait on the audio thread: a paint moving rows or a clear holds the lock briefly,
    // and a block that misses it is dropped.
    if (m_queueLock.Acquire(0) != 0)
    {
        m_dropped.fetch_add(1, Relaxed);
        return;
    }
    // Asked again under the lock, because ClearRows may have closed the gate and taken the pool
    // since the first test. Blocks that arrive while there are no rows are ignored, not counted as
    // dropped.
    if (m_rowsForBlocks.load(Relaxed) > 0)
    {
        if (m_queued < m_pool.Count())
        {
            this->GetBlockValues(analysis, m_pool[m_queued]->values);
            ++m_queued;
        }
        else
        {
            m_dropped.fetch_add(1, Relaxed);
        }
    }
    m_queueLock.Release();
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::TakeQueued()
{
    YSynchronizerLocker queue(m_queueLock);
    const int32_t rows = m_ring.Count();
    const int32_t queued = m_queued;
    if (rows > 0)
    {
        // Oldest first; buffers trade places with the ring entries they replace, so
        // nothing is copied or allocated under the lock.
        for (int32_t i = 0; i < queued; ++i)
        {
            m_head = m_head + 1 == rows ? 0 : m_head + 1;
            // The new spectrum goes where the head just was, over the oldest row. With 4 rows and
            // m_head at 3, the head wraps to 0 and the swap hits (0 - 1 + 4) % 4 = 3; the old
            // spectrum's buffer is then free for the pool.
            std::swap(m_pool[i], m_ring[(m_head - 1 + rows) % rows]);
        }
    }
    m_queued = 0;
    return rows > 0 ? queued : 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::CurrentSettings(const YGraphEditor& editor,
                                                                        Cache& current) const
{
    current.slope = this->GetSlope();
    current.gain = this->GetGain();
    current.halfWidth = this->kernel != nullptr ? this->kernel->GetHalfWidth() : 0;
    const double* window = editor.GetVisibleWindow();
    current.x0 = window[0];
    current.x1 = window[1];
    const YRectangle& plot = editor.GetPlotArea();
    current.width = plot.right - plot.left + 1;
    current.floor =
        this->source != nullptr ? this->source->GetDisplayFloor() : DisplayValues::DefaultFloor;
    // In monochrome all five entries hold the graph's own colour, so a new ownColor is noticed by
    // SettingsDiffer through the map, without a field of its own.
    if (monochrome || this->source == nullptr)
        std::fill(current.map, current.map + 5, this->ownColor);
    else
        std::copy(this->source->GetSettings().scaleColors,
                  this->source->GetSettings().scaleColors + 5, current.map);
}

template <typename T, int32_t P>
bool YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::SettingsDiffer(
    const Cache& current) const noexcept
{
    // The negated test makes NaN count as a change, and so does the difference of two equal
    // infinities, which is NaN as well.
    const auto differ = [](double a, double b) { return !(std::abs(a - b) <= SettingTolerance); };
    if (!std::equal(current.map, current.map + 5, m_cache.map))
        return true;
    return differ(current.slope, m_cache.slope) || differ(current.gain, m_cache.gain) ||
           current.halfWidth != m_cache.halfWidth || current.width != m_cache.width ||
           differ(current.x0, m_cache.x0) ||
           differ(current.x1, m_cache.x1) || differ(current.floor, m_cache.floor);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    // The exchange takes each request once. ClearRows leaves no rows, so with a plot at least one
    // pixel high the height test below forces a full render, which builds ring and pool again in
    // this same paint.
    if (m_clearRequested.exchange(false))
        ClearRows();
    // Kept from before TakeQueued, since the new head alone cannot tell no new rows from a whole
    // turn. With 100 rows, head and rendered both at 10 and 100 spectra moved, the head is back at
    // 10 although every row is new.
    const int32_t headBefore = m_head;
    const int32_t moved = TakeQueued();
    const YRectangle& plot = editor.GetPlotArea();
    const int32_t height = plot.bottom - plot.top + 1;
    Cache current;
    CurrentSettings(editor, current);
    const bool full = GetRowCount() != height || SettingsDiffer(current);
    {
        YSynchronizerLocker display(displayLock);
        if (full)
        {
            // Stored before rendering, because RenderRow takes its colours from m_cache.map.
            m_cache = current;
            RenderAll(editor);
        }
        else if (const int32_t rows = GetRowCount(); rows > 0)
        {
            // More new rows than the ring holds wrap past the rendered position: every row
            // is new then.
            const int32_t unrendered = (headBefore - m_rendered + rows) % rows + moved;
            if (unrendered >= rows)
            {
                for (int32_t r = 0; r < rows; ++r)
                    RenderRow(editor, r);
                m_rendered = m_head;
            }
            while (m_rendered != m_head)
            {
                RenderRow(editor, m_rendered);
                m_rendered = (m_rendered + 1) % rows;
            }
        }
    }
    // Without height there is nothing to draw, and the modulo below would divide by 0.
    if (height < 1 || GetRowCount() != height)
        return;
    const auto alpha = static_cast<uint8_t>(std::clamp(this->opacity, 0.0f, 1.0f) * 255.0f);
    // The row at head, the oldest, on top; the newest at the bottom.
    const int32_t k = m_head % height;
    for (int32_t i = 0; i < height; ++i)
    {
        YBitmap* row = m_bitmaps[(k + i) % height];
        if (row->IsEmpty())
            continue;
        const int32_t y = plot.top + i;
        drawer.BitBlt(
            YRectangle{plot.left, y, plot.left + row->GetWidth() - 1, y + row->GetHeight() - 1},
            row, YPoint{0, 0}, alpha, YColorOp::Alphablend);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::RenderRow(const YGraphEditor& editor,
                                                                  int32_t r)
{
    const YRectangle& plot = editor.GetPlotArea();
    YBitmap& bitmap = *m_bitmaps[r];
    const int32_t width = plot.right - plot.left + 1;
    bitmap.Create(YSize{width, 1}, false);
    if (width < 1)
        return;
    // this->values is scratch space here: the prefilter and Apply change the copy, and the stored
    // spectrum stays as delivered, so a later full render can start from it with other settings.
    std::copy(m_ring[r]->values, m_ring[r]->values + P, this->values);
    if (this->source != nullptr)
        this->source->ApplyPrefilter(this->values);
    this->Apply(this->values);
    if (!this->PrepareLevels(editor))
        return;
    const double* window = editor.GetVisibleWindow();
    const double x0 = window[0], x1 = window[1];
    YColor* pixels = bitmap.GetPixels();
    const YColor own = this->ownColor;
    for (int32_t c = 0; c < width; ++c)
    {
        // Spreads the columns so that the last one lands on x1. With a plot from 0 to 100 and a
        // window from 0 to 1, column 50 reads 0.5. A plot one pixel wide has no distance to divide
        // by and takes x0.
        const double xf =
            plot.right == plot.left ? x0 : c * (x1 - x0) / (plot.right - plot.left) + x0;
        double v = this->LevelAt(xf);
        if (contrast != nullptr)
            v = std::pow(v, *contrast * 8.0 + 1.0);
        if (monochrome)
        {
            const double scaled = v * 255.0;
            // Limited before the cast, since converting a double outside the integer's range is
            // undefined; NaN fails both tests and gives 0. Scaling by alpha + 1 with a shift of 8
            // keeps full values whole: level 255 gives 255 at alpha 255 and 128 at alpha 128.
            const int32_t a =
                scaled >= 255.0 ? 255 : (scaled > 0.0 ? static_cast<int32_t>(scaled) : 0);
            pixels[c] = YColor{own.blue, own.green, own.red,
                               static_cast<uint8_t>((a * (own.alpha + 1)) >> 8)};
        }
        else
        {
            pixels[c] = GraphBaseWithRelease::MapColor(m_cache.map, v);
        }
    }
    // What the drawers made of the old pixels (a premultiplied copy) goes.
    YStyle* style = editor.GetStyle();
    if (auto* renderer =
            style != nullptr ? dynamic_cast<YRenderer_YBitmap*>(style->GetRenderer()) : nullptr)
        renderer->UpdateBitmap(&bitmap);
    else
        YDrawerToYBitmap::UpdateBitmap(&bitmap);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::ResizeRows(int32_t rows)
{
    rows = std::max(rows, 0);
    m_head = 0;
    m_rendered = 0;
    while (m_bitmaps.Count() < rows)
    {
        auto spectrum = std::make_unique<Row>();
        std::fill(spectrum->values, spectrum->values + P, 0.0f);
        auto bitmap = std::make_unique<YBitmap>();
        m_ring.Add(spectrum.get());
        spectrum.release();
        try
        {
            m_bitmaps.Add(bitmap.get());
            bitmap.release();
        }
        catch (...)
        {
            // Takes back the ring entry just added, so that both lists have the same length again
            // when the exception leaves.
            m_ring.RemoveAt(m_ring.Count() - 1);
            throw;
        }
    }
    if (m_bitmaps.Count() > rows)
    {
        for (int32_t i = rows; i < m_bitmaps.Count(); ++i)
        {
            delete m_ring[i];
            delete m_bitmaps[i];
        }
        m_ring.SetCount(rows);
        m_bitmaps.SetCount(rows);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::PublishRowCount()
{
    const int32_t rows = GetRowCount();
    YList<Row, 2> pool;
    if (rows > 0 && m_pool.IsEmpty())
    {
        // Made here, on the GUI thread, outside the lock; only handed over under it.
        // Left unset: a block fills its buffer whole before a paint reads it.
        for (int32_t i = 0; i < PoolSize; ++i)
        {
            std::unique_ptr<Row> buffer(new Row);
            pool.Add(buffer.get());
            buffer.release();
        }
    }
    YSynchronizerLocker queue(m_queueLock);
    if (!pool.IsEmpty())
        m_pool.TakeOver(pool);
    if (rows == 0)
        m_queued = 0;
    // Stored last and with release, so that a block which sees a positive count finds the pool in
    // place.
    m_rowsForBlocks.store(rows, std::memory_order_release);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::RenderAll(const YGraphEditor& editor)
{
    const YRectangle& plot = editor.GetPlotArea();
    const int32_t height = plot.bottom - plot.top + 1;
    if (GetRowCount() != height)
    {
        ResizeRows(height);
        PublishRowCount();
    }
    for (int32_t r = 0; r < GetRowCount(); ++r)
        RenderRow(editor, r);
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::ClearRows()
{
    YList<Row, 2> pool;
    {
        YSynchronizerLocker queue(m_queueLock);
        // Closing the gate and taking the pool under one lock ensures that no block is still
        // writing into a buffer about to be freed.
        m_rowsForBlocks.store(0, std::memory_order_release);
        m_queued = 0;
        pool.TakeOver(m_pool);
    }
    // Freed outside the lock, which a block may be trying meanwhile.
    pool.Clear();
    m_ring.Clear();
    m_bitmaps.Clear();
    m_head = 0;
    m_rendered = 0;
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::GraphSonogramBase::RequestClearRows() noexcept
{
    // Should a paint in progress publish its row count after the store below, the flag remains set
    // and the next paint still clears.
    m_clearRequested.store(true);
    // Blocks are ignored from now on; the paint that clears builds the rows again.
    m_rowsForBlocks.store(0, std::memory_order_release);
}

// The member bodies exist only in this source file, so any other value type or point count needs
// its own instantiation here.
template class YSpectralAnalyzerGraphsT<float, 1024>::GraphSonogramBase;
