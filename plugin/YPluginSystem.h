#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YNamedRecordList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "foundation/YStringList.h"
#include "plugin/YPluginHost.h"

// The loader through which the effect adapter creates its effect and host object.
class YPluginSystem : public YObject
{
public:
    // Answers of LoadPlugin.
    static constexpr int32_t Loaded = 0;
    static constexpr int32_t NoInterfaceFunction = 4;
    static constexpr int32_t NoEffect = 5;
    static constexpr int32_t NoParameterBlock = 6;

    YPluginSystem() = default;
    ~YPluginSystem() override;
    YPluginSystem(const YPluginSystem&) = delete;
    YPluginSystem& operator=(const YPluginSystem&) = delete;

    // Creates a host object for the interface function, creates the effect through it and
    // asks for its parameter block; on success hands the host object out. Destroying that
    // host object deletes the effect; on a failure nothing is left behind.
    int32_t LoadPlugin(YString name, YPluginInterfaceFunction function, YPluginHost*& host);

    // Not used by LoadPlugin; nothing in this system fills them.
    YString firstText;
    YString secondText;
    YList<void*> list;
    YStringList textList;
    YNamedRecordListT<uint64_t> namedLists[32];
    YPluginRequestEntry valueSlot;
};
