/*
 * Packs a control's options and state into 12 bytes, one bit each. A single table of rows is
 * expanded twice, once into the enum of bit numbers and once into a getter and setter per row, so
 * a new row brings all three and they cannot disagree. Get and Set split a bit number back into
 * byte and bit, while the option methods work by mask on a byte that no row uses. Nothing here
 * locks: a setter reads and rewrites a whole byte, so even two different flags of the same byte
 * must not be set from two threads at once.
 */
#pragma once

#include <cstdint>

// The option bits of a control: name, byte and bit in the 12-byte block. Bytes 10
// and 11 are left to derived controls, which keep their own options there.
#define Y_CONTROL_FLAGS(X)                                                                         \
    X(Collapsed, 0, 0)                                                                             \
    X(Collapsable, 0, 1)                                                                           \
    X(ClientControl, 0, 2)                                                                         \
    X(IgnoreOffset, 0, 3)                                                                          \
    X(WindowLive, 0, 4)                                                                            \
    X(LayoutSaveRatio, 0, 5)                                                                       \
    X(Passive, 0, 6)                                                                               \
    X(HoverLook, 0, 7)                                                                             \
    X(Visible, 1, 1)                                                                               \
    X(ContextHelpKey, 1, 2)                                                                        \
    X(UseParentHelp, 1, 3)                                                                         \
    X(LeftButtonHeld, 1, 4)                                                                        \
    X(MiddleButtonHeld, 1, 5)                                                                      \
    X(RightButtonHeld, 1, 6)                                                                       \
    X(Enabled, 1, 7)                                                                               \
    X(TabStop, 2, 0)                                                                               \
    X(Hovered, 2, 1)                                                                               \
    X(Dragging, 2, 2)                                                                              \
    X(DialogRunning, 2, 3)                                                                         \
    X(Shown, 2, 4)                                                                                 \
    X(CloseOnEscape, 2, 5)                                                                         \
    X(ResizableX, 2, 6)                                                                            \
    X(ResizableY, 2, 7)                                                                            \
    X(Movable, 3, 0)                                                                               \
    X(NativeParent, 3, 1)                                                                          \
    X(SwallowPresses, 3, 2)                                                                        \
    X(Moving, 3, 3)                                                                                \
    X(WindowActive, 3, 6)                                                                          \
    X(AutoDetectMinimalSize, 3, 7)                                                                 \
    X(GrowToMinimalSize, 4, 0)                                                                     \
    X(SystemWindowCreated, 4, 1)                                                                   \
    X(IgnoreParentEnable, 4, 2)                                                                    \
    X(Overlay, 4, 3)                                                                               \
    X(KeptOnDeleteContents, 4, 4)                                                                  \
    X(Plastic, 4, 5)                                                                               \
    X(AdaptSize, 4, 6)                                                                             \
    X(SizeSettled, 4, 7)                                                                           \
    X(PlasticAdaptSize, 5, 0)                                                                      \
    X(MoveToScreenCenter, 5, 1)                                                                    \
    X(AutoSaveState, 5, 2)                                                                         \
    X(StateRestored, 5, 3)                                                                         \
    X(SaveWindowPos, 5, 4)                                                                         \
    X(EnableSaveState, 5, 5)                                                                       \
    X(MinimalSizesComputed, 5, 6)                                                                  \
    X(MouseWhileInactive, 5, 7)                                                                    \
    X(PositionRestored, 6, 0)                                                                      \
    X(NoClickActivate, 6, 1)                                                                       \
    X(NativeChildOfOwner, 6, 2)                                                                    \
    X(StylePrepared, 6, 3)                                                                         \
    X(SaveSubControlState, 6, 4)                                                                   \
    X(PaintingHeld, 6, 5)                                                                          \
    X(ChildrenSizeParent, 6, 6)                                                                    \
    X(ShowPressed, 6, 7)                                                                           \
    X(SaveStateOnlyOnOk, 7, 0)                                                                     \
    X(DocumentWithImage, 7, 1)                                                                     \
    X(HelpPage, 7, 2)                                                                              \
    X(KeepWindowSize, 7, 3)                                                                        \
    X(LayoutsSizeControl, 7, 4)                                                                    \
    X(CloseOnDeactivate, 7, 6)                                                                     \
    X(Link, 7, 7)                                                                                  \
    X(ConfirmClose, 8, 0)                                                                          \
    X(VisibleRectsValid, 8, 1)                                                                     \
    X(EnablesChildren, 8, 2)                                                                       \
    X(FixedMinimalSize, 8, 3)                                                                      \
    X(AcceptsDroppedFiles, 8, 4)                                                                   \
    X(SizeIsMinimal, 8, 5)                                                                         \
    X(Interactive, 8, 6)                                                                           \
    X(Selected, 8, 7)                                                                              \
    X(Documented, 9, 0)                                                                            \
    X(NoMouseCapture, 9, 1)                                                                        \
    X(RatioFromMinimalSize, 9, 3)                                                                  \
    X(TimerRunning, 9, 4)                                                                          \
    X(ModelessDialog, 9, 5)                                                                        \
    X(SaveWindowSize, 9, 6)                                                                        \
    X(PluginEditorRoot, 9, 7)

// A flag's place in the block: byte x 8 + bit.
enum class YControlFlag : uint8_t
{
// LeftButtonHeld, in byte 1 and bit 4, becomes 12. The bit must stay within 0 to 7: 9 in byte 1
// would give 17, which is bit 1 of byte 2. Two rows with the same place compile without complaint
// and then share one bit, so a new row needs a place no other row has.
#define Y_CONTROL_FLAG_NUMBER(name, byte, bit) name = (byte)*8 + (bit),
    // The highest number in the table is 79, for byte 9 and bit 7. The block itself ends at 95, so
    // the numbers fit the enum's 8-bit type.
    Y_CONTROL_FLAGS(Y_CONTROL_FLAG_NUMBER)
#undef Y_CONTROL_FLAG_NUMBER
};

// The 12 option bytes of a control, with one getter and one setter per named flag
// (Visible(), SetVisible(bool)). Setting a flag here changes the bit only; the
// control's operations of the same name also bring the screen up to date.
class YControlFlags
{
public:
    // Sizes both the stored bytes and Defaults, and is checked against the size of the class
    // below.
    static constexpr int32_t ByteCount = 12;
    // The bytes a new control starts with; bit 6 of byte 7 comes from the module.
    static constexpr uint8_t Defaults[ByteCount] = {0x00, 0x86, 0xE1, 0x85, 0xC1, 0x36,
                                                    0xD0, 0x14, 0x44, 0x45, 0x00, 0x00};

    // Leaves every flag off. Defaults is not applied here; whoever sets up a control has to write
    // those bytes.
    YControlFlags() noexcept = default;

    bool Get(YControlFlag flag) const noexcept
    {
        // Number 12 splits into byte 12 >> 3 = 1 and bit 12 & 7 = 4. The shift binds tighter than
        // the single &, so the byte is shifted down first and its lowest bit is then tested.
        const auto number = static_cast<uint8_t>(flag);
        return (m_bytes[number >> 3] >> (number & 7) & 1) != 0;
    }
    void Set(YControlFlag flag, bool on) noexcept
    {
        const auto number = static_cast<uint8_t>(flag);
        // The mask has one bit set: for number 12 it is 1 << 4 = 16.
        const auto mask = static_cast<uint8_t>(1u << (number & 7));
        // The other seven bits of the byte are kept. Clearing with mask 0x10 turns 0x30 into 0x20.
        // The operators work on int, where ~mask has all upper bits set, so the result is cast
        // back to a byte.
        m_bytes[number >> 3] =
            static_cast<uint8_t>(on ? m_bytes[number >> 3] | mask : m_bytes[number >> 3] & ~mask);
    }
    // The index is not checked and must lie within 0 to 11.
    uint8_t Byte(int32_t index) const noexcept { return m_bytes[index]; }
    // Bytes 10 and 11 are the derived controls' to use as they like.
    uint8_t& Byte(int32_t index) noexcept { return m_bytes[index]; }

    // The byte where a derived control keeps its own options, each one bit that the
    // control names (YButton::Option, YSelector::Option ...).
    static constexpr int32_t OptionByte = 10;
    // The argument is a mask and not a bit position: the third option is 4, not 2. With several
    // bits in the mask the answer is true as soon as one of them is set, and with 0 it is false.
    bool HasOption(uint8_t bit) const noexcept { return (m_bytes[OptionByte] & bit) != 0; }
    void SetOption(uint8_t bit, bool on) noexcept
    {
        // Works on the byte in place, so options outside the mask keep their values. A mask of
        // several bits switches them all together.
        uint8_t& byte = m_bytes[OptionByte];
        byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
    }

// The row for Visible turns into Visible() and SetVisible(bool). Byte and bit go unused in this
// expansion, because the enumerator of the same name already holds the place. The name is pasted
// into a method name, so it must be a plain identifier that no other member of the class uses.
#define Y_CONTROL_FLAG_ACCESSORS(name, byte, bit)                                                  \
    bool name() const noexcept                                                                     \
    {                                                                                              \
        return Get(YControlFlag::name);                                                            \
    }                                                                                              \
    void Set##name(bool on) noexcept                                                               \
    {                                                                                              \
        Set(YControlFlag::name, on);                                                               \
    }
    // Both expansions read the same rows, so moving a flag to another bit means changing its row
    // only, and callers that use the names need no change. Code that reaches the flag through Byte
    // with a fixed index and mask has to be changed by hand.
    Y_CONTROL_FLAGS(Y_CONTROL_FLAG_ACCESSORS)
#undef Y_CONTROL_FLAG_ACCESSORS

private:
    // The order of the bytes is the one the table's second column counts in, so byte 0 holds the
    // numbers 0 to 7 and byte 11 the numbers 88 to 95.
    uint8_t m_bytes[ByteCount] = {};
};
// Stops the build if another data member or a virtual method makes the class larger than its 12
// bytes.
static_assert(sizeof(YControlFlags) == YControlFlags::ByteCount);
