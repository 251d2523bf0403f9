#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"

class YXMLItem;

// What the configuration files need of the plug-in object.
class YConfigurationClient
{
public:
    virtual ~YConfigurationClient() = default;

    // The plug-in's name with every character of code 32 or below removed.
    virtual YString GetNameWithoutSpaces() const = 0;
    // The plug-in object's own editor mode: 0 sliders, 1 knobs, 2 buttons.
    virtual int32_t GetOwnEditorMode() const = 0;
    // Writes the plug-in's current settings into the tree (store) or applies the
    // settings the tree holds (restore).
    virtual void Store(bool store, YXMLItem& tree) = 0;
    // The current size of the editor window; false while there is none.
    virtual bool GetEditorWindowSize(int32_t& width, int32_t& height) const = 0;
    // The width of the window system's work area; false without a window system.
    virtual bool GetWorkAreaWidth(int32_t& width) const = 0;
};

struct YEditorSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The user's choices kept from one run to the next in two XML files with the
// root "Configuration": "GlobalConfiguration.xml" in the module's own data
// folder (default editor sizes, editor mode, default settings) and
// "YPluginConfiguration.xml" in the maker's folder, shared by every library of
// the framework (surround, confirmations, tablet mode).
//
// Nothing is cached: every getter reads its file, every setter reads it, changes
// one item and writes it back (a file it read whole and did not change stays as it is). Instances and processes share the files, so each
// read-modify-write holds an advisory lock on a lock file beside the file, and
// the file is replaced in one step: a reader sees the old or the new file, never
// a part of one, and no change is lost to another writer. A setter that finds the file
// damaged keeps it beside the new one as "<file>.damaged": the items after the damage,
// which the setter could not read, stay there for the user.
class YConfiguration
{
public:
    explicit YConfiguration(YConfigurationClient& client) : m_client(client) {}

    // The global configuration's path (creates the module's own data folder).
    static YString GetGlobalConfigurationPath();
    // The plug-in configuration's path (creates no folder).
    static YString GetPluginConfigurationPath();

    // Fill the tree from the file. A missing or unreadable file (or a folder for it that
    // cannot be found or made) gives an empty tree named "Configuration", a malformed one
    // what was read before the fault.
    static void LoadGlobalConfiguration(YXMLItem& tree);
    static void LoadPluginConfiguration(YXMLItem& tree);
    // Write the tree (renamed "Configuration") to the file; failures pass on.
    static void SaveGlobalConfiguration(YXMLItem& tree);
    static void SavePluginConfiguration(YXMLItem& tree);

    // "Surround" (0 when absent) and "ConfirmationEnabled" (1 when absent).
    static bool GetSurround();
    static void SetSurround(bool on);
    static bool GetConfirmationEnabled();
    static void SetConfirmationEnabled(bool on);
    // An on-off setting of the plug-in configuration, "1" or "0" (any number other than 0
    // reads as on). Ensure writes the value given when the setting is missing, in the same
    // locked read-modify-write, and answers the setting. Ensure runs as the editor opens, so
    // no failure reaches its caller: a file it cannot read or write answers the value given,
    // and the first such failure goes to the debug log.
    static bool EnsurePluginFlag(const YString& name, bool absent);
    static void SetPluginFlag(const YString& name, bool on);
    // YTabletMode from "TabletMode" when present; no failure reaches the caller.
    static void LoadTabletMode();
    // Stores the current YTabletMode.
    static void SetTabletMode();

    // The plug-in's default editor size, 0 by 0 when none is stored; the width
    // stays within the window system's work area.
    YEditorSize GetDefaultSize();
    void SetDefaultSize(YEditorSize size);
    // Stores the size of the editor window, when there is one.
    void SetDefaultSizeToCurrent();
    // Removes the stored size; a missing file is written too.
    void ResetDefaultSize();
    // The stored editor mode, else the plug-in's own; no failure reaches the caller.
    int32_t GetEditorMode();
    // Stores the name of the mode (0 to 2).
    void SetEditorMode(int32_t mode);
    // Restores the stored default settings into the plug-in; true when there were
    // any. Host-facing: no failure reaches the caller, it answers false.
    bool LoadDefaultSettings();
    // Stores the plug-in's current settings as its default settings. The user's
    // command: failures pass on, so that the command can tell the user.
    void SetDefaultSettingsToCurrent();

private:
    // The attribute key of the default size: "DefaultSize" and the plug-in's name.
    YString DefaultSizeKey() const;

    YConfigurationClient& m_client;
};

// The editor modes (0 sliders, 1 knobs, 2 buttons) by the names the global
// configuration stores; an empty text, or one that is no name, gives 0.
extern const YNameTable YEditorModeNames;
int32_t YParseEditorMode(const YString& text);
