// tests/dblib/services/FakeServiceClient.h — the recording client library seen from a test: the
// calls a service made, with their blocks, and the replies its queries get.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include "PxoServices.h"

class FakeServiceClient {
public:
    struct Call {
        QString entry;    // attach, detach, start or query
        QByteArray data;  // the parameter block, start block or request items
        QString name;     // the service manager's name, for attach
    };

    FakeServiceClient() : FHandle(dlopen(FAKE_SERVICE_CLIENT_PATH, RTLD_NOW)) {
        EXPECT_NE(FHandle, nullptr) << dlerror();
        Fn<void (*)()>("fake_reset")();
    }
    ~FakeServiceClient() { dlclose(FHandle); }
    FakeServiceClient(const FakeServiceClient&) = delete;
    FakeServiceClient& operator=(const FakeServiceClient&) = delete;

    static QString Path() { return FAKE_SERVICE_CLIENT_PATH; }

    // The next query answers with these bytes.
    void Reply(const QByteArray& bytes) {
        Fn<void (*)(const void*, int)>("fake_reply")(bytes.constData(), static_cast<int>(bytes.size()));
    }
    // The next call of this entry is refused with a server error.
    void Fail(const char* entry) { Fn<void (*)(const char*)>("fake_fail")(entry); }

    QList<Call> Calls() const {
        QList<Call> calls;
        const int count = Fn<int (*)()>("fake_call_count")();
        const auto call = Fn<const char* (*)(int, const unsigned char**, int*, const char**)>("fake_call");
        for (int i = 0; i < count; ++i) {
            const unsigned char* data = nullptr;
            int length = 0;
            const char* name = nullptr;
            const char* entry = call(i, &data, &length, &name);
            calls.append({entry, QByteArray(reinterpret_cast<const char*>(data), length), name});
        }
        return calls;
    }
    // The blocks of every call of one entry, in order.
    QList<QByteArray> Blocks(const QString& entry) const {
        QList<QByteArray> blocks;
        for (const Call& c : Calls())
            if (c.entry == entry) blocks.append(c.data);
        return blocks;
    }
    int Count(const QString& entry) const { return static_cast<int>(Blocks(entry).size()); }

    // A service attached through the fake client as SYSDBA, protocol TCP to "host".
    static void Prepare(TPxoCustomService& service) {
        service.LoginPrompt = false;
        service.SetLibraryName(Path());
        service.SetServerName("host");
        service.SetParams({"user_name=SYSDBA", "password=pw"});
    }

private:
    template <typename F>
    F Fn(const char* name) const {
        return reinterpret_cast<F>(dlsym(FHandle, name));
    }

    void* FHandle;
};

// Bytes written as hex pairs, blanks ignored; a quoted text is its UTF-8 bytes, and L before it
// puts its 2-byte little-endian length first: "01 6A L'/tmp/a.fdb' 6C 00000000".
inline QByteArray Bytes(const QString& pattern) {
    QByteArray out;
    for (qsizetype i = 0; i < pattern.size();) {
        const bool counted = pattern[i] == 'L';
        if (pattern[i] == ' ') {
            ++i;
        } else if (pattern[i] == '\'' || counted) {
            const qsizetype start = counted ? i + 1 : i;
            const qsizetype end = pattern.indexOf('\'', start + 1);
            const QByteArray text = pattern.mid(start + 1, end - start - 1).toUtf8();
            if (counted) out.append(static_cast<char>(text.size() & 0xFF)).append(static_cast<char>(text.size() >> 8));
            out += text;
            i = end + 1;
        } else {
            out.append(static_cast<char>(pattern.mid(i, 2).toInt(nullptr, 16)));
            i += 2;
        }
    }
    return out;
}
