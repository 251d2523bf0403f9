/*
 * Process lays history or zeros around the new block, lets ProcessBlock change the whole work
 * block, then combines its start with the tail of the previous call and keeps its last T samples
 * as the next tail. The setters and Process share one sizing step, which leaves buffers of the
 * right length alone, so a stream continues unless a length it depends on changes.
 */
#include "dsp/spectral/YAudioOverlapAdd.h"

#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"

namespace
{

// Makes the list exactly count zeros unless it already holds count samples.
void SizeAsZeros(YList<float>& list, int32_t count)
{
    if (list.Count() != count)
    {
        // Freeing first drops the old samples, so a changed length starts from silence.
        list.FreeStorage();
        list.SetCount(count);
    }
}

} // namespace

int32_t YAudioOverlapAdd::HistoryLength() const noexcept
{
    return (m_padPre ? 0 : m_preLength) + (m_padPost ? 0 : m_postLength);
}

void YAudioOverlapAdd::SizeCarriedOver()
{
    SizeAsZeros(m_tail, m_preLength + m_postLength);
    SizeAsZeros(m_history, HistoryLength());
}

void YAudioOverlapAdd::SetPreLength(int32_t length)
{
    if (length >= 0)
    {
        m_preLength = length;
        SizeCarriedOver();
    }
}

void YAudioOverlapAdd::SetPostLength(int32_t length)
{
    if (length >= 0)
    {
        m_postLength = length;
        SizeCarriedOver();
    }
}

void YAudioOverlapAdd::SetPadPre(bool on)
{
    m_padPre = on;
    // T does not depend on the padding flags, so only the history can restart here; the tail
    // carries on.
    SizeCarriedOver();
}

void YAudioOverlapAdd::SetPadPost(bool on)
{
    m_padPost = on;
    SizeCarriedOver();
}

void YAudioOverlapAdd::ClearBuffers()
{
    YVecZero(m_tail.Items(), m_tail.Count());
    YVecZero(m_work.Items(), m_work.Count());
    YVecZero(m_history.Items(), m_history.Count());
}

void YAudioOverlapAdd::FreeBuffers()
{
    m_tail.FreeStorage();
    m_work.FreeStorage();
    m_history.FreeStorage();
}

void YAudioOverlapAdd::Process(float* output, const float* input, int32_t count)
{
    const int32_t pre = m_preLength;
    const int32_t post = m_postLength;
    const int32_t total = pre + post;
    // From T samples up, the new history comes from this input alone and the T outputs that
    // involve the tail fit in the block.
    if (count < 1 || count < total)
    {
        YVecZero(output, count);
        return;
    }
    SizeCarriedOver();
    if (m_work.Count() < count + total)
    {
        m_work.SetCount(count + total);
    }
    // Taken after the sizing above, which may reallocate; ProcessBlock must therefore not resize
    // or free these buffers.
    const int32_t historyLength = m_history.Count();
    float* const history = m_history.Items();
    float* const tail = m_tail.Items();
    float* const work = m_work.Items();

    if (m_padPre)
    {
        YVecZero(work, pre);
        if (!m_padPost)
        {
            // Here the history is L2 long and sits between the zeros and the block.
            YVecCopy(history, work + pre, historyLength);
        }
        YVecCopy(input, work + pre + historyLength, count);
    }
    else
    {
        YVecCopy(history, work, historyLength);
        YVecCopy(input, work + historyLength, count);
    }
    if (m_padPost)
    {
        YVecZero(work + pre + count, post);
    }

    ProcessBlock(work, count + total);

    // The unprocessed input, saved before an in-place output overwrites it.
    YVecCopy(input + count - historyLength, history, historyLength);

    if (m_addPre)
    {
        YVecAdd(tail, work, output, pre);
    }
    else
    {
        YVecCopy(tail, output, pre);
    }
    if (m_addPost)
    {
        YVecAdd(tail + pre, work + pre, output + pre, post);
    }
    else
    {
        YVecCopy(work + pre, output + pre, post);
    }
    // With L1 2, L2 1 and count 8, outputs 3 to 7 come straight from work, and work 8 to 10 become
    // the tail, replaced only after its old samples were used.
    YVecCopy(work + total, output + total, count - total);
    YVecCopy(work + count, tail, total);
}
