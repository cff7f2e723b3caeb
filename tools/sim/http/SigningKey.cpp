// The publisher's key of the simulated servers, made and used with OpenSSL.
#include "tools/sim/http/SigningKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace sim {

SigningKey::SigningKey(int rsaBits) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(rsaBits ? EVP_PKEY_RSA : EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        (rsaBits && EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), rsaBits) != 1) ||
        EVP_PKEY_keygen(context.get(), &key_) != 1)
        throw std::runtime_error("no signing key");
}

SigningKey::~SigningKey() { EVP_PKEY_free(key_); }

std::string SigningKey::PublicPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key_);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string SigningKey::Sign(const std::string& content) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const bool rsa = EVP_PKEY_id(key_) == EVP_PKEY_RSA;
    std::string signature(static_cast<std::size_t>(EVP_PKEY_get_size(key_)), '\0');
    std::size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, rsa ? EVP_sha256() : nullptr, nullptr, key_) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(content.data()), content.size()) != 1)
        throw std::runtime_error("signing failed");
    signature.resize(size);
    return signature;
}

}  // namespace sim
