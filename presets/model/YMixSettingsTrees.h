#pragma once

class YXMLItem;

// Mixes the source settings into the result with draws of the process-wide 32-bit random
// state (r = state >> 16 of each draw). The source's text replaces the result's when bit 0
// of r is 1. Every sub item of the result meets the first source sub item of its name: r & 7
// of a draw keeps it (0), replaces it by a copy of the source's (1) or, when recursive, mixes
// the two the same way (2 to 7); the source sub item is then removed from the source. Each
// source sub item left over is appended with its name, text and attributes but without its
// own sub items, and each source attribute replaces or joins the result's, when bit 0 of a
// draw is 1.
void YMixSettingsTrees(YXMLItem& result, YXMLItem& source, bool recursive);
