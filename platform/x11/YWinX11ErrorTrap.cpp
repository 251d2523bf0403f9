#include "platform/x11/YWinX11ErrorTrap.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YString.h"

namespace ywin
{

namespace
{

struct Connection
{
    Display* display = nullptr;
    // The serial of the newest request that failed; 0 before any failure.
    unsigned long lastFailed = 0;
    void (*broken)(void*) = nullptr;
    void* data = nullptr;
};

struct Handlers
{
    std::mutex mutex;
    std::vector<Connection> connections;
    // Whoever handled errors before us; every other connection's errors go there.
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIO = nullptr;
};

// Never destroyed: a host that leaves by exit() with an editor open has the library's
// windows torn down by exit handlers that may run after this table's would have.
Handlers& GetHandlers()
{
    static auto* handlers = new Handlers;
    return *handlers;
}

Connection* FindConnection(Handlers& handlers, Display* display)
{
    for (Connection& connection : handlers.connections)
        if (connection.display == display)
            return &connection;
    return nullptr;
}

int OnError(Display* display, XErrorEvent* error)
{
    Handlers& handlers = GetHandlers();
    XErrorHandler previous = nullptr;
    bool own = false;
    {
        std::lock_guard lock(handlers.mutex);
        if (Connection* connection = FindConnection(handlers, display))
        {
            connection->lastFailed = std::max(connection->lastFailed, error->serial);
            own = true;
        }
        else
            previous = handlers.previousError;
    }
    if (!own)
        return previous != nullptr && previous != &OnError ? previous(display, error) : 0;
    // Only local work here: an error handler must not talk to the server.
    YDebugLog(YString::FromPrintf("X error %d of request %d.%d on resource 0x%lx",
                                  error->error_code, error->request_code, error->minor_code,
                                  error->resourceid));
    return 0;
}

int OnIOError(Display* display)
{
    Handlers& handlers = GetHandlers();
    XIOErrorHandler previous;
    {
        std::lock_guard lock(handlers.mutex);
        // Returning hands the connection to its exit handler, which only marks it lost.
        if (FindConnection(handlers, display) != nullptr)
            return 0;
        previous = handlers.previousIO;
    }
    return previous != nullptr && previous != &OnIOError ? previous(display) : 0;
}

void OnExit(Display* display, void*)
{
    Handlers& handlers = GetHandlers();
    void (*broken)(void*) = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(handlers.mutex);
        if (const Connection* own = FindConnection(handlers, display))
        {
            broken = own->broken;
            data = own->data;
        }
    }
    if (broken != nullptr)
        broken(data);
}

// Makes our handlers the current ones, remembering others that replaced them since.
void Install(Handlers& handlers)
{
    const XErrorHandler error = XSetErrorHandler(&OnError);
    if (error != &OnError)
        handlers.previousError = error;
    const XIOErrorHandler io = XSetIOErrorHandler(&OnIOError);
    if (io != &OnIOError)
        handlers.previousIO = io;
}

} // namespace

void X11AdoptConnection(Display* display, void (*broken)(void* data), void* data)
{
    Handlers& handlers = GetHandlers();
    std::lock_guard lock(handlers.mutex);
    handlers.connections.push_back(Connection{display, 0, broken, data});
    Install(handlers);
    XSetIOErrorExitHandler(display, &OnExit, nullptr);
}

void X11ReleaseConnection(Display* display)
{
    Handlers& handlers = GetHandlers();
    std::lock_guard lock(handlers.mutex);
    std::erase_if(handlers.connections,
                  [display](const Connection& connection)
                  { return connection.display == display; });
    if (!handlers.connections.empty())
        return;
    // The last connection gone: the previous handlers come back unless others replaced
    // ours in the meantime.
    const XErrorHandler error = XSetErrorHandler(handlers.previousError);
    if (error != &OnError)
        XSetErrorHandler(error);
    const XIOErrorHandler io = XSetIOErrorHandler(handlers.previousIO);
    if (io != &OnIOError)
        XSetIOErrorHandler(io);
}

X11ErrorTrap::X11ErrorTrap(Display* display)
    : m_display(display), m_previous(XSetErrorHandler(&OnError)), m_first(NextRequest(display))
{
    Handlers& handlers = GetHandlers();
    std::lock_guard lock(handlers.mutex);
    if (m_previous != &OnError)
        handlers.previousError = m_previous;
}

X11ErrorTrap::~X11ErrorTrap()
{
    Finish();
}

bool X11ErrorTrap::Finish()
{
    if (m_finished)
        return m_succeeded;
    m_finished = true;
    XSync(m_display, False);
    Handlers& handlers = GetHandlers();
    {
        std::lock_guard lock(handlers.mutex);
        const Connection* own = FindConnection(handlers, m_display);
        m_succeeded = own == nullptr || own->lastFailed < m_first;
    }
    XSetErrorHandler(m_previous);
    return m_succeeded;
}

} // namespace ywin
