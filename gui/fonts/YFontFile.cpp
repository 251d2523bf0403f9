#include "gui/fonts/YFontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <unistd.h>

#include "services/YFile.h"

namespace
{
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count)
{
    // A call with no bytes is a seek; FreeType expects 0 when it is in range.
    if (count == 0)
        return offset <= stream->size ? 0 : 1;
    unsigned long done = 0;
    while (done < count)
    {
        ssize_t got = pread(static_cast<int>(stream->descriptor.value), buffer + done, count - done,
                            static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// FreeType closes a stream handed to it once the face is done with it (or
// could not be opened from it); the record is ours and goes with it.
void CloseFont(FT_Stream stream)
{
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}
} // namespace

int32_t YOpenFontFile(FT_LibraryRec_* library, const YString& path, FT_FaceRec_** face)
{
    *face = nullptr;
    if (library == nullptr)
        return FT_Err_Invalid_Library_Handle;
    int64_t size = 0;
    int descriptor = YFile::OpenRegularFile(path, false, &size);
    if (descriptor < 0)
        return FT_Err_Cannot_Open_Resource;
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.value = descriptor;
    stream->read = ReadFont;
    stream->close = CloseFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, 0, face);
}
