#pragma once

#include <cstdint>
#include <optional>

#include "foundation/YString.h"
#include "services/YSocketStream.h"

// How long one request of an online service may wait: the socket's connect and I/O time-outs
// and the whole request's time-out, in milliseconds. The defaults are the client's own.
struct YOnlineTimeouts
{
    int32_t connect = YSocketStream::DefaultConnectTimeout;
    int32_t io = YSocketStream::DefaultIOTimeout;
    int32_t request = YSocketStream::DefaultRequestTimeout;

    void ApplyTo(YSocketStream& stream) const noexcept;
};

// Where the online services go. Nothing is built in: every server is the user's setting, empty
// until set, and a service whose setting is empty is not configured and contacts nothing.
// The services speak plain HTTP, so what they send (presets, e-mail addresses, note texts)
// travels unencrypted to the server configured here.
struct YOnlineServiceSettings
{
    // "host" or "host:port" of the web server (update check, notes).
    YString webServer;
    // "host" or "host:port" of the preset exchange.
    YString presetExchangeServer;
    // The address the support mail goes to.
    YString supportMail;
    // The number the note service shares with the client to make its submission token. The
    // token only tells the service that a note came from the plug-in (a spam filter): it is no
    // authentication. Absent: notes are not configured.
    std::optional<int32_t> noteTokenMultiplier;
    YOnlineTimeouts timeouts;

    // The settings of the plug-in configuration: "WebServer", "PresetExchangeServer",
    // "SupportMail" and "NoteTokenMultiplier" (decimal, within 32 bits; any other text counts
    // as absent).
    static YOnlineServiceSettings FromConfiguration();

    // "http://" + the exchange server + "/yonlinepresetexchange.php", empty without a server.
    YString GetPresetExchangeAddress() const;
    // The web server + "/submitnoteprog.php", empty without a server.
    YString GetNoteSubmissionAddress() const;
};
