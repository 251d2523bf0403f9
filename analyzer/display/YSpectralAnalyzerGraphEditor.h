#pragma once

#include <cstdint>

#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "gui/graphs/YGraphEditor.h"

// The graph editor that shows the analyzer: a plain graph editor whose paint first brings
// every shown curve up to date and finds the level the normalising curves share.
template <typename T, int32_t Points>
class YSpectralAnalyzerGraphsT<T, Points>::CustomGraphEditor : public YGraphEditor
{
public:
    CustomGraphEditor(YControl* parent, YSpectralAnalyzerGraphsT& display);
    // The display stops offering its graphs to this editor.
    ~CustomGraphEditor() override;

    void Paint(YDrawer& drawer) override;

    // Null once the display is gone.
    YSpectralAnalyzerGraphsT* GetDisplay() const noexcept { return m_display; }

private:
    friend class YSpectralAnalyzerGraphsT;

    YSpectralAnalyzerGraphsT* m_display;
};

// No "extern template" for the polymorphic member classes: after one, clang emits no
// vtable or type information at their explicit instantiation in the source file.
