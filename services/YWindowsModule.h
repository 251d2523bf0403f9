#pragma once

#include <atomic>

#include "foundation/YObject.h"
#include "services/YModule.h"

// The global window-system manager of the library (created by the plug-in
// object, or handed over by the library that loaded this one); null when none
// exists. Its destructor stops the window system's threads.
extern std::atomic<YObject*> YWindowsInstance;

// The module of a library with windows: it offers the window-system services
// "YWindowsConfiguration", "YWindowsCreateStyle" and "YWindowsRegisterStyle",
// passes its window-system manager to the libraries it loads, and deletes the
// manager when it created it.
class YWindowsModule : public YModule
{
public:
    YWindowsModule() = default;
    ~YWindowsModule() override;

    void DLLLoaded(YDynamicLibrary& library) override;
    void Initialize() override;
    // A style of that name for another library; null when there is none.
    virtual void* CreateStyle(const YString& name);
    virtual void RegisterStyle(bool flag);

    // The manager in YWindowsInstance was created on this module's behalf.
    bool ownsWindows = false;
};
