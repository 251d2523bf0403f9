/*
 * Tests the single module object behind YModuleInstance: how it is created, shared and released,
 * and what it offers in paths, data folders, documentation texts, named services and resources.
 * YGetModuleInstance and YLibraryDLLInitialize both create the module when there is none and keep
 * an existing one. YReleaseModuleInstance removes it, and so does the last YAdapterDestroyed. Much
 * of this state belongs to the whole process, so tests that replace the memory functions, the
 * window instance or a service entry put them back.
 */
#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "services/YBuiltInResources.h"
#include "services/YGlobalFlags.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"
#include "services/YWindowsModule.h"
#include "tests/services/ModuleHome.h"
#include "tests/services/TestFolder.h"

namespace fs = std::filesystem;

namespace
{
class YModuleTest : public ModuleHome
{
protected:
    // Expected path below the default XDG data home, $HOME/.local/share, inside the test's own
    // folder. It no longer applies once a test has set XDG_DATA_HOME.
    std::string Maker(const std::string& relative) const
    {
        return folder.Path("home/.local/share/Korvanta/" + relative);
    }
};

std::string ProgramPath()
{
    // With a null buffer realpath allocates the result itself, so it is released with std::free
    // after the copy.
    char* real = realpath("/proc/self/exe", nullptr);
    std::string path = real;
    std::free(real);
    return path;
}

TEST_F(YModuleTest, IsCreatedOnceAndKnowsItsLibrary)
{
    // The fixture already holds a module, so this request must leave the pointer as it is.
    YGetModuleInstance();
    EXPECT_EQ(YModuleInstance.load(), module);
    EXPECT_EQ(Text(module->path), ProgramPath());
    EXPECT_EQ(Text(module->name), "tests_services");
    EXPECT_NE(module->instance, nullptr);
    EXPECT_TRUE(module->IsInitialized());
    EXPECT_EQ(module->resources.GetEntries().Count(), 29) << "from the built-in block";
    // No product registered its module here: the library's own is a window-system module.
    EXPECT_NE(dynamic_cast<YWindowsModule*>(module), nullptr);
    EXPECT_EQ(Text(module->docFolder), "Doc");
    // Comparing the whole list pins the order and the number of services as well as their names.
    std::vector<std::string> names;
    for (int32_t i = 0; i < module->serviceCount; ++i)
        names.push_back(module->services[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"YWindowsConfiguration", "YWindowsCreateStyle",
                                               "YWindowsRegisterStyle"}));
}

TEST_F(YModuleTest, DataFoldersLieInTheMakersFolderAndExist)
{
    EXPECT_EQ(Text(module->GetOwnDataPath()), Maker("tests_services"));
    EXPECT_TRUE(fs::is_directory(Maker("tests_services")));
    EXPECT_EQ(Text(YModule::GetGlobalDataPath()), Maker("Data"));
    EXPECT_TRUE(fs::is_directory(Maker("Data")));
    EXPECT_EQ(Text(module->GetDataPath("Presets")), Maker("Presets"));
    EXPECT_TRUE(fs::is_directory(Maker("Presets")));

    // Set while the module already exists: the changed path below shows that the data home is
    // looked up on each call and not remembered from creation.
    env.Set("XDG_DATA_HOME", folder.Path("data"));
    EXPECT_EQ(Text(module->GetOwnDataPath()), folder.Path("data/Korvanta/tests_services"));
}

TEST_F(YModuleTest, DocumentationTextsComeFromTheDocumentationFolder)
{
    // A missing text yields an empty string and no exception.
    EXPECT_TRUE(module->LoadDocumentation("FPresets").IsEmpty());
    // The explicit length of 6 carries the zero byte into the file. On loading, the zero byte and
    // the CR LF pair each become one line break.
    folder.Write("home/.local/share/Korvanta/Data/Doc/FMultiParameter.txt",
                 std::string("A\0B\r\nC", 6));
    EXPECT_EQ(Text(module->LoadDocumentation("FMultiParameter")), "A\nB\nC");
}

// Returns what the caller put into entry 1, so the test sees the block go in and the result come
// out. The -2 differs from the 0 and -1 that CallService gives elsewhere, so a null argument would
// show.
int64_t Answer(YModule* called, YServiceCallBlock* block)
{
    return called != nullptr && block != nullptr ? static_cast<int64_t>(block->entries[1].value)
                                                 : -2;
}

TEST_F(YModuleTest, NamedServicesAreFoundByExactName)
{
    YServiceCallBlock block;
    // Answered with 0 although it is not among the three entries of the service table. An unknown
    // name gives -1, and a difference in case alone makes a name unknown.
    EXPECT_EQ(module->CallService("YRegisterAllPlugins", &block), 0);
    EXPECT_EQ(module->CallService("NoSuchService", &block), -1);
    EXPECT_EQ(module->CallService("ywindowsconfiguration", &block), -1);
    EXPECT_EQ(module->CallService("YWindowsCreateStyle", &block), 0) << "no style here";

    YObject windows;
    block.entries[0].type = YPluginRequestEntry::Value;
    // The service takes the object's address as an integer from entry 0 and publishes it in
    // YWindowsInstance.
    block.entries[0].value = reinterpret_cast<uint64_t>(&windows);
    EXPECT_EQ(module->CallService("YWindowsConfiguration", &block), 0);
    EXPECT_EQ(YWindowsInstance.load(), &windows);
    // The object is local to this test, so the global pointer must be cleared before it goes out
    // of scope.
    YWindowsInstance.store(nullptr);

    // The table has a fixed number of slots, so an entry is added only while one is free. Lowering
    // the count afterwards drops that last entry again for whatever uses the module next.
    if (module->serviceCount < YModule::MaximumServices)
    {
        module->AddService("TestAnswer", &Answer);
        block.entries[1].value = 42;
        EXPECT_EQ(module->CallService("TestAnswer", &block), 42);
        --module->serviceCount;
    }
}

// The handshake test recognises the caller's table by this function's address.
void* CountingAllocate(uint64_t size)
{
    return YAllocate(size);
}

TEST_F(YModuleTest, TheHandshakeAnswersTheModuleAndTakesTheSharedServices)
{
    // The handshake overwrites the global table, so the original is copied first and put back
    // before the test ends.
    YMemoryFunctions saved = YSharedMemoryFunctions;
    YMemoryFunctions theirs = saved;
    theirs.allocate = &CountingAllocate;
    YLibraryInitializeParams params{&theirs, nullptr, "/elsewhere/Other.so"};
    EXPECT_EQ(YLibraryDLLInitialize(&params), module);
    EXPECT_EQ(YSharedMemoryFunctions.allocate, &CountingAllocate);
    EXPECT_EQ(Text(module->path), ProgramPath()) << "an existing module is left as it is";
    YSharedMemoryFunctions = saved;
    // Null parameters give null even though a module exists.
    EXPECT_EQ(YLibraryDLLInitialize(nullptr), nullptr);
}

TEST_F(YModuleTest, ADeletedModuleIsCreatedAgain)
{
    // The exchange empties the global pointer before the object is destroyed, so nobody can load a
    // pointer to a deleted module. From here on the fixture's own pointer is stale, and the test
    // goes through YModuleInstance instead.
    delete YModuleInstance.exchange(nullptr);
    YGetModuleInstance();
    ASSERT_NE(YModuleInstance.load(), nullptr);
    EXPECT_EQ(YModuleInstance.load()->resources.GetEntries().Count(), 29);
    EXPECT_EQ(Text(YModuleInstance.load()->LoadDocumentation("None")), "");
}

TEST_F(YModuleTest, AReleasedModuleIsGoneAndTheNextRequestCreatesAFreshOne)
{
    YReleaseModuleInstance();
    EXPECT_EQ(YModuleInstance.load(), nullptr);
    YReleaseModuleInstance();
    EXPECT_EQ(YModuleInstance.load(), nullptr) << "releasing nothing does nothing";
    YGetModuleInstance();
    ASSERT_NE(YModuleInstance.load(), nullptr);
    EXPECT_TRUE(YModuleInstance.load()->IsInitialized());
    EXPECT_EQ(YModuleInstance.load()->resources.GetEntries().Count(), 29);
}

// Threads asking for a fresh module through both entries at once: none gets it
// back before it is initialised (its name is set there).
TEST_F(YModuleTest, BothEntriesWaitForTheModuleBeingCreated)
{
    for (int round = 0; round < 20; ++round)
    {
        // Every round has to start without a module, or there would be no creation to race for.
        YReleaseModuleInstance();
        std::atomic<bool> go{false};
        std::atomic<int> unready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
        {
            threads.emplace_back(
                [t, &go, &unready]
                {
                    // Holds the threads back until all eight exist, so that they reach the two
                    // entries close together.
                    while (!go.load())
                        std::this_thread::yield();
                    YModule* seen = nullptr;
                    if (t % 2 == 0)
                    {
                        // Without a memory table the handshake still has to answer with the
                        // module.
                        YLibraryInitializeParams params{nullptr, nullptr, "/elsewhere/Other.so"};
                        seen = YLibraryDLLInitialize(&params);
                    }
                    else
                    {
                        YGetModuleInstance();
                        seen = YModuleInstance.load();
                    }
                    if (seen == nullptr || seen->name.IsEmpty())
                        ++unready;
                });
        }
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(unready.load(), 0) << "round " << round;
    }
}

// Adapters of two kinds come and go on many threads, some never asking for the
// module: each one that asks finds a whole module while it lives, and the last
// one out leaves none behind.
TEST_F(YModuleTest, TheModuleLivesAsLongAsAnyAdapterOfAnyKind)
{
    YReleaseModuleInstance();
    std::atomic<int> unready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [t, &unready]
            {
                for (int i = 0; i < 40; ++i)
                {
                    // The adapter is counted before it asks for the module. The other way round,
                    // another thread's last adapter could remove the module between the request
                    // and its use.
                    YAdapterCreated();
                    YModule* seen = nullptr;
                    if (t % 2 == 0)
                    {
                        YGetModuleInstance();
                        seen = YModuleInstance.load();
                    }
                    else
                    {
                        YLibraryInitializeParams params{nullptr, nullptr, "/elsewhere/Other.so"};
                        seen = YLibraryDLLInitialize(&params);
                    }
                    // Gives other threads the chance to drop their adapters while this one still
                    // uses the module.
                    std::this_thread::yield();
                    // The last comparison catches a module that was replaced during this adapter's
                    // life.
                    if (seen == nullptr || seen->name.IsEmpty() || seen != YModuleInstance.load())
                        ++unready;
                    YAdapterDestroyed();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(unready.load(), 0);
    EXPECT_EQ(YLiveAdapterCount(), 0);
    EXPECT_EQ(YModuleInstance.load(), nullptr);

    // Two adapters live, one of which asks. The first departure leaves a count of 1 and the module
    // stays; the second brings it to 0 and the module goes.
    YAdapterCreated(); // an adapter that never asks for the module
    YAdapterCreated();
    YGetModuleInstance();
    YAdapterDestroyed();
    EXPECT_NE(YModuleInstance.load(), nullptr) << "the adapter that never asked still counts";
    YAdapterDestroyed();
    EXPECT_EQ(YModuleInstance.load(), nullptr);
}

TEST_F(YModuleTest, ALibraryOfTheFrameworkTalksThroughItsModule)
{
    // The library under its own name, with a resource file beside it.
    fs::copy_file(VELLUMBRA_TEST_MODULE, folder.Path("Sidecar.so"));
    {
        // Saved under the library's name with another extension, which is where the copied
        // library's module finds its entries. The file is closed before the library is loaded.
        YStdFileStream file(folder.YPath("Sidecar.yrf"),
                            YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        module->resources.Save(file);
        file.Close();
    }
    // Constructing the object loads nothing yet, so the service call below must throw.
    YDynamicLibrary library(folder.YPath("Sidecar.so"));
    YServiceCallBlock block;
    try
    {
        library.CallService("YWindowsCreateStyle", &block);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "Dynamic link library has not been loaded.");
    }
    library.Load();
    // Performs the handshake and fills in library.module; Load alone is not enough for service
    // calls.
    module->DLLLoaded(library);
    ASSERT_NE(library.module, nullptr);
    EXPECT_NE(library.module, module) << "each library has its own module";
    EXPECT_EQ(Text(library.module->name), "Sidecar");
    EXPECT_EQ(Text(library.module->path), folder.Path("Sidecar.so"));
    EXPECT_EQ(library.module->resources.GetEntries().Count(), 29) << "read from Sidecar.yrf";
    EXPECT_EQ(Text(library.module->GetOwnDataPath()), Maker("Sidecar"));
    EXPECT_EQ(library.CallService("YWindowsCreateStyle", &block), 0);
    EXPECT_EQ(library.CallService("NoSuchService", &block), -1);

    // A library without the handshake.
    YDynamicLibrary zlib("libz.so.1");
    // Loading succeeds, but without a handshake the module pointer stays null. Calls then fail
    // with a different message than for a library that was not loaded.
    zlib.Load();
    module->DLLLoaded(zlib);
    EXPECT_EQ(zlib.module, nullptr);
    try
    {
        zlib.CallService("YWindowsCreateStyle", &block);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "The library does not support Korvanta service access.");
    }
}
} // namespace
