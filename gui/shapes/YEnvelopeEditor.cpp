/*
 * Shows an envelope as an editable graph, once as a control to embed and once as a window with OK
 * and Cancel. In both, the graph holds the envelope, a graph editor displays it, two percent axes
 * label it and a preset bar loads and stores it. A change of the graph arrives in OnGraphChange,
 * which first brings the editor's ranges in line with the envelope and then passes the change on.
 * The preset traits read and write through the same graph and draw a small preview for each preset
 * row. The window edits the envelope in place, so it keeps a copy from which Cancel restores it.
 */
#include "gui/shapes/YEnvelopeEditor.h"

#include <cmath>

#include "dsp/YXMLArchive.h"
#include "dsp/envelope/YEnvelope.h"
#include "foundation/YStringConversion.h"
#include "foundation/YSynchronizer.h"
#include "gui/YStyle.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/shapes/YCancelFirstButton.h"
#include "services/YXMLItem.h"

namespace
{
constexpr const char* PresetKind = "yenvelope";

// Turns a range limit into whole percent: 0.5 becomes 50.
int32_t Percent(double value)
{
    return static_cast<int32_t>(YEnvelopeRound(100.0 * value));
}

// The graph editor both editors show the graph in, of a minimal size of 300 x 200 (scaled).
YGraphEditor* MakeGraphEditor(YControl* owner, const char* name)
{
    auto* editor = new YGraphEditor(owner, YString::FromLiteral(name));
    editor->SetMinimalClientSize(YSize{owner->ScaleSizeX(300), owner->ScaleSizeY(200)});
    return editor;
}

void InstallAxes(YGraphEditor& editor, YAxisRendererPercents* x, YAxisRendererPercents* y)
{
    // The editor holds plain pointers to the axes, so they must outlive it; null leaves that side
    // without a renderer.
    editor.bottomRenderer = x;
    editor.leftRenderer = y;
    editor.Invalidate();
}

// The editor's whole ranges and the percent axes follow the envelope's when they moved (an
// envelope given later, a preset or Cancel): the graph is mapped through the editor's ranges.
void FollowRanges(YGraphEditor& editor, YEnvelopeGraph& graph, YAxisRendererPercents& x,
                  YAxisRendererPercents& y)
{
    // Without an envelope there are no ranges to follow, and before AddGraph there is nothing to
    // map. The control's constructor relies on this, as its SetEnvelope call comes before the
    // graph is added.
    const YEnvelope* envelope = graph.GetEnvelope();
    if (envelope == nullptr || editor.GetGraphs().Count() == 0)
        return;
    double ranges[4];
    graph.GetRanges(ranges[0], ranges[1], ranges[2], ranges[3]);
    // The exact comparison works because the editor's values are plain copies of the graph's.
    // Ordinary edits that leave the ranges alone end here, without the write lock or a repaint.
    if (ranges[0] == editor.xRange[0] && ranges[1] == editor.xRange[1] &&
        ranges[2] == editor.yRange[0] && ranges[3] == editor.yRange[1])
        return;
    {
        // Ranges, axes and mapping change under one write lock, so that no reader of the tree
        // meets new ranges with an old mapping. The lock ends before the repaint is asked for.
        YTreeLocker lock(&editor, YERWLock::Write);
        editor.xRange[0] = ranges[0];
        editor.xRange[1] = ranges[1];
        editor.yRange[0] = ranges[2];
        editor.yRange[1] = ranges[3];
        YSetEnvelopePercentAxes(x, y, envelope);
        graph.UpdateMapping(editor);
    }
    editor.Invalidate();
}

// The graph becomes the preset object, which is what the YPresetTraits functions below receive as
// their first argument.
void SetUpPresets(YEnvelopeGraphPresetManager& presets, YEnvelopeGraph& graph, YControl* owner)
{
    presets.name = YString::FromLiteral(PresetKind);
    presets.presetObject = &graph;
    presets.refreshControl = owner;
    presets.CreatePresetBar(owner, true, false);
}
} // namespace

void YSetEnvelopePercentAxes(YAxisRendererPercents& x, YAxisRendererPercents& y,
                             const YEnvelope* envelope)
{
    // Without an envelope both axes run from 0 to 100.
    if (envelope == nullptr)
    {
        x.SetRange(0, 100, 20);
        y.SetRange(0, 100, 20);
        return;
    }
    // An envelope from -1 to 1 gets an axis from -100 to 100.
    x.SetRange(Percent(envelope->MinX), Percent(envelope->MaxX), 20);
    y.SetRange(Percent(envelope->MinY), Percent(envelope->MaxY), 20);
}

// --- Presets ---

bool YPresetTraits<YEnvelopeGraph>::Load(YEnvelopeGraph& graph, YXMLItem& settings, YObject*)
{
    {
        // The lock covers only the reading of the settings. It is released before NotifyChanged,
        // whose handlers take the tree's write lock when the ranges moved.
        YSynchronizerLocker locker(graph.GetSynchronizer());
        YEnvelope* envelope = graph.GetEnvelope();
        if (envelope == nullptr)
            return false;
        envelope->Serialize(YXMLArchive{0, &settings});
    }
    graph.NotifyChanged();
    return true;
}

bool YPresetTraits<YEnvelopeGraph>::Store(YEnvelopeGraph& graph, YXMLItem& preset, int32_t,
                                          YObject*, bool)
{
    return graph.GetEnvelope() != nullptr && graph.SavePreset(preset);
}

YObject* YPresetTraits<YEnvelopeGraph>::Sender(YEnvelopeGraph& graph, YPresetManagerBase&)
{
    return &graph;
}

bool YPresetTraits<YEnvelopeGraph>::MakeRow(YEnvelopeGraph& graph, YXMLItem& preset, void* content,
                                            YObject* control)
{
    // The row's content arrives untyped and must point to a YContent, since the cast below cannot
    // check it; the control is checked and has to be a YControl.
    auto* styler = dynamic_cast<YControl*>(control);
    if (content == nullptr || styler == nullptr)
        return false;
    return YEnvelopeGraph::DrawPresetPreview(graph, preset, *static_cast<YContent*>(content),
                                             *styler);
}

bool YEnvelopeGraph::DrawPresetPreview(YEnvelopePresetBase& part, YXMLItem& preset,
                                       YContent& content, YControl& control)
{
    YSynchronizerLocker locker(part.GetSynchronizer());
    const YEnvelope* envelope = part.GetEnvelope();
    if (envelope == nullptr)
        return false;
    // The preset was made for these ranges; an absent one counts as the graph's own.
    const struct
    {
        const char* name;
        double value;
    } ranges[] = {{"minx", envelope->MinX},
                  {"maxx", envelope->MaxX},
                  {"miny", envelope->MinY},
                  {"maxy", envelope->MaxY}};
    for (const auto& range : ranges)
    {
        // A preset stored with a maxx of 2 gets no preview for an envelope whose MaxX is 1: the
        // difference of 1 is far above the tolerance, which lets practically nothing but equal
        // values pass.
        const double read = YStringConversion::ToDouble(preset.GetAttribute(
            YString::FromLiteral(range.name), YString::FromDouble(range.value, 6)));
        if (std::fabs(read - range.value) >= 1e-50)
            return false;
    }
    // Ranges without extent cannot map a curve.
    if (!(envelope->MaxX - envelope->MinX != 0.0) || !(envelope->MaxY - envelope->MinY != 0.0))
        return false;

    // The preset is read into a local envelope with the same ranges, so drawing a row never alters
    // the envelope being edited.
    YEnvelope shown;
    shown.MinX = envelope->MinX;
    shown.MaxX = envelope->MaxX;
    shown.MinY = envelope->MinY;
    shown.MaxY = envelope->MaxY;
    shown.Serialize(YXMLArchive{0, &preset});

    YStyle* style = control.GetStyle();
    const YSize size{style != nullptr ? style->ScaleX(48) : 48,
                     style != nullptr ? style->ScaleY(48) : 48};
    if (size.width <= 0 || size.height <= 0)
        return false;
    YColor frame;
    control.GetStateColor(frame, 7);
    YBitmap& bitmap = YBitmapContentObject::Install(content, size);
    // Pixels that nothing is drawn on keep the frame colour with zero alpha and so stay
    // transparent. The count is multiplied in 64 bits.
    YColor clear = frame;
    clear.alpha = 0;
    std::fill_n(bitmap.GetPixels(), int64_t{size.width} * size.height, clear);

    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    drawer.SetStyle(style);
    drawer.SetControl(&control);
    drawer.SetState(control.GetDrawState());
    drawer.SetTargetBitmap(&bitmap);
    // Rectangles include their last pixel, hence the minus one: a width of 48 covers 0 to 47.
    drawer.SetClipRectangle(YRectangle{0, 0, size.width - 1, size.height - 1});
    const YColor faint = frame.WithAlphaScaled(32);
    // Copy replaces the cleared pixels with the faint background, and the curve is then laid over
    // it.
    drawer.Rectangle(YRectangle{0, 0, size.width - 1, size.height - 1}, faint, YColorOp::Copy);
    shown.DrawCurve(drawer, YColorOp::Overlay);
    return true;
}

// --- The control ---

YEnvelopeEditorControl::YEnvelopeEditorControl(YControl* parent, const YString& name,
                                               YEnvelope* envelope)
    : YControl(parent, name)
{
    // The graph editor has to exist before SetEnvelope, which installs the axes in it.
    m_editor = MakeGraphEditor(this, "Graph");
    m_editor->SetControlType(YControlTypeNoBackground);
    SetClientControl(m_editor);
    SetEnvelope(envelope);
    m_graph.onChange.AddHandler(this, &YEnvelopeEditorControl::OnGraphChange);
    m_editor->AddGraph(&m_graph, true);
    SetUpPresets(m_presets, m_graph, this);
}

// Members are destroyed before the base class, so an editor left for the base to delete would
// outlive the graph and axes it points to.
YEnvelopeEditorControl::~YEnvelopeEditorControl()
{
    // The graph editor goes before the graph and the axes it shows; it leaves the tree as any
    // deleted control does, so the window's links stay whole.
    delete m_editor;
    m_editor = nullptr;
}

// Null is allowed: it takes the axes off the editor and disables the control until an envelope is
// given.
void YEnvelopeEditorControl::SetEnvelope(YEnvelope* envelope)
{
    m_graph.AttachEnvelope(envelope, false);
    YSetEnvelopePercentAxes(m_xAxis, m_yAxis, envelope);
    if (envelope != nullptr)
        InstallAxes(*m_editor, &m_xAxis, &m_yAxis);
    else
        InstallAxes(*m_editor, nullptr, nullptr);
    Enable(envelope != nullptr);
    FollowRanges(*m_editor, m_graph, m_xAxis, m_yAxis);
    // FollowRanges repaints only when the ranges moved, while another envelope with equal ranges
    // still needs a new picture.
    m_editor->Invalidate();
}

void YEnvelopeEditorControl::OnGraphChange(const YOnNotifyParams&)
{
    // The ranges come first, so that receivers of the change find the editor already mapped to
    // them.
    FollowRanges(*m_editor, m_graph, m_xAxis, m_yAxis);
    SendChange();
}

// --- The window ---

YEnvelopeEditor::YEnvelopeEditor(const YString& name, const YString& caption, YEnvelope* envelope,
                                 YControl* over)
    : YWindow(name)
{
    CreateWindow(over, caption, 1, YPoint{0, 0}, YSize{1, 1});
    // The state file keeps the window's place only: the envelope is the caller's, and what the last such
    // window showed must not replace it.
    Flags().SetSaveSubControlState(false);
    SetCaptionType(YCaptionTypeNormal);
    SetCaptionButtons(static_cast<uint8_t>(GetCaptionButtonFlags() | 8));

    // The copy must be taken before the graph can be edited, since it is what Cancel puts back.
    if (envelope != nullptr)
        m_saved.Assign(*envelope);
    // Without an envelope the axes take the ranges of the default-constructed m_saved.
    YSetEnvelopePercentAxes(m_xAxis, m_yAxis, envelope != nullptr ? envelope : &m_saved);
    m_graph.AttachEnvelope(envelope, false);
    m_graph.onChange.AddHandler(this, &YEnvelopeEditor::OnGraphChange);

    m_editor = MakeGraphEditor(this, "graph");
    m_editor->AddGraph(&m_graph, true);
    InstallAxes(*m_editor, &m_xAxis, &m_yAxis);
    SetClientControl(m_editor);

    const YOkCancelButtonRow buttons(this, false);
    m_okButton = buttons.okButton;
    // This button runs OnCancel inside its click, before the window can end, and joins the OK
    // button's row.
    m_cancelButton = new YCancelFirstButton(this, &YEnvelopeEditor::OnCancel);
    buttons.layout->AddControl(m_cancelButton);

    SetUpPresets(m_presets, m_graph, this);
    RefreshWindow();
}

YEnvelopeEditor::~YEnvelopeEditor()
{
    // The graph editor goes before the graph and the axes it shows.
    delete m_editor;
    m_editor = nullptr;
}

// Copies the saved envelope back into the edited one under the graph's lock; without an envelope
// nothing is restored.
void YEnvelopeEditor::OnCancel()
{
    {
        YSynchronizerLocker locker(m_graph.GetSynchronizer());
        if (YEnvelope* envelope = m_graph.GetEnvelope())
            envelope->Assign(m_saved);
    }
    FollowRanges(*m_editor, m_graph, m_xAxis, m_yAxis);
    // A restored curve with unchanged ranges is repainted only by this call.
    m_editor->Invalidate();
}

void YEnvelopeEditor::OnGraphChange(const YOnNotifyParams&)
{
    FollowRanges(*m_editor, m_graph, m_xAxis, m_yAxis);
    SendChange();
}
