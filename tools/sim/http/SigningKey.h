// The publisher's key of the simulated servers: signs add-ons and update files.
#pragma once

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace sim {

// A fresh Ed25519 key pair: its public half in PEM form and detached signatures made with it.
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::string PublicPem() const;
    // The raw 64-byte signature over `content`.
    std::string Sign(const std::string& content) const;

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace sim
