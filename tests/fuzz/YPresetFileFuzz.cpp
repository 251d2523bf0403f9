// Presets files come from downloads, the online exchange and other hosts. Of a file that
// parses: its presets are listed in preset order, each once; a packed preset decodes or throws,
// a plain one reads as itself; packing the presets and unpacking them gives each back; merging
// the file into an empty tree adds every preset of it with the exchange index; stepping from
// any index lands on one of its presets.

#include <cstdint>
#include <set>
#include <string>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzSettingsText.h"

namespace
{

// The element names and the sub-item counts of a tree, which every way of storing it keeps.
std::u16string Shape(const YXMLItem& item)
{
    std::u16string shape = Chars(item.GetName()) + u"(";
    for (const YXMLItem* sub : item.GetSubItems())
        shape += Shape(*sub);
    return shape + u")";
}

void CheckIdentical(const YXMLItem& expected, const YXMLItem& actual)
{
    Y_FUZZ_CHECK(expected.GetName() == actual.GetName());
    Y_FUZZ_CHECK(expected.GetText() == actual.GetText());
    Y_FUZZ_CHECK(expected.GetAttributes().Count() == actual.GetAttributes().Count());
    for (int32_t i = 0; i < expected.GetAttributes().Count(); ++i)
    {
        Y_FUZZ_CHECK(expected.GetAttributes()[i]->name == actual.GetAttributes()[i]->name);
        Y_FUZZ_CHECK(expected.GetAttributes()[i]->value == actual.GetAttributes()[i]->value);
    }
    Y_FUZZ_CHECK(expected.GetSubItemCount() == actual.GetSubItemCount());
    for (int32_t i = 0; i < expected.GetSubItemCount(); ++i)
        CheckIdentical(*expected.GetSubItem(i), *actual.GetSubItem(i));
}

void CheckListAndContents(YXMLItem& tree)
{
    YList<YXMLItem*> presets;
    YCollectPresetItems(tree, presets);
    std::set<const YXMLItem*> seen;
    for (YXMLItem* preset : presets)
    {
        Y_FUZZ_CHECK(YIsPresetElement(*preset, "preset"));
        Y_FUZZ_CHECK(seen.insert(preset).second);
        YXMLItem content;
        try
        {
            YGetPresetContent(*preset, content);
        }
        catch (const YException&)
        {
            Y_FUZZ_CHECK(YIsCompressedPreset(*preset));
            continue;
        }
        if (!YIsCompressedPreset(*preset))
            CheckIdentical(*preset, content);
    }
}

void CheckPacking(const YXMLItem& tree)
{
    YXMLItem before;
    before.Assign(tree);
    YXMLItem packed;
    packed.Assign(tree);
    int32_t count = 0;
    try
    {
        count = YCompressPresets(packed);
    }
    catch (const YException&)
    {
        return; // names the writer cannot write
    }
    if (count == 0)
        return;
    YList<YXMLItem*> original;
    YList<YXMLItem*> now;
    YCollectPresetItems(before, original);
    YCollectPresetItems(packed, now);
    Y_FUZZ_CHECK(original.Count() == now.Count());
    for (int32_t i = 0; i < now.Count(); ++i)
    {
        Y_FUZZ_CHECK(YIsCompressedPreset(*now[i]));
        if (YIsCompressedPreset(*original[i]))
            continue;
        Y_FUZZ_CHECK(now[i]->GetAttributes().Count() == 2 && now[i]->GetSubItemCount() == 0);
        YXMLItem content;
        YGetPresetContent(*now[i], content);
        Y_FUZZ_CHECK(Shape(content) == Shape(*original[i]));
        Y_FUZZ_CHECK(YFuzzCarried(content.GetAttribute("name", "")) ==
                     YFuzzCarried(original[i]->GetAttribute("name", "")));
    }
}

void CheckMerge(const YXMLItem& tree)
{
    YXMLItem source;
    source.Assign(tree);
    YList<YXMLItem*> presets;
    YCollectPresetItems(source, presets);
    YXMLItem target("presets");
    int32_t added = 0;
    try
    {
        added = YMergePresetTrees(target, source, 5);
    }
    catch (const YException&)
    {
        return; // a preset without "name" or a folder without "Name"
    }
    Y_FUZZ_CHECK(added == presets.Count());
    YList<YXMLItem*> merged;
    YCollectPresetItems(target, merged);
    Y_FUZZ_CHECK(merged.Count() == added);
    for (const YXMLItem* preset : merged)
        Y_FUZZ_CHECK(preset->GetAttribute("ExchangeIndex", "") == YString("5"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    // The stored index and the step come first, then the document.
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = bits << 8 | input.TakeByte();
    const int32_t current = static_cast<int32_t>(bits);
    const int32_t offset = static_cast<int8_t>(input.TakeByte());
    YMemoryStream stream;
    stream.Write(input.Data(), input.Count());
    stream.Seek(0, YSeekFromStart);
    YXMLItem tree;
    try
    {
        if (!tree.ReadFromStream(stream))
            return 0;
    }
    catch (const YException&)
    {
        return 0;
    }
    CheckListAndContents(tree);
    CheckPacking(tree);
    CheckMerge(tree);

    YList<YXMLItem*> presets;
    YCollectPresetItems(tree, presets);
    if (presets.Count() > 0)
    {
        const int32_t position = YStepPresetPosition(current, offset, presets.Count());
        Y_FUZZ_CHECK(position >= 0 && position < presets.Count());
    }
    return 0;
}
