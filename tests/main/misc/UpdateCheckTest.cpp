// The update check's decisions: addresses, release order, the question asked, the instructions and
// the package's digest.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "UpdateCheck.h"

using namespace UpdateCheck;

TEST(UpdateCheck, DownloadUrl) {
    const struct {
        const char* site;
        const char* url;
    } cases[] = {
        {"www.quarvel.com.br", "https://www.quarvel.com.br/download/f.txt"},
        {"  www.quarvel.com.br/ ", "https://www.quarvel.com.br/download/f.txt"},
        {"www.quarvel.com.br\\", "https://www.quarvel.com.br/download/f.txt"},
        {"www.quarvel.com.br//", "https://www.quarvel.com.br//download/f.txt"},  // one character only
        {"https://www.quarvel.com.br", "https://www.quarvel.com.br/download/f.txt"},
        // Never plain HTTP: every scheme the site begins with goes, in any letter case.
        {"http://intranet.local", "https://intranet.local/download/f.txt"},
        {"http://HTTP://intranet.local", "https://intranet.local/download/f.txt"},
        {" HTTPS://http://ftp://intranet.local/", "https://intranet.local/download/f.txt"},
        {"intranet.local/http://x", "https://intranet.local/http://x/download/f.txt"},  // only before the host
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadUrl(c.site, "f.txt"), c.url) << c.site;
}

TEST(UpdateCheck, ReleasesCompareByTheirNumbers) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"100.0", "99.0", 1}, {"9.0", "81.0", -1}, {"81.0", "81", 0},   {"81.0.1", "81.0", 1},
        {"0", "81.0", -1},    {"1.10", "1.9", 1},  {" 2.0 ", "2.0", 0},
    };
    // Only the sign of CompareReleases is checked, mapped to -1, 0 or 1. Dot parts compare as
    // numbers, so "1.10" is above "1.9"; a missing part counts as zero ("81.0" equals "81");
    // spaces are ignored.
    for (const auto& c : cases) {
        const int order = CompareReleases(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}

// Arguments are the site's release and version, then the local release and file version. The text
// follows their order, and only a newer release makes Yes the default.
TEST(UpdateCheck, TheQuestionFollowsTheOrder) {
    const TQuestion same = DownloadQuestion("81.0", "1.0", "81.0", "1.2.3.4");
    EXPECT_EQ(same.text, QString::fromUtf8("Sua versão (1.2.3.4) está atualizada.\nDeseja baixar assim mesmo ?"));
    EXPECT_FALSE(same.defaultYes);
    const TQuestion older = DownloadQuestion("80.0", "0.9", "81.0", "1.2.3.4");
    EXPECT_EQ(older.text,
              QString::fromUtf8("Sua versão atual é a 1.2.3.4.\nDeseja baixar a versão menos recente 0.9?"));
    EXPECT_FALSE(older.defaultYes);
    const TQuestion newer = DownloadQuestion("100.0", "2.0", "99.0", "1.2.3.4");
    EXPECT_EQ(newer.text, QString::fromUtf8("Sua versão atual é a 1.2.3.4.\nDeseja baixar a versão mais recente 2.0?"));
    EXPECT_TRUE(newer.defaultYes);
}

// Ten lines in both modes, and the folder's trailing slash is dropped. In install mode the step
// lines at 5 to 9 are empty strings, since the install starts by itself.
TEST(UpdateCheck, InstructionLines) {
    const QStringList download = InstructionLines("P.zip", "Setup", "/w/Work/", false);
    ASSERT_EQ(download.size(), 10);
    EXPECT_EQ(download[0], QString::fromUtf8("O pacote de instalação P.zip será baixado na pasta: "));
    EXPECT_EQ(download[2], "/w/Work");
    EXPECT_EQ(download[7], "2) Entre na pasta /w/Work.");
    EXPECT_EQ(download[9], "4) Execute o programa instalador Setup.");
    const QStringList install = InstructionLines("P.zip", "Setup", "/w/Work/", true);
    ASSERT_EQ(install.size(), 10);
    EXPECT_EQ(install[0], QString::fromUtf8("O pacote de instalação P.zip será baixado e descompactado na pasta: "));
    EXPECT_EQ(install[4],
              QString::fromUtf8("Após o download do pacote, o processo de instalação será iniciado automaticamente."));
    EXPECT_EQ(install.mid(5), QStringList(5, QString()));
}

// Keys are read from the named section only, so "Version=9" in the earlier section is ignored; the
// Sha256 value is trimmed but keeps its case. A missing section gives "0", "0" and an empty
// digest.
TEST(UpdateCheck, VersionFileAndDigest) {
    QTemporaryDir folder;
    const QString file = folder.filePath("ProductVersion.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[Outro]\r\nVersion=9\r\n[Quarvel - Console]\r\nVersion=2.0\r\nRelease=100.0\r\nSha256= AbC \r\n");
    out.close();
    const TVersionFile read = ReadVersionFile(file, "Quarvel - Console");
    EXPECT_EQ(read.version, "2.0");
    EXPECT_EQ(read.release, "100.0");
    EXPECT_EQ(read.sha256, "AbC");
    const TVersionFile none = ReadVersionFile(file, "Nenhum");
    EXPECT_EQ(none.version, "0");
    EXPECT_EQ(none.release, "0");
    EXPECT_EQ(none.sha256, "");

    // sha256("abc")
    const QString digest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QFile package(folder.filePath("p.zip"));
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write("abc");
    package.close();
    // The file's digest is compared in hex regardless of case; a changed last digit, an empty
    // digest or a missing file each give false.
    EXPECT_TRUE(DigestMatches(package.fileName(), digest));
    EXPECT_TRUE(DigestMatches(package.fileName(), digest.toUpper()));
    EXPECT_FALSE(DigestMatches(package.fileName(), digest.left(63) + "0"));
    EXPECT_FALSE(DigestMatches(package.fileName(), ""));
    EXPECT_FALSE(DigestMatches(folder.filePath("missing.zip"), digest));
}
