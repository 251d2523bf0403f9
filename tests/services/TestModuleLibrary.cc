// A second library of the framework for the module tests, built as its own
// shared object: the tests load it through the handshake. It has no built-in
// resource block, so its module reads the ".yrf" file beside it.
#include "services/YBuiltInResources.h"
#include "services/YModule.h"

YBuiltInResourceBlock YBuiltInResources = {nullptr, 0};

// Keeps the handshake export, which nothing in this library calls.
__attribute__((used)) static YModule* (*const s_handshake)(YLibraryInitializeParams*) =
    &YLibraryDLLInitialize;
