/*
 * Builds a demonstration club in a scratch folder, then opens what was written and checks it
 * against the summary that the builder returned. One test follows that path through both databases
 * and the settings file, and ends by asking for the same build again, which has to throw. The
 * other builds nothing: it changes the environment and the simulated kind of install, and compares
 * the default paths that the builder would use.
 */
#include "common/JpegCodec.h"
#include "db/demo/DemoBuilder.h"
#include "fb/Connection.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "common/LocaisConfiguracao.h"
#include "support/ProgramaSimulado.h"
#include "support/TestDatabases.h"
#include "support/VariavelAmbiente.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>
#include <optional>

using testing_support::embeddedParams;

namespace {

// Runs in the connection's default transaction and returns the rows by value, so they outlive the
// local statement.
fb::ResultSet query(fb::Connection &c, const QString &sql)
{
    fb::Statement st(c, c.defaultTransaction());
    st.prepare(sql);
    return st.execute();
}

TEST(DemoBuilder, BuildsAClubWithCourtsMembersPhotosAndQueues)
{
    // Declared first so that it is destroyed last, after the connections to the databases inside
    // it.
    testing_support::ScratchFolder folder;
    demo::DemoOptions options;
    options.outputFolder = folder.file(QStringLiteral("demo"));
    options.settingsFile = folder.file(QStringLiteral("bin/tembro.ini"));
    options.members = 40;
    const demo::DemoSummary summary = demo::buildDemo(options);
    EXPECT_EQ(summary.locations, 3);
    EXPECT_EQ(summary.members, 40);
    EXPECT_EQ(summary.photos, 40);

    fb::Connection club;
    club.attach(embeddedParams(folder.file(QStringLiteral("demo/club.fdb"))));
    // One row per active location that has already ended or has no end date: a null FIM counts as
    // today and passes, while a FIM of tomorrow would drop the location. The counts are subqueries
    // rather than joins, so a location without courts or entries still gives a row, with 0. A
    // court with a null lotacao counts as usable, and Nome > '' leaves out null and empty names.
    const fb::ResultSet locations = query(club, QStringLiteral(
        "select r.CODIGO, (select count(*) from SRACOMODACAO a where a.local = r.CODIGO and (a.lotacao is null or a.lotacao > 0)),"
        " (select count(*) from cadastrados c where c.evento = r.CODIGO and c.PAGO = 'F' and c.sorteio = 0 and c.Nome > '')"
        " from EVENTOS r where r.ATIVO = 'T' and COALESCE(FIM, current_date) <= current_date order by 1"));
    ASSERT_EQ(locations.rows.size(), 3u);
    for (const auto &row : locations.rows) {
        EXPECT_GE(row[1].toInt(), 2) << "courts of location " << row[0].toInt();
        EXPECT_GE(row[2].toInt(), 1) << "waiting entries of location " << row[0].toInt();
    }
    // The member search finds every kind of record: students, pre-registrations, dependants
    // with their kinships, cards, e-mails, telephones, paid fees and running activities.
    const fb::ResultSet kinds = query(club, QStringLiteral(
        "select (select count(*) from ass001 where tipocadastro = 'A'), (select count(*) from ass001 where tipocadastro = 'P'),"
        " (select count(*) from dep001 d join parente p on p.codigo = d.grauparentesco),"
        " (select count(*) from carteiras where situacao = '0'), (select count(*) from COMUNICACAO where TIPO = 'E'),"
        " (select count(*) from claro_titular), (select count(*) from TAXAS where situacao = 'P'),"
        " (select count(*) from ACAD_PARTICIPACAO), (select count(*) from ass001 where Matricula_Empresa > '')"
        " from rdb$database"));
    // rdb$database has a single row, so the nine counts come back side by side in one row. Columns
    // 0 and 1, the 'A' and 'P' records, are the ones that the summary also reports.
    EXPECT_EQ(summary.students, kinds.rows[0][0].toInt());
    EXPECT_EQ(summary.preRegistrations, kinds.rows[0][1].toInt());
    // The comparisons above would also hold if both sides were 0; this loop demands at least one
    // record of each kind.
    for (size_t i = 0; i < kinds.rows[0].size(); ++i)
        EXPECT_GT(kinds.rows[0][i].toInt(), 0) << "column " << i;
    EXPECT_EQ(summary.cards, 40);

    // Entries of one team share its identifier and kind.
    const fb::ResultSet teams = query(club, QStringLiteral(
        "select Equipe, count(distinct Categoria), count(*) from cadastrados group by Equipe"));
    // count(distinct) ignores nulls, so a team whose entries all lacked a Categoria would give 0
    // and fail here, just as one with two kinds would give 2.
    for (const auto &row : teams.rows)
        EXPECT_EQ(row[1].toInt(), 1);

    fb::Connection images;
    images.attach(embeddedParams(folder.file(QStringLiteral("demo/imagens.fdb"))));
    const fb::ResultSet photos = query(images, QStringLiteral("select imagem, imagem_mini from fotos where tipo = 0"));
    ASSERT_EQ(photos.rows.size(), 40u);
    // Identical pictures collapse into one element, so two members sharing the same bytes would
    // leave 39 here instead of 40.
    QSet<QByteArray> distinct;
    for (const auto &row : photos.rows) {
        EXPECT_FALSE(jpeg::decode(row[0].toBytes()).isNull());
        EXPECT_EQ(jpeg::imageSize(row[1].toBytes()), QSize(120, 160));
        distinct.insert(row[0].toBytes());
    }
    EXPECT_EQ(distinct.size(), 40);

    QFile ini(options.settingsFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    // The settings have to name the same two files that were opened above.
    EXPECT_TRUE(text.contains(QStringLiteral("Base de dados TEMBRO=") + folder.file(QStringLiteral("demo/club.fdb"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Base de dados IMG=") + folder.file(QStringLiteral("demo/imagens.fdb"))));

    // A second build does not overwrite the club's data unless asked to.
    EXPECT_THROW(demo::buildDemo(options), fb::Error);
}

// Where the builder puts the databases and the settings when not told: beside a portable
// program as before, in the user's folders for an installed one (whatever the working folder),
// and asking for the defaults (its --help shows them) creates no folder.
TEST(DemoBuilder, DefaultFoldersFollowTheInstall)
{
    using testing_support::ScratchFolder;
    using testing_support::VariavelAmbiente;
    testing_support::ProgramaSimulado programa;
    ScratchFolder casa;
    ScratchFolder dados;
    ScratchFolder config;
    // Both point at scratch folders, so the expected paths are known here and the real user's
    // folders play no part.
    VariavelAmbiente home("HOME", casa.path());
    VariavelAmbiente xdgConfig("XDG_CONFIG_HOME", config.path());
    struct Caso {
        const char *nome;
        bool instalado;
        // Without a value the variable is absent for that case, which is different from being
        // empty.
        std::optional<QString> xdgDados;
        QString pasta;
        QString ini;
    };
    const QString iniUsuario = config.file(QStringLiteral("filaeventos/tembro.ini"));
    // The portable case has a usable XDG_DATA_HOME and must ignore it. The trailing slash of the
    // second case must not end up doubled in the result. A relative value is treated like a
    // missing one and falls back to .local/share under HOME. The settings path is the same for the
    // three installed cases because XDG_CONFIG_HOME does not change.
    const Caso casos[] = {
        {"portable", false, dados.path(), QStringLiteral("demo"), programa.ini()},
        {"installed", true, dados.path() + QLatin1Char('/'), dados.file(QStringLiteral("filaeventos/demo")), iniUsuario},
        {"installed without XDG_DATA_HOME", true, std::nullopt, casa.file(QStringLiteral(".local/share/filaeventos/demo")), iniUsuario},
        {"installed with a relative XDG_DATA_HOME", true, QStringLiteral("dados"), casa.file(QStringLiteral(".local/share/filaeventos/demo")),
         iniUsuario},
    };
    for (const Caso &c : casos) {
        VariavelAmbiente xdgDados("XDG_DATA_HOME", c.xdgDados);
        // This switch is what makes a case installed or portable, so it has to be set before the
        // defaults are asked for.
        locaisConfiguracao::simulaSomenteLeitura(c.instalado);
        EXPECT_EQ(demo::defaultOutputFolder(), c.pasta) << c.nome;
        EXPECT_EQ(demo::defaultSettingsFile(), c.ini) << c.nome;
    }
    // The simulation is not tied to an object of this test, so it is turned off by hand before
    // other tests run. The checks in the loop are EXPECTs, which do not return, so this line is
    // reached even after a failed case.
    locaisConfiguracao::simulaSomenteLeitura(false);
    for (const ScratchFolder *pasta : {&casa, &dados, &config})
        EXPECT_TRUE(QDir(pasta->path()).isEmpty()) << pasta->path().toStdString();
}

} // namespace
