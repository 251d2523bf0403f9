#pragma once

struct FT_LibraryRec_;

// The FreeType library the font code shares, one per module instance: started on the
// first call while the module lives and closed when that module goes, after the system
// fonts it scanned. Null when there is no module or FreeType could not start.
FT_LibraryRec_* YGetFontLibrary();
