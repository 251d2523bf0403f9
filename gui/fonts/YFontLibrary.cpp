#include "gui/fonts/YFontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "services/YModule.h"

namespace
{
std::mutex s_lock;
// The module the library was started for; a failed start is not tried again while it lives.
YModule* s_owner = nullptr;
FT_Library s_library = nullptr;

void ReleaseFontLibrary(YModule* module)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (module != s_owner)
        return;
    if (s_library != nullptr)
        FT_Done_FreeType(s_library);
    s_library = nullptr;
    s_owner = nullptr;
}
} // namespace

FT_Library YGetFontLibrary()
{
    YGetModuleInstance();
    YModule* module = YModuleInstance.load();
    if (module == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_owner != module)
    {
        s_owner = module;
        if (FT_Init_FreeType(&s_library) != 0)
            s_library = nullptr;
        YReleaseFontLibrary = ReleaseFontLibrary;
    }
    return s_library;
}
