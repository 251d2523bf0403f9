#pragma once

#include <cstdint>

class YString;
class YXMLItem;

// Preset directory files (".ypresets"): one folder of a presets file, written as its element
// (the top folder as the whole root) in an indented UTF-8 document. Such files come from
// elsewhere, so reading one checks all that later readers of the presets file rely on.

// The largest preset directory file that is read.
constexpr int64_t YPresetDirectoryMaxSize = int64_t{64} << 20;

// Every "Directory" below the item, in any depth, must carry "Name"; throws the attribute
// error otherwise.
void YCheckPresetFolderNames(const YXMLItem& item);

// Reads the file into the document, which the caller made fresh for it: only a regular file
// of at most YPresetDirectoryMaxSize bytes that parses (within the parser's depth and the
// inflation limits) into a root element, whose folders all have names and whose packed
// presets all decode. Throws the message to show otherwise.
void YReadPresetDirectory(const YString& path, YXMLItem& document);

// Replaces the folder's content with copies of the document root's sub items; the folder
// keeps its name and attributes.
void YReplaceFolderContent(YXMLItem& folder, const YXMLItem& document);

// Throws when the tree, with the folder's content replaced by the document's and packed as
// saving packs it, would be nested deeper (YCheckPresetNesting) or written larger than the
// presets file's reader takes (YPresetFileMaxSize): such a file would hide every preset of the
// kind when next read.
void YCheckImportFits(const YXMLItem& tree, const YXMLItem& folder, const YXMLItem& document);

// Writes the folder element as it stands to the file, replacing it atomically.
void YWritePresetDirectory(const YXMLItem& folder, const YString& path);
