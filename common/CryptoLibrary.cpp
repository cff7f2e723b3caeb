// libcrypto loaded at run time by its soname.
#include "common/CryptoLibrary.h"

#include "platform/SystemLibrary.h"

namespace common {
namespace {

// Fills the CryptoApi table with libcrypto's functions at run time: LoadCrypto hands this binder
// to the library loader, and each Bind call pairs one pointer with its exported name.
void CryptoLibraryBind(platform::TLibrarySymbols& s, CryptoApi& a) {
    s.Bind(a.bio_new_mem_buf, "BIO_new_mem_buf");
    s.Bind(a.bio_free, "BIO_free");
    s.Bind(a.pem_read_bio_pubkey, "PEM_read_bio_PUBKEY");
    s.Bind(a.pkey_free, "EVP_PKEY_free");
    s.Bind(a.pkey_get_id, "EVP_PKEY_get_id");
    s.Bind(a.pkey_get_bits, "EVP_PKEY_get_bits");
    s.Bind(a.md_ctx_new, "EVP_MD_CTX_new");
    s.Bind(a.md_ctx_free, "EVP_MD_CTX_free");
    s.Bind(a.sha256, "EVP_sha256");
    s.Bind(a.digest_verify_init, "EVP_DigestVerifyInit");
    s.Bind(a.digest_verify, "EVP_DigestVerify");
}

}  // namespace

const CryptoApi* LoadCrypto() {
    // The function-local static is constructed once, even when several threads make the first call
    // together.
    static platform::TSystemLibrary<CryptoApi> crypto("libcrypto.so.3", "Signature checks are unavailable", &CryptoLibraryBind);
    return crypto.Get();
}

}  // namespace common
