/*
 * Reads and writes single preset folders as XML documents and tests whether a loaded one would fit
 * into a preset tree. YReadPresetDirectory goes from cheap checks to costly ones: size, parsing,
 * folder names, then decoding of the packed presets. YCheckImportFits rehearses the import on a
 * copy with YReplaceFolderContent, the function that also changes a real folder, so its own
 * arguments stay untouched.
 */
#include "presets/YPresetDirectory.h"

#include <unistd.h>

#include <vector>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YTranslate.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YFile.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

void YCheckPresetFolderNames(const YXMLItem& item)
{
    for (YXMLItem* sub : item.GetSubItems())
    {
        if (!YIsPresetFolder(*sub))
            continue;
        sub->GetRequiredAttribute("Name");
        YCheckPresetFolderNames(*sub);
    }
}

void YReadPresetDirectory(const YString& path, YXMLItem& document)
{
    int64_t size = 0;
    const int descriptor = YFile::OpenRegularFile(path, false, &size);
    if (descriptor >= 0)
    {
        ::close(descriptor);
        // LoadFromFile gets the same limit; testing it here first gives the user this specific
        // message. A file of exactly 67108864 bytes still passes.
        if (size > YPresetDirectoryMaxSize)
            throw YException(YTranslate(YString("The file is too large for a preset directory.")));
    }
    // Throws the open error for anything but a regular file.
    document.LoadFromFile(path, YPresetDirectoryMaxSize);
    if (document.GetName().IsEmpty())
        throw YException(YTranslate(YString("The XML does not contain any elements.")));
    YCheckPresetFolderNames(document);
    YList<YXMLItem*> presets;
    YCollectPresetItems(document, presets);
    for (YXMLItem* preset : presets)
    {
        if (!YIsCompressedPreset(*preset))
            continue;
        YXMLItem content;
        // The decoded content is discarded; the call is made for the exception that a damaged
        // preset raises.
        YGetPresetContent(*preset, content);
    }
}

void YReplaceFolderContent(YXMLItem& folder, const YXMLItem& document)
{
    // The old sub items are gone before copying starts, so the document must not lie inside this
    // folder.
    folder.DeleteSubItems();
    folder.CopySubItems(document, folder.GetParent(), folder.GetDepth());
}

void YCheckImportFits(const YXMLItem& tree, const YXMLItem& folder, const YXMLItem& document)
{
    YCheckPresetNesting(folder, YPresetLevelsBelow(document));

    // The folder's place below the root, to find it again in a copy of the tree.
    std::vector<int32_t> places;
    // Indexes are gathered from the folder upwards and followed in reverse. The third child of the
    // root's second child gives 2, 1 and is found again through 1, then 2. For the tree itself the
    // list stays empty and the copy's root is the target.
    for (const YXMLItem* item = &folder; item != &tree && item->GetParent() != nullptr;
         item = item->GetParent())
    {
        const YXMLItem::SubItemList& siblings = item->GetParent()->GetSubItems();
        int32_t place = 0;
        while (siblings[place] != item)
            ++place;
        places.push_back(place);
    }
    YXMLItem copy;
    copy.Assign(tree);
    YXMLItem* target = &copy;
    for (auto place = places.rbegin(); place != places.rend(); ++place)
        target = target->GetSubItem(*place);
    YReplaceFolderContent(*target, document);
    YCompressPresets(copy);
    YMemoryStream written;
    copy.WriteToStream(written, false, "utf-8");
    if (written.GetSize() > YPresetFileMaxSize)
        throw YException(
            YTranslate(YString("The presets imported would make the presets file too large.")));
}

void YWritePresetDirectory(const YXMLItem& folder, const YString& path)
{
    folder.SaveToFile(path, false, "utf-8");
}
