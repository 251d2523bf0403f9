#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "presets/YPresetNaming.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/dialogs/DialogTestSupport.h"

namespace
{

// What the user does in one dialog: what it offered is recorded, then the edit is cleared
// (Backspace over the preselected text) and the text typed, and OK or Cancel clicked.
struct Answer
{
    const char* typed;
    bool ok;
};

class PresetNaming : public DialogTest
{
protected:
    // Runs the question with one answer per dialog shown, in turn; the texts each dialog
    // offered are kept.
    bool Ask(YXMLItem& preset, int32_t index, std::vector<Answer> answers)
    {
        offered.clear();
        size_t next = 0;
        std::optional<YLivenessToken> last;
        std::function<void()> user = [&]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
            // The dialog answered last may not have gone yet.
            if (dialog == nullptr || (last && last->IsAlive()))
            {
                Later(user);
                return;
            }
            last.emplace(dialog->GetLivenessToken());
            ASSERT_LT(next, answers.size());
            const Answer answer = answers[next++];
            offered.push_back(Ascii(dialog->GetEditor()->GetText()));
            Key(ywin::VK_BACK, false);
            for (const char* p = answer.typed; *p != 0; ++p)
                backend->Char(static_cast<char16_t>(*p));
            Settle();
            ClickOn(answer.ok ? *dialog->GetOkButton() : *dialog->GetCancelButton(), false);
        };
        Later(user);
        const bool named = YAskPresetNameInDialog(preset, index, &owner);
        EXPECT_EQ(next, answers.size());
        Run();
        return named;
    }

    std::vector<std::string> offered;
};

TEST_F(PresetNaming, TheDialogOffersTheNextNumberAndTakesTheTextAsTyped)
{
    owner.Open();
    Run();
    const struct
    {
        const char* what;
        int32_t index;
        std::vector<Answer> answers;
        bool named;
        std::vector<std::string> offered;
        const char* name; // null: no "name"
    } cases[] = {
        {"the first preset", 0, {{"Warm", true}}, true, {"Preset 1"}, "Warm"},
        {"the tenth", 9, {{"x", true}}, true, {"Preset 10"}, "x"},
        {"blanks are a name", 0, {{"  ", true}}, true, {"Preset 1"}, "  "},
        {"Cancel at once", 0, {{"Lost", false}}, false, {"Preset 1"}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YXMLItem preset("preset");
        EXPECT_EQ(Ask(preset, c.index, c.answers), c.named);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(preset.HasAttribute("name"), c.name != nullptr);
        if (c.name != nullptr)
        {
            EXPECT_EQ(Ascii(preset.GetAttribute("name", YString())), c.name);
        }
    }
}

} // namespace
