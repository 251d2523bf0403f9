#pragma once

#include "foundation/YString.h"
#include "foundation/YStringList.h"
#include "services/YFile.h"

// One file type of the file dialogs and file lists: a description and the
// extensions without the dot. Whoever builds a filter keeps its extensions sorted
// ascending ignoring case and accents (YStringList::QuickSort); the checks search
// them by binary search. An empty extension list lets every file pass.
class YFileFilter
{
public:
    YString description;
    YStringList extensions;

    // Whether a file name passes the types: there are none, one of them has no
    // extensions, or one of them holds the name's extension (".WAV" passes "wav").
    static bool Passes(const YFileTypeList* types, const YString& name);
    // The name followed by "." and the extension, unless the extension is empty or the
    // name already ends with "." and it (in any case): a name the user typed with its
    // extension keeps one.
    static YString WithExtension(const YString& name, const YString& extension);
};
