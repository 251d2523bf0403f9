/*
 * Picks the backend a platform runs on from one environment variable. The text is checked first,
 * so asking for headless leaves the display untouched. Otherwise the display is tried, and a null
 * from the opener, whether it came quietly or after a warning, ends in a headless backend, so the
 * choice itself never yields null.
 */
#include "platform/YWinBackendChoice.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "foundation/YException.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "platform/x11/YWinX11Backend.h"

namespace ywin
{

namespace
{

bool SaysHeadless(const char* setting)
{
    static constexpr char headless[] = "headless";
    // Comparing the length first (8 characters) keeps the loop inside the setting and refuses
    // "headless2".
    if (setting == nullptr || std::strlen(setting) != sizeof headless - 1)
        return false;
    for (size_t i = 0; i < sizeof headless - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(setting[i])) != headless[i])
            return false;
    return true;
}

} // namespace

std::unique_ptr<Backend> ChooseBackend(const char* setting, DisplayOpener openDisplay)
{
    if (!SaysHeadless(setting) && openDisplay != nullptr)
        if (std::unique_ptr<Backend> display = openDisplay())
            return display;
    return std::make_unique<HeadlessBackend>();
}

std::unique_ptr<Backend> CreateDefaultBackend()
{
    return ChooseBackend(std::getenv("VELLUMBRA_WINDOW_SYSTEM"), &OpenDisplayBackend);
}

std::unique_ptr<Backend> OpenDisplayBackend()
{
    try
    {
        return X11Backend::Open(nullptr);
    }
    catch (const YException& exception)
    {
        // The display is there but cannot show our windows: say so, then run headless.
        YShowSystemWarning(exception.GetMessage());
        return nullptr;
    }
}

} // namespace ywin
