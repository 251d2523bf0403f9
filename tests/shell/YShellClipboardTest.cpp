/*
 * Checks how settings travel between two plug-in instances through the clipboard, and what the
 * style command writes and asks of the host. A copy on one instance's companion leaves an XML
 * document in a registered clipboard format, and a paste on the other's companion reads it back.
 * The tests judge the outcome by dumping each instance's live settings to text and comparing the
 * strings, so each first makes sure that the two differ.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services/YClipboard.h"
#include "tests/shell/ShellTestSupport.h"

namespace
{
class ShellClipboard : public ShellTest
{
protected:
    ShellClipboard()
    {
        const YSize size{560, 360};
        other = std::make_unique<YKorvantaAudioEffectPlugin>();
        other->Initialize("Vellumbra", "Korvanta", &YEqualizerAudioEffectPluginInterface, &size);
        other->SetHostSampleRate(44100);
        other->SetChannels(2, 2);
        otherCompanion = std::make_unique<YKorvantaShellEditor>(*other, *editor);
    }
    // The companion was built on a reference to the plug-in, so it has to go first.
    ~ShellClipboard() override
    {
        otherCompanion.reset();
        other.reset();
    }

    // Stores into a fresh tree, so the text reflects the settings in use now and not those kept in
    // settingsSlots.
    static std::string LiveSettings(YKorvantaAudioEffectPlugin& plugin)
    {
        YXMLItem tree("YAudioPluginSettings");
        YPluginStoreContext store{1, &tree};
        plugin.StoreSettings(store);
        return DumpSettings(tree);
    }
    // Bypasses the copy command to place arbitrary bytes under the format that a paste looks for;
    // no terminating null is added.
    static void Put(const std::string& bytes)
    {
        YSharedMemoryBlock block = YClipboard::AllocateBlock(static_cast<int32_t>(bytes.size()));
        std::memcpy(block.GetData(), bytes.data(), bytes.size());
        YClipboard::SetData(YClipboard::RegisterFormat(YString("YAudioPluginSettings")), block);
    }

    std::unique_ptr<YKorvantaAudioEffectPlugin> other;
    std::unique_ptr<YKorvantaShellEditor> otherCompanion;
};

TEST_F(ShellClipboard, APasteGivesTheCopiedSettingsButKeepsTheSlotsAndTheUpsampling)
{
    // Gives the three parameters distinct values: 0.25, 0.40 and 0.60.
    for (int32_t index : {0, 3, 7})
        shell->SetParameter(index, 0.25 + 0.05 * index, false);
    shell->upsamplingSetting = 2;
    other->upsamplingSetting = 3;
    // Taken before the paste, as the reference for the slot that must stay untouched.
    const std::string otherSlot = DumpSettings(other->settingsSlots[other->currentSlot]);
    ASSERT_NE(LiveSettings(*shell), LiveSettings(*other));

    companion->OnCopySettings();
    otherCompanion->OnPasteSettings();
    Run();

    EXPECT_EQ(LiveSettings(*other), LiveSettings(*shell));
    for (int32_t index : {0, 3, 7})
        EXPECT_NEAR(other->GetParameter(index), shell->GetParameter(index), 1e-9) << index;
    EXPECT_EQ(other->upsamplingSetting, 3);
    EXPECT_EQ(DumpSettings(other->settingsSlots[other->currentSlot]), otherSlot)
        << "the current slot takes the paste only at the next switch";
}

TEST_F(ShellClipboard, ARefusedPasteChangesNothingAndShowsNothing)
{
    // Settings that would change the other instance, had a paste taken them.
    shell->SetParameter(2, 0.83, false);
    companion->OnCopySettings();
    YSharedMemoryBlock copied;
    YClipboard::GetData(YClipboard::RegisterFormat(YString("YAudioPluginSettings")), copied);
    const std::string document(static_cast<const char*>(copied.GetData()),
                               static_cast<size_t>(copied.GetSize()));
    // The last closing tag is the root's; elements inserted before it stay inside the settings
    // tree.
    const size_t close = document.rfind("</YAudioPluginSettings>");
    ASSERT_NE(close, std::string::npos);
    // Builds a well-formed document whose only oddity is 300 nested elements, so a refusal can
    // come only from the depth.
    std::string deep = document.substr(0, close);
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    deep += document.substr(close);
    const std::string before = LiveSettings(*other);
    ASSERT_NE(before, LiveSettings(*shell));
    // The lambdas run later, in the loop, and two of them use the strings above by reference. The
    // oversized case is the valid document followed by 17 MiB of blanks, which passes 16 MiB
    // whatever the document's own length.
    const struct
    {
        const char* name;
        std::function<void()> put;
    } cases[] = {
        {"only text on the clipboard", [] { YClipboard::SetText(YString("some text")); }},
        {"garbage in the format", [] { Put(std::string("\x01\x02 not a settings tree <<", 26)); }},
        {"another document", [] { Put("<settings><Gain value=\"1\"/></settings>"); }},
        {"deeper than the parser's limit", [&] { Put(deep); }},
        {"more than 16 MiB", [&] { Put(document + std::string(17u << 20, ' ')); }},
    };
    // The document itself is taken.
    Put(document + "\n");
    // Shows that trailing white space alone does not cause a refusal, so the padded case below
    // tests the size.
    otherCompanion->OnPasteSettings();
    ASSERT_EQ(LiveSettings(*other), LiveSettings(*shell));
    // Moves the instance away from the pasted 0.83; otherwise a paste wrongly accepted in the loop
    // could leave the settings equal and go unnoticed.
    other->SetParameter(2, 0.1, false);
    const std::string changed = LiveSettings(*other);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.put();
        otherCompanion->OnPasteSettings();
        Run();
        EXPECT_EQ(LiveSettings(*other), changed);
        EXPECT_TRUE(editor->IsNotBlocked()) << "no box came up";
    }
}

TEST_F(ShellClipboard, TheStyleCommandWritesStyleCfgAndAsksTheHostForTheEditorSize)
{
    const std::string path = Ascii(YKorvantaAudioEffectPlugin::GetStyleSettingsPath());
    // A collapsed size with width 0 keeps the normal width: {0, 40} on a 560x360 editor asks for
    // 560x40.
    const struct
    {
        const char* name;
        bool collapsed;
        YSize collapsedSize;
        YSize asked;
    } cases[] = {
        {"normal size", false, YSize{0, 0}, YSize{560, 360}},
        {"collapsed, its height set", true, YSize{0, 40}, YSize{560, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so that the file, the single size request and the
        // dialog's parent can only stem from this run of the command.
        std::filesystem::remove(path);
        host.sizes.clear();
        textured->dialogParents.clear();
        editor->SetCollapsedSize(c.collapsedSize);
        editor->Flags().SetCollapsed(c.collapsed);
        companion->RunMainMenuCommand(YKorvantaShellEditor::StyleTag);
        Run();
        EXPECT_EQ(textured->dialogParents, std::vector<YControl*>{editor.get()});
        ASSERT_TRUE(std::filesystem::exists(path)) << "written though nothing changed";
        YXMLItem written;
        written.LoadFromFile(YKorvantaAudioEffectPlugin::GetStyleSettingsPath());
        EXPECT_EQ(Ascii(written.GetName()), "StyleConfiguration");
        // The expected content is what the style stores now, under the same root name as the file.
        YXMLItem stored("StyleConfiguration");
        textured->StoreSettings(stored);
        EXPECT_EQ(DumpSettings(written), DumpSettings(stored));
        ASSERT_EQ(host.sizes.size(), 1u);
        EXPECT_EQ(host.sizes[0].width, c.asked.width);
        EXPECT_EQ(host.sizes[0].height, c.asked.height);
    }
    // The last case leaves the editor collapsed.
    editor->Flags().SetCollapsed(false);
}

} // namespace
