/*
 * Handles clicks on the caption's help button. A plain left click opens the context help; with
 * Ctrl, Alt and Shift held, a left click generates documentation and a right click saves a
 * screenshot. The documentation path comes from a hook set through SetDocumentationPathHook, and
 * without a hook the keyed left click does nothing. A screenshot goes from the control's window
 * into a bitmap, then as PNG into memory, and at last into a numbered file in the module's
 * Screenshots folder.
 */
#include <cstdint>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YWindow.h"
#include "gui/help/YGenerateDocumentation.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YPictureFile.h"
#include "gui/windowsystem/YWaitCursor.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"
#include "services/YFile.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"

namespace
{
YControl::DocumentationPathHook s_pathHook = nullptr;

constexpr uint8_t HiddenKeys = ywin::INPUT_CTRL | ywin::INPUT_ALT | ywin::INPUT_SHIFT;
constexpr int32_t LastScreenshot = 99;
} // namespace

YControl::DocumentationPathHook
YControl::SetDocumentationPathHook(DocumentationPathHook hook) noexcept
{
    // The caller gets the old hook back and can restore it later; passing null switches the keyed
    // click off.
    DocumentationPathHook previous = s_pathHook;
    s_pathHook = hook;
    return previous;
}

void YControl::OnCaptionHelpClick()
{
    // Comparing with the whole mask demands all three keys: Ctrl and Alt without Shift still open
    // the context help.
    if ((GetModifierKeys() & HiddenKeys) != HiddenKeys)
    {
        ShowContextHelp(1, this);
        return;
    }
    if (s_pathHook == nullptr)
        return;
    // The dialog runs over this control's window: the path arrives only while it is there.
    s_pathHook(this,
               [this](const YString& path)
               {
                   // An empty path ends the command with nothing generated.
                   if (!path.IsEmpty())
                       YGenerateDocumentation(this, path);
               });
}

void YControl::OnCaptionHelpRightClick()
{
    if ((GetModifierKeys() & HiddenKeys) == HiddenKeys)
        SaveScreenshot();
}

void YControl::SaveScreenshot()
{
    try
    {
        YWaitCursor wait;
        YWindows* windows = YWindows::GetGlobal();
        YWindow* window = GetWindow();
        YBitmap image;
        // Without a window system or a window the picture stays empty, and the encoding below has
        // to deal with it.
        if (windows != nullptr && window != nullptr)
            windows->GetWindowSystem()->CopyWindowImage(window, image);
        YModule* module = YDocumentedModule();
        if (module == nullptr)
            return;
        // Encoded first, so that an empty picture leaves no file.
        YMemoryStream encoded;
        image.SavePNG(encoded);
        YString base = module->name;
        base.ReplaceNoCase("Korvanta ", YString());
        base = YFile::MakeSafeFileName(base);
        const YString folder = module->GetDataPath("Screenshots");
        YString path;
        // Any answer other than Taken ends the search: with the names for 0 and 1 taken, the third
        // pass settles on 2.
        for (int32_t number = 0; number <= LastScreenshot; ++number)
        {
            path = YFile::CombinePath(
                folder, YString::Concat(YString::Concat(base, YString::FromInteger(number, 10, 2)),
                                        ".png"));
            // A name is claimed before it is written, so two savers never share one.
            if (YClaimFile(path) != YFileClaim::Taken)
                break;
        }
        YStdFileStream file(path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        YSharedMemoryBlock data = encoded.GetSharedBuffer();
        file.Write(data.GetData(), int32_t(encoded.GetSize()));
        file.Close();
    }
    catch (const YException& e)
    {
        // A YException from any step above ends here as an error box over this control and does
        // not leave the click handler.
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), this, YString());
    }
}
