#pragma once

#include "services/YWindowsModule.h"

// The product's own module, registered as the one the library creates. It
// lives with the tests until the plug-in library holds it.
class Module : public YWindowsModule
{
public:
    // Documentation texts from "DocEffects", controls that close with their
    // focus, and the equalizer's, multiparameter and MIDI pages of the
    // generated documentation.
    void Initialize() override;
};
