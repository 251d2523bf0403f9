#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <X11/Xlib.h>

#include "services/YClipboard.h"

// The X CLIPBOARD selection as the framework's clipboard. Setting data makes the hidden
// window of our connection the selection's owner, which then serves other programs from
// the pump (TARGETS, and INCR for data above the server's request size). Reading asks the
// owner for a conversion and waits for it, at most a second per step and a few seconds in
// all, while the events of our own windows keep being queued. UTF-16 text travels as UTF8_STRING, 8-bit text as
// STRING (Latin-1), named formats under the atom of their name.
namespace ywin
{

class X11Connection;

class X11Clipboard final : public YClipboard::Backend
{
public:
    // The most one transfer may bring: pasted data from other programs is not trusted
    // to be of a sane size.
    static constexpr int32_t MaximumTransfer = 64 * 1024 * 1024;
    // How long a reading step (the answer to a request, the next part of an incremental
    // transfer) may take.
    static constexpr int32_t StepTimeout = 1000;
    // How long a whole reading (the answer and every part) may take: an owner that keeps
    // each step short must not hold the thread that pastes for as long as it likes.
    static constexpr int32_t TransferTimeout = 4000;
    // The whole reading's time in use, TransferTimeout unless a test that moves the largest
    // transfers through a slow server gives it more.
    static inline std::atomic<int32_t> transferTimeout{TransferTimeout};

    explicit X11Clipboard(X11Connection& connection);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    void SetData(int32_t format, const void* data, int32_t size) override;
    YSharedMemoryBlock GetData(int32_t format) override;
    YString GetMissingText() override;

    // Takes the selection events: requests of other programs, the loss of the selection,
    // the steps of incremental transfers. False for any other event.
    bool Handle(const XEvent& event);

private:
    struct Sending
    {
        ::Window requestor = 0;
        Atom property = 0;
        Atom type = 0;
        YSharedMemoryBlock data;
        int32_t offset = 0;
        bool finished = false; // the last part, of no bytes, is on its way
        uint32_t lastStep = 0;
    };

    std::vector<Atom> TargetsOf(int32_t format) const;
    // The bytes of the held data as the target wants them.
    YSharedMemoryBlock Convert(Atom target) const;
    // The bytes that arrived under a target as the block of a format.
    YSharedMemoryBlock ToFormat(int32_t format, const std::vector<unsigned char>& bytes) const;
    void Serve(const XSelectionRequestEvent& request);
    void SendNextPart(Sending& sending);
    using Clock = std::chrono::steady_clock;
    using Deadline = Clock::time_point;
    std::vector<unsigned char> ReadTransfer(Deadline deadline);
    // Waits for the event of one reading step, at most a step's time and never past the
    // deadline of the whole reading; fails the paste otherwise.
    void WaitStep(const std::function<bool(const XEvent&)>& wanted, Deadline deadline,
                  XEvent& found);
    void CheckThread(const char* sentence) const;
    bool Owns();

    X11Connection& m_connection;
    int32_t m_format = 0;
    YSharedMemoryBlock m_data;
    bool m_owned = false;
    Time m_ownedSince = CurrentTime;
    std::vector<Sending> m_sending;
    YString m_missing;
    // The property of the hidden window that conversions arrive in.
    Atom m_property;
    int m_abandoned = 0;
};

} // namespace ywin
