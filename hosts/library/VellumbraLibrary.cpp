// The plug-in library's own translation unit: it holds the exports that no
// other code of the library calls, so that the linker keeps them.
#include "services/YModule.h"

__attribute__((used)) static YModule* (*const s_handshake)(YLibraryInitializeParams*) =
    &YLibraryDLLInitialize;
