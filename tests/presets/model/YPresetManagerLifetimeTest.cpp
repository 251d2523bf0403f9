// What a preset manager takes with it when it goes, and the order in which a file's presets
// are collected.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/YEventProcessor.h"
#include "presets/model/YPresetManagerT.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

// A preset object that tells when it is deleted.
struct Watched : YEventTarget
{
    explicit Watched(bool& deleted) : deleted(deleted) {}
    ~Watched() override { deleted = true; }
    bool& deleted;
};

// Listens to a manager's change event.
struct Listener : YEventTarget
{
    void On(const YOnNotifyParams&) { ++heard; }
    int heard = 0;
};

TEST(PresetManagerLifetime, AnOwnedObjectGoesWithTheManagerAnotherStays)
{
    for (const bool owns : {true, false})
    {
        SCOPED_TRACE(owns);
        bool deleted = false;
        auto* object = new Watched(deleted);
        auto listener = std::make_unique<Listener>();
        {
            YPresetManagerT<Watched> manager;
            manager.name = YString("Watched");
            manager.presetObject = object;
            manager.ownsPresetObject = owns;
            manager.changeEvent.AddHandler(listener.get(), &Listener::On);
        }
        EXPECT_EQ(deleted, owns);
        if (!owns)
            delete object;
        // The event left the listener with the manager: its own end touches nothing gone.
        listener.reset();
    }
}

TEST(PresetCollection, AFoldersOwnPresetsComeBeforeThoseOfItsSubfolders)
{
    const struct
    {
        const char* name;
        const char* document;
        const char* expected;
    } cases[] = {
        {"presets then a folder",
         "<r><preset name=\"p1\"/><Directory Name=\"d\"><preset name=\"p3\"/>"
         "</Directory><preset name=\"p2\"/></r>",
         "p1,p2,p3"},
        {"a nested folder after its parent's presets",
         "<r><preset name=\"p1\"/><Directory Name=\"d\"><Directory Name=\"e\"><preset name=\"p4\"/>"
         "</Directory><preset name=\"p3\"/></Directory><preset name=\"p2\"/></r>",
         "p1,p2,p3,p4"},
        {"other elements are no presets", "<r><unknown><preset name=\"x\"/></unknown></r>", ""},
        {"nothing below the item", "<r/>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YXMLItem root;
        ParseInto(root, c.document);
        YList<YXMLItem*> presets;
        YCollectPresetItems(root, presets);
        EXPECT_EQ(AttributeList(presets, "name"), c.expected);
    }
}

} // namespace
