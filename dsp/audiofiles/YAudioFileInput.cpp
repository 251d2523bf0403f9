/*
 * Range checks for header numbers and 64-bit reads and size queries on a stream, so that a loader
 * can refuse a file before it allocates.
 */
#include "dsp/audiofiles/YAudioFileInput.h"

#include <algorithm>
#include <cmath>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "foundation/YStream.h"
#include "foundation/YTranslate.h"

void YCheckAudioChannels(int32_t channels)
{
    if (channels < 1 || channels > YAudioData::MaxChannels)
        YThrowInvalidFileContents("Invalid channel count.");
}

void YCheckAudioSampleRate(double sampleRate)
{
    // NaN fails every comparison, so without the isfinite test it would pass both range checks.
    if (!std::isfinite(sampleRate) || sampleRate < 1.0 || sampleRate > 2147483647.0)
        YThrowInvalidFileContents("Invalid sample rate.");
}

int64_t YReadAudioBytes(YStream& stream, void* buffer, int64_t count)
{
    constexpr int64_t Piece = 1 << 30;
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count)
    {
        // Read takes a 32-bit count, so 3 GiB needs at least three calls; a short read only
        // continues the loop.
        int32_t got = stream.Read(p + done, static_cast<int32_t>(std::min(count - done, Piece)));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int64_t YRemainingAudioBytes(YStream& stream)
{
    return std::max<int64_t>(stream.GetSize() - stream.GetPosition(), 0);
}
