#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YObject.h"

// Block processing whose processed form is longer than the block: each block of count
// samples is laid into a work block of count + T samples (T = PreLength + PostLength) with
// L1 = PreLength samples before it and L2 = PostLength after it, ProcessBlock works on the
// whole work block in place, and the T samples that spill past the block are carried over
// into the next block's output. Four flags choose the scheme:
//   PadPre   the pre part holds zeros (clear: the input that preceded the block)
//   PadPost  L2 zeros follow the block (clear: the history is L2 samples longer)
//   AddPre   the first L1 outputs are the carried-over tail plus the fresh result
//            (clear: the tail alone)
//   AddPost  the next L2 outputs are the carried-over tail plus the fresh result
//            (clear: the fresh result alone)
// With a block left unchanged, all four set is overlap-add of zero-padded blocks (output =
// input delayed by L1) and all four clear is overlap-save (delayed by L1 + L2). The
// equalizer's linear-phase mode uses AddPre set and the other three clear, with PostLength
// 0; there PadPost and AddPost make no difference, so the older reading of that
// configuration (only PadPre clear) behaves the same.
//
// Set-up (the setters) sizes the carried-over tail and the history; the work block grows in
// Process to the largest block seen and never shrinks, so Process allocates only for a
// block longer than any before (or after FreeBuffers).
class YAudioOverlapAdd : public YObject
{
public:
    // Both lengths 0, all four flags set.
    YAudioOverlapAdd() = default;
    ~YAudioOverlapAdd() override = default;
    YAudioOverlapAdd(const YAudioOverlapAdd&) = delete;
    YAudioOverlapAdd& operator=(const YAudioOverlapAdd&) = delete;

    // Processes the work block (the block's count + T samples) in place.
    virtual void ProcessBlock(float* block, int32_t length) = 0;

    // Processes one block of count samples. A block shorter than T is answered with count
    // zeros and leaves the state untouched. The output may be the input buffer: the input is
    // copied into the work block and the history saved before any output is written.
    void Process(float* output, const float* input, int32_t count);

    // Returns the stream to silence, keeping the buffers' sizes.
    void ClearBuffers();
    // Frees the buffers; the next Process sizes them again.
    void FreeBuffers();

    // Lengths below 0 are ignored. A change of T restarts the carried-over tail from
    // silence and a change of the history length the history.
    int32_t PreLength() const noexcept { return m_preLength; }
    void SetPreLength(int32_t length);
    int32_t PostLength() const noexcept { return m_postLength; }
    void SetPostLength(int32_t length);
    bool PadPre() const noexcept { return m_padPre; }
    void SetPadPre(bool on);
    bool PadPost() const noexcept { return m_padPost; }
    void SetPadPost(bool on);
    bool AddPre() const noexcept { return m_addPre; }
    void SetAddPre(bool on) noexcept { m_addPre = on; }
    bool AddPost() const noexcept { return m_addPost; }
    void SetAddPost(bool on) noexcept { m_addPost = on; }

    // The input samples kept from the previous block: (L1 unless PadPre) + (L2 unless
    // PadPost).
    int32_t HistoryLength() const noexcept;
    const YList<float>& Tail() const noexcept { return m_tail; }
    const YList<float>& Work() const noexcept { return m_work; }
    const YList<float>& History() const noexcept { return m_history; }

private:
    void SizeCarriedOver();

    YList<float> m_tail;
    YList<float> m_work;
    YList<float> m_history;
    int32_t m_preLength = 0;
    int32_t m_postLength = 0;
    bool m_padPre = true;
    bool m_padPost = true;
    bool m_addPre = true;
    bool m_addPost = true;
};
