#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>

// OpenSSL's MD5 of the bytes as upper-case hex: the reference digest.
inline std::string OpenSSLHex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr), 1);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        hex += "0123456789ABCDEF"[digest[i] >> 4];
        hex += "0123456789ABCDEF"[digest[i] & 15];
    }
    return hex;
}
