#pragma once
// Run-time binding to the Firebird client library (libfbclient / fbclient*.dll).
// The library is opened by file name, so that the start-up can choose which one to use.

#include <ibase.h>

#include <QString>
#include <memory>

namespace fb {

// The entry points of the client library that this layer uses.
struct ClientApi {
    decltype(&::isc_attach_database) attach_database = nullptr;
    decltype(&::isc_detach_database) detach_database = nullptr;
    decltype(&::isc_drop_database) drop_database = nullptr;
    decltype(&::isc_start_multiple) start_multiple = nullptr;
    decltype(&::isc_commit_transaction) commit_transaction = nullptr;
    decltype(&::isc_commit_retaining) commit_retaining = nullptr;
    decltype(&::isc_rollback_transaction) rollback_transaction = nullptr;
    decltype(&::isc_dsql_allocate_statement) dsql_allocate_statement = nullptr;
    decltype(&::isc_dsql_prepare) dsql_prepare = nullptr;
    decltype(&::isc_dsql_describe) dsql_describe = nullptr;
    decltype(&::isc_dsql_describe_bind) dsql_describe_bind = nullptr;
    decltype(&::isc_dsql_execute2) dsql_execute2 = nullptr;
    decltype(&::isc_dsql_execute_immediate) dsql_execute_immediate = nullptr;
    decltype(&::isc_dsql_fetch) dsql_fetch = nullptr;
    decltype(&::isc_dsql_free_statement) dsql_free_statement = nullptr;
    decltype(&::isc_dsql_sql_info) dsql_sql_info = nullptr;
    decltype(&::isc_open_blob2) open_blob2 = nullptr;
    decltype(&::isc_create_blob2) create_blob2 = nullptr;
    decltype(&::isc_get_segment) get_segment = nullptr;
    decltype(&::isc_put_segment) put_segment = nullptr;
    decltype(&::isc_close_blob) close_blob = nullptr;
    decltype(&::isc_cancel_blob) cancel_blob = nullptr;
    decltype(&::fb_cancel_operation) cancel_operation = nullptr;
    decltype(&::fb_interpret) interpret = nullptr;
    decltype(&::isc_sqlcode) sqlcode = nullptr;
    decltype(&::fb_sqlstate) sqlstate = nullptr;
    decltype(&::isc_vax_integer) vax_integer = nullptr;
    decltype(&::isc_que_events) que_events = nullptr;
    decltype(&::isc_event_block) event_block = nullptr;
    decltype(&::isc_event_counts) event_counts = nullptr;
    decltype(&::isc_cancel_events) cancel_events = nullptr;
    decltype(&::isc_free) free = nullptr;
};

class ClientLibrary {
public:
    // Opens `fileName` from the program's folder when it is there, otherwise through the
    // system's library search; while a library loaded from the same file is in use, that
    // one is given again. Throws fb::Error naming the library when it cannot be loaded or
    // lacks an entry point.
    static std::shared_ptr<ClientLibrary> load(const QString &fileName);

    // The library of the system's Firebird 3 client, the default for tests and tools.
    static std::shared_ptr<ClientLibrary> loadDefault();

    ~ClientLibrary();
    ClientLibrary(const ClientLibrary &) = delete;
    ClientLibrary &operator=(const ClientLibrary &) = delete;

    const ClientApi &api() const { return api_; }
    const QString &fileName() const { return fileName_; }
    const QString &loadedFrom() const { return loadedFrom_; }

    static QString programFolder();

private:
    ClientLibrary() = default;
    void *handle_ = nullptr;
    QString fileName_;
    QString loadedFrom_;
    ClientApi api_;
};

} // namespace fb
