#pragma once

#include <cstdint>

// The alpha masks built into the GUI, in the alpha-mask file format
// (YAlphaMask::LoadFromMemory), drawn by tools/gen_alpha_masks.py.
inline constexpr int32_t YBuiltInAlphaMaskBytes = 544;

// The Enter key's arrow of the on-screen keyboard, 24 by 12.
extern const uint8_t YEnterArrowMask[YBuiltInAlphaMaskBytes];
// The Backspace key's left arrow of the on-screen keyboard, 20 by 5.
extern const uint8_t YLeftArrowMask[YBuiltInAlphaMaskBytes];
// The keyboard symbol of edits that open the on-screen keyboard, 19 by 11.
extern const uint8_t YKeyboardSymbolMask[YBuiltInAlphaMaskBytes];
