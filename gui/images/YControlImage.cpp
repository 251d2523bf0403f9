#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/YRectangle.h"
#include "gui/controls/YControl.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YPictureFile.h"
#include "services/YFile.h"
#include "services/YMemoryStream.h"
#include "services/YStdFileStream.h"

namespace
{
// The control's name shown on a page is at most this many characters a part.
constexpr int32_t NamePartLength = 56;
constexpr int32_t LastNumber = 999;
// What a file name may take in bytes, and the room the number and the extension need.
constexpr int32_t FileNameBytes = 255;
constexpr int32_t SuffixBytes = 7; // "999.png"

} // namespace

// Creates the file only if no file of that name exists, so that two writers
// never pick the same name.
YFileClaim YClaimFile(const YString& path)
{
    int handle =
        ::open(YFile::ToSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0)
    {
        ::close(handle);
        return YFileClaim::Made;
    }
    return errno == EEXIST ? YFileClaim::Taken : YFileClaim::Failed;
}

YString YFitPictureBaseName(const YString& base)
{
    int32_t bytes = 0;
    int32_t end = 0;
    while (end < base.Length())
    {
        const char16_t c = base.CharAt(end);
        const bool pair = c >= 0xD800 && c < 0xDC00 && end + 1 < base.Length() &&
                          base.CharAt(end + 1) >= 0xDC00 && base.CharAt(end + 1) < 0xE000;
        const int32_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > FileNameBytes - SuffixBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    return end == base.Length() ? base : base.Mid(0, end);
}

YString YSavePictureUnderFreeName(const YBitmap& picture, const YString& folder,
                                  const YString& baseName)
{
    YMemoryStream encoded;
    picture.SavePNG(encoded);

    const YString base = YFitPictureBaseName(baseName);
    YString name;
    bool claimed = false;
    for (int32_t number = -1; number <= LastNumber && !claimed; ++number)
    {
        name = number < 0
                   ? YString::Concat(base, ".png")
                   : YString::Concat(YString::Concat(base, YString::FromInteger(number)), ".png");
        YFileClaim claim = YClaimFile(YFile::CombinePath(folder, name));
        claimed = claim == YFileClaim::Made;
        // The file stream reports what the system refused.
        if (claim == YFileClaim::Failed)
            break;
    }

    YString path = YFile::CombinePath(folder, name);
    try
    {
        YStdFileStream file(path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        YSharedMemoryBlock data = encoded.GetSharedBuffer();
        file.Write(data.GetData(), int32_t(encoded.GetSize()));
        file.Close();
    }
    catch (...)
    {
        if (claimed)
            ::unlink(YFile::ToSystemPath(path).c_str());
        throw;
    }
    return name;
}

YString YControl::SaveImagePNG(const YBitmap& rendered, const YString& folder) const
{
    if (rendered.IsEmpty())
        return YString();

    // The control's area of the rendered window, pixels and alphas unchanged;
    // what lies outside the rendered bitmap stays transparent.
    YSize size = GetCurrentSize();
    YBitmap picture(size);
    YRectangle area{0, 0, size.width - 1, size.height - 1};
    picture.CopyRectangle(area, rendered, GetPositionInWindow());

    YString base = GetPathName(NamePartLength);
    base.ReplaceChar(u'/', YString());
    return YSavePictureUnderFreeName(picture, folder, base);
}
