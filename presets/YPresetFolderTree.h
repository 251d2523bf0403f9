#pragma once

#include "gui/lists/YTreeControlT.h"
#include "presets/YPresetFolderNode.h"

extern template class YTreeControlT<YPresetFolderNode>;

// The "Folders" tree every preset window shows, whatever its preset kind.
using YPresetFolderTree = YTreeControlT<YPresetFolderNode>;
