#pragma once

#include <string>
#include <vector>

namespace srv {

// A file of a Debian package, at a path relative to the root ("usr/share/doc/x/README").
struct PackageFile
{
    std::string path;
    std::string content;
};

// A small but real Debian binary package (ar archive of debian-binary, control.tar.gz and
// data.tar.gz) that dpkg-deb reads and dpkg installs: the update the demo offers when it is given
// no package of its own.
std::string debianPackage(const std::string& name, const std::string& version, const std::string& description,
                          const std::vector<PackageFile>& files);

} // namespace srv
