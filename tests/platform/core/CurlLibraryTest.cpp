// The transfer library is loaded on first use: a library that cannot be loaded reaches the mail and
// download callers as their own error, in words for the user, and the default one binds every entry.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <future>

#include "CurlLibrary.h"
#include "HttpDownload.h"
#include "SmtpSend.h"

TEST(CurlLibrary, ALibraryThatCannotBeLoadedIsTheCallersError) {
    const struct {
        const char* file;
        QString error;  // a pattern
    } cases[] = {
        {"libcurl-ausente.so.4",
         QStringLiteral(
             "^Não foi possível carregar a biblioteca libcurl-ausente\\.so\\.4: .*libcurl-ausente\\.so\\.4.+")},
        // A library that loads but is not the transfer library.
        {"libc.so.6", QStringLiteral("^Não foi possível carregar a biblioteca libc\\.so\\.6: falta a função "
                                     "curl_global_init\\.$")},
    };
    for (const auto& c : cases) {
        const ScopedCurlLibraryFile missing(QString::fromLatin1(c.file));
        const QRegularExpression expected(c.error);
        const TCurlLibrary library = CurlLibrary();
        EXPECT_EQ(library.api, nullptr) << c.file;
        EXPECT_TRUE(expected.match(library.error).hasMatch()) << library.error.toStdString();

        TSmtpServer server;
        server.host = "127.0.0.1";
        server.port = 1;
        server.authenticate = false;
        TMailMessage message;
        message.fromAddress = "conta@exemplo.com.br";
        message.to = {"destino@exemplo.com.br"};
        const TSmtpResult sent = SmtpSend(server, message);
        EXPECT_FALSE(sent.sent) << c.file;
        EXPECT_EQ(sent.error, library.error) << c.file;

        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        const THttpResult got = HttpGet("https://127.0.0.1:1/versao.txt", buffer);
        EXPECT_EQ(got.outcome, THttpResult::Failed) << c.file;
        EXPECT_EQ(got.error, library.error) << c.file;
    }
}

// Threads asking at once for a file not bound yet share one binding: the library's global set-up runs
// once, under one lock.
TEST(CurlLibrary, ThreadsAskingAtOnceShareOneBinding) {
    const TCurlLibrary byName = CurlLibrary();
    ASSERT_NE(byName.api, nullptr) << byName.error.toStdString();
    // The same library by its full path: a file of its own to the binding, so bound afresh here.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(byName.api->easy_init), &info), 0);
    const ScopedCurlLibraryFile byPath(QString::fromLocal8Bit(info.dli_fname));

    std::vector<std::future<TCurlLibrary>> asked;
    for (int i = 0; i < 6; ++i) asked.push_back(std::async(std::launch::async, [] { return CurlLibrary(); }));
    std::vector<TCurlLibrary> got;
    for (auto& a : asked) got.push_back(a.get());
    ASSERT_NE(got.front().api, nullptr) << got.front().error.toStdString();
    EXPECT_NE(got.front().api, byName.api);
    for (const TCurlLibrary& library : got) EXPECT_EQ(library.api, got.front().api) << library.error.toStdString();
    EXPECT_STREQ(got.front().api->easy_strerror(CURLE_OK), "No error");
}
