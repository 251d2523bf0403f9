#pragma once

// The process-wide flag that the library's unload hook sets when the library is being taken
// out of the process. Threads are then no longer waited for without limit.
bool YIsUnloading() noexcept;
void YSetUnloading(bool unloading) noexcept;
