#pragma once

#include <cstdint>

#include "foundation/YString.h"
#include "services/YOnlineServiceSettings.h"

// Notes (and attached presets) to the maker's note service: one form POST to
// "/submitnoteprog.php" of the web server. The service recognises a submission from the
// plug-in by a hash over a token it can compute as well; the token is the current UTC year
// times a multiplier both sides share, so it is a spam filter, not a secret that protects
// anything. Neither the token, the hash, the e-mail address nor the note text is ever logged
// or put into an exception's message by this code.

// The largest answer of the service that is read, and the most characters of it shown.
constexpr int64_t YNoteAnswerMaxSize = 64 * 1024;
constexpr int32_t YNoteAnswerMaxLength = 1000;

// The decimal text of the low 32 bits (signed) of year times multiplier.
YString YMakeSubmissionToken(int32_t year, int32_t multiplier);
// The same for the current year in UTC.
YString YMakeSubmissionToken(int32_t multiplier);

// MD5 over token + subject + e-mail as 8-bit characters (accented letters folded to their
// base letters), as 32 upper-case hex digits.
YString YMakeSubmissionHash(const YString& token, const YString& subject, const YString& email);

// The subject of a note ("<PRODUCT> (PROG)") or of a submitted preset ("<PRODUCT> (PRESET)"):
// the product's name and the kind, in upper case.
YString YMakeNoteSubject(const YString& productName, bool preset);

// Sends one submission to the URL (host[:port]/path, a scheme is dropped): the form fields
// "email", "text", "subject", "hash" and, when the attachment name is not empty,
// "attachementname" and "attachementhex" (hex flag) or "attachement" with the data as it is.
// One redirect to the same server is followed. An empty answer with a success status (2xx)
// means the note was taken; an answer text is thrown as the message (at most
// YNoteAnswerMaxLength characters), and an empty one with another status throws "The note
// service answered "{0} {1}"." with the status and its reason (code 513). Network and
// reply failures throw the client's messages; an empty URL throws "No server has been set for
// this service." before anything is contacted.
void YSubmitNoteForm(const YString& url, const YString& subject, const YString& token,
                     const YString& text, const YString& email, const YString& attachmentName,
                     const YString& attachmentData, bool hex, const YOnlineTimeouts& timeouts = {});

// YSubmitNoteForm to the configured web server with the configured token multiplier; without
// either it throws "No server has been set for this service." and contacts nothing.
void YSubmitNote(const YOnlineServiceSettings& settings, const YString& subject,
                 const YString& text, const YString& email, const YString& attachmentName,
                 const YString& attachmentData, bool hex);
