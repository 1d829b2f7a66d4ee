// A dependant in the queue: her card shows her own photo when the images database has one,
// her member's otherwise, when she is entered and when the board reads the queue again; a
// database where the program may not keep which dependant an entry is shows the member's.

#include "components/FotoCartao.h"
#include "data/UDM.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"
#include "support/UsuarioOperador.h"

#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

class DependenteNoQuadro : public testing_support::DatabaseTest {
protected:
    void executa(QuadroDeTeste &t, const QString &sql)
    {
        TFDQueryLegado q(&t.m.clubeDireto());
        q.setCommandtext(sql);
        q.ExecSQL();
    }
    // Enters the person through the board as the registration dialog does; her entry's code.
    int entra(QuadroDeTeste &t, int matricula, int dependente, const QString &nome)
    {
        t.quadro->Inclui_Nome(true, matricula, nome, QString::number(matricula), QStringLiteral("Sozinho"), -1, t.quadro.get(),
                              dependente);
        const auto linhas = t.clube(QStringLiteral("select codigo from cadastrados where evento = 10 and PAGO = 'F' and matricula = %1")
                                        .arg(matricula))
                                .rows;
        return linhas.size() == 1 ? linhas[0][0].toInt() : -1;
    }
    QString fotoDoCartao(QuadroDeTeste &t, int codigo)
    {
        PainelClicavel *cartao = t.cartao(codigo);
        if (!cartao)
            return QStringLiteral("<sem cartão>");
        return QuadroDeTeste::corDaFoto(cartao->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(codigo))->Foto());
    }
};

TEST_P(DependenteNoQuadro, ADependantsCardShowsHerOwnPhotoOrHerMembersOnEntryAndAfterAReload)
{
    QuadroDeTeste t(GetParam());
    t.fotoDeDependente(1001, 1, Qt::yellow);
    // A dependant of the same code of another member in the queue: her photo is not 1005's.
    t.fotoDeDependente(1005, 1, Qt::blue);
    t.abre();
    t.seleciona(10);
    ASSERT_TRUE(DM->ExisteDependenteFila);

    struct Caso {
        const char *quem;
        int matricula;
        int dependente;
        const char *foto;
    } casos[] = {
        {"a dependant with a photo of her own", 1001, 1, "amarela"},
        {"a dependant without one: her member's (the full photo, there is no thumbnail)", 1002, 1, "verde"},
        {"a member whose dependant has a photo", 1005, 0, "sem foto"},
        {"a dependant of a member without a photo", 1004, 2, "sem foto"},
    };
    QList<int> codigos;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.quem);
        codigos << entra(t, c.matricula, c.dependente, QStringLiteral("PESSOA %1-%2").arg(c.matricula).arg(c.dependente));
        ASSERT_GT(codigos.last(), 0);
        EXPECT_EQ(fotoDoCartao(t, codigos.last()), QLatin1String(c.foto)) << "on entry";
        EXPECT_EQ(t.clube(QStringLiteral("select coalesce(DEPENDENTE, 0) from HISTORICO_FILA where INSCRICAO = %1").arg(codigos.last()))
                      .rows[0][0]
                      .toInt(),
                  c.dependente);
    }
    // The board reads the queue again and makes every card anew, the photos in one read.
    t.quadro->LimpaCartoes(true, t.quadro.get());
    for (int i = 0; i < codigos.size(); ++i)
        EXPECT_EQ(fotoDoCartao(t, codigos[i]), QLatin1String(casos[i].foto)) << casos[i].quem << ", after a reload";
    EXPECT_TRUE(t.m.dialogos.textos().isEmpty());
}

TEST_P(DependenteNoQuadro, WhereTheColumnCannotBeAddedADependantShowsHerMembersPhoto)
{
    QuadroDeTeste t(GetParam());
    // An older club database opened by an operator who may not alter it.
    executa(t, QStringLiteral("alter table HISTORICO_FILA drop DEPENDENTE"));
    if (GetParam() == testing_support::Backend::Server)
        executa(t, QStringLiteral("create or alter user BALCAO password 'Balcao7' using plugin Srp"));
    fb::Connection imagens;
    imagens.attach(t.m.imagens);
    for (fb::Connection *c : {&t.m.clubeDireto(), &imagens})
        testing_support::concedeUsoA(*c, QStringLiteral("BALCAO"));
    t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n"
                                 "username=BALCAO\r\npassword=Balcao7\r\n"));
    t.fotoDeDependente(1001, 1, Qt::yellow);
    t.abre();
    t.seleciona(10);
    EXPECT_TRUE(DM->ExisteHistoricoFila);
    EXPECT_FALSE(DM->ExisteDependenteFila);

    const int codigo = entra(t, 1001, 1, QStringLiteral("LUÍSA FILHA"));
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(fotoDoCartao(t, codigo), QStringLiteral("vermelha")) << "on entry";
    t.quadro->LimpaCartoes(true, t.quadro.get());
    EXPECT_EQ(fotoDoCartao(t, codigo), QStringLiteral("vermelha")) << "after a reload";
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'HISTORICO_FILA' and "
                                     "rdb$field_name = 'DEPENDENTE'"))
                  .rows[0][0]
                  .toInt(),
              0);
    EXPECT_TRUE(t.m.dialogos.textos().isEmpty());
}

} // namespace

INSTANTIATE_FOR_BACKENDS(DependenteNoQuadro);
