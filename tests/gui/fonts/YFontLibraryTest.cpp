/*
 * Checks that the shared FreeType library is created once on first request, along with the module
 * that closes it, and survives a second module object's lifetime.
 */
#include "gui/fonts/YFontLibrary.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "services/YModule.h"
#include "services/YWindowsModule.h"

namespace
{
int32_t MajorVersion(FT_Library library)
{
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    return major;
}
} // namespace

TEST(YFontLibrary, StartsOnceForTheModuleAndOutlivesOtherModules)
{
    FT_Library library = YGetFontLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(YModuleInstance.load(), nullptr) << "the module was created for it";
    EXPECT_EQ(YGetFontLibrary(), library);
    EXPECT_NE(YReleaseFontLibrary, nullptr) << "the module closes it when it goes";
    EXPECT_EQ(MajorVersion(library), 2);
    {
        // Another module object of the library comes and goes.
        YWindowsModule other;
        other.Initialize();
    }
    // An unchanged pointer alone would not show a working library, so the version is read through
    // it again.
    EXPECT_EQ(YGetFontLibrary(), library);
    EXPECT_EQ(MajorVersion(library), 2);
}
