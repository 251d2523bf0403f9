/*
 * Shows a popup window over a graph editor that edits a chosen set of envelope points and the
 * envelope's own switches. The constructors build the controls; the handlers then write straight
 * to the envelope, so closing the window applies nothing further except insert and clear, which
 * run from the modal continuation. Handlers that edit points share one path: take the graph's
 * synchronizer, forget listed points the envelope has lost, change the rest, release the lock,
 * then post the change events and redraw the editor. The list of points is either the caller's or
 * one the menu keeps itself. Small icons for the segment types are painted here too.
 */
#include "gui/shapes/YEnvelopeGraphMenu.h"

#include <algorithm>
#include <cmath>

#include "dsp/YProcessRandomStates.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YSelector.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/menus/YMenu.h"
#include "gui/shapes/YEnvelopeGraph.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"

namespace
{
using Point = YEnvelope::Point;

constexpr int32_t IconPencil = 32;
constexpr int32_t IconProcess = 38;
constexpr int32_t IconDelete = 5;
// The units popup marks the entry in force with the first of these two and the other entries with
// the second.
constexpr int32_t IconCheckOn = 48;
constexpr int32_t IconCheckOff = 47;

YString T(const char* text)
{
    return YTranslate(YString::FromAnsi(text));
}

YCheckBoxWithInfo* Box(YControl* parent, const char* name, const char* caption, const char* help,
                       bool checked)
{
    return new YCheckBoxWithInfo(parent, YString::FromAnsi(name), T(caption), T(help),
                                 YValueHolder<int8_t>(int8_t(checked ? 1 : 0)));
}

YButtonWithInfo* Command(YControl* parent, const char* name, const char* caption, const char* help,
                         int32_t icon)
{
    return new YButtonWithInfo(parent, YString::FromAnsi(name), T(caption), T(help), icon);
}

// A null box counts as unchecked, so a caller for which "not built" differs from "off" has to test
// the pointer itself.
bool IsChecked(const YCheckBox* box)
{
    return box != nullptr && box->GetState() != 0;
}

// The y of a segment of the type's kind from (0, 0) to (1, 1), as the envelope computes it.
double SegmentValue(int32_t type, double curvatureX, double curvatureY, double x)
{
    // A throwaway envelope of two points is enough, because the type and curvature set on the
    // first point shape the segment up to the second. Going through GetValueAt keeps the icon in
    // step with the real curve.
    YEnvelope envelope;
    Point* a = new Point(0, 0);
    a->Type = type;
    a->CurvatureX = curvatureX;
    a->CurvatureY = curvatureY;
    a->Flags = 0;
    envelope.Points.Add(a);
    envelope.Points.Add(new Point(1, 1));
    return envelope.GetValueAt(x);
}

// Takes x from 0 to 1 and gives the height of the icon's curve, where 0 is the bottom of the plot
// and 1 the top. Stairs and Pulses fall to the default, since PaintTypeIcon draws those from fixed
// corners and returns before it asks for a curve.
double IconCurve(int32_t type, double x)
{
    switch (type)
    {
    case YEnvelope::Mode1:
        return x * x;
    case YEnvelope::Mode2:
        return x * x * x * x;
    case YEnvelope::Mode3:
    {
        // The exponent is about 14.9, so the curve hugs the bottom and shoots up just before x =
        // 1. The max keeps the base of the outer pow from going negative, which with a fractional
        // exponent would give NaN.
        const double p = std::exp(2.7);
        return 1 - std::pow(std::max(0.0, 1 - std::pow(x, p)), 1 / p);
    }
    case YEnvelope::Free1:
        return SegmentValue(YEnvelope::Free1, 1.0, 0.2, x);
    case YEnvelope::Double1:
        return SegmentValue(YEnvelope::Double1, 0.0, 0.9, x);
    case YEnvelope::Smooth1:
    case YEnvelope::Smooth2:
        // Passes through (0, 0) and (1, 1) and rises all the way, steep at both ends and flatter
        // between: x = 0.5 gives 0.375 - 1 + 1 = 0.375.
        return 3 * x * x * x - 4 * x * x + 2 * x;
    case YEnvelope::Saw:
        // Three teeth; the value falls back to 0 at x = 1/3, 2/3 and 1.
        return std::fmod(3 * x, 1.0);
    case YEnvelope::Triangles:
        // Two and a half triangles, starting at 0 and ending at the top: x = 0.2 gives 1 - |1 - 1|
        // = 1, x = 0.4 gives 1 - |0 - 1| = 0.
        return 1 - std::fabs(std::fmod(5 * x, 2.0) - 1);
    case YEnvelope::Sines:
        // The phase of -pi/2 makes the wave start at its lowest point, so x = 0 gives 0; it peaks
        // at 0.2, 0.6 and 1, just as the triangles do.
        return 0.5 + 0.5 * std::sin(5 * M_PI * x - M_PI / 2);
    default:
        return 0.0;
    }
}
} // namespace

// Indexed by the point type's number, so the order has to follow the type constants of YEnvelope.
// BuildPanels pairs entry t with icon t, and a missing entry would leave a null pointer here.
const char* const YEnvelopeGraphMenu::TypeNames[YEnvelope::PointTypeCount] = {
    "Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Smooth 1",
    "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines"};

// Plots into a square from 3 to 45 on both axes. Bitmap y grows downwards, so height 0 lies at y =
// 45 and height 1 at y = 3, and each drawing starts at the lower left corner (3, 45).
void YEnvelopeGraphMenu::PaintTypeIcon(YBitmap& icon, int32_t type, const YColor& colour)
{
    icon.Create(YSize{IconSize, IconSize});
    const int32_t pixels = IconSize * IconSize;
    for (int32_t i = 0; i < pixels; ++i)
        icon.GetPixels()[i] = YColor{};
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&icon);
    drawer.SetClipRectangle(YRectangle{0, 0, IconSize - 1, IconSize - 1});
    YPointF pen{3, 45};
    drawer.MoveToF(pen);
    // Draws from the pen to the given point and keeps the pen equal to the drawer's own position;
    // the two must stay in step for the test below and for the later return to the pen.
    auto lineTo = [&](YPointF to)
    {
        // The limit is so small that in effect just a line of zero length is skipped.
        if (std::fabs(to.x - pen.x) < 1e-50 && std::fabs(to.y - pen.y) < 1e-50)
            return;
        drawer.LineToF(to, colour, YColorOp::Overlay);
        pen = to;
    };
    auto polyline = [&](std::initializer_list<YPointF> corners)
    {
        for (const YPointF& corner : corners)
            lineTo(corner);
    };
    if (type == YEnvelope::Stairs)
    {
        polyline({{13.5, 45},
                  {13.5, 31.14},
                  {24, 31.14},
                  {24, 17.28},
                  {34.5, 17.28},
                  {34.5, 3},
                  {45, 3}});
        return;
    }
    if (type == YEnvelope::Pulses)
    {
        polyline({{3, 3},
                  {13.5, 3},
                  {13.5, 45},
                  {24, 45},
                  {24, 3},
                  {34.5, 3},
                  {34.5, 45},
                  {45, 45},
                  {45, 3}});
        return;
    }
    // These types get a dot on the middle of their curve.
    const bool dotted = type == YEnvelope::Mode1 || type == YEnvelope::Mode2 ||
                        type == YEnvelope::Mode3 || type == YEnvelope::Double1;
    // One step per pixel column, from x = 4 to x = 44. The last sample is taken at 41/42, short of
    // 1, so the saw ends near its top (3 * 41/42 leaves about 0.93) and does not drop to 0.
    for (int32_t i = 1; i <= 41; ++i)
    {
        const YPointF to{3.0 + i, 45 - 42 * IconCurve(type, i / 42.0)};
        lineTo(to);
        if (dotted && i == 21)
        {
            // Step 21 is the middle, as 21/42 = 0.5. For Mode1 the height there is 0.25, which
            // gives y = 45 - 10.5 = 34.5 and a dot at (24, 34).
            drawer.FillCircle(YPoint{int32_t(to.x), int32_t(to.y)}, 2, colour, YColorOp::Overlay);
            // Puts the drawer back on the curve, so the next line starts there whatever drawing
            // the circle did to the current position.
            drawer.MoveToF(pen);
        }
    }
    // At the last sample this curve has reached a height of only about 0.08, so the steep final
    // rise has to be drawn as a line of its own.
    if (type == YEnvelope::Mode3)
        lineTo(YPointF{45, 3});
    // The dot sits where the curvature pair 1.0 and 0.2 used by IconCurve falls in the plot: x = 3
    // + 42 = 45, y = 45 - 42 * 0.2 = 36.6, rounded to 37.
    if (type == YEnvelope::Free1)
        drawer.FillCircle(YPoint{45, 37}, 2, colour, YColorOp::Overlay);
}

// Works directly on the caller's list, which must outlive the menu. The menu also changes that
// list: vanished points are dropped from it, and clearing empties it.
YEnvelopeGraphMenu::YEnvelopeGraphMenu(YGraphEditor* editor, YEnvelopeGraph* graph, YPoint mouse,
                                       YList<Point*>* points, bool offerInsert)
    : YWindowMenu(YString::FromAnsi("EnvelopeMenu")), m_editor(editor), m_graph(graph),
      m_envelope(graph->GetEnvelope()), m_points(points), m_mouse(mouse)
{
    YRunGuarded("YEnvelopeGraphMenu::YEnvelopeGraphMenu", [&] { Build(offerInsert); });
}

// Takes the list over, for a menu that outlives the call that opened it. m_points then aims at the
// menu's own member, so the object must stay at its address.
YEnvelopeGraphMenu::YEnvelopeGraphMenu(YGraphEditor* editor, YEnvelopeGraph* graph, YPoint mouse,
                                       YList<Point*>&& points, bool offerInsert)
    : YWindowMenu(YString::FromAnsi("EnvelopeMenu")), m_editor(editor), m_graph(graph),
      m_envelope(graph->GetEnvelope()), m_keptPoints(std::move(points)), m_points(&m_keptPoints),
      m_mouse(mouse)
{
    YRunGuarded("YEnvelopeGraphMenu::YEnvelopeGraphMenu", [&] { Build(offerInsert); });
}

YEnvelopeGraphMenu::~YEnvelopeGraphMenu() = default;

// Creates the controls from top to bottom. The part that does not depend on listed points comes
// first, so that a menu opened with an empty list can stop halfway.
void YEnvelopeGraphMenu::Build(bool offerInsert)
{
    for (const Point* point : *m_points)
        m_lockedCount += (point->Flags & YEnvelope::Locked) != 0 ? 1 : 0;
    const int32_t listed = m_points->Count();
    // Comparing counts is enough to recognise "all", as long as the listed points belong to this
    // envelope. This test comes first, so the sole point of a one-point envelope is captioned as
    // all points.
    if (listed == m_envelope->Points.Count())
        SetCaption(T("Properties of all points"), 2);
    else if (listed == 1)
        SetCaption(T("Point properties"), 2);
    else
        SetCaption(YFormat(T("Properties of {0} points")).ArgInteger(listed).ToString(), 2);
    {
        YTreeLocker tree(this, YERWLock::Write);
        SetControlType(2);
        Invalidate();
    }

    bottomLayout = new YLayoutBottom(this);
    okButton = new YButton(this, YString::FromAnsi("okbutton"), YStandardButton::Ok);
    okButton->SetMinimalClientSize(YSize{okButton->GetMinimalClientSize().width, 20});
    okButton->SetDefault();
    bottomLayout->AddControl(okButton);

    auto* top1 = new YLayoutTop(this);
    drawingModeBox = Box(this, "DrawingMode", "Drawing mode",
                         "Drawing mode hides smoothing and curvatures and lets you draw the shape.",
                         m_envelope->DrawingMode != 0);
    top1->AddControl(drawingModeBox);
    // Starts checked when every listed point is locked. With two of three locked it starts
    // unchecked, and checking it then locks all three.
    lockedBox = Box(this, "Locked", "Locked", "Locked points cannot be moved or changed.",
                    m_lockedCount == listed);
    top1->AddControl(lockedBox);

    auto* top2 = new YLayoutTop(this);
    const char* snapHelp = "In snap to grid mode most operations are moved to the nearest grid.";
    // Builds one snap box with its units button placed inside it at the right. The button comes
    // back through the reference parameter, so that the right member is set for each axis.
    auto snapBox =
        [&](const char* name, const char* caption, uint8_t state, int64_t axis, YButton*& units)
    {
        YCheckBoxWithInfo* box = Box(this, name, caption, snapHelp, state != 0);
        top2->AddControl(box);
        units = new YButton(box, YString::FromAnsi("Menu"), IconProcess);
        // Stores the axis on the button, 0 for X and 1 for Y. Both buttons share OnUnitsMenu,
        // which reads this property to know which count to change.
        units->SetProperty(0, axis);
        (new YLayoutRight(box))->AddControl(units);
        units->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnUnitsMenu);
        box->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnGlobalChange);
        return box;
    };
    // An axis without grid positions in the editor gets no box. OnGlobalChange tests the pointer
    // and then leaves that axis's snap switch as it was.
    if (!m_editor->xGridPositions.empty())
        snapXBox =
            snapBox("SnaptogridX", "Snap to grid X", m_envelope->SnapToGridX, 0, unitsXButton);
    if (!m_editor->yGridPositions.empty())
        snapYBox =
            snapBox("SnaptogridY", "Snap to grid Y", m_envelope->SnapToGridY, 1, unitsYButton);

    auto* top3 = new YLayoutTop(this);
    if (offerInsert)
    {
        insertButton = Command(this, "Insert", "Insert point", "Creates a point at mouse position.",
                               IconPencil);
        // The command stays visible but disabled once the envelope holds the graph's maximum. It
        // has no click handler: its modal value is what the continuation from PrepareExecution
        // acts on.
        insertButton->Enable(m_envelope->Points.Count() < m_graph->maxPoints);
        insertButton->SetModalValue(InsertResult);
        top3->AddControl(insertButton);
    }
    stepSequencerButton = Command(this, "StepSequencer", "Step sequencer",
                                  "Generates the envelope from step sequencer.", IconProcess);
    top3->AddControl(stepSequencerButton);

    drawingModeBox->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnGlobalChange);
    lockedBox->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnLockChange);
    stepSequencerButton->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnStepSequencer);

    // Without listed points there is nothing for the remaining controls to act on, and BuildPanels
    // reads the first entry of the list.
    if (listed == 0)
    {
        new YLayoutOccupyBorder(this, 0, 2, 0, 0);
        return;
    }
    BuildCommands();
    YColor colour{};
    m_editor->GetStateColor(colour, 1);
    // Has to run before BuildPanels, which hands the raw image pointers to the selector. Bitmaps
    // and images are both members of the menu, because each image is made from a pointer to its
    // bitmap.
    for (int32_t t = 0; t < YEnvelope::PointTypeCount; ++t)
    {
        PaintTypeIcon(icons[t], t, colour);
        m_iconImages[t] = std::make_unique<YContentImage>(&icons[t]);
    }
    BuildPanels();
}

void YEnvelopeGraphMenu::BuildCommands()
{
    const int32_t listed = m_points->Count();
    auto* top4 = new YLayoutTop(this);
    // Spacing keeps the first and last points in place, so it takes a third one to have anything
    // to move.
    if (listed >= 3)
    {
        distributeButton = Command(this, "Distribute", "Distribute points",
                                   "Makes all points equally spaced.", IconProcess);
        top4->AddControl(distributeButton);
        distributeButton->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnDistribute);
    }
    randomizeButton =
        Command(this, "Randomize", "Randomize", "Modifies Y coordinates slightly.", IconProcess);
    top4->AddControl(randomizeButton);
    randomizeButton->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnRandomize);
    clearButton = Command(this, "Clear", "Clear points", "Deletes all points.", IconDelete);
    // Clearing is offered only while the envelope holds more points than the graph's minimum. Like
    // insert, it acts through its modal value after the menu has ended.
    clearButton->Enable(m_graph->minPoints < m_envelope->Points.Count());
    clearButton->SetModalValue(ClearResult);
    top4->AddControl(clearButton);
}

void YEnvelopeGraphMenu::BuildPanels()
{
    // The panels show the settings of the first listed point, even when the others differ. Those
    // others stay untouched until a control is used, which then writes its value to every listed
    // point.
    const Point& first = *(*m_points)[0];
    auto* top5 = new YLayoutTop(this);
    auto* curvature = new YPanel(this, YString::FromAnsi("Curvature"));
    curvature->SetCaption(T("Curvature"), 2);
    top5->AddControl(curvature);
    typeSelector = new YSelector(curvature, YString::FromAnsi("Value"));
    for (int32_t t = 0; t < YEnvelope::PointTypeCount; ++t)
    {
        // The type's name under its icon.
        YContent item = YContent::FromTextAndBitmap(TypeNames[t], m_iconImages[t].get(),
                                                    YContentData::ImageAbove);
        typeSelector->AddItem(item);
    }
    // A stored type outside the table is shown as the nearest valid entry, for example -1 as entry
    // 0; the point itself keeps its value.
    typeSelector->SetSelected(
        YValueHolder<int32_t>(std::clamp<int32_t>(first.Type, 0, YEnvelope::PointTypeCount - 1)),
        false);
    (new YLayoutTop(curvature))->AddControl(typeSelector);
    clearCurvatureButton =
        Command(curvature, "Clear", "Clear curvature",
                "Makes the curvature default value, thus straight line.", IconDelete);
    (new YLayoutTop(curvature))->AddControl(clearCurvatureButton);

    auto* top6 = new YLayoutTop(this);
    auto* smoothing = new YPanel(this, YString::FromAnsi("Smoothing"));
    smoothing->SetCaption(T("Smoothing"), 2);
    top6->AddControl(smoothing);
    auto* rowA = new YLayoutTop(smoothing);
    lockSidesBox = Box(smoothing, "LockSides", "Lock sides",
                       "If enabled smoothing factor will be equal on both sides.",
                       (first.Flags & YEnvelope::LockSides) != 0);
    rowA->AddControl(lockSidesBox);
    proportionalBox = Box(smoothing, "Proportional", "Proportional",
                          "If enabled the smoothing area size will be defined by the smaller side.",
                          (first.Flags & YEnvelope::Proportional) != 0);
    rowA->AddControl(proportionalBox);
    fasterSmoothnessBox =
        Box(smoothing, "FasterSmoothness", "Faster smoothing",
            "Enables slightly faster algorithm, which can however often cause unnecessary curving.",
            first.SmoothingType != 0);
    (new YLayoutTop(smoothing))->AddControl(fasterSmoothnessBox);
    clearSmoothingButton = Command(smoothing, "Clear", "Clear smoothing",
                                   "Makes the smoothing length zero, thus disabled.", IconDelete);
    (new YLayoutTop(smoothing))->AddControl(clearSmoothingButton);

    // Connected last, after the selector has been preset. Otherwise presetting could reach
    // OnCurvatureChange and give every listed point the type of the first.
    typeSelector->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnCurvatureChange);
    clearCurvatureButton->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnClearCurvature);
    lockSidesBox->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnLockSidesChange);
    proportionalBox->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnProportionalChange);
    fasterSmoothnessBox->onChange.AddHandler(this, &YEnvelopeGraphMenu::OnSmoothnessCheckChange);
    clearSmoothingButton->onClick.AddHandler(this, &YEnvelopeGraphMenu::OnClearSmoothing);
}

// --- The run

YModalContinuation YEnvelopeGraphMenu::PrepareExecution()
{
    // Moves the window to the cursor when its position can be read, and otherwise leaves it where
    // it is. The returned function receives the modal result.
    UpdateMinimalSizes();
    YPoint cursor{0, 0};
    YWindows* windows = YWindows::GetGlobal();
    if (windows != nullptr && windows->GetWindowSystem()->GetCursorPosition(cursor))
        MoveToScreenPosition(cursor);
    // Runs only while the menu and the editor it was shown over are there.
    return [this](int32_t result)
    {
        // Other results need no work, since the handlers have already written their changes.
        // Insert uses the mouse position given to the constructor, not where the cursor is by now.
        YRunGuarded("YEnvelopeGraphMenu::ExecuteMenu",
                    [&]
                    {
                        if (result == InsertResult)
                            m_graph->AddPoint(*m_editor, m_mouse.x, m_mouse.y, 0);
                        else if (result == ClearResult)
                            ClearPoints();
                    });
    };
}

// The menu stays the caller's here, so the caller has to keep it alive while it is shown.
void YEnvelopeGraphMenu::ExecuteMenu()
{
    YRunGuarded("YEnvelopeGraphMenu::ExecuteMenu",
                [&] { ShowModal(m_editor, PrepareExecution()); });
}

void YEnvelopeGraphMenu::ExecuteMenuOnce(std::unique_ptr<YEnvelopeGraphMenu> menu)
{
    YRunGuarded("YEnvelopeGraphMenu::ExecuteMenu",
                [&]
                {
                    // The reference is taken before the pointer is moved. The order in which
                    // arguments are evaluated is not fixed, so reading through menu in the same
                    // call might find it already empty.
                    YEnvelopeGraphMenu& shown = *menu;
                    ShowModalOnce(std::move(menu), shown.m_editor, shown.PrepareExecution());
                });
}

void YEnvelopeGraphMenu::ClearPoints()
{
    {
        YSynchronizerLocker locked(m_graph->synchronizer);
        // Must come before the loop, which reads the flags through the listed pointers.
        DropVanishedPoints();
        for (Point* point : *m_points)
        {
            // A point fixed on either axis survives: of five listed points with two fixed, three
            // are removed.
            if ((point->Flags & (YEnvelope::FixedX | YEnvelope::FixedY)) != 0)
                continue;
            // Looked up afresh each time, because every removal shifts the points behind it.
            const int32_t index = IndexOfPoint(*m_envelope, point);
            if (index >= 0)
                m_envelope->Points.RemoveAt(index);
        }
        m_points->SetCount(0); // the deleted points are gone
    }
    PostChange();
}

// Sends two events that differ in their sender: onChange names the graph, onChange2 names this
// menu, so a listener of the second can tell where the edit came from. Callers in this class that
// hold the synchronizer release it before they get here.
void YEnvelopeGraphMenu::PostChange()
{
    YOnNotifyParams fromGraph;
    fromGraph.sender = m_graph;
    m_graph->onChange.Post(&YEventProcessor::GetGlobal(), fromGraph);
    YOnNotifyParams fromMenu;
    fromMenu.sender = this;
    m_graph->onChange2.Post(&YEventProcessor::GetGlobal(), fromMenu);
    m_editor->Invalidate();
}

// The envelope can change while the menu is open, so listed pointers are checked against it before
// use. Call this with the graph's synchronizer held, and keep holding it until the points have
// been used.
void YEnvelopeGraphMenu::DropVanishedPoints()
{
    // Runs backwards, so a removal shifts only entries that were already checked.
    for (int32_t i = m_points->Count() - 1; i >= 0; --i)
    {
        if (IndexOfPoint(*m_envelope, (*m_points)[i]) < 0)
            m_points->RemoveAt(i);
    }
}

// --- The handlers

void YEnvelopeGraphMenu::OnGlobalChange(const YOnNotifyParams&)
{
    YRunGuarded("YEnvelopeGraphMenu::OnGlobalChange",
                [&]
                {
                    // One handler serves three boxes and rewrites every switch whose box exists,
                    // whichever was clicked. It redraws the editor but posts no change event.
                    m_envelope->DrawingMode = uint8_t(IsChecked(drawingModeBox) ? 1 : 0);
                    if (snapXBox != nullptr)
                        m_envelope->SnapToGridX = uint8_t(IsChecked(snapXBox) ? 1 : 0);
                    if (snapYBox != nullptr)
                        m_envelope->SnapToGridY = uint8_t(IsChecked(snapYBox) ? 1 : 0);
                    m_editor->Invalidate();
                });
}

// The common path for edits of single points. It neither sorts nor validates, so it suits changes
// that leave X and Y alone; OnDistribute and OnRandomize do their own locking for that reason.
template <typename Change> void YEnvelopeGraphMenu::ChangePoints(const char* where, Change change)
{
    YRunGuarded(where,
                [&]
                {
                    {
                        // The inner block ends the lock's life before PostChange runs.
                        YSynchronizerLocker locked(m_graph->synchronizer);
                        DropVanishedPoints();
                        for (Point* point : *m_points)
                            change(*point);
                    }
                    PostChange();
                });
}

void YEnvelopeGraphMenu::SetFlagOfPoints(const char* where, uint8_t flag, const YCheckBox* box)
{
    // A box that was not built changes nothing.
    if (box == nullptr)
        return;
    // Read once, so all points get the same state. Other flags are kept: with flags 0101 and flag
    // 0100, unchecking leaves 0001.
    const bool on = IsChecked(box);
    ChangePoints(where, [&](Point& point)
                 { point.Flags = uint8_t(on ? point.Flags | flag : point.Flags & ~flag); });
}

void YEnvelopeGraphMenu::OnLockChange(const YOnNotifyParams&)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnLockChange", YEnvelope::Locked, lockedBox);
}

void YEnvelopeGraphMenu::OnLockSidesChange(const YOnNotifyParams&)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnLockSidesChange", YEnvelope::LockSides, lockSidesBox);
}

void YEnvelopeGraphMenu::OnProportionalChange(const YOnNotifyParams&)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnProportionalChange", YEnvelope::Proportional,
                    proportionalBox);
}

void YEnvelopeGraphMenu::OnCurvatureChange(const YOnNotifyParams&)
{
    if (typeSelector == nullptr)
        return;
    // The selector's items were added in type order, so the selected index is the type number.
    const int32_t type = typeSelector->GetSelected();
    ChangePoints("YEnvelopeGraphMenu::OnCurvatureChange", [&](Point& point) { point.Type = type; });
}

void YEnvelopeGraphMenu::OnSmoothnessCheckChange(const YOnNotifyParams&)
{
    if (fasterSmoothnessBox == nullptr)
        return;
    const int32_t smoothing = IsChecked(fasterSmoothnessBox) ? 1 : 0;
    ChangePoints("YEnvelopeGraphMenu::OnSmoothnessCheckChange",
                 [&](Point& point) { point.SmoothingType = smoothing; });
}

void YEnvelopeGraphMenu::OnClearCurvature(const YOnClickParams&)
{
    // The type of the segment stays as it is; only its two curvature values are reset.
    ChangePoints("YEnvelopeGraphMenu::OnClearCurvature",
                 [](Point& point) { point.CurvatureX = point.CurvatureY = 0; });
}

void YEnvelopeGraphMenu::OnClearSmoothing(const YOnClickParams&)
{
    // Zeroes the smoothing lengths of both sides and keeps the chosen algorithm and the flags, so
    // they apply again once a length is set.
    ChangePoints("YEnvelopeGraphMenu::OnClearSmoothing",
                 [](Point& point) { point.SmoothX1 = point.SmoothX2 = 0; });
}

void YEnvelopeGraphMenu::OnDistribute(const YOnClickParams&)
{
    YRunGuarded("YEnvelopeGraphMenu::OnDistribute",
                [&]
                {
                    {
                        YSynchronizerLocker locked(m_graph->synchronizer);
                        DropVanishedPoints();
                        const int32_t n = m_points->Count();
                        // Counted again after the drop, as points may have vanished since the
                        // button was built. The return leaves the whole guarded function, so no
                        // change is posted when nothing moved.
                        if (n < 3)
                            return;
                        const double first = (*m_points)[0]->X;
                        // With four points and ends at 0 and 1 the step is 1/3, and the inner two
                        // land at 1/3 and 2/3. Places follow the order of the list, not the old X
                        // values.
                        const double step = ((*m_points)[n - 1]->X - first) / (n - 1);
                        for (int32_t i = 1; i < n - 1; ++i)
                            (*m_points)[i]->X = first + i * step;
                        // A moved point may have passed one that was not listed: sort
                        // first, so that it keeps its new place.
                        m_envelope->SortPoints();
                        m_envelope->Validate();
                    }
                    PostChange();
                });
}

void YEnvelopeGraphMenu::OnRandomize(const YOnClickParams&)
{
    YRunGuarded("YEnvelopeGraphMenu::OnRandomize",
                [&]
                {
                    {
                        YSynchronizerLocker locked(m_graph->synchronizer);
                        DropVanishedPoints();
                        // A tenth of the envelope's Y range is the scale of the shift.
                        const double spread = (m_envelope->MaxY - m_envelope->MinY) * 0.1;
                        for (Point* point : *m_points)
                        {
                            // A value of 16383 leaves the point where it is, lower ones move it
                            // down and higher ones up. With a range of 0 to 1, a value of 0 shifts
                            // Y by just under -0.1.
                            const int32_t r = YProcessRandomStates::Next15();
                            point->Y += (r - 16383) * (1.0 / 16384) * spread;
                        }
                        // Y is not limited in the loop; validation follows once all points have
                        // moved. No sort is needed, since X did not change.
                        m_envelope->Validate();
                    }
                    PostChange();
                });
}

void YEnvelopeGraphMenu::OnUnitsMenu(const YOnClickParams& click)
{
    // The stored count stays when the editor's grid cannot be changed.
    YRunGuarded(
        "YEnvelopeGraphMenu::OnUnitsMenu",
        [&]
        {
            // A sender that is not a control, or one whose property is not 1, is taken as the X
            // axis.
            auto* button = dynamic_cast<YControl*>(click.sender);
            const bool yAxis = button != nullptr && button->GetProperty(0) == 1;
            // Bound to the envelope's own field and captured by reference below, so the envelope
            // must still exist when the popup ends.
            int32_t& units = yAxis ? m_envelope->OverrideUnitsY : m_envelope->OverrideUnitsX;
            auto popup = std::make_unique<YMenu>(this, YString::FromAnsi("UnitsMenu"));
            popup->AddItem(
                new YMenuItem(T("Disable"), units == 0 ? IconCheckOn : IconCheckOff, 0));
            // Each entry's tag is the count itself, which lets the continuation store it without a
            // table.
            for (int32_t n = 3; n <= 16; ++n)
                popup->AddItem(new YMenuItem(YString::FromInteger(n),
                                             units == n ? IconCheckOn : IconCheckOff, n));
            // The choice acts while this menu, which the units belong to, is there.
            const YMenu& chosen = *popup;
            // Ownership of the popup goes with this call; the reference taken beforehand is how
            // the continuation still reads the chosen tag.
            YMenu::ShowModalOnce(std::move(popup), this,
                                 [this, &units, &chosen](int32_t result)
                                 {
                                     // Any other result, or a negative tag, means nothing was
                                     // chosen, and the stored count stays.
                                     if (result != 1 || chosen.chosenTag < 0)
                                         return;
                                     // Tag 0 from "Disable" stores 0, while a tag of 7 stores 7.
                                     // The count has to be stored before ApplyUnits is called on
                                     // the graph.
                                     units = chosen.chosenTag < 3 ? 0 : int32_t(chosen.chosenTag);
                                     m_graph->ApplyUnits(*m_editor);
                                     m_editor->Invalidate();
                                 });
        });
}

void YEnvelopeGraphMenu::OnStepSequencer(const YOnClickParams&)
{
    YRunGuarded("YEnvelopeGraphMenu::OnStepSequencer",
                [&]
                {
                    // The window edits the graph's steps; OK replaces the points by them and
                    // then ends this menu, while it is there.
                    YShowEnvelopeStepSequencer(this, *m_envelope, m_graph->synchronizer,
                                               m_graph->steps, m_graph->fillBase,
                                               [this](int32_t result)
                                               {
                                                   if (result != 1)
                                                       return;
                                                   // Posted before closing, since the second event
                                                   // names this menu as its sender.
                                                   PostChange();
                                                   Close(1);
                                               });
                });
}

// Empties the caller's list although it comes in as a plain reference: its contents move into the
// menu, and the caller must not count on them afterwards. The menu itself is handed on to be owned
// by the modal run.
void YEnvelopeGraph::RunMenu(YGraphEditor& editor, YPoint pointer, YList<YEnvelope::Point*>& points,
                             bool offerInsert)
{
    YEnvelopeGraphMenu::ExecuteMenuOnce(std::make_unique<YEnvelopeGraphMenu>(
        &editor, this, pointer, std::move(points), offerInsert));
}
