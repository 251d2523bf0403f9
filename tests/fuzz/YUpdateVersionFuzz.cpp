// Version texts of the update check's answer: a version is newer than another only by its
// digit groups, so no two versions are each newer than the other, none is newer than itself,
// and only a short text of digits and dots (with blanks around it) is ever newer.

#include <cstdint>

#include "services/YUpdateCheck.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
bool IsVersionText(const YString& text)
{
    YString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty() || trimmed.Length() > 32)
        return false;
    for (int32_t i = 0; i < trimmed.Length(); ++i)
    {
        const char16_t c = trimmed.CharAt(i);
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const size_t split = input.TakeByte() % (input.Size() + 1);
    const YString whole = input.RestAsText(false);
    const YString a = whole.Mid(0, static_cast<int32_t>(split));
    const YString b =
        whole.Mid(static_cast<int32_t>(split), whole.Length() - static_cast<int32_t>(split));

    const bool aNewer = YIsNewerVersion(a, b);
    const bool bNewer = YIsNewerVersion(b, a);
    Y_FUZZ_CHECK(!(aNewer && bNewer));
    Y_FUZZ_CHECK(!YIsNewerVersion(a, a));
    if (aNewer)
        Y_FUZZ_CHECK_TEXT(IsVersionText(a) && IsVersionText(b), YFuzzShow(a).c_str());
    Y_FUZZ_CHECK(!YIsNewerVersion(a, "7.10") || IsVersionText(a));
    return 0;
}
