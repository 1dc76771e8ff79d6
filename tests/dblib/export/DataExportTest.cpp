/*
 * Tests the CSV and HTML exporters over a TPxoQuery on the fixture database, which SetUp fills
 * with table P holding two rows, the second with a null NOME. Open swaps the query's SQL, while
 * Csv and Html each build a fresh exporter, write FOutput and return the whole file, so every
 * check compares complete bytes. The tests cover when fields are quoted, header choices, empty
 * results, every column type checked against expected files, exact numeric digits, refused
 * settings, failures that must keep the previous file, and the start and end events.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "FbFixture.h"
#include "FullDisk.h"
#include "PxoCSVDataExport.h"
#include "PxoHTMLDataExport.h"
#include "PxoQuery.h"

namespace {

// An absent file reads as "(missing)", so it can never pass for an empty export that expects no
// bytes.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(missing)";
    return file.readAll();
}

// Expected files: $QUARVEL_TEST_DATA, else the data folder beside this test's folder.
QByteArray Expected(const QString& name) {
    // The folder is found from this source file's own path when the variable is empty or unset.
    const QString folder = qEnvironmentVariableIsEmpty("QUARVEL_TEST_DATA")
                               ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../data"
                               : qEnvironmentVariable("QUARVEL_TEST_DATA");
    return ReadFile(folder + "/" + name);
}

// Only std::exception is caught and turned into its message; "(no error)" lets a call that should
// have failed show up as a mismatch.
QString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return "(no error)";
}

}  // namespace

class DataExport : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table P (ID integer, NOME varchar(10))"},
                 {"insert into P values (1, 'Ana')", "insert into P values (2, null)"});
        FQuery.SetDatabase(FDatabase.get());
        FQuery.SetTransaction(FTransaction.get());
    }
    void Open(const QString& sql) {
        FQuery.Close();
        FQuery.SetSQL({sql});
        FQuery.Open();
    }
    // By default the header uses the fields' own names and booleans are written as words.
    QByteArray Csv(const QString& separator, TCSVHeaderOptions header = TCSVHeaderOptions::hoPhisicalName,
                   bool boolAsInt = false) {
        TPxoCSVDataExport exporter;
        exporter.SetDataSet(&FQuery);
        exporter.FileName = FOutput;
        exporter.Separator = separator;
        exporter.HeaderOption = header;
        exporter.BoolAsInt = boolAsInt;
        exporter.ExportData();
        return ReadFile(FOutput);
    }
    QByteArray Html(const QString& title, THTMLHeaderOptions header = THTMLHeaderOptions::hoPhisicalName) {
        TPxoHTMLDataExport exporter;
        exporter.SetDataSet(&FQuery);
        exporter.FileName = FOutput;
        exporter.Title = title;
        exporter.HeaderOption = header;
        exporter.ExportData();
        return ReadFile(FOutput);
    }

    TPxoQuery FQuery;
    QString FOutput = PathOf("out.txt");
};

TEST_F(DataExport, DelimitedTextAndPageOfTwoRows) {
    Open("select ID, NOME from P order by ID");
    // Lines end with CR LF; the null NOME is written as nothing in CSV but as "Null" in HTML.
    EXPECT_EQ(Csv(";"), QByteArray("ID;NOME\r\n1;Ana\r\n2;\r\n"));
    EXPECT_EQ(Html("x.html"), QByteArray("<HTML><HEAD>\r\n"
                                         "<TITLE>x.html</TITLE>\r\n"
                                         "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n"
                                         "<META content=\"PxoHTMLDataExport Component\" name=GENERATOR></HEAD>\r\n"
                                         "<BODY><TABLE cellSpacing=0 cellPadding=1 width=\"100%\" border=1>\r\n"
                                         "<TR><TD>ID</TD><TD>NOME</TD></TR>\r\n"
                                         "<TR><TD>1</TD><TD>Ana</TD></TR>\r\n"
                                         "<TR><TD>2</TD><TD>Null</TD></TR>\r\n"
                                         "</TABLE></BODY></HTML>\r\n"));
}

TEST_F(DataExport, FieldsAreQuotedOnlyWhenTheyHoldTheSeparator) {
    Open(
        "select cast('a,b' as varchar(10)) A, cast('ação' as varchar(10)) B, cast(1.5 as numeric(3,1)) C, "
        "cast('x||y' as varchar(10)) D from RDB$DATABASE");
    const struct {
        QString separator;
        QByteArray file;
    } cases[] = {
        {",", "A,B,C,D\r\n\"a,b\",ação,\"1,5\",x||y\r\n"},
        {"||", "A||B||C||D\r\na,b||ação||1,5||\"x||y\"\r\n"},
        {"", "ABCD\r\na,bação1,5x||y\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Csv(c.separator), c.file) << c.separator.toStdString();
}

TEST_F(DataExport, HeaderOptionsAndEmptyResults) {
    Open("select ID, NOME from P where ID = 1");
    FQuery.FieldByName("NOME")->SetDisplayLabel("Nome <da> pessoa");
    // hoDisplayName uses the label set above, written raw in CSV, while the HTML header escapes
    // its angle brackets.
    EXPECT_EQ(Csv(",", TCSVHeaderOptions::hoDisplayName), QByteArray("ID,Nome <da> pessoa\r\n1,Ana\r\n"));
    EXPECT_EQ(Csv(",", TCSVHeaderOptions::hoNone), QByteArray("1,Ana\r\n"));
    EXPECT_TRUE(
        Html("t", THTMLHeaderOptions::hoDisplayName).contains("<TR><TD>ID</TD><TD>Nome &lt;da&gt; pessoa</TD></TR>"));
    EXPECT_FALSE(Html("t", THTMLHeaderOptions::hoNone).contains("<TD>ID</TD>"));

    Open("select ID, NOME from P where ID < 0");
    EXPECT_EQ(Csv(";"), QByteArray("ID;NOME\r\n"));
    // With no rows and no header the file exists but is empty, unlike "(missing)".
    EXPECT_EQ(Csv(";", TCSVHeaderOptions::hoNone), QByteArray());
    EXPECT_TRUE(Html("t").endsWith("<TR><TD>ID</TD><TD>NOME</TD></TR>\r\n</TABLE></BODY></HTML>\r\n"));
}

// Every column type, with values that need quoting or escaping and with nulls, compared byte for
// byte; a uni-directional query (which keeps no rows behind the cursor) writes the same file.
TEST_F(DataExport, EveryColumnType) {
    fbtest::ExecSQL(*FTransaction,
                    "create table A (ID integer, SM smallint, BI bigint, N92 numeric(9,2), N184 numeric(18,4), "
                    "N182 numeric(18,2), D186 decimal(18,6), FL float, DP double precision, DT date, TM time, "
                    "TS timestamp, CH char(5), VC varchar(30), BO boolean, MEMO blob sub_type text, "
                    "BIN blob sub_type binary, OCT char(4) character set octets)");
    FTransaction->Commit();
    // Row 1 fills every column with values that need quoting or escaping, row 2 is all nulls
    // except ID, and row 3 holds zeros, empty text and the earliest date.
    fbtest::ExecSQL(*FTransaction,
                    "insert into A values (1, -2, 9007199254740993, 1234567.89, -0.0001, 1234567890123456.78, 1.5, "
                    "0.5, 3.14159265358979, '2024-02-29', '13:45:07.1234', '2024-02-29 13:45:07', 'ab', "
                    "'x;y \"q\" <b>&' || ascii_char(13) || ascii_char(10) || 'z', true, 'memo', x'00FF', x'01020304')");
    fbtest::ExecSQL(*FTransaction, "insert into A (ID) values (2)");
    fbtest::ExecSQL(*FTransaction,
                    "insert into A values (3, 0, 0, 0, 0, 0, 0, 0, 0, '0001-01-01', '00:00:00', "
                    "'2024-01-01 00:00:00', '', '', false, '', x'', x'00000000')");
    FTransaction->Commit();
    for (const bool uniDirectional : {false, true}) {
        FQuery.Close();
        FQuery.SetUniDirectional(uniDirectional);
        Open("select * from A order by ID");
        EXPECT_EQ(Csv(";"), Expected("export-all-types.csv")) << uniDirectional;
        // A second export reads every row again, also from a uni-directional query at its end.
        EXPECT_EQ(Html("Tipos & <valores>"), Expected("export-all-types.html")) << uniDirectional;
    }
    FQuery.Close();
    FQuery.SetUniDirectional(false);
    Open("select BO from A order by ID");
    // With BoolAsInt true becomes -1 and false 0; the null row stays empty in both forms.
    EXPECT_EQ(Csv(";", TCSVHeaderOptions::hoNone, true), QByteArray("-1\r\n\r\n0\r\n"));
    EXPECT_EQ(Csv(";", TCSVHeaderOptions::hoNone, false), QByteArray("True\r\n\r\nFalse\r\n"));
}

// NUMERIC and DECIMAL values are written with every digit they have, whatever their scale and
// however far beyond the currency range; a double keeps the general float text.
TEST_F(DataExport, ExactNumbersKeepTheirDigits) {
    Open(
        "select cast(9223372036854.775807 as numeric(18,6)) N186, cast(-0.000000000000000001 as numeric(18,18)) N1818, "
        "cast(99999999999999999.9 as numeric(18,1)) N181, cast(2.5 as double precision) / 3 DP from rdb$database");
    // Each number keeps its full scale, written with a decimal comma; only the double is rounded,
    // to 15 significant digits.
    EXPECT_EQ(Csv(";", TCSVHeaderOptions::hoNone),
              QByteArray("9223372036854,775807;-0,000000000000000001;99999999999999999,9;0,833333333333333\r\n"));
    EXPECT_TRUE(
        Html("t").contains("<TR><TD>9223372036854,775807</TD><TD>-0,000000000000000001</TD>"
                           "<TD>99999999999999999,9</TD><TD>0,833333333333333</TD></TR>"));
}

TEST_F(DataExport, MissingSettingsCreateNoFile) {
    Open("select ID, NOME from P order by ID");
    for (const bool html : {false, true}) {
        std::unique_ptr<TPxoCustomDataExport> exporter;
        if (html)
            exporter = std::make_unique<TPxoHTMLDataExport>();
        else
            exporter = std::make_unique<TPxoCSVDataExport>();
        exporter->FileName = FOutput;
        // The dataset check comes first, and a filename of only blanks counts as none.
        EXPECT_EQ(ErrorOf([&] { exporter->ExportData(); }), "It is not possible to export the data without a dataset.");
        exporter->SetDataSet(&FQuery);
        exporter->FileName = "  ";
        EXPECT_EQ(ErrorOf([&] { exporter->ExportData(); }),
                  "It is not possible to export the data without a filename.");
        // Neither refusal creates the output file.
        EXPECT_FALSE(QFile::exists(FOutput)) << html;
    }
}

TEST_F(DataExport, AFailureMidwayLeavesTheOldFile) {
    QFile old(FOutput);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // The second row fails while it is fetched.
    Open("select ID, 1 / (ID - 2) from P order by ID");
    EXPECT_THROW(Csv(";"), EPxoFirebirdError);
    EXPECT_EQ(ReadFile(FOutput), QByteArray("old contents"));
    // After the failure the query's controls are enabled again.
    EXPECT_FALSE(FQuery.ControlsDisabled());
}

// A full disk: no export passes for done, and the old file stays byte for byte.
TEST_F(DataExport, AFullDiskLeavesTheOldFileAndNamesIt) {
    Open("select ID, NOME from P order by ID");
    FQuery.Last();  // every row fetched: the engine writes nothing while the disk is full
    for (const bool html : {false, true}) {
        QFile old(FOutput);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        QString error;
        {
            const TWriteLimit full(5);
            // The write limit applies only inside this block, so the later read-back works
            // normally.
            error = ErrorOf([&] { html ? Html("t") : Csv(";"); });
        }
        // The error message includes the output path.
        EXPECT_TRUE(error.contains(FOutput)) << error.toStdString();
        EXPECT_EQ(ReadFile(FOutput), QByteArray("old contents")) << html;
    }
}

TEST_F(DataExport, EventsStyleSheetAndTheRowsRead) {
    Open("select ID, NOME from P order by ID");
    FQuery.Last();  // the export reads from the first row all the same
    QStringList events;
    TPxoHTMLDataExport exporter;
    exporter.OnStart = [&](QObject* sender) {
        EXPECT_EQ(sender, &exporter);
        events << "start";
    };
    // "end, written" shows the file already exists when OnEnd fires.
    exporter.OnEnd = [&](QObject*) { events << (QFile::exists(FOutput) ? "end, written" : "end"); };
    exporter.SetDataSet(&FQuery);
    exporter.FileName = FOutput;
    exporter.Title = "t";
    exporter.StyleSheet = "estilo \"a\".css";
    exporter.ExportData();
    EXPECT_EQ(events, QStringList({"start", "end, written"}));
    // The export leaves the query at its end.
    EXPECT_TRUE(FQuery.Eof());
    EXPECT_TRUE(
        ReadFile(FOutput).startsWith("<HTML><HEAD>\r\n"
                                     "<link rel=\"stylesheet\" href=\"estilo &quot;a&quot;.css\" "
                                     "type=\"text/css\">\r\n"
                                     "<TITLE>t</TITLE>\r\n"));
    EXPECT_TRUE(ReadFile(FOutput).contains("<TR><TD>1</TD><TD>Ana</TD></TR>\r\n<TR><TD>2</TD><TD>Null</TD></TR>"));

    // A failed export does not report its end.
    events.clear();
    exporter.FileName = " ";
    EXPECT_EQ(ErrorOf([&] { exporter.ExportData(); }), "It is not possible to export the data without a filename.");
    // The blank filename is refused after OnStart has fired, and OnEnd is not called.
    EXPECT_EQ(events, QStringList{"start"});
}
