/*
 * Tests how styles read and write their binary definition, where they look for an installed one,
 * and how user settings pass in and out. Definitions are built in memory with an origin attribute,
 * so that after a load the origin tells which candidate was taken. The InstalledStyle fixture
 * redirects the data folders and the working directory into a test folder. Its tests then place
 * resources and files, connect a style to the windows object where module resources matter, load,
 * and compare either the origin or the exception text. The environment and the working directory
 * belong to the whole process, so these tests cannot share it with others running at the same
 * time.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YResourceTable.h"
#include "services/YWindowsModule.h"
#include "tests/gui/styles/StyleDefinitions.h"
#include "tests/gui/styles/StyleFixtures.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace
{

// Names YTexturedStyle directly, so the description the tests read is the textured style's own and
// not one that TestStyleT may put in between.
class TestTexturedStyle : public TestStyleT<YTexturedStyle>
{
public:
    void GetDescription(YStyleDescription& description) override
    {
        YTexturedStyle::GetDescription(description);
    }
};

// A style stream whose root carries the attribute origin (which of several
// files was read) and a few resources, two of them sharing bytes.
Bytes TaggedStream(const char* origin)
{
    DefinitionBuilder definition;
    definition.Root().SetAttribute("origin", YString::FromAnsi(origin));
    definition.AddResource("first", {1, 2, 3, 4, 5});
    definition.AddResource("second", {6, 7});
    // The builder's two resources give the data area 1 to 7. This entry is added by hand because
    // it brings no bytes of its own: offset 3 and size 4 select 4, 5, 6, 7, the last two bytes of
    // "first" and both of "second".
    YXMLItem* overlapping = definition.Root().GetOrAddSubItem("resources")->AddSubItem("resource");
    overlapping->SetAttribute("id", "overlapping");
    overlapping->SetAttribute("offset", "3");
    overlapping->SetAttribute("size", "4");
    return definition.Build();
}

// Gives "none" when the attribute is missing. On a style without resources GetResources throws,
// and the callers that expect this catch it.
std::string OriginOf(YBaseStyle& style)
{
    return Ascii(style.GetResources().GetAttribute("origin", "none"));
}

// The id must exist, since the result of Find is used without a check.
Bytes ResourceBytes(YResourceTable& table, const char* id)
{
    YResource* resource = table.Find(YString::FromAnsi(id));
    YStream& reader = resource->GetReader();
    Bytes bytes;
    uint8_t piece[256];
    // Read may deliver less than was asked for, so the loop appends what came and ends at the
    // first result of zero or below.
    for (int32_t got; (got = reader.Read(piece, sizeof piece)) > 0;)
        bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
}

// The stream ends with this function, and the bytes passed in are often a temporary. Resources
// read afterwards must therefore come from what the style itself holds.
void LoadStream(YBaseStyle& style, const Bytes& bytes)
{
    BytesStream stream(bytes);
    style.LoadBinary(stream);
}

TEST(StyleBinaryForm, TheReservedWordIsNotExamined)
{
    // Zero, one and all bits set: a reader that checked the word for zero or for a version would
    // refuse at least one of them.
    for (uint32_t reserved : {0u, 1u, 0xFFFFFFFFu})
    {
        DefinitionBuilder definition;
        definition.Root().SetAttribute("origin", "reserved");
        definition.AddResource("bytes", {9, 8, 7});
        TestBaseStyle style;
        LoadStream(style, definition.Build(reserved));
        EXPECT_EQ(OriginOf(style), "reserved") << reserved;
        EXPECT_EQ(ResourceBytes(style.GetResources(), "bytes"), (Bytes{9, 8, 7})) << reserved;
    }
}

// Goes through a second style object, so nothing that the first one remembers can stand in for
// something lost in the saved bytes.
TEST(StyleBinaryForm, WhatIsSavedLoadsBackWithTheSameDescriptionAndBytes)
{
    TestBaseStyle style;
    LoadStream(style, TaggedStream("saved"));
    // A change made to the description since it was read goes with it.
    style.GetResources().SetAttribute("ResizeX", "1.5");
    YMemoryStream saved;
    style.SaveBinary(saved);
    Bytes savedBytes = ContentsOf(saved);
    // The OR of the four bytes is zero only if each of them is zero.
    EXPECT_EQ(savedBytes[0] | savedBytes[1] | savedBytes[2] | savedBytes[3], 0);

    TestBaseStyle back;
    LoadStream(back, savedBytes);
    EXPECT_EQ(OriginOf(back), "saved");
    EXPECT_EQ(Ascii(back.GetResources().GetAttribute("ResizeX", "")), "1.5");
    ASSERT_EQ(back.GetResources().GetEntries().Count(), 3);
    EXPECT_EQ(ResourceBytes(back.GetResources(), "first"), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(ResourceBytes(back.GetResources(), "second"), (Bytes{6, 7}));
    // Resources may share bytes of the data area.
    EXPECT_EQ(ResourceBytes(back.GetResources(), "overlapping"), (Bytes{4, 5, 6, 7}));

    // The checks above look at chosen values. Comparing both descriptions as text also catches a
    // changed offset, size, order or additional attribute.
    YMemoryStream text, backText;
    style.GetResources().WriteToStream(text, false, "utf-8");
    back.GetResources().WriteToStream(backText, false, "utf-8");
    EXPECT_EQ(ContentsOf(text), ContentsOf(backText));
}

// After a load the "resources" element has to be there even if the definition brought none, so
// that code walking the list needs no null check.
TEST(StyleBinaryForm, ADescriptionWithoutResourcesGetsAnEmptyList)
{
    DefinitionBuilder definition;
    definition.Root().SetAttribute("origin", "bare");
    TestBaseStyle style;
    LoadStream(style, definition.Build());
    EXPECT_EQ(style.GetResources().GetEntries().Count(), 0);
    YXMLItem* resources = style.GetResources().FindSubItem("resources");
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetSubItemCount(), 0);
}

// A load must either succeed completely or leave the style alone. Each failing stream is therefore
// loaded over a style that already has resources, and those are examined afterwards.
TEST(StyleBinaryForm, AFailedLoadKeepsTheResourcesThatWereThere)
{
    const Bytes valid = TaggedStream("kept");
    // The data area holds two bytes. With the offset moved to 1 and the size still 2, the resource
    // would end at 3, one byte past the data.
    DefinitionBuilder outside;
    YXMLItem* element = outside.AddResource("late", {1, 2});
    element->SetAttribute("offset", "1");

    struct Case
    {
        std::string what;
        Bytes stream;
    };
    std::vector<Case> cases = {{"11 bytes", Bytes(11, 0)},
                               {"a resource beyond the data", outside.Build()}};
    // Adds each proper prefix of a valid stream, from no bytes up to one byte short. The full
    // length is left out because it loads.
    for (size_t length = 0; length < valid.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length),
                         Bytes(valid.begin(), valid.begin() + long(length))});
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        LoadStream(style, TaggedStream("before"));
        // The address is kept as well as the contents: references handed out by GetResources
        // before a failed load must stay valid, so an equal copy in another place would not do.
        YResourceTable* before = &style.GetResources();
        bool threw = false;
        try
        {
            LoadStream(style, c.stream);
        }
        catch (const YException&)
        {
            threw = true;
        }
        EXPECT_TRUE(threw) << c.what;
        EXPECT_EQ(&style.GetResources(), before) << c.what;
        EXPECT_EQ(OriginOf(style), "before") << c.what;
        EXPECT_EQ(ResourceBytes(style.GetResources(), "second"), (Bytes{6, 7})) << c.what;
    }
    // Here the style has no resources yet, and the text of the exception is checked too, which the
    // loop above does not do.
    TestBaseStyle style;
    EXPECT_EQ(ThrownText([&] { LoadStream(style, Bytes(11, 0)); }),
              "Could not read required data from stream.");
}

// Each of these calls has to throw before it touches its argument. The last two checks show that
// the stream stayed empty and the settings got no attribute.
TEST(StyleBinaryForm, NothingIsWrittenOrSetWithoutResources)
{
    TestBaseStyle style;
    YMemoryStream stream;
    YXMLItem settings;
    const std::string message = "Style resources have not been loaded.";
    EXPECT_EQ(ThrownText([&] { style.SaveBinary(stream); }), message);
    EXPECT_EQ(ThrownText([&] { style.LoadSettings(settings); }), message);
    EXPECT_EQ(ThrownText([&] { style.StoreSettings(settings); }), message);
    EXPECT_EQ(ThrownText([&] { style.GetResources(); }), message);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(settings.GetAttributes().Count(), 0);
}

// The places the installed definition may lie: a module file in its own
// folder, and the user's and the shared data folders, all below a test
// folder; the working directory is another folder there.
class InstalledStyle : public ::testing::Test
{
protected:
    // The members are initialized in the order of their declaration: module and system exist
    // before windows, which receives both.
    InstalledStyle()
        : system(new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>())),
          windows(&module, nullptr, system, false)
    {
        // Both variables point the search below the test folder. XDG_DATA_DIRS is a list separated
        // by colons, and the test's folder stands first in it, so it is the shared folder the
        // tests expect.
        env.Set("XDG_DATA_HOME", folder.Path("home"));
        env.Set("XDG_DATA_DIRS", folder.Path("shared") + ":/usr/share");
        // No test writes a file of this name. The path matters for its folder, the place "beside
        // the module".
        module.path = folder.YPath("module/Vellumbra.so");
        // Changing to a folder that does not exist throws, so it is created first. The old
        // directory is noted before the change, as the destructor needs it.
        std::filesystem::create_directories(folder.Path("work"));
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path("work"));
    }
    // The body of a destructor runs before the members are destroyed, so the process has left the
    // test folder by the time folder goes away.
    ~InstalledStyle() override { std::filesystem::current_path(saved); }

    // The place is relative to the test folder, as in "home/Korvanta/ystyle.yrf".
    void PutFile(const std::string& place, const Bytes& bytes)
    {
        folder.Write(place, std::string(bytes.begin(), bytes.end()));
    }
    // Wraps a complete style stream as the resource "ystyle" inside another definition and loads
    // that into the module's table. This is how a test supplies a built-in style. Callers that run
    // several cases clear the table between them.
    void PutResource(const Bytes& bytes, bool compressed)
    {
        DefinitionBuilder block;
        block.AddResource("ystyle", bytes, compressed);
        BytesStream stream(block.Build());
        module.resources.Load(stream);
    }

    // The order of these members matters: windows takes the address of module and the pointer in
    // system, so it must follow both, and it is destroyed before module.
    TestFolder folder;
    ScopedEnvironment env;
    YWindowsModule module;
    YWindowSystemNative* system;
    YWindows windows;
    std::filesystem::path saved;
};

// Each file carries its own path as origin, so the result names the file that won.
TEST_F(InstalledStyle, TheModuleResourceComesFirstThenTheFilesInTheirOrder)
{
    const std::string beside = "module/ystyle.yrf";
    const std::string user = "home/Korvanta/ystyle.yrf";
    const std::string shared = "shared/Korvanta/ystyle.yrf";
    const std::string working = "work/ystyle.yrf";
    // Three bytes are too few for a definition, so reading such a file throws. Where a row has
    // broken files and still expects "resource", the files cannot have been used.
    const Bytes broken = {1, 2, 3};
    struct Case
    {
        const char* what;
        int resource; // 0 none, 1 plain, 2 compressed, 3 damaged
        std::vector<std::string> files;
        bool filesBroken;
        const char* expected;
    };
    // The rows drop the candidates one by one from the front. A damaged resource counts like a
    // missing one and lets the search go on to the files, while a broken file ends it with an
    // exception, as the last row shows.
    const Case cases[] = {
        {"plain resource, files never read", 1, {beside, user, shared, working}, true, "resource"},
        {"compressed resource, files never read", 2, {beside, user, shared}, true, "resource"},
        {"damaged resource: the files", 3, {beside, user, shared}, false, "module/ystyle.yrf"},
        {"beside the module wins", 0, {beside, user, shared}, false, "module/ystyle.yrf"},
        {"then the user's data folder", 0, {user, shared, working}, false, user.c_str()},
        {"then the shared data folder", 0, {shared, working}, false, shared.c_str()},
        {"never the working directory", 0, {working}, false, "No style definition has been found."},
        {"nothing at all", 0, {}, false, "No style definition has been found."},
        {"a broken file is reported",
         0,
         {beside},
         true,
         "Could not read required data from stream."},
    };
    for (const Case& c : cases)
    {
        // The places outlive a case, so what the previous one left is removed first. Of the
        // working folder only the file goes, because the process is still in that folder. Removing
        // something that does not exist is no error.
        std::filesystem::remove_all(folder.Path("module"));
        std::filesystem::remove_all(folder.Path("home"));
        std::filesystem::remove_all(folder.Path("shared"));
        std::filesystem::remove(folder.Path(working));
        module.resources.Clear();
        for (const std::string& file : c.files)
            PutFile(file, c.filesBroken ? broken : TaggedStream(file.c_str()));
        if (c.resource == 1 || c.resource == 2)
            PutResource(TaggedStream("resource"), c.resource == 2);
        if (c.resource == 3)
            PutResource(broken, false);

        TestBaseStyle style;
        // The qualified name switches off virtual dispatch, so no override runs here. The call
        // connects the style with windows, through which the module's resources and path are
        // reached, and leaves the loading to LoadInstalledResources below.
        style.YStyle::LoadDefinition(&windows);
        // Holds either the origin or the text of the exception, so one comparison serves the rows
        // that load and the rows that fail.
        std::string got;
        try
        {
            style.LoadInstalledResources();
            got = OriginOf(style);
        }
        catch (const YException& e)
        {
            got = Ascii(e.GetMessage());
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// Joining an empty folder with a file name gives a relative name, which the system would resolve
// against the working directory. The file placed there would then show up as origin "working"
// instead of the exception.
TEST_F(InstalledStyle, AModuleWithoutAPathNeverLooksAtTheWorkingDirectory)
{
    module.path = YString();
    PutFile("work/ystyle.yrf", TaggedStream("working"));
    TestBaseStyle style;
    style.YStyle::LoadDefinition(&windows);
    EXPECT_EQ(ThrownText([&] { style.LoadInstalledResources(); }),
              "No style definition has been found.");
    // This style was never connected with windows, and it must report the same message.
    TestBaseStyle without;
    EXPECT_EQ(ThrownText([&] { without.LoadInstalledResources(); }),
              "No style definition has been found.");
}

// The checks depend on their order: first neither folder exists, then only the user's folder for
// textured styles, and at the end a folder set by hand goes before both.
TEST_F(InstalledStyle, StyleFoldersPreferTheUsersWhenItExists)
{
    TestTexturedStyle textured;
    TestBaseStyle base;
    const std::string shared = folder.Path("shared/Korvanta");
    EXPECT_EQ(Ascii(textured.GetStyleFolder()), shared + "/YTexturedStyles")
        << "the shared folder also when it does not exist";
    EXPECT_EQ(Ascii(base.GetStyleFolder()), shared + "/YStyles");
    // Created for the textured style alone, so the base style must keep its shared folder: the
    // choice is made for each kind of folder, and anew at each call.
    std::filesystem::create_directories(folder.Path("home/Korvanta/YTexturedStyles"));
    EXPECT_EQ(Ascii(textured.GetStyleFolder()), folder.Path("home/Korvanta/YTexturedStyles"));
    EXPECT_EQ(Ascii(base.GetStyleFolder()), shared + "/YStyles");
    textured.SetFolder("/own/folder");
    base.SetFolder("/own/base");
    EXPECT_EQ(Ascii(textured.GetStyleFolder()), "/own/folder");
    EXPECT_EQ(Ascii(base.GetStyleFolder()), "/own/base");
}

// The styles here are not connected with windows, so no built-in style takes part and the choice
// is between files alone.
TEST_F(InstalledStyle, TheStyleFileComesFromTheSettingsOrTheFallbacks)
{
    const std::string styles = "home/Korvanta/YTexturedStyles/";
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        const char* style; // null: no attribute
        const char* loaded;
    };
    // With Gamma and Beta present and Green missing, Beta loads because the names are sorted, and
    // notes.txt is passed over for its extension. The path "../../../escape" climbs from
    // YTexturedStyles through Korvanta and home to the test folder, where a valid file waits. It
    // would load if the name were simply joined to the folder.
    const Case cases[] = {
        {"no Style: the default name", {"Default.yrf", "Blue.yrf"}, nullptr, "Default"},
        {"empty Style: the default name", {"Default.yrf", "Blue.yrf"}, "", "Default"},
        {"the named style", {"Default.yrf", "Blue.yrf"}, "Blue", "Blue"},
        {"a missing name: Default", {"Default.yrf", "Blue.yrf"}, "Green", "Default"},
        {"then the first listed", {"Gamma.yrf", "Beta.yrf", "notes.txt"}, "Green", "Beta"},
        {"a path is no name", {"Default.yrf", "../../../escape.yrf"}, "../../../escape", "Default"},
        {"nor is a sub-folder", {"Default.yrf", "sub/Blue.yrf"}, "sub/Blue", "Default"},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(folder.Path("home"));
        std::filesystem::remove(folder.Path("escape.yrf"));
        for (const std::string& file : c.files)
        {
            // The origin is the bare file name without folder and extension. Were "sub/Blue"
            // followed, the origin would read "Blue" and not the expected "Default".
            std::string name = std::filesystem::path(file).stem().string();
            PutFile(styles + file, TaggedStream(name.c_str()));
        }
        TestTexturedStyle style;
        YXMLItem settings;
        if (c.style != nullptr)
            settings.SetAttribute("Style", YString::FromAnsi(c.style));
        style.LoadSettings(settings);
        EXPECT_EQ(OriginOf(style), c.loaded) << c.what;
        EXPECT_EQ(Ascii(style.GetCurrentStyleName()), c.loaded) << c.what;
        // The old entries are spelled in lower case on purpose: "style" must be replaced by
        // "Style" and not stand beside it.
        YXMLItem stored;
        stored.SetAttribute("style", "old");
        stored.SetAttribute("maincolor0", "old");
        // The tagged definition has no colours, and StoreSettings throws when one is missing, so
        // all four are supplied here.
        for (int32_t i = 0; i < 4; ++i)
            style.GetResources().SetAttribute(YString::Concat("maincolor", YString::FromInteger(i)),
                                              "11223344");
        style.StoreSettings(stored);
        EXPECT_EQ(Ascii(stored.GetAttribute("Style", "")), c.loaded) << c.what;
        EXPECT_EQ(Ascii(stored.GetAttribute("maincolor0", "")), "11223344") << c.what;
        // Four colours, two resize factors and the style name make 7. A second copy of "style" or
        // "maincolor0" would raise the count.
        EXPECT_EQ(stored.GetAttributes().Count(), 7) << c.what << ": no second copies";
    }
}

// A style file that fails to load is passed over with its reason in the log, and the search
// goes on: the named style in the user's folder and then in the shared one, Default in both,
// the built-in style, then the other files. The user's folder hides none of the shared styles.
TEST_F(InstalledStyle, StyleFilesThatFailToLoadArePassedOverAndTheSearchGoesOn)
{
    enum Kind
    {
        Good,
        Cut,
        Pipe,
        Folder,
        Huge,
    };
    // The place becomes the origin too, which tells the user's file from a shared one of the same
    // name.
    struct File
    {
        std::string place;
        Kind kind;
    };
    const std::string user = "home/Korvanta/YTexturedStyles/";
    const std::string shared = "shared/Korvanta/YTexturedStyles/";
    const std::string noStyles = "No styles are available. Please reinstall the software.";
    struct Case
    {
        const char* what;
        std::vector<File> files;
        bool builtIn;
        const char* style; // null: no attribute
        std::string loaded; // the origin, or what was thrown
        size_t skipped;
    };
    // The last number counts log entries, and a file that is merely absent adds none. In the row
    // with "Big", the shared Big.yrf is too large (1), the user's Default.yrf is a pipe (2), the
    // shared one is a folder (3), and then the built-in style loads. In the rows with one cut file
    // and no built-in style the count is 2, against 1 when that style is there.
    const Case cases[] = {
        {"the user's folder hides no shared style",
         {{user + "Mine.yrf", Good}, {shared + "Default.yrf", Good}},
         false,
         nullptr,
         shared + "Default.yrf",
         0},
        {"the user's file before the shared one",
         {{user + "Default.yrf", Good}, {shared + "Default.yrf", Good}},
         false,
         nullptr,
         user + "Default.yrf",
         0},
        {"a cut named file: the next of its name",
         {{user + "Mine.yrf", Cut}, {shared + "Mine.yrf", Good}, {shared + "Default.yrf", Good}},
         false,
         "Mine",
         shared + "Mine.yrf",
         1},
        {"a cut Default: the built-in style before the other files",
         {{shared + "Default.yrf", Cut}, {user + "Mine.yrf", Good}},
         true,
         nullptr,
         "built-in",
         1},
        {"without a built-in style: the other files",
         {{shared + "Default.yrf", Cut}, {user + "Mine.yrf", Good}},
         false,
         nullptr,
         user + "Mine.yrf",
         2},
        {"a pipe, a folder and a file beyond the bound are not read",
         {{user + "Default.yrf", Pipe}, {shared + "Default.yrf", Folder}, {shared + "Big.yrf", Huge}},
         true,
         "Big",
         "built-in",
         3},
        {"nothing loads: the style keeps what it had",
         {{shared + "Default.yrf", Cut}},
         false,
         nullptr,
         noStyles,
         2},
    };
    // Static, because the hook captures nothing and can still reach it. It keeps its contents from
    // case to case and is cleared at the start of each.
    static std::vector<std::string> logged;
    // The previous hook is kept and put back after the loop, so later tests do not log into this
    // list.
    const YDebugLogHook previous =
        YSetDebugLogHook([](const YString& text) { logged.push_back(Ascii(text)); });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        logged.clear();
        std::filesystem::remove_all(folder.Path("home"));
        std::filesystem::remove_all(folder.Path("shared"));
        module.resources.Clear();
        if (c.builtIn)
            PutResource(TaggedStream("built-in"), false);
        TestPipes pipes;
        for (const File& file : c.files)
        {
            const std::string path = folder.Path(file.place);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            const Bytes whole = TaggedStream(file.place.c_str());
            if (file.kind == Good)
                PutFile(file.place, whole);
            else if (file.kind == Cut)
                PutFile(file.place, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
            else if (file.kind == Pipe)
                pipes.Make(path);
            else if (file.kind == Folder)
                std::filesystem::create_directories(path);
            else
            {
                // Starts as a valid style and is then stretched to one byte beyond the limit, so
                // it is the size that sets this file apart from a good one.
                PutFile(file.place, whole);
                std::filesystem::resize_file(path, YBaseStyle::MaximalStyleFileSize + 1);
            }
        }
        TestTexturedStyle style;
        style.YStyle::LoadDefinition(&windows);
        // Gives the style something to lose, which the case where nothing loads checks afterwards.
        LoadStream(style, TaggedStream("before"));
        YXMLItem settings;
        if (c.style != nullptr)
            settings.SetAttribute("Style", YString::FromAnsi(c.style));
        std::string got;
        // Opening a pipe for reading normally blocks until someone opens it for writing, so a
        // loader that opened it plainly would hang the test. The exception is caught inside the
        // lambda, so the helper sees an ordinary return in either outcome.
        EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
            [&]
            {
                try
                {
                    style.LoadSettings(settings);
                    got = OriginOf(style);
                }
                catch (const YException& e)
                {
                    got = Ascii(e.GetMessage());
                }
            }));
        EXPECT_EQ(got, c.loaded);
        // A failed search must leave the earlier definition in place. In the other cases it has
        // been replaced by the one that loaded.
        if (got == noStyles)
        {
            EXPECT_EQ(OriginOf(style), "before");
        }
        EXPECT_EQ(logged.size(), c.skipped);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix. Anything else gives npos.
        for (const std::string& line : logged)
            EXPECT_EQ(line.rfind("The style \"", 0), 0u) << line;
    }
    YSetDebugLogHook(previous);
}

// The styles to choose from: each name once, ignoring case, from the user's and the shared
// folder, and Default for the built-in style when no Default file is there, sorted.
TEST_F(InstalledStyle, TheStylesToChooseFromNameEachStyleOnceWithTheBuiltInAsDefault)
{
    const std::string user = "home/Korvanta/YTexturedStyles/";
    const std::string shared = "shared/Korvanta/YTexturedStyles/";
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        bool builtIn;
        const char* listed; // upper case, in order
    };
    // Mine.yrf and mine.yrf count as one style although they are different files in different
    // folders. In the third row default.yrf already stands for Default, so the built-in style adds
    // no second entry.
    const Case cases[] = {
        {"both folders, each name once",
         {user + "Mine.yrf", shared + "mine.yrf", shared + "Other.yrf", shared + "notes.txt"},
         false,
         "MINE OTHER"},
        {"the built-in style as Default", {user + "Mine.yrf"}, true, "DEFAULT MINE"},
        {"a Default file stands for it", {shared + "default.yrf", user + "Zed.yrf"}, true,
         "DEFAULT ZED"},
        {"nothing at all", {}, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path("home"));
        std::filesystem::remove_all(folder.Path("shared"));
        module.resources.Clear();
        if (c.builtIn)
            PutResource(TaggedStream("built-in"), false);
        for (const std::string& file : c.files)
            PutFile(file, TaggedStream(file.c_str()));
        TestTexturedStyle style;
        style.YStyle::LoadDefinition(&windows);
        YStringList names;
        style.ListStyles(names);
        std::string listed;
        // Upper case makes the result independent of which spelling of a doubled name was kept.
        // The names are joined in the order delivered, so the comparison checks the sorting too.
        for (const YString& name : names)
            listed += (listed.empty() ? "" : " ") + Ascii(YStringConversion::ToUpper(name));
        EXPECT_EQ(listed, c.listed);
    }
}

// The user's folder exists but holds no style file, and no built-in style is connected. The
// settings must not be applied when no file was found: a ResizeX of "2" in the old definition
// would mean that they were written before the search had succeeded.
TEST_F(InstalledStyle, AnEmptyStyleFolderLeavesTheStyleAsItWas)
{
    std::filesystem::create_directories(folder.Path("home/Korvanta/YTexturedStyles"));
    PutFile("home/Korvanta/YTexturedStyles/readme.txt", {1});
    TestTexturedStyle style;
    LoadStream(style, TaggedStream("installed"));
    YXMLItem settings;
    settings.SetAttribute("ResizeX", "2");
    EXPECT_EQ(ThrownText([&] { style.LoadSettings(settings); }),
              "No styles are available. Please reinstall the software.");
    EXPECT_EQ(OriginOf(style), "installed");
    EXPECT_EQ(Ascii(style.GetResources().GetAttribute("ResizeX", "none")), "none");
}

TEST(StyleSettings, TheUsersValuesGoIntoTheDefinition)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* mainColor2;
        const char* resizeX;
        const char* resizeY;
    };
    // A factor that is no number, or is zero, becomes 1. Others are limited: 10 becomes 4, 0.1
    // becomes 0.5, -3 becomes 0.5 and 1e300 becomes 4. Zero is therefore not raised to 0.5 like
    // other small values. Colours are not examined at all and go through as text.
    const Case cases[] = {
        {"empty settings keep the colours, factors 1", {}, "808080FF", "1", "1"},
        {"a factor as given",
         {{"ResizeX", "1.25"}, {"ResizeY", "0.75"}},
         "808080FF",
         "1.25",
         "0.75"},
        {"names ignore case", {{"MainColor2", "00FF0080"}, {"resizey", "2"}}, "00FF0080", "1", "2"},
        {"no number is 1", {{"ResizeX", "abc"}, {"ResizeY", "0"}}, "808080FF", "1", "1"},
        {"factors are held to 0.5 ... 4",
         {{"ResizeX", "10"}, {"ResizeY", "0.1"}},
         "808080FF",
         "4",
         "0.5"},
        {"a negative factor is held",
         {{"ResizeX", "-3"}, {"ResizeY", "1e300"}},
         "808080FF",
         "0.5",
         "4"},
        {"a colour text is passed on", {{"maincolor2", "not a colour"}}, "not a colour", "1", "1"},
    };
    for (const Case& c : cases)
    {
        TestBaseStyle style;
        LoadStream(style, SmallDefinition().Build());
        YXMLItem settings;
        for (const auto& [name, value] : c.settings)
            settings.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        style.LoadSettings(settings);
        YXMLItem& root = style.GetResources();
        EXPECT_EQ(Ascii(root.GetAttribute("maincolor2", "")), c.mainColor2) << c.what;
        // No row sets this colour, so it must keep the definition's value: a colour missing from
        // the settings is left alone, whereas a missing factor is set to 1.
        EXPECT_EQ(Ascii(root.GetAttribute("maincolor0", "")), "808080FF") << c.what;
        EXPECT_EQ(Ascii(root.GetAttribute("ResizeX", "")), c.resizeX) << c.what;
        EXPECT_EQ(Ascii(root.GetAttribute("ResizeY", "")), c.resizeY) << c.what;
    }
}

TEST(StyleSettings, StoringWritesTheDefinitionsColoursAndTheFactorsInUse)
{
    TestBaseStyle style;
    LoadStream(style, SmallDefinition().Build());
    // Set in the field and not in the definition, so the 1.5 expected below can come only from the
    // factor in use.
    style.m_resizeX = 1.5;
    YXMLItem settings;
    settings.SetAttribute("MAINCOLOR1", "old");
    settings.SetAttribute("ResizeX", "3");
    style.StoreSettings(settings);
    // Four colours and two factors: the base style stores no style name. MAINCOLOR1 and ResizeX
    // were there before and are overwritten, whatever their case.
    EXPECT_EQ(settings.GetAttributes().Count(), 6);
    EXPECT_EQ(Ascii(settings.GetAttribute("maincolor1", "")), "808080FF");
    EXPECT_EQ(Ascii(settings.GetAttribute("ResizeX", "")), "1.5");
    EXPECT_EQ(Ascii(settings.GetAttribute("ResizeY", "")), "1");

    // Stored and loaded again, the definition is as it was.
    style.GetResources().SetAttribute("ResizeX", "1.5");
    // LoadSettings writes both factors into the definition. They are set to the same values before
    // the first snapshot, or the second would differ by two new attributes.
    style.GetResources().SetAttribute("ResizeY", "1");
    YMemoryStream before, after;
    style.GetResources().WriteToStream(before, false, "utf-8");
    style.LoadSettings(settings);
    style.GetResources().WriteToStream(after, false, "utf-8");
    EXPECT_EQ(ContentsOf(before), ContentsOf(after));

    // The colours are stored one after another and before the factors. When maincolor2 is missing,
    // maincolor1 has already been written and ResizeX has not, so a failed call leaves the
    // settings partly filled.
    style.GetResources().RemoveAttribute("maincolor2");
    YXMLItem partial;
    EXPECT_EQ(ThrownText([&] { style.StoreSettings(partial); }),
              "Could not find required attribute (maincolor2).");
    EXPECT_TRUE(partial.HasAttribute("maincolor1"));
    EXPECT_FALSE(partial.HasAttribute("ResizeX"));
}

// The style is neither loaded nor connected with windows: its description and default name must be
// available without a definition.
TEST(StyleDescription, TheTexturedStyleSaysWhatItIs)
{
    TestTexturedStyle style;
    YStyleDescription description;
    style.GetDescription(description);
    EXPECT_EQ(description.first, 0);
    EXPECT_EQ(description.second, 1);
    EXPECT_EQ(Ascii(description.className), "YTexturedStyle");
    EXPECT_EQ(Ascii(description.description), "Universal textured style using XML definition");
    EXPECT_EQ(Ascii(description.attribution), "Vellumbra");
    EXPECT_EQ(Ascii(style.GetDefaultStyleName()), "Default");
}

// A module that notes what its style services are asked.
class RecordingModule : public YWindowsModule
{
public:
    // Does not call the base method, so the call is only noted. An empty path leaves "plugins "
    // with its trailing space, which the table below expects.
    void RegisterAllPlugins(const YString& path) override
    {
        calls.push_back("plugins " + Ascii(path));
    }
    void RegisterStyle(bool flag) override { calls.push_back(flag ? "style true" : "style false"); }
    std::vector<std::string> calls;
};

TEST(StyleServices, TheModuleAnswersItsStyleServicesByName)
{
    RecordingModule module;
    module.Initialize();
    // Its address travels through the call block as an integer, so the text must stay in place
    // while the services read it.
    static const char path[] = "/some/plugins";
    struct Case
    {
        const char* name;
        bool withBlock;
        uint64_t argument;
        int64_t result;
        const char* call;
    };
    // A call without a block counts as an empty path or a false flag. Names are matched with their
    // case, so "ywindowsregisterstyle" is as unknown as "NoSuchService" and gives -1.
    // YWindowsCreateStyle is known and answers 0 but reaches neither recorded method.
    const Case cases[] = {
        {"YRegisterAllPlugins", false, 0, 0, "plugins "},
        {"YRegisterAllPlugins", true, reinterpret_cast<uint64_t>(path), 0, "plugins /some/plugins"},
        {"YWindowsRegisterStyle", false, 0, 0, "style false"},
        {"YWindowsRegisterStyle", true, 0, 0, "style false"},
        {"YWindowsRegisterStyle", true, 1, 0, "style true"},
        {"YWindowsCreateStyle", true, reinterpret_cast<uint64_t>(path), 0, ""},
        {"YWindowsCreateStyle", false, 0, 0, ""},
        {"ywindowsregisterstyle", true, 1, -1, ""},
        {"NoSuchService", false, 0, -1, ""},
    };
    for (const Case& c : cases)
    {
        module.calls.clear();
        // Filled in each case but passed only where the row asks for it. Otherwise the service
        // gets a null pointer and has to do without arguments.
        YServiceCallBlock block;
        block.entries[0].type = YPluginRequestEntry::Value;
        block.entries[0].value = c.argument;
        EXPECT_EQ(module.CallService(c.name, c.withBlock ? &block : nullptr), c.result) << c.name;
        // An empty text in the table stands for no call at all, so it is turned into an empty list
        // and not into a list with one empty entry.
        EXPECT_EQ(module.calls,
                  c.call[0] != 0 ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.name;
    }
}

} // namespace
