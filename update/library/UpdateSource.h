// Where an update comes from and what its files are checked against.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/SetwellCenter.h"
#include "common/VersionList.h"
#include "common/download/HttpDownCenter.h"

namespace updater {

struct TUpdateSource {
    std::filesystem::path programFolder;  // the installation: System/, Update/ and the program files
    std::string baseUrl;                  // the update server, ending with "/"
    std::string publisherKey;             // PEM; empty: no file is accepted
    const common::ICommonConfigCenter* config = nullptr;  // proxy settings; none: direct connections
    common::THttpClientOptions http;
};

// The source as the program configures it: the root folder, the configuration's update address,
// and the key of the file named by the program setting UpdatePublisherKey.
TUpdateSource UpdateSourceOf(const common::ICommonConfigCenter& config);

// The address of a file on the update server; the name is percent-encoded.
std::string UpdateFileUrl(const TUpdateSource& source, const std::string& localName);

// Downloads and decodes the server's list "FileV2.Dat". Nothing when the download failed or
// brought something that is not a list.
std::optional<common::TVersionList> FetchRemoteVersionList(const TUpdateSource& source);

}  // namespace updater
