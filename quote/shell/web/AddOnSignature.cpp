// The check that a downloaded add-on program carries the publisher's detached signature.
#include "quote/shell/web/AddOnSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace velmora {

namespace {

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TAddOnCheck VerifyAddOnSignature(std::string_view content, std::string_view signature, std::string_view publicKeyPem) {
    if (publicKeyPem.empty()) return TAddOnCheck::NoKey;
    if (signature.empty()) return TAddOnCheck::NoSignature;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), &BIO_free);
    if (!bio) return TAddOnCheck::NoKey;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    if (!key) return TAddOnCheck::NoKey;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context) return TAddOnCheck::BadSignature;
    // Ed25519 hashes inside the algorithm; RSA signs a SHA-256 digest.
    const bool edwards = EVP_PKEY_id(key.get()) == EVP_PKEY_ED25519;
    if (!edwards && EVP_PKEY_id(key.get()) != EVP_PKEY_RSA) return TAddOnCheck::NoKey;
    if (!edwards && EVP_PKEY_get_bits(key.get()) < kMinPublisherRsaBits) return TAddOnCheck::WeakKey;
    if (EVP_DigestVerifyInit(context.get(), nullptr, edwards ? nullptr : EVP_sha256(), nullptr, key.get()) != 1)
        return TAddOnCheck::BadSignature;
    const int verdict = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                         signature.size(), reinterpret_cast<const unsigned char*>(content.data()),
                                         content.size());
    return verdict == 1 ? TAddOnCheck::Good : TAddOnCheck::BadSignature;
}

TAddOnCheck VerifyAddOnFile(const std::filesystem::path& program, std::string_view publicKeyPem) {
    const auto content = ReadAll(program);
    if (!content) return TAddOnCheck::Unreadable;
    auto signatureFile = program;
    signatureFile += ".sig";
    const auto signature = ReadAll(signatureFile);
    return VerifyAddOnSignature(*content, signature.value_or(std::string()), publicKeyPem);
}

std::string AddOnCheckText(TAddOnCheck check) {
    switch (check) {
        case TAddOnCheck::Good: return "";
        case TAddOnCheck::NoKey: return "没有设置插件发布者的公钥，插件不能运行";
        case TAddOnCheck::WeakKey: return "插件发布者的公钥太短（RSA 密钥至少 2048 位），插件不能运行";
        case TAddOnCheck::NoSignature: return "插件没有签名，已删除，不能运行";
        case TAddOnCheck::BadSignature: return "插件签名校验失败，已删除，不能运行";
        case TAddOnCheck::Unreadable: return "插件文件不能读取";
    }
    return "";
}

}  // namespace velmora
