#include "hosts/YCreateAudioPlugin.h"

#include <memory>

#include "foundation/YDebugLog.h"
#include "foundation/YSize.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "shell/YShellEditorFrame.h"

YAudioPlugin* YCreateAudioPlugin(YPluginInterfaceFunction effectInterface)
{
    // The plug-in's editor is built by the GUI through the editor hook, the shell's frame
    // around it by the shell's editor.
    YInstallShellEditor();
    auto plugin = std::make_unique<YKorvantaAudioEffectPlugin>();
    const YSize editorSize{560, 560};
    YRunGuarded("YCreateAudioPlugin",
                [&] { plugin->Initialize("Vellumbra", "Korvanta", effectInterface, &editorSize); });
    // An object whose effect was not made would fail every later call.
    if (plugin->effect == nullptr)
        return nullptr;
    plugin->presetManager.name = "Vellumbra";
    plugin->presetManager.presetObject = plugin.get();
    plugin->presetManager.refreshControl = nullptr;
    return plugin.release();
}
