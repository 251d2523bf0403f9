/*
 * Writes an HTML manual by walking a control tree and saving pictures for the chapters as it goes.
 * YGenerateDocumentation opens the file, clears the last run's pictures, copies the window's image
 * once and passes all of it along in a Run. WriteDocument puts fixed texts around DocumentControl,
 * which recurses through the children, writes chapters straight to the stream and collects a
 * section per kind of control in the Run, to be printed after the walk. The names of saved
 * pictures gather there too, and WriteList stores them so that the next run can clear them.
 */
#include "gui/help/YGenerateDocumentation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringHashMap.h"
#include "foundation/YStringList.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/help/YCleanHelpHTML.h"
#include "gui/help/YConvertSTMLToHTML.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YPictureFile.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"

namespace
{
// Lists the pictures a run wrote inside the images folder, so that the next run deletes
// those and nothing else of the folder.
constexpr char s_listName[] = ".documentation-files";
// The folder below "images" for the pictures of control kinds. IsListedPicture and the image link
// in AddKind spell the same name out, so they must change with it.
constexpr char s_controlsFolder[] = "controls";

using KindMap = YStringHashMap<YString, 32>;

// The state of one run, handed by reference through the walk. The image is the window copy that
// the save calls are given, "written" holds picture names relative to the images folder, and
// "kinds" the finished HTML section of each control kind under its name.
struct Run
{
    YStream& stream;
    YBitmap image;
    YString images;
    YStringList written;
    KindMap kinds;
};

// A name as HTML text: the markup characters as entities, and (through the cleaner, which
// finds nothing else to do in it) without control characters or broken surrogates.
YString Escaped(YString text)
{
    // The ampersand goes first, or the ones in the entities made below would be escaped again:
    // "a<b" would end as "a&amp;lt;b".
    text.ReplaceChar(u'&', "&amp;");
    text.ReplaceChar(u'<', "&lt;");
    text.ReplaceChar(u'>', "&gt;");
    text.ReplaceChar(u'"', "&quot;");
    return YCleanHelpHTML(text);
}

YString Cat(std::initializer_list<YString> parts)
{
    YString text;
    for (const YString& part : parts)
        text.Append(part);
    return text;
}

// The text between the first "<name>" and the first "</name>"; empty without both or
// with the end first.
YString TitleOf(const YString& text)
{
    const int32_t start = text.FindNoCase("<name>", 0);
    const int32_t end = text.FindNoCase("</name>", 0);
    // The 6 is the length of "<name>". With "<name>Gain</name>" start is 0 and end is 10, so four
    // characters from position 6 are taken.
    if (start < 0 || end < 0 || end < start + 6)
        return YString();
    return text.Mid(start + 6, end - start - 6);
}

// Replaces every icon tag by what the function gives; a tag without its ">" runs to the
// end of the text. True when a tag was replaced. One pass, however many tags there are.
template <class Replacement> bool ReplaceIconTags(YString& text, Replacement replacement)
{
    int32_t at = text.FindNoCase("<img icon", 0);
    if (at < 0)
        return false;
    YString result;
    int32_t copied = 0;
    while (at >= 0)
    {
        result.Append(text.Mid(copied, at - copied));
        // The function is called once for each tag, so one that saves a picture saves as many as
        // there are tags. What it gives goes to the result and is not searched again, since the
        // search runs on the old text.
        result.Append(replacement());
        const int32_t close = text.FindChar(u'>', at);
        copied = close < 0 ? text.Length() : close + 1;
        at = text.FindNoCase("<img icon", copied);
    }
    result.Append(text.Mid(copied, text.Length() - copied));
    text = std::move(result);
    return true;
}

YString Picture(const YString& file)
{
    // Takes a bare file name: a slash in it would be percent-encoded too, so a picture in a
    // subfolder needs its folder written outside the encoded part, as AddKind does.
    return Cat({"<img src=\"images/", YHtmlFileReference(file), "\" />"});
}

// A help text (STML) as HTML that carries no markup but what the conversion makes; an icon
// in the running text reads as the word "the" (only a title shows the picture).
YString HelpHTML(YString text)
{
    // Conversion comes before cleaning, because the cleaner drops the STML tags it does not know.
    // The icon tags pass through both steps and are replaced last.
    YConvertSTMLToHTML(text);
    text = YCleanHelpHTML(text);
    ReplaceIconTags(text, [] { return YString("the"); });
    return text;
}

YString SaveControl(Run& run, const YControl& control)
{
    const YString name = control.SaveImagePNG(run.image, run.images);
    // Recording the name is what lets the next run delete the picture, so a picture saved in any
    // other way must be added to the list as well.
    run.written.Add(name);
    return name;
}

YString SaveCaptionButton(Run& run, YControl& control, YCaptionButton& button)
{
    const YString name = YSaveCaptionButtonImagePNG(control, button, run.image, run.images);
    run.written.Add(name);
    return name;
}

bool IsUsageLine(const YXMLItem& item)
{
    const YString name = item.GetName();
    return name.Length() == 11 && name.FindNoCase("controlitem", 0) == 0;
}

void DocumentControl(Run& run, YControl& control);

// Writes a chapter for each caption button that is shown and whose description has a title; the
// rest are passed over without saving a picture. A control with caption type 0 gets no such
// chapters.
void DocumentCaptionButtons(Run& run, YControl& control)
{
    if (control.GetCaptionType() == 0)
        return;
    for (YCaptionButton* button : control.GetCaptionButtons())
    {
        if ((button->flags & YCaptionButton::Shown) == 0 || button->description.IsEmpty())
            continue;
        // The title is read from the raw description, since the conversion turns "<name>" into a
        // span that TitleOf would not find.
        YString title = TitleOf(button->description);
        if (title.IsEmpty())
            continue;
        title = YCleanHelpHTML(title);
        const YString description = HelpHTML(button->description);
        // The title is cleaned before the picture goes in, as the cleaner would drop the image
        // tag. A title with icon tags shows the picture in their place, one without gets it in
        // front.
        const bool pictured = ReplaceIconTags(
            title, [&] { return Picture(SaveCaptionButton(run, control, *button)); });
        YString chapter = pictured
                              ? Cat({"\n<h3>", title, "</h3>\n"})
                              : Cat({"\n\n<h3>", Picture(SaveCaptionButton(run, control, *button)),
                                     "\n", title, "</h3>"});
        chapter.Append(Cat({"\n<p>\n", description, "\n</p>"}));
        run.stream.WriteText(chapter);
    }
}

// Keeps one section for each kind name: the first control of that kind met in the walk gives the
// picture and the text, and later ones are ignored. A control whose help names no kind adds
// nothing.
void AddKind(Run& run, YControl& control, YXMLItem& description)
{
    const YString kind = description.GetAttribute("controlname", YString());
    if (kind.IsEmpty() || run.kinds.Find(kind) != nullptr)
        return;
    const YString folder = YFile::CombinePath(run.images, s_controlsFolder);
    YFile::CreatePath(folder);
    const YString file = control.SaveImagePNG(run.image, folder);
    run.written.Add(YFile::CombinePath(s_controlsFolder, file));
    YString entry =
        Cat({"<h2>", Escaped(kind), "</h2>\n\n<img src=\"images/controls/",
             YHtmlFileReference(file), "\" align=\"center\" />\n\n<div class=\"controltypeinfo\">",
             HelpHTML(description.GetAttribute("control", YString())), "</div>\n\n<ul>"});
    for (const YXMLItem* item : description.GetSubItems())
    {
        if (IsUsageLine(*item))
            entry.Append(Cat({"<li>", HelpHTML(item->GetText()), "</li>\n"}));
    }
    entry.Append("</ul>");
    run.kinds.Insert(kind, entry);
}

// Writes the control's chapter, then its caption buttons, then notes its kind and goes on to its
// children, so the manual runs from the outside in. An undocumented control ends the walk there,
// and its children are left out with it.
void DocumentControl(Run& run, YControl& control)
{
    if (!control.Flags().Documented())
        return;
    YXMLItem description;
    control.GetHelpInfo(description);
    YString help = description.GetAttribute("info", YString());
    const int32_t type = control.GetControlType();
    const bool container = type == 2 || type == 3 || type == 4;
    if (!help.IsEmpty() || container)
    {
        YString title;
        if (control.Flags().PluginEditorRoot())
        {
            YModule* module = YDocumentedModule();
            title = Escaped(module != nullptr ? module->name : YString());
        }
        else
        {
            title = YCleanHelpHTML(TitleOf(help));
            if (title.IsEmpty() && type == 2)
                title = Escaped(control.GetName());
        }
        if (!help.IsEmpty() || !title.IsEmpty())
        {
            help = HelpHTML(help);
            const bool pictured =
                ReplaceIconTags(title, [&] { return Picture(SaveControl(run, control)); });
            const YSize size = control.GetCurrentSize();
            YString chapter;
            // The larger side decides: 100 by 4 pixels gets the heading with the picture below it,
            // 6 by 6 falls through to the small heading. The control must also be a container or
            // be flagged for an image.
            if ((container || control.Flags().DocumentWithImage()) &&
                std::max(size.width, size.height) >= 8)
            {
                const YString level = type == 2 ? YString("h1") : YString("h2");
                chapter = Cat({"\n\n<", level, ">", title, "</", level, ">\n<img src=\"images/",
                               YHtmlFileReference(SaveControl(run, control)),
                               "\" align=\"center\" />\n"});
            }
            else if (pictured)
                chapter = Cat({"\n\n<h3>", title, "</h3>"});
            else
                chapter =
                    Cat({"\n\n<h3>", Picture(SaveControl(run, control)), "\n", title, "</h3>"});
            if (!help.IsEmpty())
                chapter.Append(Cat({"\n<p>\n", help, "\n</p>"}));
            run.stream.WriteText(chapter);
        }
    }
    DocumentCaptionButtons(run, control);
    const YWindow* window = control.GetWindow();
    // A control in an owned window adds no kind, in line with WriteDocument, which leaves out the
    // kinds section for such a window.
    if (window != nullptr && window->GetOwner() == nullptr)
        AddKind(run, control, description);
    for (YControl* child : control.GetChildren())
    {
        if (child->Flags().Visible() && !child->Flags().KeptOnDeleteContents())
            DocumentControl(run, *child);
    }
}

// A name the list may hold: a plain name, or one inside "controls".
bool IsListedPicture(const YString& name)
{
    YString rest = name;
    // "controls/a.png" is cut to "a.png" and passes, while "controls/b/a.png" keeps a slash and
    // fails. Names with ".." fail wherever it stands, so a listed name cannot point above the
    // images folder.
    if (rest.FindNoCase("controls/", 0) == 0 && rest.Length() > 9)
        rest = rest.Mid(9, rest.Length() - 9);
    return !rest.IsEmpty() && rest.FindChar(u'/', 0) < 0 && rest.FindNoCase("..", 0) < 0;
}

// Deletes the pictures the last run listed (regular files only, never through a link),
// then the two folders when nothing else is left in them, and makes the folders again.
void ClearPictures(const YString& images)
{
    // The order matters: listed files go first, then the inner folder, then the outer one, because
    // rmdir removes only an empty folder. Without a list, as on a first run, no file is deleted.
    const YString list = YFile::CombinePath(images, s_listName);
    try
    {
        if (YFile::Exists(list))
        {
            YStdFileStream file(list, YStdFileStream::OpenRead);
            YStringList names;
            file.ReadText(true).Split(u'\n', names);
            for (const YString& name : names)
            {
                if (!IsListedPicture(name))
                    continue;
                const YString path = YFile::CombinePath(images, name);
                struct stat status = {};
                if (::lstat(YFile::ToSystemPath(path).c_str(), &status) == 0 &&
                    S_ISREG(status.st_mode))
                    YFile::Delete(path);
            }
            file.Close();
            YFile::Delete(list);
        }
    }
    catch (const YException&)
    {
        // What cannot be deleted stays; the run goes on.
    }
    ::rmdir(YFile::ToSystemPath(YFile::CombinePath(images, s_controlsFolder)).c_str());
    ::rmdir(YFile::ToSystemPath(images).c_str());
    try
    {
        YFile::CreatePath(images);
    }
    catch (const YException&)
    {
        // Writing the pictures reports it.
    }
}

void WriteList(const Run& run)
{
    YStdFileStream file(YFile::CombinePath(run.images, s_listName),
                        YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    for (const YString& name : run.written)
    {
        if (!name.IsEmpty())
            file.WriteLine(name);
    }
    file.Close();
}

void CopyInclude(YStream& stream, const YString& name)
{
    YFile::CopyToStream(YFile::CombinePath(YModule::GetGlobalDataPath(), name), stream);
}

void WriteDocument(YControl& control, const YString& path, Run& run, YModule* module)
{
    YStream& out = run.stream;
    auto text = [&](const char* key)
    { return module != nullptr ? module->LoadDocumentation(YString::FromAnsi(key)) : YString(); };
    out.WriteLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    out.WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\"?><html "
                  "xmlns=\"http://www.w3.org/1999/xhtml\">");
    out.WriteLine("<head>");
    out.WriteLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
    out.WriteLine(
        Cat({"<title>", Escaped(module != nullptr ? module->name : YString()), "</title>"}));
    out.WriteLine(text("DTAGS"));
    out.WriteLine("<link rel=\"stylesheet\" href=\"styles.css\" type=\"text/css\" />");
    out.WriteLine("</head>");
    out.WriteLine("<body>");
    CopyInclude(out, "GENDOC_INTRO.txt");
    out.WriteLine(text("DBEGIN"));
    if (control.Flags().PluginEditorRoot())
        out.WriteLine(text("DBEGINMAIN"));
    // Fills run.kinds as it goes, so it has to run before the kinds section below.
    DocumentControl(run, control);
    for (const YString& file : YDocumentationIncludeFiles)
        YFile::CopyToStream(file, out);
    for (int32_t i = 1; i <= 9; ++i)
        CopyInclude(out, YFormat("GENDOC_{0}.txt").Arg(YString::FromInteger(i)).ToString());
    const YWindow* window = control.GetWindow();
    if (window == nullptr || window->GetOwner() == nullptr)
    {
        for (int32_t i = 0; i < 4; ++i)
            out.WriteLine(YString());
        out.WriteLine("<br /><h1>Control specification</h1><br />");
        out.WriteLine(YString());
        out.WriteLine(YTranslate(
            "<p>Here we will discuss the general properties of all application controls. As a "
            "most important rule you should note, that you can always use any question mark "
            "button or F1 key with mouse cursor at a specified control to get detailed "
            "information about what it does and how to use it. If the F1 key does not work, it "
            "is possible that some other application is using it, so please try holding Ctrl, "
            "Alt, Shift or any combination.</p>"));
        // The bound must match the bucket count in KindMap. Sections come out in bucket order, not
        // in the order the kinds were met.
        for (int32_t bucket = 0; bucket < 32; ++bucket)
        {
            for (const auto& entry : run.kinds.Bucket(bucket))
            {
                out.WriteLine(entry.value);
                out.WriteLine(YString());
                out.WriteLine(YString());
            }
        }
    }
    out.WriteLine(text("DEND"));
    CopyInclude(out, "GENDOC_OUTRO.txt");
    out.WriteLine("</body>");
    out.WriteLine("</html>");
    (void)path;
}
} // namespace

// Asks the style for a control that stands for the button and saves that; only without one is the
// icon measured, drawn into a bitmap of its own and saved. In that case the passed image is not
// used.
YString YSaveCaptionButtonImagePNG(YControl& control, YCaptionButton& button, const YBitmap& image,
                                   const YString& folder)
{
    YWindow* window = control.GetWindow();
    YStyle* style = window != nullptr ? window->GetStyle() : control.GetStyle();
    if (style != nullptr)
    {
        if (YButton* shown = style->GetSpecialCaptionButton(&button))
            return shown->SaveImagePNG(image, folder);
    }
    const YContent content = YContent::FromStdIcon(button.icon, 0);
    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    drawer.SetStyle(style);
    drawer.SetControl(&control);
    int32_t width = 0;
    int32_t height = 0;
    YDrawerContentStyle measuring(drawer);
    content->GetMinimalSize(content, measuring, width, height);
    YBitmap picture(YSize{width, height});
    drawer.SetTargetBitmap(&picture);
    content->Draw(content, drawer, YRectangle{0, 0, width - 1, height - 1});
    YString base = control.GetPathName(56);
    // Slashes are removed from both parts, since one left in would be read as a folder in the
    // path.
    base.ReplaceChar(u'/', YString());
    YString buttonName = button.name;
    buttonName.ReplaceChar(u'/', YString());
    return YSavePictureUnderFreeName(picture, folder, Cat({base, "_", buttonName}));
}

YModule* YDocumentedModule()
{
    YWindows* windows = YWindows::GetGlobal();
    if (windows != nullptr && windows->GetModule() != nullptr)
        return windows->GetModule();
    return YModuleInstance.load();
}

void YGenerateDocumentation(YControl* control, const YString& path)
{
    if (control == nullptr)
        return;
    try
    {
        YStdFileStream file(path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        Run run{file, YBitmap(), YFile::CombinePath(YFile::GetDirectory(path), "images"), {}, {}};
        ClearPictures(run.images);
        YWindows* windows = YWindows::GetGlobal();
        YWindow* window = control->GetWindow();
        if (windows != nullptr && window != nullptr)
            windows->GetWindowSystem()->CopyWindowImage(window, run.image);
        try
        {
            WriteDocument(*control, path, run, YDocumentedModule());
        }
        catch (...)
        {
            // The list is written even when the page fails halfway, or the pictures saved so far
            // would be unknown to the next run and stay. The exception then goes on to the outer
            // handler, which shows it if it is a YException.
            WriteList(run);
            throw;
        }
        WriteList(run);
        file.Close();
    }
    catch (const YException& e)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), control, YString());
    }
}
