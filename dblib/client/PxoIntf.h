// dblib/client/PxoIntf.h — the run-time binding to the Firebird client library.
#pragma once
#include <ibase.h>

#include <QString>
#include <memory>

// The entry points in the order a load resolves them; the first 33 are the base level,
// the rest need a client whose API level is 6 (it exports isc_rollback_retaining).
// Messages are read with the bounded fb_interpret, never the unbounded isc_interprete.
#define PXO_BASE_ENTRY_POINTS(X)  \
    X(isc_sqlcode)                \
    X(fb_interpret)               \
    X(isc_vax_integer)            \
    X(isc_blob_info)              \
    X(isc_open_blob2)             \
    X(isc_close_blob)             \
    X(isc_get_segment)            \
    X(isc_put_segment)            \
    X(isc_create_blob2)           \
    X(isc_decode_date)            \
    X(isc_encode_date)            \
    X(isc_dsql_free_statement)    \
    X(isc_dsql_execute2)          \
    X(isc_dsql_execute)           \
    X(isc_dsql_set_cursor_name)   \
    X(isc_dsql_fetch)             \
    X(isc_dsql_sql_info)          \
    X(isc_dsql_alloc_statement2)  \
    X(isc_dsql_prepare)           \
    X(isc_dsql_describe_bind)     \
    X(isc_dsql_describe)          \
    X(isc_dsql_execute_immediate) \
    X(isc_drop_database)          \
    X(isc_detach_database)        \
    X(isc_attach_database)        \
    X(isc_database_info)          \
    X(isc_start_multiple)         \
    X(isc_commit_transaction)     \
    X(isc_commit_retaining)       \
    X(isc_rollback_transaction)   \
    X(isc_array_lookup_bounds)    \
    X(isc_array_get_slice)        \
    X(isc_array_put_slice)

#define PXO_LEVEL6_ENTRY_POINTS(X) \
    X(isc_rollback_retaining)      \
    X(isc_service_attach)          \
    X(isc_service_detach)          \
    X(isc_service_query)           \
    X(isc_service_start)           \
    X(isc_decode_sql_date)         \
    X(isc_decode_sql_time)         \
    X(isc_encode_sql_date)         \
    X(isc_encode_sql_time)

// The table of entry points; every member always points at something callable: an
// entry the library lacks points at a routine that raises client error 3 naming it.
struct TPxoClientApi {
#define PXO_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
    PXO_BASE_ENTRY_POINTS(PXO_DECLARE_ENTRY)
    PXO_LEVEL6_ENTRY_POINTS(PXO_DECLARE_ENTRY)
#undef PXO_DECLARE_ENTRY

    // Every entry pointing at its client error 3 routine.
    static TPxoClientApi Missing();
};

// One loaded client library: shared by every component that uses it and closed when the
// last of them lets go, so loading another library never repoints a live connection.
class TPxoClientLibrary {
public:
    // The binding of a library file (a full path or a bare name the loader searches for);
    // the same file gives the same binding while anyone holds it. Null when it does not load.
    static std::shared_ptr<TPxoClientLibrary> Load(const QString& name);
    // A binding over a table of our own, for tests that stand in for the client.
    static std::shared_ptr<TPxoClientLibrary> FromApi(const TPxoClientApi& api, int apiLevel);

    ~TPxoClientLibrary();
    TPxoClientLibrary(const TPxoClientLibrary&) = delete;
    TPxoClientLibrary& operator=(const TPxoClientLibrary&) = delete;

    const TPxoClientApi& Api() const { return FApi; }
    int ApiLevel() const { return FApiLevel; }

private:
    TPxoClientLibrary() = default;
    void Resolve();

    void* FHandle = nullptr;
    QString FKey;
    TPxoClientApi FApi;
    int FApiLevel = 0;
};

enum class TPxoClientLib { clAutoDetect, clGDS32, clFBClient, clFBEmbed };

// The library file of each member ("" for clAutoDetect).
QString ClientLibFileName(TPxoClientLib lib);

// Process-wide choice of library, as the connection and service components set it.
QString ClientLibraryName();
void SetClientLibraryName(const QString& name);
// The library loaded for ClientLibraryName; null when none is loaded.
std::shared_ptr<TPxoClientLibrary> CurrentClientLibrary();

void LoadClientLibrary();     // loads ClientLibraryName when it is not empty; raises nothing
bool ClientLibraryLoaded();   // loads first when nothing is loaded
void EnsureClientLibrary();   // client error 1 when a named library does not load
int ClientLibraryVersion();   // API level: 5 or 6 after a load, 0 before any
void ReleaseClientLibrary();  // lets go of the loaded library
// Names the library and loads it afresh; raises nothing. The library in use stays loaded until the
// new one is, so naming the same file again keeps its binding instead of unloading the client.
void ReloadClientLibrary(const QString& name);
// The loaded library, or client error 1 when none is: the road of every server call.
std::shared_ptr<TPxoClientLibrary> RequireClientLibrary();

// Bytes of a descriptor area for n variables, from the headers' own layout.
int XsqldaByteLength(int n);
