#pragma once

#include <cstdint>

// The keyboard of the X11 backend: which virtual key a key event names, and which
// character a key gives when no input method composes one.
namespace ywin
{

// The virtual-key code of a key event, from the key's unshifted keysym (level 0 of its
// first group) and the keysym with the modifiers applied; 0 for a key the layer has no
// code for. Keypad keys follow Num Lock (VK_NUMPAD0 or VK_INSERT), every other key is
// named by its unshifted keysym, so Shift+1 is still '1'.
uint32_t VirtualKeyFromKeysyms(unsigned long unshifted, unsigned long shifted);

// The virtual-key code of one keysym; 0 for none.
uint32_t VirtualKeyFromKeysym(unsigned long keysym);

// The Unicode character a keysym stands for: Latin-1 keysyms and the keysyms that
// carry a code point (0x01000000 and above); 0 for every other keysym.
char32_t CharacterFromKeysym(unsigned long keysym);

} // namespace ywin
