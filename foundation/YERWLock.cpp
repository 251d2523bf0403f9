/*
 * Grants read or write access by comparing lock-wide counters with the calling thread's own
 * counts, kept in a thread-local slot. A write request is counted from BeginWait to EndWait, which
 * holds back new readers and lets CanAcquire tell upgrading readers from others. ReleaseMode
 * undoes one AcquireMode of the same kind.
 */
#include "foundation/YERWLock.h"

#include <cassert>

static_assert(sizeof(uintptr_t) == sizeof(uint64_t), "both counts share one slot value");

YERWLock::State YERWLock::GetState()
{
    YSynchronizerLocker locker(GetInternalLock());
    return {m_readCount, m_writeCount, m_waitingWriters, m_readsOfWaitingWriters};
}

YERWLock::Held YERWLock::GetHeld() const noexcept
{
    const uint64_t value = m_held.GetValue();
    return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

void YERWLock::SetHeld(Held held)
{
    // Writes take the upper 32 bits: 2 reads and 1 write give 0x100000002.
    m_held.SetValue(static_cast<uintptr_t>(static_cast<uint64_t>(held.writes) << 32 | held.reads));
}

void YERWLock::BeginWait(uint32_t kind)
{
    if (kind != Read)
    {
        m_waitingWriters += 1;
        m_readsOfWaitingWriters += static_cast<int32_t>(GetHeld().reads);
    }
}

// If two threads hold one read each and both ask to write, 2 == 2 admits one; with only one
// asking, 2 against 1 makes it wait.
bool YERWLock::CanAcquire(uint32_t kind)
{
    const Held held = GetHeld();
    if (kind == Read)
        return held.writes > 0 || held.reads > 0 || (m_writeCount == 0 && m_waitingWriters == 0);
    if (held.writes > 0)
        return true;
    // Every read access still held belongs to a thread that waits for write access itself.
    return m_writeCount < 1 && m_readCount == m_readsOfWaitingWriters;
}

void YERWLock::AcquireMode(uint32_t kind)
{
    Held held = GetHeld();
    if (kind == Read)
    {
        m_readCount += 1;
        held.reads += 1;
    }
    else
    {
        m_writeCount += 1;
        held.writes += 1;
    }
    SetHeld(held);
}

void YERWLock::EndWait(bool, uint32_t kind)
{
    if (kind != Read)
    {
        m_waitingWriters -= 1;
        // Matches what BeginWait added, because a write grant in between leaves the thread's reads
        // unchanged.
        m_readsOfWaitingWriters -= static_cast<int32_t>(GetHeld().reads);
    }
}

bool YERWLock::ReleaseMode(uint32_t kind)
{
    Held held = GetHeld();
    assert(kind == Read ? held.reads > 0 : held.writes > 0);
    if (kind == Read)
    {
        m_readCount -= 1;
        held.reads -= 1;
    }
    else
    {
        m_writeCount -= 1;
        held.writes -= 1;
    }
    SetHeld(held);
    return m_readCount == 0 && m_writeCount == 0;
}
