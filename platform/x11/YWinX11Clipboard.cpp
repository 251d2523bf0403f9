/*
 * Claims the CLIPBOARD selection for the connection's hidden window and moves data through window
 * properties in both directions. SetData keeps one block in one format; from then on Handle, fed
 * with X events, lets Serve answer requests, and replies too large for one request continue in
 * SendNextPart, one part for each deletion by the requestor. GetData answers from the held block
 * while Owns confirms it; otherwise it requests a conversion, blocks in WaitStep, collects the
 * bytes in ReadTransfer and shapes them in ToFormat. Data that is merely absent gives an empty
 * block with the reason in m_missing, while timeouts, oversized data and a lost connection go
 * through YClipboard::Fail.
 */
#include "platform/x11/YWinX11Clipboard.h"

#include <algorithm>
#include <cstring>

#include <X11/Xatom.h>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YSynchronizationObject.h"
#include "platform/x11/YWinX11Connection.h"
#include "platform/x11/YWinX11ErrorTrap.h"

namespace ywin
{

namespace
{

// An incremental transfer that has not moved for this long is given up.
constexpr uint32_t SendingTimeout = 10000;

// The size must fit int32_t. Callers pass either a size that was an int32_t already or received
// bytes, which ReadTransfer caps at MaximumTransfer.
YSharedMemoryBlock BytesOf(const void* data, size_t size)
{
    YSharedMemoryBlock block = YClipboard::AllocateBlock(static_cast<int32_t>(size));
    // An empty vector may hand over a null pointer, which memcpy does not accept even for zero
    // bytes.
    if (size > 0)
        std::memcpy(block.GetData(), data, size);
    return block;
}

} // namespace

X11Clipboard::X11Clipboard(X11Connection& connection)
    : m_connection(connection), m_property(connection.atoms.transfer)
{
}

X11Clipboard::~X11Clipboard() = default;

// SetData and GetData call this before they touch the connection; the sentence is the leading text
// of the failure.
void X11Clipboard::CheckThread(const char* sentence) const
{
    if (!m_connection.IsUsableHere())
        YClipboard::Fail(sentence,
                         YString("the X clipboard is used on the thread of its windows only"));
    if (m_connection.IsBroken())
        YClipboard::Fail(sentence, YString("the connection to the X display is lost"));
}

// Both text formats give the same two targets, so a requestor may pick either one whichever format
// was set; Convert makes up the difference. An empty result means the format cannot be exchanged,
// and both SetData and GetData test for it.
std::vector<Atom> X11Clipboard::TargetsOf(int32_t format) const
{
    const X11Atoms& atoms = m_connection.atoms;
    if (format == YClipboard::CF_UNICODETEXT || format == YClipboard::CF_TEXT)
        return {atoms.utf8String, XA_STRING};
    const YString name = YClipboard::GetFormatName(format);
    if (name.IsEmpty())
        return {};
    // XInternAtom reads a zero-terminated string, unlike the property data made in Convert, which
    // travels with its length.
    const YSharedMemoryBlock bytes = name.ToUTF8Buffer(true);
    return {XInternAtom(m_connection.display, static_cast<const char*>(bytes.GetData()), False)};
}

void X11Clipboard::SetData(int32_t format, const void* data, int32_t size)
{
    CheckThread(YClipboard::OpenError);
    if (TargetsOf(format).empty())
        YClipboard::Fail(YClipboard::AccessError,
                         YString("the format has no name to offer it under"));
    // The copy is made before ownership is claimed, so a failed allocation leaves the selection
    // and the held data as they were.
    YSharedMemoryBlock copy = BytesOf(data, static_cast<size_t>(size));
    Display* display = m_connection.display;
    // Ownership needs the server's time of the change, not "now".
    const Time time = m_connection.FetchServerTime();
    // XSetSelectionOwner reports no result, and the server ignores a time older than the last
    // ownership change. Asking for the owner afterwards is how a refusal is noticed.
    XSetSelectionOwner(display, m_connection.atoms.clipboard, m_connection.hidden, time);
    if (XGetSelectionOwner(display, m_connection.atoms.clipboard) != m_connection.hidden)
        YClipboard::Fail(YClipboard::AccessError,
                         YString("the X server did not give us the clipboard"));
    // The members change only after the server has confirmed the ownership. Incremental transfers
    // already running are not disturbed, because each Sending holds its own converted block.
    m_format = format;
    m_data = std::move(copy);
    m_owned = true;
    m_ownedSince = time;
}

// The SelectionClear for a lost selection may still be waiting unread, so m_owned alone can be out
// of date. The server is asked, and a stale block is released here just as Handle would do it.
bool X11Clipboard::Owns()
{
    if (m_owned &&
        XGetSelectionOwner(m_connection.display, m_connection.atoms.clipboard) != m_connection.hidden)
    {
        m_owned = false;
        m_data.Release();
    }
    return m_owned;
}

YString X11Clipboard::GetMissingText()
{
    return m_missing;
}

YSharedMemoryBlock X11Clipboard::GetData(int32_t format)
{
    // Cleared first, so that the reason for an earlier empty result is not reported for this call.
    m_missing = YString();
    CheckThread(YClipboard::AccessError);
    if (Owns())
    {
        // Held data is returned only in the format it was set in: with CF_UNICODETEXT held, asking
        // for CF_TEXT gives an empty block and a reason.
        if (format == m_format)
            return BytesOf(m_data.GetData(), static_cast<size_t>(m_data.GetSize()));
        m_missing = "the clipboard holds no data of this format";
        return YSharedMemoryBlock();
    }
    const std::vector<Atom> targets = TargetsOf(format);
    if (targets.empty())
    {
        m_missing = "the format has no name to ask for it under";
        return YSharedMemoryBlock();
    }
    // UTF-16 text arrives as UTF-8, 8-bit text as Latin-1.
    const Atom target = format == YClipboard::CF_TEXT ? XA_STRING : targets.front();
    Display* display = m_connection.display;
    const X11Atoms& atoms = m_connection.atoms;
    // Without an owner the answer would be a refusal, which further down reads as a missing
    // format. Asking first gives the more exact reason.
    if (XGetSelectionOwner(display, atoms.clipboard) == None)
    {
        m_missing = "no program holds the clipboard";
        return YSharedMemoryBlock();
    }
    // Removes any leftover value, so that what is read later cannot stem from an earlier transfer.
    XDeleteProperty(display, m_connection.hidden, m_property);
    XConvertSelection(display, atoms.clipboard, target, m_property, m_connection.hidden,
                      m_connection.lastTime);
    XEvent answer;
    const ::Window hidden = m_connection.hidden;
    const Atom clipboard = atoms.clipboard;
    // One deadline covers the answer and all parts, so it is fixed once here and passed on to
    // ReadTransfer.
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(transferTimeout.load());
    WaitStep(
        [hidden, clipboard, target](const XEvent& event)
        {
            // The target is compared too, so a late answer to a request for another target is not
            // taken for this one.
            return event.type == SelectionNotify && event.xselection.requestor == hidden &&
                   event.xselection.selection == clipboard && event.xselection.target == target;
        },
        deadline, answer);
    // A property of None is how an owner refuses a conversion.
    if (answer.xselection.property == None)
    {
        m_missing = "the clipboard holds no data of this format";
        return YSharedMemoryBlock();
    }
    std::vector<unsigned char> bytes;
    try
    {
        bytes = ReadTransfer(deadline);
    }
    catch (const YException&)
    {
        // The sender of an abandoned transfer may still write its next part: the next
        // transfer goes into a property of another name.
        const YString name = YString::FromPrintf("VELLUMBRA_TRANSFER_%d", ++m_abandoned);
        const YSharedMemoryBlock bytesOfName = name.ToUTF8Buffer(true);
        // The first failure gives VELLUMBRA_TRANSFER_1, the second VELLUMBRA_TRANSFER_2. The
        // counter only grows, so this object does not return to a name it gave up. The exception
        // then goes on to the caller.
        m_property = XInternAtom(display, static_cast<const char*>(bytesOfName.GetData()), False);
        throw;
    }
    return ToFormat(format, bytes);
}

// Expects the owner's SelectionNotify to have arrived. A value of any type but INCR is the whole
// result; an INCR value only announces parts, which are gathered until an empty one. Gives no
// bytes when the property is not there.
std::vector<unsigned char> X11Clipboard::ReadTransfer(Deadline deadline)
{
    Display* display = m_connection.display;
    const X11Atoms& atoms = m_connection.atoms;
    const ::Window hidden = m_connection.hidden;
    // One read of the whole property, deleted once read (which asks an incremental
    // sender for its next part). False when nothing is there.
    auto readProperty = [&](Atom& type, std::vector<unsigned char>& bytes)
    {
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // A read of length zero fetches no data but reports the type and, in after, the number of
        // bytes waiting. The size can thus be checked before anything large is transferred.
        if (XGetWindowProperty(display, hidden, m_property, 0, 0, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success)
            return false;
        // Xlib may allocate a buffer even for a read of no bytes, and it has to be freed.
        if (data != nullptr)
            XFree(data);
        if (type == None)
            return false;
        if (after > static_cast<unsigned long>(MaximumTransfer))
        {
            XDeleteProperty(display, hidden, m_property);
            YClipboard::Fail(YClipboard::MemoryError, YString("the data is larger than 64 MiB"));
        }
        data = nullptr;
        // The length counts units of four bytes, rounded up: 10 bytes give (10 + 3) / 4 = 3 units.
        // The server deletes the property only if nothing remains unread, so rounding down would
        // leave the value in place and an incremental sender waiting.
        if (XGetWindowProperty(display, hidden, m_property, 0, static_cast<long>((after + 3) / 4),
                               True, AnyPropertyType, &type, &format, &count, &after,
                               &data) != Success)
            return false;
        bytes.clear();
        if (format == 8)
            bytes.assign(data, data + count);
        else if (format == 16)
            for (unsigned long i = 0; i < count; ++i)
            {
                // Items are stored low byte first whatever the host's byte order: 0x1234 becomes
                // 34 12.
                const auto value = reinterpret_cast<const unsigned short*>(data)[i];
                bytes.push_back(static_cast<unsigned char>(value));
                bytes.push_back(static_cast<unsigned char>(value >> 8));
            }
        else if (format == 32) // Xlib hands 32-bit items over as longs
            for (unsigned long i = 0; i < count; ++i)
            {
                // A long may be 64 bits wide, so the cast keeps the 32 bits that belong to the
                // item before they are split, low byte first.
                const auto value = static_cast<uint32_t>(reinterpret_cast<const long*>(data)[i]);
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(static_cast<unsigned char>(value >> shift));
            }
        if (data != nullptr)
            XFree(data);
        return true;
    };

    Atom type = None;
    std::vector<unsigned char> bytes;
    if (!readProperty(type, bytes))
        return bytes;
    // For INCR, the read above has already deleted the announcement, which tells the sender to
    // write the first part.
    if (type != atoms.incr)
        return bytes;
    // Incremental: the announced size is a lower bound; the parts follow, each as a new
    // value of the property, until one of no bytes.
    uint32_t announced = 0;
    // Undoes the low-byte-first order of readProperty: 00 00 10 00 gives 0x00100000, or 1048576
    // bytes. Bytes missing from a short value count as zero.
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 4); ++i)
        announced |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    if (announced > static_cast<uint32_t>(MaximumTransfer))
        YClipboard::Fail(YClipboard::MemoryError, YString("the data is larger than 64 MiB"));
    std::vector<unsigned char> whole;
    const Atom property = m_property;
    for (;;)
    {
        XEvent step;
        WaitStep(
            [hidden, property](const XEvent& event)
            {
                return event.type == PropertyNotify && event.xproperty.window == hidden &&
                       event.xproperty.atom == property &&
                       event.xproperty.state == PropertyNewValue;
            },
            deadline, step);
        std::vector<unsigned char> part;
        // An event can outlive its value: the one raised by the INCR announcement may still be
        // queued after that property was deleted. Finding nothing therefore means waiting again,
        // and only a property that exists with no bytes ends the transfer. The deadline bounds
        // this loop.
        if (!readProperty(type, part))
            continue;
        if (part.empty())
            return whole;
        // The announced size is no upper limit, so the running total is checked before each part
        // is added.
        if (whole.size() + part.size() > static_cast<size_t>(MaximumTransfer))
            YClipboard::Fail(YClipboard::MemoryError, YString("the data is larger than 64 MiB"));
        whole.insert(whole.end(), part.begin(), part.end());
    }
}

// Waits for the shorter of StepTimeout and the time left. With 2500 ms left it waits 1000 ms and
// fails with "timed out"; with 600 ms left it waits 600 ms and names the limit of the whole
// reading. With none left it fails without waiting.
void X11Clipboard::WaitStep(const std::function<bool(const XEvent&)>& wanted,
                            Deadline deadline, XEvent& found)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const bool lastStep = left < StepTimeout;
    if (left > 0 &&
        m_connection.WaitFor(wanted, lastStep ? static_cast<int32_t>(left) : StepTimeout, found))
        return;
    // Tested before the timeouts, so that a lost connection is not reported as a slow program.
    if (m_connection.IsBroken())
        YClipboard::Fail(YClipboard::AccessError,
                         YString("the connection to the X display is lost"));
    if (lastStep)
        YClipboard::Fail(
            YClipboard::AccessError,
            YString::FromPrintf("the other program took more than %d seconds to hand the data over",
                                transferTimeout.load() / 1000));
    YClipboard::Fail(YClipboard::AccessError, YString("timed out"));
}

// Both text formats get a terminating zero, which the transfer does not add; other formats keep
// the received bytes unchanged.
YSharedMemoryBlock X11Clipboard::ToFormat(int32_t format,
                                          const std::vector<unsigned char>& bytes) const
{
    if (format == YClipboard::CF_UNICODETEXT)
    {
        const YString text = YEncoding::GetCodec("utf8").Decode(
            YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size())));
        // Two bytes for each UTF-16 unit and one more unit for the terminator: "abc" takes (3 + 1)
        // * 2 = 8 bytes.
        YSharedMemoryBlock block = YClipboard::AllocateBlock((text.Length() + 1) * 2);
        auto* units = static_cast<char16_t*>(block.GetData());
        for (int32_t i = 0; i < text.Length(); ++i)
            units[i] = text.CharAt(i);
        units[text.Length()] = 0;
        return block;
    }
    if (format == YClipboard::CF_TEXT)
    {
        YSharedMemoryBlock block = YClipboard::AllocateBlock(static_cast<int32_t>(bytes.size()) + 1);
        if (!bytes.empty())
            std::memcpy(block.GetData(), bytes.data(), bytes.size());
        static_cast<unsigned char*>(block.GetData())[bytes.size()] = 0;
        return block;
    }
    return BytesOf(bytes.data(), bytes.size());
}

// Expects a target from TargetsOf, which Serve checks. Text passes through a YString, so either
// held text format can serve both text targets; any other format has a single target and goes out
// as it is.
YSharedMemoryBlock X11Clipboard::Convert(Atom target) const
{
    const bool text = m_format == YClipboard::CF_UNICODETEXT || m_format == YClipboard::CF_TEXT;
    if (!text)
        return BytesOf(m_data.GetData(), static_cast<size_t>(m_data.GetSize()));
    const YString held = m_format == YClipboard::CF_UNICODETEXT
                             ? YClipboard::UnicodeTextOf(m_data)
                             : YClipboard::Latin1TextOf(m_data.GetData(), m_data.GetSize());
    if (target == XA_STRING)
        return X11Latin1Of(held);
    return held.ToUTF8Buffer(false);
}

bool X11Clipboard::Handle(const XEvent& event)
{
    const X11Atoms& atoms = m_connection.atoms;
    switch (event.type)
    {
    case SelectionRequest:
        if (event.xselectionrequest.owner != m_connection.hidden)
            return false;
        Serve(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != m_connection.hidden)
            return false;
        // Losing another selection is consumed as well, but leaves the held data alone.
        if (event.xselectionclear.selection == atoms.clipboard)
        {
            // Another program holds the clipboard now.
            m_owned = false;
            m_data.Release();
        }
        return true;
    case SelectionNotify:
        // A late answer to a request that timed out.
        return event.xselection.requestor == m_connection.hidden;
    case PropertyNotify:
    {
        // Property events of the hidden window belong to reading, where WaitStep looks for them;
        // those that reach this point need no action.
        if (event.xproperty.window == m_connection.hidden)
            return true;
        bool taken = false;
        // A requestor deletes the property once it has read a part, and that deletion is the
        // request for the next one.
        for (Sending& sending : m_sending)
            if (event.xproperty.window == sending.requestor &&
                event.xproperty.atom == sending.property &&
                event.xproperty.state == PropertyDelete)
            {
                SendNextPart(sending);
                taken = true;
            }
        const uint32_t now = YGetTickCount();
        // Stalled transfers are dropped when a property event of some other window arrives, not by
        // a timer. The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to
        // 0x00000100 is 512 ms. Erasing after the loop keeps its iteration valid.
        std::erase_if(m_sending, [now](const Sending& sending)
                      { return sending.finished || now - sending.lastStep > SendingTimeout; });
        return taken;
    }
    default:
        return false;
    }
}

// Every path sends one SelectionNotify. Its property stays None, a refusal, unless a branch has
// written the property, and the write comes before the event because the requestor reads as soon
// as it is notified.
void X11Clipboard::Serve(const XSelectionRequestEvent& request)
{
    Display* display = m_connection.display;
    const X11Atoms& atoms = m_connection.atoms;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = None;
    reply.xselection.time = request.time;
    // Old clients name no property: the target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    const std::vector<Atom> targets = m_owned ? TargetsOf(m_format) : std::vector<Atom>();
    // A request made before we became owner is refused: with m_ownedSince at 5000, a time of 4990
    // fails while 5000 or CurrentTime passes.
    const bool current = m_owned && request.selection == atoms.clipboard &&
                         (request.time == CurrentTime || request.time >= m_ownedSince);
    // The requestor is another program's window and may be gone.
    X11ErrorTrap trap(display);
    if (current && request.target == atoms.targets)
    {
        // Xlib takes items of format 32 as an array of longs, and an Atom is an unsigned long, so
        // the vector can be passed as it is.
        std::vector<Atom> offered = {atoms.targets, atoms.timestamp};
        offered.insert(offered.end(), targets.begin(), targets.end());
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
        reply.xselection.property = property;
    }
    else if (current && request.target == atoms.timestamp)
    {
        const long time = static_cast<long>(m_ownedSince);
        XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        reply.xselection.property = property;
    }
    else if (current && std::find(targets.begin(), targets.end(), request.target) != targets.end())
    {
        YSharedMemoryBlock bytes;
        try
        {
            bytes = Convert(request.target);
        }
        catch (const YException&)
        {
            // No room for the converted data: the request is refused.
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            return;
        }
        // Above the server's request size the data goes in parts, each once the requestor
        // has deleted the previous one.
        const long limit = XMaxRequestSize(display) * 4 - 256;
        // XMaxRequestSize counts units of four bytes, and 256 bytes are kept back for the request
        // itself. A maximum of 65535 units gives 65535 * 4 - 256 = 261884 bytes, so 300000 bytes
        // go in parts.
        if (bytes.GetSize() > limit)
        {
            // Selected before the requestor is notified, or its first deletion could be missed and
            // the transfer would never start.
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = bytes.GetSize();
            XChangeProperty(display, request.requestor, property, atoms.incr, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
            Sending sending;
            sending.requestor = request.requestor;
            sending.property = property;
            sending.type = request.target;
            sending.data = std::move(bytes);
            sending.lastStep = YGetTickCount();
            // Only the announcement has been written so far. The first part leaves when Handle
            // sees the requestor delete it.
            m_sending.push_back(std::move(sending));
        }
        else
            XChangeProperty(display, request.requestor, property, request.target, 8,
                            PropModeReplace, static_cast<const unsigned char*>(bytes.GetData()),
                            bytes.GetSize());
        reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    // An X error here means the requestor could not be served, so its pending transfers are
    // dropped.
    if (!trap.Finish())
        std::erase_if(m_sending, [&request](const Sending& sending)
                      { return sending.requestor == request.requestor; });
}

// Writes the next stretch from offset on. With a limit of 261884, 300000 bytes go as parts of
// 261884, 38116 and 0 bytes, the last once offset has reached the size.
void X11Clipboard::SendNextPart(Sending& sending)
{
    Display* display = m_connection.display;
    const int32_t limit = static_cast<int32_t>(XMaxRequestSize(display) * 4 - 256);
    const int32_t part = std::min(limit, sending.data.GetSize() - sending.offset);
    X11ErrorTrap trap(display);
    XChangeProperty(display, sending.requestor, sending.property, sending.type, 8,
                    PropModeReplace,
                    static_cast<const unsigned char*>(sending.data.GetData()) + sending.offset,
                    part);
    sending.offset += part;
    sending.lastStep = YGetTickCount();
    // The part of no bytes ends the transfer.
    if (part == 0)
    {
        sending.finished = true;
        // No further deletions matter for this transfer, so its window's events are no longer
        // asked for.
        XSelectInput(display, sending.requestor, NoEventMask);
    }
    // After an X error the transfer counts as finished, and Handle removes it after its loop.
    if (!trap.Finish())
        sending.finished = true;
}

} // namespace ywin
