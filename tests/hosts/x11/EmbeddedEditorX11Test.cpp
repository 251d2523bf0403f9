// The product's editor inside a host's X window, the host on a connection of its own: the
// Bypass button clicked through XTest reaches the VST 3 host as an edit, and the built library
// and bundle show their editor in the host's window (pictures in the GUI artefacts).

// GoogleTest and our headers before Xlib, whose macros (None, Bool...) would break them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVst3Adapter.h"
#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/services/TestFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{

using Clock = std::chrono::steady_clock;

const std::filesystem::path BundleLibrary =
    std::filesystem::path(VELLUMBRA_VST3_BUNDLE) / "Contents" / "x86_64-linux" / "Vellumbra.so";

Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

// A host frame whose run loop the test polls as a host's would.
class PollingFrame : public Vst3::IPlugFrame, public Vst3::Linux::IRunLoop
{
public:
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override
    {
        *object = nullptr;
        if (Vst3::IRunLoop_iid.Matches(iid))
            *object = static_cast<Vst3::Linux::IRunLoop*>(this);
        else if (Vst3::IPlugFrame_iid.Matches(iid))
            *object = static_cast<Vst3::IPlugFrame*>(this);
        return *object != nullptr ? Vst3::kResultOk : Vst3::kNoInterface;
    }
    Vst3::uint32 addRef() override { return 2; }
    Vst3::uint32 release() override { return 1; }
    Vst3::tresult resizeView(Vst3::IPlugView*, Vst3::ViewRect*) override
    {
        return Vst3::kResultFalse;
    }
    Vst3::tresult registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                       Vst3::Linux::FileDescriptor fd) override
    {
        handlers.emplace_back(handler, fd);
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterEventHandler(Vst3::Linux::IEventHandler*) override
    {
        handlers.clear();
        return Vst3::kResultOk;
    }
    Vst3::tresult registerTimer(Vst3::Linux::ITimerHandler* handler,
                                Vst3::Linux::TimerInterval) override
    {
        timer = handler;
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterTimer(Vst3::Linux::ITimerHandler*) override
    {
        timer = nullptr;
        return Vst3::kResultOk;
    }
    // One turn of the loop: the ready descriptors' handlers, and the timer.
    void Turn()
    {
        std::vector<pollfd> watched;
        for (const auto& [handler, fd] : handlers)
            watched.push_back(pollfd{fd, POLLIN, 0});
        poll(watched.data(), watched.size(), 16);
        for (size_t i = 0; i < watched.size() && i < handlers.size(); ++i)
        {
            if ((watched[i].revents & POLLIN) != 0)
                handlers[i].first->onFDIsSet(handlers[i].second);
        }
        if (timer != nullptr)
            timer->onTimer();
    }

    std::vector<std::pair<Vst3::Linux::IEventHandler*, int>> handlers;
    Vst3::Linux::ITimerHandler* timer = nullptr;
};

class EmbeddedEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        UseFolderAsHome(env, folder);
        env.Set("VELLUMBRA_WINDOW_SYSTEM", nullptr);
        other = XOpenDisplay(nullptr);
        if (other == nullptr)
        {
            if (std::getenv("VELLUMBRA_X11_REQUIRED") != nullptr)
                FAIL() << "no X display, though the tests were told one is there";
            GTEST_SKIP() << "no X display";
        }
        root = DefaultRootWindow(other);
        host = XCreateSimpleWindow(other, root, 40, 30, 900, 760, 0, 0, 0x202020);
        XMapWindow(other, host);
        XSync(other, False);
    }
    void TearDown() override
    {
        if (other == nullptr)
            return;
        XDestroyWindow(other, host);
        XCloseDisplay(other);
    }

    // Turns the host's loop until the condition holds; false after the time-out.
    bool Until(const std::function<void()>& turn, const std::function<bool()>& done,
               int timeout = 8000)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
        while (!done())
        {
            if (Clock::now() >= deadline)
                return false;
            turn();
        }
        return true;
    }
    std::vector<::Window> Children()
    {
        ::Window rootReturn = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> found;
        if (XQueryTree(other, host, &rootReturn, &parent, &children, &count) && children)
        {
            found.assign(children, children + count);
            XFree(children);
        }
        return found;
    }
    // The host window's picture; the number of colours it shows.
    int32_t Picture(YBitmap& picture)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(other, host, &attributes);
        XImage* image = XGetImage(other, host, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        picture.Free();
        picture.Create(YSize{attributes.width, attributes.height});
        std::vector<uint32_t> seen;
        for (int y = 0; y < attributes.height; ++y)
        {
            for (int x = 0; x < attributes.width; ++x)
            {
                const uint32_t pixel =
                    static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF) | 0xFF000000u;
                picture.GetPixels()[static_cast<size_t>(y) * attributes.width + x] =
                    YColor::FromRGBA(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel),
                                     255);
                if (seen.size() < 64 && std::find(seen.begin(), seen.end(), pixel) == seen.end())
                    seen.push_back(pixel);
            }
        }
        XDestroyImage(image);
        return static_cast<int32_t>(seen.size());
    }
    // Shows the editor's picture once it has painted, and saves it.
    void ExpectPainted(const std::function<void()>& turn, const char* name)
    {
        ASSERT_TRUE(Until(turn, [&] { return !Children().empty(); }))
            << "the editor's window is inside the host's";
        YBitmap picture;
        EXPECT_TRUE(Until(turn, [&] { return Picture(picture) > 8; }))
            << "the editor painted more than a background";
        WriteArtefact(picture, name);
    }
    void Click(int x, int y)
    {
        int ax = 0;
        int ay = 0;
        ::Window child = 0;
        XTranslateCoordinates(other, host, root, x, y, &ax, &ay, &child);
        XTestFakeMotionEvent(other, DefaultScreen(other), ax, ay, CurrentTime);
        XTestFakeButtonEvent(other, 1, True, CurrentTime);
        XTestFakeButtonEvent(other, 1, False, CurrentTime);
        XSync(other, False);
    }

    TestFolder folder;
    ScopedEnvironment env;
    Display* other = nullptr;
    ::Window root = 0;
    ::Window host = 0;
};

TEST_F(EmbeddedEditor, ClickingBypassInTheHostsWindowReachesTheVst3HostAsAnEdit)
{
    Vst3::IAudioProcessor* processor = VST3PluginMain(nullptr);
    ASSERT_NE(processor, nullptr);
    void* object = nullptr;
    processor->queryInterface(Vst3::IEditController_iid.bytes, &object);
    auto* controller = static_cast<Vst3::IEditController*>(object);
    processor->queryInterface(Vst3::IComponent_iid.bytes, &object);
    auto* component = static_cast<Vst3::IComponent*>(object);
    processor->release();
    Vst3Test::Context context;
    Vst3Test::RecordingHandler handler;
    ASSERT_EQ(component->initialize(&context), Vst3::kResultOk);
    controller->setComponentHandler(&handler);
    Vst3::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(host)),
                             Vst3::kPlatformTypeX11EmbedWindowID),
              Vst3::kResultOk);
    ASSERT_NE(frame.timer, nullptr) << "the view joined the host's run loop";
    const auto turn = [&] { frame.Turn(); };
    ASSERT_TRUE(Until(turn, [&] { return !Children().empty(); }));

    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(
        static_cast<YAudioPluginVST3Adapter*>(controller)->GetPlugin());
    ASSERT_NE(adapter, nullptr);
    YButton* bypass = nullptr;
    ASSERT_TRUE(Until(turn,
                      [&]
                      {
                          bypass = ShownButton(YHostEditorWindow(*adapter), adapter->bypassButton);
                          return bypass != nullptr && bypass->GetCurrentSize().width > 0;
                      }));
    const YPoint at = bypass->GetPositionInWindow();
    const YSize size = bypass->GetCurrentSize();
    Click(at.x + size.width / 2, at.y + size.height / 2);
    EXPECT_TRUE(Until(turn, [&] { return handler.Calls().size() >= 3; }));
    EXPECT_EQ(handler.Calls(),
              (std::vector<std::string>{"begin 32767", "perform 32767", "end 32767"}));
    ASSERT_FALSE(handler.edits.empty());
    EXPECT_EQ(handler.edits.back(), (std::pair<Vst3::ParamID, Vst3::ParamValue>{32767, 1.0}));
    EXPECT_TRUE(adapter->GetBypass());

    view->removed();
    view->setFrame(nullptr);
    view->release();
    component->terminate();
    controller->release();
    component->release();
}

TEST_F(EmbeddedEditor, TheBuiltLibraryShowsItsEditorInTheHostsWindow)
{
    void* library = dlopen(VELLUMBRA_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<Vst2::VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    Vst2::AEffect* effect = entry(&QuietHost);
    ASSERT_NE(effect, nullptr);
    auto dispatch = [&](Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, void* ptr = nullptr)
    { return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f); };
    EXPECT_NE(effect->flags & Vst2::effFlagsHasEditor, 0);
    dispatch(Vst2::effOpen);
    Vst2::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(Vst2::effEditGetRect, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_GE(rect->right, 560);
    EXPECT_GE(rect->bottom, 560);
    // Some hosts pass their Display* in value: it is not used.
    ASSERT_EQ(dispatch(Vst2::effEditOpen, reinterpret_cast<Vst2::VstIntPtr>(other),
                       reinterpret_cast<void*>(static_cast<uintptr_t>(host))),
              1);
    const auto idle = [&]
    {
        dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(idle, "editor-embedded-vst2.png");
    dispatch(Vst2::effEditClose);
    EXPECT_TRUE(Until(idle, [&] { return Children().empty(); }))
        << "closing takes the editor out of the host's window";
    dispatch(Vst2::effClose);
    EXPECT_EQ(dlclose(library), 0);
}

TEST_F(EmbeddedEditor, TheBuiltBundleShowsItsViewInTheHostsWindow)
{
    void* library = dlopen(BundleLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto moduleEntry = reinterpret_cast<bool (*)(void*)>(dlsym(library, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
    auto getFactory =
        reinterpret_cast<Vst3::IPluginFactory* (*)()>(dlsym(library, "GetPluginFactory"));
    ASSERT_TRUE(moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);
    ASSERT_TRUE(moduleEntry(library));
    Vst3::IPluginFactory* factory = getFactory();
    ASSERT_NE(factory, nullptr);
    Vst3::PClassInfo info{};
    ASSERT_EQ(factory->getClassInfo(0, &info), Vst3::kResultOk);
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, Vst3::IComponent_iid.bytes, &object),
              Vst3::kResultOk);
    auto* component = static_cast<Vst3::IComponent*>(object);
    Vst3Test::Context context;
    ASSERT_EQ(component->initialize(&context), Vst3::kResultOk);
    ASSERT_EQ(component->queryInterface(Vst3::IEditController_iid.bytes, &object), Vst3::kResultOk);
    auto* controller = static_cast<Vst3::IEditController*>(object);
    Vst3::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    Vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), Vst3::kResultOk);
    EXPECT_GE(size.right, 560);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(host)),
                             Vst3::kPlatformTypeX11EmbedWindowID),
              Vst3::kResultOk);
    ExpectPainted([&] { frame.Turn(); }, "editor-embedded-vst3.png");
    view->removed();
    view->setFrame(nullptr);
    view->release();
    component->terminate();
    controller->release();
    component->release();
    factory->release();
    EXPECT_TRUE(moduleExit());
    EXPECT_EQ(dlclose(library), 0);
}

} // namespace
