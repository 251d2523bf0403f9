/*
 * Carries libpng's reads, writes and flushes to a stream. Each callback runs its stream work
 * through Guarded, which finds the stream by libpng's I/O pointer and stores a thrown exception
 * beside it before raising the libpng error.
 */
#include "gui/images/YPNGStreamCallbacks.h"

#include <algorithm>
#include <cstdint>

#include "foundation/YStream.h"

namespace
{
YPNGStreamIO& IO(png_structp png)
{
    // The cast checks nothing: the I/O pointer must have been set to a YPNGStreamIO.
    return *static_cast<YPNGStreamIO*>(png_get_io_ptr(png));
}

// Runs the stream operation; an exception is kept, and becomes a libpng
// error once the handler is left (jumping out of a handler would skip the
// exception's own clean-up).
template <typename Operation> void Guarded(png_structp png, Operation&& operation)
{
    YPNGStreamIO& io = IO(png);
    bool failed = false;
    try
    {
        operation(*io.stream);
    }
    catch (...)
    {
        io.error = std::current_exception();
        failed = true;
    }
    if (failed)
        png_error(png, "stream error");
}
} // namespace

void YPNGReadCallback(png_structp png, png_bytep data, size_t length)
{
    bool complete = true;
    Guarded(png,
            [&](YStream& stream)
            {
                while (length > 0 && complete)
                {
                    // Counts are passed as int32_t, so 3000000000 bytes go as 2147483647 and then
                    // 852516353.
                    int32_t piece = int32_t(std::min<size_t>(length, INT32_MAX));
                    complete = stream.Read(data, piece) == piece;
                    data += piece;
                    length -= size_t(piece);
                }
            });
    // Reached only if nothing was thrown, as png_error does not return; a short read leaves the
    // stored exception empty, so the loader reports its general failure.
    if (!complete)
        png_error(png, "read error");
}

void YPNGWriteCallback(png_structp png, png_bytep data, size_t length)
{
    Guarded(png,
            [&](YStream& stream)
            {
                while (length > 0)
                {
                    int32_t piece = int32_t(std::min<size_t>(length, INT32_MAX));
                    stream.Write(data, piece);
                    data += piece;
                    length -= size_t(piece);
                }
            });
}

void YPNGFlushCallback(png_structp png)
{
    Guarded(png, [](YStream& stream) { stream.Flush(); });
}
