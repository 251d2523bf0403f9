#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YContent.h"
#include "gui/controls/YWindow.h"

class YViewer;
struct YOkCancelButtonRow;

// A top-level window that shows a long content (a help text) in a viewer, with an OK
// button below it.
class YViewerWindow : public YWindow
{
public:
    // The modal value of the "View in web browser" button of the help window.
    static constexpr int32_t ResultGenerate = 3;

    // An empty caption shows "Information".
    YViewerWindow(YControl* parent, const YString& name, const YContent& content,
                  const YString& caption, uint8_t flags);
    ~YViewerWindow() override;

    // Shows the help modally over the parent, with a "View in web browser" button before OK,
    // and returns at once; generate runs once that button closed it (not when the parent
    // went first). The forced cursor is suspended meanwhile.
    static void ShowHelp(const YContent& content, YControl* parent, const YString& caption,
                         std::function<void()> generate);
    // Shows the content modally with OK only and returns at once.
    static void ShowInformation(const YContent& content, YControl* parent, const YString& caption);

    YViewer* GetViewer() const noexcept { return m_viewer; }
    const YOkCancelButtonRow& GetButtonRow() const noexcept { return *m_row; }

private:
    // The help window's settings: at least 400 pixels of client width, no saved state.
    void PrepareHelp();

    YViewer* m_viewer = nullptr;
    YOkCancelButtonRow* m_row = nullptr;
};
