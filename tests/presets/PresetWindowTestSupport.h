#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/YContent.h"
#include "gui/controls/YEdit.h"
#include "gui/lists/YListBox.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/services/TestFolder.h"

// A kind whose rows are pictures: the maker shows "value" as a text the list style measures
// 6 pixels a character wide, and makes no row for a preset whose value is "hidden".
struct PictureThing
{
};

template <> struct YPresetTraits<PictureThing>
{
    static bool Load(PictureThing&, YXMLItem&, YObject*) { return true; }
    static bool Store(PictureThing&, YXMLItem&, int32_t, YObject*, bool) { return true; }
    static YObject* Sender(PictureThing&, YPresetManagerBase&) { return nullptr; }
    static bool MakeRow(YXMLItem& preset, void* content, YObject*)
    {
        const YString value = preset.GetAttribute("value", YString());
        if (value == YString("hidden"))
            return false;
        *static_cast<YContent*>(content) = YContent::FromText(value, 24);
        return true;
    }
};

// The list's rows as their texts, joined by "|".
inline std::string Rows(const YListBox& list)
{
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        text += (i == 0 ? "" : "|") + Ascii(list.GetItem(i)->GetText());
    return text;
}

// The folder nodes as names with their subfolders in brackets.
inline std::string Folders(const YPresetFolderNode& node)
{
    std::string text = Ascii(node.name);
    if (node.children.Count() == 0)
        return text;
    text += "(";
    for (int32_t i = 0; i < node.children.Count(); ++i)
        text += (i == 0 ? "" : ",") + Folders(*node.children[i]);
    return text + ")";
}

// The first node in pre-order of the name.
inline YPresetFolderNode* Folder(YPresetFolderNode* node, const char* name)
{
    if (Ascii(node->name) == name)
        return node;
    for (YPresetFolderNode* child : node->children)
    {
        if (YPresetFolderNode* found = Folder(child, name))
            return found;
    }
    return nullptr;
}

// The messages the error box was asked to show, since RecordErrors.
inline std::vector<std::string>& Errors()
{
    static std::vector<std::string> errors;
    return errors;
}

// Presets files in the test's own folder, and the error box recorded instead of shown.
inline void UsePresetFilesOf(ScopedEnvironment& env, const TestFolder& folder)
{
    env.Set("HOME", folder.Path("home"));
    env.Set("XDG_DATA_HOME", folder.Path("data"));
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DATA_DIRS", nullptr);
    std::filesystem::create_directories(folder.Path("home"));
    Errors().clear();
    YEdit::SetErrorHook([](YControl*, const YString& message)
                        { Errors().push_back(Ascii(message)); });
}
