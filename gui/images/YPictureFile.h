#pragma once

#include "foundation/YString.h"

class YBitmap;

enum class YFileClaim
{
    Made,   // the file is new and ours
    Taken,  // a file or folder of that name exists
    Failed, // the system refused for another reason
};
// Creates the empty file only when nothing of that name exists (create-exclusive).
YFileClaim YClaimFile(const YString& path);

// The base name cut at a character boundary so that its UTF-8 form followed by
// "999.png" fits one file name (255 bytes).
YString YFitPictureBaseName(const YString& base);

// Writes the picture as PNG under the base name (fitted) + ".png" in the folder, or base +
// N + ".png" for the first N from 0 to 999 whose name is free; each name is claimed
// create-exclusive, so no file of another writer is replaced, and only when all are
// taken is the one with 999 overwritten. Returns the file name without the folder. The
// picture is encoded before a name is taken, so that a failure leaves no file.
YString YSavePictureUnderFreeName(const YBitmap& picture, const YString& folder,
                                  const YString& base);
