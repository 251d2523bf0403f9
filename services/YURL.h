#pragma once

#include <cstdint>

#include "foundation/YString.h"

// Web addresses of the form "scheme://host:port/path". The host and the path
// are split apart; the scheme is dropped. Without a "/" after the host the path
// is "/"; without a port, or with port 0, the port is 80.
void YSplitURL(const YString& url, YString& host, YString& path, uint16_t& port);

// The text's UTF-8 bytes with every byte other than the unreserved characters
// (A to Z, a to z, 0 to 9, "-", ".", "_", "~") and those in keep written as "%"
// and two upper-case hex digits: the form of names and values in queries, form
// bodies and mail addresses.
YString YURLEncode(const YString& text, const char* keep = "");

// The text's UTF-8 bytes with spaces, control characters (DEL among them) and every
// byte from 0x80 on written as "%" and two upper-case hex digits; everything else, "/",
// "?", "=" and "&" among it, stays. This makes a request path safe to send.
YString YURLEscapeControls(const YString& text);

// The path (with its query) that a relative reference leads to from a base
// path: "/x" stands for itself, "x" and "../x" are taken from the base's folder,
// "?q" keeps the base path, and "." and ".." segments are resolved. A fragment
// ("#...") is dropped.
YString YURLResolvePath(const YString& basePath, const YString& reference);
