// The face link's template sync against the engine's stand-in and a real images database.

#include "common/LogDebug.h"
#include "face/LinkFacial.h"
#include "face/LinkFacialDeTeste.h"
#include "support/DatabaseTest.h"

#include <QTest>
#include <gtest/gtest.h>

using testing_support::LinkFacialDeTeste;

namespace {

QByteArray foto(char marca)
{
    return LinkFacialDeTeste::jpegDeCor(QSize(40, 50), QColor(marca, 80, 160));
}

// The cases that read and write most, on the embedded engine and on the server.
class SincroniaFacialEmCadaBanco : public testing_support::DatabaseTest {};

} // namespace

TEST_P(SincroniaFacialEmCadaBanco, PassesSendNewPhotosStoredTemplatesAndDeletionsAfterTheWatermark)
{
    LinkFacialDeTeste t(GetParam());
    const QByteArray fotoA = foto('a'), fotoB = foto('b'), fotoF = foto('f');
    const int a = t.foto(1003, 0, 0, fotoA, QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:01.250"));
    const int b = t.foto(1004, 0, 0, fotoB, QStringLiteral("PNG"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:02.000"));
    t.modelo(b, "TEMPLATE-B");
    const int c = t.foto(1005, 0, 0, QByteArray(), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:03.000"));
    t.foto(1006, 0, 0, foto('d'), QStringLiteral("gif"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:03.100"));
    t.foto(1007, 0, 0, foto('e'), QStringLiteral("jpg"), QStringLiteral("F"), QStringLiteral("2026-12-01T10:00:03.200"));
    const int f = t.foto(1008, 0, 0, fotoF, QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:04.500"));
    // The engine cannot take f's face: it leaves no template.
    t.controle(QStringLiteral("falha=%1\n").arg(f).toUtf8());

    LinkFacial &q = t.abreLink();
    ASSERT_TRUE(t.iniciado);
    EXPECT_EQ(q.TimerReconhecimento().interval(), 1000);
    EXPECT_FALSE(q.DataHoraAtualizacao_face().isValid());

    // First pass, watermark 0: every marked photo; a row without a photo is not even read.
    t.sincroniza();
    const QString R = t.R;
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(a),
                                         QStringLiteral(" get %1Encodings/%2.min").arg(R).arg(b),
                                         QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(f)}));
    // The stand-in was asked once whether it takes photos in batches; it has no such form,
    // so it got one command per run.
    EXPECT_EQ(t.sondagens, 1);
    EXPECT_EQ(t.le(R + QStringLiteral("faces/%1.jpg").arg(a)), fotoA);
    EXPECT_EQ(t.le(R + QStringLiteral("Encodings/%1.min").arg(b)), QByteArray("TEMPLATE-B"));
    EXPECT_EQ(QDir(R + QStringLiteral("faces")).entryList(QDir::Files),
              QStringList({QStringLiteral("%1.jpg").arg(a), QStringLiteral("%1.jpg").arg(f)}));
    EXPECT_EQ(t.modeloGuardado(a), LinkFacialDeTeste::modeloDe(fotoA));
    EXPECT_EQ(t.modeloGuardado(b), QByteArray("TEMPLATE-B"));
    EXPECT_EQ(t.modeloGuardado(f), QByteArray("<none>"));
    EXPECT_EQ(q.DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-12-01T10:00:04.500"), Qt::ISODateWithMs));
    EXPECT_EQ(t.configuracao(QStringLiteral("Data Reconhecimento Facial")), QStringLiteral("01/12/2026 10:00:04"));
    EXPECT_EQ(t.status(), QStringLiteral("Facial: 01/12/2026 10:00:04"));
    EXPECT_TRUE(q.TimerReconhecimento().isActive());
    EXPECT_EQ(q.TimerReconhecimento().interval(), 15000);
    EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive());

    // Second pass: only what changed after the watermark, strictly. f lost its photo (and has
    // no template): "del"; a row stamped exactly at the watermark is not sent; c, whose photo
    // is still missing, stays behind the watermark.
    t.paraTimers();
    t.controle("");
    t.executaImagens(QStringLiteral("update fotos set imagem = null, MODIFICACAO = '2026-12-01 10:00:05.300' where id = %1").arg(f));
    t.foto(1009, 0, 0, foto('g'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:04.500"));
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" del %1").arg(f)}));
    EXPECT_EQ(t.sondagens, 1) << "the same engine is not asked again";
    EXPECT_EQ(t.configuracao(QStringLiteral("Data Reconhecimento Facial")), QStringLiteral("01/12/2026 10:00:05"));

    // Nothing changed: nothing is run and the status line shows the same watermark.
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList());
    EXPECT_EQ(t.status(), QStringLiteral("Facial: 01/12/2026 10:00:05"));

    // A restart reads the stored watermark, whole seconds: f, changed within that second, is
    // sent again, and a photo marked with a row the engine never heard of arrives too.
    const int h = t.foto(1010, 0, 0, foto('h'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:06.000"));
    t.abreLink();
    EXPECT_EQ(t.link->DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-12-01T10:00:05"), Qt::ISODate));
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" del %1").arg(f), QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(h)}));

    // "INICIALIZA_FACIAL" starts from zero: the whole set again, stored templates with "get"
    // (their files are not written again), photos without one with "add".
    t.escreve(R + QStringLiteral("Encodings/%1.min").arg(b), "ON DISK");
    t.abreLink({QStringLiteral("FilaEventos"), QStringLiteral("INICIALIZA_FACIAL")});
    EXPECT_FALSE(t.link->DataHoraAtualizacao_face().isValid());
    t.sincroniza();
    const QStringList todos = t.comandos();
    EXPECT_EQ(todos.size(), 4) << todos.join('\n').toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral(" get %1Encodings/%2.min").arg(R).arg(a)));
    EXPECT_TRUE(todos.contains(QStringLiteral(" get %1Encodings/%2.min").arg(R).arg(b)));
    EXPECT_EQ(t.le(R + QStringLiteral("Encodings/%1.min").arg(b)), QByteArray("ON DISK"));
    Q_UNUSED(c);
}

TEST(SincroniaFacial, FacesFolderIsFoundWhateverItsCase)
{
    LinkFacialDeTeste t;
    t.abreLink();
    struct Caso {
        const char *nome;
        QString pastaExistente; // empty: none
        QString arquivoExistente;
        QString pastaEsperada;
        QString arquivoEsperado;
    };
    const Caso casos[] = {
        {"no folder: faces is created", QString(), QString(), QStringLiteral("faces"), QStringLiteral("%1.jpg")},
        {"an upper-case folder is used", QStringLiteral("FACES"), QString(), QStringLiteral("FACES"), QStringLiteral("%1.jpg")},
        {"a photo already there in another case is kept", QStringLiteral("Faces"), QStringLiteral("%1.JPG"), QStringLiteral("Faces"),
         QStringLiteral("%1.JPG")},
    };
    int segundo = 10;
    for (const Caso &caso : casos) {
        for (const QString &p : QDir(t.R).entryList({QStringLiteral("faces")}, QDir::Dirs))
            QDir(t.R + p).removeRecursively();
        const QByteArray imagem = foto('x');
        const int id = t.foto(1011, 0, 0, imagem, QStringLiteral("jpg"), QStringLiteral("T"),
                              QStringLiteral("2026-12-01T10:00:%1.000").arg(segundo++));
        if (!caso.pastaExistente.isEmpty())
            QDir().mkpath(t.R + caso.pastaExistente);
        if (!caso.arquivoExistente.isEmpty())
            t.escreve(t.R + caso.pastaExistente + QLatin1Char('/') + caso.arquivoExistente.arg(id), "PREVIOUS");
        t.sincroniza();
        const QString esperado = t.R + caso.pastaEsperada + QLatin1Char('/') + caso.arquivoEsperado.arg(id);
        EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" add %1 %2").arg(esperado).arg(id)})) << caso.nome;
        EXPECT_EQ(QDir(t.R).entryList({QStringLiteral("faces")}, QDir::Dirs), QStringList({caso.pastaEsperada})) << caso.nome;
        EXPECT_EQ(t.le(esperado), caso.arquivoExistente.isEmpty() ? imagem : QByteArray("PREVIOUS")) << caso.nome;
        EXPECT_EQ(QDir(t.R + caso.pastaEsperada).entryList(QDir::Files).size(), 1) << caso.nome;
    }
}

TEST(SincroniaFacial, AnEngineThatHangsIsEndedAndItsRowSentAgain)
{
    LinkFacialDeTeste t;
    t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n"
                                 "Espera reconhecimento facial=1\r\n"));
    const int a = t.foto(1003, 0, 0, foto('a'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:01.000"));
    // Changed by one statement: the same stamp as the row before it.
    const int b = t.foto(1004, 0, 0, foto('b'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:01.000"));
    const int c = t.foto(1005, 0, 0, foto('c'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:03.000"));
    t.controle(QStringLiteral("trava=%1\n").arg(b).toUtf8());
    LinkFacial &q = t.abreLink();

    // While the engine hangs the board goes on with its events.
    int ticks = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&]() { ++ticks; });
    relogio.start(100);
    t.sincroniza();
    relogio.stop();
    EXPECT_GE(ticks, 5);
    const QString R = t.R;
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(a),
                                         QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(b)}));
    // Before the row that hung, though the row before it carries the same stamp.
    EXPECT_EQ(q.DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-12-01T10:00:00.999"), Qt::ISODateWithMs));
    EXPECT_EQ(t.configuracao(QStringLiteral("Data Reconhecimento Facial")), QStringLiteral("01/12/2026 10:00:00"));
    EXPECT_EQ(t.status(), QStringLiteral("Reconhecimento facial sem resposta em 1 s; a foto %1 será enviada novamente").arg(b));
    EXPECT_EQ(t.modeloGuardado(b), QByteArray("<none>"));
    EXPECT_TRUE(q.TimerReconhecimento().isActive());

    // Answering again: the next pass resumes with the rows of that stamp (the first one's
    // template is stored by now).
    t.controle("");
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" get %1Encodings/%2.min").arg(R).arg(a),
                                         QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(b),
                                         QStringLiteral(" add %1faces/%2.jpg %2").arg(R).arg(c)}));

    // An engine program that cannot be started is passed over: the rows count as handled.
    QFile::remove(R + QStringLiteral("commands"));
    const int d = t.foto(1006, 0, 0, foto('d'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:04.000"));
    t.sincroniza();
    EXPECT_EQ(t.status(), QStringLiteral("Facial: 01/12/2026 10:00:04"));
    EXPECT_EQ(t.modeloGuardado(d), QByteArray("<none>"));
}

TEST(SincroniaFacial, AnErrorEndsThePassAndTheLinkGoesOnAtItsNextTick)
{
    LinkFacialDeTeste t;
    const int a = t.foto(1003, 0, 0, foto('a'), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:01.000"));
    // "faces" is a file: the photo cannot be written.
    t.escreve(t.R + QStringLiteral("faces"), "not a folder");
    LinkFacial &q = t.abreLink();
    ModoDebug = true;
    t.sincroniza();
    ModoDebug = false;
    EXPECT_TRUE(t.status().startsWith(QStringLiteral("Erro no reconhecimento facial: "))) << t.status().toStdString();
    // In debug mode the debug log (in the folder the program runs in) has it too.
    EXPECT_TRUE(QString::fromUtf8(t.le(QStringLiteral("logdebug.log"))).contains(t.status())) << t.le(QStringLiteral("logdebug.log")).toStdString();
    EXPECT_EQ(t.comandos(), QStringList());
    EXPECT_FALSE(q.DataHoraAtualizacao_face().isValid());
    EXPECT_TRUE(q.TimerReconhecimento().isActive());
    EXPECT_EQ(q.TimerReconhecimento().interval(), 15000);
    // No pass completed yet: identifications wait for one.
    EXPECT_FALSE(q.TimerReconhecimento_arquivo().isActive());

    QFile::remove(t.R + QStringLiteral("faces"));
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" add %1faces/%2.jpg %2").arg(t.R).arg(a)}));
    EXPECT_TRUE(q.TimerReconhecimento_arquivo().isActive());
    EXPECT_EQ(q.TimerReconhecimento_arquivo().interval(), 1000); // its first tick
}

TEST(SincroniaFacial, TheLinkStartsOnlyWithTheFolderWhereTheProgramWasStarted)
{
    LinkFacialDeTeste t;
    const QString identificacao = t.m.programa.pasta.file(QStringLiteral("Reconhecimento/tembro_identificacao.txt"));
    t.escreve(identificacao, "12\r\n");
    // Started from another folder: no link, the identification file is left alone.
    QDir::setCurrent(QDir::tempPath());
    t.abreLink();
    EXPECT_FALSE(t.iniciado);
    EXPECT_TRUE(QFile::exists(identificacao));
    GravaConfCPU(QStringLiteral("Data Reconhecimento Facial"), QStringLiteral("02/03/2026 04:05:06"), QString(), false);

    QDir::setCurrent(t.m.programa.pasta.path());
    t.abreLink();
    EXPECT_TRUE(t.iniciado);
    EXPECT_FALSE(QFile::exists(identificacao));
    EXPECT_EQ(t.link->DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-03-02T04:05:06"), Qt::ISODate));

    // A stored value that is not a date: the whole library is sent again, the link runs.
    GravaConfCPU(QStringLiteral("Data Reconhecimento Facial"), QStringLiteral("ontem"), QString(), false);
    t.abreLink();
    EXPECT_TRUE(t.iniciado);
    EXPECT_FALSE(t.link->DataHoraAtualizacao_face().isValid());
}

INSTANTIATE_FOR_BACKENDS(SincroniaFacialEmCadaBanco);

TEST(SincroniaFacial, ClosingTheBoardEndsThePassAfterTheRowInHand)
{
    LinkFacialDeTeste t;
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << t.foto(1003 + i, 0, 0, foto('a' + i), QStringLiteral("jpg"), QStringLiteral("T"),
                      QStringLiteral("2026-12-01T10:00:0%1").arg(i));
    t.controle("espera=700\n");
    LinkFacial &q = t.abreLink();
    QTimer::singleShot(300, &t.porta.janela, [&]() { t.porta.visivel = false; });
    t.sincroniza();
    EXPECT_EQ(t.comandos(), QStringList({QStringLiteral(" add %1faces/%2.jpg %2").arg(t.R).arg(ids.first())}));
    EXPECT_EQ(q.DataHoraAtualizacao_face(), QDateTime::fromString(QStringLiteral("2026-12-01T10:00:00"), Qt::ISODate));
    EXPECT_EQ(t.configuracao(QStringLiteral("Data Reconhecimento Facial")), QStringLiteral("01/12/2026 10:00:00"));
}

TEST(SincroniaFacial, ABatchThatStopsAnsweringIsEndedAndNoneOfItsRowsCounts)
{
    LinkFacialDeTeste t;
    t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n"
                                 "Espera reconhecimento facial=1\r\n"));
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << t.foto(1003 + i, 0, 0, foto('a' + i), QStringLiteral("jpg"), QStringLiteral("T"), QStringLiteral("2026-12-01T10:00:0%1").arg(i + 1));
    // An engine with the batch form that finishes the first item, then hangs.
    QFile::remove(t.R + QStringLiteral("commands"));
    t.escreve(t.R + QStringLiteral("commands"), "#!/bin/sh\n"
                                                "if [ \"$1\" = --version ]; then printf 'commands 2\\ncapacidades: lote\\n'; exit 0; fi\n"
                                                "cp \"$2\" lista_recebida.txt\n"
                                                "echo '1 ok'\n"
                                                "exec sleep 60\n");
    QFile(t.R + QStringLiteral("commands")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(t.R + QStringLiteral("Encodings"));
    t.escreve(t.R + QStringLiteral("Encodings/%1.min").arg(ids[0]), "written before the hang");
    LinkFacial &q = t.abreLink();
    t.sincroniza();
    const QString lista = QString::fromUtf8(t.le(t.R + QStringLiteral("lista_recebida.txt")));
    EXPECT_EQ(lista, QStringLiteral("add\t%1faces/%2.jpg\t%2\nadd\t%1faces/%3.jpg\t%3\nadd\t%1faces/%4.jpg\t%4\n")
                         .arg(t.R)
                         .arg(ids[0])
                         .arg(ids[1])
                         .arg(ids[2]));
    // The engine writes its face set at the end of a run: the item it finished counts no more
    // than the others; the one in hand is named.
    EXPECT_EQ(t.status(), QStringLiteral("Reconhecimento facial sem resposta em 1 s; a foto %1 será enviada novamente").arg(ids[1]));
    EXPECT_EQ(t.modeloGuardado(ids[0]), QByteArray("<none>"));
    EXPECT_FALSE(q.DataHoraAtualizacao_face().isValid());
    EXPECT_EQ(t.configuracao(QStringLiteral("Data Reconhecimento Facial")), QString());
    EXPECT_TRUE(q.TimerReconhecimento().isActive());
}
