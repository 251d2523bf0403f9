#pragma once

// Lets the controls talk to the user through this toolkit's boxes and dialogs: value
// controls enter their text in the text-entry dialog, edits show their failures in the
// error box and windows that confirm closing ask with the question box (the window
// system's start calls it).
void YInstallDialogHooks() noexcept;
