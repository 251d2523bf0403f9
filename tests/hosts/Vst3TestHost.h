/*
 * Plays the host for a VST 3 plug-in: LoadedBundle opens the library and gets the factory, Block
 * wires the buffers, parameter queues and events of one processing call into a ProcessData, and
 * the classes built on HostObject are what the plug-in calls back. They keep what they are given
 * in public fields, so a test fills them before a call and inspects them after it. Their release
 * deletes nothing, so each must outlive the plug-in's use of it.
 */
#pragma once

// The host's side of the VST 3 interface, written from the same definitions:
// a memory stream, parameter changes, event lists and a recording component
// handler. Everything reserves its room up front, so that a block allocates
// nothing in the host either.

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "platform/YVst3.h"

namespace Vst3Test
{
using namespace Vst3;

// A saved state as a host might hold one: the text as one zlib stream at level 9.
inline std::vector<char> Deflate(const std::string& text)
{
    // compressBound gives the worst case. compress2 takes length as the room and writes back the
    // bytes used, to which the buffer is then cut.
    uLongf length = compressBound(text.size());
    std::vector<char> out(length);
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    out.resize(length);
    return out;
}

inline std::vector<float> Noise(size_t length, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> draw(-0.5f, 0.5f);
    std::vector<float> signal(length);
    for (float& sample : signal)
        sample = draw(generator);
    return signal;
}

// Objects of the test host live on the stack: the references are only counted. Tests keep
// some in containers and derive from them, so they go by their own destructor.
template <typename Interface> class HostObject : public Interface
{
public:
    virtual ~HostObject() = default;

    // Every id is refused, and the caller's pointer is cleared so that it holds no stale address
    // afterwards.
    tresult queryInterface(const TUID, void** object) override
    {
        if (object != nullptr)
            *object = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return ++references; }
    uint32 release() override { return --references; }

    // Starts at 1 for the test's own hold, so a plug-in that gave back every reference it took
    // leaves 1.
    uint32 references = 1;
};

// A growing byte buffer with one position shared by reading and writing. The two limits make it
// deliver or take less than asked, so a caller must go by the returned counts and loop; reads and
// writes count the calls, refused ones included.
class MemoryStream : public HostObject<IBStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<char> content) : bytes(std::move(content)) {}

    tresult read(void* buffer, int32 count, int32* read) override
    {
        ++reads;
        const int64 left = static_cast<int64>(bytes.size()) - position;
        // With 10 bytes, position 8 and count 4, left is 2 and so is n. At the end n is 0 and the
        // answer is still kResultOk, so only the count tells that the stream is over. A negative
        // count also becomes 0.
        const int32 n =
            static_cast<int32>(std::clamp<int64>(std::min<int64>(count, readLimit), 0, left));
        if (n > 0)
            std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        position += n;
        if (read != nullptr)
            *read = n;
        return kResultOk;
    }
    tresult write(void* buffer, int32 count, int32* written) override
    {
        ++writes;
        if (failWrites || count < 0)
            return kResultFalse;
        const int32 n = std::min(count, writeLimit);
        // Grows only when the write passes the end: 10 bytes, position 8 and 4 more make 12, while
        // the same write at position 2 overwrites in place.
        bytes.resize(std::max<size_t>(bytes.size(), static_cast<size_t>(position + n)));
        if (n > 0)
            std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(n));
        position += n;
        if (written != nullptr)
            *written = n;
        return kResultOk;
    }
    tresult seek(int64 to, int32 mode, int64* result) override
    {
        const int64 base = mode == kIBSeekSet   ? 0
                           : mode == kIBSeekCur ? position
                                                : static_cast<int64>(bytes.size());
        // A target outside the stream lands on the nearer end, which keeps position within the
        // bytes for the next read or write.
        position = std::clamp<int64>(base + to, 0, static_cast<int64>(bytes.size()));
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult tell(int64* at) override
    {
        if (at != nullptr)
            *at = position;
        return kResultOk;
    }

    std::vector<char> bytes;
    int64 position = 0;
    int32 readLimit = 1 << 30;  // the most one read delivers
    int32 writeLimit = 1 << 30; // the most one write takes
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
};

class ParamQueue : public HostObject<IParamValueQueue>
{
public:
    explicit ParamQueue(ParamID parameter = 0) : id(parameter) { points.reserve(64); }

    ParamID getParameterId() override { return id; }
    int32 getPointCount() override { return static_cast<int32>(points.size()); }
    tresult getPoint(int32 index, int32& offset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kResultFalse;
        offset = points[static_cast<size_t>(index)].first;
        value = points[static_cast<size_t>(index)].second;
        return kResultOk;
    }
    tresult addPoint(int32 offset, ParamValue value, int32& index) override
    {
        // A full queue refuses the point rather than reallocating during a block; index is set
        // only when the point is taken.
        if (points.size() == points.capacity())
            return kResultFalse;
        index = getPointCount();
        points.emplace_back(offset, value);
        return kResultOk;
    }

    ParamID id;
    std::vector<std::pair<int32, double>> points;
};

class ParameterChanges : public HostObject<IParameterChanges>
{
public:
    ParameterChanges() { queues.reserve(2048); }

    int32 getParameterCount() override { return static_cast<int32>(queues.size()); }
    IParamValueQueue* getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t>(index)]
                                                         : nullptr;
    }
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override
    {
        // An id has one queue: asking for it again returns the same one, so later points join the
        // earlier ones.
        for (size_t q = 0; q < queues.size(); ++q)
        {
            if (queues[q].id == id)
            {
                index = static_cast<int32>(q);
                return &queues[q];
            }
        }
        // Growing the vector would move the queues and break the pointers already handed out, so a
        // new id beyond the reserved room gets null.
        if (queues.size() == queues.capacity())
            return nullptr;
        index = getParameterCount();
        queues.emplace_back(id);
        return &queues.back();
    }

    // A host's change: one queue of these points.
    void Add(ParamID id, std::vector<std::pair<int32, double>> points)
    {
        int32 index = 0;
        auto* queue = static_cast<ParamQueue*>(addParameterData(id, index));
        for (const auto& point : points)
            queue->addPoint(point.first, point.second, index);
    }
    // The vector keeps its capacity for the next block, but queue pointers obtained before are
    // dead.
    void Clear() { queues.clear(); }

    std::vector<ParamQueue> queues;
};

class EventList : public HostObject<IEventList>
{
public:
    EventList() { events.reserve(4096); }

    int32 getEventCount() override { return static_cast<int32>(events.size()); }
    tresult getEvent(int32 index, Event& event) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        event = events[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult addEvent(Event& event) override
    {
        if (events.size() == events.capacity())
            return kResultFalse;
        events.push_back(event);
        return kResultOk;
    }

    static Event NoteOn(int16 channel, int16 pitch, float velocity, int32 offset = 0)
    {
        Event event{};
        event.type = kNoteOnEvent;
        event.sampleOffset = offset;
        // In VST 3 a note id of -1 means that none is given, which leaves channel and pitch to
        // pair a note off with its note on.
        event.noteOn = {channel, pitch, 0.0f, velocity, 0, -1};
        return event;
    }
    static Event NoteOff(int16 channel, int16 pitch, float velocity, int32 offset = 0)
    {
        Event event{};
        event.type = kNoteOffEvent;
        event.sampleOffset = offset;
        event.noteOff = {channel, pitch, velocity, -1, 0.0f};
        return event;
    }
    // Keeps the pointer, not the bytes, and so do the copies that addEvent and getEvent make: the
    // bytes must live until the last reader is done.
    static Event Data(const uint8* bytes, uint32 size, uint32 type = 1)
    {
        Event event{};
        event.type = kDataEvent;
        event.data = {size, type, bytes};
        return event;
    }

    std::vector<Event> events;
};

// Records the calls of the plug-in, from any thread.
class RecordingHandler : public HostObject<IComponentHandler>
{
public:
    tresult beginEdit(ParamID id) override { return Log("begin " + std::to_string(id)); }
    tresult performEdit(ParamID id, ParamValue value) override
    {
        // Locks here instead of calling Log, since one thread cannot lock a std::mutex twice and
        // both lists must change together.
        std::lock_guard<std::mutex> guard(lock);
        edits.emplace_back(id, value);
        calls.push_back("perform " + std::to_string(id));
        return kResultOk;
    }
    tresult endEdit(ParamID id) override { return Log("end " + std::to_string(id)); }
    tresult restartComponent(int32 flags) override
    {
        return Log("restart " + std::to_string(flags));
    }

    tresult Log(std::string call)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(std::move(call));
        return kResultOk;
    }
    // Hands out a copy made under the lock, so a test can walk it while the plug-in goes on
    // logging.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }

    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<std::pair<ParamID, double>> edits;
};

// A host's context and peer, which the plug-in must hold and give back.
class Context : public HostObject<FUnknown>
{
};

// connect and notify accept and keep nothing; disconnect keeps its argument, so a test can check
// which object it was asked to part from.
class Peer : public HostObject<IConnectionPoint>
{
public:
    tresult connect(IConnectionPoint*) override { return kResultOk; }
    tresult disconnect(IConnectionPoint* other) override
    {
        disconnected = other;
        return kResultOk;
    }
    tresult notify(IMessage*) override { return kResultOk; }

    IConnectionPoint* disconnected = nullptr;
};

// The plug-in's library in a bundle as a Linux host loads it: dlopen, ModuleEntry and
// GetPluginFactory; Unload gives the factory back, calls ModuleExit and closes the library.
struct LoadedBundle
{
    // Empty when loaded, else what failed.
    std::string Load(const std::string& bundle)
    {
        const std::string path = bundle + "/Contents/x86_64-linux/Vellumbra.so";
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return dlerror();
        // All three entries are looked up before any is called, so a library that lacks one is
        // never started. It stays open for Unload to close.
        auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(library, "ModuleEntry"));
        exit = reinterpret_cast<ModuleExitProc>(dlsym(library, "ModuleExit"));
        auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(library, "GetPluginFactory"));
        if (entry == nullptr || exit == nullptr || getFactory == nullptr)
            return "an entry is missing";
        if (!entry(library))
            return "ModuleEntry failed";
        factory = getFactory();
        return factory != nullptr ? "" : "no factory";
    }
    // The factory's references left after the host's release, and ModuleExit's answer.
    std::pair<uint32, bool> Unload()
    {
        // The order matters: the factory goes back while the module is still running, ModuleExit
        // runs while its code is still open, and dlclose comes last. With nothing loaded the
        // answer is 0 and true.
        const uint32 left = factory != nullptr ? factory->release() : 0;
        const bool exited = exit == nullptr || exit();
        if (library != nullptr)
            dlclose(library);
        factory = nullptr;
        exit = nullptr;
        library = nullptr;
        return {left, exited};
    }

    void* library = nullptr;
    ModuleExitProc exit = nullptr;
    IPluginFactory* factory = nullptr;
};

// One block's host structures: stereo main buses by default, buffers held here.
struct Block
{
    // data points at this object's own members, so use a Block where it was built: a copy's
    // pointers would still lead to the original. inputPointers and outputPointers take their sizes
    // from inputData and outputData, which must therefore be declared before them.
    explicit Block(int32 length, int32 inputBuses = 1, int32 outputBuses = 1)
        : samples(length), inputs(static_cast<size_t>(inputBuses)),
          outputs(static_cast<size_t>(outputBuses)),
          inputData(static_cast<size_t>(inputBuses) * 2,
                    std::vector<float>(static_cast<size_t>(length))),
          outputData(static_cast<size_t>(outputBuses) * 2,
                     std::vector<float>(static_cast<size_t>(length))),
          inputPointers(inputData.size()), outputPointers(outputData.size())
    {
        for (size_t c = 0; c < inputData.size(); ++c)
            inputPointers[c] = inputData[c].data();
        for (size_t c = 0; c < outputData.size(); ++c)
            outputPointers[c] = outputData[c].data();
        // Bus b gets the channel pointers 2b and 2b + 1: with two buses, bus 1 starts at pointer 2
        // and has channels 2 and 3.
        for (size_t b = 0; b < inputs.size(); ++b)
            inputs[b] = {2, 0, {inputPointers.data() + 2 * b}};
        for (size_t b = 0; b < outputs.size(); ++b)
            outputs[b] = {2, 0, {outputPointers.data() + 2 * b}};
        data = {};
        data.numSamples = length;
        data.numInputs = inputBuses;
        data.numOutputs = outputBuses;
        data.inputs = inputs.empty() ? nullptr : inputs.data();
        data.outputs = outputs.empty() ? nullptr : outputs.data();
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &events;
        data.outputEvents = &outputEvents;
        data.processContext = &context;
        // data holds only the address of context, so values set here, or later by a test, are what
        // the plug-in reads.
        context = {};
        context.tempo = 120;
        context.sampleRate = 44100;
    }

    // The length the buffers were made with. Changing it leaves data.numSamples, which the plug-in
    // is handed, as it was.
    int32 samples;
    std::vector<AudioBusBuffers> inputs;
    std::vector<AudioBusBuffers> outputs;
    std::vector<std::vector<float>> inputData;
    std::vector<std::vector<float>> outputData;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    ParameterChanges changes;
    ParameterChanges outputChanges;
    EventList events;
    EventList outputEvents;
    ProcessContext context;
    ProcessData data;
};
} // namespace Vst3Test
