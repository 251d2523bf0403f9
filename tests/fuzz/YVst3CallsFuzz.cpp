// A VST 3 host of any habits: each input makes one instance of the product's component from
// the factory and drives it through its interfaces with the calls the input spells, in any
// order and with any arguments a host can pass (initialise and terminate, set-up, activation
// and bus arrangements in any order, blocks of any length, sample size and bus shape, changes
// and events of odd values and times, absurd rates and block sizes, states saved, damaged and
// foreign, views without a window, odd indexes and identifiers), then lets it go. After each
// call: a block's outputs are finite and every output given is written, parameters read back
// in [0, 1], the component edits the host's parameters with values in [0, 1] only, and a state
// the component refuses leaves its parameters as they were.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/YVst3Factory.h"
#include "platform/YVst3.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzHostCalls.h"
#include "tests/hosts/Vst3TestHost.h"

using namespace Vst3;

namespace
{
// A NaN fails both comparisons and so counts as out of range; 0.0 and 1.0 themselves pass. The
// checks on edits, read-back parameters and output points rest on this.
bool IsNormalized(double value)
{
    return value >= 0.0 && value <= 1.0;
}

// The host's handler: every edit the component sends is of a value a parameter has.
class CheckingHandler : public Vst3Test::HostObject<IComponentHandler>
{
public:
    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID id, ParamValue value) override
    {
        // The text is built from the identifier and the value so that a failure names the edit
        // that caused it. The other callbacks hold no check, so a begin or end without its partner
        // goes unnoticed here.
        Y_FUZZ_CHECK_TEXT(IsNormalized(value), ("edit of parameter " + std::to_string(id) +
                                                " to " + std::to_string(value))
                                                   .c_str());
        return kResultOk;
    }
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32) override { return kResultOk; }
};

// One block's host structures over up to three buses a side, in either sample size.
class Block
{
public:
    static constexpr int32 MostBuses = 3;

    // Fills `data` and everything it points to, and has to run before `process` and `Check`, which
    // read what it leaves behind. Bytes are spent in a fixed order, so moving, adding or dropping
    // a `TakeByte` gives every stored input another meaning.
    void Prepare(YFuzzInput& input, const std::vector<ParamID>& ids)
    {
        m_doubles = input.TakeByte() % 8 == 0;
        const int32 frames = YFuzzFrames(input);
        // Two lengths are kept. `m_frames` is what the buffers really hold, while `numSamples` may
        // be negative: for -5 frames the buffers are sized for 0 and the component is told -5. A
        // count above `Longest` is told as `Longest`, so the host never announces more samples
        // than it owns.
        m_frames = std::clamp(frames, 0, YFuzzAudio::Longest);
        const auto shape =
            static_cast<YFuzzAudio::Shape>(input.TakeByte() % YFuzzAudio::ShapeCount);
        // Starting from an empty structure keeps pointers and counts of the previous block from
        // leaking into this one.
        data = {};
        data.processMode = input.TakeByte() % 3;
        data.symbolicSampleSize = m_doubles ? kSample64 : kSample32;
        data.numSamples = frames < 0 ? frames : m_frames;
        // The remainder by `MostBuses + 1` gives 0 to 3 buses, which is as many as the bus arrays
        // below have entries.
        data.numInputs = input.TakeByte() % (MostBuses + 1);
        data.numOutputs = input.TakeByte() % (MostBuses + 1);
        // The channels a host says a bus has; the buffers hold at least none.
        const int32 channelChoices[] = {2, 2, 2, 1, 0, 8, 9, -1};
        // Three of the eight choices are stereo, so ordinary blocks stay common among the odd
        // ones.
        const int32 saidIn = channelChoices[input.TakeByte() % 8];
        const int32 saidOut = channelChoices[input.TakeByte() % 8];
        // The said count goes to the component unchanged, but sizes and offsets use the clamped
        // one. With -1 said for two buses, each bus reports -1 channels while the buffers hold 0,
        // and no offset becomes negative.
        const int32 inChannels = std::max(saidIn, 0);
        const int32 outChannels = std::max(saidOut, 0);
        m_outChannels = outChannels;
        // At least one sample is allocated, so a channel of an empty block still has a real
        // address.
        const size_t length = static_cast<size_t>(std::max(m_frames, 1));
        const int32 inputs = data.numInputs * inChannels;
        const int32 outputs = data.numOutputs * outChannels;
        m_audio.Prepare(inputs, outputs, m_frames, shape, true);
        m_inputBuses.assign(MostBuses, AudioBusBuffers{});
        m_outputBuses.assign(MostBuses, AudioBusBuffers{});
        // Outputs start as NaN, which never equals 0.0, so `Check` fails on any sample the
        // component left unwritten instead of taking old memory for silence.
        m_doubleBuffers.assign(static_cast<size_t>(std::max(outputs, 0)),
                               std::vector<double>(length, std::nan("")));
        // The pointers are collected after the buffers are assigned, since `assign` may move or
        // replace the storage that earlier pointers led to.
        m_doublePointers.clear();
        for (std::vector<double>& buffer : m_doubleBuffers)
            m_doublePointers.push_back(buffer.data());
        // At least one channel is made even when the block has none, so the pointer array handed
        // to an input bus is not empty.
        m_doubleInputs.assign(static_cast<size_t>(std::max(inputs, 1)),
                              std::vector<double>(length, 0.25));
        m_doubleInputPointers.clear();
        for (std::vector<double>& buffer : m_doubleInputs)
            m_doubleInputPointers.push_back(buffer.data());
        // One byte value in sixteen withholds the channel pointers of all float buses at once.
        // Blocks of doubles keep theirs, because `Check` reads their buffers without a null test.
        const bool nullBuffers = input.TakeByte() % 16 == 0;
        for (int32 b = 0; b < data.numInputs; ++b)
        {
            m_inputBuses[b].numChannels = saidIn;
            // Each bus takes a run of consecutive channels from one flat array: with two channels
            // a bus, bus 2 starts at pointer 4. `Check` finds output channels by the same
            // arithmetic, so the two must change together.
            if (m_doubles)
                m_inputBuses[b].channelBuffers64 = m_doubleInputPointers.data() + b * inChannels;
            else if (m_audio.Inputs() != nullptr && !nullBuffers)
                m_inputBuses[b].channelBuffers32 = m_audio.Inputs() + b * inChannels;
        }
        for (int32 b = 0; b < data.numOutputs; ++b)
        {
            m_outputBuses[b].numChannels = saidOut;
            if (m_doubles)
                m_outputBuses[b].channelBuffers64 = m_doublePointers.data() + b * outChannels;
            else if (!nullBuffers)
                m_outputBuses[b].channelBuffers32 = m_audio.Outputs() + b * outChannels;
        }
        // Takes away a whole bus array while its count stays: a remainder of 1 drops the inputs, 2
        // drops the outputs, and no value drops both. The component then sees, say, three buses
        // and no array.
        const uint8_t missing = input.TakeByte();
        data.inputs = missing % 16 == 1 ? nullptr : m_inputBuses.data();
        data.outputs = missing % 16 == 2 ? nullptr : m_outputBuses.data();

        // The block's changes: identifiers the component has and others, any values, any
        // number of points at any offsets.
        changes.Clear();
        // Up to three queues, and nothing stops two of them from naming the same parameter.
        const int32 queues = input.TakeByte() % 4;
        for (int32 q = 0; q < queues; ++q)
        {
            const ParamID odd[] = {0x7FFFFFFF, 32767, 10000, 10129, 10130, 9999};
            const uint8_t pick = input.TakeByte();
            // One byte makes both choices. A pick of 8 is a multiple of four and takes `odd[2]`,
            // 10000; a pick of 9 takes the known identifier at 2, wrapped to the list's size. The
            // test for an empty list comes first, as a remainder by zero would follow otherwise.
            const ParamID id = pick % 4 == 0 || ids.empty() ? odd[pick / 4 % std::size(odd)]
                                                             : ids[pick / 4 % ids.size()];
            std::vector<std::pair<int32, double>> points;
            const int32 count = input.TakeByte() % 4;
            // Points are added in the order drawn, not sorted, so a queue may go back in time,
            // repeat an offset, start before the block or lie far past its end.
            const int32 offsets[] = {0, 1, -1, 1 << 30, 63, 4096};
            for (int32 p = 0; p < count; ++p)
                points.emplace_back(offsets[input.TakeByte() % std::size(offsets)],
                                    YFuzzNormalized(input));
            changes.Add(id, points);
        }
        // Its events: notes of any channel, pitch and velocity, data of any size.
        events.events.clear();
        const int32 count = input.TakeByte() % 5;
        // Static, so the bytes still exist when the component reads the events, after this method
        // has returned.
        static const uint8 bytes[] = {0x90, 0x40, 0x7F};
        for (int32 e = 0; e < count; ++e)
        {
            const int16 channels[] = {0, 15, 16, -1};
            const int16 pitches[] = {60, 0, 127, 128, -1};
            const float velocities[] = {0.5f, 0.0f, 1.0f, -1.0f, 2.0f, std::nanf("")};
            const int32 offsets[] = {0, 1, -1, 1 << 30, 63, 4096};
            // The offset, channel, pitch and velocity are drawn before the kind is known, so every
            // event spends the same first bytes, including the kinds that use only some of them.
            const int32 offset = offsets[input.TakeByte() % std::size(offsets)];
            const int16 channel = channels[input.TakeByte() % std::size(channels)];
            const int16 pitch = pitches[input.TakeByte() % std::size(pitches)];
            const float velocity = velocities[input.TakeByte() % std::size(velocities)];
            switch (input.TakeByte() % 4)
            {
            case 0:
                events.events.push_back(
                    Vst3Test::EventList::NoteOn(channel, pitch, velocity, offset));
                break;
            case 1:
                events.events.push_back(
                    Vst3Test::EventList::NoteOff(channel, pitch, velocity, offset));
                break;
            case 2:
                // The second argument runs from 0 to 3 and so never exceeds the three bytes of the
                // array. It is drawn apart from the pointer, so a null pointer can come with a
                // count above zero.
                events.events.push_back(Vst3Test::EventList::Data(
                    input.TakeByte() % 4 == 0 ? nullptr : bytes, input.TakeByte() % 4,
                    input.TakeByte() % 2));
                break;
            default:
            {
                // The type is any value from 0 to 255 and the rest stays zero apart from the
                // offset, so a type the component knows arrives with an empty payload.
                Event odd{};
                odd.type = static_cast<uint16>(input.TakeByte());
                odd.sampleOffset = offset;
                events.events.push_back(odd);
                break;
            }
            }
        }
        // A transport of any values.
        const double odd[] = {0.0, -1.0, 1e300, std::nan(""), 4.0, 120.0};
        context = {};
        // Two bytes fill the low 16 bits of the flags and the upper ones stay zero. The fields
        // below are drawn without regard to these flags, so a flag says nothing about whether its
        // value is sensible.
        context.state = static_cast<uint32>(input.TakeByte()) << 8 | input.TakeByte();
        context.sampleRate = YFuzzSampleRate(input);
        context.projectTimeMusic = odd[input.TakeByte() % std::size(odd)];
        context.barPositionMusic = odd[input.TakeByte() % std::size(odd)];
        context.cycleStartMusic = odd[input.TakeByte() % std::size(odd)];
        context.cycleEndMusic = odd[input.TakeByte() % std::size(odd)];
        context.tempo = odd[input.TakeByte() % std::size(odd)];
        const int32 signatures[] = {4, 0, -1, 3, 1 << 30};
        context.timeSigNumerator = signatures[input.TakeByte() % std::size(signatures)];
        context.timeSigDenominator = signatures[input.TakeByte() % std::size(signatures)];
        // Each of the five low bits withholds one structure, independently of the others: 5 is 1 +
        // 4, so the input changes and the input events are null and the rest are given. The three
        // high bits do nothing.
        const uint8_t absent = input.TakeByte();
        data.inputParameterChanges = absent & 1 ? nullptr : &changes;
        data.outputParameterChanges = absent & 2 ? nullptr : &outputChanges;
        data.inputEvents = absent & 4 ? nullptr : &events;
        data.outputEvents = absent & 8 ? nullptr : &outputEvents;
        data.processContext = absent & 16 ? nullptr : &context;
        // Emptied even when they are withheld, so `Check` never judges points that an earlier
        // block wrote.
        outputChanges.Clear();
        outputEvents.events.clear();
    }

    // What the block wrote into the channels of the buses the component declares (channels
    // for counts in the order of its output buses): finite floats, or silence where it refused
    // the block (doubles, or no initialize). Channels past a bus's eight slots and buses past
    // the declared ones are the host's mistake and not looked at.
    void Check(tresult answer, const std::vector<int32>& declared)
    {
        // With no samples or no output buses there is nothing to read, and without an output array
        // the bus entries below could not be reached.
        if (data.numSamples <= 0 || data.outputs == nullptr || data.numOutputs == 0)
            return;
        // Only the number of channels looked at is cut to eight. The step from one bus to the next
        // stays `m_outChannels`: with nine channels said, bus 1 begins at channel 9, not 8.
        const int32 channels = std::min(m_outChannels, 8);
        if (m_doubles)
        {
            // Doubles must be refused whatever else the block holds, and a refusal still has to
            // silence every bus the host passed, declared or not. Since the buffers began as NaN,
            // a zero proves the component wrote it.
            Y_FUZZ_CHECK(answer != kResultOk);
            for (int32 b = 0; b < data.numOutputs; ++b)
            {
                for (int32 c = 0; c < channels; ++c)
                {
                    const double* samples = m_doublePointers[size_t(b * m_outChannels + c)];
                    for (int32 i = 0; i < m_frames; ++i)
                        Y_FUZZ_CHECK(samples[i] == 0.0);
                }
            }
            return;
        }
        const bool refused = answer != kResultOk;
        // An accepted block answers for the declared buses only, a refused one for all the host
        // gave. With three buses passed and one declared, bus 0 is checked after an acceptance and
        // all three after a refusal.
        const int32 buses = refused ? data.numOutputs
                                    : std::min<int32>(data.numOutputs,
                                                      static_cast<int32>(declared.size()));
        for (int32 b = 0; b < buses; ++b)
        {
            // `declared` is read only for an accepted block, because after a refusal `b` may run
            // past its end.
            const int32 known = refused ? channels : std::min(channels, declared[size_t(b)]);
            // A bus whose channel pointers were withheld has nowhere to write, so it is passed
            // over.
            if (data.outputs[b].channelBuffers32 != nullptr)
                m_audio.CheckOutputs("process", b * m_outChannels, known, refused);
        }
        // Points the component sends back are held to the same range as its edits through the
        // handler. The second member of a point is its value, the first its offset.
        for (const Vst3Test::ParamQueue& queue : outputChanges.queues)
        {
            for (const auto& point : queue.points)
                Y_FUZZ_CHECK(IsNormalized(point.second));
        }
    }

    // Public because `Instance` hands it straight to `process`. It points into this object's own
    // vectors and lists, so it is good until the next `Prepare`, and a copy of the block would
    // still point at the original.
    ProcessData data{};

private:
    bool m_doubles = false;
    int32 m_frames = 0;
    // The distance in channels between two output buses, as said by the host but never negative.
    int32 m_outChannels = 0;
    YFuzzAudio m_audio;
    std::vector<AudioBusBuffers> m_inputBuses;
    std::vector<AudioBusBuffers> m_outputBuses;
    std::vector<std::vector<double>> m_doubleBuffers;
    std::vector<double*> m_doublePointers;
    std::vector<std::vector<double>> m_doubleInputs;
    std::vector<double*> m_doubleInputPointers;
    // These lists and the context are members, not locals of `Prepare`, because `data` keeps their
    // addresses until `process` has run.
    Vst3Test::ParameterChanges changes;
    Vst3Test::ParameterChanges outputChanges;
    Vst3Test::EventList events;
    Vst3Test::EventList outputEvents;
    ProcessContext context{};
};

// One component and what its host remembers of it. `Call` is the way in: it spends a byte on one
// of 24 cases, lets the other methods do the longer ones and ends by checking every known
// parameter. The known identifiers, the last saved state and the open views last from call to
// call, so what a call does depends on those before it.
class Instance
{
public:
    // Made through the interface a host asks the factory for first.
    explicit Instance(YFuzzInput& input)
    {
        void* object = nullptr;
        YVst3Factory* factory = YVst3Factory::Get();
        const Uid* first[] = {&IComponent_iid, &IAudioProcessor_iid, &IEditController_iid,
                              &FUnknown_iid};
        // Creation must work whichever of the four interfaces is asked for. What comes back is
        // untyped, so it is handled as `FUnknown`, the base they share, and then asked for
        // `IComponent`; from there on all inputs continue alike.
        Y_FUZZ_CHECK(factory->createInstance(YVst3Factory::ClassId.bytes,
                                             first[input.TakeByte() % std::size(first)]->bytes,
                                             &object) == kResultOk);
        auto* made = static_cast<FUnknown*>(object);
        Y_FUZZ_CHECK(made->queryInterface(IComponent_iid.bytes, &object) == kResultOk);
        // Given up only after the query has taken a reference of its own, otherwise the object
        // could die in between. The factory goes here too, so the component has to live on without
        // the host's hold on it.
        made->release();
        factory->release();
        m_component = static_cast<IComponent*>(object);
        // `object` is reused for each query, so its result is stored before the next one. Every
        // success adds a reference that the destructor gives back.
        Y_FUZZ_CHECK(m_component->queryInterface(IAudioProcessor_iid.bytes, &object) ==
                     kResultOk);
        m_processor = static_cast<IAudioProcessor*>(object);
        Y_FUZZ_CHECK(m_component->queryInterface(IEditController_iid.bytes, &object) ==
                     kResultOk);
        m_controller = static_cast<IEditController*>(object);
        Y_FUZZ_CHECK(m_component->queryInterface(IMidiMapping_iid.bytes, &object) == kResultOk);
        m_mapping = static_cast<IMidiMapping*>(object);
        Y_FUZZ_CHECK(m_component->queryInterface(IConnectionPoint_iid.bytes, &object) ==
                     kResultOk);
        m_connection = static_cast<IConnectionPoint*>(object);
    }
    // Gives back one reference for each pointer held. A view already let go through `View` has
    // left the list and is not released twice. The context, peer and handler are members,
    // destroyed after this body, so the component can still reach them while it goes.
    ~Instance()
    {
        // A host may let go without terminating, and of the views before or after.
        for (IPlugView* view : m_views)
            view->release();
        m_connection->release();
        m_mapping->release();
        m_controller->release();
        m_processor->release();
        m_component->release();
    }

    // Values come in the order of `m_ids`, which lets callers compare two readings by index as
    // long as the list is not learned anew in between. Before the first `LearnParameters` the list
    // is empty, and so is the result.
    std::vector<double> Parameters()
    {
        std::vector<double> values;
        for (ParamID id : m_ids)
            values.push_back(m_controller->getParamNormalized(id));
        return values;
    }
    void CheckParameters(const char* where)
    {
        const std::vector<double> values = Parameters();
        for (size_t i = 0; i < values.size(); ++i)
            Y_FUZZ_CHECK_TEXT(IsNormalized(values[i]),
                              (std::string(where) + ": parameter " + std::to_string(m_ids[i]) +
                               " is " + std::to_string(values[i]))
                                  .c_str());
    }
    // Built afresh each time, since initialising or terminating may change which parameters exist.
    // Every index below the count must be answered.
    void LearnParameters()
    {
        m_ids.clear();
        const int32 count = m_controller->getParameterCount();
        Y_FUZZ_CHECK(count >= 0);
        for (int32 index = 0; index < count; ++index)
        {
            ParameterInfo info{};
            Y_FUZZ_CHECK(m_controller->getParameterInfo(index, info) == kResultOk);
            m_ids.push_back(info.id);
        }
    }
    std::vector<char> Save()
    {
        Vst3Test::MemoryStream stream;
        // An empty result means refused and nothing else, because a state that was given must hold
        // at least one byte. Callers rely on this when they test for emptiness.
        if (m_component->getState(&stream) != kResultOk)
            return {};
        Y_FUZZ_CHECK(!stream.bytes.empty());
        return stream.bytes;
    }
    // A state taken, or refused with every parameter kept.
    bool Load(std::vector<char> bytes, int32 readLimit = 1 << 30)
    {
        // Read before the stream is touched, as the refused case below needs the old values to
        // compare with.
        const std::vector<double> before = Parameters();
        Vst3Test::MemoryStream stream(std::move(bytes));
        stream.readLimit = readLimit;
        const tresult answer = m_component->setState(&stream);
        // A given stream may only be taken or refused with `kResultFalse`; any other error fails,
        // even for damaged bytes.
        Y_FUZZ_CHECK(answer == kResultOk || answer == kResultFalse);
        if (answer != kResultOk)
        {
            const std::vector<double> after = Parameters();
            // The comparison is exact, so a parameter set and then restored with a rounding
            // difference counts as changed. Both lists have the same length because nothing here
            // alters `m_ids`.
            for (size_t i = 0; i < after.size(); ++i)
                Y_FUZZ_CHECK_TEXT(after[i] == before[i],
                                  ("a refused state changed parameter " + std::to_string(m_ids[i]))
                                      .c_str());
        }
        CheckParameters("state");
        return answer == kResultOk;
    }
    ParamID AnyId(YFuzzInput& input)
    {
        const ParamID odd[] = {0x7FFFFFFF, 32767, 10000, 10129, 10130, 9999, 0, 4000};
        const uint8_t pick = input.TakeByte();
        // The same choice as for a block's changes, with two more odd identifiers: a pick of 28
        // gives `odd[7]`, 4000. While no parameters are known, every pick lands in the odd list: 5
        // gives `odd[1]`, 32767.
        return pick % 4 == 0 || m_ids.empty() ? odd[pick / 4 % std::size(odd)]
                                              : m_ids[pick / 4 % m_ids.size()];
    }
    void Process(YFuzzInput& input)
    {
        // The order matters: the block is built, the declared buses are read, then the block runs
        // and is judged. The buses are asked for anew each time because `SetArrangements` may have
        // changed them.
        m_block.Prepare(input, m_ids);
        std::vector<int32> declared;
        for (int32 b = 0; b < m_component->getBusCount(kAudio, kOutput); ++b)
        {
            BusInfo info{};
            m_component->getBusInfo(kAudio, kOutput, b, info);
            declared.push_back(info.channelCount);
        }
        const tresult answer = m_processor->process(m_block.data);
        m_block.Check(answer, declared);
    }
    void SetArrangements(YFuzzInput& input)
    {
        const SpeakerArrangement arrangements[] = {kStereo, kMono, 0, k51, k80Music,
                                                   kStereo | Speaker::C, ~SpeakerArrangement(0),
                                                   Speaker::Lfe};
        // Three entries match the largest count offered below, so a count never reaches past the
        // arrays. The count of -1 and the null arrays are the impossible requests.
        SpeakerArrangement ins[3];
        SpeakerArrangement outs[3];
        for (SpeakerArrangement& a : ins)
            a = arrangements[input.TakeByte() % std::size(arrangements)];
        for (SpeakerArrangement& a : outs)
            a = arrangements[input.TakeByte() % std::size(arrangements)];
        const int32 counts[] = {1, 1, 0, 2, 3, -1};
        const int32 numIns = counts[input.TakeByte() % std::size(counts)];
        const int32 numOuts = counts[input.TakeByte() % std::size(counts)];
        const uint8_t absent = input.TakeByte();
        const tresult answer = m_processor->setBusArrangements(
            absent % 8 == 1 ? nullptr : ins, numIns, absent % 8 == 2 ? nullptr : outs, numOuts);
        // The buses are compared below after a refusal as well as after a success, so a
        // half-applied arrangement would show.
        Y_FUZZ_CHECK(answer == kResultOk || answer == kResultFalse || answer == kInvalidArgument);
        // What the buses say afterwards is what a block may pass.
        for (BusDirection direction : {kInput, kOutput})
        {
            const int32 buses = m_component->getBusCount(kAudio, direction);
            for (int32 b = 0; b < buses; ++b)
            {
                SpeakerArrangement arrangement = 0;
                BusInfo info{};
                Y_FUZZ_CHECK(m_processor->getBusArrangement(direction, b, arrangement) ==
                             kResultOk);
                Y_FUZZ_CHECK(m_component->getBusInfo(kAudio, direction, b, info) == kResultOk);
                // An arrangement has one bit for each speaker, so its bits are its channels:
                // stereo has two bits set and the bus must report 2.
                Y_FUZZ_CHECK(info.channelCount == std::popcount(arrangement));
            }
        }
    }
    void View(YFuzzInput& input)
    {
        const uint8_t choice = input.TakeByte();
        // A multiple of four opens a view, and so does any choice while none is open, which also
        // keeps the remainder by the list's size from dividing by zero. The same byte picks the
        // name: 4 gives `names[1]`, "other".
        if (choice % 4 == 0 || m_views.empty())
        {
            const char* names[] = {"editor", "other", nullptr, ""};
            IPlugView* view = m_controller->createView(names[choice / 4 % std::size(names)]);
            // A null answer is allowed for any name. A view that was given is kept with its
            // reference until this method or the destructor releases it.
            if (view != nullptr)
                m_views.push_back(view);
            return;
        }
        IPlugView* view = m_views[input.TakeByte() % m_views.size()];
        ViewRect rect{};
        const int32 sides[] = {0, -1, 400, 1 << 30, -(1 << 30), 3};
        // Sides are drawn independently, so the rectangle may be inside out, empty or enormous.
        // The braces fix the order in which the four bytes are taken.
        ViewRect odd{sides[input.TakeByte() % 6], sides[input.TakeByte() % 6],
                     sides[input.TakeByte() % 6], sides[input.TakeByte() % 6]};
        const bool none = input.TakeByte() % 4 == 0;
        switch (choice % 12)
        {
        case 1:
            // No host window to go into, or no type: refused, nothing shown.
            Y_FUZZ_CHECK(view->attached(nullptr, none ? nullptr
                                                      : kPlatformTypeX11EmbedWindowID) !=
                         kResultOk);
            break;
        case 2:
            // `attached` never succeeds in this harness, so a view must bear being removed without
            // having been shown.
            view->removed();
            break;
        case 3:
        {
            // No place for the answer must be refused. Otherwise the size, if given, may be empty
            // but not inside out.
            const tresult answer = view->getSize(none ? nullptr : &rect);
            if (none)
                Y_FUZZ_CHECK(answer != kResultOk);
            if (answer == kResultOk)
                Y_FUZZ_CHECK(rect.right >= rect.left && rect.bottom >= rect.top);
            break;
        }
        case 4:
            view->onSize(none ? nullptr : &odd);
            break;
        case 5:
            view->checkSizeConstraint(none ? nullptr : &odd);
            break;
        case 6:
            view->setFrame(nullptr);
            break;
        case 7:
            // Multiplying by 257 repeats the byte in both halves of the character, 0x41 becoming
            // 0x4141, so one byte reaches both ends of the 16-bit range. The second argument runs
            // from -128 to 127.
            view->onKeyDown(static_cast<char16>(input.TakeByte() * 257),
                            static_cast<int16>(input.TakeByte() - 128), input.TakeByte());
            break;
        case 8:
            view->onKeyUp(static_cast<char16>(input.TakeByte() * 257),
                          static_cast<int16>(input.TakeByte() - 128), input.TakeByte());
            break;
        case 9:
            view->onWheel(static_cast<float>(YFuzzNormalized(input)));
            view->onFocus(input.TakeByte() % 2);
            view->isPlatformTypeSupported(none ? nullptr : "HWND");
            break;
        case 10:
        {
            // The host lets go of this view.
            const size_t at = static_cast<size_t>(
                std::find(m_views.begin(), m_views.end(), view) - m_views.begin());
            // Taken off the list before the release, so the list never holds a view that may be
            // gone. The search succeeds because the view was picked from this same list.
            m_views.erase(m_views.begin() + static_cast<ptrdiff_t>(at));
            view->release();
            break;
        }
        default:
        {
            void* object = nullptr;
            // A null place for the result must be answered as an invalid argument. A successful
            // query adds a reference, returned at once so that the list's own stays the only one
            // held here.
            Y_FUZZ_CHECK(view->queryInterface(IPlugView_iid.bytes, none ? nullptr : &object) ==
                         (none ? kInvalidArgument : kResultOk));
            if (object != nullptr)
                static_cast<IPlugView*>(object)->release();
            break;
        }
        }
    }

    void Call(YFuzzInput& input)
    {
        const uint8_t call = input.TakeByte();
        YFuzzTraceCall(call);
        switch (call % 24)
        {
        case 0:
        {
            // Through either side, with the host's context or none.
            IPluginBase* base = input.TakeByte() % 2 ? static_cast<IPluginBase*>(m_component)
                                                     : static_cast<IPluginBase*>(m_controller);
            Y_FUZZ_CHECK(base->initialize(input.TakeByte() % 2 ? &m_context : nullptr) ==
                         kResultOk);
            LearnParameters();
            break;
        }
        case 1:
            // May come before any initialise or twice in a row; the answer is not judged, only
            // what the parameters read afterwards.
            m_component->terminate();
            LearnParameters();
            break;
        case 2:
            m_component->setActive(input.TakeByte() % 2);
            break;
        case 3:
        {
            const int32 sizes[] = {kSample32, kSample64, 7, -1};
            ProcessSetup setup{input.TakeByte() % 3, sizes[input.TakeByte() % 4],
                               YFuzzAnnouncedBlock(input), YFuzzSampleRate(input)};
            const tresult answer = m_processor->setupProcessing(setup);
            // The sample size alone decides: 32-bit is accepted with any mode, block size and rate
            // drawn here, and 64-bit, 7 and -1 are refused. A set-up that turned down an absurd
            // rate would fail.
            Y_FUZZ_CHECK((answer == kResultOk) == (setup.symbolicSampleSize == kSample32));
            break;
        }
        case 4:
            m_processor->setProcessing(input.TakeByte() % 2);
            break;
        case 5:
            SetArrangements(input);
            break;
        case 6:
        {
            const MediaType types[] = {kAudio, kEvent, 2, -1};
            const BusDirection directions[] = {kInput, kOutput, 2, -1};
            const MediaType type = types[input.TakeByte() % 4];
            const BusDirection direction = directions[input.TakeByte() % 4];
            const int32 count = m_component->getBusCount(type, direction);
            Y_FUZZ_CHECK(count >= 0);
            // The index may lie outside the count, and the information must be given exactly for
            // those inside. For a type or direction that does not exist the count must still not
            // be negative.
            const int32 index = YFuzzIndex(input, count);
            BusInfo info{};
            const tresult answer = m_component->getBusInfo(type, direction, index, info);
            Y_FUZZ_CHECK((answer == kResultOk) == (index >= 0 && index < count));
            // The remaining calls get the same index, valid or not, and their answers are ignored:
            // they only have to return and leave the parameters in range.
            m_component->activateBus(type, direction, index, input.TakeByte() % 2);
            SpeakerArrangement arrangement = 0;
            m_processor->getBusArrangement(direction, index, arrangement);
            RoutingInfo in{}, out{};
            m_component->getRoutingInfo(in, out);
            m_component->setIoMode(input.TakeByte());
            break;
        }
        // Three of the 24 cases run a block, so blocks come up more often than any other call.
        case 7:
        case 8:
        case 9:
            Process(input);
            break;
        case 10:
        {
            // Values reach the plug-in only through blocks: what it holds reads back as before.
            const ParamID id = AnyId(input);
            // Holds for unknown identifiers too: whatever such a one reads as, it must read the
            // same twice.
            const double before = m_controller->getParamNormalized(id);
            m_controller->setParamNormalized(id, YFuzzNormalized(input));
            Y_FUZZ_CHECK(m_controller->getParamNormalized(id) == before);
            break;
        }
        case 11:
        {
            ParameterInfo info{};
            const int32 count = m_controller->getParameterCount();
            const int32 index = YFuzzIndex(input, count);
            Y_FUZZ_CHECK((m_controller->getParameterInfo(index, info) == kResultOk) ==
                         (index >= 0 && index < count));
            break;
        }
        case 12:
        {
            String128 text{};
            const ParamID id = AnyId(input);
            const bool none = input.TakeByte() % 8 == 0;
            const tresult answer =
                m_controller->getParamStringByValue(id, YFuzzNormalized(input), none ? nullptr
                                                                                     : text);
            // The last of the 128 units must be zero, so the text is known to end inside the
            // array. When no array was passed, `text` still holds its zeros.
            Y_FUZZ_CHECK(answer != kResultOk || text[127] == 0);
            // A value's text reads back as a value of the same text.
            if (answer == kResultOk && !none)
            {
                // Starts outside the range, so a success that wrote nothing leaves a value no
                // parameter can have.
                ParamValue back = -1.0;
                String128 again{};
                Y_FUZZ_CHECK(m_controller->getParamValueByString(id, text, back) == kResultOk);
                Y_FUZZ_CHECK(m_controller->getParamStringByValue(id, back, again) == kResultOk);
                // Texts are compared, not values, because showing a value may round it. All 128
                // units count, those behind the end of the text too, which is why both arrays
                // start as zeros.
                Y_FUZZ_CHECK_TEXT(std::equal(text, text + 128, again),
                                  ("parameter " + std::to_string(id) + ": " +
                                   YFuzzShow(YString::FromWide(text)) + " reads as " +
                                   std::to_string(back) + ", shown as " +
                                   YFuzzShow(YString::FromWide(again)))
                                      .c_str());
            }
            // The text read back, and texts of no value.
            const char* odd[] = {"", "nan", "-inf", "1e999", "abc", "  3 dB  ", "Off", "-1e30"};
            // The component's own text is kept only if there was one and the byte is odd; after a
            // refusal no byte is spent on the choice.
            if (answer != kResultOk || input.TakeByte() % 2 == 0)
            {
                const char* from = odd[input.TakeByte() % std::size(odd)];
                // Fills the whole array, so nothing of a longer earlier text remains: "nan"
                // becomes three characters and 125 zeros.
                for (size_t i = 0; i < 128; ++i)
                    text[i] = i < std::strlen(from) ? char16(from[i]) : char16(0);
            }
            ParamValue value = 0.5;
            // The identifier is drawn again, so a text made for one parameter is usually offered
            // to another. The value is judged only on success.
            if (m_controller->getParamValueByString(AnyId(input), none ? nullptr : text,
                                                    value) == kResultOk)
                Y_FUZZ_CHECK_TEXT(IsNormalized(value),
                                  ("a text read as " + std::to_string(value)).c_str());
            break;
        }
        case 13:
        {
            const ParamID id = AnyId(input);
            const double value = YFuzzNormalized(input);
            // Both directions must stay in [0, 1], so plain values share the normalized range
            // here, for unknown identifiers as well.
            Y_FUZZ_CHECK(IsNormalized(m_controller->normalizedParamToPlain(id, value)));
            Y_FUZZ_CHECK(IsNormalized(m_controller->plainParamToNormalized(id, value)));
            break;
        }
        case 14:
            // A state saves the same again once loaded.
            m_saved = Save();
            if (!m_saved.empty())
            {
                // `Load` takes its bytes by value, so `m_saved` is still whole for the comparison
                // after it, which is byte for byte.
                Y_FUZZ_CHECK(Load(m_saved));
                Y_FUZZ_CHECK(Save() == m_saved);
            }
            break;
        case 15:
            // The last state damaged, or read in small pieces.
            if (!m_saved.empty())
            {
                if (input.TakeByte() % 3 == 0)
                    Load(m_saved, 1 + input.TakeByte());
                else
                    Load(YFuzzDamagedState(m_saved, input));
            }
            break;
        case 16:
        {
            const std::vector<uint8_t> bytes = YFuzzBytes(input);
            Load({bytes.begin(), bytes.end()});
            break;
        }
        case 17:
            if (!m_saved.empty())
                Load(YFuzzOlderState(m_saved));
            break;
        case 18:
        {
            // No stream, and the controller's own state calls, which carry nothing.
            Y_FUZZ_CHECK(m_component->getState(nullptr) == kInvalidArgument);
            Y_FUZZ_CHECK(m_component->setState(nullptr) == kInvalidArgument);
            // One stream of seven bytes serves all three calls below, so each finds it as the one
            // before left it. Their answers are not judged.
            Vst3Test::MemoryStream stream(std::vector<char>(7, 'x'));
            m_controller->setComponentState(input.TakeByte() % 2 ? &stream : nullptr);
            m_controller->setState(&stream);
            m_controller->getState(&stream);
            break;
        }
        case 19:
            View(input);
            break;
        case 20:
        {
            ParamID id = 0xDEAD;
            const int32 numbers[] = {0, 1, 127, 128, 129, 130, -1, 1 << 20};
            // Taking one from a byte gives -1 to 254 for the first two arguments, so a value below
            // zero is tried as well as ones far too high.
            const tresult answer = m_mapping->getMidiControllerAssignment(
                input.TakeByte() - 1, static_cast<int16>(input.TakeByte() - 1),
                static_cast<CtrlNumber>(numbers[input.TakeByte() % std::size(numbers)]), id);
            if (answer == kResultOk)
                Y_FUZZ_CHECK(m_controller->getParamNormalized(id) >= 0.0);
            break;
        }
        case 21:
        {
            const uint8_t which = input.TakeByte();
            if (which % 4 == 0)
                Y_FUZZ_CHECK(m_connection->connect(nullptr) == kInvalidArgument);
            else if (which % 4 == 1)
                m_connection->connect(&m_peer);
            else if (which % 4 == 2)
                m_connection->disconnect(which & 4 ? nullptr : &m_peer);
            else
                m_connection->notify(nullptr);
            break;
        }
        case 22:
            // Edits are checked only while the handler is set. It may be replaced by null at any
            // time, even between blocks.
            m_controller->setComponentHandler(input.TakeByte() % 4 == 0 ? nullptr : &m_handler);
            break;
        default:
        {
            m_processor->getLatencySamples();
            m_processor->getTailSamples();
            m_processor->canProcessSampleSize(input.TakeByte() - 1);
            // Starts as a non-null address so that the check below can tell whether a refused
            // query cleared it. The component must not answer for a view; those come from
            // `createView` alone.
            void* object = &m_context;
            const bool none = input.TakeByte() % 2 == 0;
            const tresult answer =
                m_component->queryInterface(IPlugView_iid.bytes, none ? nullptr : &object);
            Y_FUZZ_CHECK(answer == (none ? kInvalidArgument : kNoInterface));
            Y_FUZZ_CHECK(none || object == nullptr);
            break;
        }
        }
        // Every case leaves the switch by `break` and arrives here, so no call escapes the range
        // check. Until a first initialise or terminate has filled `m_ids`, there is nothing to
        // read.
        CheckParameters("after a call");
    }

private:
    // This and the four pointers below lead to one component, each with its own reference.
    IComponent* m_component = nullptr;
    IAudioProcessor* m_processor = nullptr;
    IEditController* m_controller = nullptr;
    IMidiMapping* m_mapping = nullptr;
    IConnectionPoint* m_connection = nullptr;
    std::vector<IPlugView*> m_views;
    std::vector<ParamID> m_ids;
    std::vector<char> m_saved;
    Block m_block;
    Vst3Test::Context m_context;
    Vst3Test::Peer m_peer;
    CheckingHandler m_handler;
};
} // namespace

// libFuzzer finds this function by its plain C name, hence the `extern "C"`.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return YFuzzRunHostCalls<Instance>("fuzz_YVst3CallsFuzz", data, size);
}
