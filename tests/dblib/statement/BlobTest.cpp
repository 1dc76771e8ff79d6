/*
 * Exercises TPxoBlobStream against a fixture database holding table B with one binary blob column.
 * A value is written by a stream in write mode, whose Finalize yields the blob identifier, and is
 * read back by a fresh stream given that identifier. Some tests replace entries in a local client
 * call table with counting wrappers that record each segment ask or size query and then forward it
 * to the saved real function. The real pointer must therefore be stored before the wrapper is
 * installed. The counters are globals that each test resets just before the reads it measures.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <vector>

#include "FbFixture.h"
#include "Pxo.h"
#include "PxoBlob.h"
#include "PxoIntf.h"
#include "PxoSQL.h"

using fbtest::ClientFailureOf;

namespace {

// Returns size bytes, each 0 to 255, from a generator seeded with seed, so equal arguments give
// equal bytes in every run and expected values can be rebuilt.
QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (char& b : bytes) b = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Counts the segment requests of a read, passing them on to the real client.
std::vector<int> gSegmentRequests;
// Holds the client's own isc_get_segment, saved before CountingGetSegment is installed; it is null
// until then, so the wrapper may only run after that assignment.
decltype(&isc_get_segment) gRealGetSegment = nullptr;

ISC_STATUS CountingGetSegment(ISC_STATUS* status, isc_blob_handle* blob, unsigned short* length,
                              unsigned short bufferLength, ISC_SCHAR* buffer) {
    // Records the buffer size asked for, not the length returned, so a test sees how large each
    // request was.
    gSegmentRequests.push_back(bufferLength);
    return gRealGetSegment(status, blob, length, bufferLength, buffer);
}

// Counts the size questions of a read, passing them on to the real client.
int gInfoRequests = 0;
// Holds the client's own isc_blob_info, saved by the test before CountingBlobInfo replaces it in
// the call table.
decltype(&isc_blob_info) gRealBlobInfo = nullptr;

ISC_STATUS CountingBlobInfo(ISC_STATUS* status, isc_blob_handle* blob, short itemsLength, const ISC_SCHAR* items,
                            short bufferLength, ISC_SCHAR* buffer) {
    ++gInfoRequests;
    return gRealBlobInfo(status, blob, itemsLength, items, bufferLength, buffer);
}

}  // namespace

class Blob : public FbDatabaseTest {
protected:
    void SetUp() override {
        FbDatabaseTest::SetUp();
        OpenWith({"create table B (ID integer, DATA blob sub_type binary)"});
    }

    // Expects Write to take every byte in one call; the identifier is read only after Finalize has
    // completed the blob.
    ISC_QUAD WriteBlob(const QByteArray& bytes) {
        TPxoBlobStream stream;
        stream.SetDatabase(FDatabase.get());
        stream.SetTransaction(FTransaction.get());
        stream.SetMode(bmWrite);
        EXPECT_EQ(stream.Write(bytes.constData(), bytes.size()), bytes.size());
        stream.Finalize();
        return stream.BlobID();
    }

    // The stream's whole blob, read through Read.
    QByteArray ReadBlob(const ISC_QUAD& id) {
        TPxoBlobStream stream;
        stream.SetDatabase(FDatabase.get());
        stream.SetTransaction(FTransaction.get());
        stream.SetBlobID(id);
        // Seeking to the end with offset 0 returns the blob's size, which sizes the buffer; the
        // stream must then go back to the start, because a read at the end returns nothing.
        QByteArray bytes(stream.Seek(0, soEnd), '\0');
        stream.Seek(0, soBeginning);
        EXPECT_EQ(stream.Read(bytes.data(), bytes.size()), bytes.size());
        return bytes;
    }
};

// 40000 bytes written in one Write are stored as segments of 16384 + 16384 + 7232; opened through
// a counting call table, the read must ask for exactly those sizes, 7232 being 40000 − 2 × 16384.
TEST_F(Blob, WrittenWholeAndReadInSegmentsOfAtMost16384Bytes) {
    const QByteArray bytes = RandomBytes(40000, 1);
    const ISC_QUAD id = WriteBlob(bytes);
    auto insert = Linked<TPxoSQL>();
    insert->SetSQL("insert into B (ID, DATA) values (1, :DATA)");
    insert->ParamByName("DATA").SetAsQuad(id);
    insert->ExecQuery();
    FTransaction->Commit();

    auto select = Linked<TPxoSQL>();
    select->SetSQL("select DATA from B where ID = 1");
    select->ExecQuery();
    ISC_QUAD stored = select->Fields(0).AsQuad();
    EXPECT_EQ(ReadBlob(stored), bytes);

    // Calls made through counting reach CountingGetSegment, and the real function is saved first
    // so the wrapper can forward to it.
    TPxoClientApi counting = FDatabase->Api();
    gRealGetSegment = counting.isc_get_segment;
    counting.isc_get_segment = &CountingGetSegment;
    gSegmentRequests.clear();
    // isc_open_blob2 expects a zero handle to fill in.
    isc_blob_handle handle = 0;
    ASSERT_EQ(counting.isc_open_blob2(ThreadStatusVector(), FDatabase->HandleAddress(), FTransaction->HandleAddress(),
                                      &handle, &stored, 0, nullptr),
              0);
    int segments = 0, largest = 0;
    qint64 total = 0;
    // Starts at -1 so that a query leaving it unset cannot match the expected 0.
    short type = -1;
    QueryBlobInfo(counting, &handle, segments, largest, total, type);
    EXPECT_EQ(total, 40000);
    EXPECT_EQ(segments, 3);
    EXPECT_EQ(largest, 16384);
    EXPECT_EQ(type, 0);  // segmented
    QByteArray read(total, '\0');
    ReadWholeBlob(counting, &handle, read.data(), total);
    counting.isc_close_blob(ThreadStatusVector(), &handle);
    // Each ask equals one stored segment, so no request crosses a segment boundary.
    EXPECT_EQ(gSegmentRequests, (std::vector<int>{16384, 16384, 7232}));
    EXPECT_EQ(read, bytes);
}

// An empty source still yields a real blob: its identifier is not all zero, and reading it saves
// no bytes and reports size 0.
TEST_F(Blob, ZeroLengthBlob) {
    TPxoBlobStream writer;
    writer.SetDatabase(FDatabase.get());
    writer.SetTransaction(FTransaction.get());
    writer.SetMode(bmWrite);
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    writer.LoadFromStream(empty);
    writer.Finalize();
    EXPECT_FALSE(writer.BlobID().gds_quad_high == 0 && writer.BlobID().gds_quad_low == 0);

    TPxoBlobStream reader;
    reader.SetDatabase(FDatabase.get());
    reader.SetTransaction(FTransaction.get());
    reader.SetBlobID(writer.BlobID());
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    reader.SaveToStream(out);
    EXPECT_EQ(reader.BlobSize(), 0);
    EXPECT_TRUE(saved.isEmpty());
}

// With no database or transaction set, these checks pass only if mode errors and empty finalizes
// are settled in the client.
TEST_F(Blob, WrongModeAndEmptyFinalizeNeverReachTheServer) {
    TPxoBlobStream stream;  // no connection at all: any server call would raise client error 24
    char byte = 0;
    stream.SetMode(bmWrite);
    const fbtest::ClientFailure read = ClientFailureOf([&] { stream.Read(&byte, 1); });
    EXPECT_EQ(read.code, 40);
    EXPECT_EQ(read.message, "Blob stream cannot be read");
    // Finalize with nothing written leaves the identifier zero; a Seek alone is not a write, so
    // the second Finalize also leaves it zero.
    stream.Finalize();  // never written
    EXPECT_EQ(stream.BlobID().gds_quad_low, 0u);
    stream.Seek(0, soBeginning);
    stream.Finalize();
    EXPECT_EQ(stream.BlobID().gds_quad_high, 0);
    stream.SetMode(bmRead);
    const fbtest::ClientFailure write = ClientFailureOf([&] { stream.Write(&byte, 1); });
    EXPECT_EQ(write.code, 41);
    EXPECT_EQ(write.message, "Blob stream cannot be written");
    stream.Finalize();  // read mode: nothing
}

// Writing past the end leaves zeros in the gap, and SetSize pads with zeros: "ab" fills 0–1,
// Seek(5, soEnd) moves from size 2 to 7, "z" lands at 7 making size 8, and SetSize(10) adds two
// zeros.
TEST_F(Blob, GapsAreZeroAndReadsStopAtTheEnd) {
    TPxoBlobStream stream;
    stream.SetDatabase(FDatabase.get());
    stream.SetTransaction(FTransaction.get());
    stream.SetMode(bmReadWrite);  // no identifier yet: a new blob
    stream.Write("ab", 2);
    EXPECT_EQ(stream.Seek(5, soEnd), 7);
    stream.Write("z", 1);
    stream.SetSize(10);
    // Modified stays true until Finalize stores the changes.
    EXPECT_TRUE(stream.Modified());
    stream.Finalize();
    EXPECT_FALSE(stream.Modified());
    const QByteArray expected("ab\0\0\0\0\0z\0\0", 10);
    EXPECT_EQ(ReadBlob(stream.BlobID()), expected);

    TPxoBlobStream reader;
    reader.SetDatabase(FDatabase.get());
    reader.SetTransaction(FTransaction.get());
    reader.SetBlobID(stream.BlobID());
    char buffer[16];
    // Seeking past the end is allowed and returns the position asked for; a read there returns 0
    // bytes.
    EXPECT_EQ(reader.Seek(20, soBeginning), 20);
    EXPECT_EQ(reader.Read(buffer, 4), 0);
    // From size 10, Seek(-3, soEnd) gives 7, so a 16-byte read returns only 3 bytes; the position
    // is then 10, and 10 − 50 is clamped to 0.
    EXPECT_EQ(reader.Seek(-3, soEnd), 7);
    EXPECT_EQ(reader.Read(buffer, 16), 3);
    EXPECT_EQ(reader.Seek(-50, soCurrent), 0);
}

// Setting another identifier restarts at position 0 of the new blob; read-write on an existing
// blob keeps its bytes, and Finalize stores the result under a new identifier, leaving the old
// blob unchanged.
TEST_F(Blob, ANewIdentifierOrModeStartsOver) {
    const ISC_QUAD first = WriteBlob("primeiro");
    const ISC_QUAD second = WriteBlob("segundo blob");
    TPxoBlobStream stream;
    stream.SetDatabase(FDatabase.get());
    stream.SetTransaction(FTransaction.get());
    stream.SetBlobID(first);
    char buffer[32] = {};
    // "primeiro" is 8 bytes, so a 32-byte read stops at its end.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 8);
    stream.SetBlobID(second);
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(stream.Read(buffer, sizeof buffer))), "segundo blob");

    // Read-write on an existing blob: its bytes first, the changes make a new blob.
    stream.SetMode(bmReadWrite);
    stream.Seek(0, soEnd);
    stream.Write("!", 1);
    stream.Finalize();
    EXPECT_NE(stream.BlobID().gds_quad_low, second.gds_quad_low);
    EXPECT_EQ(ReadBlob(stream.BlobID()), "segundo blob!");
    EXPECT_EQ(ReadBlob(second), "segundo blob");
}

TEST_F(Blob, StreamsFilesAndMegabytes) {
    const QByteArray big = RandomBytes(5 * 1024 * 1024 + 3, 2);
    const QString path = PathOf("big.bin");
    {
        TPxoBlobStream writer;
        writer.SetDatabase(FDatabase.get());
        writer.SetTransaction(FTransaction.get());
        writer.SetMode(bmWrite);
        QBuffer source;
        source.setData(big);
        source.open(QIODevice::ReadOnly);
        source.seek(100);  // loading starts at the stream's start all the same
        writer.LoadFromStream(source);
        writer.Finalize();

        TPxoBlobStream reader;
        reader.SetDatabase(FDatabase.get());
        reader.SetTransaction(FTransaction.get());
        reader.SetBlobID(writer.BlobID());
        reader.SaveToFile(path);
        // The segment count is the size divided by BlobSegmentSize, rounded up, so the last
        // segment holds the remainder of the 5 MiB plus 3 bytes.
        EXPECT_EQ(reader.BlobNumSegments(), (big.size() + BlobSegmentSize - 1) / BlobSegmentSize);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == big);

    TPxoBlobStream again;
    again.SetDatabase(FDatabase.get());
    again.SetTransaction(FTransaction.get());
    again.SetMode(bmWrite);
    again.LoadFromFile(path);
    again.Finalize();
    EXPECT_TRUE(ReadBlob(again.BlobID()) == big);
    // Loading a missing file raises EDatabaseError.
    EXPECT_THROW(again.LoadFromFile(PathOf("missing.bin")), EDatabaseError);
}

// A value read whole goes to the blob's end without asking its size first, whatever its segments:
// none, one short, one of exactly an ask, a whole write's, or one longer than an ask.
TEST_F(Blob, ValuesAreReadToTheEndWithoutAskingTheirSize) {
    // Segments are put one by one through isc_put_segment, so a blob can hold a 40000-byte segment
    // that no single read ask covers.
    const struct {
        const char* label;
        std::vector<int> segments;
    } cases[] = {{"empty", {}},
                 {"short text", {13}},
                 {"exactly one ask", {BlobSegmentSize}},
                 {"a whole write", {BlobSegmentSize, BlobSegmentSize, 7232}},
                 {"a segment longer than an ask", {40000, 5}}};
    TPxoClientApi counting = FDatabase->Api();
    gRealBlobInfo = counting.isc_blob_info;
    counting.isc_blob_info = &CountingBlobInfo;
    auto insert = Linked<TPxoSQL>();
    insert->SetSQL("insert into B (ID, DATA) values (:ID, :DATA)");
    QList<QByteArray> written;
    // The raw client calls need a started transaction handle.
    if (!FTransaction->Active()) FTransaction->StartTransaction();
    for (const auto& c : cases) {
        QByteArray bytes;
        isc_blob_handle handle = 0;
        ISC_QUAD id{};
        ASSERT_EQ(counting.isc_create_blob2(ThreadStatusVector(), FDatabase->HandleAddress(),
                                            FTransaction->HandleAddress(), &handle, &id, 0, nullptr),
                  0);
        for (const int size : c.segments) {
            // Seeding with the running length plus this size gives each segment its own bytes; for
            // "a whole write" the seeds are BlobSegmentSize, 2 × BlobSegmentSize and 2 ×
            // BlobSegmentSize + 7232.
            const QByteArray segment = RandomBytes(size, static_cast<quint32>(bytes.size() + size));
            ASSERT_EQ(counting.isc_put_segment(ThreadStatusVector(), &handle, static_cast<unsigned short>(size),
                                               segment.constData()),
                      0);
            bytes += segment;
        }
        ASSERT_EQ(counting.isc_close_blob(ThreadStatusVector(), &handle), 0);
        // The row ID is the case's index, so the select ordered by ID returns the cases in order
        // and row indexes cases.
        insert->ParamByName("ID").SetAsInteger(static_cast<int>(written.size()));
        insert->ParamByName("DATA").SetAsQuad(id);
        insert->ExecQuery();
        written += bytes;

        // Reset for each case; any isc_blob_info call during the read to the end fails the check
        // below.
        gInfoRequests = 0;
        ASSERT_EQ(counting.isc_open_blob2(ThreadStatusVector(), FDatabase->HandleAddress(),
                                          FTransaction->HandleAddress(), &handle, &id, 0, nullptr),
                  0);
        EXPECT_TRUE(ReadBlobToEnd(counting, &handle) == bytes) << c.label;
        counting.isc_close_blob(ThreadStatusVector(), &handle);
        EXPECT_EQ(gInfoRequests, 0) << c.label;
    }
    FTransaction->Commit();

    // The same values through a statement's fields.
    auto select = Linked<TPxoSQL>();
    select->SetSQL("select DATA from B order by ID");
    int row = 0;
    for (select->ExecQuery(); !select->Eof(); select->Next(), ++row)
        EXPECT_TRUE(select->Fields(0).AsBytes() == written.value(row)) << cases[row].label;
    // Checks that the select returned exactly one row per case, since written.value returns an
    // empty array past the end instead of failing.
    EXPECT_EQ(row, static_cast<int>(written.size()));
}
