#include "services/YNetworkCancel.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace
{
thread_local YNetworkCancel* t_current = nullptr;
}

YNetworkCancel::YNetworkCancel() : m_descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

YNetworkCancel::~YNetworkCancel()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

void YNetworkCancel::Cancel() noexcept
{
    if (m_cancelled.exchange(true, std::memory_order_acq_rel) || m_descriptor < 0)
        return;
    const uint64_t one = 1;
    // The counter cannot overflow from one write; a failed write leaves the flag to the waits.
    [[maybe_unused]] const ssize_t written = write(m_descriptor, &one, sizeof one);
}

YNetworkCancel* YNetworkCancel::Current() noexcept
{
    return t_current;
}

YNetworkCancel::Scope::Scope(YNetworkCancel& cancel) noexcept : m_previous(t_current)
{
    t_current = &cancel;
}

YNetworkCancel::Scope::~Scope()
{
    t_current = m_previous;
}
