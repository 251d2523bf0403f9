/*
 * Generates HTML manuals for windows of small test controls and checks the page, its pictures and
 * the files around it. The Documentation fixture builds the controls and a module name, and its
 * Generate writes the manual into a temporary folder and returns the bytes. Parse then reads the
 * page leniently into headings, paragraphs and images, while Check collects the parser's
 * complaints together with the elements, attributes and text that occur. Tests open the window and
 * call Run before generating, since the pictures are compared with what the window shows. Where a
 * message box may come up, a call that closes it is posted before the generator starts.
 */
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "foundation/YStringConversion.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/help/YGenerateDocumentation.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/gui/controls/ViewTestSupport.h"
#include "tests/gui/help/HelpTestSupport.h"

namespace
{
// A control with a help text and, when given, a kind.
class Documented : public YControl
{
public:
    Documented(YControl* parent, const char* name, int32_t type, const char* help,
               const char* kind = "")
        : YControl(parent, YString::FromAnsi(name)), m_kind(kind)
    {
        SetControlType(type);
        SetHelp(YString::FromAnsi(help));
    }
    // Without a kind the description stays as the base class left it, so the control can have a
    // chapter but adds nothing to the control specification.
    void GetHelpInfo(YXMLItem& description) override
    {
        YControl::GetHelpInfo(description);
        if (m_kind.empty())
            return;
        description.SetAttribute("controlname", YString::FromAnsi(m_kind.c_str()));
        // A kind of "Knob" gives the general text "The Knob kind.", which the tests look for in
        // the page.
        description.SetAttribute("control",
                                 YString::FromAnsi(("The " + m_kind + " kind.").c_str()));
        description.AddSubItem("controlitem")->SetText("<control>Click</control> it.");
    }

private:
    std::string m_kind;
};

// libxml2 returns an allocated copy, which is freed here after its bytes are taken. A heading with
// a picture, a line break and "Pin" yields " Pin", so Walk records "h3  Pin" with two spaces.
std::string Text(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    // Line breaks inside headings are layout only.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A missing attribute and an empty one both give an empty string.
std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// What the HTML parser makes of the page.
struct Page
{
    std::string title;
    std::vector<std::string> headings; // "h1 text"
    std::vector<std::string> images;   // src attributes in order
    std::vector<std::string> paragraphs;
    // Kept apart from the headings because their order follows hash buckets rather than the
    // controls.
    std::vector<std::string> kinds; // the h2 texts after "Control specification"
    // Becomes true only when the parser returned a document, so a failed parse is not mistaken for
    // an empty page.
    bool ok = false;
};

// Visits the nodes depth first, so the lists follow the order of the page. The flag is passed by
// reference and never cleared: once the "Control specification" heading is met, at whatever depth,
// later h2 headings count as kinds. That heading itself goes into neither list.
void Walk(xmlNode* node, Page& page, bool& inSpecification)
{
    for (; node != nullptr; node = node->next)
    {
        if (node->type == XML_ELEMENT_NODE)
        {
            const std::string name = reinterpret_cast<const char*>(node->name);
            if (name == "title")
                page.title = Text(node);
            if (name == "h1" || name == "h2" || name == "h3")
            {
                const std::string text = Text(node);
                if (text == "Control specification")
                    inSpecification = true;
                else if (inSpecification && name == "h2")
                    page.kinds.push_back(text);
                else
                    page.headings.push_back(name + " " + text);
            }
            if (name == "img")
                page.images.push_back(Attribute(node, "src"));
            if (name == "p")
                page.paragraphs.push_back(Text(node));
        }
        Walk(node->children, page, inSpecification);
    }
}

// Errors and warnings are silenced and the parser repairs what it can, so ok says nothing about
// how well formed the page is; Check does that job. The file name passed in is only a label for
// the parser.
Page Parse(const std::string& html)
{
    Page page;
    htmlDocPtr document =
        htmlReadMemory(html.data(), static_cast<int>(html.size()), "manual.htm", "utf-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (document == nullptr)
        return page;
    bool inSpecification = false;
    Walk(xmlDocGetRootElement(document), page, inSpecification);
    // The page holds copies of all strings, so the tree can go before the function returns.
    xmlFreeDoc(document);
    page.ok = true;
    return page;
}

// Every complaint of libxml2's HTML parser about the page, and what is in it.
struct Checked
{
    std::vector<std::string> errors;
    std::set<std::string> elements;
    std::set<std::string> attributes; // "element.attribute"
    std::vector<std::string> sources;
    std::string text; // all text of the body, in order
};

// Callback for libxml2, whose context pointer is the vector of errors. The messages end in a line
// break, which is cut off so that a failing comparison prints one complaint a line.
void CollectError(void* context, xmlErrorPtr error)
{
    auto* errors = static_cast<std::vector<std::string>*>(context);
    std::string message = error->message != nullptr ? error->message : "";
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    errors->push_back(std::to_string(error->line) + ": " + message);
}

// Text nodes are joined without separators, so words split by inline tags read as one run:
// "<b>bold</b> link" gives "bold link". The walk starts at the root element, which means that the
// title's text is included too.
void Gather(xmlNode* node, Checked& checked)
{
    for (; node != nullptr; node = node->next)
    {
        if (node->type == XML_TEXT_NODE && node->content != nullptr)
            checked.text += reinterpret_cast<const char*>(node->content);
        if (node->type == XML_ELEMENT_NODE)
        {
            const std::string name = reinterpret_cast<const char*>(node->name);
            checked.elements.insert(name);
            for (xmlAttr* a = node->properties; a != nullptr; a = a->next)
                checked.attributes.insert(name + "." + reinterpret_cast<const char*>(a->name));
            if (name == "img")
                checked.sources.push_back(Attribute(node, "src"));
        }
        Gather(node->children, checked);
    }
}

// Unlike Parse, this passes no option that silences errors, because they have to reach the
// handler.
Checked Check(const std::string& html)
{
    Checked checked;
    xmlSetStructuredErrorFunc(&checked.errors, CollectError);
    htmlDocPtr document = htmlReadMemory(html.data(), static_cast<int>(html.size()), "manual.htm",
                                         "utf-8", HTML_PARSE_NONET);
    // The handler is library state rather than part of the document. It is taken away right after
    // parsing, as its context points into a local variable.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (document == nullptr)
    {
        // Without this entry a page that could not be parsed at all would have an empty error list
        // and pass as correct.
        checked.errors.push_back("no document");
        return checked;
    }
    Gather(xmlDocGetRootElement(document), checked);
    xmlFreeDoc(document);
    return checked;
}

// The file a relative URL names: percent escapes decoded.
std::string Decoded(const std::string& url)
{
    std::string path;
    for (size_t i = 0; i < url.size(); ++i)
    {
        // Needs two characters after the percent sign, so one at the very end is copied as it is.
        // For "a%20b" the digits at 2 and 3 give 0x20, a space, and i moves on to the "b".
        // std::stoi throws if the two characters are no hexadecimal number.
        if (url[i] == '%' && i + 2 < url.size())
        {
            path += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            path += url[i];
    }
    return path;
}

// The controls differ in what decides whether and how they are documented: size, kind, help text,
// visibility and the flag for controls that survive DeleteContents. "Knob" and "KNOB" are one kind
// apart from case, and alpha has a kind but no help text, so it appears in the specification
// without a chapter.
class Documentation : public HelpTest
{
protected:
    Documentation()
        : wide(&owner, "wide", 3, "<name>Wide</name> wide text."),
          small(&owner, "small", 3, "<name>Small</name> small text."),
          button(&owner, "prev", 6, "<name><img icon=left> button</name> loads previous preset.",
                 "Knob"),
          second(&owner, "second", 6, "<name>Second</name> text.", "KNOB"),
          alpha(&owner, "alpha", 6, "", "Alpha"),
          hidden(&owner, "hidden", 6, "<name>Hidden</name> x."),
          decoration(&owner, "decoration", 3, "<name>Decoration</name> x.")
    {
        owner.SetHelp("<name>Main window</name> The main window.");
        // This control and the next have the same type but not the same size, and the manual gives
        // them different heading levels: h2 for the 8 x 1 one, h3 for the 7 x 7 one.
        PlaceFixed(wide, YPoint{10, 10}, YSize{8, 1});
        PlaceFixed(small, YPoint{10, 20}, YSize{7, 7});
        PlaceFixed(button, YPoint{30, 20}, YSize{40, 12});
        PlaceFixed(second, YPoint{30, 40}, YSize{40, 12});
        PlaceFixed(alpha, YPoint{30, 60}, YSize{40, 12});
        PlaceFixed(hidden, YPoint{30, 80}, YSize{40, 12});
        PlaceFixed(decoration, YPoint{30, 100}, YSize{40, 12});
        // Neither this control nor the decoration may leave a trace in the page, although both
        // have a title in their help.
        hidden.Flags().SetVisible(false);
        decoration.Flags().SetKeptOnDeleteContents(true);
        auto* pin = new YCaptionButton(0);
        pin->name = "pin";
        pin->description = "<name>Pin</name> keeps the window on top.";
        owner.AddCaptionButton(pin);
        // Holds a letter outside ASCII and an ampersand, so the page title comes back right only
        // if it was encoded as UTF-8 and escaped.
        module->name = YString::FromWide(u"Equalizer \u00E4 & Co");
        // The folder is created here for the tests; the ones about failures use paths the fixture
        // does not prepare.
        std::filesystem::create_directories(folder.Path("out"));
    }

    // Each call writes the same file, so a second call in a test runs over the results of the
    // first.
    std::string Generate(YControl& control)
    {
        YGenerateDocumentation(&control, folder.YPath("out/manual.htm"));
        return folder.Read("out/manual.htm");
    }

    // The order of declaration is the order of creation under the owner, and the chapters are
    // expected in that order.
    Documented wide, small, button, second, alpha, hidden, decoration;
};

TEST_F(Documentation, TheManualHasAChapterForEachDocumentedControlAndPicturesOfThem)
{
    owner.Open();
    Run();
    const std::string html = Generate(owner);
    // The page, for a person to read.
    std::ofstream(ArtefactPath("documentation.htm"), std::ios::binary) << html;
    const Page page = Parse(html);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.title, "Equalizer \xC3\xA4 & Co");
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" "
                        "/>"),
              std::string::npos);
    EXPECT_NE(html.find("encoding=\"utf-8\""), std::string::npos);
    // The closing lines are 7 + 1 + 7 + 1 = 16 characters long; finding them at the very end shows
    // that the page was written to its end.
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    // The controls with an empty help text, the hidden one and the decoration are missing here,
    // and so is the caption button "pin" of the owner.
    EXPECT_EQ(page.headings, (std::vector<std::string>{"h1 Main window", "h2 Wide", "h3  Small",
                                                       "h3  button", "h3  Second"}));
    // The button's paragraph names "the button" in place of its icon.
    EXPECT_NE(std::find(page.paragraphs.begin(), page.paragraphs.end(),
                        " the button loads previous preset. "),
              page.paragraphs.end());

    // Every picture exists and shows the window's pixels where its control is.
    YBitmap window;
    ASSERT_TRUE(system->CopyWindowImage(&owner, window));
    // The loop over the pictured controls indexes the images, so a shorter list has to stop the
    // test here.
    ASSERT_GE(page.images.size(), 5u);
    for (const std::string& src : page.images)
    {
        SCOPED_TRACE(src);
        EXPECT_TRUE(folder.Has("out/" + src));
    }
    // Has to follow the order of the images in the page, since picture i is compared with control
    // i.
    const std::vector<YControl*> pictured = {&owner, &wide, &small, &button, &second};
    for (size_t i = 0; i < pictured.size(); ++i)
    {
        SCOPED_TRACE(page.images[i]);
        std::ifstream in(folder.Path("out/" + page.images[i]), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const SimpleImage image = ReadWithLibpng(bytes);
        ASSERT_TRUE(image.ok) << image.message;
        const YSize size = pictured[i]->GetCurrentSize();
        const YPoint at = pictured[i]->GetPositionInWindow();
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        // Compares a grid of pixels instead of all of them. For 40 x 12 the steps are 8 and 2,
        // which makes 5 x 6 = 30 points; the lower limit of 1 keeps the loop moving when a side is
        // shorter than 5, as with the height of 1.
        for (int32_t y = 0; y < size.height; y += std::max(1, size.height / 5))
            for (int32_t x = 0; x < size.width; x += std::max(1, size.width / 5))
                EXPECT_TRUE(SameColor(image.pixels[size_t(y * size.width + x)],
                                      window.GetColor(at.x + x, at.y + y)))
                    << x << ", " << y;
    }

    // One entry a kind (the first control of a kind gives it), read bucket by bucket.
    std::vector<std::string> kinds = {"Knob", "Alpha"};
    // The expected order is computed like the page's own: first by hash bucket out of 32, then by
    // name without regard to case within a bucket. It is therefore not alphabetical in general,
    // and a change of the hash changes both sides together.
    std::sort(kinds.begin(), kinds.end(),
              [](const std::string& a, const std::string& b)
              {
                  const uint32_t ha = YString::FromAnsi(a.c_str()).HashNoCase() % 32;
                  const uint32_t hb = YString::FromAnsi(b.c_str()).HashNoCase() % 32;
                  if (ha != hb)
                      return ha < hb;
                  return YStringConversion::CompareNoCase(YString::FromAnsi(a.c_str()), 0,
                                                          YString::FromAnsi(b.c_str()), 0,
                                                          1 << 20) < 0;
              });
    EXPECT_EQ(page.kinds, kinds);
    EXPECT_NE(html.find("<div class=\"controltypeinfo\">The Knob kind.</div>"), std::string::npos);
    // The second control's kind differs from the first only in case, so its text must not appear
    // as another entry.
    EXPECT_EQ(html.find("The KNOB kind."), std::string::npos);
    EXPECT_NE(html.find("<li><span class=\"control\">Click</span> it.</li>"), std::string::npos);
    EXPECT_EQ(html.find("Hidden"), std::string::npos);
    EXPECT_EQ(html.find("Decoration"), std::string::npos);
}

// Include files come from the maker's "Data" folder and are copied byte for byte where
// they belong; without them and without the named texts only the generated lines stay.
TEST_F(Documentation, IncludeFilesAreCopiedAtTheirPlaces)
{
    owner.Open();
    Run();
    // Generated before any include file exists, as the reference for the comparison at the end.
    const std::string bare = Generate(owner);
    EXPECT_EQ(bare.find("INTRO-BYTES"), std::string::npos);
    const std::string data = MakerFolder() + "/Data/";
    std::filesystem::create_directories(data);
    // Binary mode keeps the carriage return and the UTF-8 bytes as written, so the search below
    // can prove a copy without conversion.
    std::ofstream(data + "GENDOC_INTRO.txt", std::ios::binary) << "INTRO-BYTES\r\n\xC3\xA4";
    std::ofstream(data + "GENDOC_3.txt", std::ios::binary) << "THREE";
    std::ofstream(data + "GENDOC_OUTRO.txt", std::ios::binary) << "OUTRO";
    const std::string html = Generate(owner);
    const size_t intro = html.find("INTRO-BYTES\r\n\xC3\xA4");
    const size_t three = html.find("THREE");
    const size_t specification = html.find("Control specification");
    // Searching for the text together with the tag shows that it stands directly before the end of
    // the body.
    const size_t outro = html.find("OUTRO</body>");
    ASSERT_NE(intro, std::string::npos);
    // Together these comparisons fix the order: body tag, intro, first heading, the text for type
    // 3, control specification.
    EXPECT_LT(html.find("<body>"), intro);
    EXPECT_LT(intro, html.find("<h1>"));
    EXPECT_LT(html.find("<h1>"), three);
    EXPECT_LT(three, specification);
    EXPECT_NE(outro, std::string::npos);
    // Without the files the page is the same lines less what they brought.
    std::string without = html;
    // Removes each text once, at its first place. erase throws if a piece is not found, so a
    // missing include file cannot go unnoticed.
    for (const std::string& piece :
         {std::string("INTRO-BYTES\r\n\xC3\xA4"), std::string("THREE"), std::string("OUTRO")})
        without.erase(without.find(piece), piece.size());
    // Equality of all bytes also rules out an extra line break around the inserted texts.
    EXPECT_EQ(without, bare);
}

TEST_F(Documentation, AnOwnedDialogHasNoControlSpecification)
{
    owner.Open();
    Run();
    LiveWindow dialog(&unit, YSize{100, 80}, "Dialog");
    // Has both a title and a kind, so there would be something to specify; the section is absent
    // because the dialog is opened with an owner.
    Documented inside(&dialog, "inside", 6, "<name>Inside</name> text.", "Knob");
    PlaceFixed(inside, YPoint{5, 5}, YSize{20, 10});
    dialog.Open(YPoint{150, 150}, &owner);
    Run();
    const std::string html = Generate(dialog);
    EXPECT_EQ(html.find("Control specification"), std::string::npos);
    EXPECT_EQ(html.find("controltypeinfo"), std::string::npos);
    EXPECT_NE(html.find("Inside"), std::string::npos);
}

// Only the pictures an earlier run wrote are deleted: the user's own files in "images",
// and whatever a link points to, stay; the names come out the same again.
TEST_F(Documentation, ASecondRunReplacesOnlyItsOwnPictures)
{
    owner.Open();
    Run();
    folder.Write("out/images/holiday.jpg", "my holiday");
    folder.Write("elsewhere.png", "not ours");
    // The link ends in .png and lies among the pictures, yet its target is outside the output
    // folder.
    std::filesystem::create_symlink(folder.Path("elsewhere.png"),
                                    folder.Path("out/images/link.png"));
    const Page first = Parse(Generate(owner));
    // A list that names a link, a foreign file or a path outside is not followed.
    {
        // Appending keeps the names the first run recorded, so the second run sees its own
        // pictures next to the foreign entries.
        std::ofstream list(folder.Path("out/images/.documentation-files"), std::ios::app);
        list << "link.png\nholiday.jpg/../holiday.jpg\n../elsewhere.png\ncontrols/../../x\n";
    }
    const Page second = Parse(Generate(owner));
    // The old pictures have to be gone before new names are chosen, or the second run would have
    // to avoid the names already taken.
    EXPECT_EQ(first.images, second.images);
    EXPECT_EQ(folder.Read("out/images/holiday.jpg"), "my holiday");
    EXPECT_EQ(folder.Read("elsewhere.png"), "not ours");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("out/images/link.png")));
    for (const std::string& src : second.images)
        EXPECT_TRUE(folder.Has("out/" + src)) << src;
    // No picture is left over from the first run.
    size_t pictures = 0;
    // Counts real .png files only, leaving out the link by its type and the holiday picture by its
    // extension. If the first run had left a picture behind, the count would exceed the number of
    // images in the page.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.Path("out/images")))
        pictures += entry.path().extension() == ".png" && !entry.is_symlink() ? 1 : 0;
    EXPECT_EQ(pictures, second.images.size());
}

// Shown caption buttons with a titled description get a chapter with a picture of the
// button, named after the window and the button.
TEST_F(Documentation, CaptionButtonsWithATitleGetAChapter)
{
    // A style without a control for the buttons: their icon (6 x 5) is drawn alone.
    class IconStyle : public UnitStyle
    {
    public:
        IconStyle()
        {
            Paint(icon, 6, 5, [](int32_t, int32_t) { return YColor{10, 200, 30, 255}; });
        }
        // Answers with the same picture whatever icon, control or state is asked for, so the
        // expected size is always 6 x 5.
        YBitmap* GetIcon(int32_t, YControl*, YDrawState) override { return &icon; }
        YBitmap icon;
    } iconStyle;
    // The style was declared before the captioned window below, so it is destroyed after the
    // window that points to it.
    owner.Open();
    Run();
    LiveWindow captioned(&iconStyle, YSize{100, 80}, "Captioned", YCaptionTypeSmall);
    // The rows cover a plain title, a title with its own icon and a name that holds a slash, a
    // description without a title, and a titled button that is not shown. Only the first two may
    // get a chapter.
    const struct
    {
        const char* name;
        const char* description;
        bool shown;
    } buttons[] = {
        {"pin", "<name>Pin</name> keeps it on top.", true},
        {"a/b", "<name><img icon=left> Back</name> goes <img icon=left> back.", true},
        {"untitled", "No title here.", true},
        {"hidden", "<name>Hidden</name> never.", false},
    };
    for (const auto& b : buttons)
    {
        auto* button = new YCaptionButton(0);
        button->name = YString::FromAnsi(b.name);
        button->description = YString::FromAnsi(b.description);
        // Clears just this bit and leaves the other flags of the new button alone.
        if (!b.shown)
            button->flags &= ~YCaptionButton::Shown;
        captioned.AddCaptionButton(button);
    }
    captioned.Open(YPoint{150, 150});
    Run();
    // A failure would show a box; the test ends it and names it.
    std::string failure;
    // Posted before the generator runs, so that it is there to end a box the generator might open.
    // If none comes up, the call finds no box in front and changes nothing. It writes to a local
    // variable, so Run has to come before the test ends.
    Later(
        [&]
        {
            if (auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl()))
            {
                failure = Ascii(box->GetInfoStatic()->GetContent()->text);
                Key(ywin::VK_RETURN, false);
            }
        });
    const std::string html = Generate(captioned);
    Run();
    EXPECT_EQ(failure, "");
    const Page page = Parse(html);
    // A window without a help text is titled by its name.
    EXPECT_EQ(page.headings, (std::vector<std::string>{"h1 Captioned", "h3  Pin", "h3  Back"}));
    // A title without an icon gets the picture and a line break put before it. In the next title
    // the picture replaces the icon tag, so the blank after the tag stays. The file name drops the
    // slash: "a/b" becomes "ab".
    EXPECT_NE(html.find("<h3><img src=\"images/Captioned_pin.png\" />\nPin</h3>"),
              std::string::npos);
    EXPECT_NE(html.find("<h3><img src=\"images/Captioned_ab.png\" /> Back</h3>"),
              std::string::npos);
    // Outside the title an icon tag is replaced by the word "the", as no picture belongs there.
    EXPECT_NE(html.find("goes the back."), std::string::npos);
    std::ifstream in(folder.Path("out/images/Captioned_pin.png"), std::ios::binary);
    const SimpleImage pin = ReadWithLibpng(
        Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(pin.ok);
    // These are the measures of the icon, which shows that it was drawn alone and not as part of
    // the caption.
    EXPECT_EQ(pin.width, 6);
    EXPECT_EQ(pin.height, 5);
    EXPECT_EQ(html.find("Hidden"), std::string::npos);
    EXPECT_EQ(html.find("No title here."), std::string::npos);
}

TEST_F(Documentation, AnUnclosedIconTagEndsItsText)
{
    // The tag never closes, so the rest of the text belongs to it. It is still read as an icon and
    // becomes "the", after which the paragraph ends.
    small.SetHelp("<name>Small</name> see <img icon=left");
    owner.Open();
    Run();
    const std::string html = Generate(owner);
    EXPECT_NE(html.find("<span class=\"name\">Small</span> see the\n</p>"), std::string::npos);
}

TEST_F(Documentation, AFailureIsShownOverTheControl)
{
    owner.Open();
    Run();
    bool shown = false;
    Later(
        [&]
        {
            // Any foreground control other than the owner counts as the message here; the Return
            // key then closes it.
            shown = system->GetForegroundControl() != &owner;
            Key(ywin::VK_RETURN, false);
        });
    // The folder "missing" is not created by the fixture, so the manual cannot be written.
    YGenerateDocumentation(&owner, folder.YPath("missing/manual.htm"));
    Run();
    EXPECT_TRUE(shown);
}
} // namespace

// Help texts, names and kinds come from layouts a style author writes. Whatever they hold,
// the page keeps only the markup the generator makes, shows their words as text, finds
// every picture and still parses without a complaint.
TEST_F(Documentation, HostileHelpTextsAndNamesCarryNoMarkupIntoThePage)
{
    std::u16string deep;
    // Two tags a round make 4000 elements open at once around the single word, which must still be
    // found in the page.
    for (int i = 0; i < 2000; ++i)
        deep += u"<b><value>";
    deep += u"deep";
    for (int i = 0; i < 2000; ++i)
        deep += u"</value></b>";
    std::u16string huge = u"<name>Huge</name>";
    // Grows the text to at least 1,048,576 UTF-16 units. The "<z>" in each piece is dropped as an
    // unknown tag, which is why the expected text reads x&y "q" x&y.
    while (huge.size() < (1u << 20))
        huge += u"x&y<z> \"q\" ";
    const struct
    {
        // Also becomes part of the picture's file name, so odd characters here test the file
        // system and the URL as well as the page.
        const char* name;
        std::u16string help;
        const char* kind;
        // Compared after parsing, with entities already decoded. Known entities become their
        // characters, so "&lt;x&gt;" shows as "<x>", whereas "&bogus;", "&#0;" and "&apos;" are
        // shown as they were typed. Unknown tags vanish but the words between them remain, as with
        // "alert(1)".
        std::vector<std::string> shown; // text the page must show
    } cases[] = {
        {"script",
         u"<name>Script</name> <script>alert(1)</script> end",
         "",
         {"Script alert(1) end"}},
        {"icon",
         u"<name><img icon=left onerror=\"alert(1)\"> Icon</name> a <img icon=x\" onload=\"y\"> b",
         "",
         {"a the b"}},
        {"attributes",
         u"<name>Attr</name> <b onclick=\"x\">bold</b> <a href=\"javascript:x\">link</a>",
         "",
         {"Attr bold link"}},
        {"characters",
         u"<name>Less & more</name> a < b && c > d \"q\" 'p' &amp; &lt;x&gt; &bogus; &#0; &#x41; "
         u"&apos;",
         "",
         {"Less & more", "a < b && c > d \"q\" 'p' & <x> &bogus; &#0; A &apos;"}},
        {"unbalanced",
         u"<name>Open</name> <control>never <value>nested</control> </value></span></h1>"
         u"<b><i>cross</b></i> </p></p><p>after",
         "",
         {"never nested", "cross", "after"}},
        {"deep", u"<name>Deep</name>" + deep, "", {"deep"}},
        {"huge", huge, "", {"x&y \"q\" x&y"}},
        {"controls",
         u"<name>Odd\u00E4</name> \u0001bell\u0007 \u00E4\u20AC\U0001D11E lone\xD800x \uFFFE.",
         "",
         {"Odd\xC3\xA4", "bell \xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E lone\xEF\xBF\xBDx ."}},
        {"declarations",
         u"<name>Decl</name> <!-- <script> --> <![CDATA[ x ]]> <?php y ?> z <",
         "",
         {"Decl", "-->", " z <"}},
        {"we\"ird #1?<b>&%",
         u"<name>Named</name> text.",
         "K<script>x</script>\"&\x01\x7F",
         {"Named", "K<script>x</script>\"&"}},
        {"kind icon",
         u"<name>Kind icon</name> text.",
         "Dial <img icon=x onerror=\"alert(1)\"> knob",
         {"The Dial the knob kind."}},
    };
    // The pointers keep every control at its address while the vector grows, as each was created
    // as a child of the owner.
    std::vector<std::unique_ptr<Documented>> controls;
    // The fixture's lowest control ends at 100 + 12 = 112, so the new ones start below it. A step
    // of 6 for a height of 5 leaves one pixel between neighbours, and all 11 fit from 120 to 185.
    int32_t y = 120;
    for (const auto& c : cases)
    {
        auto control = std::make_unique<Documented>(&owner, c.name, 6, "", c.kind);
        // The constructor takes narrow text only, so the help is set afterwards from UTF-16 with
        // its length.
        control->SetHelp(YString::FromWide(c.help.c_str(), int32_t(c.help.size())));
        PlaceFixed(*control, YPoint{100, y}, YSize{20, 5});
        y += 6;
        controls.push_back(std::move(control));
    }
    owner.Open();
    Run();
    const std::string html = Generate(owner);
    std::ofstream(ArtefactPath("documentation-hostile.htm"), std::ios::binary) << html;
    const Checked page = Check(html);
    EXPECT_EQ(page.errors, std::vector<std::string>{});
    // A list of what is permitted: an element outside it, such as script or a, can only have come
    // from a help text or a name.
    const std::set<std::string> elements = {"html", "head", "meta", "title", "link", "body",
                                            "h1",   "h2",   "h3",   "p",     "br",   "ul",
                                            "li",   "img",  "div",  "span",  "b",    "i"};
    for (const std::string& element : page.elements)
        EXPECT_TRUE(elements.count(element) == 1) << element;
    // Event attributes like onclick are caught here even when they sit on a permitted element.
    const std::set<std::string> attributes = {
        "html.xmlns", "meta.http-equiv", "meta.content", "link.rel",   "link.href",
        "link.type",  "img.src",         "img.align",    "span.class", "div.class"};
    for (const std::string& attribute : page.attributes)
        EXPECT_TRUE(attributes.count(attribute) == 1) << attribute;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& shown : c.shown)
            EXPECT_NE(page.text.find(shown), std::string::npos) << shown;
    }
    // At least one picture for each of the 11 cases; the fixture's own controls add more.
    ASSERT_GE(page.sources.size(), std::size(cases));
    // A source is a URL in which characters such as "#", "?" and "%" have to be escaped, so it is
    // decoded before the file is looked up.
    for (const std::string& src : page.sources)
        EXPECT_TRUE(folder.Has("out/" + Decoded(src))) << src;
    // The odd name's picture is there under its own name.
    EXPECT_TRUE(folder.Has("out/images/Owner_we\"ird #1?<b>&%.png"));
}

// Where the manual cannot be written the user is told why and an earlier manual stays as
// it was; where it can (spaces and accents in the path) it is complete and finds its
// pictures.
TEST_F(Documentation, OddOutputFoldersEndInACompleteManualOrAMessage)
{
    const struct
    {
        const char* name;
        // Puts the obstacle or the folder in place just before its own round; all rounds share one
        // test folder, so their paths must not overlap.
        std::function<void(TestFolder&)> prepare;
        const char* path;  // of the manual, inside the test's folder
        // Only the start is fixed, because the message goes on with details of the file.
        const char* error; // the start of the message shown, "" for none
    } cases[] = {
        {"spaces and accents",
         [](TestFolder& f) { std::filesystem::create_directories(f.Path("my docs \xC3\xA4")); },
         "my docs \xC3\xA4/manual page.htm", ""},
        {"missing folder", [](TestFolder&) {}, "missing/manual.htm", "File \""},
        {"a file for the folder", [](TestFolder& f) { f.Write("afile", "x"); }, "afile/manual.htm",
         "File \""},
        {"a folder for the file",
         [](TestFolder& f) { std::filesystem::create_directories(f.Path("out/taken.htm")); },
         "out/taken.htm", "File \""},
        {"a file for the pictures' folder",
         [](TestFolder& f)
         {
             // A plain file takes the name of the pictures' folder, so the pictures cannot be
             // stored. The manual beside it could be overwritten, which makes this the row that
             // shows whether the earlier one survives.
             f.Write("blocked/images", "not a folder");
             f.Write("blocked/manual.htm", "the earlier manual");
         },
         "blocked/manual.htm", "File \""},
    };
    owner.Open();
    Run();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare(folder);
        // Taken after the preparation, which may itself create the earlier manual.
        const bool existed = folder.Has(c.path);
        const std::string before = existed ? folder.Read(c.path) : "";
        std::string failure;
        // The posted call writes into this round's failure, so the Run below has to happen before
        // the round ends.
        Later(
            [&]
            {
                if (auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl()))
                {
                    failure = Ascii(box->GetInfoStatic()->GetContent()->text);
                    Key(ywin::VK_RETURN, false);
                }
            });
        YGenerateDocumentation(&owner, folder.YPath(c.path));
        Run();
        if (*c.error == 0)
        {
            EXPECT_EQ(failure, "");
            const std::string html = folder.Read(c.path);
            // With fewer than 16 characters the subtraction below would wrap around and substr
            // would throw.
            ASSERT_GE(html.size(), 16u);
            EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
            const Checked page = Check(html);
            EXPECT_EQ(page.errors, std::vector<std::string>{});
            // Sources are relative to the manual, so for the first row they are looked up under
            // its folder with the blank and the accent.
            const std::string base = std::filesystem::path(c.path).parent_path().string();
            // Without a picture the loop would check nothing and the round would pass.
            ASSERT_FALSE(page.sources.empty());
            for (const std::string& src : page.sources)
                EXPECT_TRUE(folder.Has(base + "/" + Decoded(src))) << src;
        }
        else
        {
            // Searching backwards from position 0 tests for a beginning. If no box came up,
            // failure is empty and nothing is found, so silence fails as well.
            EXPECT_EQ(failure.rfind(c.error, 0), 0u) << failure;
            // An earlier manual must keep its bytes, and where there was nothing no partial file
            // may remain. An existing folder at that path takes neither branch, as it has no
            // content to compare.
            if (existed && !std::filesystem::is_directory(folder.Path(c.path)))
            {
                EXPECT_EQ(folder.Read(c.path), before);
            }
            else if (!existed)
            {
                EXPECT_FALSE(folder.Has(c.path));
            }
        }
    }
}
