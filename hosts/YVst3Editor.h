#pragma once

#include <atomic>

#include "hosts/YVst3Adapter.h"
#include "platform/YVst3.h"

// The VST 3 view of the plug-in's editor: it places the plug-in's editor window in the host's
// X window and takes it out again, reports and applies sizes and passes keys on. It keeps the
// adapter alive with a reference of its own, uses the host's frame only while attached, and
// has the host's run loop pump the window system while any view is attached: a frame without
// a run loop is refused at attached, as nothing else would let the editor paint.
class YAudioPluginVST3Adapter::YEditor final : public Vst3::IPlugView
{
public:
    using tresult = Vst3::tresult;

    // With one reference, the caller's; takes one on the adapter.
    explicit YEditor(YAudioPluginVST3Adapter& adapter);
    YEditor(const YEditor&) = delete;
    YEditor& operator=(const YEditor&) = delete;

    tresult queryInterface(const Vst3::TUID iid, void** object) override;
    Vst3::uint32 addRef() override;
    Vst3::uint32 release() override;

    tresult isPlatformTypeSupported(Vst3::FIDString type) override;
    tresult attached(void* parent, Vst3::FIDString type) override;
    tresult removed() override;
    tresult onWheel(float distance) override;
    tresult onKeyDown(Vst3::char16 key, Vst3::int16 keyCode, Vst3::int16 modifiers) override;
    tresult onKeyUp(Vst3::char16 key, Vst3::int16 keyCode, Vst3::int16 modifiers) override;
    tresult getSize(Vst3::ViewRect* size) override;
    tresult onSize(Vst3::ViewRect* newSize) override;
    tresult onFocus(Vst3::TBool state) override;
    tresult setFrame(Vst3::IPlugFrame* frame) override;
    tresult canResize() override;
    tresult checkSizeConstraint(Vst3::ViewRect* rect) override;

    bool IsAttached() const noexcept { return m_attached; }
    // Asks the frame for the size; false without a frame or when the frame refuses.
    bool RequestSize(int32_t width, int32_t height);
    // After each turn of the host's run loop, on its thread: tells the host of the latency
    // changes made since the last.
    void ReportHeldChanges();

private:
    ~YEditor();
    // Leaves the run loop of the frame, if it joined one.
    void LeaveRunLoop();

    YAudioPluginVST3Adapter& m_adapter;
    std::atomic<Vst3::uint32> m_references{1};
    Vst3::IPlugFrame* m_frame = nullptr;        // not owned: used only while attached
    Vst3::Linux::IRunLoop* m_runLoop = nullptr; // one reference while joined
    bool m_attached = false;
};
