/*
 * Gives the texts of the channel modes, numbered 0 to 7, from parallel tables indexed by the mode.
 * Parsing and YGetChannelModeText share one table of names, while the display, short and
 * description texts have their own.
 */
#include "plugin/YAudioPlugin.h"

#include "foundation/YTranslate.h"

namespace
{
// The order is the mode number and must match the three tables below. These names differ from the
// displayed ones: mode 3 is "Mono" here but "Mid" on display.
const char* const s_channelModes[8] = {
    "Left + Right",       "Left",     "Right", "Mono", "Stereo", "Mono + Stereo",
    "Left + Right (neg)", "Surround",
};

const char* const s_channelModeDisplayNames[8] = {
    "Left + Right", "Left", "Right", "Mid", "Side", "Mid + Side", "Left + Right (neg)", "Surround",
};
const char* const s_channelModeShortNames[8] = {
    "L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1",
};
const char* const s_channelModeDescriptions[8] = {
    "Default setting for stereo (or mono) processing.",
    "Processes the left channel only.",
    "Processes the right channel only.",
    "Processes mono content.",
    "Processes stereo content.",
    "Processes mono & stereo contents separately.",
    "Processes both channels, but inverts the right one.",
    "Surround processing of up to 8 channels.",
};

YString TextOf(const char* const (&names)[8], int32_t mode)
{
    // A mode outside 0..7 gives an empty string instead of reading past the table.
    return mode >= 0 && mode < 8 ? YString::FromLiteral(names[mode]) : YString();
}
} // namespace

const YNameTable YChannelModeNames = YNameTable::Of(s_channelModes);

int32_t YParseChannelMode(const YString& text)
{
    return YParseName<s_channelModes>(text);
}

YString YGetChannelModeText(int32_t mode)
{
    return YChannelModeNames.Text(mode);
}

YString YGetChannelModeDisplayName(int32_t mode)
{
    return TextOf(s_channelModeDisplayNames, mode);
}

YString YGetChannelModeShortName(int32_t mode)
{
    return TextOf(s_channelModeShortNames, mode);
}

YString YGetChannelModeDescription(int32_t mode)
{
    return TextOf(s_channelModeDescriptions, mode);
}

YString YGetChannelModeHelpText(int32_t mode)
{
    YString text("<p><b>");
    text.Append(YGetChannelModeDisplayName(mode));
    text.AppendAnsi("</b><p>");
    // Only the description is translated; the display name goes in as it stands, so mode 3 starts
    // with a bold "Mid".
    text.Append(YTranslate(YGetChannelModeDescription(mode)));
    return text;
}
