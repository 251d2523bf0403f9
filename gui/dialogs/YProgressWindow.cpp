#include "gui/dialogs/YProgressWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/YEventParams.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "values/YValueText.h"

namespace
{
YWindowSystem* WindowSystem() noexcept
{
    YWindows* manager = YWindows::GetGlobal();
    return manager != nullptr ? manager->GetWindowSystem() : nullptr;
}

bool ValidLevel(int32_t level) noexcept
{
    return level >= 0 && level < YProgressWindow::MaxLevels;
}

YString Translated(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}
} // namespace

YProgressWindow::YProgressWindow(YContent text, YControl* parent, double minimum, double maximum,
                                 double value, bool cancellable, int32_t levels, YString caption)
    : YWindow(YString())
{
    m_values[0] = value;
    if (caption.IsEmpty())
        caption = Translated("Wait please...");

    CreateWindow(parent, caption, 1, YPoint{0, 0}, YSize{1, 1}, 0);
    YControlFlags& flags = Flags();
    flags.SetAutoDetectMinimalSize(true);
    flags.SetResizableX(false);
    flags.SetResizableY(false);
    flags.SetCloseOnEscape(false);
    flags.SetAutoSaveState(false);
    // Without a caption bar the window moves by a drag anywhere no control takes.
    flags.SetSwallowPresses(false);
    SetCaptionButtons(4); // minimize only
    SetCaptionType(0);

    YContent header = YContent::FromText(caption, 24);
    YContentData& headerData = header.MakePrivate();
    headerData.textColorIndex = YContentData::OwnColor;
    headerData.color = 0xFFFFFFFF; // opaque white
    headerData.SetBorder(8, 8);
    auto* gradient = new YPanelGradientBlack(this, YString::FromLiteral("gradient"), header);
    gradient->color1 = YColor{64, 64, 64, 255};
    gradient->color2 = YColor{0, 0, 0, 255};
    gradient->SetFontNumber(6);
    (new YLayoutTop(this))->AddControl(gradient);
    gradient->Invalidate();

    new YLayoutOccupyBorder(this, 8, 8, 8, 8);

    m_cancelButton = new YButton(this, YString::FromLiteral("cancel"),
                                 YContent::FromTextAndStdIcon(Translated("Cancel"), 28));
    m_cancelButton->onClick.AddHandler(this, &YProgressWindow::OnCancelClicked);
    m_cancelButton->SetVisible(cancellable);
    (new YLayoutBottom(this))->AddControl(m_cancelButton);

    m_statisticsContainer =
        new YContainer(this, YString::FromLiteral("StatisticsContainer"), false);
    m_statisticsContainer->SetControlType(YControlTypeEmpty);
    (new YLayoutBottom(this))->AddControl(m_statisticsContainer);
    auto* image = new YStatic(m_statisticsContainer, YString::FromLiteral("image"),
                              YContent::FromStdBitmap(2, 0));
    (new YLayoutLeft(m_statisticsContainer))->AddControl(image);
    m_statistics = new YStatic(m_statisticsContainer, YString::FromLiteral("Statistics"),
                               YContent::FromText(YString(), 8));
    m_statistics->SetMinimalClientSize(YSize{250, 0});
    m_customStatistics =
        new YStatic(m_statisticsContainer, YString::FromLiteral("CustomStatistics"),
                    YContent::FromText(YString(), 8));
    auto* statisticsRow = new YLayoutHorizontal(m_statisticsContainer);
    statisticsRow->AddControl(m_statistics);
    statisticsRow->AddControl(m_customStatistics);

    auto* rows = new YLayoutVertical(this);
    for (int32_t level = 0; level < MaxLevels; ++level)
    {
        auto* line = new YStatic(this, YString::FromLiteral("info"),
                                 level == 0 ? text : YContent::FromText(YString(), 24));
        line->SetLayoutRatio(YPoint{100, 100});
        line->SetLayoutBorder(YPoint{10, 10});
        line->SetMinimalClientSize(YSize{0, 40});
        rows->AddControl(line);
        m_lines[level] = line;

        auto* bar = new YProgressBar(this, YString::FromLiteral("progress"));
        bar->minimum = minimum;
        bar->maximum = maximum;
        bar->SetValue(minimum);
        bar->SetControlType(YControlTypeProgressBar);
        bar->SetLayoutRatio(YPoint{bar->GetLayoutRatio().x, 0});
        bar->SetLayoutBorder(YPoint{3, 3});
        bar->SetValue(m_values[level]);
        rows->AddControl(bar);
        m_bars[level] = bar;
    }
    SetBarCount(levels);

    m_options = CancelChecks | TimeStatistics;
    m_statisticsContainer->SetVisible(true);
    m_startTime = Now();
    // The statistics' three lines are there for the first layout.
    UpdateStatistics();
}

YProgressWindow::~YProgressWindow()
{
    StopTimer();
}

uint32_t YProgressWindow::Now() const
{
    if (auto* native = dynamic_cast<YWindowSystemNative*>(WindowSystem()))
        return native->GetPlatform().GetTickCount();
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void YProgressWindow::CheckCancelled() const
{
    if ((m_options & CancelChecks) != 0 && *m_cancelFlag)
        throw YException(Translated("Processing has been cancelled."));
}

double YProgressWindow::GetLevelValue(int32_t level) const
{
    return ValidLevel(level) ? m_values[level] : 0.0;
}

YProgressBar* YProgressWindow::GetBar(int32_t level) const
{
    return ValidLevel(level) ? m_bars[level] : nullptr;
}

YStatic* YProgressWindow::GetLine(int32_t level) const
{
    return ValidLevel(level) ? m_lines[level] : nullptr;
}

void YProgressWindow::SetBarCount(int32_t count)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        m_levelCount = std::clamp(count, 1, MaxLevels);
        for (int32_t level = 0; level < MaxLevels; ++level)
        {
            m_lines[level]->SetVisible(level < m_levelCount);
            m_bars[level]->SetVisible(level < m_levelCount);
        }
    }
    RelayoutWindow();
}

void YProgressWindow::RelayoutWindow()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        Flags().SetMinimalSizesComputed(false);
    }
    UpdateDisplay();
}

void YProgressWindow::FitText(YStatic* text)
{
    if (m_inLayoutPass || !Flags().MinimalSizesComputed() || !text->Flags().Visible())
        return;
    int32_t width = 0;
    int32_t height = 0;
    text->GetMinimalSize(width, height);
    const YRectangle client = text->GetClientRect();
    if (width > client.right - client.left + 1 || height > client.bottom - client.top + 1)
        RelayoutWindow();
}

void YProgressWindow::SetProgress(double value, int32_t level)
{
    CheckCancelled();
    if (!ValidLevel(level))
        return;
    const YProgressBar* bar = m_bars[level];
    double clamped = value > bar->maximum ? bar->maximum : value;
    if (bar->minimum > clamped)
        clamped = bar->minimum;
    if (clamped == bar->minimum && (m_options & TimeStatistics) != 0)
        m_startTime = Now();
    if (std::fabs(clamped - m_values[level]) < 1e-50)
        return;
    m_values[level] = clamped;
    for (int32_t deeper = level + 1; deeper < m_levelCount; ++deeper)
        m_values[deeper] = m_bars[deeper]->minimum;
    Refresh(true);
}

void YProgressWindow::AddProgress(double increment, int32_t level)
{
    CheckCancelled();
    if (!ValidLevel(level))
        return;
    SetProgress(m_values[level] + increment, level);
}

void YProgressWindow::Refresh(bool update)
{
    if (update)
        CheckCancelled();
    double carried = 0.0;
    for (int32_t level = m_levelCount - 1; level >= 0; --level)
    {
        YProgressBar* bar = m_bars[level];
        bar->SetValue(m_values[level] + m_weights[level] * carried);
        carried = bar->GetFraction();
    }
    UpdateStatistics();
    if (!update)
        return;
    const uint32_t now = Now();
    if (now - m_lastPaint < PaintInterval || m_lastPaint - now < PaintInterval)
        return;
    m_lastPaint = now;
    UpdateWindow();
}

void YProgressWindow::UpdateStatistics()
{
    if ((m_options & TimeStatistics) == 0)
        return;
    double fraction = m_bars[0]->GetFraction();
    if (std::fabs(m_startFraction - 1.0) >= 1e-50)
        fraction = std::clamp((fraction - m_startFraction) / (1.0 - m_startFraction), 0.0, 1.0);
    const int64_t elapsed = (Now() - m_startTime) / 1000;
    YString estimatedText;
    YString remainingText;
    if (fraction > 1e-8)
    {
        const auto estimated = static_cast<int64_t>(static_cast<double>(elapsed) / fraction);
        estimatedText = YFormatDuration(estimated);
        remainingText = YFormatDuration(estimated - elapsed);
    }
    const YString text = YFormat(Translated("Elapsed: {0}\nEstimated: {1}\nRemaining: {2}"))
                             .Arg(YFormatDuration(elapsed))
                             .Arg(estimatedText)
                             .Arg(remainingText)
                             .ToString();
    const bool changed = m_statistics->GetContent()->text != text;
    m_statistics->SetContent(YContent::FromText(text, 8));
    if (changed)
        FitText(m_statistics);
}

void YProgressWindow::UpdateVisibleRect()
{
    YWindow::UpdateVisibleRect();
    if ((m_options & TimeStatistics) != 0)
        StartTimer(StatisticsInterval);
    else
        StopTimer();
    struct LayoutPass
    {
        bool& running;
        explicit LayoutPass(bool& flag) : running(flag) { running = true; }
        ~LayoutPass() { running = false; }
    } pass(m_inLayoutPass);
    Refresh(false);
}

void YProgressWindow::OnTimer()
{
    UpdateStatistics();
}

void YProgressWindow::SetLineContent(const YContent& content, int32_t line)
{
    CheckCancelled();
    if (!ValidLevel(line))
        return;
    m_lines[line]->SetContent(content);
    FitText(m_lines[line]);
    m_lines[line]->UpdateWindow();
}

void YProgressWindow::OnCancelClicked(const YOnClickParams&)
{
    const YContent question =
        YContent::FromText(Translated("Are you sure you want to cancel the operation?"), 24);
    // The answer reaches only a window that is still there: the box is shown over it.
    YMessageDialogWindow::AskQuestion(question, this, false, YString(),
                                      [this](bool yes)
                                      {
                                          if (!yes)
                                              return;
                                          *m_cancelFlag = true;
                                          if (onCancelled)
                                              onCancelled();
                                      });
}
