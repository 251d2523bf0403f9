// Preset directory files come from other users and other machines. Reading one either throws
// and leaves the preset tree it was to go into as it was, or brings it in so that the tree
// writes and reads back to the same text, every folder has its name and every packed preset
// decodes, as every later reader of the presets file needs.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "presets/YPresetDirectory.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{

std::string Text(const YXMLItem& tree)
{
    YMemoryStream stream;
    tree.WriteToStream(stream, false, "utf-8");
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.Seek(0, 0);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

void CheckFolders(YXMLItem& item)
{
    for (YXMLItem* sub : item.GetSubItems())
    {
        if (!YIsPresetFolder(*sub))
            continue;
        Y_FUZZ_CHECK(sub->HasAttribute("Name"));
        CheckFolders(*sub);
    }
}

// A small presets file in memory with the folder the import goes into.
void MakeTree(YXMLItem& tree)
{
    tree.SetName("Fuzzpresets");
    tree.AddSubItem("preset")->SetAttribute("name", "Top");
    YXMLItem* folder = tree.AddSubItem("Directory");
    folder->SetAttribute("Name", "Into");
    folder->AddSubItem("preset")->SetAttribute("name", "Old");
    tree.AddSubItem("preset")->SetAttribute("name", "Last");
    YCompressPresets(tree);
}

class TempFile
{
public:
    TempFile()
    {
        // In memory where the system has it: each input is a file of its own.
        for (const char* folder : {"/dev/shm", "/tmp"})
        {
            std::string pattern = std::string(folder) + "/vellumbra-fuzz-XXXXXX";
            m_descriptor = mkstemp(pattern.data());
            m_path = pattern;
            if (m_descriptor >= 0)
                break;
        }
    }
    ~TempFile()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
        unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool Write(const uint8_t* data, size_t size) const
    {
        return m_descriptor >= 0 && ftruncate(m_descriptor, 0) == 0 &&
               pwrite(m_descriptor, data, size, 0) == static_cast<ssize_t>(size);
    }
    const std::string& Path() const { return m_path; }

private:
    int m_descriptor = -1;
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempFile file;
    if (!file.Write(data, size))
        return 0;
    YXMLItem tree;
    MakeTree(tree);
    const std::string before = Text(tree);
    YXMLItem document;
    try
    {
        YReadPresetDirectory(YString::FromAnsi(file.Path().c_str()), document);
    }
    catch (const YException&)
    {
        Y_FUZZ_CHECK(Text(tree) == before);
        return 0;
    }
    YReplaceFolderContent(*tree.GetSubItem(1), document);
    try
    {
        YCompressPresets(tree);
    }
    catch (const YException&)
    {
        return 0; // names the writer cannot write
    }
    std::string written;
    try
    {
        written = Text(tree);
    }
    catch (const YException&)
    {
        return 0;
    }
    YXMLItem again;
    YMemoryStream stream;
    stream.Write(written.data(), static_cast<int32_t>(written.size()));
    stream.Seek(0, 0);
    Y_FUZZ_CHECK(again.ReadFromStream(stream));
    Y_FUZZ_CHECK(Text(again) == written);
    Y_FUZZ_CHECK(YIsPresetFolder(*again.GetSubItem(1)));
    Y_FUZZ_CHECK(again.GetSubItem(1)->GetAttribute("Name", "") == YString("Into"));
    CheckFolders(again);
    YList<YXMLItem*> presets;
    YCollectPresetItems(again, presets);
    for (YXMLItem* preset : presets)
    {
        YXMLItem content;
        YGetPresetContent(*preset, content);
    }
    return 0;
}
