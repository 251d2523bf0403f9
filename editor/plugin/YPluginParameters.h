#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/YAttachmentTable.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YParameterMailbox.h"
#include "gui/windowsystem/YControlInvalidator.h"

class YCaptionButton;
struct YCaptionButtonClickParams;
class YLayoutSwitch;
class YPluginHost;
struct YPluginParameterBlock;
struct YPluginParameterRecord;
struct YPluginRequestBlock;
class YPluginParameters;
class YScroller;
class YWindow;

// Where the effect's change reports for one panel arrive: the host keeps a reference in its
// attachment table and the panel another, so a report from the effect's thread never reaches
// a destroyed panel. The reports only set bits; each pass of the invalidator thread posts one
// refresh while bits are set, and the refresh hands them to the panel on the GUI thread, or
// drops them while no panel is attached.
class YParameterReports : public YEventTarget, public YInvalidatorPassClient
{
public:
    YParameterReports();
    ~YParameterReports() override;

    YParameterMailbox mailbox;

    // GUI thread.
    void SetPanel(YPluginParameters* panel) noexcept;
    YPluginParameters* GetPanel() const noexcept { return m_panel.load(std::memory_order_acquire); }
    // The invalidator thread's side: posts the refresh.
    void ProcessPass() override;
    // The posted refresh.
    void OnRefresh(const YOnNotifyParams& params);

private:
    std::atomic<YPluginParameters*> m_panel{nullptr};
    YEvent<YOnNotifyParams> m_event;
};

// The panel that shows a plug-in host's parameters as controls and keeps both in step:
// Rebuild attaches it to a host and lets the builder fill its control page, the user's
// changes go to the effect, and the effect's reports bring the controls up to date.
class YPluginParameters : public YPanel
{
public:
    // The tags: a parameter index on a control or caption button, the group control on a
    // group's enable button, and the panel's entry in its host's attachment table.
    static constexpr uint32_t ParameterTag = YAttachmentTag("PPIT");
    static constexpr uint32_t GroupTag = YAttachmentTag("PAIT");
    static constexpr uint32_t PanelTag = YAttachmentTag("EdPt");

    // One entry of the control and group tables.
    struct Entry
    {
        int32_t key;
        YObject* object;
    };
    using Table = std::vector<Entry>;

    // Fills the control page of a panel being attached: the host's records in their order,
    // the host's parameter description (null without one) and whether the panel is nested.
    using Builder = void (*)(YPluginParameters& panel,
                             const std::vector<YPluginParameterRecord*>& records,
                             const YPluginParameterBlock* description, bool nested);
    // The builder in force; null puts back BuildFromDescription.
    static void SetBuilder(Builder builder) noexcept;
    // The standard builder: BuildControls in the editor mode the description points to.
    static void BuildFromDescription(YPluginParameters& panel,
                                     const std::vector<YPluginParameterRecord*>& records,
                                     const YPluginParameterBlock* description, bool nested);
    // Arranges the containers and makes the controls of the records for the layout (0
    // sliders, 1 knobs, 2 buttons) in the main or the advanced view; empties the list.
    static void BuildControls(YPluginParameters& panel,
                              std::vector<YPluginParameterRecord*>& records, int32_t layout,
                              bool advanced);
    // Moves each record once by its shift for the layout, clamped to the list.
    static void ReorderByShifts(std::vector<YPluginParameterRecord*>& records, int32_t layout);
    // The name a record shows now: its name function's answer, else its name.
    static YString GetDynamicName(const YPluginParameterRecord& record);

    YPluginParameters(YControl* parent, const YString& name, bool framed, bool scrollable);
    ~YPluginParameters() override;

    // Attaches the panel to the host (null detaches it) and builds its controls; nothing
    // when it shows that host already.
    void Rebuild(YPluginHost* host, bool nested);
    // Detaches the panel and deletes its controls; whether the focus was among them.
    bool Clear();
    // Inserts the entry before the first one whose key is not smaller; its position.
    static int32_t InsertSorted(Table& list, const Entry& entry);

    YPluginHost* GetHost() const noexcept { return m_host; }
    bool IsNested() const noexcept { return m_nested; }
    // The page the parameter controls go to.
    YControl* GetControlPage() const noexcept;
    YScroller* GetScroller() const noexcept { return m_scroller; }
    YContainer* GetContainer() const noexcept { return m_container; }
    // What the last build arranged (null where it made none).
    YControl* GetParametersContainer() const noexcept { return m_parametersContainer; }
    YControl* GetUserContainer() const noexcept { return m_userContainer; }
    YControl* GetRightContainer() const noexcept { return m_rightContainer; }
    // Builder options: every group collapsible; one "standard" container docked left.
    void SetCollapsibleGroups(bool on) noexcept { m_collapsibleGroups = on; }
    void SetSingleStandardContainer(bool on) noexcept { m_singleStandardContainer = on; }

    // --- What the builder records
    void AddControlEntry(int32_t index, YControl* control);
    void AddGroupEntry(int32_t index, YCaptionButton* button);
    void AddEnableLink(YControl* group, int8_t* state);
    void SetStandardPage(YControl* page) noexcept { m_standardPage = page; }
    YControl* GetStandardPage() const noexcept { return m_standardPage; }
    // The nested panel, owned from now on.
    void SetAdvancedPanel(YPluginParameters* panel) noexcept { m_advancedPanel = panel; }
    YPluginParameters* GetAdvancedPanel() const noexcept { return m_advancedPanel; }
    // The window of the advanced view the builder made (it holds the nested panel), or null.
    YWindow* GetAdvancedWindow() const noexcept { return m_advancedWindow; }
    // The entry of the index, or null.
    YControl* FindControl(int32_t index) const;
    YCaptionButton* FindGroupButton(int32_t index) const;
    // The host's record of the index, or null.
    YPluginParameterRecord* GetRecord(int32_t index) const noexcept;

    // --- Reactions
    // The change of a parameter control (the sender): the effect hears of it first.
    void OnControlChanged(const YOnNotifyParams& params);
    // A group's enable button: the group's children follow the parameter's state.
    void OnEnableButtonClicked(const YCaptionButtonClickParams& params);
    // A group's enable button was toggled: the group's flag takes the button's state.
    void OnGroupEnableToggled(const YCaptionButtonClickParams& params);
    // A caption toggle standing for an on/off parameter: the value takes the button's
    // state, then the effect hears of it, then the hook, then the change is posted.
    void OnParameterCaptionButton(const YCaptionButtonClickParams& params);
    // A command button: the record's command with the index; nothing without one.
    void OnCommandClicked(const YOnClickParams& params);
    // "AdvancedButton": shows the advanced window.
    void OnAdvancedClicked(const YOnClickParams& params);
    // One parameter (a negative index: all) was reported changed.
    void OnParameterChangedEvent(int32_t index);
    void RefreshParameterControl(int32_t index);
    // Every control's enabled state from its parameter.
    void UpdateEnabledStates();
    // The groups' children-enabled flags follow their enable switches, which automation may
    // change behind the panel, each time the visible areas are computed.
    void UpdateVisibleRect() override;
    // After a parameter changed here or in the effect; nothing here.
    virtual void OnParameterChanged(int32_t index);

    // The host's request handlers for the effect's reports, any thread: they only reach
    // the panel's reports.
    static void OnHostAllParametersChanged(YPluginHost* host, int64_t argument,
                                           YPluginRequestBlock* block);
    static void OnHostParameterChanged(YPluginHost* host, int64_t index,
                                       YPluginRequestBlock* block);
    // The reports the host's entry leads to, or null.
    static YParameterReports* FindReports(YPluginHost* host) noexcept;

    // Posted after a parameter changed through the panel.
    YEvent<YOnPluginParameterChangeParams> onPluginParameterChange;

private:
    bool RefusesScrolling() const noexcept;
    // Enters the panel's reports in the host's table; false when every entry holds another
    // tag.
    bool AttachReports(YPluginHost& host);
    void PostParameterChange(YObject* control, int32_t index);
    void ShowPages();
    void DeleteAdvancedPanel();
    // Empties the control and group tables and the enable list.
    void ClearTables();

    YPluginHost* m_host = nullptr;
    YScroller* m_scroller = nullptr;
    YContainer* m_container = nullptr;
    YLayoutSwitch* m_pageLayout = nullptr;
    YPluginParameters* m_advancedPanel = nullptr;
    YWindow* m_advancedWindow = nullptr;
    bool m_advancedWindowCreated = false;
    YControl* m_standardPage = nullptr;
    YControl* m_parametersContainer = nullptr;
    YControl* m_userContainer = nullptr;
    YControl* m_rightContainer = nullptr;
    bool m_collapsibleGroups = false;
    bool m_singleStandardContainer = false;
    // Where the effect builds its own editor contents: the control page and the panel.
    YControl* m_editorPlace[2] = {};
    bool m_scrollable;
    bool m_nested = false;
    bool m_attachFailureLogged = false;
    Table m_controlTable[32];
    Table m_groupTable[8];
    struct EnableLink
    {
        YControl* group;
        int8_t* state;
    };
    std::vector<EnableLink> m_enableLinks;
    std::shared_ptr<YParameterReports> m_reports;
};
