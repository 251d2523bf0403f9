#include "services/YOnlinePresetExchange.h"

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "services/YHTTPStream.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YURL.h"
#include "services/YZLibStream.h"

void YThrowPresetExchangeUnreachable()
{
    throw YException(YTranslate("Could not access the preset exchange server."));
}

bool YReadPresetExchangeOffer(YStream& body, YXMLItem& offer)
{
    offer.Assign(YXMLItem());
    try
    {
        YMemoryStream packed;
        YHexaStream hex(&body);
        YCopyStream(hex, packed);
        packed.Seek(0, YSeekFromStart);
        // Inflated whole before parsing, so that the size cap ends a bomb at once.
        YMemoryStream document;
        YZLibStream zlib;
        zlib.Open(&packed, false, 100, YPresetExchangeMaxDocument);
        YCopyStream(zlib, document);
        document.Seek(0, YSeekFromStart);
        YXMLItem parsed;
        if (parsed.ReadFromStream(document))
            offer.Assign(parsed);
    }
    catch (const YException&)
    {
        // Half an offer is no offer: nothing of it is merged.
        offer.Assign(YXMLItem());
        return false;
    }
    if (!offer.GetAttributes().IsEmpty() || offer.GetSubItemCount() > 0)
        return true;
    offer.Assign(YXMLItem());
    return false;
}

YPresetExchangeServer::YPresetExchangeServer(const YString& address, const YString& id,
                                             const YOnlineTimeouts& timeouts,
                                             YPresetExchangeProgress* progress)
    : m_id(id), m_timeouts(timeouts), m_progress(progress)
{
    YSplitURL(address, m_host, m_path, m_port);
    if (m_host.IsEmpty())
        YThrowNoServerSet();
}

void YPresetExchangeServer::SetText(const char* text) const
{
    if (m_progress != nullptr)
        m_progress->SetText(YTranslate(YString::FromLiteral(text)));
}

void YPresetExchangeServer::Advance() const
{
    if (m_progress != nullptr)
        m_progress->AddProgress(1);
}

void YPresetExchangeServer::OpenRequest(YHTTPStream& stream, const char* command,
                                        const YString* data) const
{
    YList<YAttribute, 2> fields;
    fields.Add(new YAttribute{"id", m_id});
    fields.Add(new YAttribute{"cmd", YString::FromLiteral(command)});
    if (data != nullptr)
        fields.Add(new YAttribute{"data", *data});
    m_timeouts.ApplyTo(stream);
    stream.SetMaxBodySize(YPresetExchangeMaxReply);
    stream.OpenPost(m_host, m_path, &fields, m_port);
}

bool YPresetExchangeServer::Receive(YXMLItem& reply) const
{
    try
    {
        YHTTPStream stream;
        OpenRequest(stream, "receive", nullptr);
        Advance();
        SetText("Performing online preset exchange");
        if (stream.SendRequest(1))
            return YReadPresetExchangeOffer(stream, reply);
    }
    catch (const YException&)
    {
    }
    reply.Assign(YXMLItem());
    return false;
}

void YPresetExchangeServer::Send(const YXMLItem& presets) const
{
    YMemoryStream packed;
    presets.WriteCompressed(packed, "utf-8");
    const YString data = packed.ToHexString(true);
    YHTTPStream stream;
    OpenRequest(stream, "send", &data);
    try
    {
        stream.SendRequest(1);
        YString answer = stream.ReadLineRequired();
        answer.Trim();
        if (YStringConversion::CompareNoCase(answer, 0, "OK", 0, YCompareWhole) != 0)
            YThrowPresetExchangeUnreachable();
    }
    catch (const YException&)
    {
        YThrowPresetExchangeUnreachable();
    }
}
