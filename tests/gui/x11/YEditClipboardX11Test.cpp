// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "services/YClipboard.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/EditTestSupport.h"
#include "tests/gui/x11/X11WindowSystemFixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

std::u16string Units(const YString& text)
{
    return Chars(text);
}

// Edits in windows on the X server, typed into and clicked by the user through XTest, with
// another program on the other side of the clipboard.
class X11EditClipboard : public X11WindowSystem
{
protected:
    X11EditClipboard()
        : source(&editStyle, YSize{220, 40}, "Source"), target(&editStyle, YSize{220, 40}, "Target")
    {
    }
    ~X11EditClipboard() override { YEdit::SetErrorHook(nullptr); }

    void SetUp() override
    {
        X11WindowSystem::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        YEdit::SetErrorHook([](YControl*, const YString& message)
                            { errors().push_back(Ascii(message)); });
        errors().clear();
    }

    static std::vector<std::string>& errors()
    {
        static std::vector<std::string> shown;
        return shown;
    }

    YEdit* MakeEdit(LiveWindow& window, const char16_t* text)
    {
        auto* edit = new YEdit(&window, "Edit", YString::FromWide(text));
        edit->SetPositionInParent(YPoint{10, 8});
        edit->StoreSize(YSize{200, 24});
        edit->Flags().SetGrowToMinimalSize(false);
        return edit;
    }

    void OpenOnServer(LiveWindow& window, YPoint at)
    {
        window.Open(at);
        Synchronize();
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(other, Xid(window.Handle()), &attributes) &&
                       attributes.map_state == IsViewable;
            }));
    }

    // A click of the user into the edit, near its left or right end.
    void ClickInto(YEdit* edit, bool right)
    {
        const YPoint origin = edit->GetRoot()->GetPosition();
        const YPoint at = edit->GetPositionInWindow();
        const int x = origin.x + at.x + (right ? 190 : 5);
        const int y = origin.y + at.y + 12;
        XTestFakeMotionEvent(other, -1, x, y, 0);
        XTestFakeButtonEvent(other, Button1, True, 0);
        XTestFakeButtonEvent(other, Button1, False, 0);
        XSync(other, False);
        PumpUntil([&] { return edit->IsFocused(); }, 2000);
        // No double click with the next press.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }

    // A key with the modifier keys held, pressed and let go by the user; the modifiers are
    // let go once the key was handled, as a person's hand does (the edit asks the server
    // which keys are down).
    void Press(KeySym key, std::initializer_list<KeySym> held = {})
    {
        for (KeySym modifier : held)
            XTestFakeKeyEvent(other, XKeysymToKeycode(other, modifier), True, 0);
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, key), True, 0);
        XSync(other, False);
        PumpUntil([] { return false; }, 100);
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, key), False, 0);
        for (KeySym modifier : held)
            XTestFakeKeyEvent(other, XKeysymToKeycode(other, modifier), False, 0);
        XSync(other, False);
        PumpUntil([] { return false; }, 50);
    }

    // What the server shows of the window.
    void ShownOnServer(LiveWindow& window, YBitmap& shown)
    {
        Synchronize();
        PumpUntil([] { return false; }, 100);
        const YSize size = window.GetCurrentSize();
        XImage* image = XGetImage(other, Xid(window.Handle()), 0, 0, unsigned(size.width),
                                  unsigned(size.height), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        shown.Create(size);
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                shown.GetPixels()[y * size.width + x] = YColor::FromRGBA(
                    uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255);
            }
        XDestroyImage(image);
    }

    EditStyle editStyle;
    LiveWindow source;
    LiveWindow target;
};

// Reads the clipboard as another program on its own connection; empty when it gets nothing.
std::string ReadAsOtherProgram(const char* targetName)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "(no display)";
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom wanted = XInternAtom(display, targetName, False);
    const Atom property = XInternAtom(display, "READER", False);
    const ::Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(display, clipboard, wanted, property, window, CurrentTime);
    XFlush(display);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (event.xselection.property == property)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type,
                               &format, &count, &after, &data);
            if (data != nullptr)
            {
                text.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
        }
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

// Another program that holds the clipboard with Latin-1 text only, until stopped.
class LatinOwner
{
public:
    explicit LatinOwner(std::string text) : m_text(std::move(text))
    {
        m_thread = std::thread([this] { Run(); });
        while (!m_ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LatinOwner()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run()
    {
        Display* display = XOpenDisplay(nullptr);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        const ::Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        m_ready = true;
        while (!m_stop)
        {
            XEvent event;
            if (!XCheckTypedWindowEvent(display, window, SelectionRequest, &event))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (request.target == XA_STRING)
            {
                XChangeProperty(
                    display, request.requestor, request.property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    std::string m_text;
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
};

// The user selects text in one edit with Shift+End and copies it with Ctrl+C, closes that
// window, and pastes with Ctrl+V into an edit of another window: the text comes across
// whole, and another program reads it as UTF-8 and as Latin-1. Text another program holds
// only as Latin-1 is pasted too.
TEST_F(X11EditClipboard, TextCopiedInOneEditIsPastedIntoAnotherAndReadByOthers)
{
    YEdit* from = MakeEdit(source, u"copy: Gr\u00FC\u00DFe \u20AC1");
    YEdit* into = MakeEdit(target, u"got ");
    OpenOnServer(source, YPoint{100, 100});
    OpenOnServer(target, YPoint{100, 200});

    ClickInto(from, false);
    ASSERT_TRUE(from->IsFocused());
    Press(XK_Home);
    for (int i = 0; i < 6; ++i)
        Press(XK_Right);
    Press(XK_End, {XK_Shift_L});
    Press(XK_c, {XK_Control_L});
    EXPECT_EQ(Units(YClipboard::GetText()), u"Gr\u00FC\u00DFe \u20AC1");

    // The window of the edit that copied goes; the clipboard stays ours.
    system->DestroyWindow(&source);
    PumpUntil([] { return false; }, 100);

    ClickInto(into, true);
    ASSERT_TRUE(into->IsFocused());
    Press(XK_End);
    Press(XK_v, {XK_Control_L});
    EXPECT_EQ(Units(into->GetText()), u"got Gr\u00FC\u00DFe \u20AC1");

    std::atomic<bool> done{false};
    std::string utf8;
    std::string latin1;
    std::thread reader(
        [&]
        {
            utf8 = ReadAsOtherProgram("UTF8_STRING");
            latin1 = ReadAsOtherProgram("STRING");
            done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    reader.join();
    EXPECT_EQ(utf8, "Gr\xC3\xBC\xC3\x9F"
                    "e \xE2\x82\xAC"
                    "1");
    EXPECT_EQ(latin1, "Gr\xFC\xDF"
                      "e ?1");

    {
        LatinOwner owner(" caf\xE9");
        Press(XK_v, {XK_Control_L});
    }
    EXPECT_EQ(Units(into->GetText()), u"got Gr\u00FC\u00DFe \u20AC1 caf\u00E9");
    EXPECT_EQ(errors(), std::vector<std::string>{});

    YBitmap shown;
    ShownOnServer(target, shown);
    WriteArtefact(shown, "x11-edit-pasted.png");
    // What the server shows is what the window drew.
    YBitmap drawn;
    ASSERT_TRUE(system->CopyWindowImage(&target, drawn));
    int32_t different = 0;
    for (int32_t y = 0; y < shown.GetHeight(); ++y)
        for (int32_t x = 0; x < shown.GetWidth(); ++x)
        {
            const YColor a = shown.GetColor(x, y);
            const YColor b = drawn.GetColor(x, y);
            different += a.red != b.red || a.green != b.green || a.blue != b.blue ? 1 : 0;
        }
    EXPECT_EQ(different, 0);
    // The fake font draws each character as a bright block: the row through them shows one
    // block for each of the 14 characters that are not blanks.
    int32_t most = 0;
    for (int32_t y = 0; y < shown.GetHeight(); ++y)
    {
        int32_t blocks = 0;
        bool inBlock = false;
        for (int32_t x = 0; x < shown.GetWidth(); ++x)
        {
            const YColor c = shown.GetColor(x, y);
            const bool bright = c.red > 200 && c.green > 200 && c.blue > 200;
            blocks += bright && !inBlock ? 1 : 0;
            inBlock = bright;
        }
        most = std::max(most, blocks);
    }
    EXPECT_EQ(most, 14) << "the pasted text is drawn";
}

} // namespace
