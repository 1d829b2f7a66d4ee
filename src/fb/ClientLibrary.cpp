#include "fb/ClientLibrary.h"

#include "fb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <iterator>
#include <map>
#include <mutex>
#include <dlfcn.h>

namespace fb {

namespace {

template <typename Fn>
void bind(void *handle, const QString &library, const char *symbol, Fn &target)
{
    void *address = dlsym(handle, symbol);
    if (!address)
        throw Error(QStringLiteral("The Firebird client library %1 lacks the function %2")
                        .arg(library, QString::fromLatin1(symbol)));
    target = reinterpret_cast<Fn>(address);
}

// The client library sets up process-wide SIGINT and SIGTERM handlers at its first attach;
// they shut every attachment down from a thread of the library's own, whatever the program is
// doing with them at that moment (a program that ends its own way then crashes in the middle
// of a statement). That first attach is made here, on nothing, and the handlers the process had
// are put back, so the signals keep reaching the program's own handlers (or their default).
void keepProcessSignalHandlers(const ClientApi &api)
{
    static const int processSignals[] = {SIGINT, SIGTERM};
    struct sigaction saved[std::size(processSignals)];
    for (size_t i = 0; i < std::size(processSignals); ++i)
        sigaction(processSignals[i], nullptr, &saved[i]);
    // An empty name through the remote provider alone: refused at once, with no file, no
    // network and no embedded engine involved.
    static const char config[] = "Providers=Remote";
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    dpb.append(static_cast<char>(isc_dpb_config));
    dpb.append(static_cast<char>(sizeof config - 1));
    dpb.append(config, sizeof config - 1);
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    api.attach_database(status, 0, "", &handle, static_cast<short>(dpb.size()), dpb.constData());
    if (handle)
        api.detach_database(status, &handle);
    for (size_t i = 0; i < std::size(processSignals); ++i)
        sigaction(processSignals[i], &saved[i], nullptr);
}

} // namespace

QString ClientLibrary::programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

std::shared_ptr<ClientLibrary> ClientLibrary::load(const QString &fileName)
{
    const QString local = QDir(programFolder()).filePath(fileName);
    const bool localExists = QFileInfo::exists(local);
    // The same file loaded already and still in use: that library, without asking the
    // loader again. dlopen would give the same handle, but it and every dlsym wait for the
    // loader's process-wide lock, which another thread may hold for long (the embedded
    // engine loading its plugins and searching for its Unicode library).
    const QString key = localExists ? local : fileName;
    static std::mutex guard;
    static std::map<QString, std::weak_ptr<ClientLibrary>> loaded;
    {
        std::lock_guard<std::mutex> lock(guard);
        const auto found = loaded.find(key);
        if (found != loaded.end()) {
            if (std::shared_ptr<ClientLibrary> alive = found->second.lock())
                return alive;
        }
    }

    std::shared_ptr<ClientLibrary> lib(new ClientLibrary);
    lib->fileName_ = fileName;
    QString errors;
    if (localExists) {
        lib->handle_ = dlopen(QFile::encodeName(local).constData(), RTLD_NOW | RTLD_LOCAL);
        if (lib->handle_)
            lib->loadedFrom_ = local;
        else
            errors = QString::fromLocal8Bit(dlerror());
    }
    if (!lib->handle_ && !fileName.contains(QLatin1Char('/'))) {
        lib->handle_ = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
        if (lib->handle_)
            lib->loadedFrom_ = fileName;
        else
            errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromLocal8Bit(dlerror());
    }
    if (!lib->handle_)
        throw Error(QStringLiteral("Cannot load the Firebird client library %1: %2").arg(fileName, errors));

    ClientApi &a = lib->api_;
    void *h = lib->handle_;
    bind(h, fileName, "isc_attach_database", a.attach_database);
    bind(h, fileName, "isc_detach_database", a.detach_database);
    bind(h, fileName, "isc_drop_database", a.drop_database);
    bind(h, fileName, "isc_start_multiple", a.start_multiple);
    bind(h, fileName, "isc_commit_transaction", a.commit_transaction);
    bind(h, fileName, "isc_commit_retaining", a.commit_retaining);
    bind(h, fileName, "isc_rollback_transaction", a.rollback_transaction);
    bind(h, fileName, "isc_dsql_allocate_statement", a.dsql_allocate_statement);
    bind(h, fileName, "isc_dsql_prepare", a.dsql_prepare);
    bind(h, fileName, "isc_dsql_describe", a.dsql_describe);
    bind(h, fileName, "isc_dsql_describe_bind", a.dsql_describe_bind);
    bind(h, fileName, "isc_dsql_execute2", a.dsql_execute2);
    bind(h, fileName, "isc_dsql_execute_immediate", a.dsql_execute_immediate);
    bind(h, fileName, "isc_dsql_fetch", a.dsql_fetch);
    bind(h, fileName, "isc_dsql_free_statement", a.dsql_free_statement);
    bind(h, fileName, "isc_dsql_sql_info", a.dsql_sql_info);
    bind(h, fileName, "isc_open_blob2", a.open_blob2);
    bind(h, fileName, "isc_create_blob2", a.create_blob2);
    bind(h, fileName, "isc_get_segment", a.get_segment);
    bind(h, fileName, "isc_put_segment", a.put_segment);
    bind(h, fileName, "isc_close_blob", a.close_blob);
    bind(h, fileName, "isc_cancel_blob", a.cancel_blob);
    bind(h, fileName, "fb_cancel_operation", a.cancel_operation);
    bind(h, fileName, "fb_interpret", a.interpret);
    bind(h, fileName, "isc_sqlcode", a.sqlcode);
    bind(h, fileName, "fb_sqlstate", a.sqlstate);
    bind(h, fileName, "isc_vax_integer", a.vax_integer);
    bind(h, fileName, "isc_que_events", a.que_events);
    bind(h, fileName, "isc_event_block", a.event_block);
    bind(h, fileName, "isc_event_counts", a.event_counts);
    bind(h, fileName, "isc_cancel_events", a.cancel_events);
    bind(h, fileName, "isc_free", a.free);
    keepProcessSignalHandlers(a);
    std::lock_guard<std::mutex> lock(guard);
    loaded[key] = lib;
    return lib;
}

std::shared_ptr<ClientLibrary> ClientLibrary::loadDefault()
{
    static std::weak_ptr<ClientLibrary> cached;
    if (auto lib = cached.lock())
        return lib;
    auto lib = load(QStringLiteral("libfbclient.so.2"));
    cached = lib;
    return lib;
}

ClientLibrary::~ClientLibrary()
{
    // The client library keeps threads and plugins of its own; unloading it while the
    // process runs is not safe, so the handle stays open until the process ends.
}

} // namespace fb
