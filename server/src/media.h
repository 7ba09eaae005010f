#pragma once

#include <string>
#include <string_view>

namespace srv {

// The lessons' media, the same on every run: a short video (H.264 and AAC in MP4, made at build
// time from media/sample.mp4), a two-second tone and a document of a few pages.
std::string_view sampleVideo();
std::string sampleWav();
std::string samplePdf();

} // namespace srv
