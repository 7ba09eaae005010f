#pragma once

#include "seed.h"

#include <memory>
#include <string>
#include <vector>

namespace srv {

// The update feed of the demo academy: "appcast.xml" with the releases of the seed (its
// "updates" list) and the packages under /downloads/, each signed with Ed25519 by the demo's
// signing key. A release marked "tampered" is served with one byte changed after signing, so a
// client that checks signatures must refuse it.
class UpdateFeed
{
public:
    struct Options
    {
        std::string keyPem; // the signing key (PKCS#8 PEM)
        std::string packagePath; // a package to offer; empty: a small generated Debian package
    };

    struct Release
    {
        std::string version;
        std::string title;
        std::string notes; // HTML
        std::string fileName;
        std::string os; // "linux" for a Debian package, empty for any system
        std::string bytes;
        std::string signature; // base64
        bool tampered = false;
    };

    // Throws std::runtime_error when the key or the package cannot be read.
    UpdateFeed(const json& releases, const Options& options);

    std::string appcast(const std::string& root) const;
    // The release whose package is named `fileName`, or nullptr.
    const Release* release(const std::string& fileName) const;
    const std::vector<Release>& releases() const { return m_releases; }
    // The raw 32-byte public key, base64: what a client built for the demo trusts.
    const std::string& publicKey() const { return m_publicKey; }

    // The built-in demo signing key. It is published with the sources and signs demo packages only.
    static const char* demoKeyPem();

private:
    std::vector<Release> m_releases;
    std::string m_publicKey;
};

} // namespace srv
