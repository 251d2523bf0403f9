#pragma once

#include <cstdint>

#include "values/YValueUnits.h"

class YAudioEffectPluginMultiParameter;
class YAudioEffectPluginToAudioPluginAdapter;
class YControl;

// The four multiparameter strips at the bottom of the adapter's parameter area: a large
// button with the multiparameter's caption that opens its editor window (or ends its
// learning), a pencil button inside it for the learn menu (also the strip's right-click), and
// below the caption a slider for its value or a switch button, by its mode. The adapter keeps
// the controls in multiParameterControls (buttons, sliders, switches) and sets its built flag.
//
// Every control carries its multiparameter's index under the control tag 0.
void YCreateMultiParameterEditors(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                  YControl* container);

// Brings the strips up to date: index -1 refreshes all four with their captions ("REC"
// while learning, the name, or "Multiparameter " and the number) and the choice of slider or
// switch; an index 0 to 3 only that one's slider (and its default) or switch state. The
// simplified face's knob or switch button of a multiparameter follows its strip. Nothing
// before the strips are built (for one, before the adapter's built flag is set). The open editor
// windows' bank indicators follow. GUI thread.
void YUpdateMultiParameterStrips(YAudioEffectPluginToAudioPluginAdapter& adapter, int32_t index);

// The value a multiparameter's slider or knob edits: its position, 0 to 1 in steps of 0.001
// (0.01 coarse), shown and read back through the multiparameter's value text. The caller owns
// it (a value control made with it taking it).
YValuePercents* YCreateMultiParameterValue(YAudioEffectPluginMultiParameter& multiParameter,
                                           double defaultValue);

// Tags the value control with the multiparameter (0 to 3) and makes its changes apply the
// multiparameter to its targets and report it to the host; the handler lives in the
// container (an ancestor that outlives the control).
void YConnectMultiParameterSlider(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                  YControl* container, YControl* control, int32_t index);

// Brings every open multiparameter editor window up to date (Actualise). GUI thread.
void YActualiseMultiParameterEditors(YAudioEffectPluginToAudioPluginAdapter& adapter);

// The help texts of the strip button and of its pencil button.
extern const char* const YMultiParameterStripHelp;
extern const char* const YMultiParameterPencilHelp;
