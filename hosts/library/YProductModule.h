#pragma once

#include "services/YWindowsModule.h"

// The product's own module, registered as the one the plug-in library creates.
class YProductModule : public YWindowsModule
{
public:
    // Documentation texts from "DocEffects", controls that close with their
    // focus, the preset GUI, and the equalizer's, multiparameter and MIDI
    // pages of the generated documentation.
    void Initialize() override;
};
