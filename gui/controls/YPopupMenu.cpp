/*
 * Holds the process-wide menu factory in an atomic pointer.
 */
#include "gui/controls/YPopupMenu.h"

#include <atomic>

namespace
{
std::atomic<YPopupMenu::Factory> s_factory{nullptr};
}

void YPopupMenu::SetFactory(Factory factory) noexcept
{
    s_factory.store(factory);
}

std::unique_ptr<YPopupMenu> YPopupMenu::Create()
{
    // Loaded once, so the pointer tested is the pointer called even if SetFactory runs meanwhile.
    const Factory factory = s_factory.load();
    return factory != nullptr ? factory() : nullptr;
}
