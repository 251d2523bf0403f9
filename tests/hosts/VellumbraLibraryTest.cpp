/*
 * Checks the built plug-in library from two sides. The first test parses the ELF file as plain
 * bytes for its exported names and its flag against unloading, without running any of it. The
 * second loads the library, gets the module through the handshake, then makes, queries and deletes
 * an effect before closing.
 */
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "services/YModule.h"
#include "tests/services/TestFolder.h"

namespace
{
// What the library's ELF file says of itself, read by the ELF format's own
// rules rather than through the loader.
struct ElfFacts
{
    std::set<std::string> exports;
    bool nodelete = false;
};

ElfFacts ReadElf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ElfFacts facts;
    // A missing or too short file gives no exports and nodelete false, so the expectations of the
    // test fail, not the reading.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return facts;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i)
    {
        const Elf64_Shdr& section = sections[i];
        if (section.sh_type == SHT_DYNSYM)
        {
            // sh_link of a symbol table is the index of its string table's section, and st_name
            // counts bytes from the start of that table.
            const char* names = bytes.data() + sections[section.sh_link].sh_offset;
            const auto* symbols =
                reinterpret_cast<const Elf64_Sym*>(bytes.data() + section.sh_offset);
            for (size_t s = 0; s < section.sh_size / sizeof(Elf64_Sym); ++s)
            {
                const unsigned char binding = ELF64_ST_BIND(symbols[s].st_info);
                // Undefined symbols are the library's imports and local ones cannot be bound from
                // outside; the rest are its exports.
                if (symbols[s].st_shndx != SHN_UNDEF &&
                    (binding == STB_GLOBAL || binding == STB_WEAK))
                    facts.exports.insert(names + symbols[s].st_name);
            }
        }
        else if (section.sh_type == SHT_DYNAMIC)
        {
            const auto* entries =
                reinterpret_cast<const Elf64_Dyn*>(bytes.data() + section.sh_offset);
            for (size_t e = 0; e < section.sh_size / sizeof(Elf64_Dyn); ++e)
            {
                // This flag makes the loader keep the library mapped after dlclose, so addresses
                // inside it stay valid.
                if (entries[e].d_tag == DT_FLAGS_1 && (entries[e].d_un.d_val & DF_1_NODELETE) != 0)
                    facts.nodelete = true;
            }
        }
    }
    return facts;
}

TEST(VellumbraLibraryTest, IsNamedAfterTheProductStaysMappedAndExportsOnlyItsEntries)
{
    const std::filesystem::path path = VELLUMBRA_PLUGIN_LIBRARY;
    EXPECT_EQ(path.filename(), "Vellumbra.so");

    const ElfFacts facts = ReadElf(path);
    EXPECT_TRUE(facts.nodelete);
    const std::set<std::string> allowed = {
        "VSTPluginMain", "main", "YEqualizerAudioEffectPluginInterface", "YLibraryDLLInitialize",
        "GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"};
    // Compared both ways: this loop finds a missing entry, the next a name that leaked out, and
    // EXPECT lets one run report them all.
    for (const std::string& name : allowed)
        EXPECT_TRUE(facts.exports.count(name)) << name << " is not exported";
    for (const std::string& name : facts.exports)
        EXPECT_TRUE(allowed.count(name)) << name << " is exported";
}

using VellumbraLibraryHome = TestHome;

TEST_F(VellumbraLibraryHome, LoadsAndHandsOutTheProductsModuleThroughTheHandshake)
{
    // RTLD_NOW resolves every function at once, so an unresolved symbol fails here and not at some
    // later call.
    void* library = dlopen(VELLUMBRA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Handshake = YModule* (*)(YLibraryInitializeParams*);
    auto handshake = reinterpret_cast<Handshake>(dlsym(library, "YLibraryDLLInitialize"));
    ASSERT_NE(handshake, nullptr);
    // The test program has a YLibraryDLLInitialize of its own; equal addresses would mean both
    // names led to one copy.
    EXPECT_NE(reinterpret_cast<void*>(handshake), reinterpret_cast<void*>(&YLibraryDLLInitialize))
        << "the library's framework is its own copy";
    EXPECT_EQ(dlsym(library, "YGetModuleInstance"), nullptr);

    YLibraryInitializeParams params{nullptr, nullptr, "/elsewhere/Vellumbra.so"};
    YModule* module = handshake(&params);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(handshake(&params), module) << "one module per library";
    EXPECT_EQ(Text(module->name), "Vellumbra") << "named after the library file";
    EXPECT_EQ(Text(module->docFolder), "DocEffects") << "the product's module is registered";

    // The product's effect through its interface function: made on a null
    // instance, deleted by request 1, and -1 for a request it does not know.
    using Interface = int64_t (*)(void*, int64_t, YPluginRequestBlock*);
    auto effectInterface =
        reinterpret_cast<Interface>(dlsym(library, "YEqualizerAudioEffectPluginInterface"));
    ASSERT_NE(effectInterface, nullptr);
    void* effect = reinterpret_cast<void*>(effectInterface(nullptr, 7, nullptr));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effectInterface(effect, 7, nullptr), reinterpret_cast<int64_t>(effect));
    EXPECT_EQ(effectInterface(effect, 99, nullptr), -1);
    // The effect is deleted while the library is still open, and its pointer is dead from here on.
    effectInterface(effect, 1, nullptr);
    EXPECT_EQ(dlclose(library), 0);
}
} // namespace
