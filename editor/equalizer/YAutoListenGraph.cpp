/*
 * Turns a press and drag in the plot into a listening band in the equalizer model. A press starts
 * it, moves update it through Listen and the release ends it; m_listening ties the three together,
 * so moves and releases without an accepted press are left to others. The model's fields are
 * accessed under its lock, and the filters are rebuilt after that lock is released.
 */
#include "editor/equalizer/YAutoListenGraph.h"

#include <algorithm>
#include <cmath>

#include "equalizer/YHeldLock.h"
#include "gui/controls/YControlEvent.h"
#include "gui/graphs/YGraphEditor.h"
#include "values/YValueText.h"

namespace
{
constexpr uint8_t ShiftKey = 64;
}

void YAutoListenGraph::Paint(YGraphEditor& editor, YDrawer&)
{
    double frequency = 0.0;
    {
        // Never waits: a thread that holds the model may be waiting for this window.
        YHeldLock reading(m_model->modelLock, 0);
        // A paint that does not get the lock sets no text, just like one without an active band.
        if (!reading || !m_model->autoListen.bandActive)
            return;
        frequency = m_model->autoListen.frequency;
    }
    YString text = YFormatFrequency(frequency);
    text.AppendAnsi("\n");
    text.Append(YFormatNote(frequency));
    editor.SetInfoText(text, YColor{});
}

bool YAutoListenGraph::OnEvent(YGraphEditor& editor, const YControlEvent& event)
{
    const YPoint origin = editor.GetOrigin();
    // The plot area and the mapping are used with coordinates relative to the editor's origin.
    const YPoint point{event.x - origin.x, event.y - origin.y};
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        if (!editor.GetPlotArea().Contains(point.x, point.y))
            return false;
        bool enabled = false;
        {
            YSynchronizerLocker reading(m_model->modelLock);
            enabled = m_model->autoListen.enabled;
        }
        // Shift starts listening even while the mode is switched off.
        if (!enabled && (event.modifiers & ShiftKey) == 0)
            return false;
        m_listening = true;
        Listen(editor, point);
        return true;
    }
    case YControlEvent::MouseMove:
        if (!m_listening)
            return false;
        // The plot is not tested again: a drag that leaves it goes on, held at the edge by the
        // clamps in Listen.
        Listen(editor, point);
        return true;
    case YControlEvent::LeftRelease:
        if (!m_listening)
            return false;
        m_listening = false;
        {
            YSynchronizerLocker writing(m_model->modelLock);
            m_model->autoListen.bandActive = false;
        }
        m_model->UpdateFilters();
        editor.Invalidate();
        return true;
    default:
        return false;
    }
}

void YAutoListenGraph::Listen(YGraphEditor& editor, YPoint point)
{
    const double across = std::clamp(mapping.ToValueX(point.x), 0.0, 1.0);
    const double up = std::clamp(mapping.ToValueY(point.y), 0.0, 1.0);
    {
        YSynchronizerLocker writing(m_model->modelLock);
        m_model->autoListen.bandActive = true;
        // The axis is logarithmic over three decades: from 20 Hz, the middle gives 20 * 10^1.5,
        // about 632 Hz.
        m_model->autoListen.frequency =
            std::pow(10.0, YEqualizerBase::MinFrequencyLog + 3.0 * across);
        m_model->autoListen.qSetting = up;
    }
    m_model->UpdateFilters();
    editor.Invalidate();
}
