/*
 * Turns the plug-in-wide parameter numbers a host uses into an adapter and its local number, and
 * carries values, texts and edits between the two sides. RebuildParameterIndex lays out the
 * numbers, and ForwardParameter looks them up for the parameter calls, giving a neutral result
 * when no adapter answers. Values set by the host are remembered per parameter, so that
 * SendAutomation does not echo them back. Editor refreshes are only marked when requested and are
 * run later from those marks. Adding or removing adapters does not renumber by itself: the layout
 * holds from one rebuild to the next.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YDebugLog.h"
#include "foundation/YThread.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YAudioPluginUpdateThread.h"

// Finding the adapter of a host index.

YAudioPlugin::AutomationAdapter* YAudioPlugin::FindAutomationAdapter(int32_t index,
                                                                     int32_t& local) const noexcept
{
    // Past the last parameter lies the last adapter, whose parameters can have effects of
    // their own (a preset step): such an index reaches nobody.
    if (index < 0 || index >= m_parameterCount)
        return nullptr;
    // The last adapter whose first index does not exceed the index; an adapter without
    // parameters shares its first index with the next one and is passed over.
    int32_t lo = 0;
    int32_t hi = m_adapters.Count();
    while (lo < hi)
    {
        // With first indices 0, 4, 4, 9 (the second adapter empty) and index 5: mid 2 holds 4, so
        // lo becomes 3; mid 3 holds 9, so hi becomes 3. The adapter at position 2 is taken, with
        // local number 1.
        const int32_t mid = lo + (hi - lo) / 2;
        if (m_adapters[mid]->firstIndex <= index)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Happens when the list is empty, or when the front adapter was removed and the first one left
    // starts beyond the index.
    if (lo == 0)
        return nullptr;
    AutomationAdapter* adapter = m_adapters[lo - 1];
    // Written even when null is returned below, so callers may use it only together with an
    // adapter.
    local = index - adapter->firstIndex;
    // Adapters removed without renumbering leave indices that no adapter holds.
    return local < adapter->parameterCount ? adapter : nullptr;
}

// Looks up the adapter and runs the call on it within one guard. The result is assigned only once
// the call has returned, so an index nobody holds leaves the neutral value. Result cannot be void,
// which is why the setters hand in 0 and return 0.
template <typename Result, typename Call>
Result YAudioPlugin::ForwardParameter(const char* where, int32_t index, Result neutral, Call call)
{
    Result result = neutral;
    YRunGuarded(where,
                [&]
                {
                    int32_t local = 0;
                    if (AutomationAdapter* adapter = FindAutomationAdapter(index, local))
                        result = call(*adapter, local);
                });
    return result;
}

namespace
{

// A value limited to [0, 1]; NaN stands for the parameter's current value.
double LimitedOrCurrent(YAudioPlugin::AutomationAdapter& adapter, int32_t local, double value)
{
    // The current value is limited too, with 0 in place of a NaN, so the result lies in [0, 1]
    // whatever the adapter reports.
    if (std::isnan(value))
        return YAudioPlugin::LimitNormalized(adapter.GetParameter(local), 0.0);
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

// Parameter operations.

int32_t YAudioPlugin::GetNumParameters()
{
    // Leaves out the parameters of temporary adapters. Numbers from here up to m_parameterCount
    // are still forwarded when asked for.
    return m_exposedParameterCount;
}

double YAudioPlugin::LimitNormalized(double value, double fallback) noexcept
{
    // NaN needs its own test: its comparisons are all false, so std::clamp would not bring it into
    // the range.
    return std::isnan(value) ? fallback : std::clamp(value, 0.0, 1.0);
}

// Hosts hand over what they like (2.0, 1e30, NaN): the adapters map only [0, 1] to their
// ranges, so the value is limited here, where every host value enters.
void YAudioPlugin::SetParameter(int32_t index, double value, bool dontNotify)
{
    // A NaN leaves the parameter as it is, without reaching the adapter.
    if (std::isnan(value))
        return;
    const double limited = std::clamp(value, 0.0, 1.0);
    ForwardParameter("YAudioPlugin::SetParameter", index, 0,
                     [&](AutomationAdapter& adapter, int32_t local)
                     {
                         adapter.SetParameter(local, limited, dontNotify);
                         return 0;
                     });
}

void YAudioPlugin::SetParameterIfChanged(int32_t index, double value, bool dontNotify)
{
    if (std::isnan(value))
        return;
    const double limited = std::clamp(value, 0.0, 1.0);
    ForwardParameter("YAudioPlugin::SetParameterIfChanged", index, 0,
                     [&](AutomationAdapter& adapter, int32_t local)
                     {
                         // Compared after limiting: a host that repeats 2.0 on a parameter already
                         // at 1.0 causes no set and no report.
                         if (std::fabs(adapter.GetParameter(local) - limited) > 1e-7)
                             adapter.SetParameter(local, limited, dontNotify);
                         return 0;
                     });
}

double YAudioPlugin::GetParameter(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameter", index, 0.0,
                            [](AutomationAdapter& adapter, int32_t local)
                            { return LimitNormalized(adapter.GetParameter(local), 0.0); });
}

YString YAudioPlugin::GetParameterName(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameterName", index, YString(),
                            [](AutomationAdapter& adapter, int32_t local)
                            { return adapter.GetParameterName(local); });
}

YString YAudioPlugin::GetParameterID(int32_t index)
{
    // Caption, group path and name together form the key under which FindParameterByID files the
    // parameter. Changing any of them changes which stored texts find it exactly.
    return ForwardParameter(
        "YAudioPlugin::GetParameterID", index, YString(),
        [](AutomationAdapter& adapter, int32_t local)
        {
            return YJoinWithDash(
                YJoinWithDash(adapter.caption, adapter.GetParameterGroupPath(local)),
                adapter.GetParameterName(local));
        });
}

YString YAudioPlugin::GetParameterValueName(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameterValueName", index, YString(),
                            [](AutomationAdapter& adapter, int32_t local)
                            { return adapter.GetParameterValueName(local); });
}

YString YAudioPlugin::GetParameterValueNameFrom01(int32_t index, double value)
{
    return ForwardParameter("YAudioPlugin::GetParameterValueNameFrom01", index, YString(),
                            [&](AutomationAdapter& adapter, int32_t local) {
                                // Gives the text for a value without setting it; a NaN asks for
                                // the text of the current value.
                                return adapter.GetParameterValueNameFrom01(
                                    local, LimitedOrCurrent(adapter, local, value));
                            });
}

double YAudioPlugin::ParseParameterValueName(int32_t index, const YString& text)
{
    // Only converts the text; setting the parsed value is left to the caller. An index without an
    // adapter gives 0.0.
    return ForwardParameter("YAudioPlugin::ParseParameterValueName", index, 0.0,
                            [&](AutomationAdapter& adapter, int32_t local)
                            {
                                // A text the adapter cannot place leaves the value as it is.
                                return LimitedOrCurrent(
                                    adapter, local, adapter.ParseParameterValueName(local, text));
                            });
}

YString YAudioPlugin::GetParameterUnitsName(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameterUnitsName", index, YString(),
                            [](AutomationAdapter& adapter, int32_t local)
                            { return adapter.GetParameterUnitsName(local); });
}

int32_t YAudioPlugin::GetParameterType(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameterType", index, 1,
                            [](AutomationAdapter& adapter, int32_t local)
                            { return adapter.GetParameterType(local); });
}

double YAudioPlugin::GetParameterDefaultValue(int32_t index)
{
    return ForwardParameter("YAudioPlugin::GetParameterDefaultValue", index, 0.5,
                            [](AutomationAdapter& adapter, int32_t local)
                            { return adapter.GetParameterDefaultValue(local); });
}

void YAudioPlugin::SetParameterFromHost(int32_t index, double value, bool onlyIfChanged)
{
    // Tested before the store, because NaN in m_hostValues means that no host value is known.
    if (std::isnan(value))
        return;
    // Remembered first: the change's report may reach the editor before the set returns.
    if (index >= 0 && index < m_hostValueCount)
        m_hostValues[index].store(std::clamp(value, 0.0, 1.0), std::memory_order_relaxed);
    if (onlyIfChanged)
        SetParameterIfChanged(index, value, false);
    else
        SetParameter(index, value, false);
}

bool YAudioPlugin::IsHostsOwnValue(int32_t index, double value) const noexcept
{
    // The tolerance decides what counts as an echo. If the host sets 0.3 and the adapter reports
    // 0.3, nothing is sent; if the adapter settles on 0.25, the difference of 0.05 is reported to
    // the host.
    if (index < 0 || index >= m_hostValueCount)
        return false;
    // A NaN mark compares false.
    return std::fabs(m_hostValues[index].load(std::memory_order_relaxed) - value) <= 1e-7;
}

void YAudioPlugin::SendAutomation(int32_t index, double value)
{
    // The host knows only the exposed parameters.
    if (hostAdapter == nullptr || index < 0 || index >= m_exposedParameterCount ||
        IsHostsOwnValue(index, value))
        return;
    // The host now holds another value: its own comes back only from its next set.
    if (index < m_hostValueCount)
        m_hostValues[index].store(std::numeric_limits<double>::quiet_NaN(),
                                  std::memory_order_relaxed);
    // With the mark cleared, a return to the old value is sent as well: the host sets 0.3, the
    // plug-in moves to 0.5 and back to 0.3, and both moves are sent.
    SendEdit(index, value);
}

void YAudioPlugin::SendEdit(int32_t index, double value)
{
    // Only the GUI thread has a gesture open: the audio thread's changes never reach here.
    if (YEditGesture::IsOpen())
    {
        // Within a gesture each parameter is begun once and ended by OnGestureEnded. Edits of 3, 3
        // and 5 give begin 3, send, send, begin 5, send, and at the end of the gesture end 3 and
        // end 5.
        if (std::find(m_gestureEdits.begin(), m_gestureEdits.end(), index) ==
            m_gestureEdits.end())
        {
            // Noted before BeginEdit, so an edit of the same parameter made from within that call
            // does not begin it a second time.
            m_gestureEdits.push_back(index);
            YEditGesture::Join(*this);
            hostAdapter->BeginEdit(index);
        }
        hostAdapter->SendAutomation(index, value);
        return;
    }
    // Outside a gesture each change is a complete edit of its own. hostAdapter is not tested in
    // this method; its callers do that first.
    hostAdapter->BeginEdit(index);
    hostAdapter->SendAutomation(index, value);
    hostAdapter->EndEdit(index);
}

void YAudioPlugin::OnGestureEnded()
{
    std::vector<int32_t> edits;
    // The list is emptied before the host is called, so an edit the host causes in EndEdit cannot
    // disturb the loop, and the list is cleared even without a host adapter.
    edits.swap(m_gestureEdits);
    if (hostAdapter == nullptr)
        return;
    for (int32_t index : edits)
        hostAdapter->EndEdit(index);
}

bool YAudioPlugin::IsParameterAvailable(int32_t)
{
    return true;
}

void YAudioPlugin::NotifyHostAllParameters()
{
    if (hostAdapter == nullptr)
        return;
    const int32_t count = GetNumParameters();
    // Goes straight to SendEdit, past the echo test: the host gets every exposed value, including
    // those it set itself, and its remembered values stay as they are.
    for (int32_t index = 0; index < count; ++index)
        SendEdit(index, GetParameter(index));
}

// The adapter list.

void YAudioPlugin::AddAutomationAdapter(AutomationAdapter* adapter)
{
    // Only appends. The adapter has no valid place among the numbers until RebuildParameterIndex
    // runs.
    m_adapters.Add(adapter);
}

void YAudioPlugin::RebuildParameterIndex()
{
    if (sortAdapters)
    {
        // Must come before the numbering, since an adapter's position in the list decides its
        // parameters' numbers.
        m_adapters.BubbleSort([](const AutomationAdapter* a, const AutomationAdapter* b)
                              { return a->sortKey < b->sortKey ? -1 : (a->sortKey > b->sortKey); });
    }
    int32_t total = 0;
    int32_t exposed = 0;
    bool anyInterpolated = false;
    for (AutomationAdapter* adapter : m_adapters)
    {
        // Adapters with 3, 4 and 2 parameters, the last one temporary, start at 0, 3 and 7. The
        // total is 9 and 7 are exposed, so the host sees 0 to 6.
        adapter->firstIndex = total;
        total += adapter->parameterCount;
        if (!adapter->temporary)
            exposed += adapter->parameterCount;
        // The call stands left of the "||", so it is made for every parameter even after one was
        // found.
        for (int32_t local = 0; local < adapter->parameterCount; ++local)
            anyInterpolated = adapter->IsInterpolated(local) || anyInterpolated;
    }
    m_parameterCount = total;
    m_exposedParameterCount = exposed;
    // Values remembered under the old numbers mean nothing now. Starting from NaN, the plug-in's
    // next change of each parameter is sent whatever its value.
    m_hostValues = std::make_unique<std::atomic<double>[]>(static_cast<size_t>(exposed));
    for (int32_t index = 0; index < exposed; ++index)
        m_hostValues[index].store(std::numeric_limits<double>::quiet_NaN(),
                                  std::memory_order_relaxed);
    m_hostValueCount = exposed;
    // New numbers: the look-up maps are made again on their next use.
    parameterIdentifierMapBuilt = false;
    parameterNameMapBuilt = false;

    // Emptied before the early return below, as ProcessSubBlocks takes an empty
    // interpolatedIndices to mean that there is nothing to interpolate.
    interpolationTable.FreeStorage();
    interpolatedIndices.FreeStorage();
    interpolationMoving.FreeStorage();
    interpolationMovingCount = 0;
    interpolatedAdapters.FreeStorage();
    interpolatedAdapterChanges.FreeStorage();
    interpolatedLocals.FreeStorage();
    interpolatedValues.FreeStorage();
    interpolatedAdapterFirsts.FreeStorage();
    interpolationQuiet = false;
    if (!anyInterpolated)
        return;
    // One entry for each parameter, interpolated or not, so that the table can be indexed by the
    // plug-in-wide number.
    interpolationTable.SetCount(total);
    int32_t global = 0;
    for (int32_t position = 0; position < m_adapters.Count(); ++position)
    {
        AutomationAdapter* adapter = m_adapters[position];
        for (int32_t local = 0; local < adapter->parameterCount; ++local, ++global)
        {
            InterpolationEntry& entry = interpolationTable[global];
            // A position in m_adapters, not a pointer: it fits the list as it is ordered at this
            // rebuild.
            entry.adapterIndex = position;
            entry.localIndex = local;
            entry.interpolated = adapter->IsInterpolated(local);
            if (entry.interpolated)
            {
                // Opens a new group at an adapter's first interpolated parameter. Take adapters of
                // 3, 2 and 1 parameters, with locals 1 and 2 of the first and local 0 of the last
                // interpolated: the indices are 1, 2, 5, the adapters 0, 2 and the firsts 0, 2.
                if (interpolatedAdapters.IsEmpty() ||
                    interpolatedAdapters[interpolatedAdapters.Count() - 1] != position)
                {
                    interpolatedAdapters.Add(position);
                    interpolatedAdapterFirsts.Add(interpolatedIndices.Count());
                }
                interpolatedIndices.Add(global);
                interpolatedLocals.Add(local);
                // The first ramp starts from the present value instead of sweeping up from an
                // unset one.
                entry.value = adapter->GetParameter(local);
            }
        }
    }
    interpolatedAdapterChanges.SetCount(interpolatedAdapters.Count());
    // A closing entry (3 in the example above), so that group i always runs from firsts[i] to
    // firsts[i + 1], the last group included.
    interpolatedAdapterFirsts.Add(interpolatedIndices.Count());
    interpolatedValues.SetCount(interpolatedIndices.Count());
    // Room for every interpolated parameter moving at once: InterpolationPrepare writes by
    // position and does not grow the list.
    interpolationMoving.SetCount(interpolatedIndices.Count());
}

void YAudioPlugin::RemoveAutomationAdapterAt(int32_t position)
{
    // Both callers hold m_editorUpdateLock here, which keeps RunPendingEditorUpdates from walking
    // the list meanwhile. Adapters not marked as owned only leave the list. First indices and
    // counts stay as they were.
    AutomationAdapter* adapter = m_adapters[position];
    m_adapters.RemoveAt(position);
    if (adapter->owned)
        delete adapter;
}

void YAudioPlugin::ClearAutomationAdapters()
{
    YRunGuarded("ClearAutomationAdapters",
                [&]
                {
                    // The thread is stopped first, so that it cannot ask for further updates after
                    // the cancelling.
                    StopAutomationUpdateRequests();
                    // A posted update still queued would reach deleted adapters.
                    CancelEditorUpdates();
                    YSynchronizerLocker locker(m_editorUpdateLock);
                    // From the back, so that a removal never shifts a position still to be
                    // visited. Until the next rebuild the old counts remain, but with the list
                    // empty FindAutomationAdapter finds nobody.
                    for (int32_t position = m_adapters.Count() - 1; position >= 0; --position)
                        RemoveAutomationAdapterAt(position);
                    m_adapters.FreeStorage();
                });
}

void YAudioPlugin::DestroyTemporaryAutomationAdapters()
{
    YRunGuarded("YAudioPlugin::DestroyTemporaryAutomationAdapters",
                [&]
                {
                    CancelEditorUpdates();
                    // The maps may name parameters of the adapters about to go.
                    parameterIdentifierMapBuilt = false;
                    parameterNameMapBuilt = false;
                    YSynchronizerLocker locker(m_editorUpdateLock);
                    for (int32_t position = m_adapters.Count() - 1; position >= 0; --position)
                    {
                        if (m_adapters[position]->temporary)
                            RemoveAutomationAdapterAt(position);
                    }
                });
}

// Editor updates.

void YAudioPlugin::NeedUpdateEditor(AutomationAdapter* adapter) noexcept
{
    // Only marks the adapter; RunPendingEditorUpdates does the work. Several requests before a run
    // end in one update.
    if (adapter == nullptr)
        return;
    // The adapter's mark first: a run that takes the plug-in's flag then finds it.
    adapter->m_editorUpdatePending.store(true, std::memory_order_release);
    m_editorUpdatesPending.store(true, std::memory_order_release);
}

bool YAudioPlugin::HasPendingEditorUpdates() const noexcept
{
    return m_editorUpdatesPending.load(std::memory_order_acquire);
}

void YAudioPlugin::RunPendingEditorUpdates()
{
    YRunGuarded(
        "YAudioPlugin::AutomationUpdateRequestThread::OnUpdateEditor",
        [&]
        {
            // The flag is taken before the adapters' marks are read. A request arriving during the
            // walk raises it again, so at worst a later run finds nothing due, and no request is
            // lost.
            if (!m_editorUpdatesPending.exchange(false, std::memory_order_acq_rel))
                return;
            YList<AutomationAdapter*> due;
            {
                YSynchronizerLocker locker(m_editorUpdateLock);
                for (AutomationAdapter* adapter : m_adapters)
                {
                    if (adapter->m_editorUpdatePending.exchange(false, std::memory_order_acq_rel))
                        due.Add(adapter);
                }
            }
            // The editor work runs outside the lock: it takes the window tree's.
            for (AutomationAdapter* adapter : due)
                adapter->UpdateEditor();
        });
}

void YAudioPlugin::CancelEditorUpdates()
{
    // Requests made so far are dropped, not run. The lock is taken in here and released on return,
    // and the callers above take it themselves only afterwards.
    m_updateThread->updateEditorEvent.CancelPending();
    m_editorUpdatesPending.store(false, std::memory_order_release);
    YSynchronizerLocker locker(m_editorUpdateLock);
    for (AutomationAdapter* adapter : m_adapters)
        adapter->m_editorUpdatePending.store(false, std::memory_order_release);
}

void YAudioPlugin::StartAutomationUpdateRequests()
{
    m_updateThread->SetPriority(YThread::Lowest);
    m_updateThread->Start();
}

void YAudioPlugin::StopAutomationUpdateRequests()
{
    // Waits without a time limit, so the thread has ended on return. The update thread must not
    // call this itself, as it would wait for its own end.
    m_updateThread->RequestStop();
    m_updateThread->Wait(YThread::Infinite);
}
