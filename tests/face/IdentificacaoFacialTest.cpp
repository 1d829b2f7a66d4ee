// The face link's file-based identification: the engine's identification file turns into
// queue entries, against real databases and the engine's stand-in.

#include "face/LinkFacial.h"
#include "face/LinkFacialDeTeste.h"
#include "support/DatabaseTest.h"

#include <QTest>
#include <gtest/gtest.h>

using testing_support::LinkFacialDeTeste;

namespace {

const QString kInconsistencia = QStringLiteral("FACIAL COM INCONSISTENCIA NO CADASTRO");
const QString kLinhaLonga = QStringLiteral("Arquivo de identificação facial recusado: primeira linha com mais de 4096 caracteres");

QByteArray foto()
{
    return LinkFacialDeTeste::jpegDeCor(QSize(40, 50), Qt::darkCyan);
}

// The members the link entered, in order: "matricula nome equipe categoria".
QStringList fila(LinkFacialDeTeste &t)
{
    return t.porta.entradas;
}

QString entrada(int matricula)
{
    return QStringLiteral("%1 SÓCIO %1 acertar facial acertar facial").arg(matricula);
}

// The cases that read and write most, on the embedded engine and on the server.
class IdentificacaoFacialEmCadaBanco : public testing_support::DatabaseTest {};

} // namespace

TEST_P(IdentificacaoFacialEmCadaBanco, AnIdentifiedFaceEntersItsMemberOrIsRefused)
{
    LinkFacialDeTeste t(GetParam());
    const QString d = QStringLiteral("2026-12-01T10:00:00");
    const int membro = t.foto(1003, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int dependente = t.foto(1004, 89, 2, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int colaborador = t.foto(1005, 98, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int dependenteSemNumero = t.foto(1006, 89, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int outroTipo = t.foto(1007, 289, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int semCadastro = t.foto(5555, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int citado = t.foto(1008, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    LinkFacial &q = t.abreLink();
    t.seleciona(10);

    struct Caso {
        const char *nome;
        QString linha;
        QStringList novas;   // entries added
        QString mensagem;    // dialog shown, if any
        QString status;      // status line after the poll (it starts as "-")
    };
    const QString n = QString::number(membro);
    const Caso casos[] = {
        {"member", n + QStringLiteral("\r\nignored second line"), {entrada(1003)}, {}, QStringLiteral("-")},
        {"dependant: the holder enters; further fields are ignored",
         QString::number(dependente) + QStringLiteral(",\"Silva, Ana\",7"), {entrada(1004)}, {}, QStringLiteral("-")},
        {"staff", QString::number(colaborador), {}, QStringLiteral("Colaborador nao é aceito na FILA"), kInconsistencia},
        {"dependant without a number", QString::number(dependenteSemNumero), {}, {}, kInconsistencia},
        {"kind 289 is neither refused nor checked", QString::number(outroTipo), {entrada(1007)}, {}, QStringLiteral("-")},
        {"member missing from the register", QString::number(semCadastro), {}, {}, kInconsistencia},
        {"quoted first field", QStringLiteral("\"%1\",x").arg(citado), {entrada(1008)}, {}, QStringLiteral("-")},
        {"unknown id", QStringLiteral("987654"), {}, {}, QStringLiteral("-")},
        {"too many digits for an id", QStringLiteral("98765432109876543210"), {}, {}, QStringLiteral("-")},
        {"empty line", QString(), {}, {}, QStringLiteral("-")},
        {"leading space", QLatin1Char(' ') + n, {}, {}, QStringLiteral("-")},
        {"letters", n + QLatin1Char('a'), {}, {}, QStringLiteral("-")},
        {"statement text", n + QStringLiteral(" or 1=1"), {}, {}, QStringLiteral("-")},
        // The engine writes a short id; a longer first line is no identification, and is
        // not read beyond the limit.
        {"a first line of exactly the limit", n + QLatin1Char(',') + QString(4095 - n.size(), QLatin1Char('x')) + QStringLiteral("\r\n"),
         {entrada(1003)}, {}, QStringLiteral("-")},
        {"a first line past the limit", n + QLatin1Char(',') + QString(4096 - n.size(), QLatin1Char('x')) + QStringLiteral("\r\nx"),
         {}, {}, kLinhaLonga},
        {"a megabyte without a line break", n + QLatin1Char(',') + QString(1 << 20, QLatin1Char('x')), {}, {}, kLinhaLonga},
    };
    QStringList esperada;
    for (const Caso &c : casos) {
        t.porta.status = QStringLiteral("-");
        t.m.dialogos.pedidos.clear();
        t.m.painel.clear();
        t.identifica(c.linha.toUtf8());
        esperada << c.novas;
        EXPECT_EQ(fila(t), esperada) << c.nome;
        EXPECT_EQ(t.m.dialogos.textos(), c.mensagem.isEmpty() ? QStringList() : QStringList({c.mensagem})) << c.nome;
        EXPECT_EQ(t.status(), c.status) << c.nome;
        EXPECT_EQ(t.m.painel, QStringList({"Aguarde, ...............", "Limpando ambiente (etapa 1) ...",
                                           "Limpando ambiente (etapa 2) ...", "Realizando a consulta ..."}))
            << c.nome;
        EXPECT_EQ(UltimoPainelMensagem(), nullptr) << c.nome;
        EXPECT_FALSE(QFile::exists(q.Arquivo())) << c.nome;
        EXPECT_FALSE(QFile::exists(q.Arquivo() + QStringLiteral("_2"))) << c.nome;
        EXPECT_EQ(q.TimerReconhecimento_arquivo().interval(), 3000) << c.nome;
        EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive() && q.TimerReconhecimento().isActive()) << c.nome;
        t.paraTimers();
    }
}

TEST(IdentificacaoFacial, PollsWithoutAFileOrWithoutALocation)
{
    LinkFacialDeTeste t;
    const int membro = t.foto(1003, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:00"));
    LinkFacial &q = t.abreLink();
    // The sync pass's watermark line is cleared by the next idle poll.
    t.sincroniza();
    ASSERT_TRUE(t.status().startsWith(QStringLiteral("Facial: ")));
    t.paraTimers();
    q.Identifica();
    EXPECT_EQ(t.status(), QString());
    EXPECT_EQ(q.TimerReconhecimento_arquivo().interval(), 500);
    EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive() && q.TimerReconhecimento().isActive());

    // No location chosen: the operator is told; the work file stays, the interval too.
    t.paraTimers();
    t.identifica(QByteArray::number(membro));
    EXPECT_EQ(t.m.dialogos.textos(), QStringList({QStringLiteral("Selecione primeiro a fila")}));
    EXPECT_TRUE(fila(t).isEmpty());
    EXPECT_FALSE(QFile::exists(q.Arquivo()));
    EXPECT_EQ(LinkFacialDeTeste::le(q.Arquivo() + QStringLiteral("_2")), QByteArray::number(membro));
    EXPECT_EQ(q.TimerReconhecimento_arquivo().interval(), 500);
    EXPECT_EQ(UltimoPainelMensagem(), nullptr);

    // The next identification replaces the old work file.
    t.seleciona(10);
    t.identifica(QByteArray::number(membro));
    EXPECT_EQ(fila(t), QStringList({entrada(1003)}));
    EXPECT_FALSE(QFile::exists(q.Arquivo() + QStringLiteral("_2")));
}

TEST(IdentificacaoFacial, AnIdentificationIsNeverLostWhileTheBoardHandlesAnother)
{
    LinkFacialDeTeste t;
    const QString d = QStringLiteral("2026-12-01T10:00:00");
    const int primeiro = t.foto(1003, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    const int segundo = t.foto(1004, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), d);
    LinkFacial &q = t.abreLink();
    t.seleciona(10);
    t.identifica(QByteArray::number(primeiro));
    t.paraTimers();

    // While the board handles the entry (telling the operator that the member is waiting
    // already, say), the engine writes the next identification over the placeholder: it
    // stays for the next poll.
    t.porta.aoIncluir = [&]() { LinkFacialDeTeste::escreve(q.Arquivo(), QByteArray::number(segundo) + "\r\n"); };
    t.identifica(QByteArray::number(primeiro));
    t.porta.aoIncluir = {};
    EXPECT_EQ(LinkFacialDeTeste::le(q.Arquivo()), QByteArray::number(segundo) + "\r\n");
    t.paraTimers();
    q.Identifica();
    EXPECT_EQ(fila(t), QStringList({entrada(1003), entrada(1003), entrada(1004)}));
    EXPECT_FALSE(QFile::exists(q.Arquivo()));

    // The file cannot be taken over (its work name is held by a folder): a bounded number of
    // tries, then it is left for the next poll and the status line says so.
    t.paraTimers();
    QDir().mkpath(q.Arquivo() + QStringLiteral("_2/preso"));
    t.porta.entradas.clear();
    t.identifica(QByteArray::number(primeiro));
    EXPECT_EQ(t.status(), QStringLiteral("Arquivo de identificação facial ocupado; nova tentativa na próxima leitura"));
    EXPECT_EQ(LinkFacialDeTeste::le(q.Arquivo()), QByteArray::number(primeiro));
    EXPECT_TRUE(fila(t).isEmpty());
    EXPECT_EQ(UltimoPainelMensagem(), nullptr);
    EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive());
    QDir(q.Arquivo() + QStringLiteral("_2")).removeRecursively();
    t.paraTimers();
    q.Identifica();
    EXPECT_EQ(fila(t), QStringList({entrada(1003)}));
}

TEST(IdentificacaoFacial, AnIdentificationDuringASyncPassLeavesItsRowsAlone)
{
    LinkFacialDeTeste t;
    const int membro = t.foto(1003, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("F"), QStringLiteral("2026-12-01T09:00:00"));
    LinkFacial &q = t.abreLink();
    t.seleciona(10);
    t.sincroniza(); // the first pass: identifications are polled from now on
    ASSERT_TRUE(q.TimerReconhecimento_arquivo().isActive());
    t.comandos();

    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << t.foto(1010 + i, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:0%1").arg(i));
    // The engine takes a while over each face and, during the first, recognises the member.
    t.controle(QStringLiteral("espera=700\nidentifica=%1\n").arg(membro).toUtf8());
    // The sync timer's own tick in the middle of the pass (an identification pass starts it
    // again) does not start a second pass.
    bool reentrou = false;
    QTimer::singleShot(300, [&]() {
        reentrou = true;
        q.Sincroniza();
    });
    t.sincroniza();
    ASSERT_TRUE(reentrou);
    // The member was entered during the pass, and the pass sent each of its rows once.
    EXPECT_EQ(fila(t), QStringList({entrada(1003)}));
    QStringList esperados;
    for (int id : ids)
        esperados << QStringLiteral(" add %1faces/%2.jpg %2").arg(t.R).arg(id);
    EXPECT_EQ(t.comandos(), esperados);
    EXPECT_EQ(q.DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-12-01T10:00:02"), Qt::ISODate));
    for (int id : ids)
        EXPECT_NE(t.modeloGuardado(id), QByteArray("<none>")) << id;
}

TEST(IdentificacaoFacial, ADatabaseErrorClosesThePanelAndThePollsGoOn)
{
    LinkFacialDeTeste t;
    const int membro = t.foto(1003, 0, 0, foto(), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:00"));
    LinkFacial &q = t.abreLink();
    t.seleciona(10);
    // The photo's person can no longer be read.
    t.executaImagens(QStringLiteral("alter table fotos alter column codigodependente to dependente"));
    t.identifica(QByteArray::number(membro));
    EXPECT_TRUE(t.status().startsWith(QStringLiteral("Erro no reconhecimento facial: "))) << t.status().toStdString();
    EXPECT_EQ(UltimoPainelMensagem(), nullptr);
    EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive() && q.TimerReconhecimento().isActive());
    EXPECT_TRUE(fila(t).isEmpty());

    t.paraTimers();
    t.executaImagens(QStringLiteral("alter table fotos alter column dependente to codigodependente"));
    t.identifica(QByteArray::number(membro));
    EXPECT_EQ(fila(t), QStringList({entrada(1003)}));
}

INSTANTIATE_FOR_BACKENDS(IdentificacaoFacialEmCadaBanco);
