/*
 * Builds a software update feed in memory and renders it as an appcast. The constructor does the
 * costly work once: it loads the signing key, derives the public key, then for each usable release
 * entry picks the package bytes, signs them and stores the result. After that nothing changes, so
 * the const lookups and the XML only read the finished list. The helpers before the class wrap the
 * OpenSSL calls and generate a package when no path is given. Failures to read the key or open the
 * package, or to sign, surface as std::runtime_error.
 */
#include "updates.h"

#include "debian_package.h"
#include "demo_update_key.h"
#include "util.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sstream>
#include <stdexcept>

namespace srv {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPtr readKey(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    // A failed BIO gives a null key, so both failures end in the check below. The type check
    // matters because PEM can hold other key kinds, while the fixed buffers further down fit
    // Ed25519 only.
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw std::runtime_error("the update signing key is not an Ed25519 private key in PEM form");
    return key;
}

std::string sign(EVP_PKEY* key, const std::string& data)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[64];
    std::size_t length = sizeof signature;
    // Ed25519 hashes internally, so no digest is named, and OpenSSL signs the whole message in one
    // call rather than in streamed updates.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1
        || EVP_DigestSign(ctx.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.data()),
                          data.size())
            != 1)
        throw std::runtime_error("signing the update package failed");
    return base64Encode(std::string_view(reinterpret_cast<const char*>(signature), length));
}

std::string publicKeyOf(EVP_PKEY* key)
{
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1)
        throw std::runtime_error("cannot read the public half of the update signing key");
    return base64Encode(std::string_view(reinterpret_cast<const char*>(raw), length));
}

// Binary mode keeps the bytes exactly as signed and served. An empty file gives an empty string,
// not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the update package " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Two mebibytes that do not compress, the same on every start: enough for a download to show
// its progress.
std::string payload(const std::string& version)
{
    // Mixing in each character of the version gives different versions different payloads, with no
    // clock or random source involved.
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (char c : version)
        state = (state ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    std::string out(2 * 1024 * 1024, '\0');
    // Each round fills eight bytes, lowest byte first whatever the host's byte order. The size
    // must stay a multiple of 8, or the last round would write past the end; 2097152 bytes take
    // 262144 rounds.
    for (std::size_t i = 0; i < out.size(); i += 8) {
        state += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        for (int b = 0; b < 8; ++b)
            out[i + static_cast<std::size_t>(b)] = static_cast<char>(z >> (8 * b));
    }
    return out;
}

std::string demoPackage(const std::string& version)
{
    const std::string name = "darvel-academy-demo-update";
    const std::string readme = "Darvel Academy demo update " + version
        + "\n\nThe demo academy server offers this package as an update, signed with the "
          "demo key.\nIt installs only this folder and can be removed at any time.\n";
    return debianPackage(
        name, version,
        "Darvel Academy demo update\n A package offered as an update by the demo academy server; "
        "it installs\n only its own documentation folder.",
        { { "usr/share/doc/" + name + "/README", readme },
          { "usr/share/doc/" + name + "/payload.bin", payload(version) } });
}

// Returns the last extension with its dot: "a/b.tar.gz" gives ".gz". A dot before the last slash
// belongs to a folder, so "/opt/v1.2/package" gives an empty string.
std::string extensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

} // namespace

const char* UpdateFeed::demoKeyPem()
{
    return kDemoUpdateKeyPem;
}

UpdateFeed::UpdateFeed(const json& releases, const Options& options)
{
    // Key and package are read before the list is looked at, so a bad one throws even when there
    // are no releases.
    const KeyPtr key = readKey(options.keyPem.empty() ? std::string(demoKeyPem()) : options.keyPem);
    m_publicKey = publicKeyOf(key.get());
    const std::string given = options.packagePath.empty() ? std::string() : readFile(options.packagePath);
    const std::string extension = options.packagePath.empty() ? ".deb" : extensionOf(options.packagePath);

    // Anything but an array leaves the feed empty, with the public key still available.
    if (!releases.is_array())
        return;
    for (const json& entry : releases) {
        if (!entry.is_object() || !entry.contains("version") || !entry["version"].is_string())
            continue;
        Release r;
        r.version = entry["version"].get<std::string>();
        r.title = entry.value("title", "Version " + r.version);
        r.notes = entry.value("notes", std::string());
        r.tampered = entry.value("tampered", false);
        r.fileName = "DarvelAcademy-" + r.version + extension;
        r.os = extension == ".deb" ? "linux" : "";
        // A given package is offered unchanged under every version; only the generated one differs
        // per release.
        r.bytes = options.packagePath.empty() ? demoPackage(r.version) : given;
        // Signing has to come before the change below, otherwise the signature would match the
        // altered bytes.
        r.signature = sign(key.get(), r.bytes);
        if (r.tampered && !r.bytes.empty()) {
            // Changed after signing, as a package altered on its way would be.
            char& byte = r.bytes[r.bytes.size() / 2];
            // XOR with a nonzero value always alters the byte and keeps the size, so only the
            // signature check can reveal it.
            byte = static_cast<char>(byte ^ 0x5a);
        }
        m_releases.push_back(std::move(r));
    }
}

// The pointer refers into the feed's own list and is valid as long as the feed is. If two releases
// share a version, the first is returned.
const UpdateFeed::Release* UpdateFeed::release(const std::string& fileName) const
{
    for (const Release& r : m_releases)
        if (r.fileName == fileName)
            return &r;
    return nullptr;
}

// The root must end with a slash, because "appcast.xml" and "downloads/" are appended to it
// directly.
std::string UpdateFeed::appcast(const std::string& root) const
{
    std::string xml
        = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
          "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
          "  <channel>\n"
          "    <title>Darvel Academy</title>\n"
          "    <link>"
        + root
        + "appcast.xml</link>\n"
          "    <description>Darvel Academy updates</description>\n"
          "    <language>ar</language>\n";
    for (const Release& r : m_releases) {
        xml += "    <item>\n      <title>" + htmlEscape(r.title) + "</title>\n";
        xml += "      <pubDate>Thu, 01 Jan 2026 09:00:00 +0000</pubDate>\n";
        xml += "      <sparkle:version>" + htmlEscape(r.version) + "</sparkle:version>\n";
        xml += "      <sparkle:shortVersionString>" + htmlEscape(r.version)
            + "</sparkle:shortVersionString>\n";
        // Escaping turns the HTML notes into plain XML text, which the client's XML parser turns
        // back into markup.
        xml += "      <description>" + htmlEscape(r.notes) + "</description>\n";
        xml += "      <enclosure url=\"" + htmlEscape(root + "downloads/" + r.fileName) + "\" length=\""
            + std::to_string(r.bytes.size()) + "\" type=\"application/octet-stream\"";
        if (!r.os.empty())
            xml += " sparkle:os=\"" + r.os + "\"";
        // Base64 has no characters special to XML, so the signature goes in unescaped.
        xml += " sparkle:edSignature=\"" + r.signature + "\"/>\n    </item>\n";
    }
    xml += "  </channel>\n</rss>\n";
    return xml;
}

} // namespace srv
