#include "fb/ClientLibrary.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "support/DatabaseTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

using namespace fb;

TEST(ClientLibrary, MissingLibraryIsNamedInTheError)
{
    try {
        ClientLibrary::load(QStringLiteral("fbclient25.dll"));
        FAIL() << "a missing library loaded";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("fbclient25.dll"))) << e.message().toStdString();
    }
}

TEST(ClientLibrary, LibraryWithoutTheClientFunctionsIsRefused)
{
    try {
        ClientLibrary::load(QStringLiteral("libz.so.1"));
        FAIL() << "a library without the client API was accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("libz.so.1")));
        EXPECT_TRUE(e.message().contains(QLatin1String("isc_attach_database"))) << e.message().toStdString();
    }
}

TEST(ClientLibrary, TheProgramFolderComesBeforeTheSystemSearch)
{
    const QString name = QStringLiteral("fbclient-teste-local.so");
    const QString local = QDir(ClientLibrary::programFolder()).filePath(name);
    QFile::remove(local);
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2"), local));
    auto lib = ClientLibrary::load(name);
    QFile::remove(local);
    EXPECT_EQ(lib->loadedFrom(), local);
    EXPECT_NE(lib->api().attach_database, nullptr);

    auto system = ClientLibrary::load(QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(system->loadedFrom(), QStringLiteral("libfbclient.so.2"));
}

// A file loaded already and still in use is not loaded again (start-up loads the client on
// one thread while the engine's warming loads plugins on another); the program folder's copy
// and the system's one stay apart.
TEST(ClientLibrary, TheSameFileInUseIsGivenAgain)
{
    auto primeira = ClientLibrary::load(QStringLiteral("libfbclient.so.2"));
    auto segunda = ClientLibrary::load(QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(primeira, segunda);

    const QString name = QStringLiteral("libfbclient.so.2");
    const QString local = QDir(ClientLibrary::programFolder()).filePath(name);
    QFile::remove(local);
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2"), local));
    auto daPasta = ClientLibrary::load(name);
    QFile::remove(local);
    EXPECT_NE(daPasta, primeira);
    EXPECT_EQ(daPasta->loadedFrom(), local);
}

namespace {

extern "C" void sinalDoPrograma(int) {}

// The client library's first attach in a process would install its own SIGINT and SIGTERM
// handlers (which shut every attachment down from a thread of its own); the program's stay.
// ctest runs each case in a process of its own, so this is the process's first attach.
class SinaisDoProcesso : public testing_support::DatabaseTest {};

TEST_P(SinaisDoProcesso, TheClientLibraryLeavesTheProcessSignalHandlersAlone)
{
    struct sigaction nossa = {};
    nossa.sa_handler = sinalDoPrograma;
    sigemptyset(&nossa.sa_mask);
    for (const int sinal : {SIGINT, SIGTERM})
        ASSERT_EQ(sigaction(sinal, &nossa, nullptr), 0);
    struct Restaura {
        ~Restaura()
        {
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
        }
    } restaura;

    const fb::ConnectionParams banco = fresh(db::DatabaseKind::Club, QStringLiteral("clube"));
    Connection c;
    c.attach(banco);
    ASSERT_TRUE(c.isAttached());
    for (const int sinal : {SIGINT, SIGTERM}) {
        struct sigaction atual = {};
        ASSERT_EQ(sigaction(sinal, nullptr, &atual), 0);
        EXPECT_EQ(atual.sa_handler, &sinalDoPrograma) << "signal " << sinal;
    }
}

INSTANTIATE_FOR_BACKENDS(SinaisDoProcesso);

} // namespace
