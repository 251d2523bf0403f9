#pragma once

// Lets the controls talk to the user through this toolkit's boxes and dialogs: value
// controls enter their text in the text-entry dialog, edits show their failures in the
// error box, windows that confirm closing ask with the question box and the hidden
// documentation command asks for its file in the file dialog (the window system's start
// calls it).
void YInstallDialogHooks() noexcept;
