/*
 * Checks the built VST 3 bundle twice: as files on disk, and as a library driven through its
 * exported C entries. The first test compares the bundle's library byte for byte with the plug-in
 * library; the second loads that same bundled file and makes a host's scan. The scan depends on
 * its order: ModuleEntry before a factory is asked for, the factory's references given back before
 * ModuleExit, dlclose last.
 */
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "platform/YVst3.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/services/TestFolder.h"

using namespace Vst3;

namespace
{
// A path that cannot be opened gives an empty vector rather than an error, so existence has to be
// asserted before a comparison, or two missing files would count as equal.
std::vector<char> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

const std::filesystem::path BundleLibrary =
    std::filesystem::path(VELLUMBRA_VST3_BUNDLE) / "Contents" / "x86_64-linux" / "Vellumbra.so";

// The cast is unchecked: Entry must be the symbol's exact function pointer type. A missing symbol
// gives null, which the caller has to rule out before calling.
template <typename Entry> Entry Find(void* library, const char* name)
{
    return reinterpret_cast<Entry>(dlsym(library, name));
}

using VellumbraBundle = TestHome;
} // namespace

TEST(VellumbraBundleLayout, HoldsACopyOfTheLibraryWhereLinuxHostsLook)
{
    ASSERT_TRUE(std::filesystem::exists(BundleLibrary)) << BundleLibrary;
    // The checks around this one follow links, so only this one tells a link from a copy.
    EXPECT_FALSE(std::filesystem::is_symlink(BundleLibrary)) << "a copy, never a link";
    EXPECT_TRUE(std::filesystem::is_regular_file(BundleLibrary));
    EXPECT_EQ(ReadFile(BundleLibrary), ReadFile(VELLUMBRA_PLUGIN_LIBRARY));
    EXPECT_EQ(std::filesystem::path(VELLUMBRA_VST3_BUNDLE).filename(), "Vellumbra.vst3");
}

// A host's scan: load, enter, read the factory, leave, unload; nothing but the
// library's own entries is used.
TEST_F(VellumbraBundle, AHostScansTheFactoryThroughTheModuleEntriesAlone)
{
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // with a dlerror text instead of surfacing in a later call.
    void* library = dlopen(BundleLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = Find<ModuleEntryProc>(library, "ModuleEntry");
    auto exit = Find<ModuleExitProc>(library, "ModuleExit");
    auto getFactory = Find<GetFactoryProc>(library, "GetPluginFactory");
    auto initDll = Find<bool (*)()>(library, "InitDll");
    auto exitDll = Find<bool (*)()>(library, "ExitDll");
    ASSERT_TRUE(entry != nullptr && exit != nullptr && getFactory != nullptr &&
                initDll != nullptr && exitDll != nullptr);
    EXPECT_TRUE(initDll());
    EXPECT_TRUE(exitDll());
    ASSERT_TRUE(entry(library));

    for (int scan = 0; scan < 2; ++scan)
    {
        // After the last release the next call makes a new, complete factory.
        IPluginFactory* factory = getFactory();
        ASSERT_NE(factory, nullptr);
        void* object = nullptr;
        ASSERT_EQ(factory->queryInterface(IPluginFactory3_iid.bytes, &object), kResultOk);
        auto* third = static_cast<IPluginFactory3*>(object);
        PFactoryInfo info{};
        ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
        EXPECT_STREQ(info.vendor, "Korvanta");
        EXPECT_EQ(info.flags, kUnicodeFactory);
        ASSERT_EQ(factory->countClasses(), 1);
        PClassInfoW wide{};
        ASSERT_EQ(third->getClassInfoUnicode(0, &wide), kResultOk);
        // The id's 32-bit words lie high byte first: 0x4B6F7276 is stored as 4B 6F 72 76.
        const unsigned char linuxBytes[16] = {0x4B, 0x6F, 0x72, 0x76, 0x61, 0x6E, 0x74, 0x61,
                                              0x59, 0x41, 0x65, 0x6A, 0x59, 0x41, 0x65, 0x6A};
        EXPECT_EQ(std::memcmp(wide.cid, linuxBytes, 16), 0);
        EXPECT_STREQ(wide.category, "Audio Module Class");
        EXPECT_STREQ(wide.subCategories, "Fx|EQ");

        const Uid other = MakeUid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
        // A non-null marker, never dereferenced: the null found afterwards must have been written
        // by the refused call.
        object = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->createInstance(other.bytes, IComponent_iid.bytes, &object),
                  kNoInterface);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(factory->createInstance(nullptr, IComponent_iid.bytes, &object),
                  kInvalidArgument);
        // getFactory and queryInterface each gave one reference to the same counted object, so the
        // releases return 1, then 0.
        EXPECT_EQ(third->release(), 1u);
        EXPECT_EQ(factory->release(), 0u);
    }
    EXPECT_TRUE(exit());
    EXPECT_FALSE(exit()) << "one exit per entry";
    EXPECT_EQ(dlclose(library), 0);
}
