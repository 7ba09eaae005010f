/*
 * Builds a Debian binary package in memory and returns its bytes as one string. The files become a
 * tar archive with their parent folders, gzip compresses it, and the result joins the control data
 * as members of an ar archive. Each step only appends to or returns a string, so no state is kept
 * between calls, and problems are reported by exceptions.
 */
#include "debian_package.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <zlib.h>

namespace srv {

namespace {

// A fixed time keeps the generated package the same from one start to the next.
constexpr long long kMtime = 1767225600; // 2026-01-01T00:00:00Z

void putOctal(char* field, std::size_t width, unsigned long long value)
{
    // width - 1 digits and a terminating NUL, as tar expects.
    std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1), value);
}

void tarEntry(std::string& out, const std::string& name, const std::string* content)
{
    // The name field holds 100 bytes, and the zeroed header supplies the closing NUL after at most
    // 99 characters. The "./" prefix counts, so a path in PackageFile can have 97.
    if (name.size() >= 100)
        throw std::invalid_argument("path too long for the package: " + name);
    char header[512] = {};
    std::memcpy(header, name.data(), name.size());
    // A null content pointer marks a folder: mode 0755, size 0 and type '5'. An empty file still
    // passes a pointer.
    putOctal(header + 100, 8, content ? 0644 : 0755);
    putOctal(header + 108, 8, 0);
    putOctal(header + 116, 8, 0);
    putOctal(header + 124, 12, content ? content->size() : 0);
    putOctal(header + 136, 12, static_cast<unsigned long long>(kMtime));
    header[156] = content ? '0' : '5';
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    std::memcpy(header + 265, "root", 4);
    std::memcpy(header + 297, "root", 4);
    // The checksum is computed with its own field read as spaces.
    std::memset(header + 148, ' ', 8);
    // Bytes are added as unsigned char, because a signed char would subtract for non-ASCII names.
    unsigned sum = 0;
    for (unsigned char c : header)
        sum += c;
    std::snprintf(header + 148, 8, "%06o", sum);
    header[155] = ' ';
    out.append(header, sizeof header);
    if (content) {
        out += *content;
        // Content is padded to whole 512-byte blocks: 513 bytes get 511 zeros, 512 bytes get none.
        out.append((512 - content->size() % 512) % 512, '\0');
    }
}

// A tar archive of `files` with every folder above them, in the "./path" form dpkg writes.
std::string tarArchive(const std::vector<PackageFile>& files)
{
    // The set drops duplicates and sorts a folder ahead of what lies in it: "usr/share/x" adds
    // "./usr/" and then "./usr/share/".
    std::set<std::string> folders { "./" };
    for (const PackageFile& f : files)
        for (std::size_t slash = f.path.find('/'); slash != std::string::npos;
             slash = f.path.find('/', slash + 1))
            folders.insert("./" + f.path.substr(0, slash + 1));
    std::string out;
    for (const std::string& folder : folders)
        tarEntry(out, folder, nullptr);
    for (const PackageFile& f : files)
        tarEntry(out, "./" + f.path, &f.content);
    // Two zero blocks mark the end of a tar archive.
    out.append(1024, '\0');
    return out;
}

std::string gzip(const std::string& data)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // With room for the worst case, a single deflate call can finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

void arMember(std::string& out, const std::string& name, const std::string& data)
{
    // The fields fill 60 bytes; the extra one takes the NUL of snprintf, which is not written out.
    char header[61];
    std::snprintf(header, sizeof header, "%-16s%-12lld%-6d%-6d%-8s%-10zu`\n", name.c_str(), kMtime, 0, 0,
                  "100644", data.size());
    out.append(header, 60);
    out += data;
    // Members start at even offsets, and the padding newline is not part of the recorded size.
    if (data.size() % 2)
        out += '\n';
}

} // namespace

std::string debianPackage(const std::string& name, const std::string& version, const std::string& description,
                          const std::vector<PackageFile>& files)
{
    std::size_t bytes = 0;
    for (const PackageFile& f : files)
        bytes += f.content.size();
    // Installed-Size is in KiB, rounded up: 1025 bytes give 2.
    const std::string control = "Package: " + name + "\nVersion: " + version
        + "\nArchitecture: all\nMaintainer: Darvel Academy <support@darvel.academy>\n"
          "Installed-Size: "
        + std::to_string((bytes + 1023) / 1024)
        + "\nSection: misc\nPriority: optional\nDescription: " + description + "\n";
    std::string out = "!<arch>\n";
    // dpkg expects this order, with the format version first.
    arMember(out, "debian-binary", "2.0\n");
    arMember(out, "control.tar.gz", gzip(tarArchive({ { "control", control } })));
    arMember(out, "data.tar.gz", gzip(tarArchive(files)));
    return out;
}

} // namespace srv
