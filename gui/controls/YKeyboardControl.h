#pragma once

#include <cstdint>

#include "foundation/YCharFilter.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YWindow.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YContentImage.h"

class YButton;
class YContainer;
class YEdit;
class YLayoutBottom;
class YLayoutHorizontal;
class YLayoutTop;

// An on-screen keyboard: blocks of key buttons (letters, numbers, editing keys and
// punctuation, as the character filter's key groups ask) that type into the target by
// handing it the events a keyboard would.
class YKeyboardControl : public YControl
{
public:
    // The caps modes, one check box each.
    static constexpr int32_t AutoCaps = 0;
    static constexpr int32_t CapsLock = 1;
    static constexpr int32_t NoCaps = 2;
    // The property of a key button that holds its character or key code.
    static constexpr uint32_t KeyCodeProperty = 0;

    // Without a filter every block is built; Tab and Enter only for a multi-line target.
    YKeyboardControl(YControl* parent, const YString& name, const YCharFilter::Interface* filter,
                     bool multiLine);
    ~YKeyboardControl() override;

    // Letters are capitals at the start of the text and of a sentence (automatic), always,
    // or never. The three boxes are one exclusive group: checking one clears the others.
    void SetCapsMode(int32_t mode);
    bool IsAutoCaps() const noexcept { return m_autoCaps != 0; }
    bool IsCapsLock() const noexcept { return m_capsLock != 0; }
    YCheckBox* GetCapsBox(int32_t mode) const noexcept { return m_capsBoxes[mode]; }
    const YCheckBoxGroup& GetCapsModeGroup() const noexcept { return m_capsModeGroup; }

    // Whether a key's character has a keyboard shortcut: only where its code is also the
    // code of the key that types it (letters, digits, the space); the codes of the other
    // characters name other keys ("." is Delete, "-" Insert, "%" Left, "(" Down).
    static bool HasShortcutKey(char16_t c) noexcept;

    // The control the keys type into (not owned).
    YControl* GetTarget() const noexcept { return m_target; }
    void SetTarget(YControl* target) noexcept { m_target = target; }
    // Where a keyboard window docks its edit and its Close button.
    YLayoutTop* GetTopLayout() const noexcept { return m_topLayout; }
    YLayoutBottom* GetBottomLayout() const noexcept { return m_bottomLayout; }

    // The first descendant of that name (a key: its character, "Spacebar", "BackSpace",
    // "Delete", "Tab", "Enter"; a block: "Letters", "Numbers" ...), or null.
    YControl* FindByName(const YString& name) const;

    // The keys' click handlers: a character event with the key's character in the case
    // the caps mode gives it, or a key press and release of the key's code (Tab with
    // Ctrl, so that an edit inserts it).
    void OnCharKey(const YOnClickParams& click);
    void OnSpecialKey(const YOnClickParams& click);

private:
    YContainer* AddBlock(const char* name, int32_t ratio);
    void AddSpacer();
    void AddKeyRow(YContainer* block, const char* characters, const YCharFilter::Interface* filter,
                   int32_t left, int32_t right);
    YButton* AddKey(YControl* parent, const YString& name, const YContent& label, uint32_t code,
                    bool special, bool shortcut);
    void OnShortcut(const YOnKeyboardShortcutParams& key);
    YCheckBox* AddCapsBox(YControl* block, const char* name, const char* label, int8_t* flag);
    // Whether the letter is typed as a capital now.
    bool CapitalNow() const;
    void Send(uint32_t code, uint32_t key, uint8_t modifiers);

    // The caps modes as the boxes write them (1 on).
    int8_t m_autoCaps = 1;
    int8_t m_capsLock = 0;
    int8_t m_noCaps = 0;
    YCheckBoxGroup m_capsModeGroup;
    YCheckBox* m_capsBoxes[3] = {};
    YAlphaMask m_backspaceMask;
    YAlphaMask m_enterMask;
    YContentImage m_backspaceIcon{&m_backspaceMask};
    YContentImage m_enterIcon{&m_enterMask};
    YLayoutTop* m_topLayout = nullptr;
    YLayoutBottom* m_bottomLayout = nullptr;
    YLayoutHorizontal* m_blocks = nullptr;
    YControl* m_target = nullptr;
};

// The window an edit opens its keyboard in: a copy of the edit above the keys and a
// "Close" button below them. Closing it copies the text back to the edit, while the edit
// lives.
class YKeyboardWindow : public YWindow
{
public:
    explicit YKeyboardWindow(YEdit* edit);

    YKeyboardControl* GetKeyboard() const noexcept { return m_keyboard; }
    YEdit* GetEdit() const noexcept { return m_keyboardEdit; }
    YButton* GetCloseButton() const noexcept { return m_closeButton; }

    void OnClose() override;

private:
    void OnCloseButton(const YOnClickParams& click);

    YEdit* m_owner;
    YLivenessToken m_ownerAlive;
    YKeyboardControl* m_keyboard;
    YEdit* m_keyboardEdit;
    YButton* m_closeButton;
};
