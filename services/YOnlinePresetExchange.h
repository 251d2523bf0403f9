#pragma once

#include <cstdint>

#include "foundation/YStream.h"
#include "foundation/YString.h"
#include "services/YOnlineServiceSettings.h"
#include "services/YXMLItem.h"

class YHTTPStream;

// The online preset exchange on the wire: it receives the presets the exchange server offers
// and sends the user's own. It speaks plain HTTP to the server the user configured, and only
// there: the presets travel unencrypted. What the presets file makes of them is the preset
// model's (presets/model/YPresetExchange.h).

// What an exchange shows while it runs. Called on the thread that runs the exchange: a window
// that shows the progress runs the exchange on a worker thread and posts the calls on.
class YPresetExchangeProgress
{
public:
    virtual ~YPresetExchangeProgress() = default;
    virtual void SetText(const YString& text) = 0;
    // Advances the progress by that many of YPresetExchangeSteps.
    virtual void AddProgress(int32_t steps) = 0;
};

constexpr int32_t YPresetExchangeSteps = 5;
// The server's answers come from outside: the received hex text is read up to this size, and
// the zlib data in it may inflate up to the second size; the document's nesting is held by the
// XML parser's depth limit.
constexpr int64_t YPresetExchangeMaxReply = int64_t(8) << 20;
constexpr int64_t YPresetExchangeMaxDocument = int64_t(32) << 20;

// The presets a server offers, read from its answer body: hex digits (either case, nothing
// else) of zlib data of a presets document. False, with the offer empty, when the body is none
// or holds a document without attributes and items.
bool YReadPresetExchangeOffer(YStream& body, YXMLItem& offer);

// Throws "Could not access the preset exchange server.".
[[noreturn]] void YThrowPresetExchangeUnreachable();

// The exchange server at an address ("http://host[:port]/path"), as one exchange of one kind
// of presets (the id it sends) speaks to it. Every request is bounded by the time-outs.
class YPresetExchangeServer
{
public:
    // Throws "No server has been set for this service." for an empty address, contacting
    // nothing.
    YPresetExchangeServer(const YString& address, const YString& id,
                          const YOnlineTimeouts& timeouts, YPresetExchangeProgress* progress);

    // The presets the server offers; false, with the reply left empty, when there is no
    // usable answer.
    bool Receive(YXMLItem& reply) const;
    // Sends the presets. Throws the client's message when the connection cannot be made, and
    // YThrowPresetExchangeUnreachable's when the server does not answer "OK".
    void Send(const YXMLItem& presets) const;

    // What the exchange shows, when it has a progress.
    void SetText(const char* text) const;
    void Advance() const;

private:
    // A POST of the fields to the exchange, with its answer read up to the cap.
    void OpenRequest(YHTTPStream& stream, const char* command, const YString* data) const;

    YString m_host;
    YString m_path;
    uint16_t m_port = 80;
    YString m_id;
    YOnlineTimeouts m_timeouts;
    YPresetExchangeProgress* m_progress = nullptr;
};
