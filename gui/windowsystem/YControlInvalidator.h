#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YList.h"
#include "foundation/YRectangle.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YThread.h"

class YControl;

// Repaints a control on request from any thread (the audio thread's meters and displays):
// a request only stores the control's whole area as pending, and the invalidator thread
// turns what is pending into one posted call that repaints it on the GUI thread. At most one
// such call of an invalidator waits at any time, however often it is asked and however long
// the GUI thread does not run.
class YControlInvalidator : public YEventTarget
{
public:
    // Bound to the control (not owned; null for none); registered with the invalidator thread
    // until destroyed.
    explicit YControlInvalidator(YControl* control);
    ~YControlInvalidator() override;

    // For any thread: the control's whole area (its current size) becomes pending. Nothing
    // without a GUI manager or a control. No allocation, one short lock.
    void InvalidateAll();
    // The same for a part of the control (its coordinates): pending becomes the smallest
    // rectangle around what was pending and the part.
    void InvalidateRect(const YRectangle& area);
    // A GUI manager exists and the invalidator has a control.
    bool IsActive() const noexcept;

    // The invalidator thread's side: posts the repaint when something is pending and no
    // repaint of this invalidator is queued yet.
    void Process();
    // The GUI thread's side, the handler of the posted call: repaints what is pending.
    void OnInvalidateHandler(const YOnNotifyParams& params);

    YControl* GetControl() const noexcept { return m_control; }
    // The pending rectangle, in the control's coordinates; empty when none.
    YRectangle GetPendingRectangle();

private:
    YControl* m_control;
    YEvent<YOnNotifyParams> m_event;
    YRectangle m_pending;
    YLock m_rectangleLock;
    // Set while a posted call of this invalidator waits for the GUI thread.
    std::atomic<bool> m_posted{false};
};

// Something else the invalidator thread looks at on each of its passes, after the
// invalidators: it posts its own call to the GUI thread when it has work there.
class YInvalidatorPassClient
{
public:
    virtual void ProcessPass() = 0;

protected:
    ~YInvalidatorPassClient() = default;
};

// The thread that looks at every invalidator every 50 ms (idle priority). One global
// instance, started and stopped by the GUI manager.
class YControlInvalidatorThread : public YThread
{
public:
    static constexpr uint32_t Period = 50;

    ~YControlInvalidatorThread() override;
    static YControlInvalidatorThread& GetGlobal();

    void Add(YControlInvalidator* invalidator);
    // Throws "Index out of range." when the invalidator is not registered.
    void Remove(YControlInvalidator* invalidator);
    // A client stays registered until removed; once out, no pass reaches it again. Removing
    // one that is not registered does nothing.
    void AddClient(YInvalidatorPassClient* client);
    void RemoveClient(YInvalidatorPassClient* client) noexcept;
    // One pass: Process of each invalidator in registration order, then each client.
    void Pass();

protected:
    int32_t Thread() override;

private:
    YLock m_listLock;
    YList<YControlInvalidator*> m_invalidators;
    YList<YInvalidatorPassClient*> m_clients;
};
