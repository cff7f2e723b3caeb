// Detached signatures: only the configured publisher's signature over the exact content is good.
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "common/Signature.h"
#include "tools/sim/http/SigningKey.h"

namespace {

using common::TSignatureCheck;

// Each row departs from a good combination in one respect, and VerifySignature must name the
// reason. A missing or unreadable key gives NoKey even though the signature fits the content, and
// the 1024-bit row gives WeakKey although its signature matches.
TEST(Signature, OnlyTheConfiguredPublishersSignatureIsGood) {
    const sim::SigningKey publisher;
    const sim::SigningKey stranger;
    const sim::SigningKey rsa2048(2048);
    const sim::SigningKey rsa1024(1024);
    const std::string program = "#!/bin/sh\necho hi\n";
    const std::string good = publisher.Sign(program);
    std::string flipped = good;
    // One bit changes and the length stays, so the refusal comes from checking the signature and
    // not from its size.
    flipped[3] = static_cast<char>(flipped[3] ^ 1);
    struct Case {
        const char* what;
        std::string content;
        std::string signature;
        std::string key;
        TSignatureCheck check;
    };
    const Case cases[] = {
        {"good", program, good, publisher.PublicPem(), TSignatureCheck::Good},
        {"tampered program", program + " ", good, publisher.PublicPem(), TSignatureCheck::BadSignature},
        {"tampered signature", program, flipped, publisher.PublicPem(), TSignatureCheck::BadSignature},
        {"another publisher", program, stranger.Sign(program), publisher.PublicPem(), TSignatureCheck::BadSignature},
        {"missing signature", program, "", publisher.PublicPem(), TSignatureCheck::NoSignature},
        {"no key set", program, good, "", TSignatureCheck::NoKey},
        {"key not PEM", program, good, "garbage", TSignatureCheck::NoKey},
        {"RSA of 2048 bits", program, rsa2048.Sign(program), rsa2048.PublicPem(), TSignatureCheck::Good},
        // A 1024-bit key is within reach of forgery: its signature counts for nothing.
        {"RSA of 1024 bits", program, rsa1024.Sign(program), rsa1024.PublicPem(), TSignatureCheck::WeakKey},
    };
    for (const Case& c : cases) EXPECT_EQ(common::VerifySignature(c.content, c.signature, c.key), c.check) << c.what;
}

// The signature is looked for under the full file name plus ".sig", so tool.exe goes with
// tool.exe.sig. The same file moves from NoSignature to Good once that file is written.
TEST(Signature, AFileIsCheckedWithTheSignatureBesideIt) {
    const sim::SigningKey publisher;
    TestFolder folder;
    const auto file = folder / "tool.exe";
    WriteFile(file, "#!/bin/sh\n");
    EXPECT_EQ(common::VerifySignedFile(file, publisher.PublicPem()), TSignatureCheck::NoSignature);
    WriteFile(folder / "tool.exe.sig", publisher.Sign("#!/bin/sh\n"));
    EXPECT_EQ(common::VerifySignedFile(file, publisher.PublicPem()), TSignatureCheck::Good);
    // Neither the program nor its signature exists here; the unreadable program is reported ahead
    // of the missing signature.
    EXPECT_EQ(common::VerifySignedFile(folder / "none.exe", publisher.PublicPem()), TSignatureCheck::Unreadable);

    // The key file: read when it is one, nothing when missing or far too large to be a key.
    WriteFile(folder / "key.pem", publisher.PublicPem());
    EXPECT_EQ(common::ReadPublicKeyFile(folder / "key.pem"), publisher.PublicPem());
    // A key file that cannot be used gives an empty string, which VerifySignature above answers
    // with NoKey.
    EXPECT_EQ(common::ReadPublicKeyFile(folder / "none.pem"), "");
    WriteFile(folder / "huge.pem", std::string(100 * 1024, 'A'));
    EXPECT_EQ(common::ReadPublicKeyFile(folder / "huge.pem"), "");
}

}  // namespace
