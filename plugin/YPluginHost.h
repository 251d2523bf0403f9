#pragma once

#include <cstdint>

#include "foundation/YEventTarget.h"
#include "foundation/YPluginRequestBlock.h"
#include "foundation/YString.h"

// The effect interface function: (effect instance, request number, request block) -> answer.
// An effect's host callback has the same form: (host context, request number, request block).
using YPluginInterfaceFunction = int64_t (*)(void* instance, int64_t request,
                                             YPluginRequestBlock* block);

// The way one side of the effect interface reaches the other: on the host side the effect's
// interface function and instance, in an effect its host callback and host context.
struct YPluginPartner
{
    YPluginInterfaceFunction interfaceFunction = nullptr;
    void* instance = nullptr;
};

struct YPluginParameterBlock;
class YPluginSystem;

// The host side of an effect reached through the effect interface: the interface function and
// the effect instance that requests go to, and the handlers that answer the effect's own
// requests. Clients keep values of their own in the keyed slots.
class YPluginHost : public YEventTarget, public YPluginPartner
{
public:
    // A request handler: (host object, argument, request block). Handler 3 gets entry 0 as
    // a parameter index, the others their request number. Their answers are not used.
    using Handler = void (*)(YPluginHost* host, int64_t argument, YPluginRequestBlock* block);

    // A value kept by a client under a key of its own; key -1 marks a free slot.
    struct Slot
    {
        int32_t key = -1;
        YPluginRequestEntry value;
    };
    static constexpr int SlotCount = 8;

    YPluginHost() = default;
    ~YPluginHost() override;

    // Creates the effect; 0 on success. A plain host object has no way to create one.
    virtual int32_t CreatePlugin();
    // Called once the effect's parameter block is known.
    virtual void OnPluginCreated();
    // Answers a request from the effect: 0 gives HandleRequest0, 1 to 7 go to their handler
    // and answer 0 whether or not one is installed, anything else answers -1.
    virtual int64_t HandleRequest(int64_t request, YPluginRequestBlock* block);
    virtual int32_t HandleRequest0(uint64_t value);

    // Sends one request; -1 without calling anything when there is no interface function.
    // The effect sends its own requests to its host through the same body.
    static int64_t CallPlugin(YPluginPartner* host, int64_t request, YPluginRequestBlock* block);

    // Request 3 with an integer (a parameter index); the answer is dropped.
    static void SendRequest3(YPluginPartner* host, int32_t value);
    // Request 4 with an integer (the parameter the user chose): the effect's
    // ParameterChanged runs for it. The answer is dropped.
    static void SendRequest4(YPluginPartner* host, int32_t value);
    // Request 7 with an empty block: the partner's answer.
    static int64_t SendRequest7(YPluginPartner* host);

    // The host callback handed to the effect: the host object's HandleRequest.
    static int64_t RequestCallback(void* host, int64_t request, YPluginRequestBlock* block);

    // Request 0 with (this host object, the callback): the answer becomes the instance.
    // Answers 0 when an effect was created, 1 when none was.
    int32_t CreatePluginInstance(YPluginInterfaceFunction callback);
    // Request 1: the effect deletes itself.
    void DeletePlugin();
    // Requests 5 and 6 with the address of the place that holds the parent control; they set
    // and clear the editor-contents flag.
    void CreateEditorContents(void* place);
    void DestroyEditorContents(void* place);

    // Set by a library that this host object loaded itself; this system loads none.
    YString libraryPath;
    void* libraryHandle = nullptr;
    void* libraryHandle2 = nullptr;
    uint8_t editorContents = 0;
    // handlers[n - 1] answers request n; read atomically, so that an editor may install or
    // remove one (SetHandler) while the effect sends requests from another thread.
    Handler handlers[7] = {};
    void SetHandler(int32_t request, Handler handler) noexcept;
    YPluginParameterBlock* parameterBlock = nullptr;
    YString name;
    // Set by YPluginSystem::LoadPlugin: destroying the host object then deletes the effect.
    YPluginSystem* pluginSystem = nullptr;
    uint8_t flag = 1;
    Slot slots[SlotCount];
};
