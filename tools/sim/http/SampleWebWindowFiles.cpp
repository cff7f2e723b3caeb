// The pages of the web windows for the simulated HTTP server: home, login, workspace, add-ons.
#include "tools/sim/http/SampleWebWindowFiles.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace sim {

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPtr NewKey() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
        throw std::runtime_error("no Ed25519 key");
    return KeyPtr(key, &EVP_PKEY_free);
}

std::string PublicPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string Sign(EVP_PKEY* key, const std::string& content) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(64, '\0');
    std::size_t size = signature.size();
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(content.data()), content.size()) != 1)
        throw std::runtime_error("signing failed");
    signature.resize(size);
    return signature;
}

}  // namespace

std::string WriteSampleWebWindowFiles(const std::filesystem::path& folder) {
    Write(folder / "Quenlo/index.html",
          Page("Utester", "<a id=\"vlm6\" href=\"EnterVLM6\">深证成指</a> <a id=\"vlm10\" href=\"EnterVLM10\">自选股</a> "
                          "<a id=\"login\" href=\"denglu.html\">登录</a> <a id=\"tool\" href=\"朗峰Tool\">工具</a> "
                          "<a id=\"bad\" href=\"朗峰Bad\">坏工具</a>"));
    Write(folder / "Quenlo/denglu.html", Page("denglu", "<p>登录</p>"));
    Write(folder / "Quenlo/tool/gettoken.aspx", std::string("<token>") + kSampleWebToken + "</token>");
    Write(folder / "Quenlo/tool/addcent.aspx", "1");
    Write(folder / "Kesh/login.html",
          Page("login", "<input name=\"u\"> <a id=\"go\" href=\"workspace.shtml\">登录</a>"));
    Write(folder / "Kesh/workspace.shtml", Page("workspace", "<p>模拟交易</p>"));
    Write(folder / "sso/pages/modifyPassword.faces", Page("account", "<p>我的信息</p>"));

    const KeyPtr key = NewKey();
    const std::string tool = "#!/bin/sh\necho ran > addon-ran.txt\n";
    const std::string bad = "#!/bin/sh\necho bad > addon-bad.txt\n";
    Write(folder / "updownfileA/files/朗峰Tool.exe", tool);
    Write(folder / "updownfileA/files/朗峰Tool.exe.sig", Sign(key.get(), tool));
    Write(folder / "updownfileA/files/朗峰Bad.exe", bad);
    Write(folder / "updownfileA/files/朗峰Bad.exe.sig", Sign(key.get(), tool));  // another file's signature
    const std::string pem = PublicPem(key.get());
    Write(folder / "AddOnPublisher.pem", pem);
    return pem;
}

}  // namespace sim
