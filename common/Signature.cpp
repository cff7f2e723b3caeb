// Detached signatures of downloaded programs, checked with OpenSSL (libcrypto, loaded on first use).
#include "common/Signature.h"

#include <memory>
#include <system_error>

#include "common/CryptoLibrary.h"
#include "platform/Paths.h"

namespace common {

namespace {

// A public key in PEM form is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxKeyFileSize = 64 * 1024;

}  // namespace

TSignatureCheck VerifySignature(std::string_view content, std::string_view signature, std::string_view publicKeyPem) {
    if (publicKeyPem.empty()) return TSignatureCheck::NoKey;
    if (signature.empty()) return TSignatureCheck::NoSignature;
    // Without libcrypto the key cannot be read: the content is refused, as for a key that is not one.
    const CryptoApi* ssl = LoadCrypto();
    if (!ssl) return TSignatureCheck::NoKey;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        ssl->bio_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), ssl->bio_free);
    if (!bio) return TSignatureCheck::NoKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        ssl->pem_read_bio_pubkey(bio.get(), nullptr, nullptr, nullptr), ssl->pkey_free);
    if (!key) return TSignatureCheck::NoKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(ssl->md_ctx_new(), ssl->md_ctx_free);
    if (!context) return TSignatureCheck::BadSignature;
    // Ed25519 hashes inside the algorithm; RSA signs a SHA-256 digest.
    const int type = ssl->pkey_get_id(key.get());
    const bool edwards = type == EVP_PKEY_ED25519;
    if (!edwards && type != EVP_PKEY_RSA) return TSignatureCheck::NoKey;
    if (!edwards && ssl->pkey_get_bits(key.get()) < kMinPublisherRsaBits) return TSignatureCheck::WeakKey;
    if (ssl->digest_verify_init(context.get(), nullptr, edwards ? nullptr : ssl->sha256(), nullptr, key.get()) != 1)
        return TSignatureCheck::BadSignature;
    const int verdict = ssl->digest_verify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                           signature.size(), reinterpret_cast<const unsigned char*>(content.data()),
                                           content.size());
    return verdict == 1 ? TSignatureCheck::Good : TSignatureCheck::BadSignature;
}

TSignatureCheck VerifySignedFile(const std::filesystem::path& file, std::string_view publicKeyPem) {
    std::string content;
    if (!platform::ReadWholeFile(file, content)) return TSignatureCheck::Unreadable;
    auto signatureFile = file;
    signatureFile += ".sig";
    std::string signature;
    platform::ReadWholeFile(signatureFile, signature);  // missing: empty, no signature
    return VerifySignature(content, signature, publicKeyPem);
}

std::string ReadPublicKeyFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kMaxKeyFileSize)
        return {};
    std::string pem;
    return platform::ReadWholeFile(file, pem) ? pem : std::string();
}

}  // namespace common
