// The registration dialog on a real club database, with the real queue board writing its
// entries: the kinds of game and their counts, the member search and the random member,
// members identified by face meanwhile, leaving without OK, and "Entrada na Fila".

#include "common/Aleatorio.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "components/BitBtnPlus.h"
#include "components/FotoCartao.h"
#include "data/fila/RemocaoNoTermino.h"
#include "registration/QrEquipe.h"
#include "registration/UCadastraParticipantes.h"
#include "search/UFrmPesqAss.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::Backend;
using testing_support::QuadroDeTeste;

namespace {

const QString kAtingida = QStringLiteral("Quantidade de participantes, já foi atingida.");
const QString kEsperaAgora = QStringLiteral("Equipe registrada na fila.\nHá quadra livre: a equipe pode entrar agora.");
const QString kEsperaEstimada = QStringLiteral("Equipe registrada na fila.\nEspera estimada para entrar em quadra: %1.");
const QString kConfirma = QStringLiteral("Ao fechar esta tela, os participantes selecionados serão EXCLUÍDOS e não farão parte "
                                         "da fila. Confirma a exclusão?");
const QString kConflito =
    QStringLiteral("Outra estação alterou estes dados ao mesmo tempo. Nada foi gravado; confira a fila e repita a operação.");

QString duplicado(const QString &nome)
{
    return QStringLiteral("O cadastro de ") + nome + QStringLiteral("já encontra-se na lista deste evento.");
}

// The board of QuadroDeTeste on location 10 ("Tênis"), with the dialog opened on it as the
// board opens it.
class Cadastro {
public:
    explicit Cadastro(Backend backend = Backend::Embedded) : t(backend) {}
    ~Cadastro()
    {
        dialogos::instalaExecutorModal({});
        aleatorio::substitui({});
        d.reset();
    }

    TFrmFilaEventos &quadro()
    {
        if (!t.quadro) {
            t.abre();
            t.seleciona(10);
        }
        return *t.quadro;
    }
    TFrmCadastraParticipantes &abre(const QString &tipo = QString())
    {
        d = std::make_unique<TFrmCadastraParticipantes>(quadro(), &quadro());
        quadro().LimpaCartoes(false, d.get());
        // Modal, as the board shows it: the board's live reload waits for it to close.
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        if (!tipo.isEmpty())
            d->ComboBox1->setCurrentIndex(d->ComboBox1->findText(tipo));
        return *d;
    }

    // The member search as the operator uses it: types `texto`, then clicks the row whose
    // name is `nome` (none: leaves without choosing).
    void pelaPesquisa(const QString &texto, const QString &nome)
    {
        dialogos::instalaExecutorModal([texto, nome](QDialog *dialogo) {
            auto *p = qobject_cast<TFrmPesqAss *>(dialogo);
            if (!p)
                return int(QDialog::Rejected);
            p->AbrePagina(p->tsNovaPesquisa);
            p->edtPesquisa_NOVA->setText(texto);
            p->JvArrowButton1->click();
            for (int linha = 0; !nome.isEmpty() && linha < p->Modelo->rowCount(); ++linha)
                if (p->Modelo->index(linha, 1).data().toString() == nome) {
                    p->DBGrid1->clicked(p->Modelo->index(linha, 1));
                    break;
                }
            return p->result();
        });
        d->Button2->click();
        dialogos::instalaExecutorModal({});
    }
    // "Novo Associado" in the member search.
    void pedeNovoCadastro()
    {
        dialogos::instalaExecutorModal([](QDialog *dialogo) {
            auto *p = static_cast<TFrmPesqAss *>(dialogo);
            p->mnuNovoSocio->trigger();
            return p->result();
        });
        d->Button2->click();
        dialogos::instalaExecutorModal({});
    }
    // "Simula Participante aleatório" with the generator giving `sorteado` (0 to 99, so the
    // skip is one more).
    void aoAcaso(int sorteado)
    {
        aleatorio::substitui([sorteado](int) { return sorteado; });
        d->Button4->click();
        aleatorio::substitui({});
    }

    // The dialog's cards, left to right: "<member's name>|<second line>|<picture>", the
    // picture "miniatura" (the red thumbnail), "sem foto" or "outra".
    QStringList cartoesDoDialogo() const
    {
        QList<PainelClicavel *> cartoes = d->sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly);
        std::sort(cartoes.begin(), cartoes.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
        QStringList vista;
        for (PainelClicavel *c : cartoes) {
            const QString n = QString::number(c->Tag);
            const QString primeira = c->findChild<QLabel *>(QStringLiteral("etiqueta_") + n)->text();
            vista << primeira.mid(n.size() + 1) + QLatin1Char('|') +
                         c->findChild<QLabel *>(QStringLiteral("etiquetaB_") + n)->text() + QLatin1Char('|') +
                         foto(c->findChild<FotoCartao *>(QStringLiteral("imagem_") + n)->Foto());
        }
        return vista;
    }
    static QString foto(const QImage &imagem)
    {
        if (imagem.isNull())
            return QStringLiteral("sem foto");
        const QColor meio = imagem.pixelColor(imagem.width() / 2, imagem.height() / 2);
        return meio.red() > 200 && meio.green() < 60 && meio.blue() < 60 ? QStringLiteral("miniatura") : QStringLiteral("outra");
    }
    // The board's own cards (the dialog's are children of the board too, in its own box).
    int cartoesDoQuadro() const
    {
        int n = 0;
        for (QWidget *w : t.quadro->sb->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            n += w->objectName().startsWith(QLatin1String("painel_familia_")) ? 1 : 0;
        return n;
    }
    // The location's waiting entries: "matricula nome equipe categoria", in entry order.
    QStringList fila()
    {
        QStringList linhas;
        for (const auto &r : t.clube(QStringLiteral("select matricula, nome, equipe, categoria from cadastrados "
                                                    "where evento = 10 and PAGO = 'F' order by codigo"))
                                 .rows)
            linhas << QStringLiteral("%1 %2 %3 %4").arg(r[0].toInt()).arg(r[1].toString(), r[2].toString(), r[3].toString());
        return linhas;
    }
    QStringList textos() const { return t.m.dialogos.textos(); }
    void esqueceDialogos() { t.m.dialogos.pedidos.clear(); }

    QuadroDeTeste t;
    std::unique_ptr<TFrmCadastraParticipantes> d;
};

} // namespace

TEST(CadastraParticipantes, OpensWithoutKindAndTheKindOnceChosenStays)
{
    Cadastro c;
    TFrmCadastraParticipantes &d = c.abre();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastra Participantes"));
    EXPECT_EQ(d.size(), QSize(1041, 614));
    EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(d.QuantidadeParticipantes(), 0);
    EXPECT_TRUE(d.gb1->isHidden());
    EXPECT_FALSE(d.BitBtnPlus1->isEnabled());
    EXPECT_EQ(d.BitBtnPlus1->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.BitBtnPlus2->text(), QStringLiteral("Fecha"));
    EXPECT_EQ(d.sb->height(), 389);
    EXPECT_EQ(d.sb->parentWidget(), d.gb1);

    d.ComboBox1->setCurrentIndex(1);
    EXPECT_FALSE(d.gb1->isHidden());
    EXPECT_FALSE(d.ComboBox1->isEnabled());
    EXPECT_EQ(d.QuantidadeParticipantes(), 2);
    // Nothing was added: leaving asks nothing and writes nothing.
    d.BitBtnPlus2->click();
    EXPECT_EQ(d.result(), 3);
    EXPECT_TRUE(c.textos().isEmpty());
}

TEST(CadastraParticipantes, EachKindEnablesOKExactlyAtItsCountAndThenAddsNobody)
{
    struct Caso {
        const char *tipo;
        int quantidade;
    };
    for (const Caso caso : {Caso{"DUPLA", 4}, Caso{"Individual", 2}, Caso{"Sozinho", 1}}) {
        SCOPED_TRACE(caso.tipo);
        Cadastro c;
        TFrmCadastraParticipantes &d = c.abre(QString::fromLatin1(caso.tipo));
        const QString equipe = d.Equipe();
        QStringList esperado;
        QStringList cartoes;
        for (int i = 0; i < caso.quantidade; ++i) {
            EXPECT_FALSE(d.BitBtnPlus1->isEnabled()) << i;
            // Half by the search, half at random (members 1001 + skip in the server's order).
            if (i % 2 == 0) {
                c.pelaPesquisa(QStringLiteral("SÓCIO 100%1").arg(i + 1), QStringLiteral("SÓCIO 100%1").arg(i + 1));
                esperado << QStringLiteral("%1 SÓCIO %1 %2 %3").arg(1001 + i).arg(equipe, QLatin1String(caso.tipo));
            } else {
                c.aoAcaso(9 + i); // skip 10 + i
                esperado << QStringLiteral("%1 SÓCIO %1 %2 %3").arg(1011 + i).arg(equipe, QLatin1String(caso.tipo));
            }
            cartoes << esperado.last().section(QLatin1Char(' '), 1, 2) + QLatin1Char('|') + QLatin1String(caso.tipo) +
                           QStringLiteral(" / Partida: ") + equipe;
        }
        EXPECT_TRUE(c.textos().isEmpty()) << c.textos().join('|').toStdString();
        EXPECT_TRUE(d.BitBtnPlus1->isEnabled());
        EXPECT_EQ(c.fila(), esperado);
        QStringList vistos = c.cartoesDoDialogo();
        for (QString &v : vistos)
            v = v.section(QLatin1Char('|'), 0, 1);
        EXPECT_EQ(vistos, cartoes);
        // The board shows none of them until the dialog is over.
        EXPECT_EQ(c.cartoesDoQuadro(), 0);

        // Complete: every add button says so and adds nobody.
        for (QPushButton *b : {d.Button1, d.Button2, d.Button3, d.Button4})
            b->click();
        EXPECT_EQ(c.textos(), QStringList(4, kAtingida));
        EXPECT_EQ(c.fila(), esperado);
        d.BitBtnPlus1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // OK asks nothing; it tells the team's wait (the location's courts are free).
        ASSERT_EQ(c.textos().size(), 5);
        EXPECT_EQ(c.textos().last(), kEsperaAgora);
        EXPECT_EQ(d.EsperaEstimada(), QStringLiteral("agora"));
        EXPECT_EQ(c.fila(), esperado);
    }
}

// After OK a QR code of the team's web page, when the club set the web view's address; none
// without it, and none when the dialog is left without OK.
TEST(CadastraParticipantes, OKShowsTheTeamPagesQRCodeWhenTheWebAddressIsSet)
{
    for (const bool comEndereco : {true, false}) {
        SCOPED_TRACE(comEndereco ? "address set" : "no address");
        Cadastro c;
        if (comEndereco) {
            QFile ini(c.t.m.programa.ini());
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("[web]\r\nEndereco publico=http://192.168.0.10:8080/\r\n");
        }
        TFrmCadastraParticipantes &d = c.abre(QStringLiteral("Sozinho"));
        c.aoAcaso(0);
        ASSERT_TRUE(d.BitBtnPlus1->isEnabled());
        QStringList mostrados;
        QImage codigo;
        QString aviso;
        const qsizetype mensagensAntes = c.textos().size();
        dialogos::instalaExecutorModal([&](QDialog *dialogo) {
            if (auto *qr = qobject_cast<qrEquipe::DialogoQr *>(dialogo)) {
                mostrados << qr->Endereco();
                codigo = qr->Codigo();
                aviso = qr->Aviso();
            }
            return int(QDialog::Accepted);
        });
        d.BitBtnPlus1->click();
        dialogos::instalaExecutorModal({});
        EXPECT_EQ(d.result(), QDialog::Accepted);
        if (!comEndereco) {
            EXPECT_TRUE(mostrados.isEmpty());
            // The wait comes as a message of its own.
            EXPECT_EQ(c.textos().mid(mensagensAntes), QStringList{kEsperaAgora});
            continue;
        }
        EXPECT_EQ(mostrados, QStringList{QStringLiteral("http://192.168.0.10:8080/local/10/equipe/") + d.Equipe()});
        EXPECT_FALSE(codigo.isNull());
        // One dialog after OK: the wait heads the code's dialog, no message besides.
        EXPECT_EQ(aviso, kEsperaAgora);
        EXPECT_EQ(c.textos().size(), mensagensAntes);
        // Leaving another registration without OK shows none.
        mostrados.clear();
        TFrmCadastraParticipantes &e = c.abre(QStringLiteral("Sozinho"));
        dialogos::instalaExecutorModal([&](QDialog *dialogo) {
            if (auto *qr = qobject_cast<qrEquipe::DialogoQr *>(dialogo))
                mostrados << qr->Endereco();
            return int(QDialog::Accepted);
        });
        e.BitBtnPlus2->click();
        dialogos::instalaExecutorModal({});
        EXPECT_TRUE(mostrados.isEmpty());
    }
}

// The code a phone reads: square, whole modules with a four-module quiet zone, a version's
// size, and the three finder patterns (dark 7x7 ring, light ring, dark 3x3 centre) at the
// corners where a reader looks for them, none at the fourth.
TEST(QrEquipe, TheCodeHasTheQuietZoneAndTheFinderPatternsAtThreeCorners)
{
    const int modulo = 5;
    const QImage qr = qrEquipe::Imagem(QStringLiteral("http://192.168.0.10:8080/local/10/equipe/123"), modulo);
    ASSERT_FALSE(qr.isNull());
    ASSERT_EQ(qr.width(), qr.height());
    ASSERT_EQ(qr.width() % modulo, 0);
    const int n = qr.width() / modulo - 8; // modules of the symbol
    ASSERT_GE(n, 21);
    EXPECT_EQ((n - 17) % 4, 0) << "a QR version's size";
    const auto escuro = [&](int x, int y) { return qGray(qr.pixel((x + 4) * modulo + modulo / 2, (y + 4) * modulo + modulo / 2)) < 128; };
    for (int i = -4; i < n + 4; ++i)
        for (int margem : {-4, -1, n, n + 3}) {
            ASSERT_EQ(qGray(qr.pixel((i + 4) * modulo, (margem + 4) * modulo)), 255) << "quiet zone";
            ASSERT_EQ(qGray(qr.pixel((margem + 4) * modulo, (i + 4) * modulo)), 255) << "quiet zone";
        }
    const auto localizador = [&](int x0, int y0) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool anel = x == 0 || y == 0 || x == 6 || y == 6;
                const bool centro = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                if (escuro(x0 + x, y0 + y) != (anel || centro))
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(localizador(0, 0));
    EXPECT_TRUE(localizador(n - 7, 0));
    EXPECT_TRUE(localizador(0, n - 7));
    EXPECT_FALSE(localizador(n - 7, n - 7));
}

TEST(CadastraParticipantes, CardsInTheDialogCarryTheMembersThumbnailAndCannotBeMarked)
{
    Cadastro c;
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("Individual"));
    c.pelaPesquisa(QStringLiteral("SÓCIO 1001"), QStringLiteral("SÓCIO 1001"));
    c.pelaPesquisa(QStringLiteral("SÓCIO 1003"), QStringLiteral("SÓCIO 1003"));
    // 1001 has a thumbnail beside its full photo, 1003 no photo at all.
    EXPECT_EQ(c.cartoesDoDialogo(), QStringList({QStringLiteral("SÓCIO 1001|Individual / Partida: %1|miniatura").arg(d.Equipe()),
                                                 QStringLiteral("SÓCIO 1003|Individual / Partida: %1|sem foto").arg(d.Equipe())}));
    auto *primeiro = d.sb->widget()->findChildren<PainelClicavel *>().value(0);
    ASSERT_NE(primeiro, nullptr);
    EXPECT_TRUE(primeiro->isVisible());
    EXPECT_EQ(primeiro->pos(), QPoint(0, 10));
    EXPECT_EQ(primeiro->Cor(), c.quadro().Cor1);
    const QString n = QString::number(primeiro->Tag);
    QTest::mouseClick(primeiro->findChild<QLabel *>(QStringLiteral("etiqueta_") + n), Qt::LeftButton);
    EXPECT_EQ(primeiro->Cor(), c.quadro().Cor1);
}

TEST(CadastraParticipantes, TheSearchGivesTheChosenRowsPersonAndANewRecordIsRefused)
{
    Cadastro c;
    c.t.executaClube({"insert into dep001 (cotadependente, codigodependente, nomedependente, ativo) "
                      "values (1004, 1, 'LUÍSA FILHA', 'T')"});
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("DUPLA"));
    const QString e = d.Equipe();
    // The dependant's row carries the titular's number: the entry still has her own name.
    c.pelaPesquisa(QStringLiteral("LUÍSA"), QStringLiteral("LUÍSA FILHA"));
    // Nothing chosen: nothing added.
    c.pelaPesquisa(QStringLiteral("SÓCIO 1005"), QString());
    // A new record asked for: refused, nothing written.
    c.pedeNovoCadastro();
    // A member already waiting here: the duplicate message, no second entry.
    c.pelaPesquisa(QStringLiteral("SÓCIO 1002"), QStringLiteral("SÓCIO 1002"));
    c.pelaPesquisa(QStringLiteral("SÓCIO 1002"), QStringLiteral("SÓCIO 1002"));

    EXPECT_EQ(c.textos(), QStringList({TFrmCadastraParticipantes::kNovoCadastroRecusado, duplicado(QStringLiteral("SÓCIO 1002"))}));
    EXPECT_EQ(c.fila(), QStringList({QStringLiteral("1004 LUÍSA FILHA %1 DUPLA").arg(e), QStringLiteral("1002 SÓCIO 1002 %1 DUPLA").arg(e)}));
    EXPECT_EQ(c.cartoesDoDialogo().size(), 2);
    EXPECT_EQ(c.quadro().ordem, 2);
    EXPECT_FALSE(d.BitBtnPlus1->isEnabled());
    EXPECT_EQ(c.t.clube(QStringLiteral("select count(*) from cadastrados where matricula <= 0")).rows[0][0].toInt(), 0);
}

TEST(CadastraParticipantes, TheRandomMemberIsAnActiveMemberOrNobody)
{
    Cadastro c;
    // Three active members; the draw's skip (1 to 100) mostly lies past them.
    c.t.executaClube({"update ass001 set ativo = 'F' where numerodacota > 1003"});
    c.abre(QStringLiteral("DUPLA"));
    for (const int sorteado : {99, 1, 2}) // skips 100 (past them), 2, 3
        c.aoAcaso(sorteado);
    EXPECT_TRUE(c.textos().isEmpty()) << c.textos().join('|').toStdString();
    QStringList matriculas;
    for (const QString &linha : c.fila())
        matriculas << linha.section(QLatin1Char(' '), 0, 0);
    std::sort(matriculas.begin(), matriculas.end());
    EXPECT_EQ(matriculas, QStringList({"1001", "1002", "1003"}));

    // Every active member waiting: the next draw meets one of them again.
    c.aoAcaso(5);
    EXPECT_EQ(c.textos().size(), 1);
    EXPECT_TRUE(c.textos().value(0).endsWith(QStringLiteral("já encontra-se na lista deste evento.")));

    // No active member at all: told, nothing written.
    c.esqueceDialogos();
    c.t.executaClube({"update ass001 set ativo = 'F'"});
    c.aoAcaso(3);
    EXPECT_EQ(c.textos(), QStringList{TFrmCadastraParticipantes::kSemCadastroAtivo});
    EXPECT_EQ(c.fila().size(), 3);
    EXPECT_EQ(c.quadro().ordem, 3);
    EXPECT_EQ(c.cartoesDoDialogo().size(), 3);
}

TEST(CadastraParticipantes, MembersIdentifiedByFaceMeanwhileCountAndCanPushTheTeamPastItsKind)
{
    Cadastro c;
    TFrmFilaEventos &f = c.quadro();
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("DUPLA"));
    for (const int sorteado : {0, 1, 2})
        c.aoAcaso(sorteado);
    // The board's identification adds the fourth member on the board, not in the dialog.
    const auto identifica = [&f](int cota) {
        f.Inclui_Nome(true, cota, QStringLiteral("SÓCIO %1").arg(cota), QStringLiteral("acertar facial"),
                      QStringLiteral("acertar facial"), -1, &f);
    };
    identifica(1010);
    EXPECT_EQ(c.cartoesDoDialogo().size(), 3);
    EXPECT_EQ(c.cartoesDoQuadro(), 1);
    EXPECT_FALSE(d.BitBtnPlus1->isEnabled()); // nothing in the dialog looked yet
    d.Button3->click();
    EXPECT_TRUE(d.BitBtnPlus1->isEnabled());
    EXPECT_EQ(c.textos(), QStringList{kAtingida});

    // A fifth: the count is past the kind, OK goes off again and no button calls it complete.
    identifica(1011);
    // OK, still on from the last look, does not accept a team past its kind.
    ASSERT_TRUE(d.BitBtnPlus1->isEnabled());
    d.BitBtnPlus1->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.BitBtnPlus1->isEnabled());
    c.esqueceDialogos();
    d.Button1->click();
    EXPECT_FALSE(d.BitBtnPlus1->isEnabled());
    d.Button3->click();
    EXPECT_TRUE(c.textos().isEmpty());

    // Leaving removes the dialog's own three; the two identified by face stay in the queue.
    d.BitBtnPlus2->click();
    EXPECT_EQ(c.textos(), QStringList{kConfirma});
    EXPECT_EQ(d.result(), 3);
    EXPECT_EQ(c.fila(), QStringList({QStringLiteral("1010 SÓCIO 1010 acertar facial acertar facial"),
                                     QStringLiteral("1011 SÓCIO 1011 acertar facial acertar facial")}));
}

TEST(CadastraParticipantes, ClicksQueuedWhileAMemberIsAddedWaitForItsCard)
{
    Cadastro c;
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("Individual"));
    c.t.m.dialogos.responde(dialogos::Botao::Sim);
    // Run while the member's photo is fetched: the entry is written, its card not yet made.
    bool rodou = false;
    QTimer::singleShot(0, &d, [&]() {
        rodou = true;
        d.Button4->click();
        d.BitBtnPlus2->click();
    });
    c.aoAcaso(0);
    ASSERT_TRUE(rodou);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(c.textos().isEmpty());
    EXPECT_EQ(c.fila().size(), 1);
    EXPECT_EQ(c.cartoesDoDialogo().size(), 1);
}

TEST(CadastraParticipantes, LeavingWithoutOKAsksAndThenDeletesTheDialogsEntries)
{
    Cadastro c;
    const int outraEquipe = c.t.entrada(10, 1020, QStringLiteral("7"));
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("DUPLA"));
    c.aoAcaso(0);
    c.aoAcaso(1);
    ASSERT_EQ(c.fila().size(), 3);

    // "Não": the dialog stays with its members.
    c.t.m.dialogos.responde(dialogos::Botao::Nao);
    d.BitBtnPlus2->click();
    EXPECT_EQ(c.textos(), QStringList{kConfirma});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(c.fila().size(), 3);
    EXPECT_EQ(c.cartoesDoDialogo().size(), 2);

    // Closing the window asks the same; "Sim" deletes exactly the dialog's two entries.
    c.esqueceDialogos();
    d.close();
    EXPECT_EQ(c.textos(), QStringList{kConfirma});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(c.fila(), QStringList{QStringLiteral("1020 SÓCIO 1020 7 DUPLA")});
    EXPECT_TRUE(c.cartoesDoDialogo().isEmpty());
    EXPECT_EQ(c.t.clube(QStringLiteral("select codigo from cadastrados")).rows[0][0].toInt(), outraEquipe);
}

namespace {

class CadastraParticipantesBancos : public testing_support::DatabaseTest {};

TEST_P(CadastraParticipantesBancos, OkTellsTheNewTeamsEstimatedWait)
{
    // Both courts of the location taken by games of unknown kind (the default hour), 20
    // minutes ago for the earlier one.
    Cadastro c(GetParam());
    c.t.executaClube({"insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                      "values (101, 1019, '000', current_date, 1, 0)",
                      "insert into SRRESERVAS (CODACOMODACAO, COTA, TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA) "
                      "values (102, 1020, '000', current_date, 1, 0)"});
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("Sozinho"));
    c.aoAcaso(9);
    ASSERT_TRUE(d.BitBtnPlus1->isEnabled());
    const QDateTime ocupacao = c.t.clube(QStringLiteral("select min(modificacao) from SRRESERVAS")).rows[0][0].toDateTime();
    relogio::fixa(ocupacao.addSecs(20 * 60));
    d.BitBtnPlus1->click();
    relogio::fixa(QDateTime());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.EsperaEstimada(), QStringLiteral("≈ 40 min"));
    ASSERT_FALSE(c.textos().isEmpty());
    EXPECT_EQ(c.textos().last(), kEsperaEstimada.arg(QStringLiteral("≈ 40 min")));
}

// Another station: its own attachment and a transaction it keeps open until told.
class OutraEstacao {
public:
    explicit OutraEstacao(QuadroDeTeste &t)
    {
        conexao_.attach(t.m.clube);
        transacao_ = std::make_unique<fb::Transaction>(conexao_);
        transacao_->start();
    }
    void executa(const QString &sql)
    {
        fb::Statement s(conexao_, *transacao_);
        s.prepare(sql);
        s.execute(*transacao_);
    }
    void confirma() { transacao_->commit(); }

private:
    fb::Connection conexao_;
    std::unique_ptr<fb::Transaction> transacao_;
};

} // namespace

TEST_P(CadastraParticipantesBancos, AbandonedTeamGoesWhollyOrNotAtAll)
{
    Cadastro c(GetParam());
    c.t.m.configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\nEspera bloqueio=1\r\n"));
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("DUPLA"));
    for (const int sorteado : {0, 1, 2})
        c.aoAcaso(sorteado);
    const QStringList equipe = c.fila();
    ASSERT_EQ(equipe.size(), 3);
    const auto codigos = c.t.clube(QStringLiteral("select codigo from cadastrados order by codigo")).rows;
    {
        // Another station holds the last entry: the deletion of the first two is undone too.
        OutraEstacao outra(c.t);
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(codigos[2][0].toInt()));
        d.BitBtnPlus2->click();
        EXPECT_EQ(c.textos(), QStringList({kConfirma, kConflito}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(c.cartoesDoDialogo().size(), 3);
        EXPECT_FALSE(aplicacao::terminoSolicitado());
        outra.confirma();
    }
    EXPECT_EQ(c.fila(), equipe);

    // Meanwhile another station sent one of them to a court: it stays and is named; the rest go.
    c.t.executaClube({QStringLiteral("update cadastrados set PAGO = 'T' where codigo = %1").arg(codigos[1][0].toInt()).toUtf8().constData()});
    c.esqueceDialogos();
    d.BitBtnPlus2->click();
    EXPECT_EQ(c.textos(), QStringList({kConfirma, QStringLiteral("Estas inscrições não estavam mais na fila (chamadas para a quadra "
                                                                 "ou removidas em outra estação) e não foram removidas aqui:\r%1")
                                                      .arg(codigos[1][0].toInt())}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(c.t.clube(QStringLiteral("select count(*) from cadastrados")).rows[0][0].toInt(), 1);
}

TEST_P(CadastraParticipantesBancos, EntradaNaFilaRegistersATeamThatTheBoardShowsAfterwards)
{
    Cadastro c(GetParam());
    TFrmFilaEventos &f = c.quadro();
    QStringList equipes;
    // Each opening: "Individual" of two members added through the dialog's own buttons; OK
    // when `confirma`, "Fecha" (and "Sim") otherwise.
    const auto abertura = [&](int primeiro, bool confirma) {
        dialogos::instalaExecutorModal([&, primeiro, confirma](QDialog *dialogo) {
            auto *d = qobject_cast<TFrmCadastraParticipantes *>(dialogo);
            EXPECT_EQ(d->parentWidget(), &f); // opened by the board, over it
            EXPECT_EQ(f.ordem, 0);
            equipes << d->Equipe();
            d->ComboBox1->setCurrentIndex(1);
            aleatorio::substitui([primeiro](int) { return primeiro - 1002; });
            d->Button4->click();
            aleatorio::substitui([primeiro](int) { return primeiro - 1001; });
            d->Button4->click();
            aleatorio::substitui({});
            (confirma ? d->BitBtnPlus1 : d->BitBtnPlus2)->click();
            return d->result();
        });
        f.EntradanaFila1->trigger();
        dialogos::instalaExecutorModal({});
    };

    abertura(1003, true);
    abertura(1005, true);
    EXPECT_TRUE(f.findChildren<TFrmCadastraParticipantes *>().isEmpty()); // each freed once closed
    ASSERT_EQ(equipes.size(), 2);
    EXPECT_NE(equipes[0], equipes[1]);
    // Two teams side by side on the board: two colours. The location panel is back to the
    // normal colour while it stays selected.
    QList<PainelClicavel *> cartoes = c.t.cartoes();
    std::sort(cartoes.begin(), cartoes.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList cores;
    for (PainelClicavel *cartao : cartoes)
        cores << (cartao->Cor() == f.Cor1 ? "Cor1" : cartao->Cor() == f.Cor2 ? "Cor2" : cartao->Cor().name());
    EXPECT_EQ(cores, QStringList({"Cor2", "Cor2", "Cor1", "Cor1"}));
    EXPECT_EQ(c.t.local(10)->Cor(), cores::clBtnFace);
    EXPECT_EQ(f.evento_selecionado, 10);
    EXPECT_EQ(f.ordem, 4);

    // An abandoned half-built team leaves the queue as it was.
    const QStringList antes = c.fila();
    abertura(1007, false);
    EXPECT_EQ(c.fila(), antes);
    EXPECT_EQ(c.t.cartoes().size(), 4);

    // Without a selected location nothing opens.
    f.Panel2Click();
    dialogos::instalaExecutorModal([](QDialog *) {
        ADD_FAILURE() << "no dialog without a location";
        return int(QDialog::Rejected);
    });
    f.EntradanaFila1->trigger();
    dialogos::instalaExecutorModal({});
    EXPECT_EQ(c.t.clube(QStringLiteral("select count(*) from cadastrados")).rows[0][0].toInt(), 4);
}

TEST_P(CadastraParticipantesBancos, ADependantChosenInTheSearchShowsHerOwnPhotoOrHerMembers)
{
    Cadastro c(GetParam());
    c.t.executaClube({"insert into dep001 (cotadependente, codigodependente, nomedependente, ativo) values (1001, 1, 'LUÍSA FILHA', 'T')",
                      "insert into dep001 (cotadependente, codigodependente, nomedependente, ativo) values (1002, 3, 'PEDRO FILHO', 'T')"});
    c.t.fotoDeDependente(1001, 1, Qt::yellow);
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("Individual"));
    c.pelaPesquisa(QStringLiteral("LUÍSA"), QStringLiteral("LUÍSA FILHA"));
    c.pelaPesquisa(QStringLiteral("PEDRO"), QStringLiteral("PEDRO FILHO"));
    // Her own photo; his member's full photo (the member has no thumbnail), not a blank.
    QStringList fotos;
    for (PainelClicavel *cartao : d.sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        fotos << QuadroDeTeste::corDaFoto(cartao->findChild<FotoCartao *>(QStringLiteral("imagem_%1").arg(cartao->Tag))->Foto());
    std::sort(fotos.begin(), fotos.end());
    EXPECT_EQ(fotos, QStringList({QStringLiteral("amarela"), QStringLiteral("verde")}));
    ASSERT_TRUE(d.BitBtnPlus1->isEnabled());
    d.BitBtnPlus1->click();

    // The board, reading the queue again, shows them the same.
    c.quadro().LimpaCartoes(true, &c.quadro());
    QMap<QString, QString> noQuadro;
    for (PainelClicavel *cartao : c.t.quadro->sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly)) {
        const QString n = QString::number(cartao->Tag);
        noQuadro.insert(cartao->findChild<QLabel *>(QStringLiteral("etiqueta_") + n)->text().mid(n.size() + 1),
                        QuadroDeTeste::corDaFoto(cartao->findChild<FotoCartao *>(QStringLiteral("imagem_") + n)->Foto()));
    }
    EXPECT_EQ(noQuadro, (QMap<QString, QString>{{QStringLiteral("LUÍSA FILHA"), QStringLiteral("amarela")},
                                                {QStringLiteral("PEDRO FILHO"), QStringLiteral("verde")}}));
}

TEST_P(CadastraParticipantesBancos, AskedToEndTheDialogRemovesItsEntriesUnaskedOrNamesThemAtTheNextStart)
{
    Cadastro c(GetParam());
    const int outraEquipe = c.t.entrada(10, 1020, QStringLiteral("7"));

    // Removed in one write, without the abandon question.
    TFrmCadastraParticipantes &d = c.abre(QStringLiteral("DUPLA"));
    c.aoAcaso(0);
    c.aoAcaso(1);
    ASSERT_EQ(c.fila().size(), 3);
    aplicacao::solicitaTermino();
    d.close();
    EXPECT_TRUE(c.textos().isEmpty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(c.t.clube(QStringLiteral("select codigo from cadastrados")).rows.size(), 1u);
    EXPECT_EQ(c.t.clube(QStringLiteral("select codigo from cadastrados")).rows[0][0].toInt(), outraEquipe);
    EXPECT_FALSE(QFile::exists(remocaoNoTermino::ArquivoPendentes()));

    // Another station holds one of them: neither goes, nobody is asked, and the next start
    // names those still waiting, once.
    aplicacao::esqueceTermino();
    TFrmCadastraParticipantes &e = c.abre(QStringLiteral("DUPLA"));
    c.aoAcaso(2);
    c.aoAcaso(3);
    const auto linhas = c.t.clube(QStringLiteral("select codigo, nome from cadastrados where codigo <> %1 order by codigo").arg(outraEquipe)).rows;
    ASSERT_EQ(linhas.size(), 2u);
    {
        OutraEstacao outra(c.t);
        outra.executa(QStringLiteral("update cadastrados set nome = nome where codigo = %1").arg(linhas[1][0].toInt()));
        aplicacao::solicitaTermino();
        e.close();
        EXPECT_TRUE(c.textos().isEmpty());
        EXPECT_FALSE(e.isVisible());
        outra.confirma();
    }
    EXPECT_EQ(c.fila().size(), 3);
    EXPECT_TRUE(QFile::exists(remocaoNoTermino::ArquivoPendentes()));
    aplicacao::esqueceTermino();
    // One of them left the queue before the next start (served at another station).
    c.t.executaClube({QStringLiteral("update cadastrados set PAGO = 'T' where codigo = %1").arg(linhas[0][0].toInt()).toUtf8().constData()});
    const QStringList nomeadas = {QStringLiteral("%1-%2").arg(linhas[1][0].toInt()).arg(linhas[1][1].toString())};
    c.quadro().AvisaInscricoesPendentes();
    EXPECT_EQ(c.textos(), QStringList{remocaoNoTermino::MensagemPendentes(nomeadas)});
    EXPECT_FALSE(QFile::exists(remocaoNoTermino::ArquivoPendentes()));
    c.esqueceDialogos();
    c.quadro().AvisaInscricoesPendentes();
    EXPECT_TRUE(c.textos().isEmpty()) << "told once";
}

INSTANTIATE_FOR_BACKENDS(CadastraParticipantesBancos);
