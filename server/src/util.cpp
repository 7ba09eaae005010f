/*
 * Collects the server's helpers for random tokens, password hashing, text encoding, number parsing
 * and time. Random output comes from RAND_bytes, either as raw bytes turned into hex or through
 * randomBelow for characters picked from a set. The password functions share one stored format:
 * hashPassword writes it, and verifyPassword and passwordNeedsRehash read it back through
 * parseStoredHash. A failure inside OpenSSL's random or PBKDF2 calls throws std::runtime_error,
 * whereas malformed numbers and stored hashes are reported through a bool. Nothing here keeps
 * state between calls.
 */
#include "util.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace srv {

namespace {

// The work factor that current guidance (OWASP, 2023) gives for PBKDF2-HMAC-SHA256.
constexpr int kPbkdf2Iterations = 600000;
constexpr std::size_t kSaltBytes = 16;
// Changing this makes parseStoredHash refuse hashes already stored, because it demands exactly
// this length. The salt length can change, since any non-empty salt is accepted.
constexpr std::size_t kHashBytes = 32;

std::string randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    // Throwing here keeps a failed generator call from handing back the zero-filled buffer as a
    // token or salt.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("RAND_bytes failed");
    return out;
}

std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a byte from 0x80 up held in a signed char would shift to a
    // negative index into digits.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// An odd length or a non-hex character gives an empty string, discarding what was decoded so far,
// so callers must treat empty as failure. Both letter cases are accepted.
std::string fromHex(std::string_view hex)
{
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    if (hex.size() % 2)
        return out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]);
        const int lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        // "4a" becomes 4 * 16 + 10 = 74.
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// Uniform value below `bound` without modulo bias.
std::uint32_t randomBelow(std::uint32_t bound)
{
    // Cuts the range to a multiple of bound. For 10, UINT32_MAX % 10 is 5, so limit is 4294967290
    // and each remainder has equally many sources. bound must not be 0.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        std::uint32_t v = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
            throw std::runtime_error("RAND_bytes failed");
        // Values at or above limit are thrown away and drawn again; reducing them too would favour
        // the low remainders.
        if (v < limit)
            return v % bound;
    }
}

std::string pbkdf2(std::string_view password, std::string_view salt, int iterations)
{
    std::string out(kHashBytes, '\0');
    // Lengths are passed explicitly, so zero bytes inside the random salt count as data and do not
    // end it.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("PKCS5_PBKDF2_HMAC failed");
    return out;
}

} // namespace

std::string randomHex(std::size_t bytes)
{
    return toHex(randomBytes(bytes));
}

std::string randomDigits(int count)
{
    // Each digit is drawn on its own and the result stays text, so leading zeros survive, as in
    // "004217". A count of 0 or less gives "".
    std::string out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>('0' + randomBelow(10)));
    return out;
}

std::string randomCode(std::size_t length)
{
    // I, O, 0 and 1 are left out because they are easily misread. That leaves 24 letters and 8
    // digits; the "- 1" below excludes the terminating NUL from the draw.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(alphabet[randomBelow(sizeof alphabet - 1)]);
    return out;
}

std::string randomUuid()
{
    std::string b = randomBytes(16);
    // These two lines set the version nibble to 4 and the top two variant bits to binary 10, as a
    // random UUID requires; the other 122 bits stay random.
    b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
    const std::string h = toHex(b);
    // The 32 hex digits are cut into groups of 8, 4, 4, 4 and 12.
    return h.substr(0, 8) + '-' + h.substr(8, 4) + '-' + h.substr(12, 4) + '-' + h.substr(16, 4) + '-'
        + h.substr(20);
}

std::string sha256Hex(std::string_view data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string hashPassword(std::string_view password)
{
    // A new salt per call means the same password hashes to different text each time, so stored
    // values can be checked only through verifyPassword.
    const std::string salt = randomBytes(kSaltBytes);
    return "pbkdf2_sha256$" + std::to_string(kPbkdf2Iterations) + '$' + toHex(salt) + '$'
        + toHex(pbkdf2(password, salt, kPbkdf2Iterations));
}

namespace {

// The parts of a stored hash; parsing fails when it is not one this server writes.
struct StoredHash
{
    std::int64_t iterations = 0;
    std::string salt;
    std::string hash;
};

bool parseStoredHash(std::string_view stored, StoredHash& out)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = stored.find('$', start);
        // The last part has no '$' after it, so npos is passed as the count and substr runs to the
        // end. Empty input still yields one empty part.
        parts.push_back(stored.substr(start, pos == std::string_view::npos ? pos : pos - start));
        if (pos == std::string_view::npos)
            break;
        start = pos + 1;
    }
    if (parts.size() != 4 || parts[0] != "pbkdf2_sha256")
        return false;
    // The upper bound limits the work one stored value can demand and keeps the count within int
    // for the cast in verifyPassword.
    if (!parseInt(parts[1], out.iterations) || out.iterations < 1 || out.iterations > 10'000'000)
        return false;
    out.salt = fromHex(parts[2]);
    out.hash = fromHex(parts[3]);
    // fromHex signals bad digits with an empty string, so these checks also catch a salt or hash
    // that is not hex.
    return !out.salt.empty() && out.hash.size() == kHashBytes;
}

} // namespace

bool verifyPassword(std::string_view password, std::string_view stored)
{
    StoredHash parsed;
    if (!parseStoredHash(stored, parsed))
        return false;
    // The salt and iteration count come from the stored text, not the constant, so older hashes
    // still verify after kPbkdf2Iterations is raised.
    const std::string actual = pbkdf2(password, parsed.salt, static_cast<int>(parsed.iterations));
    // CRYPTO_memcmp takes the same time wherever the bytes differ. Both buffers hold kHashBytes
    // bytes: pbkdf2 sizes one and parseStoredHash has checked the other.
    return CRYPTO_memcmp(actual.data(), parsed.hash.data(), kHashBytes) == 0;
}

bool passwordNeedsRehash(std::string_view stored)
{
    StoredHash parsed;
    // Text that does not parse also counts as needing a new hash.
    return !parseStoredHash(stored, parsed) || parsed.iterations < kPbkdf2Iterations;
}

std::string base64Encode(std::string_view data)
{
    // Every started group of 3 bytes takes 4 characters: 5 bytes need 4 * (7 / 3) = 8. The extra
    // byte is for the NUL that EVP_EncodeBlock appends, and the resize drops it.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n
        = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string base64Decode(std::string_view data)
{
    // Padding is required, so "TWE=" passes this test and "TWE" does not. An empty result stands
    // for empty input as well as for refused input.
    if (data.empty() || data.size() % 4)
        return {};
    std::string out(3 * data.size() / 4 + 1, '\0');
    const int n
        = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    if (n < 0)
        return {};
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (std::size_t i = data.size(); i > 0 && data[i - 1] == '='; --i)
        --size;
    out.resize(size);
    return out;
}

std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string isoTime(std::int64_t epochSeconds)
{
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char buf[40];
    // The fraction is fixed text because the input has whole seconds only. Epoch 0 gives
    // "1970-01-01T00:00:00.000000Z", 27 characters, which fits buf.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000000Z", &tm);
    return buf;
}

std::string nowIso()
{
    return isoTime(nowSeconds());
}

std::string toLowerAscii(std::string text)
{
    // Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
    // through untouched.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool isValidEmail(std::string_view email)
{
    const std::size_t at = email.find('@');
    // Exactly one '@' is allowed and something must precede it.
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view domain = email.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= domain.size())
        return false;
    for (char c : email)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return false;
    return email.size() <= 191;
}

bool parseInt(std::string_view text, std::int64_t& out)
{
    // The cap of 18 characters, sign included, keeps value below 10^18, so the int64 arithmetic in
    // the loop cannot overflow.
    if (text.empty() || text.size() > 18)
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
        if (text.size() == 1)
            return false;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    // out is written only on success, so a caller's earlier value survives refused text.
    out = negative ? -value : value;
    return true;
}

bool parseFiniteNumber(std::string_view text, double& out)
{
    if (text.empty() || text.size() > 64)
        return false;
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and needs no NUL after the view. It stops at the first
    // character it cannot use, hence the ptr check, and it accepts "inf" and "nan", hence
    // isfinite.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

std::string urlDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two more characters. A broken one such as "%zz" or a trailing "%4" is
        // not an error: its characters are copied as they stand.
        if (c == '%' && i + 2 < text.size()) {
            const std::string bytes = fromHex(text.substr(i + 1, 2));
            if (bytes.size() == 1) {
                out += bytes;
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string urlEncode(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // These are the unreserved characters of RFC 3986. Other bytes are escaped one by one, so
        // a space becomes "%20" and a two-byte UTF-8 character becomes two escapes.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

KeyValues parseUrlEncoded(std::string_view text)
{
    KeyValues out;
    std::size_t start = 0;
    // With no '&' left, end is text.size() and start becomes one more than that, which ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        // The text is split before it is decoded, so an escaped "%26" or "%3D" stays part of its
        // key or value.
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' separates: "a=b=c" gives "a" and "b=c". A key without '=' gets an
            // empty value, and repeated keys are all kept.
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(urlDecode(pair, true), std::string());
            else
                out.emplace_back(urlDecode(pair.substr(0, eq), true), urlDecode(pair.substr(eq + 1), true));
        }
        start = end + 1;
    }
    return out;
}

std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the '&' of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace srv
