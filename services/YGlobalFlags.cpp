#include "services/YGlobalFlags.h"

std::atomic<int8_t> YTabletMode{0};
std::atomic<bool> YControlCloseOnFocusLoss{false};
