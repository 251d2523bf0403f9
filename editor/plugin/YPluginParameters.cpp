/*
 * Runs the panel that shows a plug-in host's parameters: it attaches to the host, lets a builder
 * turn the records into controls, and tears everything down when the host changes. A user's change
 * goes from the control to the host as a request and to listeners as a posted event. A change from
 * the host takes the other way: its handlers only write to a mailbox in the shared reports, a pass
 * of the invalidator thread posts an event for it, and the event's handler refreshes the controls.
 * Tables, enable links and records all name controls, so they are emptied before the controls are
 * deleted. Refreshes walk on from a panel to its advanced panel.
 */
#include "editor/plugin/YPluginParameters.h"

#include <algorithm>
#include <bit>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YWindow.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"

namespace
{

std::atomic<YPluginParameters::Builder> g_builder{&YPluginParameters::BuildFromDescription};

// The host's reference to a panel's reports, deleted with the host's entry.
class YParameterReportsHolder final : public YObject
{
public:
    explicit YParameterReportsHolder(std::shared_ptr<YParameterReports> reports)
        : reports(std::move(reports))
    {
    }
    // Shared with the panel's m_reports, so the reports outlive the panel for as long as the
    // host's entry stands.
    std::shared_ptr<YParameterReports> reports;
};

// Entries are probed from the panel tag's home entry round the table.
int32_t ProbedSlot(int32_t step) noexcept
{
    // The modulo wraps the probe: in a table of 8 slots with home slot 6, steps 0 to 3 would give
    // 6, 7, 0 and 1.
    return (YAttachmentTable<YPluginHost::SlotCount>::HomeSlot(YPluginParameters::PanelTag) +
            step) %
           YPluginHost::SlotCount;
}

// The key of a host entry, written by the GUI thread while the effect's thread may probe.
int32_t LoadKey(YPluginHost::Slot& slot) noexcept
{
    // Acquire pairs with the release stores in AttachReports: whoever sees the panel tag also sees
    // the type and value written before it.
    return std::atomic_ref<int32_t>(slot.key).load(std::memory_order_acquire);
}

// The type is tested first because the value is a plain 64-bit number that is a pointer only for
// an owned object. The cast back to YObject matches the cast to YObject made when AttachReports
// stored it.
YParameterReportsHolder* HolderOf(const YPluginHost::Slot& slot) noexcept
{
    if (slot.value.type != YPluginRequestEntry::OwnedObject)
        return nullptr;
    return dynamic_cast<YParameterReportsHolder*>(reinterpret_cast<YObject*>(slot.value.value));
}

// The entry's state pointer of an on/off or group-switch record, or null.
int8_t* StateOf(YPluginParameterRecord& record) noexcept
{
    switch (record.GetType())
    {
    case YPluginParameterType::OnOff:
        return &record.onOff.value;
    case YPluginParameterType::GroupSwitch:
        // A group switch only names the byte it drives, which may be null; an on/off record holds
        // its own.
        return record.groupSwitch.target;
    default:
        return nullptr;
    }
}

// The effect reads these bytes on its own thread while the editor writes them.
bool LoadByte(const int8_t* state) noexcept
{
    // Relaxed order is enough, as the byte stands for itself and announces no other data. The
    // const_cast is there because atomic_ref takes a non-const object; nothing is written.
    return std::atomic_ref<int8_t>(*const_cast<int8_t*>(state)).load(std::memory_order_relaxed) !=
           0;
}

void StoreByte(int8_t* state, bool on) noexcept
{
    std::atomic_ref<int8_t>(*state).store(on ? 1 : 0, std::memory_order_relaxed);
}

// Binary search of the key in a list sorted by key.
const YPluginParameters::Entry* FindEntry(const YPluginParameters::Table& list, int32_t key)
{
    // Each turn keeps the range of count entries from low on in which the key can still be.
    // Searching 97 in the keys 1, 33, 65, 97 looks at 33, then 65, then 97; count goes 4, 2, 1. An
    // empty list gives null at once.
    int32_t low = 0;
    int32_t count = static_cast<int32_t>(list.size());
    while (count > 0)
    {
        const int32_t middle = low + (count - 1) / 2;
        const int32_t found = list[middle].key;
        if (found == key)
            return &list[middle];
        if (found < key)
        {
            count -= middle - low + 1;
            low = middle + 1;
        }
        else
            count = middle - low;
    }
    return nullptr;
}

int32_t Slot(int32_t index, int32_t lists) noexcept
{
    // Going through unsigned keeps a negative index within the lists: -1 with 32 lists gives 31,
    // where a signed remainder would give -1.
    return static_cast<int32_t>(static_cast<uint32_t>(index) % static_cast<uint32_t>(lists));
}

} // namespace

// --- Reports

YParameterReports::YParameterReports()
{
    // The handler is in place before the thread learns of these reports, since a pass may come as
    // soon as AddClient has run.
    m_event.AddHandler(this, &YParameterReports::OnRefresh);
    YControlInvalidatorThread::GetGlobal().AddClient(this);
}

YParameterReports::~YParameterReports()
{
    // Once out of the list the thread never reaches these reports again.
    YControlInvalidatorThread::GetGlobal().RemoveClient(this);
}

void YParameterReports::SetPanel(YPluginParameters* panel) noexcept
{
    m_panel.store(panel, std::memory_order_release);
}

// The claim is tested last, so a pass without a panel or a window system leaves it untouched and
// the reports stay in the mailbox.
void YParameterReports::ProcessPass()
{
    // Reports for a detached panel wait: they are dropped when a panel attaches.
    if (GetPanel() == nullptr || YWindows::GetGlobal() == nullptr || !mailbox.ClaimRefresh())
        return;
    YRunGuarded("YParameterReports::ProcessPass",
                [this]
                {
                    YOnNotifyParams params;
                    params.sender = this;
                    if (!m_event.Post(&YEventProcessor::GetGlobal(), params))
                    {
                        // No event is on its way, so the claim is given back for a later pass to
                        // try again.
                        mailbox.ReleaseClaim();
                        return;
                    }
                    YWindows::SetEventsPending();
                });
}

// The lambda without an index refreshes everything, enabled states before values; the other
// refreshes a single parameter.
void YParameterReports::OnRefresh(const YOnNotifyParams&)
{
    YRunGuarded("YParameterReports::OnRefresh",
                [this]
                {
                    // The panel is asked again each time: a reaction may detach it.
                    mailbox.Take(
                        [this]
                        {
                            if (YPluginParameters* panel = GetPanel())
                                panel->UpdateEnabledStates();
                            if (YPluginParameters* panel = GetPanel())
                                panel->OnParameterChangedEvent(-1);
                        },
                        [this](int32_t index)
                        {
                            if (YPluginParameters* panel = GetPanel())
                                panel->OnParameterChangedEvent(index);
                        });
                });
}

// --- Panel

void YPluginParameters::SetBuilder(Builder builder) noexcept
{
    // Null restores the default builder.
    g_builder.store(builder != nullptr ? builder : &YPluginParameters::BuildFromDescription);
}

YPluginParameters::YPluginParameters(YControl* parent, const YString& name, bool framed,
                                     bool scrollable)
    : YPanel(parent, name, framed), m_scrollable(scrollable)
{
    // The panel is documented as one section: its help is that of the parameter controls,
    // so the page holders between them pass their help up as well.
    Flags().SetDocumentWithImage(true);
    m_pageLayout = new YLayoutSwitch(this);
    if (scrollable)
    {
        m_scroller = new YScroller(this, YString::FromLiteral("container"), YScroller::VerticalBar,
                                   YControlTypeEmpty);
        m_scroller->Flags().SetDocumentWithImage(true);
        m_pageLayout->AddControl(m_scroller);
    }
    // Made even for a scrollable panel: it is the page used when the host's parameter block
    // refuses scrolling, which is known only once a host is set.
    m_container = YContainer::HelpGroup(this, YString::FromLiteral("fillcontainer"));
    m_pageLayout->AddControl(m_container);
    m_reports = std::make_shared<YParameterReports>();
}

YPluginParameters::~YPluginParameters()
{
    YRunGuarded("YPluginParameters::~YPluginParameters", [this] { Clear(); });
    // Clear returns early without a host and may be cut short by an exception, so the detaching is
    // repeated here. The comparison matters because the reports may by now serve another panel of
    // the same host.
    if (m_reports->GetPanel() == this)
        m_reports->SetPanel(nullptr);
}

bool YPluginParameters::RefusesScrolling() const noexcept
{
    return m_host != nullptr && m_host->parameterBlock != nullptr &&
           (m_host->parameterBlock->flags0 & YPluginParameterBlock::PanelUsesFillContainer) != 0;
}

// The answer depends on m_host through RefusesScrolling, so the page must be asked for while the
// host it was built for is still set.
YControl* YPluginParameters::GetControlPage() const noexcept
{
    if (m_scrollable && !RefusesScrolling())
        return m_scroller->content;
    return m_container;
}

// Keeps the list in ascending key order, which FindEntry's binary search relies on, and returns
// the position taken. Inserting 33 between 1 and 65 returns 1; an equal key goes in front of the
// one already there.
int32_t YPluginParameters::InsertSorted(Table& list, const Entry& entry)
{
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key >= entry.key; });
    const size_t position = static_cast<size_t>(at - list.begin());
    // Grows to powers of two: a fifth entry in a list with capacity 4 reserves 8.
    if (list.size() + 1 > list.capacity())
        list.reserve(std::bit_ceil(list.size() + 1));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), entry);
    return static_cast<int32_t>(position);
}

void YPluginParameters::AddControlEntry(int32_t index, YControl* control)
{
    // A record's control keeps no window state: at the next opening it would put an earlier
    // run's value over the host project's.
    if (control != nullptr)
        control->Flags().SetEnableSaveState(false);
    // The index picks one of 32 short lists, and lookups must use the same number: index 37 lies
    // in list 5, together with 5 and 69.
    InsertSorted(m_controlTable[Slot(index, 32)], Entry{index, control});
}

void YPluginParameters::AddGroupEntry(int32_t index, YCaptionButton* button)
{
    InsertSorted(m_groupTable[Slot(index, 8)], Entry{index, button});
}

void YPluginParameters::AddEnableLink(YControl* group, int8_t* state)
{
    m_enableLinks.push_back(EnableLink{group, state});
}

YControl* YPluginParameters::FindControl(int32_t index) const
{
    const Entry* entry = FindEntry(m_controlTable[Slot(index, 32)], index);
    return entry != nullptr ? static_cast<YControl*>(entry->object) : nullptr;
}

YCaptionButton* YPluginParameters::FindGroupButton(int32_t index) const
{
    const Entry* entry = FindEntry(m_groupTable[Slot(index, 8)], index);
    return entry != nullptr ? static_cast<YCaptionButton*>(entry->object) : nullptr;
}

// Numbers the block's own records first and the dynamic ones after them: with 10 own records,
// index 12 is dynamicRecords[2]. Null comes back without a host or block, for a negative index and
// past the end; Clear uses that null to end its loop.
YPluginParameterRecord* YPluginParameters::GetRecord(int32_t index) const noexcept
{
    if (m_host == nullptr || m_host->parameterBlock == nullptr || index < 0)
        return nullptr;
    const YPluginParameterBlock& block = *m_host->parameterBlock;
    if (index < block.recordCount)
        return &block.records[index];
    if ((block.flags0 & YPluginParameterBlock::HasDynamicPart) != 0 &&
        index - block.recordCount < block.dynamicRecords.Count())
        return block.dynamicRecords[index - block.recordCount];
    return nullptr;
}

// Puts this panel behind the host's report entry, using the one already there or making one. False
// means there was neither an entry with the panel tag nor a free slot, and nothing has changed.
bool YPluginParameters::AttachReports(YPluginHost& host)
{
    int32_t tagged = -1;
    int32_t free = -1;
    // A free slot does not end the search, since the tag may lie beyond it and a second entry with
    // the same key must not arise.
    for (int32_t step = 0; step < YPluginHost::SlotCount && tagged < 0; ++step)
    {
        const int32_t slot = ProbedSlot(step);
        const int32_t key = LoadKey(host.slots[slot]);
        if (key == static_cast<int32_t>(PanelTag))
            tagged = slot;
        else if (key == -1 && free < 0)
            free = slot;
    }
    if (tagged >= 0)
    {
        // Another panel of this host left its reports there: they are shared, since the
        // effect's thread may still be on its way to them.
        if (YParameterReportsHolder* holder = HolderOf(host.slots[tagged]))
        {
            m_reports = holder->reports;
            m_reports->SetPanel(this);
            // Empties the mailbox: Rebuild attaches before it runs the builder, so reports of
            // earlier changes have no control left to refresh.
            m_reports->mailbox.Take([] {}, [](int32_t) {});
            return true;
        }
        // An entry with the tag but without a reports holder is overwritten in place.
        free = tagged;
    }
    if (free < 0)
        return false;
    YPluginHost::Slot& slot = host.slots[free];
    // The key is set to free first, so that a probing thread passes the slot by while its value is
    // replaced.
    std::atomic_ref<int32_t>(slot.key).store(-1, std::memory_order_release);
    slot.value.Release();
    slot.value.type = YPluginRequestEntry::OwnedObject;
    slot.value.value =
        reinterpret_cast<uint64_t>(static_cast<YObject*>(new YParameterReportsHolder(m_reports)));
    // Published last: the release store makes the finished type and value visible to a thread that
    // reads the tag through LoadKey.
    std::atomic_ref<int32_t>(slot.key).store(static_cast<int32_t>(PanelTag),
                                             std::memory_order_release);
    m_reports->SetPanel(this);
    m_reports->mailbox.Take([] {}, [](int32_t) {});
    return true;
}

// Finds the reports through the host alone, so the static handlers need no panel. The pointer is
// borrowed from the host's entry, which stays when a panel detaches. A free slot does not end the
// probe, as in AttachReports.
YParameterReports* YPluginParameters::FindReports(YPluginHost* host) noexcept
{
    if (host == nullptr)
        return nullptr;
    for (int32_t step = 0; step < YPluginHost::SlotCount; ++step)
    {
        YPluginHost::Slot& slot = host->slots[ProbedSlot(step)];
        if (LoadKey(slot) != static_cast<int32_t>(PanelTag))
            continue;
        YParameterReportsHolder* holder = HolderOf(slot);
        return holder != nullptr ? holder->reports.get() : nullptr;
    }
    return nullptr;
}

// May run on the effect's thread, so it touches no control and only leaves a note in the mailbox;
// -1 stands for all parameters.
void YPluginParameters::OnHostAllParametersChanged(YPluginHost* host, int64_t, YPluginRequestBlock*)
{
    if (YParameterReports* reports = FindReports(host))
        reports->mailbox.Report(-1);
}

void YPluginParameters::OnHostParameterChanged(YPluginHost* host, int64_t index,
                                               YPluginRequestBlock*)
{
    if (YParameterReports* reports = FindReports(host))
        reports->mailbox.Report(static_cast<int32_t>(index));
}

namespace
{
// Holds painting of a window for a scope: its live flag cleared, put back on every path.
class PaintingHeld
{
public:
    // Holds may nest: ShowPages makes one within Rebuild's. The inner one finds the flag already
    // cleared and puts back false, and only the outer one restores the window's real state. A null
    // root makes it do nothing.
    explicit PaintingHeld(YControl* root)
        : m_root(root), m_live(root != nullptr && root->Flags().WindowLive())
    {
        if (m_root != nullptr)
            m_root->Flags().SetWindowLive(false);
    }
    ~PaintingHeld()
    {
        if (m_root != nullptr)
            m_root->Flags().SetWindowLive(m_live);
    }
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;

private:
    YControl* m_root;
    bool m_live;
};
} // namespace

// Switches the panel to another host, or to none with null. The current host returns at once, so
// building it anew takes a call with null in between. A nested panel neither attaches reports nor
// sets handlers; it is refreshed through the chain of the panel that owns it.
void YPluginParameters::Rebuild(YPluginHost* host, bool nested)
{
    if (host == m_host)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    const bool focusInside = Clear();
    {
        PaintingHeld held(GetRoot());
        m_nested = nested;
        if (host != nullptr && !nested && !AttachReports(*host))
        {
            if (!m_attachFailureLogged)
                YDebugLog(YString::FromLiteral(
                    "YPluginParameters::Rebuild: the host's attachment table is full; the "
                    "panel stays detached"));
            m_attachFailureLogged = true;
            // The panel goes on as if given no host. As m_host stays null, a later call with the
            // same host tries again, while the message is logged only once.
            host = nullptr;
        }
        // Set before the builder runs, since GetRecord and GetControlPage answer from it.
        m_host = host;
        if (m_host != nullptr)
        {
            std::vector<YPluginParameterRecord*> records;
            if (const YPluginParameterBlock* block = m_host->parameterBlock)
            {
                for (int32_t i = 0; i < block->recordCount; ++i)
                    records.push_back(&block->records[i]);
                if ((block->flags0 & YPluginParameterBlock::HasDynamicPart) != 0)
                    for (YPluginParameterRecord* record : block->dynamicRecords)
                        records.push_back(record);
            }
            if (Builder builder = g_builder.load())
                builder(*this, records, m_host->parameterBlock, nested);
            if (!nested)
            {
                // Handlers 2 and 3 are the ones Clear takes back.
                m_host->SetHandler(2, &YPluginParameters::OnHostAllParametersChanged);
                m_host->SetHandler(3, &YPluginParameters::OnHostParameterChanged);
                // Kept in a member because Clear passes the same places to DestroyEditorContents.
                m_editorPlace[0] = GetControlPage();
                m_editorPlace[1] = this;
                m_host->CreateEditorContents(m_editorPlace);
            }
        }
        if (YControl* root = GetRoot())
            root->UpdateTabOrder();
        // The control that had the focus was deleted by Clear, so the focus moves to the neighbour
        // found from the new page, unless that is the page itself.
        if (focusInside)
        {
            YControl* page = GetControlPage();
            YTreeLocker pageLock(page, YERWLock::Write);
            YControl* previous = page->GetPreviousFocusable();
            if (previous != nullptr && previous != page)
                previous->SetFocus();
        }
        ShowPages();
    }
    // Comes after the hold has ended, as the window's live flag is cleared until then.
    UpdateDisplay();
}

void YPluginParameters::ShowPages()
{
    PaintingHeld held(GetRoot());
    // The same choice as in GetControlPage, but naming the scroller itself: the layout holds the
    // scroller and the container, not the scroller's content.
    YControl* page = m_scrollable && !RefusesScrolling() ? static_cast<YControl*>(m_scroller)
                                                         : static_cast<YControl*>(m_container);
    for (YControl* control : m_pageLayout->GetControls())
        control->SetVisible(control == page);
    if (page == m_scroller)
    {
        UpdateDisplay();
        m_scroller->Actualise();
    }
    else
        m_container->UpdateMinimalSizes();
}

// Returns whether the focus was in the deleted contents, so that Rebuild can place it anew.
// Without a host it still drops the advanced panel and the tables, then returns false.
bool YPluginParameters::Clear()
{
    YTreeLocker lock(this, YERWLock::Write);
    DeleteAdvancedPanel();
    // The enable list names group controls deleted below: a layout pass before the next
    // build must not reach them.
    ClearTables();
    m_standardPage = nullptr;
    m_parametersContainer = nullptr;
    m_userContainer = nullptr;
    m_rightContainer = nullptr;
    if (m_host == nullptr)
        return false;
    // The records name this view's controls until they are deleted below.
    for (int32_t i = 0;; ++i)
    {
        YPluginParameterRecord* record = GetRecord(i);
        if (record == nullptr)
            break;
        record->SetViewControl(m_nested, nullptr);
    }
    bool focus = false;
    if (!m_nested)
    {
        // The reports stay with the host, which the effect's thread may be reaching now;
        // they hand nothing to this panel any more.
        if (m_reports->GetPanel() == this)
        {
            m_reports->SetPanel(nullptr);
            m_host->SetHandler(2, nullptr);
            m_host->SetHandler(3, nullptr);
        }
        m_host->DestroyEditorContents(m_editorPlace);
    }
    focus = GetControlPage()->DeleteContents(0);
    // Deleting the contents takes the page out of the tab ring without closing it.
    if (YControl* root = GetRoot())
        root->UpdateTabOrder();
    // Cleared only now: GetRecord, GetControlPage and the calls on the host above all need it.
    m_host = nullptr;
    return focus;
}

// Deletes the window if there is one and the bare panel otherwise, never both. The created flag is
// reset so that the next window is created on its first click.
void YPluginParameters::DeleteAdvancedPanel()
{
    // The chain is owned: deleted here once, the pointers left null for the destructor.
    if (m_advancedWindow != nullptr)
        delete m_advancedWindow;
    else
        delete m_advancedPanel;
    m_advancedWindow = nullptr;
    m_advancedPanel = nullptr;
    m_advancedWindowCreated = false;
}

// Swapping with an empty temporary also frees the memory, which clear() would keep.
void YPluginParameters::ClearTables()
{
    for (Table& list : m_controlTable)
        Table().swap(list);
    for (Table& list : m_groupTable)
        Table().swap(list);
    std::vector<EnableLink>().swap(m_enableLinks);
}

// --- Reactions

void YPluginParameters::PostParameterChange(YObject* control, int32_t index)
{
    YOnPluginParameterChangeParams params;
    params.sender = this;
    params.control = control;
    params.parameter = index;
    onPluginParameterChange.Post(&YEventProcessor::GetGlobal(), params);
    if (YWindows::GetGlobal() != nullptr)
        YWindows::SetEventsPending();
}

// The parameter tag on the sender tells which record changed; a sender without it is ignored. The
// record is brought up to date before the request goes out, so the host finds the new value there.
// Without a host the event is still posted.
void YPluginParameters::OnControlChanged(const YOnNotifyParams& params)
{
    auto* sender = dynamic_cast<YControl*>(params.sender);
    int64_t value = 0;
    if (sender == nullptr || !sender->GetAttachments().FindValue(ParameterTag, value))
        return;
    const auto index = static_cast<int32_t>(value);
    if (m_host != nullptr)
    {
        YPluginParameterRecord* record = GetRecord(index);
        if (record != nullptr && record->GetType() == YPluginParameterType::Text)
        {
            if (auto* edit = dynamic_cast<YEdit*>(sender))
                record->text = edit->GetText();
        }
        YPluginHost::SendRequest4(m_host, index);
        // A record of both views: the other view's control shows the new value too.
        if (record != nullptr)
        {
            // A record remembers one control for the main view and one for the nested view;
            // !m_nested picks the one this panel did not make.
            auto* other = dynamic_cast<YControl*>(record->GetViewControl(!m_nested));
            if (other != nullptr && other != sender)
                other->Actualise();
        }
    }
    PostParameterChange(sender, index);
    OnParameterChanged(index);
}

// Takes the new state from the record and not from the button, so the record's byte must be
// written before this is called, as OnGroupEnableToggled does.
void YPluginParameters::OnEnableButtonClicked(const YCaptionButtonClickParams& params)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_host == nullptr || params.button == nullptr)
        return;
    int64_t value = 0;
    if (!params.button->attachments.FindValue(ParameterTag, value))
        return;
    const auto index = static_cast<int32_t>(value);
    auto* group = dynamic_cast<YControl*>(params.button->attachments.Find(GroupTag));
    YPluginParameterRecord* record = GetRecord(index);
    const int8_t* state = record != nullptr ? StateOf(*record) : nullptr;
    if (group != nullptr && state != nullptr)
    {
        group->Flags().SetEnablesChildren(LoadByte(state));
        group->UpdateDisplay();
    }
    YPluginHost::SendRequest4(m_host, index);
    OnParameterChanged(index);
    PostParameterChange(params.sender, index);
}

void YPluginParameters::OnGroupEnableToggled(const YCaptionButtonClickParams& params)
{
    int64_t value = 0;
    if (params.button == nullptr || !params.button->attachments.FindValue(ParameterTag, value))
        return;
    if (YPluginParameterRecord* record = GetRecord(static_cast<int32_t>(value)))
    {
        // Written first, because OnEnableButtonClicked reads this byte back to enable the group's
        // controls.
        if (int8_t* state = StateOf(*record))
            StoreByte(state, params.button->State());
    }
    OnEnableButtonClicked(params);
}

void YPluginParameters::OnParameterCaptionButton(const YCaptionButtonClickParams& params)
{
    int64_t value = 0;
    if (params.button == nullptr || !params.button->attachments.FindValue(ParameterTag, value))
        return;
    const auto index = static_cast<int32_t>(value);
    if (m_host != nullptr)
    {
        YPluginParameterRecord* record = GetRecord(index);
        // Stored before the request below, so the host sees the new state when it is told of the
        // change.
        if (record != nullptr && record->GetType() == YPluginParameterType::OnOff)
            StoreByte(&record->onOff.value, params.button->State());
        YPluginHost::SendRequest4(m_host, index);
    }
    OnParameterChanged(index);
    PostParameterChange(params.sender, index);
}

void YPluginParameters::OnCommandClicked(const YOnClickParams& params)
{
    // Copied out under the read lock and called after the scope has released it, so the command
    // does not run with the control tree locked. Records of type Unhandled are the ones whose
    // command is used.
    void (*command)(int32_t) = nullptr;
    int32_t index = -1;
    {
        YTreeLocker lock(this, YERWLock::Read);
        auto* sender = dynamic_cast<YControl*>(params.sender);
        int64_t value = 0;
        if (sender == nullptr || !sender->GetAttachments().FindValue(ParameterTag, value))
            return;
        index = static_cast<int32_t>(value);
        YPluginParameterRecord* record = GetRecord(index);
        if (record == nullptr || record->GetType() != YPluginParameterType::Unhandled)
            return;
        command = record->command.command;
    }
    if (command != nullptr)
        command(index);
}

void YPluginParameters::OnAdvancedClicked(const YOnClickParams&)
{
    if (m_advancedWindow == nullptr)
        return;
    // The window is created on the first click, after its page has been laid out; later clicks
    // only show it.
    if (!m_advancedWindowCreated)
    {
        YControl* page = m_advancedPanel->GetControlPage();
        page->Relayout();
        m_advancedWindow->CreateWindow(this, m_advancedWindow->GetCaption(), 0, YPoint{0, 0},
                                       YSize{1, 1});
        m_advancedWindow->SetCaptionType(YCaptionTypeNormal);
        m_advancedWindow->RefreshWindow();
        m_advancedWindowCreated = true;
    }
    m_advancedWindow->ShowWindow();
}

YString YPluginParameters::GetDynamicName(const YPluginParameterRecord& record)
{
    if (YPluginParameterRecord::NameFunction function = record.GetNameFunction())
        return function(record);
    return record.name;
}

// Visits this panel and each advanced panel behind it, as a parameter may have a control in more
// than one. A negative index redraws the whole standard page, if one was built, and skips
// OnParameterChanged.
void YPluginParameters::OnParameterChangedEvent(int32_t index)
{
    for (YPluginParameters* panel = this; panel != nullptr; panel = panel->m_advancedPanel)
    {
        if (index < 0)
        {
            YTreeLocker lock(panel, YERWLock::Write);
            if (panel->m_standardPage != nullptr)
                panel->m_standardPage->UpdateDisplay();
        }
        else
        {
            panel->RefreshParameterControl(index);
            panel->OnParameterChanged(index);
        }
    }
}

// Looks for a control first and then for a group's caption button; an index with neither changes
// nothing. The button only has its state set from the record's byte, so the panel is invalidated
// to show it.
void YPluginParameters::RefreshParameterControl(int32_t index)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (YControl* control = FindControl(index))
        control->Actualise();
    else if (YCaptionButton* button = FindGroupButton(index))
    {
        if (YPluginParameterRecord* record = GetRecord(index))
        {
            if (const int8_t* state = StateOf(*record))
                button->State() = LoadByte(state);
        }
        Invalidate();
    }
}

// Takes the state bytes over again at each pass, so groups follow a byte the effect has changed
// without a report. The links must name living controls, which is why Clear empties them before
// deleting any.
void YPluginParameters::UpdateVisibleRect()
{
    YPanel::UpdateVisibleRect();
    for (const EnableLink& link : m_enableLinks)
    {
        if (link.group != nullptr && link.state != nullptr)
            link.group->Flags().SetEnablesChildren(LoadByte(link.state));
    }
}

void YPluginParameters::UpdateEnabledStates()
{
    for (YPluginParameters* panel = this; panel != nullptr; panel = panel->m_advancedPanel)
    {
        YTreeLocker lock(panel, YERWLock::Write);
        // Ends the whole walk, not just this panel's turn.
        if (panel->m_host == nullptr)
            return;
        if (panel->m_scrollable && !panel->RefusesScrolling())
            panel->m_scroller->Actualise();
        for (const EnableLink& link : panel->m_enableLinks)
        {
            if (link.group != nullptr && link.state != nullptr)
                link.group->Flags().SetEnablesChildren(LoadByte(link.state));
        }
        const YPluginParameterBlock* block = panel->m_host->parameterBlock;
        // Counts by the same rule as GetRecord, so each index below has a record and needs no null
        // test: 10 own and 3 dynamic records give 0 to 12, or 0 to 9 when the dynamic flag is off.
        const int32_t count =
            block == nullptr
                ? 0
                : block->recordCount + ((block->flags0 & YPluginParameterBlock::HasDynamicPart) != 0
                                            ? block->dynamicRecords.Count()
                                            : 0);
        for (int32_t i = 0; i < count; ++i)
        {
            const YPluginParameterRecord* record = panel->GetRecord(i);
            const bool enabled = record->HasFlag(YPluginParameterRecord::EditorEnabled);
            if (YControl* control = panel->FindControl(i))
            {
                YTreeLocker controlLock(control, YERWLock::Write);
                control->Enable(enabled);
            }
            else if (YCaptionButton* button = panel->FindGroupButton(i))
            {
                // Changes the Enabled bit alone and leaves the button's other flags as they are.
                button->flags = enabled ? button->flags | YCaptionButton::Enabled
                                        : button->flags & ~YCaptionButton::Enabled;
            }
        }
    }
}

// Does nothing itself. The reactions above call it with the parameter's index, for a user's change
// and for a single report alike, but not for a report of all parameters.
void YPluginParameters::OnParameterChanged(int32_t)
{
}
