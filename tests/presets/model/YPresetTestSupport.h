#pragma once

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "foundation/YEventTarget.h"
#include "foundation/YList.h"
#include "foundation/YProcessRandomStates.h"
#include "presets/model/YPresetGUIHook.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

// A file's identity and modification time, to tell a rewrite from no change.
struct FileStamp
{
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileStamp& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

inline FileStamp StampOfFile(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return FileStamp{info.st_ino, info.st_mtim};
}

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

    using Stamp = FileStamp;
    Stamp StampOf(const std::string& relative) const { return StampOfFile(folder.Path(relative)); }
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

// A presets document as the presets file's writer lays it out, of the size given, short of the
// largest file the reader takes by a few bytes: the packed presets of the content, then one
// packed preset whose long name fills the rest. A change that adds more than those bytes
// would make the file too large to read back.
inline std::string PresetsDocumentOfSize(int64_t size, const std::string& content)
{
    YXMLItem tree;
    if (!ReadDocument(tree, PresetsDocument(content)))
        return std::string();
    YXMLItem* filler = tree.AddSubItem("preset");
    filler->SetAttribute("compressed", "1");
    filler->SetAttribute("name", "");
    const int64_t bare = static_cast<int64_t>(Written(tree, false).size());
    filler->SetAttribute("name",
                         YString::FromAnsi(std::string(static_cast<size_t>(size - bare), 'x').c_str()));
    return Written(tree, false);
}

// The number of presets, in any folder, of a presets document.
inline int32_t PresetCountOf(const std::string& document)
{
    YXMLItem tree;
    ParseInto(tree, document);
    YList<YXMLItem*> presets;
    YCollectPresetItems(tree, presets);
    return presets.Count();
}

// Runs the body at once on two threads, as instances 0 and 1, and waits for both.
template <typename Body> void RunAsTwoInstances(Body body)
{
    std::thread first(body, 0);
    std::thread second(body, 1);
    first.join();
    second.join();
}

// The test kind of preset object: it records every settings tree it is given (as its compact
// document) and answers as told; it stores its value, after the name step, as "value".
struct Sketch : YEventTarget
{
    std::vector<std::string> loaded;
    bool accept = true;
    std::string value = "1";
    int stores = 0;
};

template <> struct YPresetTraits<Sketch>
{
    static bool Load(Sketch& sketch, YXMLItem& settings, YObject*)
    {
        sketch.loaded.push_back(Written(settings, true));
        return sketch.accept;
    }
    static bool Store(Sketch& sketch, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing)
    {
        if (!YAskNewPresetName(preset, index, parent, replacing))
            return false;
        ++sketch.stores;
        preset.SetAttribute("value", YString::FromAnsi(sketch.value.c_str()));
        return true;
    }
    static YObject* Sender(Sketch& sketch, YPresetManagerBase&) { return &sketch; }
};

// A manager of the test kind on its own object, named as given.
struct SketchPresets
{
    explicit SketchPresets(const char* kindName)
    {
        manager.name = YString::FromAnsi(kindName);
        manager.presetObject = &sketch;
    }
    Sketch sketch;
    YPresetManagerT<Sketch> manager;
};

// The preset GUI as a test sees it: refreshed controls and names given to new presets (a
// cancelled dialog when no names are left).
class RecordingPresetGUI : public YPresetGUIHook
{
public:
    RecordingPresetGUI() : m_previous(YSetPresetGUIHook(this)) {}
    ~RecordingPresetGUI() override { YSetPresetGUIHook(m_previous); }
    RecordingPresetGUI(const RecordingPresetGUI&) = delete;
    RecordingPresetGUI& operator=(const RecordingPresetGUI&) = delete;

    YObject* CreatePresetBar(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                             YObject* parent, bool withArrows, bool menuMode) override
    {
        calls.push_back(std::string("bar") + (withArrows ? " arrows" : "") +
                        (menuMode ? " menu" : ""));
        lastManager = &manager;
        lastKind = &kind;
        return parent;
    }
    YObject* CreateRandomButton(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                                YObject* control) override
    {
        calls.push_back("random");
        lastManager = &manager;
        lastKind = &kind;
        return control;
    }
    void ShowPresetMenu(YPresetManagerBase&, const YPresetKindFunctions&, YObject*,
                        const YString& editDescription, const YString&,
                        std::function<void()> openEditor) override
    {
        calls.push_back("menu " + Ascii(editDescription));
        if (menuAnswer)
            openEditor();
    }
    void CreatePresetWindow(YPresetManagerBase&, const YPresetKindFunctions&, YObject*,
                            std::function<void(YObject*)> built) override
    {
        calls.push_back("window");
        built(nextWindow);
    }
    bool ShowPresetWindow(YObject* window, YObject*) override
    {
        calls.push_back(window != nullptr ? "show" : "show null");
        return true;
    }
    void UpdateDisplay(YObject* control) override { refreshed.push_back(control); }
    bool AskNewPresetName(YXMLItem& preset, int32_t index, YObject*) override
    {
        asked.push_back(index);
        if (names.empty())
            return false;
        preset.SetAttribute("name", YString::FromAnsi(names.front().c_str()));
        names.erase(names.begin());
        return true;
    }

    std::vector<std::string> calls;
    std::vector<YObject*> refreshed;
    std::vector<int32_t> asked;
    std::vector<std::string> names;
    bool menuAnswer = false;
    YObject* nextWindow = nullptr;
    YPresetManagerBase* lastManager = nullptr;
    const YPresetKindFunctions* lastKind = nullptr;

private:
    YPresetGUIHook* m_previous;
};

// Counts the change notifications of a manager and keeps the last sender.
struct ChangeListener : YEventTarget
{
    void OnChange(const YOnNotifyParams& params)
    {
        ++calls;
        sender = params.sender;
    }
    int calls = 0;
    YObject* sender = nullptr;
};

// How many draws the process-wide random state has made since it was seeded (-1: none found
// within a thousand).
inline int DrawsSince(uint32_t seed)
{
    uint32_t x = seed;
    for (int draws = 0; draws < 1000; ++draws)
    {
        if (x == YProcessRandomStates::State())
            return draws;
        x = x * 214013u + 2531011u;
    }
    return -1;
}

// The n-th draw (from 1) after the seed: the 16 bits of the state above bit 15.
inline uint32_t DrawAfter(uint32_t seed, int n)
{
    uint32_t x = seed;
    for (int i = 0; i < n; ++i)
        x = x * 214013u + 2531011u;
    return x >> 16;
}

// The compact document of one element, as the test kind records what it loads.
inline std::string LoadedText(const std::string& element)
{
    YXMLItem tree;
    ParseInto(tree, element);
    return Written(tree, true);
}

// Presets p0 to p<count - 1> at the top level, named by their position.
inline std::string NumberedPresets(int count, const std::string& extra = "")
{
    std::string presets;
    for (int i = 0; i < count; ++i)
        presets += "<preset name=\"p" + std::to_string(i) + "\"" + extra + "/>";
    return presets;
}
