#pragma once

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "dsp/YPresetManagerT.h"
#include "foundation/YList.h"
#include "services/YXMLItem.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

// A test home with its own data home (XDG_DATA_HOME), in which the presets files of the
// managers live as "data/Korvanta/<name>presets.xml".
class PresetHome : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        env.Set("XDG_DATA_HOME", folder.Path("data"));
    }

    static std::string FileOf(const std::string& name)
    {
        return "data/Korvanta/" + name + "presets.xml";
    }
    void WritePresets(const std::string& name, const std::string& content)
    {
        folder.Write(FileOf(name), content);
    }
    std::string ReadPresets(const std::string& name) const { return folder.Read(FileOf(name)); }
    bool HasPresets(const std::string& name) const { return folder.Has(FileOf(name)); }
    YString PathOf(const std::string& name) const { return folder.YPath(FileOf(name)); }

    // The file's identity and modification time, to tell a rewrite from no change.
    struct Stamp
    {
        ino_t inode = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const
        {
            return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
                   modified.tv_nsec == other.modified.tv_nsec;
        }
    };
    Stamp StampOf(const std::string& relative) const
    {
        struct stat info
        {
        };
        EXPECT_EQ(stat(folder.Path(relative).c_str(), &info), 0) << relative;
        return Stamp{info.st_ino, info.st_mtim};
    }
};

// The text as UTF-8 bytes.
inline std::string Utf8(const YString& text)
{
    const YSharedMemoryBlock block = text.ToUTF8Buffer(false);
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(block.GetSize()));
}

// A presets document around the content, written as a user or another program might.
inline std::string PresetsDocument(const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets>" + content + "</presets>\n";
}

// The values of one attribute of the items, joined by ",".
inline std::string AttributeList(const YList<YXMLItem*>& items, const char* attribute)
{
    std::string out;
    for (int32_t i = 0; i < items.Count(); ++i)
    {
        if (i > 0)
            out += ",";
        out += Utf8(items[i]->GetAttribute(YString::FromAnsi(attribute), "?"));
    }
    return out;
}

// The "name" of every preset of the tree in preset order.
inline std::string PresetOrder(const YXMLItem& tree)
{
    YList<YXMLItem*> presets;
    YCollectPresetItems(tree, presets);
    return AttributeList(presets, "name");
}

inline void ParseInto(YXMLItem& tree, const std::string& text)
{
    ASSERT_TRUE(ReadDocument(tree, text)) << text;
}
