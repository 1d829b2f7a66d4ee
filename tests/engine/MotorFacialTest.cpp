// The face engine's program as the board runs it: one process per command, working directory
// its folder, on real face photos.

#include "FotosDeTeste.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>
#include <vector>

using namespace fotos_teste;

namespace {

// The result of one run of the program. The code stays -1 when the process did not start, did not
// end in time or crashed, so 0 means a normal exit that reported success.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erro;
};

// One report of watch mode: the frame's time in seconds and the identifier.
using Relato = std::pair<int, std::string>;

// Each test gets its own fixture object and so a fresh temporary engine folder, deleted
// afterwards. Within a test that folder is the only memory between commands: "add" leaves
// templates and the face set there, and a later watch, being another process, has to find them on
// disk.
class MotorFacial : public ::testing::Test {
protected:
    QTemporaryDir temp_;
    // Built from `temp_`, so it must be declared after it. The final slash matters because file
    // names are simply appended. A test may point it at another folder, and the helpers below then
    // follow.
    QString R = temp_.path() + QLatin1Char('/');
    int facesVistas = -1; // faces found by the last watch

    // Runs the program to its end in the given folder. The wait is limited to five minutes; past
    // that the untouched result is returned, with code -1 and no text, and destroying the QProcess
    // kills the child.
    Execucao roda(const QString &pasta, const QStringList &argumentos)
    {
        QProcess p;
        p.setProgram(QStringLiteral(COMANDOS));
        p.setArguments(argumentos);
        p.setWorkingDirectory(pasta);
        p.start();
        Execucao e;
        if (!p.waitForFinished(300000))
            return e;
        e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.saida = QString::fromUtf8(p.readAllStandardOutput());
        e.erro = QString::fromUtf8(p.readAllStandardError());
        return e;
    }
    Execucao roda(const QStringList &argumentos) { return roda(R, argumentos); }

    // The photo as the board leaves it for "add": R/faces/<id>.<its type>.
    QString fotoEm(const Foto &f, const QString &id)
    {
        QDir(R).mkpath(QStringLiteral("faces"));
        const QString destino = R + QStringLiteral("faces/") + id + QLatin1Char('.') + QFileInfo(QString::fromUtf8(f.caminho)).suffix();
        // QFile::copy does not overwrite, so an earlier photo under the same identifier has to go
        // first.
        QFile::remove(destino);
        // A non-fatal check, because the ASSERT macros return without a value and can't be used in
        // a function that gives one back.
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(f.caminho), destino)) << f.caminho << " is missing: install " << f.pacote;
        return destino;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // it in ASSERT_NO_FATAL_FAILURE, so that they don't go on without the enrolled face.
    void inclui(const Foto &f, const QString &id)
    {
        const Execucao e = roda({QStringLiteral("add"), fotoEm(f, id), id});
        ASSERT_EQ(e.codigo, 0) << f.nome << ": " << e.erro.toStdString();
    }
    cv::Mat foto(const Foto &f)
    {
        const cv::Mat m = le(f);
        EXPECT_FALSE(m.empty()) << f.caminho << " is missing: install " << f.pacote;
        return m;
    }

    // Runs watch mode over a folder holding `quadros` in this order, one frame a second of
    // the scene's time; gives its reports.
    std::vector<Relato> vigia(const std::vector<cv::Mat> &quadros, const QStringList &opcoes = {})
    {
        const QString pasta = R + QStringLiteral("quadros");
        // A test may watch more than once; frames left from a longer earlier run would otherwise
        // be played again.
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        // Four-digit names (0000.jpg, 0012.jpg) make the order by name the same as the order of
        // the frames.
        for (size_t i = 0; i < quadros.size(); ++i)
            cv::imwrite(QStringLiteral("%1/%2.jpg").arg(pasta).arg(i, 4, 10, QLatin1Char('0')).toStdString(), quadros[i]);
        // With one frame a second, the index of a frame is also its time, which is what lets the
        // tests compare report times with positions in `quadros`. The caller's options go last.
        const Execucao e = roda(QStringList{QStringLiteral("watch"), QStringLiteral("--camera"), pasta,
                                            QStringLiteral("--quadros-por-segundo"), QStringLiteral("1")} + opcoes);
        EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
        // The summary must count as many frames as were written. The blank after the number keeps
        // "quadros 3" from matching "quadros 30".
        EXPECT_TRUE(e.saida.contains(QStringLiteral("quadros %1 ").arg(quadros.size()))) << e.saida.toStdString();
        std::vector<Relato> relatos;
        // Two kinds of line matter here, told apart by their first word. The summary has the
        // number of faces in its fourth field. A report has the identifier in its second and the
        // time in its fourth, which loses its last character and is rounded: "12.0s" would give
        // 12. Other lines are passed over.
        for (const QString &linha : e.saida.split(QLatin1Char('\n'))) {
            const QStringList campos = linha.split(QLatin1Char(' '));
            if (campos.size() >= 4 && campos[0] == QLatin1String("quadros"))
                facesVistas = campos[3].toInt();
            if (campos.size() == 4 && campos[0] == QLatin1String("identificado"))
                relatos.emplace_back(qRound(campos[3].chopped(1).toDouble()), campos[1].toStdString());
        }
        return relatos;
    }
    // A zero interval lets a person be reported again in the very next frame, for tests where the
    // same face appears in several frames and each one counts.
    std::vector<Relato> vigiaSemRepeticao(const std::vector<cv::Mat> &quadros)
    {
        return vigia(quadros, {QStringLiteral("--intervalo-repeticao"), QStringLiteral("0")});
    }

    // The identifier the board reads: the first comma-separated field of the first line.
    QString identificado()
    {
        // Gives an empty string when there is no file. An empty first line is harmless too, since
        // splitting it still yields one empty field for first().
        QFile f(R + QStringLiteral("tembro_identificacao.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(',')).first();
    }
    // A missing file and an empty one both give an empty array, so a test that compares contents
    // must first make sure that there are some.
    QByteArray conteudo(const QString &arquivo)
    {
        QFile f(R + arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The position sets the identifier in the test below: 11 + index, so the astronaut is 11 and
// Hopper 12.
const Foto *const pessoas[] = {&astronauta, &hopper};

TEST_F(MotorFacial, EnrolledPeopleAreIdentifiedInChangedCopiesOfTheirPhotos)
{
    for (size_t i = 0; i < std::size(pessoas); ++i)
        ASSERT_NO_FATAL_FAILURE(inclui(*pessoas[i], QString::number(11 + i)));
    // A third person, whom the others must not be taken for.
    ASSERT_NO_FATAL_FAILURE(inclui(messi, QStringLiteral("19")));
    for (const char *id : {"11", "12", "19"})
        EXPECT_TRUE(QFile::exists(R + QStringLiteral("Encodings/%1.min").arg(QLatin1String(id))));

    const Mudanca mudancas[] = {Mudanca::Espelhada, Mudanca::Escura, Mudanca::Recortada};
    std::vector<cv::Mat> quadros;
    std::vector<Relato> esperados;
    std::vector<std::string> descricao;
    for (const Mudanca m : mudancas)
        for (size_t i = 0; i < std::size(pessoas); ++i) {
            // The size before the frame is pushed is that frame's index and so its second; this
            // line must stay ahead of the push_back. Hopper darkened, for example, is the fourth
            // frame and is expected as {3, "12"}.
            esperados.emplace_back(static_cast<int>(quadros.size()), std::to_string(11 + i));
            descricao.push_back(std::string(pessoas[i]->nome) + " " + nomeDe(m));
            quadros.push_back(quadro(foto(*pessoas[i]), m));
        }
    const std::vector<Relato> relatos = vigiaSemRepeticao(quadros);
    for (size_t k = 0; k < esperados.size(); ++k)
        EXPECT_NE(std::find(relatos.begin(), relatos.end(), esperados[k]), relatos.end()) << descricao[k] << " not identified";
    // The expected pairs are all different, so finding each of them and having the same count
    // leaves no room for an extra report, such as someone taken for the third person, 19.
    EXPECT_EQ(relatos.size(), esperados.size()) << "a frame was reported twice or as someone else";
    // No board took the first report: it is still the file's line.
    EXPECT_EQ(identificado(), QStringLiteral("11"));
}

TEST_F(MotorFacial, AFaceNotEnrolledIsNeverReported)
{
    ASSERT_NO_FATAL_FAILURE(inclui(astronauta, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("2")));
    const cv::Mat m = foto(messi);
    const std::vector<Relato> relatos =
        vigiaSemRepeticao({quadro(m, Mudanca::Nenhuma), quadro(m, Mudanca::Espelhada), quadro(m, Mudanca::Escura), quadro(m, Mudanca::Recortada)});
    // An empty list of reports would also come from a detector that saw nothing; a face must have
    // been found for the refusal to mean anything.
    EXPECT_GT(facesVistas, 0) << "no face found at all: the case shows nothing";
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(relatos.empty()) << relatos.front().second << " reported for a face never enrolled";
    EXPECT_FALSE(QFile::exists(R + QStringLiteral("tembro_identificacao.txt")));
}

TEST_F(MotorFacial, AddRefusesAPhotoWithoutExactlyOneFaceAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("1")));
    // The bytes of the face set with one person enrolled. Each refused "add" below is compared
    // with them, so even a rewrite with other contents would show.
    const QByteArray conjunto = conteudo(QStringLiteral("conjunto_faces.dat"));
    // Fatal, because an empty array would also equal the contents of a file that does not exist.
    ASSERT_FALSE(conjunto.isEmpty());

    QDir(R).mkpath(QStringLiteral("faces"));
    const QString duas = R + QStringLiteral("faces/duas.jpg");
    ASSERT_TRUE(cv::imwrite(duas.toStdString(), ladoALado(foto(astronauta), foto(hopper))));
    const QString texto = R + QStringLiteral("faces/texto.jpg");
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not a picture");
    t.close();
    // The photos differ but the identifier is 9 in each case, so one template name,
    // Encodings/9.min, shows whether something was stored.
    const struct {
        const char *caso;
        QString foto;
    } casos[] = {
        {"no face", fotoEm(semFace, QStringLiteral("9"))},
        {"two faces", duas},
        {"not a picture", texto},
        {"no such file", R + QStringLiteral("faces/nenhuma.jpg")},
    };
    for (const auto &c : casos) {
        const Execucao e = roda({QStringLiteral("add"), c.foto, QStringLiteral("9")});
        EXPECT_NE(e.codigo, 0) << c.caso;
        EXPECT_FALSE(e.erro.trimmed().isEmpty()) << c.caso;
        EXPECT_FALSE(QFile::exists(R + QStringLiteral("Encodings/9.min"))) << c.caso;
        EXPECT_EQ(conteudo(QStringLiteral("conjunto_faces.dat")), conjunto) << c.caso;
    }
    // An identifier that would name a file outside "Encodings" is refused before anything.
    const Execucao e = roda({QStringLiteral("add"), fotoEm(astronauta, QStringLiteral("2")), QStringLiteral("../2")});
    EXPECT_NE(e.codigo, 0);
    EXPECT_EQ(conteudo(QStringLiteral("conjunto_faces.dat")), conjunto);
}

TEST_F(MotorFacial, DelForgetsTheFaceAndItsTemplate)
{
    ASSERT_NO_FATAL_FAILURE(inclui(astronauta, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("2")));
    const Execucao e = roda({QStringLiteral("del"), QStringLiteral("1")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_FALSE(QFile::exists(R + QStringLiteral("Encodings/1.min")));
    EXPECT_EQ(roda({QStringLiteral("del"), QStringLiteral("77")}).codigo, 0) << "forgetting an unknown identifier is no error";

    // The astronaut comes first and must now pass as unknown, while Hopper in the next frame must
    // still be known. This shows that "del" removed one entry and left the other usable.
    const std::vector<Relato> relatos = vigiaSemRepeticao({quadro(foto(astronauta), Mudanca::Nenhuma), quadro(foto(hopper), Mudanca::Nenhuma)});
    EXPECT_EQ(relatos, (std::vector<Relato>{{1, "2"}}));
}

TEST_F(MotorFacial, GetOfAStoredTemplateIdentifiesWithoutThePhoto)
{
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("5")));
    ASSERT_NO_FATAL_FAILURE(inclui(astronauta, QStringLiteral("6")));
    // Another engine folder that has only the templates, as the board gives them from the
    // database; the file's name is the identifier.
    QTemporaryDir outro;
    const QString O = outro.path() + QLatin1Char('/');
    QDir(O).mkpath(QStringLiteral("Encodings"));
    ASSERT_TRUE(QFile::copy(R + QStringLiteral("Encodings/5.min"), O + QStringLiteral("Encodings/5.min")));
    ASSERT_TRUE(QFile::copy(R + QStringLiteral("Encodings/6.min"), O + QStringLiteral("Encodings/6.min")));
    QFile danificado(O + QStringLiteral("Encodings/7.min"));
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly));
    // The first 100 bytes of a real template stand for a damaged file. They are read through R, so
    // this has to happen before R is changed below.
    danificado.write(conteudo(QStringLiteral("Encodings/5.min")).left(100));
    danificado.close();

    for (const char *id : {"5", "6"}) {
        // The folder is given explicitly because R still names the first one, where the photos
        // were enrolled.
        const Execucao e = roda(O, {QStringLiteral("get"), O + QStringLiteral("Encodings/%1.min").arg(QLatin1String(id))});
        ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    }
    const Execucao ruim = roda(O, {QStringLiteral("get"), O + QStringLiteral("Encodings/7.min")});
    EXPECT_NE(ruim.codigo, 0);
    EXPECT_FALSE(ruim.erro.isEmpty());

    // From here the watch runs in the second folder, which never saw a photo. Its knowledge of the
    // two people can come only from the "get" commands, and the failed one for 7 must not have
    // spoiled it.
    R = O;
    const std::vector<Relato> relatos =
        vigiaSemRepeticao({quadro(foto(hopper), Mudanca::Escura), quadro(foto(astronauta), Mudanca::Espelhada), quadro(foto(messi), Mudanca::Nenhuma)});
    EXPECT_EQ(relatos, (std::vector<Relato>{{0, "5"}, {1, "6"}}));
}

TEST_F(MotorFacial, WatchReportsAPersonOncePerRepeatInterval)
{
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("3")));
    ASSERT_NO_FATAL_FAILURE(inclui(astronauta, QStringLiteral("4")));
    // 25 s of scene: Hopper stands before the camera all along, the astronaut comes in at
    // 12 s, a stranger at 5 s.
    const cv::Mat h = quadro(foto(hopper), Mudanca::Nenhuma);
    // The pair is 1280 × 640 and is halved to fit the frame, giving 640 × 320 with 80 grey rows
    // above and below. Each face is thus smaller than in a frame of its own.
    const cv::Mat ambos = quadro(ladoALado(foto(hopper), foto(astronauta)), Mudanca::Nenhuma);
    const cv::Mat estranho = quadro(ladoALado(foto(hopper), foto(messi)), Mudanca::Nenhuma);
    std::vector<cv::Mat> quadros;
    // Second 5 shows Hopper with the stranger, seconds 0 to 11 otherwise Hopper alone, and 12 to
    // 24 both enrolled people.
    for (int s = 0; s < 25; ++s)
        quadros.push_back(s == 5 ? estranho : s >= 12 ? ambos : h);
    const std::vector<Relato> relatos = vigia(quadros, {QStringLiteral("--intervalo-repeticao"), QStringLiteral("10")});
    // The interval runs separately for each person from that person's last report: Hopper at 0, 10
    // and 20, the astronaut at 12 and 22. The next ones would fall at 30 and 32, after the scene
    // ends. The stranger at 5 adds nothing, and Hopper is still within his interval there.
    EXPECT_EQ(relatos, (std::vector<Relato>{{0, "3"}, {10, "3"}, {12, "4"}, {20, "3"}, {22, "4"}}));

    // No board took the first report: later ones never replaced it. No temporary file is left
    // beside it.
    EXPECT_EQ(identificado(), QStringLiteral("3"));
    const QStringList restos = QDir(R).entryList({QStringLiteral("*.novo*")}, QDir::Files);
    EXPECT_TRUE(restos.isEmpty()) << restos.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MotorFacial, TheRepeatIntervalComesFromTheSettingsFileByDefault)
{
    ASSERT_NO_FATAL_FAILURE(inclui(hopper, QStringLiteral("3")));
    const cv::Mat h = quadro(foto(hopper), Mudanca::Nenhuma);
    // The default is a minute.
    EXPECT_EQ(vigia(std::vector<cv::Mat>(3, h)).size(), 1u);
    // No interval is given on the command line in this test, so the file alone decides. The same
    // three frames, at 0, 1 and 2 s, gave one report without it and give three with an interval of
    // 1.
    QFile ini(R + QStringLiteral("commands.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("# reports\nintervalo_repeticao = 1\n");
    ini.close();
    EXPECT_EQ(vigia(std::vector<cv::Mat>(3, h)).size(), 3u);
    // Opening for writing truncates the file, so the valid setting is gone and only the unreadable
    // value remains.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("intervalo_repeticao = logo\n");
    ini.close();
    // "del" has no use for the interval, yet it must fail as well: the settings are checked for
    // commands other than watch, and the error has to name the file.
    const Execucao e = roda({QStringLiteral("del"), QStringLiteral("3")});
    EXPECT_NE(e.codigo, 0) << "a setting it does not understand stops the engine";
    EXPECT_TRUE(e.erro.contains(QStringLiteral("commands.ini"))) << e.erro.toStdString();
}

} // namespace

TEST_F(MotorFacial, BatchRunsEachCommandOfItsListAndSaysHowEachWent)
{
    const Execucao versao = roda({QStringLiteral("--version")});
    EXPECT_EQ(versao.codigo, 0);
    // The newlines on both sides require a whole line with exactly this text, not a longer list of
    // capabilities that merely contains it.
    EXPECT_TRUE(versao.saida.contains(QStringLiteral("\ncapacidades: lote\n"))) << versao.saida.toStdString();

    // Enrolled beforehand so that the list has someone to forget.
    ASSERT_NO_FATAL_FAILURE(inclui(messi, QStringLiteral("9")));
    // A folder with a blank in its name: the list's fields are separated by tabs.
    QDir(R).mkpath(QStringLiteral("com espaco"));
    const QString hopperEm = R + QStringLiteral("com espaco/h.jpg");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(hopper.caminho), hopperEm));
    const QString lista = R + QStringLiteral("lista.txt");
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Six commands, of which three are meant to fail: a photo without a face, an identifier that
    // leads out of the folder, and an unknown command. They stand between and after good ones to
    // show that a failure does not stop the list. The four-argument arg() replaces all markers in
    // one pass, so a path holding a percent sign and a digit is not expanded again.
    f.write(QStringLiteral("add\t%1\t21\n"
                           "add\t%2\t22\n"
                           "add\t%3\t23\n"
                           "del\t9\n"
                           "add\t%4\t../24\n"
                           "mistura\t1\n")
                .arg(fotoEm(astronauta, QStringLiteral("21")), hopperEm, fotoEm(semFace, QStringLiteral("23")),
                     fotoEm(astronauta, QStringLiteral("24")))
                .toUtf8());
    f.close();
    const Execucao e = roda({QStringLiteral("lote"), lista});
    // The exit code is 0 although some entries fail; how each one went is told only by its own
    // line of output.
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    const QStringList linhas = e.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fatal, because the checks below index the lines directly. Each command gives one line,
    // numbered from 1 in the order of the list.
    ASSERT_EQ(linhas.size(), 6) << e.saida.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("1 ok"));
    EXPECT_EQ(linhas[1], QStringLiteral("2 ok"));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("3 erro nenhuma face"))) << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], QStringLiteral("4 ok"));
    EXPECT_TRUE(linhas[4].startsWith(QStringLiteral("5 erro "))) << "an identifier outside Encodings is refused";
    EXPECT_TRUE(linhas[5].startsWith(QStringLiteral("6 erro "))) << linhas[5].toStdString();
    for (const char *id : {"21", "22"})
        EXPECT_TRUE(QFile::exists(R + QStringLiteral("Encodings/%1.min").arg(QLatin1String(id)))) << id;
    // 23 was never stored because its photo has no face, and 9 was stored before the batch and
    // removed by it.
    for (const char *id : {"23", "9"})
        EXPECT_FALSE(QFile::exists(R + QStringLiteral("Encodings/%1.min").arg(QLatin1String(id)))) << id;

    // The set written at the end holds what the list did: both enrolled, the one forgotten.
    const std::vector<Relato> relatos = vigiaSemRepeticao(
        {quadro(foto(hopper), Mudanca::Espelhada), quadro(foto(astronauta), Mudanca::Escura), quadro(foto(messi), Mudanca::Nenhuma)});
    // Identifiers follow the list, not the order of the frames: Hopper is 22 and appears first,
    // the astronaut is 21. The third frame shows the person forgotten as 9 and must give no
    // report.
    EXPECT_EQ(relatos, (std::vector<Relato>{{0, "22"}, {1, "21"}}));
}
