#pragma once

#include <filesystem>
#include <string>

namespace hv::houseads {

// A self-signed certificate for a server on this machine (CN and subject names "localhost" and
// 127.0.0.1), valid for `days`. Written as PEM files; the key file is readable by its owner only. For
// a test server, or a maker's first try: a real server takes a certificate from a real authority.
bool MakeSelfSignedCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                               int days, std::string* error);

}  // namespace hv::houseads
