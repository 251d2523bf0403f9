#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YList.h"
#include "foundation/YNameTable.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YValueHolder.h"

// The states of a check box (0 off, 1 on, 2 grayed), known by name only. An empty text, or
// one that is no name, gives 0.
enum YCheckBoxState : int32_t;
extern const YNameTable YCheckBoxStateNames;
int32_t YParseCheckBoxState(const YString& text);
// clang-format off
template <> struct YEnumNames<YCheckBoxState>
    : YEnumNamesOf<YCheckBoxStateNames, YParseCheckBoxState, 3> {};
// clang-format on

class YBitmap;
class YCheckBox;

// A radio group of check boxes: the box changed last is on, the others off. The window
// that builds the group keeps the record; a box deleted leaves it.
struct YCheckBoxGroup
{
    YCheckBoxGroup() = default;
    YCheckBoxGroup(const YCheckBoxGroup&) = delete;
    YCheckBoxGroup& operator=(const YCheckBoxGroup&) = delete;
    ~YCheckBoxGroup();

    YList<YCheckBox*> members;
    YCheckBox* current = nullptr;
};

// A content beside a check mark of two or three states (0 off, 1 on, 2 grayed), kept in
// the box or bound to a variable of the caller. It changes on the press (or on Enter).
class YCheckBox : public YControlContent
{
public:
    // The box's option, one bit of the control's option byte: clicks cycle through all
    // three states.
    enum Option : uint8_t
    {
        ThreeState = 1,
    };

    // The state held, or the caller's variable bound; a plain value is held to 0 to 2.
    YCheckBox(YControl* parent, const YString& name, const YContent& content,
              const YValueHolder<int8_t>& state = YValueHolder<int8_t>(0));
    YCheckBox(YControl* parent, const YString& name);
    ~YCheckBox() override;

    // "threestate", "default" and "check" after the content description.
    void LoadFromXml(YXMLItem& element) override;
    // The content's size with the style's room for the box across.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // The content starts right of the box.
    void AddDecorationSize(YRectangle& inner, YRectangle& client) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // The state under "check"; a stored state without it restores the default state.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // The state shown: the value held, a value outside 0 to 2 (from a variable or a
    // state file) showing as off.
    int32_t GetState() const;
    // Writes a plain state.
    void SetState(int32_t state);
    // Binds, writes or unbinds the state; on a change the box repaints and, in a group,
    // becomes its one box that is on. No change notification. Binding or unbinding drops
    // an access set by SetCheckedAccess; a plain state goes through it.
    void SetChecked(const YValueHolder<int8_t>& state);
    // Binds the box to an on/off flag of the caller through a read and a write (a flag the
    // audio thread reads atomically, which a plain pointer cannot reach): the box shows
    // on while read answers true, and its changes write true for on, false otherwise.
    void SetCheckedAccess(std::function<bool()> read, std::function<void(bool)> write);
    // The same over a plain bool of the caller, which must outlive the box.
    void BindFlag(bool* flag);
    // The next state (off, on, grayed with ThreeState; else on from off, off otherwise),
    // then the change notification.
    void Toggle(int32_t x = 0, int32_t y = 0);
    bool IsThreeState() const noexcept { return Flags().HasOption(ThreeState); }
    void SetThreeState(bool on) noexcept;
    int8_t GetDefaultState() const noexcept { return m_defaultState; }

    // Joins the group (null: leaves its group). A box that joins on becomes the group's
    // current box, or goes off when the group has one already.
    void SetGroup(YCheckBoxGroup* group);
    YCheckBoxGroup* GetGroup() const noexcept { return m_group; }
    bool IsInRadioGroup() const noexcept { return m_group != nullptr || m_drawnAsRadio; }
    // Drawn as a radio button without a group.
    void SetInRadioGroup(bool member) noexcept { m_drawnAsRadio = member; }
    // The box's own picture for the state (0 to 2) and its opacity, or null; another
    // state throws.
    virtual YBitmap* GetStateImage(int32_t state, uint8_t& opacity) const;

private:
    friend struct YCheckBoxGroup;

    int8_t m_defaultState = 0;
    YValueHolder<int8_t> m_checked;
    std::function<bool()> m_readChecked;
    std::function<void(bool)> m_writeChecked;
    YCheckBoxGroup* m_group = nullptr;
    bool m_drawnAsRadio = false;
    YBitmap* m_images[3] = {};
    uint8_t m_opacities[3] = {255, 255, 255};
};

// A check box of a bold title and a description.
class YCheckBoxWithInfo : public YCheckBox
{
public:
    YCheckBoxWithInfo(YControl* parent, const YString& name, const YString& title,
                      const YString& description, const YValueHolder<int8_t>& state);
};
