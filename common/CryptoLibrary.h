// OpenSSL's libcrypto, loaded by the first signature check rather than linked: the program
// starts without it.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace common {

// The libcrypto functions Signature.cpp calls, by their exported names (some of the usual names
// are macros of these in OpenSSL 3).
struct CryptoApi {
    decltype(&::BIO_new_mem_buf) bio_new_mem_buf = nullptr;
    decltype(&::BIO_free) bio_free = nullptr;
    decltype(&::PEM_read_bio_PUBKEY) pem_read_bio_pubkey = nullptr;
    decltype(&::EVP_PKEY_free) pkey_free = nullptr;
    decltype(&::EVP_PKEY_get_id) pkey_get_id = nullptr;
    decltype(&::EVP_PKEY_get_bits) pkey_get_bits = nullptr;
    decltype(&::EVP_MD_CTX_new) md_ctx_new = nullptr;
    decltype(&::EVP_MD_CTX_free) md_ctx_free = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_DigestVerifyInit) digest_verify_init = nullptr;
    decltype(&::EVP_DigestVerify) digest_verify = nullptr;
};

// Loads libcrypto on the first call, from any thread; later calls return the same. Null when the
// library or one of its functions could not be loaded (one line on standard error says why).
const CryptoApi* LoadCrypto();

}  // namespace common
