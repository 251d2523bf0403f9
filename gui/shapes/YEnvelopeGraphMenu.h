#pragma once

#include <cstdint>
#include <memory>

#include "dsp/envelope/YEnvelope.h"
#include "foundation/YEventParams.h"
#include "foundation/YList.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/menus/YWindowMenu.h"

class YButton;
class YButtonWithInfo;
class YCheckBox;
class YCheckBoxWithInfo;
class YEnvelopeGraph;
class YGraphEditor;
class YLayoutBottom;
class YSelector;

// The context menu of an envelope graph: a popup window with the properties of the
// listed points (their segment type with its icon, lock, smoothing switches), the
// envelope's drawing and snapping switches with their grid units, and the point commands.
// Every control acts on the envelope at once; "Insert point" and "Clear points" close the
// window and are carried out once it closed.
class YEnvelopeGraphMenu : public YWindowMenu
{
public:
    static constexpr int32_t InsertResult = 10;
    static constexpr int32_t ClearResult = 12;
    static constexpr int32_t IconSize = 48;

    // The listed points (in envelope order) belong to the caller and outlive the menu.
    YEnvelopeGraphMenu(YGraphEditor* editor, YEnvelopeGraph* graph, YPoint mouse,
                       YList<YEnvelope::Point*>* points, bool offerInsert);
    // The menu keeps the listed points.
    YEnvelopeGraphMenu(YGraphEditor* editor, YEnvelopeGraph* graph, YPoint mouse,
                       YList<YEnvelope::Point*>&& points, bool offerInsert);
    ~YEnvelopeGraphMenu() override;

    // Shows the menu modally at the mouse cursor and returns at once; its result is carried
    // out once it closed (while the editor is there).
    void ExecuteMenu();
    // The same for a menu made for this one showing, which goes afterwards (or with the
    // editor).
    static void ExecuteMenuOnce(std::unique_ptr<YEnvelopeGraphMenu> menu);
    // Posts the graph's OnChange (the graph as sender) and OnChange2 (the menu as sender),
    // then repaints the editor.
    void PostChange() override;

    void OnGlobalChange(const YOnNotifyParams&);
    void OnLockChange(const YOnNotifyParams&);
    void OnUnitsMenu(const YOnClickParams& click);
    void OnStepSequencer(const YOnClickParams&);
    void OnDistribute(const YOnClickParams&);
    void OnRandomize(const YOnClickParams&);
    void OnCurvatureChange(const YOnNotifyParams&);
    void OnClearCurvature(const YOnClickParams&);
    void OnLockSidesChange(const YOnNotifyParams&);
    void OnProportionalChange(const YOnNotifyParams&);
    void OnSmoothnessCheckChange(const YOnNotifyParams&);
    void OnClearSmoothing(const YOnClickParams&);

    // Paints the icon of a segment type (0 to 11) in the colour: transparent but for the
    // curve's pen path (and a dot for the shaping types).
    static void PaintTypeIcon(YBitmap& icon, int32_t type, const YColor& colour);
    static const char* const TypeNames[YEnvelope::PointTypeCount];

    YGraphEditor* GetEditor() const noexcept { return m_editor; }
    YEnvelopeGraph* GetGraph() const noexcept { return m_graph; }
    YEnvelope* GetEnvelope() const noexcept { return m_envelope; }
    const YList<YEnvelope::Point*>& GetPoints() const noexcept { return *m_points; }

    // The controls; null for those not built.
    YCheckBoxWithInfo* drawingModeBox = nullptr;
    YCheckBoxWithInfo* snapXBox = nullptr;
    YCheckBoxWithInfo* snapYBox = nullptr;
    YButton* unitsXButton = nullptr;
    YButton* unitsYButton = nullptr;
    YCheckBoxWithInfo* lockedBox = nullptr;
    YCheckBoxWithInfo* proportionalBox = nullptr;
    YCheckBoxWithInfo* lockSidesBox = nullptr;
    YCheckBoxWithInfo* fasterSmoothnessBox = nullptr;
    YSelector* typeSelector = nullptr;
    YButtonWithInfo* insertButton = nullptr;
    YButtonWithInfo* stepSequencerButton = nullptr;
    YButtonWithInfo* distributeButton = nullptr;
    YButtonWithInfo* randomizeButton = nullptr;
    YButtonWithInfo* clearButton = nullptr;
    YButtonWithInfo* clearCurvatureButton = nullptr;
    YButtonWithInfo* clearSmoothingButton = nullptr;
    YLayoutBottom* bottomLayout = nullptr;
    YButton* okButton = nullptr;
    YBitmap icons[YEnvelope::PointTypeCount];

private:
    void Build(bool offerInsert);
    void BuildCommands();
    void BuildPanels();
    // Drops the listed points that are no longer in the envelope (another change may have
    // deleted them while the menu was open); the caller holds the synchronizer.
    void DropVanishedPoints();
    // Applies the change to every listed point still in the envelope under the
    // synchronizer, then posts; inside the guard of the handler's name.
    template <typename Change> void ChangePoints(const char* where, Change change);
    // Sets or clears the flag bit on every listed point as the box says.
    void SetFlagOfPoints(const char* where, uint8_t flag, const YCheckBox* box);
    void ClearPoints();
    // Moves the menu to the mouse cursor; the continuation that carries out its result.
    YModalContinuation PrepareExecution();

    YGraphEditor* m_editor;
    YEnvelopeGraph* m_graph;
    YEnvelope* m_envelope;
    YList<YEnvelope::Point*> m_keptPoints;
    YList<YEnvelope::Point*>* m_points;
    YPoint m_mouse;
    int32_t m_lockedCount = 0;
    std::unique_ptr<YContentImage> m_iconImages[YEnvelope::PointTypeCount];
};
