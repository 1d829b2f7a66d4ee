// The engine's character-set module, prepared by the program before the engine needs it.

#include "fb/CharacterSetModule.h"
#include "fb/Connection.h"
#include "fb/Statement.h"
#include "support/TestDatabases.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(CharacterSetModule, IsFoundBesideTheClientPreparedOnceAndThenServesTheEngine)
{
    const std::shared_ptr<fb::ClientLibrary> biblioteca = fb::ClientLibrary::loadDefault();
    const QString pasta = fb::characterSetFolder(*biblioteca);
    ASSERT_FALSE(pasta.isEmpty());
    const QString modulo = pasta + QStringLiteral("/libfbintl.so");
    ASSERT_TRUE(QFileInfo::exists(modulo)) << modulo.toStdString();

    // It found its Unicode library, and found it again (kept) when asked twice.
    EXPECT_TRUE(fb::prepareCharacterSetModule(*biblioteca));
    EXPECT_TRUE(fb::prepareCharacterSetModule(*biblioteca));
    // The module stays loaded: the engine's own load of it is this one.
    void *residente = dlopen(QFile::encodeName(modulo).constData(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(residente, nullptr);
    if (residente)
        dlclose(residente);

    // The engine converts case through the prepared module, in the club's character set.
    testing_support::ScratchFolder pastaBanco;
    fb::ConnectionParams clube = testing_support::freshDatabase(db::DatabaseKind::Club,
                                                                testing_support::Backend::Embedded, pastaBanco);
    clube.charset = QStringLiteral("ISO8859_1");
    fb::Connection conexao(biblioteca);
    conexao.attach(clube);
    fb::Statement caixa(conexao);
    caixa.prepare(QStringLiteral("select lower('ÁGUA E SÃO'), upper('ção') from rdb$database"));
    const fb::ResultSet linhas = caixa.execute();
    EXPECT_EQ(linhas.rows.at(0).at(0).toString(), QStringLiteral("água e são"));
    EXPECT_EQ(linhas.rows.at(0).at(1).toString(), QStringLiteral("ÇÃO"));
    conexao.detach();
}

} // namespace
