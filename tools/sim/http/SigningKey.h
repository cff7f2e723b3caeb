// The publisher's key of the simulated servers: signs add-ons and update files.
#pragma once

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace sim {

// A fresh key pair, Ed25519 or RSA of `rsaBits`: its public half in PEM form and detached
// signatures made with it.
class SigningKey {
public:
    explicit SigningKey(int rsaBits = 0);
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::string PublicPem() const;
    // The raw signature over `content` (Ed25519: 64 bytes; RSA: PKCS#1 v1.5 over SHA-256).
    std::string Sign(const std::string& content) const;

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace sim
