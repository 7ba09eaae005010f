/*
 * Builds two sample files in memory and returns their bytes as strings. The document is assembled
 * from numbered objects whose byte offsets are recorded as they are appended, then listed in the
 * cross-reference table at the end. The sound is computed sample by sample and put behind a header
 * whose sizes come from the finished data.
 */
#include "media.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace srv {

// Three pages of lesson notes; the offsets in the cross-reference table are computed so that
// strict readers accept the file.
std::string samplePdf()
{
    constexpr int kPages = 3;
    // An object's number is its index plus one, so this order is fixed by the references "2 0 R"
    // and "3 0 R" written as text.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "", // the page tree, once the pages are numbered
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string kids;
    for (int page = 1; page <= kPages; ++page) {
        const std::string stream = "BT /F1 24 Tf 72 720 Td (Darvel Academy - lesson notes, page "
            + std::to_string(page) + ") Tj ET";
        // Pages and contents alternate: page 1 is object 4 with its contents in 5, page 2 is 6 and
        // 7.
        const std::size_t pageObject = objects.size() + 1;
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents "
                          + std::to_string(pageObject + 1)
                          + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream
                          + "\nendstream");
        kids += std::to_string(pageObject) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        // A table entry must be exactly 20 bytes; the space before the newline belongs to it.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Two seconds of a soft 440 Hz tone, 8 kHz mono 16-bit.
std::string sampleWav()
{
    const std::uint32_t rate = 8000, samples = rate * 2;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Fades in and out over 800 samples (0.1 s) to avoid clicks: at i = 400 the factor is 0.5.
        const double envelope = std::min(1.0, std::min(i, samples - i) / 800.0);
        const auto v = static_cast<std::int16_t>(std::sin(2 * M_PI * 440 * i / rate) * 8000 * envelope);
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    const auto u32 = [](std::uint32_t v) {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                             static_cast<char>(v >> 24) };
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8) };
    };
    // 36 counts the header bytes after the size field: 4 + 24 + 8. With 32000 data bytes the RIFF
    // size is 32036.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1)
        + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size()))
        + data;
}

} // namespace srv
