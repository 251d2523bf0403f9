#include <benchmark/benchmark.h>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "foundation/YERWLock.h"
#include "foundation/YEvent.h"
#include "foundation/YEventProcessor.h"

namespace
{

// The window-tree lock taken and released without contention, the common path of every
// control operation; std::shared_mutex is the reference.
void ERWLockAcquireRelease(benchmark::State& state)
{
    YERWLock lock;
    const uint32_t mode = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
    {
        lock.Acquire(mode, YSynchronizationObject::Infinite);
        lock.Release(mode);
    }
}
BENCHMARK(ERWLockAcquireRelease)->Arg(YERWLock::Read)->Arg(YERWLock::Write);

// Re-entry while the lock is already held by the same thread.
void ERWLockReentry(benchmark::State& state)
{
    YERWLock lock;
    YSynchronizationLocker outer(&lock, YERWLock::Write);
    for (auto _ : state)
    {
        lock.Acquire(YERWLock::Read, YSynchronizationObject::Infinite);
        lock.Release(YERWLock::Read);
    }
}
BENCHMARK(ERWLockReentry);

void SharedMutexRead(benchmark::State& state)
{
    std::shared_mutex lock;
    for (auto _ : state)
    {
        lock.lock_shared();
        lock.unlock_shared();
    }
}
BENCHMARK(SharedMutexRead);

void SharedMutexWrite(benchmark::State& state)
{
    std::shared_mutex lock;
    for (auto _ : state)
    {
        lock.lock();
        lock.unlock();
    }
}
BENCHMARK(SharedMutexWrite);

struct Sink : YEventTarget
{
    void OnClick(const YOnClickParams& record) { benchmark::DoNotOptimize(record.x); }
};

// A post as the audio thread makes it, once the queues have grown; the processor is run
// outside the timing every 64 posts. The reference appends the same record to a vector
// under a mutex.
void EventPost(benchmark::State& state)
{
    Sink sink;
    YEvent<YOnClickParams> event;
    event.AddHandler(&sink, &Sink::OnClick);
    YEventProcessor processor;
    YOnClickParams record;
    int posted = 0;
    for (auto _ : state)
    {
        event.Post(&processor, record);
        if (++posted == 64)
        {
            state.PauseTiming();
            processor.ProcessPendingEvents();
            posted = 0;
            state.ResumeTiming();
        }
    }
    processor.ProcessPendingEvents();
}
BENCHMARK(EventPost);

void MutexVectorAppend(benchmark::State& state)
{
    std::mutex mutex;
    std::vector<YOnClickParams> queue;
    std::vector<void*> pending;
    YOnClickParams record;
    for (auto _ : state)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(record);
            pending.push_back(&queue);
        }
        if (queue.size() == 64)
        {
            state.PauseTiming();
            queue.clear();
            pending.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(MutexVectorAppend);

// A dispatch of one record to one handler, the GUI thread's side of a post.
void EventPostAndDispatch(benchmark::State& state)
{
    Sink sink;
    YEvent<YOnClickParams> event;
    event.AddHandler(&sink, &Sink::OnClick);
    YEventProcessor processor;
    YOnClickParams record;
    for (auto _ : state)
    {
        event.Post(&processor, record);
        processor.ProcessPendingEvents();
    }
}
BENCHMARK(EventPostAndDispatch);

} // namespace
