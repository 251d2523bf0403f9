#pragma once

#include "foundation/YStream.h"

// A stream that works on top of a target stream it does not own, to which it
// forwards seeking, flushing and the end test.
class YDispatchStream : public YStream
{
public:
    explicit YDispatchStream(YStream* target) noexcept : m_target(target) {}
    YDispatchStream(const YDispatchStream&) = delete;
    YDispatchStream& operator=(const YDispatchStream&) = delete;

    void Seek(int64_t offset, int32_t origin) override { m_target->Seek(offset, origin); }
    void Flush() override { m_target->Flush(); }
    bool IsEnd() override { return m_target->IsEnd(); }
    bool IsOpen() override { return m_target != nullptr; }

    YStream* GetTarget() const noexcept { return m_target; }

protected:
    YStream* m_target;
};
