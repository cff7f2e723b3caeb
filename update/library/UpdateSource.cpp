// Where an update comes from: the configured server and publisher key; the server's list.
#include "update/library/UpdateSource.h"

#include "common/Signature.h"
#include "common/download/UpdaterDownloads.h"
#include "platform/Paths.h"

namespace updater {

// Gathers what a download needs into one TUpdateSource and uses it to build file addresses and
// fetch the server's list. UpdateSourceOf ends a non-empty base address with a slash, because the
// other two functions append names directly to it. An empty address stays empty, which
// FetchRemoteVersionList takes as having no server. The source only points to the configuration,
// so the configuration must outlive it and its copies.
TUpdateSource UpdateSourceOf(const common::ICommonConfigCenter& config) {
    TUpdateSource source;
    std::error_code error;
    source.programFolder = std::filesystem::absolute(platform::RootFolder(), error);
    source.baseUrl = config.GetUpdateURL();
    if (!source.baseUrl.empty() && source.baseUrl.back() != '/') source.baseUrl += '/';
    source.config = &config;
    source.http = common::UpdaterHttpOptions();
    // The key file is a program setting; a configuration without program settings gives no key,
    // and then nothing is installed.
    if (const auto* full = dynamic_cast<const common::IL2SetwellCenter*>(&config)) {
        const std::string keyFile = full->GetProgramSetting(common::ProgramSetting::UpdatePublisherKey);
        if (!keyFile.empty())
            source.publisherKey = common::ReadPublicKeyFile(platform::ResolvePath(source.programFolder, keyFile));
    }
    return source;
}

std::string UpdateFileUrl(const TUpdateSource& source, const std::string& localName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = source.baseUrl;
    // The byte must be unsigned: a negative char would make the shift below index outside kHex.
    for (const unsigned char c : localName) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            // One escape for each byte: a space, 0x20, becomes "%20", and a slash becomes "%2F",
            // so a name stays a single path segment.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<common::TVersionList> FetchRemoteVersionList(const TUpdateSource& source) {
    if (source.baseUrl.empty()) return std::nullopt;
    const auto center = common::CreateUpdaterDownCenter(source.config, source.http);
    platform::MemoryStream stream;
    center->Download(source.baseUrl + "FileV2.Dat", stream);
    return common::DecodeVersionList(stream.Data());
}

}  // namespace updater
