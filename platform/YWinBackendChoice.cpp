#include "platform/YWinBackendChoice.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/headless/YWinHeadlessBackend.h"

namespace ywin
{

namespace
{

bool SaysHeadless(const char* setting)
{
    static constexpr char headless[] = "headless";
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
    // This build has no display backend yet: every window system runs headless.
    return nullptr;
}

} // namespace ywin
