/*
 * Builds a window with a viewer above a button row and shows it modally, either as help with an
 * extra browser button or as plain information. Both static functions create the window, apply
 * PrepareHelp and pass ownership to ShowModalOnce. Since they return while the window is still
 * open, whatever must last until it closes travels in the callback.
 */
#include "gui/help/YViewerWindow.h"

#include <memory>
#include <utility>

#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YViewer.h"
#include "gui/dialogs/YForcedCursorSuspender.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutSide.h"

YViewerWindow::YViewerWindow(YControl* parent, const YString& name, const YContent& content,
                             const YString& caption, uint8_t flags)
    : YWindow(name)
{
    CreateWindow(parent, caption.IsEmpty() ? YTranslate("Information") : caption, flags,
                 YPoint{0, 0}, YSize{1, 1});
    m_viewer = new YViewer(this, "viewer", content, true);
    m_viewer->SetControlType(1);
    {
        // Installing the viewer changes the control tree, hence the write lock; the braces release
        // it before the button row is built.
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(m_viewer);
    }
    m_row = new YOkCancelButtonRow(this, false);
}

YViewerWindow::~YViewerWindow()
{
    // The row was made with new in the constructor and is deleted here; the viewer is not.
    delete m_row;
}

void YViewerWindow::PrepareHelp()
{
    // Only the width is replaced; the current minimal height is read back and kept.
    SetMinimalClientSize(YSize{400, GetMinimalClientSize().height});
    Flags().SetAutoSaveState(false);
}

void YViewerWindow::ShowHelp(const YContent& content, YControl* parent, const YString& caption,
                             std::function<void()> generate)
{
    // The callback holds a shared pointer to this object, so the suspension outlasts this
    // function.
    auto suspender = std::make_shared<YForcedCursorSuspender>();
    auto window = std::make_unique<YViewerWindow>(parent, "help", content, caption, 1);
    window->PrepareHelp();
    auto* button =
        new YButton(window.get(), "Generate", YContent::FromText(YTranslate("View in web browser"), 24));
    button->SetModalValue(ResultGenerate);
    button->SetHelp(YTranslate(
        "<name>View in web browser button</name> generates the documentation as HTML and opens "
        "it in your web browser. This has a few advantages. First you can control the layout, "
        "font sizes etc., the same way you are used to in your browser. Second, you can browse "
        "it offline, thus without having the software open, on your mobile for instance."));
    // The button goes first in the row, before OK.
    YLayoutBottom* row = window->m_row->layout;
    row->RemoveControl(window->m_row->okButton);
    row->AddControl(button);
    row->AddControl(window->m_row->okButton);
    // The window is handed over here, so the raw pointers row and button must not be used
    // afterwards.
    ShowModalOnce(std::move(window), KeepOwner,
                  [suspender, generate = std::move(generate)](int32_t result)
                  {
                      // Other results, such as OK, generate nothing. An empty generate is allowed,
                      // and calling it would throw, hence the second test.
                      if (result == ResultGenerate && generate)
                          generate();
                  });
}

void YViewerWindow::ShowInformation(const YContent& content, YControl* parent,
                                    const YString& caption)
{
    auto suspender = std::make_shared<YForcedCursorSuspender>();
    auto window = std::make_unique<YViewerWindow>(parent, "help", content, caption, 1);
    window->PrepareHelp();
    // The callback does nothing when run; it exists to keep the suspender alive.
    ShowModalOnce(std::move(window), KeepOwner, [suspender](int32_t) {});
}
