/*
 * Builds the process-wide list of installed fonts and looks faces up in it by name and style. The
 * first request collects the font folders, opens each file found there with FreeType to fill a
 * descriptor, and sorts the result. Lookups are binary searches, so they depend on that sort. When
 * the module goes, a release hook empties the list and sets a flag, and the next request scans
 * again.
 */
#include "gui/fonts/YSystemFontList.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFindSorted.h"
#include "foundation/YFormat.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/fonts/YFontFile.h"
#include "gui/fonts/YFontLibrary.h"
#include "services/YFile.h"
#include "services/YModule.h"

namespace
{

// The search relies on this order agreeing with the name part of YFontDescriptor::Compare, which
// sorts the list; change one and the other must follow.
int32_t CompareNames(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole);
}

// The folder's real path, or empty when it is not an accessible folder.
YString RealFolder(const YString& folder)
{
    if (folder.IsEmpty() || !YFile::IsAccessibleDirectory(folder))
        return YString();
    // Resolving links gives two routes to one folder the same text, which the duplicate check in
    // GetSystemFolders needs.
    std::string path = YFile::ToSystemPath(folder);
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return YString();
    return YFile::FromSystemPath(resolved);
}

std::unique_ptr<YSystemFontList> s_systemFonts;
std::once_flag s_systemFontsScanned;
// Set when the module that scanned the list went; the next module scans anew.
std::atomic<bool> s_systemFontsReleased{false};

// Empties the list but keeps the object, because Get creates it only once and later scans refill
// it.
void ReleaseSystemFonts()
{
    if (s_systemFonts != nullptr)
        s_systemFonts->Clear();
    s_systemFontsReleased = true;
}

} // namespace

YStringList YSystemFontList::GetSystemFolders()
{
    YStringList candidates;
    candidates.Add(YFile::GetSystemPath(YFile::Fonts));
    candidates.Add("/usr/local/share/fonts");
    YString home;
    // Without a user folder home stays empty, and the shared folders are still searched.
    try
    {
        home = YFile::GetSystemPath(YFile::User);
    }
    catch (const YException&)
    {
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An absolute XDG_DATA_HOME replaces the default: with /data, /data/fonts is a candidate and
    // .local/share/fonts under home is not. A relative value is ignored, as the XDG convention
    // asks.
    if (dataHome != nullptr && dataHome[0] == '/')
        candidates.Add(YFile::CombinePath(YFile::FromSystemPath(dataHome), "fonts"));
    else if (!home.IsEmpty())
        candidates.Add(YFile::CombinePath(home, ".local/share/fonts"));
    if (!home.IsEmpty())
        candidates.Add(YFile::CombinePath(home, ".fonts"));

    YStringList folders;
    for (const YString& candidate : candidates)
    {
        YString real = RealFolder(candidate);
        if (real.IsEmpty())
            continue;
        bool seen = false;
        // The first occurrence wins, so folders keep the order of the candidates.
        for (const YString& folder : folders)
            seen = seen || folder == real;
        if (!seen)
            folders.Add(real);
    }
    return folders;
}

// Appends to whatever the list holds, so a rescan must clear it first or each font would appear
// twice.
void YSystemFontList::Scan()
{
    YRunGuarded("YFont::ReScanSystemFonts",
                [&]
                {
                    FT_Library library = YGetFontLibrary();
                    if (library == nullptr)
                        return;
                    for (const YString& folder : m_folders)
                    {
                        YStringList files;
                        try
                        {
                            YFile::GetFileList(false, true, YString(), folder, true, files,
                                               nullptr);
                        }
                        catch (const YException&)
                        {
                            // A folder that cannot be listed costs only its own faces.
                            continue;
                        }
                        for (const YString& file : files)
                        {
                            FT_Face face = nullptr;
                            // Files FreeType cannot open as a font are passed over, and the scan
                            // goes on.
                            if (YOpenFontFile(library, file, &face) != 0)
                                continue;
                            auto descriptor = std::make_unique<YFontDescriptor>();
                            descriptor->Path = file;
                            try
                            {
                                descriptor->SetFromFace(face);
                            }
                            catch (...)
                            {
                                // The face holds an open file descriptor, so it has to be closed
                                // on this path too before the exception leaves the loop.
                                FT_Done_Face(face);
                                throw;
                            }
                            FT_Done_Face(face);
                            // The unique_ptr lets go only after Add has succeeded; if Add throws,
                            // the descriptor is still freed.
                            m_fonts.Add(descriptor.get());
                            descriptor.release();
                        }
                    }
                });
    // Placed after the guarded block, so the early return for a missing library reaches it too,
    // with an empty range.
    m_fonts.QuickSort(0, m_fonts.Count() - 1,
                      [](const YFontDescriptor* a, const YFontDescriptor* b)
                      { return YFontDescriptor::Compare(a, b); });
}

const YFontDescriptor& YSystemFontList::Find(const YString& name, bool bold, bool italic,
                                             bool anyStyle) const
{
    int32_t found = YFindSorted(0, m_fonts.Count() - 1,
                                [&](int32_t i) { return CompareNames(m_fonts[i]->Name, name); });
    if (found < 0)
        throw YException(
            YFormat(YTranslate("Font {0} was not found in the system.")).Arg(name).ToString());
    // The search may land on any face of the name. If its four styles sit at 4 to 7 and 6 is hit,
    // this steps back to 4.
    int32_t first = found;
    while (first > 0 && CompareNames(m_fonts[first - 1]->Name, name) == 0)
        --first;
    uint8_t wanted = static_cast<uint8_t>((italic ? YFontDescriptor::Italic : 0) |
                                          (bold ? YFontDescriptor::Bold : 0));
    for (int32_t i = first; i < m_fonts.Count() && CompareNames(m_fonts[i]->Name, name) == 0; ++i)
    {
        // Both bits must match exactly: a request for bold does not accept a bold italic face.
        if ((m_fonts[i]->Style & (YFontDescriptor::Italic | YFontDescriptor::Bold)) == wanted)
            return *m_fonts[i];
    }
    // Fewer style bits sort first, so this is the regular face when the name has one.
    if (anyStyle)
        return *m_fonts[first];
    throw YException(
        YFormat(YTranslate("Font {0} was not found in the system with correct styles."))
            .Arg(name)
            .ToString());
}

YSystemFontList& YSystemFontList::Get()
{
    // The hook is set last, once the list exists and has been scanned.
    std::call_once(s_systemFontsScanned,
                   []
                   {
                       s_systemFonts = std::make_unique<YSystemFontList>(GetSystemFolders());
                       s_systemFonts->Scan();
                       YReleaseSystemFonts = ReleaseSystemFonts;
                   });
    // Reading and resetting the flag in one step makes each release lead to a single rescan. The
    // folders are not collected again here, so a changed XDG_DATA_HOME has no effect.
    if (s_systemFontsReleased.exchange(false))
    {
        s_systemFonts->Clear();
        s_systemFonts->Scan();
    }
    return *s_systemFonts;
}
