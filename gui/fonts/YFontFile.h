#pragma once

#include <cstdint>

#include "foundation/YString.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Opens face 0 of the font file at the path with FreeType, which reads it
// through a descriptor of our own: only a regular file is opened
// (YFile::OpenRegularFile), so a named pipe or a device among the fonts never
// blocks the caller. Returns FreeType's error code, 0 on success, and
// FT_Err_Cannot_Open_Resource for what is not a regular file. The face owns the
// descriptor: FT_Done_Face closes it.
int32_t YOpenFontFile(FT_LibraryRec_* library, const YString& path, FT_FaceRec_** face);
