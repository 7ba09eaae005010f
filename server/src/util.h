#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace srv {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Randomness comes from OpenSSL's CSPRNG: tokens, one-time codes and salts must not be guessable.
std::string randomHex(std::size_t bytes);
std::string randomDigits(int count);
std::string randomUuid();
std::string randomCode(std::size_t length); // upper-case letters and digits

std::string sha256Hex(std::string_view data);

// Passwords are kept as "pbkdf2_sha256$iterations$salt$hash" (hex), never in the clear.
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);
// True for a stored hash made with less work than the current cost (it is replaced at the next
// sign-in).
bool passwordNeedsRehash(std::string_view stored);

std::string base64Encode(std::string_view data);
std::string base64Decode(std::string_view data);

std::int64_t nowSeconds();
std::string isoTime(std::int64_t epochSeconds);
std::string nowIso();

std::string toLowerAscii(std::string text);
std::string trim(std::string_view text);
bool isValidEmail(std::string_view email);
bool parseInt(std::string_view text, std::int64_t& out);
// A decimal number written out in full ("4", "4.5", "-1e2"); "nan", "inf" and partial text such as
// "4abc" are refused.
bool parseFiniteNumber(std::string_view text, double& out);

std::string urlDecode(std::string_view text, bool plusIsSpace);
std::string urlEncode(std::string_view text);
// Text made safe to place inside HTML or XML (element content or a quoted attribute).
std::string htmlEscape(std::string_view text);
// Splits "a=1&b=2" keeping the order in which the pairs were sent.
KeyValues parseUrlEncoded(std::string_view text);

} // namespace srv
