#include "platform/HttpTransfer.h"

#include "support/LocalHttpServer.h"
#include "support/LocalHttpsServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::test;

namespace {

// Whoever is on the path must not get the answer to an https request through a redirect to http.
TEST(HttpsRedirect, AnHttpsAddressIsFollowedOnlyToHttps) {
    TempDir dir;
    LocalHttpServer plain;
    LocalHttpsServer secure;
    plain.Reply("/file", 200, "plain");
    plain.Redirect("/to-https", secure.Url("/file"));
    secure.Reply("/file", 200, "secure");
    secure.Redirect("/to-https", secure.Url("/file"));
    secure.Redirect("/to-http", plain.Url("/file"));

    const struct {
        std::string url;
        const char* body; // nullptr: refused
    } cases[] = {
        {secure.Url("/file"), "secure"},
        {secure.Url("/to-https"), "secure"},
        {secure.Url("/to-http"), nullptr},
        {plain.Url("/to-https"), "secure"}, // an http address may still move up to https
    };
    TransferOptions options;
    options.caCertificates = LocalHttpsServer::CertificateFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto target = dir / "got";
        EXPECT_EQ(FetchUrlToFile(c.url, target, options), c.body != nullptr);
        if (c.body != nullptr) {
            EXPECT_EQ(ReadFileBytes(target), c.body);
            std::filesystem::remove(target);
        }
        EXPECT_TRUE(FolderNames(dir.Path()).empty());
    }
}

} // namespace
