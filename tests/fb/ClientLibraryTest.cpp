#include "fb/ClientLibrary.h"
#include "fb/Error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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
