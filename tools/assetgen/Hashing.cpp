/*
 * Small file helpers and digests built on OpenSSL's EVP interface. fileIntegritySha512 and
 * sha256Hex share one digest routine. StampHasher joins length-prefixed pieces into a single
 * string and hashes it with SHA-256 only when hex is called, so the same pieces in the same order
 * always give the same stamp.
 */
#include "Hashing.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {
namespace {

std::string digest(const EVP_MD* md, const std::string& data)
{
    // EVP_MAX_MD_SIZE holds any digest; len receives the real length, 64 bytes for SHA-512 and 32
    // for SHA-256.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), out, &len, md, nullptr);
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string base64(const std::string& raw)
{
    // Base64 needs 4 characters per 3 bytes, rounded up, and EVP_EncodeBlock adds a terminating
    // NUL, hence the +1; resize then trims to the returned count. A 64-byte SHA-512 gives 88
    // characters.
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string readFile(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    // ok only tells whether the file opened; a file that cannot be opened yields an empty string.
    if (ok) *ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

bool writeFileIfChanged(const std::string& path, const std::string& data)
{
    bool ok = false;
    // Equal content alone cannot tell a missing file from an empty one, so ok must also hold;
    // otherwise writing empty data to a missing path would create nothing.
    if (readFile(path, &ok) == data && ok) return true;
    return writeFile(path, data);
}

std::string fileIntegritySha512(const std::string& path)
{
    bool ok = false;
    std::string data = readFile(path, &ok);
    if (!ok) return {};
    // An unreadable file gives an empty string rather than the digest of no data.
    return "sha512-" + base64(digest(EVP_sha512(), data));
}

std::string sha256Hex(const std::string& data)
{
    std::string raw = digest(EVP_sha256(), data);
    static const char* hexDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        // High nibble first: byte 0xa5 becomes "a5".
        out += hexDigits[c >> 4];
        out += hexDigits[c & 15];
    }
    return out;
}

StampHasher& StampHasher::add(const std::string& text)
{
    // The length prefix keeps pieces apart: "ab" then "c" gives "2:ab;1:c;", unlike "a" then "bc",
    // which gives "1:a;2:bc;".
    material_ += std::to_string(text.size()) + ":" + text + ";";
    return *this;
}

StampHasher& StampHasher::addFile(const std::string& path)
{
    // Content only: the same inputs elsewhere on disk give the same stamp.
    return add(readFile(path));
}

std::string StampHasher::hex() const { return sha256Hex(material_); }

}  // namespace assetgen
