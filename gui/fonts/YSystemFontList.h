#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YStringList.h"
#include "gui/fonts/YFont.h"

// Installed fonts, sorted by YFontDescriptor::Compare. The process-wide list
// (Get) scans the system folders once; a list of its own scans the folders
// it is given.
class YSystemFontList
{
public:
    explicit YSystemFontList(YStringList folders) : m_folders(std::move(folders)) {}
    YSystemFontList(const YSystemFontList&) = delete;
    YSystemFontList& operator=(const YSystemFontList&) = delete;

    // Appends a descriptor of face 0 of every file in the folders and their
    // sub-folders that FreeType opens, then sorts. A YException ends it
    // silently, any other exception through the debug log; what was found so
    // far stays.
    void Scan();
    const YFontDescriptor& Find(const YString& name, bool bold, bool italic, bool anyStyle) const;
    const YList<YFontDescriptor, 2>& GetFonts() const noexcept { return m_fonts; }
    void Clear() noexcept { m_fonts.DeleteAll(); }

    // The system folders that exist, each once by its real path: the system
    // fonts folder, /usr/local/share/fonts, $XDG_DATA_HOME/fonts (or
    // ~/.local/share/fonts) and ~/.fonts.
    static YStringList GetSystemFolders();
    // The process-wide list, scanned on first use and again on the first use
    // after the module that scanned it went (which releases it); read-only
    // in between.
    static YSystemFontList& Get();

private:
    YStringList m_folders;
    YList<YFontDescriptor, 2> m_fonts;
};
