/*
 * Gathers where the online services go and how long they may wait. FromConfiguration reads the
 * servers, the mail address and the multiplier from the plug-in's configuration item; the
 * time-outs are not read there and keep their defaults. The address getters append a script path
 * to a server, and ApplyTo hands the time-outs to a stream.
 */
#include "services/YOnlineServiceSettings.h"

#include <limits>

#include "foundation/YStringConversion.h"
#include "services/YConfiguration.h"
#include "services/YXMLItem.h"

namespace
{
YString Setting(const YXMLItem& configuration, const char* name)
{
    YString value = configuration.GetAttribute(YString::FromLiteral(name), YString());
    value.Trim();
    return value;
}

// Decimal digits with an optional "-", within 32 bits (signed or unsigned); the low 32 bits.
std::optional<int32_t> ParseMultiplier(const YString& text)
{
    const bool negative = text.Length() > 1 && text.CharAt(0) == u'-';
    const YString digits = negative ? text.Mid(1, text.Length() - 1) : text;
    // With a minus sign the magnitude may reach 2147483648, without one 4294967295.
    const int64_t limit = negative ? int64_t(1) << 31 : std::numeric_limits<uint32_t>::max();
    int64_t magnitude = 0;
    if (!YStringConversion::ParseDecimal(digits, limit, magnitude))
        return std::nullopt;
    // Negated in 64 bits, where 2147483648 still fits, then cut to the low 32 bits: 4294967295
    // gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -magnitude : magnitude));
}
} // namespace

void YOnlineTimeouts::ApplyTo(YSocketStream& stream) const noexcept
{
    // Call this before the stream's Create or Connect: the I/O time-out is put on the socket when
    // it is created.
    stream.SetTimeouts(connect, io);
    stream.SetRequestTimeout(request);
}

YOnlineServiceSettings YOnlineServiceSettings::FromConfiguration()
{
    YXMLItem configuration("Configuration");
    YConfiguration::LoadPluginConfiguration(configuration);
    YOnlineServiceSettings settings;
    settings.webServer = Setting(configuration, "WebServer");
    settings.presetExchangeServer = Setting(configuration, "PresetExchangeServer");
    settings.supportMail = Setting(configuration, "SupportMail");
    settings.noteTokenMultiplier = ParseMultiplier(Setting(configuration, "NoteTokenMultiplier"));
    return settings;
}

YString YOnlineServiceSettings::GetPresetExchangeAddress() const
{
    if (presetExchangeServer.IsEmpty())
        return YString();
    YString address = YString::ConcatLiteral("http://", presetExchangeServer);
    address.Append("/yonlinepresetexchange.php");
    return address;
}

YString YOnlineServiceSettings::GetNoteSubmissionAddress() const
{
    if (webServer.IsEmpty())
        return YString();
    return YString::Concat(webServer, YString("/submitnoteprog.php"));
}
