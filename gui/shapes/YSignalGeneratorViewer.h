#pragma once

#include <cstdint>

#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YPoint.h"
#include "gui/controls/YControl.h"

// Which generator a control edits, in the form of YValueReference: the caller's generator
// (Bind), or one of the control's own, fresh or copied from a given one with Assign. The
// generator cannot be copied, so the initial one is held by pointer for the construction.
struct YSignalGeneratorHolder
{
    // A generator of the control's own with the defaults of a new generator.
    YSignalGeneratorHolder() = default;
    // A generator of the control's own, copied from the given one.
    explicit YSignalGeneratorHolder(const YSignalGenerator& value) : initial(&value), assigned(true)
    {
    }
    // The caller's generator.
    static YSignalGeneratorHolder Bind(YSignalGenerator& generator)
    {
        YSignalGeneratorHolder holder;
        holder.variable = &generator;
        return holder;
    }

    const YSignalGenerator* initial = nullptr;
    YSignalGenerator* variable = nullptr;
    bool assigned = false;
};

// The generator a control works on: the bound one, else its own, first copied from the
// holder's value when there is one.
YSignalGenerator* YChooseGenerator(const YSignalGeneratorHolder& holder, YSignalGenerator& own);

// One period of a generator's waveform table as a curve over a translucent fill to the zero
// line. With a phase target the user drags the phase horizontally (the pointer is put back
// after each move, so the drag is not stopped by the screen edge), turns it with the wheel
// and resets it by a double click; every change posts the control's change and
// OnPhaseChange.
class YSignalGeneratorViewer : public YControl
{
public:
    YSignalGeneratorViewer(YControl* parent, const YString& name,
                           const YSignalGeneratorHolder& holder = YSignalGeneratorHolder());
    ~YSignalGeneratorViewer() override;

    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void Paint(YDrawer& drawer) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

    YSignalGenerator& GetGenerator() const noexcept { return *generator; }
    bool IsDragging() const noexcept { return isDragging; }
    YPoint GetDragAnchor() const noexcept { return dragAnchor; }

    // The phase the viewer edits, kept in [-1, 1]; null leaves the viewer read-only.
    double* phaseTarget = nullptr;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnPhaseChange;

private:
    void ChangePhase(double delta);

    YSignalGenerator embeddedGenerator;
    YSignalGenerator* generator;
    YPoint dragAnchor;
    bool isDragging = false;
};
