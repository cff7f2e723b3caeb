// Detached signatures of downloaded programs, checked with OpenSSL.
#include "common/Signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <system_error>

#include "platform/Paths.h"

namespace common {

namespace {

// A public key in PEM form is a few hundred bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxKeyFileSize = 64 * 1024;

}  // namespace

TSignatureCheck VerifySignature(std::string_view content, std::string_view signature, std::string_view publicKeyPem) {
    if (publicKeyPem.empty()) return TSignatureCheck::NoKey;
    if (signature.empty()) return TSignatureCheck::NoSignature;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), &BIO_free);
    if (!bio) return TSignatureCheck::NoKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    if (!key) return TSignatureCheck::NoKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context) return TSignatureCheck::BadSignature;
    // Ed25519 hashes inside the algorithm; RSA signs a SHA-256 digest.
    const bool edwards = EVP_PKEY_id(key.get()) == EVP_PKEY_ED25519;
    if (!edwards && EVP_PKEY_id(key.get()) != EVP_PKEY_RSA) return TSignatureCheck::NoKey;
    if (!edwards && EVP_PKEY_get_bits(key.get()) < kMinPublisherRsaBits) return TSignatureCheck::WeakKey;
    if (EVP_DigestVerifyInit(context.get(), nullptr, edwards ? nullptr : EVP_sha256(), nullptr, key.get()) != 1)
        return TSignatureCheck::BadSignature;
    const int verdict = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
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
