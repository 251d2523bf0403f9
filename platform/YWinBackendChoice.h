#pragma once

#include <memory>

#include "platform/YWinBackend.h"

namespace ywin
{

// Opens the display backend; null when the display cannot be opened.
using DisplayOpener = std::unique_ptr<Backend> (*)();

// The backend for a window system that was given none: the display backend when the setting
// does not say "headless" (in any case) and the display opens, else the headless backend.
// A null setting says nothing.
std::unique_ptr<Backend> ChooseBackend(const char* setting, DisplayOpener openDisplay);

// The choice above from the environment variable VELLUMBRA_WINDOW_SYSTEM, with the display
// backend of this build.
std::unique_ptr<Backend> CreateDefaultBackend();

// The display backend of this build; null when it has none or the display does not open.
std::unique_ptr<Backend> OpenDisplayBackend();

} // namespace ywin
