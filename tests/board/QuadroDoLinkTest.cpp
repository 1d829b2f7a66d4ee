// The board as the face link's port: it starts the link once its locations are shown, and
// what the link asks of it (location, status line, entering a member, its window) reaches
// the board's own queue and widgets.

#include "common/ui/PainelMensagem.h"
#include "face/LinkFacial.h"
#include "face/QuadroDoLink.h"
#include "support/DatabaseTest.h"
#include "support/QuadroDeTeste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::QuadroDeTeste;

namespace {

class QuadroDoLinkEmCadaBanco : public testing_support::DatabaseTest {};

} // namespace

TEST_P(QuadroDoLinkEmCadaBanco, TheLinkStartsFromTheBoardAndAnIdentifiedMemberEntersItsQueue)
{
    QuadroDeTeste t(GetParam());
    // The engine's folder where the program is started from; no engine program in it.
    QDir().mkpath(t.m.programa.pasta.file(QStringLiteral("Reconhecimento")));
    struct VoltaPasta {
        QString anterior = QDir::currentPath();
        ~VoltaPasta() { QDir::setCurrent(anterior); }
    } volta;
    QDir::setCurrent(t.m.programa.pasta.path());
    int foto = 0;
    {
        fb::Connection imagens;
        imagens.attach(t.m.imagens);
        TFDQueryLegado q(&imagens);
        q.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, IDENTIFICACAO_FACIAL) "
                                        "values (1003, 0, 0, null, 'jpg', 'F') returning id"));
        q.Open();
        foto = q.Fields(0).AsInteger();
    }
    TFrmFilaEventos &q = t.abre();
    LinkFacial &link = q.LinkReconhecimento();
    QuadroDoLink &porta = q;
    EXPECT_TRUE(link.TimerReconhecimento().isActive());
    EXPECT_EQ(link.TimerReconhecimento().interval(), 1000);
    EXPECT_FALSE(link.TimerReconhecimento_arquivo().isActive());
    link.TimerReconhecimento().stop();
    EXPECT_EQ(porta.JanelaDoLink(), &q);
    EXPECT_EQ(porta.LocalSelecionado(), -1);
    t.seleciona(10);
    EXPECT_EQ(porta.LocalSelecionado(), 10);

    // A sync pass writes the board's status line.
    link.Sincroniza();
    EXPECT_EQ(q.lblBio->text(), QStringLiteral("Facial: "));
    link.TimerReconhecimento().stop();
    link.TimerReconhecimento_arquivo().stop();

    // An identification: the member's entry is written and its card shown on the board.
    const auto identifica = [&]() {
        QFile arquivo(link.Arquivo());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(QByteArray::number(foto) + "\r\n");
        arquivo.close();
        link.Identifica();
        link.TimerReconhecimento().stop();
        link.TimerReconhecimento_arquivo().stop();
    };
    q.lblBio->setText(QStringLiteral("-"));
    identifica();
    const auto linhas = t.clube(QStringLiteral("select codigo, matricula, nome, equipe, categoria from cadastrados where evento = 10 "
                                               "and PAGO = 'F'"))
                            .rows;
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][1].toInt(), 1003);
    EXPECT_EQ(linhas[0][2].toString(), QStringLiteral("SÓCIO 1003"));
    EXPECT_EQ(linhas[0][3].toString(), QStringLiteral("acertar facial"));
    EXPECT_EQ(linhas[0][4].toString(), QStringLiteral("acertar facial"));
    EXPECT_NE(t.cartao(linhas[0][0].toInt()), nullptr);
    EXPECT_TRUE(t.m.dialogos.textos().isEmpty());
    EXPECT_EQ(q.lblBio->text(), QStringLiteral("-"));
    EXPECT_EQ(UltimoPainelMensagem(), nullptr);

    // The same member again: the board refuses him as waiting already.
    identifica();
    EXPECT_EQ(t.clube(QStringLiteral("select count(*) from cadastrados where evento = 10")).rows[0][0].toInt(), 1);
    EXPECT_EQ(t.m.dialogos.textos(), QStringList({QStringLiteral("O cadastro de SÓCIO 1003já encontra-se na lista deste evento.")}));
    EXPECT_EQ(q.lblBio->text(), QStringLiteral("-"));

    // A closed board tells the link to stop its pass.
    EXPECT_TRUE(porta.QuadroVisivel());
    q.close();
    EXPECT_FALSE(porta.QuadroVisivel());
}

INSTANTIATE_FOR_BACKENDS(QuadroDoLinkEmCadaBanco);
