#pragma once

#include <X11/Xlib.h>

// Xlib's error handlers are process-wide and, by default, end the process: one BadWindow
// from a host window that went away would end the whole host. The handlers here keep the
// errors of our own connections to ourselves and pass every other connection's errors to
// whoever handled them before.
namespace ywin
{

// Installs the handlers for the connection while it lives: its protocol errors are
// logged and dropped, a lost connection is reported to the broken callback instead of
// ending the process. Connections of others keep their previous handlers' treatment.
void X11AdoptConnection(Display* display, void (*broken)(void* data), void* data);
// Before the connection is closed.
void X11ReleaseConnection(Display* display);

// A call on a window that may be gone (a host's, a peer's): the trap installs our handler
// for its scope, and Finish waits for the server to have answered every request made
// since the trap started. An error makes the calls no-ops; it is logged.
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // True when none of the requests since the start failed.
    bool Finish();

private:
    Display* m_display;
    XErrorHandler m_previous;
    unsigned long m_first;
    bool m_finished = false;
    bool m_succeeded = true;
};

} // namespace ywin
