#pragma once

// The edits and value controls open their small menus through YPopupMenu; this makes
// those menus real popup menus (YMenu). Installing replaces any factory set before.
namespace YMenuPopups
{
void Install() noexcept;
} // namespace YMenuPopups
