/*
 * Builds preset file paths, gathers the presets of a directory tree, and reads a preset's content
 * in packed or plain form.
 */
#include "dsp/YPresetManagerT.h"

YString YGetPresetFilePath(const YString& name)
{
    // No separator is added: the name "Synth" gives "Synthpresets.xml".
    return YFile::CombinePath(YFile::GetSystemPath(YFile::UserData),
                              YString::Concat(name, YString("presets.xml")));
}

void YCollectPresetItems(const YXMLItem& item, YList<YXMLItem*>& presets)
{
    static const YString preset = YString::FromLiteral("preset");
    static const YString directory = YString::FromLiteral("Directory");
    // Two passes list a directory's own presets before those of its subdirectories. The list
    // points into the tree, which must outlive it.
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
    {
        if (item.GetSubItem(i)->GetName() == preset)
            presets.Add(item.GetSubItem(i));
    }
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
    {
        if (item.GetSubItem(i)->GetName() == directory)
            YCollectPresetItems(*item.GetSubItem(i), presets);
    }
}

void YReadPresetTree(YXMLItem& preset, YXMLItem& tree)
{
    static const YString compressed = YString::FromLiteral("compressed");
    // The attribute's presence decides; its value is not read.
    if (preset.HasAttribute(compressed))
        preset.ReadTreeHex(tree, true);
    else
        tree.Assign(preset);
}
