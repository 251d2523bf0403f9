#pragma once

#include <functional>

#include "foundation/YSynchronizationObject.h"
#include "platform/YWinBackend.h"

// A backend that shows nothing, on the real clock: for what the headless backend cannot be
// (a display, a backend without a virtual clock, one with a clipboard of its own).
class MinimalBackend final : public ywin::Backend
{
public:
    explicit MinimalBackend(const char* name = "minimal",
                            YClipboard::Backend* clipboard = nullptr)
        : m_name(name), m_clipboard(clipboard)
    {
    }

    void Attach(ywin::Platform&) override {}
    const char* GetName() const override { return m_name; }
    uint32_t GetTickCount() override { return YGetTickCount(); }
    bool DrainEvents() override
    {
        if (duringDrain)
            duringDrain();
        return true;
    }
    std::vector<ywin::Monitor> GetMonitors() override { return {}; }
    bool CreateNativeWindow(ywin::WindowHandle, const ywin::NativeWindowState&) override
    {
        return true;
    }
    void DestroyNativeWindow(ywin::WindowHandle) override {}
    void UpdateNativeWindow(ywin::WindowHandle, const ywin::NativeWindowState&, uint32_t) override
    {
    }
    bool AttachForeignWindow(ywin::WindowHandle, uint64_t, ywin::Rect&) override { return false; }
    void Present(ywin::WindowHandle, const ywin::Rect&, const ywin::PixelView&) override {}
    bool CreateCursor(ywin::CursorHandle, const ywin::CursorImage&) override { return true; }
    void DestroyCursor(ywin::CursorHandle) override {}
    void ShowCursor(ywin::CursorHandle) override {}
    bool WarpPointer(YPoint) override { return true; }
    YClipboard::Backend* GetClipboard() override { return m_clipboard; }

    // Runs inside each drain, after the connection was found well: what a display that goes
    // away just then, or events that come in just then, look like to the platform.
    std::function<void()> duringDrain;

private:
    const char* m_name;
    YClipboard::Backend* m_clipboard;
};
