/*
 * Exercises clipboard exchange between two X clients: the fixture's platform on the test's thread,
 * and another program on a thread and connection of its own. When the other program owns the
 * selection, a Holder answers requests as its Offer says, while the test calls YClipboard directly
 * and blocks until data, a refusal or a time-out comes. When the platform owns it the roles turn:
 * a thread runs ReadClipboard while the test keeps pumping so that the platform can answer. Large
 * data follows the INCR protocol both ways, where deleting the property asks for the next part.
 * What a reader thread wrote is checked after its Join.
 */
#include "tests/platform/x11/X11Fixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include "foundation/YException.h"
#include "platform/x11/YWinX11Clipboard.h"
#include "platform/x11/YWinX11Connection.h"
#include "services/YClipboard.h"

using namespace ywin;

using YWinX11ClipboardTest = X11Test;
using Bytes = std::vector<unsigned char>;

namespace
{

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Copies UTF-16 code units one by one, so a character above U+FFFF counts as two and compares
// equal to a u"" literal that holds the same surrogate pair.
std::u16string Units(const YString& text)
{
    std::u16string units;
    for (int32_t i = 0; i < text.Length(); ++i)
        units += text.CharAt(i);
    return units;
}

// The block includes the terminating zero unit, hence the + 1: two units of text make a block of
// (2 + 1) * 2 = 6 bytes. Reading size() + 1 units is allowed because c_str() guarantees the zero.
YSharedMemoryBlock UTF16Block(const std::u16string& text)
{
    YSharedMemoryBlock block =
        YSharedMemoryBlock::Allocate(static_cast<int32_t>((text.size() + 1) * 2));
    std::memcpy(block.GetData(), text.c_str(), (text.size() + 1) * 2);
    return block;
}

// Turns the outcome of a call into a string the tests can compare. Each unit of the message is cut
// to a char, so the comparison suits ASCII messages. Exceptions of other types pass through and
// fail the test.
std::string MessageOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const YException& exception)
    {
        std::string text;
        for (int32_t i = 0; i < exception.GetMessage().Length(); ++i)
            text += static_cast<char>(exception.GetMessage().CharAt(i));
        return text;
    }
    // A marker instead of an empty string, so that a call that succeeded can't be mistaken for one
    // that threw an empty message.
    return "(no exception)";
}

// What the other program offers on the clipboard.
struct Offer
{
    std::map<std::string, Bytes> targets;
    // Above this size the data goes in parts of it (0: never).
    size_t part = 0;
    // The size an incremental transfer announces (0: the real size).
    uint32_t announced = 0;
    // How much an incremental transfer sends in all (0: the data once).
    size_t total = 0;
    // Owns the clipboard but never answers.
    bool silent = false;
    // Answers that the data is in the property but never writes it there.
    bool claimsOnly = false;
    // Destroys its window (and so gives up the clipboard) right after taking it.
    bool vanishAtOnce = false;
    // Destroys its window after this many parts of an incremental transfer (0: never).
    size_t vanishAfterParts = 0;
    // Waits this long before each part of an incremental transfer.
    std::chrono::milliseconds pause{0};
    // Runs on the owner's thread with the owner's connection at every request, before silent is
    // looked at, so a silent owner can still count requests or act on them.
    std::function<void(Display*)> onRequest;
};

// The other program holding the clipboard until stop is set; ready once it holds it.
void HoldClipboard(Display* display, const Offer& offer, std::atomic<bool>& stop,
                   std::promise<void>& ready)
{
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const ::Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    // The round trip makes the server record the ownership before ready is set; without it the
    // test's first paste could get to the server earlier and find no owner.
    XSync(display, False);
    bool gone = false;
    if (offer.vanishAtOnce)
    {
        // The server drops a selection when its owner window is destroyed, so nobody holds the
        // clipboard by the time ready is set. The promise must still be fulfilled, because
        // Holder's constructor waits for it.
        XDestroyWindow(display, window);
        XSync(display, False);
        gone = true;
    }
    ready.set_value();
    while (!stop && !gone)
    {
        XEvent event;
        // The wait is short so that the loop looks at stop again about every 50 ms; a longer one
        // would delay the end of each Holder by as much.
        if (!WaitForEvent(display, [](const XEvent& e) { return e.type == SelectionRequest; },
                          &event, 50))
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (offer.onRequest)
            offer.onRequest(display);
        if (offer.silent)
            continue;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // None is how an owner refuses a target. It stays in the reply unless one of the branches
        // below has something to offer.
        reply.xselection.property = None;
        char* name = XGetAtomName(display, request.target);
        const auto offered = offer.targets.find(name);
        XFree(name);
        bool incremental = false;
        if (request.target == targets)
        {
            // Format 32 data is handed to Xlib as an array of long, whatever the width on the
            // wire. Atom is an unsigned long, so the vector can be passed as it is.
            std::vector<Atom> list = {targets};
            for (const auto& [target, bytes] : offer.targets)
                list.push_back(XInternAtom(display, target.c_str(), False));
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
            reply.xselection.property = request.property;
        }
        else if (offered != offer.targets.end() && offer.claimsOnly)
            reply.xselection.property = request.property;
        else if (offered != offer.targets.end())
        {
            const Bytes& bytes = offered->second;
            // Data exactly as large as a part still goes in one piece; a test that wants parts
            // must offer at least one byte more than part.
            incremental = offer.part != 0 && bytes.size() > offer.part;
            if (incremental)
            {
                // Watching the requestor's window must start before the property is written and
                // the reply sent, or a quick reader could delete the property unseen and the
                // transfer would stall. Event masks belong to a client, so the reader's own mask
                // on that window is left alone.
                XSelectInput(display, request.requestor, PropertyChangeMask);
                // A long, not a uint32_t, because Xlib reads a whole long for each format 32 item.
                const long announced =
                    offer.announced != 0 ? offer.announced : static_cast<long>(bytes.size());
                XChangeProperty(display, request.requestor, request.property, incr, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(&announced),
                                1);
            }
            else
                XChangeProperty(display, request.requestor, request.property, request.target, 8,
                                PropModeReplace, bytes.data(), static_cast<int>(bytes.size()));
            reply.xselection.property = request.property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
        if (!incremental)
            continue;
        // The parts, each once the reader has deleted the last; a part of no bytes ends it.
        const Bytes& bytes = offered->second;
        // With a total above the size of the data, the same bytes are sent over and over, so a
        // huge transfer needs no huge buffer.
        const size_t total = offer.total != 0 ? offer.total : bytes.size();
        size_t sent = 0;
        for (;;)
        {
            // The first deletion is that of the INCR announcement, and each later one that of a
            // part. Even the closing empty part waits for its turn, since writing earlier would
            // replace data not yet read.
            const bool deleted = WaitForEvent(
                display,
                [&request](const XEvent& e)
                {
                    return e.type == PropertyNotify && e.xproperty.window == request.requestor &&
                           e.xproperty.atom == request.property &&
                           e.xproperty.state == PropertyDelete;
                },
                nullptr, 1000);
            if (!deleted)
                break; // the reader gave up
            std::this_thread::sleep_for(offer.pause);
            // The last part is what is left, then nothing: 300000 bytes in parts of 65536 go as
            // four full parts, one of 37856 and one of 0, which ends the transfer.
            const size_t size = std::min(offer.part, total - sent);
            const size_t at = sent % bytes.size();
            // The start is pulled back so that the part ends inside the buffer. With 4194304 bytes
            // and parts of 4194303, the second part would start at 4194303 and run over; min()
            // makes it start at 1. When the data is sent just once, the pull-back changes nothing.
            XChangeProperty(display, request.requestor, request.property, request.target, 8,
                            PropModeReplace, bytes.data() + std::min(at, bytes.size() - size),
                            static_cast<int>(size));
            XFlush(display);
            if (size == 0)
                break;
            sent += size;
            // Counts by bytes sent: with 2 parts of 65536 the window goes once 131072 bytes are
            // written, so the reader waits for a third part that doesn't come.
            if (offer.vanishAfterParts != 0 && sent >= offer.vanishAfterParts * offer.part)
            {
                XDestroyWindow(display, window);
                XSync(display, False);
                gone = true;
                break;
            }
        }
        XSelectInput(display, request.requestor, NoEventMask);
    }
    // A window already destroyed must not be destroyed again, as that would raise a BadWindow
    // error on this connection.
    if (!gone)
        XDestroyWindow(display, window);
}

// Reads the clipboard as the other program: the bytes of the target, incremental transfers
// included; false when it gets none.
bool ReadClipboard(Display* display, const char* target, Bytes& bytes)
{
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom wanted = XInternAtom(display, target, False);
    const Atom property = XInternAtom(display, "OTHER_PROGRAM", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const ::Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Selected before the request, so that no PropertyNewValue event of an incremental transfer is
    // missed.
    XSelectInput(display, window, PropertyChangeMask);
    XConvertSelection(display, clipboard, wanted, property, window, CurrentTime);
    XFlush(display);
    XEvent answer;
    bool ok = WaitForEvent(
        display, [](const XEvent& e) { return e.type == SelectionNotify; }, &answer, 5000);
    // A refusal also comes as a SelectionNotify, with None as its property, so the arrival of the
    // event alone doesn't mean there is data.
    ok = ok && answer.xselection.property == property;
    auto take = [&](Atom& type)
    {
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The True deletes the property once it has been read completely, which is also what tells
        // an incremental owner to write the next part. The length counts 32-bit units, so
        // 0x4000000 allows 256 MiB and one call takes a whole part.
        XGetWindowProperty(display, window, property, 0, 0x4000000, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        Bytes part;
        if (data != nullptr)
        {
            // Xlib returns format 32 items as longs, so each takes sizeof(long) bytes in memory,
            // and callers must step through such data by that size.
            const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
            part.assign(data, data + count * unit);
            XFree(data);
        }
        return part;
    };
    bytes.clear();
    if (ok)
    {
        Atom type = None;
        bytes = take(type);
        if (type == incr)
        {
            // What was read is the announced size, not data. Reading it deleted the property and
            // thereby asked for the first part.
            bytes.clear();
            for (;;)
            {
                // The time-out applies to each part anew, not to the transfer as a whole. On
                // failure the bytes gathered so far stay in the output, so callers must look at
                // the result.
                if (!WaitForEvent(
                        display,
                        [window, property](const XEvent& e)
                        {
                            return e.type == PropertyNotify && e.xproperty.window == window &&
                                   e.xproperty.atom == property &&
                                   e.xproperty.state == PropertyNewValue;
                        },
                        nullptr, 5000))
                {
                    ok = false;
                    break;
                }
                const Bytes part = take(type);
                if (part.empty())
                    break;
                bytes.insert(bytes.end(), part.begin(), part.end());
            }
        }
    }
    XDestroyWindow(display, window);
    return ok;
}

// The other program holding the clipboard for the scope.
class Holder
{
public:
    explicit Holder(Offer offer)
        : m_offer(std::move(offer)),
          m_program(
              [this](Display* display)
              {
                  HoldClipboard(display, m_offer, m_stop, m_ready);
              })
    {
        // Returns once the clipboard is taken, so a paste right after the construction meets this
        // owner.
        EXPECT_EQ(m_ready.get_future().wait_for(std::chrono::seconds(5)),
                  std::future_status::ready)
            << "the other program did not take the clipboard";
    }
    ~Holder()
    {
        // Stop has to be set before joining, or the thread would go on serving requests and Join
        // would not return. An owner in the middle of a transfer leaves it first, when its reader
        // is finished or has deleted nothing for a second.
        m_stop = true;
        m_program.Join();
    }

private:
    // The order matters: the thread starts while m_program is being constructed and uses the
    // offer, the promise and the flag at once, so these must be declared before it.
    Offer m_offer;
    std::promise<void> m_ready;
    std::atomic<bool> m_stop{false};
    OtherProgram m_program;
};

} // namespace

TEST_F(YWinX11ClipboardTest, TextAnotherProgramHoldsIsRead)
{
    struct Case
    {
        const char* name;
        std::map<std::string, Bytes> targets;
        std::u16string text;
    };
    // In the first case the two targets differ: STRING has a question mark for the emoji, so the
    // expected text shows that UTF8_STRING is preferred. The literals are split where a letter
    // such as e would otherwise be read as one more hex digit of the escape.
    const std::vector<Case> cases = {
        {"UTF-8 text",
         {{"UTF8_STRING", BytesOf("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80")},
          {"STRING", BytesOf("Gr\xFC\xDF" "e ?")}},
         u"Gr\u00FC\u00DFe \U0001F600"},
        {"only Latin-1 text", {{"STRING", BytesOf("caf\xE9")}}, u"caf\u00E9"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Offer offer;
        offer.targets = test.targets;
        Holder holder(offer);
        EXPECT_EQ(Units(YClipboard::GetText()), test.text);
    }
    // An owner is there but lacks the wanted format, so it refuses with None. The error must
    // differ from the one for a clipboard that nobody holds.
    Offer none;
    none.targets = {{"UTF8_STRING", BytesOf("x")}};
    Holder holder(none);
    EXPECT_EQ(MessageOf(
                  [] {
                      YSharedMemoryBlock block;
                      YClipboard::GetData(YClipboard::RegisterFormat("KorvantaColor"), block);
                  }),
              "No data present in clipboard. the clipboard holds no data of this format");
}

TEST_F(YWinX11ClipboardTest, OthersReadWhatWeSet)
{
    YClipboard::SetData(YClipboard::CF_UNICODETEXT, UTF16Block(u"\u00FCber \U0001F600"));
    struct Read
    {
        const char* target;
        bool offered;
        Bytes bytes;
    };
    // In Latin-1 the emoji becomes two question marks, one for each of its UTF-16 units, while the
    // umlaut keeps its single byte FC. The last target was not set, so the platform has to refuse
    // it.
    std::vector<Read> reads = {
        {"UTF8_STRING", true, BytesOf("\xC3\xBC" "ber \xF0\x9F\x98\x80")},
        {"STRING", true, BytesOf("\xFC" "ber ??")},
        {"KorvantaColor", false, {}},
    };
    std::atomic<bool> done{false};
    std::vector<Bytes> got(reads.size());
    std::vector<bool> answered(reads.size());
    std::vector<Atom> targets;
    OtherProgram reader(
        [&](Display* display)
        {
            for (size_t i = 0; i < reads.size(); ++i)
                answered[i] = ReadClipboard(display, reads[i].target, got[i]);
            Bytes list;
            if (ReadClipboard(display, "TARGETS", list))
                for (size_t i = 0; i + sizeof(long) <= list.size(); i += sizeof(long))
                {
                    long atom = 0;
                    std::memcpy(&atom, list.data() + i, sizeof atom);
                    targets.push_back(static_cast<Atom>(atom));
                }
            done = true;
        });
    // The reader gets its answers while this thread pumps; joining it first would leave both sides
    // waiting for each other.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    reader.Join();
    for (size_t i = 0; i < reads.size(); ++i)
    {
        SCOPED_TRACE(reads[i].target);
        EXPECT_EQ(answered[i], reads[i].offered);
        if (reads[i].offered)
        {
            EXPECT_EQ(got[i], reads[i].bytes);
        }
    }
    // Atoms belong to the server, not to a connection, so those interned through the fixture's
    // connection can be compared with the ones the reader's connection received.
    for (const char* name : {"TARGETS", "UTF8_STRING", "STRING"})
        EXPECT_NE(std::find(targets.begin(), targets.end(), XInternAtom(other, name, False)),
                  targets.end())
            << name;

    // A format of our own goes under the atom of its name.
    const Bytes color = BytesOf("FF8000FF");
    YClipboard::SetData(YClipboard::RegisterFormat("KorvantaColor"),
                        YSharedMemoryBlock::Borrow(color.data(), 8));
    done = false;
    Bytes named;
    OtherProgram named_reader(
        [&](Display* display)
        {
            ReadClipboard(display, "KorvantaColor", named);
            done = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    named_reader.Join();
    EXPECT_EQ(named, color);
}

TEST_F(YWinX11ClipboardTest, LargeDataGoesInPartsBothWays)
{
    // About 1.5 MiB of UTF-8, far above the server's request size.
    std::u16string text;
    // Every third unit is an ASCII letter of one byte and the others lie in U+00E0 to U+00FF, two
    // bytes each in UTF-8, so characters don't line up with round part sizes.
    for (int i = 0; i < 400000; ++i)
        text += static_cast<char16_t>(i % 3 == 0 ? u'a' + i % 26 : 0x00E0 + i % 32);
    const YSharedMemoryBlock utf8 =
        YString::FromWide(text.data(), static_cast<int32_t>(text.size())).ToUTF8Buffer(false);
    const Bytes expected(static_cast<const unsigned char*>(utf8.GetData()),
                         static_cast<const unsigned char*>(utf8.GetData()) + utf8.GetSize());

    YClipboard::SetData(YClipboard::CF_UNICODETEXT, UTF16Block(text));
    std::atomic<bool> done{false};
    Bytes got;
    bool answered = false;
    OtherProgram reader(
        [&](Display* display)
        {
            answered = ReadClipboard(display, "UTF8_STRING", got);
            done = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
    reader.Join();
    EXPECT_TRUE(answered);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes instead of the contents.
    EXPECT_TRUE(got == expected) << got.size() << " bytes instead of " << expected.size();

    Offer offer;
    offer.targets = {{"UTF8_STRING", expected}};
    // The UTF-8 repeats a pattern of 1 + 2 + 2 bytes. The second part ends at byte 131072, which
    // is 2 modulo 5 and so in the middle of a character: the parts must be joined before they are
    // decoded.
    offer.part = 65536;
    Holder holder(offer);
    EXPECT_TRUE(Units(YClipboard::GetText()) == text);
}

TEST_F(YWinX11ClipboardTest, AnOwnerThatNeverAnswersTimesOutWhileOurEventsWaitForThePump)
{
    const WindowHandle window =
        platform->CreateWindow(0, "Test", "Editor", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
    Synchronize();
    // Moves the pointer to the middle of the window, which spans 300 to 400 both ways. The mouse
    // move that follows proves that a later click will land there, and Take then clears the
    // record.
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 350, 350);
    XSync(other, False);
    ASSERT_TRUE(WaitForMessage(window, WM_MOUSEMOVE));
    Take();

    Offer offer;
    offer.silent = true;
    std::atomic<int> requests{0};
    // While we wait for the answer, the user clicks into our window.
    offer.onRequest = [&requests](Display* display)
    {
        // Clicks at the first request only; the second attempt brings another request, which must
        // not add a second click.
        if (requests++ == 0)
        {
            XTestFakeButtonEvent(display, Button1, True, CurrentTime);
            XTestFakeButtonEvent(display, Button1, False, CurrentTime);
            XSync(display, False);
        }
    };
    Holder holder(offer);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(MessageOf([] { YClipboard::GetText(); }), "Error accessing clipboard. timed out");
    const auto waited = std::chrono::steady_clock::now() - started;
    // The text is asked for twice, as UTF-8 and then as Latin-1, and each attempt runs into its
    // own step time-out. The 50 ms allow for coarse clocks.
    EXPECT_GE(waited, std::chrono::milliseconds(2 * X11Clipboard::StepTimeout - 50))
        << "both attempts wait their second";
    EXPECT_LT(waited, std::chrono::milliseconds(2 * X11Clipboard::StepTimeout + 2000));
    EXPECT_GE(requests.load(), 2);
    // Looks at what was recorded before anything is pumped again, so a button message here could
    // only have been dispatched during GetText.
    for (const Received& record : Take())
        EXPECT_NE(record.message, WM_LBUTTONDOWN) << "nothing is dispatched inside the call";
    EXPECT_TRUE(WaitForMessage(window, WM_LBUTTONDOWN)) << "the pump delivers the click";
}

TEST_F(YWinX11ClipboardTest, PastedDataAbove64MiBIsDropped)
{
    struct Case
    {
        const char* name;
        uint32_t announced;
        size_t total;
    };
    // The first case has to fail on the announcement, as its real data is just 4 MiB. The second
    // announces 1024 bytes and sends 4 MiB more than the limit, so the reader must count what
    // arrives.
    const Case cases[] = {
        {"announced as too large", X11Clipboard::MaximumTransfer + 1u, 0},
        {"growing too large", 1024, static_cast<size_t>(X11Clipboard::MaximumTransfer) + 4 * 1048576},
    };
    // The cap, not the whole reading's deadline, is what ends these: 68 MiB through the X
    // server may take longer than the deadline on a loaded machine under the sanitizers.
    struct LongerDeadline
    {
        // The deadline is a static that other tests share; the destructor puts it back however
        // this test is left.
        LongerDeadline() { X11Clipboard::transferTimeout = 120000; }
        ~LongerDeadline() { X11Clipboard::transferTimeout = X11Clipboard::TransferTimeout; }
    } longer;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Offer offer;
        offer.targets = {{"KorvantaColor", Bytes(4 * 1048576, 'x')}};
        // One byte less than the data, so that the transfer is incremental. Sixteen such parts
        // stay 16 bytes below 64 MiB, and the seventeenth goes over.
        offer.part = 4 * 1048576 - 1;
        offer.announced = test.announced;
        offer.total = test.total;
        Holder holder(offer);
        const std::string message = MessageOf(
            []
            {
                YSharedMemoryBlock block;
                YClipboard::GetData(YClipboard::RegisterFormat("KorvantaColor"), block);
            });
        EXPECT_EQ(message.rfind("System memory error occured. ", 0), 0u) << message;
    }
}

// An owner that hands its data over a byte at a time, each byte within the time of a step,
// holds the paste no longer than the transfer's deadline; the paste takes nothing, and the
// next paste works.
TEST_F(YWinX11ClipboardTest, AnOwnerThatTricklesItsDataIsGivenUpAtTheTransfersDeadline)
{
    const int32_t format = YClipboard::RegisterFormat("KorvantaColor");
    {
        // The scope ends the slow owner before the sound one takes the clipboard, so the two don't
        // compete for the selection.
        Offer offer;
        // 64 bytes, one every 0.3 s: well within each step's time, far beyond the whole's.
        offer.targets = {{"KorvantaColor", Bytes(64, 'F')}};
        offer.part = 1;
        offer.pause = std::chrono::milliseconds(X11Clipboard::StepTimeout * 3 / 10);
        Holder holder(offer);
        const auto started = std::chrono::steady_clock::now();
        YSharedMemoryBlock block;
        const std::string message = MessageOf([&] { YClipboard::GetData(format, block); });
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        EXPECT_EQ(message, "Error accessing clipboard. the other program took more than "
                           "4 seconds to hand the data over");
        // The bytes that did arrive in time must not reach the caller as if they were the whole
        // data.
        EXPECT_TRUE(block.IsNull());
        EXPECT_GE(waited.count(), X11Clipboard::TransferTimeout - 50);
        // Generous: the test's own owner runs on a loaded machine too.
        EXPECT_LT(waited.count(), X11Clipboard::TransferTimeout + 5000);
    }
    Offer sound;
    sound.targets = {{"KorvantaColor", BytesOf("00FF00FF")}};
    Holder holder(sound);
    YSharedMemoryBlock block;
    YClipboard::GetData(format, block);
    EXPECT_EQ(Bytes(static_cast<const unsigned char*>(block.GetData()),
                    static_cast<const unsigned char*>(block.GetData()) + block.GetSize()),
              BytesOf("00FF00FF"));
}

// Text an edit copies goes out as UTF-8 and comes back whole, a character above U+FFFF
// included.
TEST_F(YWinX11ClipboardTest, TextRoundTripsThroughAnotherProgram)
{
    const std::u16string text = u"a\U0001F600b";
    YClipboard::SetText(YString::FromWide(text.c_str()));
    std::atomic<bool> done{false};
    Bytes read;
    OtherProgram reader(
        [&](Display* display)
        {
            ReadClipboard(display, "UTF8_STRING", read);
            done = true;
        });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    reader.Join();
    EXPECT_EQ(BytesOf("a\xF0\x9F\x98\x80"
                      "b"),
              read);

    Offer offer;
    // Offers back exactly the bytes the reader got, so the final comparison covers both encoding
    // and decoding.
    offer.targets = {{"UTF8_STRING", read}};
    Holder holder(offer);
    EXPECT_EQ(text, Units(YClipboard::GetText()));
}

// Owners that go away or answer badly end the paste with a clear result within the time of
// its steps, and the next paste from a sound owner works.
TEST_F(YWinX11ClipboardTest, OwnersThatVanishOrMisbehaveEndThePasteCleanly)
{
    const Bytes big(300000, 'q');
    struct Case
    {
        const char* name;
        Offer offer;
        std::string message; // the start of the failure, "" when text comes back
        std::u16string text; // what comes back otherwise
        int most;            // milliseconds the paste may take at most
    };
    std::vector<Case> cases;
    {
        Offer offer;
        offer.targets = {{"UTF8_STRING", BytesOf("gone")}};
        offer.vanishAtOnce = true;
        // With no owner the server refuses the request by itself, so this must end in far less
        // than the time of a step.
        cases.push_back({"the owner's window is gone", offer,
                         "No data present in clipboard. no program holds the clipboard", u"", 500});
    }
    {
        Offer offer;
        offer.targets = {{"UTF8_STRING", big}, {"STRING", big}};
        offer.part = 65536;
        offer.vanishAfterParts = 2;
        // The text attempt times out; the Latin-1 one then finds no owner.
        cases.push_back({"the owner goes in the middle of a transfer", offer,
                         "No data present in clipboard. no program holds the clipboard", u"",
                         2 * X11Clipboard::StepTimeout + 2000});
    }
    {
        Offer offer;
        offer.targets = {{"UTF8_STRING", BytesOf("a\xFF\xC3(b\xE2\x82")}};
        // FF can't start a character and gives one replacement; C3 lacks its continuation byte and
        // gives another, while the bracket after it is kept; the cut-off E2 82 at the end gives a
        // single one for both bytes.
        cases.push_back({"broken UTF-8", offer, "", u"a\uFFFD\uFFFD(b\uFFFD", 1000});
    }
    {
        Offer offer;
        offer.targets = {{"UTF8_STRING", BytesOf("never written")}};
        offer.claimsOnly = true;
        cases.push_back({"an answer without its property", offer, "", u"", 1000});
    }
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        {
            Holder holder(test.offer);
            const auto started = std::chrono::steady_clock::now();
            std::u16string text;
            const std::string message = MessageOf([&] { text = Units(YClipboard::GetText()); });
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            if (test.message.empty())
            {
                EXPECT_EQ(message, "(no exception)");
                EXPECT_EQ(text, test.text);
            }
            else
                EXPECT_EQ(message.rfind(test.message, 0), 0u) << message;
            EXPECT_LT(waited.count(), test.most);
        }
        // A fresh owner after each bad one shows that nothing of the failed transfer, such as a
        // late part or reply, gets into the next paste.
        Offer sound;
        sound.targets = {{"UTF8_STRING", BytesOf("after")}};
        Holder holder(sound);
        EXPECT_EQ(Units(YClipboard::GetText()), u"after");
    }
}
