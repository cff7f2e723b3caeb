// The publisher's key of the simulated servers, made and used with OpenSSL. libcrypto is opened
// on the first key, as the client opens it, so that a test program linking the simulators still
// shows whether the client itself maps it.
#include "tools/sim/http/SigningKey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "platform/SystemLibrary.h"

namespace sim {
namespace {

// By their exported names: several of the usual ones are macros in OpenSSL 3.
struct SigningApi {
    // The types are taken from the OpenSSL headers through decltype, which does not evaluate its
    // operand, so naming the functions here creates no link dependency on libcrypto.
    decltype(&::EVP_PKEY_CTX_new_id) pkey_ctx_new_id = nullptr;
    decltype(&::EVP_PKEY_CTX_free) pkey_ctx_free = nullptr;
    decltype(&::EVP_PKEY_keygen_init) keygen_init = nullptr;
    decltype(&::EVP_PKEY_CTX_set_rsa_keygen_bits) set_rsa_keygen_bits = nullptr;
    decltype(&::EVP_PKEY_keygen) keygen = nullptr;
    decltype(&::EVP_PKEY_free) pkey_free = nullptr;
    decltype(&::EVP_PKEY_get_id) pkey_get_id = nullptr;
    decltype(&::EVP_PKEY_get_size) pkey_get_size = nullptr;
    decltype(&::BIO_new) bio_new = nullptr;
    decltype(&::BIO_s_mem) bio_s_mem = nullptr;
    decltype(&::BIO_ctrl) bio_ctrl = nullptr;
    decltype(&::BIO_free) bio_free = nullptr;
    decltype(&::PEM_write_bio_PUBKEY) pem_write_bio_pubkey = nullptr;
    decltype(&::EVP_MD_CTX_new) md_ctx_new = nullptr;
    decltype(&::EVP_MD_CTX_free) md_ctx_free = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_DigestSignInit) digest_sign_init = nullptr;
    decltype(&::EVP_DigestSign) digest_sign = nullptr;
};

// Pairs each pointer with its exported name. The compiler checks the types against the headers but
// not the strings, so a new function needs its field and the exact name here.
void Bind(platform::TLibrarySymbols& s, SigningApi& a) {
    s.Bind(a.pkey_ctx_new_id, "EVP_PKEY_CTX_new_id");
    s.Bind(a.pkey_ctx_free, "EVP_PKEY_CTX_free");
    s.Bind(a.keygen_init, "EVP_PKEY_keygen_init");
    s.Bind(a.set_rsa_keygen_bits, "EVP_PKEY_CTX_set_rsa_keygen_bits");
    s.Bind(a.keygen, "EVP_PKEY_keygen");
    s.Bind(a.pkey_free, "EVP_PKEY_free");
    s.Bind(a.pkey_get_id, "EVP_PKEY_get_id");
    s.Bind(a.pkey_get_size, "EVP_PKEY_get_size");
    s.Bind(a.bio_new, "BIO_new");
    s.Bind(a.bio_s_mem, "BIO_s_mem");
    s.Bind(a.bio_ctrl, "BIO_ctrl");
    s.Bind(a.bio_free, "BIO_free");
    s.Bind(a.pem_write_bio_pubkey, "PEM_write_bio_PUBKEY");
    s.Bind(a.md_ctx_new, "EVP_MD_CTX_new");
    s.Bind(a.md_ctx_free, "EVP_MD_CTX_free");
    s.Bind(a.sha256, "EVP_sha256");
    s.Bind(a.digest_sign_init, "EVP_DigestSignInit");
    s.Bind(a.digest_sign, "EVP_DigestSign");
}

const SigningApi& Ssl() {
    // Constructed on the first call and shared by every key afterwards; the language makes this
    // initialisation happen once even with several threads.
    static platform::TSystemLibrary<SigningApi> crypto("libcrypto.so.3", "Simulated signing key", &Bind);
    const SigningApi* api = crypto.Get();
    // Turns a library that could not be provided into an exception, so callers can use the
    // returned table without a null test.
    if (!api) throw std::runtime_error("no libcrypto");
    return *api;
}

}  // namespace

// Zero bits selects Ed25519, any other value an RSA key of that size.
SigningKey::SigningKey(int rsaBits) {
    const SigningApi& ssl = Ssl();
    // Frees the context on every way out, including the throw below.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        ssl.pkey_ctx_new_id(rsaBits ? EVP_PKEY_RSA : EVP_PKEY_ED25519, nullptr), ssl.pkey_ctx_free);
    // The order is required: the context must exist, key generation must be initialised before the
    // RSA size is set, and the size set before the key is made. OpenSSL reports failure as zero or
    // a negative value, hence the comparison with 1. The destructor does not run after a throw
    // from here.
    if (!context || ssl.keygen_init(context.get()) != 1 ||
        (rsaBits && ssl.set_rsa_keygen_bits(context.get(), rsaBits) != 1) || ssl.keygen(context.get(), &key_) != 1)
        throw std::runtime_error("no signing key");
}

// The constructor has already loaded the library, so a finished key finds it ready here. Copying
// is deleted, which keeps the key from being freed twice.
SigningKey::~SigningKey() { Ssl().pkey_free(key_); }

std::string SigningKey::PublicPem() const {
    const SigningApi& ssl = Ssl();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(ssl.bio_new(ssl.bio_s_mem()), ssl.bio_free);
    ssl.pem_write_bio_pubkey(bio.get(), key_);
    char* data = nullptr;
    // `data` is set to the buffer inside the BIO, which has no terminating zero and goes away with
    // the BIO; the text is therefore copied by length before returning.
    const long size = ssl.bio_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);  // BIO_get_mem_data
    return std::string(data, static_cast<std::size_t>(size));
}

std::string SigningKey::Sign(const std::string& content) const {
    const SigningApi& ssl = Ssl();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(ssl.md_ctx_new(), ssl.md_ctx_free);
    const bool rsa = ssl.pkey_get_id(key_) == EVP_PKEY_RSA;
    // The key's size is the upper bound for a signature: 64 bytes for Ed25519, 256 for a 2048-bit
    // RSA key.
    std::string signature(static_cast<std::size_t>(ssl.pkey_get_size(key_)), '\0');
    // Goes in as the room available and comes back as the length really written.
    std::size_t size = signature.size();
    // Ed25519 does its own hashing and must be given no digest, while RSA gets SHA-256. The
    // one-shot EVP_DigestSign is used because Ed25519 cannot be fed its message in pieces.
    if (!context ||
        ssl.digest_sign_init(context.get(), nullptr, rsa ? ssl.sha256() : nullptr, nullptr, key_) != 1 ||
        ssl.digest_sign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                        reinterpret_cast<const unsigned char*>(content.data()), content.size()) != 1)
        throw std::runtime_error("signing failed");
    signature.resize(size);
    return signature;
}

}  // namespace sim
