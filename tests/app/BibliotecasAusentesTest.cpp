// The program's dlopen: a name of the Unicode library that the loader did not find is answered
// from memory the next time; everything else goes to the loader, and the engine still finds
// its library through it.

#include "app/BibliotecasAusentes.h"
#include "fb/Connection.h"
#include "fb/Statement.h"
#include "support/TestDatabases.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <string>

namespace {

// The name under which this process loaded the system's Unicode library (Qt links it).
std::string bibliotecaUnicodeCarregada()
{
    std::string nome;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *dados) {
            const std::string caminho = info->dlpi_name ? info->dlpi_name : "";
            const size_t barra = caminho.rfind('/');
            const std::string arquivo = barra == std::string::npos ? caminho : caminho.substr(barra + 1);
            if (arquivo.rfind("libicuuc.so.", 0) == 0) {
                *static_cast<std::string *>(dados) = arquivo;
                return 1;
            }
            return 0;
        },
        &nome);
    return nome;
}

TEST(BibliotecasAusentes, NamesOfTheUnicodeLibraryAreTheEnginesSpellingsOnly)
{
    using bibliotecasAusentes::NomeDaBibliotecaUnicode;
    for (const char *sim : {"libicuuc.so.4", "libicuuc.so.4_19", "libicuuc.so.419", "libicui18n.so.72"})
        EXPECT_TRUE(NomeDaBibliotecaUnicode(sim)) << sim;
    for (const char *nao : {"libicuuc.so.", "libicuuc.so", "/usr/lib/libicuuc.so.72", "libicuuc.so.72.1", "libicudata.so.72",
                            "libicuuc.so.7x", "libfbintl.so", ""})
        EXPECT_FALSE(NomeDaBibliotecaUnicode(nao)) << nao;
    EXPECT_FALSE(NomeDaBibliotecaUnicode(nullptr));
}

TEST(BibliotecasAusentes, AMissingNameIsAnsweredFromMemoryAndEverythingElseByTheLoader)
{
    const int antes = bibliotecasAusentes::RespondidasDeMemoria();
    // Not there: the loader says so first, then memory does.
    EXPECT_EQ(dlopen("libicuuc.so.3_98", RTLD_NOW), nullptr);
    EXPECT_EQ(bibliotecasAusentes::RespondidasDeMemoria(), antes);
    EXPECT_EQ(dlopen("libicuuc.so.3_98", RTLD_NOW), nullptr);
    EXPECT_EQ(bibliotecasAusentes::RespondidasDeMemoria(), antes + 1);

    // A missing library of another name is always the loader's to answer.
    EXPECT_EQ(dlopen("libnaoexiste-filaeventos.so.1", RTLD_NOW), nullptr);
    EXPECT_EQ(dlopen("libnaoexiste-filaeventos.so.1", RTLD_NOW), nullptr);
    EXPECT_EQ(bibliotecasAusentes::RespondidasDeMemoria(), antes + 1);

    // The library that is there loads, every time.
    const std::string presente = bibliotecaUnicodeCarregada();
    ASSERT_FALSE(presente.empty());
    for (int vez = 0; vez < 2; ++vez) {
        void *h = dlopen(presente.c_str(), RTLD_NOW);
        EXPECT_NE(h, nullptr) << presente;
        if (h)
            dlclose(h);
    }
}

TEST(BibliotecasAusentes, TheEmbeddedEngineFindsItsUnicodeLibraryThroughIt)
{
    const int antes = bibliotecasAusentes::RespondidasDeMemoria();
    testing_support::ScratchFolder pasta;
    fb::ConnectionParams clube = testing_support::freshDatabase(db::DatabaseKind::Club,
                                                                testing_support::Backend::Embedded, pasta);
    clube.charset = QStringLiteral("ISO8859_1");
    fb::Connection conexao;
    conexao.attach(clube);
    fb::Statement caixa(conexao);
    caixa.prepare(QStringLiteral("select lower('ÁGUA E SÃO'), upper('ção') from rdb$database"));
    const fb::ResultSet linhas = caixa.execute();
    EXPECT_EQ(linhas.rows.at(0).at(0).toString(), QStringLiteral("água e são"));
    EXPECT_EQ(linhas.rows.at(0).at(1).toString(), QStringLiteral("ÇÃO"));
    conexao.detach();
    // The engine's search came through the program's dlopen and repeated names (each is tried
    // twice) were answered from memory.
    EXPECT_GT(bibliotecasAusentes::RespondidasDeMemoria(), antes);
}

} // namespace
