/*
 * Composes the context help of a control and shows it in a help window, with a way on to the full
 * manual as HTML. ShowContextHelp asks YComposeContextHelp for the text, which climbs from the
 * control through the parents it takes help from, letting each fill one shared description, and
 * hands that to ComposeHelp with the help page of the last control. An empty text means there is
 * nothing to show, and the caller then chooses between a short notice and silence. The callback
 * given to the window leads to ViewInBrowser, which writes the manual to disk before opening it.
 */
#include "gui/help/YContextHelp.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YWindow.h"
#include "gui/help/YGenerateDocumentation.h"
#include "gui/help/YHelpTexts.h"
#include "gui/help/YViewerWindow.h"
#include "gui/stml/YSTML.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"

namespace
{
// The tag sets every help text starts with.
constexpr char s_head[] = "<tagset name=\"name\"><b><cred></tagset>"
                          "<tagset name=\"shortcut\"><p><cgreen></tagset>"
                          "<tagset name=\"shortcutnop\"><cgreen></tagset>"
                          "<tagset name=\"control\"><cgreen></tagset>"
                          "<tagset name=\"value\"><cgreen></tagset>"
                          "<tagset name=\"reference\"><cred><i></tagset>"
                          "<tagset name=\"symbol\"><cgreen></tagset>"
                          "<tagset name=\"example\"><i></tagset>"
                          "<tagset name=\"range\"><cgreen></tagset>";

// Matches the sub-item name "controlitem" whatever its case: that word has 11 letters, so a match
// at position 0 together with length 11 means the whole name, and "controlitems" fails.
bool IsUsageLine(const YXMLItem& item)
{
    const YString name = item.GetName();
    return name.Length() == 11 && name.FindNoCase("controlitem", 0) == 0;
}

YString Heading(const char* text)
{
    // Only the text goes through translation, not the markup around it, so a translated heading
    // keeps the same layout tags.
    return YFormat("<center invert=1 singleline=1><l2>{0}</l2></center>")
        .Arg(YTranslate(YString::FromAnsi(text)))
        .ToString();
}

// The text of the help window; empty when there is nothing to show.
YString ComposeHelp(YXMLItem& description, const YString& page)
{
    YString meaning;
    const bool hasInfo = description.HasAttribute("info");
    if (hasInfo)
        meaning.Append(YHelpParagraphSeparator).Append(description.GetAttribute("info", YString()));
    meaning.Append(page);
    // The hint about F1 on other controls follows only a help page, never a bare info text.
    if (!page.IsEmpty())
        meaning.Append("<p/><p><i><cgreen>")
            .Append(YTranslate("Move mouse cursor on a control and press F1 to get detailed "
                               "info about it. If the F1 key is captured by another "
                               "application, try using Ctrl+F1, Shift+F1 or another "
                               "combination."))
            .Append("</cgreen></i></p>");
    bool show = hasInfo || !page.IsEmpty();

    bool hasLines = false;
    for (const YXMLItem* item : description.GetSubItems())
        hasLines = hasLines || IsUsageLine(*item);
    if (description.HasAttribute("control") || hasLines)
    {
        // The first heading goes in front only when there is something under it; a control with
        // nothing but usage lines starts straight with the usage heading.
        if (!meaning.IsEmpty())
            meaning = YString::Concat(Heading("Control meaning"), meaning);
        if (show)
            meaning.Append("<p/>");
        show = true;
        meaning.Append(Heading("General control usage")).Append("<tr><td><justify></justify>");
        meaning.Append(description.GetAttribute("control", YString()));
        for (const YXMLItem* item : description.GetSubItems())
        {
            if (IsUsageLine(*item))
                meaning.Append(YFormat("<li>{0}</li>").Arg(item->GetText()).ToString());
        }
        meaning.Append("</td></tr>");
    }
    // The tag sets are added last and only to a text worth showing, so that an empty result stays
    // empty for the caller's test.
    return show ? YString::Concat(YString(s_head), meaning) : YString();
}

// Writes the control's manual into the "Documentations" folder beside the module's own
// data folder and opens it with the desktop's program for HTML.
void ViewInBrowser(YControl* control)
{
    try
    {
        YModule* module = YDocumentedModule();
        if (module == nullptr)
            return;
        const YString folder = YFile::ReplaceFileName(module->GetOwnDataPath(), "Documentations");
        // The folder has to exist before the generator opens its output file in it.
        YFile::CreatePath(folder);
        YString name = control->GetName();
        name.ReplaceNoCase("Korvanta ", YString());
        const YString file = YFile::CombinePath(
            folder, YString::Concat(YFile::MakeSafeFileName(name), "_documentation.htm"));
        YGenerateDocumentation(control, file);
        YFile::Execute(file);
    }
    catch (const YException& e)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), control, YString());
    }
}
} // namespace

YString YComposeContextHelp(YControl* control, YControl*& helpControl)
{
    YXMLItem description;
    YControl* help = control;
    if (!help->IsTopLevelWindow())
    {
        // Each control passed on the way up adds its own help before the climb goes on; the one
        // where it stops is asked after the loop, so no control is asked twice. A missing parent
        // ends the climb even when the control wants its parent's help.
        while (help->UsesParentHelp() && !help->IsTopLevelWindow() && help->GetParent() != nullptr)
        {
            help->GetHelpInfo(description);
            help = help->GetParent();
        }
    }
    help->GetHelpInfo(description);
    helpControl = help;
    return ComposeHelp(description, YWindows::BuildHelpPage(help));
}

void YWindows::ShowContextHelp(int32_t mode, YControl* control)
{
    if (control == nullptr)
        return;
    YControl* help = nullptr;
    const YString text = YComposeContextHelp(control, help);
    YControl* window = help->GetWindow();
    if (text.IsEmpty())
    {
        // Only mode 1 tells the user that there is no help; in other modes nothing happens.
        if (mode == 1)
            YViewerWindow::ShowInformation(
                YContent::FromText(YTranslate("Sorry, no help is defined for this control."), 24),
                window, YString());
        return;
    }
    auto* document = new YSTML();
    YContent content = YContent::Create();
    content.MakePrivate().SetSTMLDocument(document);
    try
    {
        document->SetText(text);
    }
    catch (const YException&)
    {
        // A broken help text shows as far as it was read.
    }
    // The help goes with its window; the control it describes may go first.
    YViewerWindow::ShowHelp(content, window, YString(),
                            [help, alive = help->GetLivenessToken()]
                            {
                                if (alive.IsAlive())
                                    ViewInBrowser(help);
                            });
}
