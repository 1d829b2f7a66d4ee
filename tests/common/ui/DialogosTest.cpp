#include "common/ui/Dialogos.h"
#include "common/ui/Traducao.h"
#include "support/DialogosGravados.h"
#include "support/ProgramaSimulado.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using dialogos::Botao;
using dialogos::Tipo;
using testing_support::DialogosGravados;
using testing_support::ProgramaSimulado;

TEST(Dialogos, SystemMessagesByKind)
{
    ProgramaSimulado p;
    DialogosGravados d;
    MensagemSistema(0, QStringLiteral("falhou"));
    MensagemSistema(1, QStringLiteral("cuidado"));
    MensagemSistema(2, QStringLiteral("Abriu a qryPadrao"));
    ASSERT_EQ(d.pedidos.size(), 3);
    EXPECT_EQ(d.pedidos[0].tipo, Tipo::Erro);
    EXPECT_EQ(d.pedidos[0].texto, QStringLiteral("ERRO GRAVE. Favor contactar a Quinta Vera Imediatamente. suporte@exemplo.com.br\rfalhou"));
    EXPECT_EQ(d.pedidos[1].tipo, Tipo::Aviso);
    EXPECT_EQ(d.pedidos[1].texto, QStringLiteral("\rcuidado"));
    EXPECT_EQ(d.pedidos[2].tipo, Tipo::Informacao);
    EXPECT_EQ(d.pedidos[2].texto, QStringLiteral("\rAbriu a qryPadrao"));
    for (const auto &pedido : d.pedidos)
        EXPECT_EQ(pedido.botoes, QList<Botao>{Botao::Ok});
}

TEST(Dialogos, AnswersComeFromTheSeam)
{
    DialogosGravados d;
    d.responde(Botao::Nao);
    d.responde(Botao::Sim);
    d.responde(Botao::Ok, QStringLiteral("digitado"));
    d.responde(Botao::Cancelar);
    EXPECT_FALSE(dialogos::Confirma(QStringLiteral("Deseja enviar este erro diretamente para a Quinta Vera?")));
    EXPECT_TRUE(dialogos::Confirma(QStringLiteral("De novo?")));
    QString valor = QStringLiteral("inicial");
    EXPECT_TRUE(dialogos::PerguntaTexto(QStringLiteral("Título"), QStringLiteral("Valor:"), valor));
    EXPECT_EQ(valor, QStringLiteral("digitado"));
    EXPECT_TRUE(dialogos::EscolheArquivoParaAbrir(QStringLiteral("Abrir"), QStringLiteral("*.lqv")).isEmpty());
    ASSERT_EQ(d.pedidos.size(), 4);
    EXPECT_EQ(d.pedidos[0].botoes, (QList<Botao>{Botao::Sim, Botao::Nao}));
    EXPECT_EQ(d.pedidos[2].valorInicial, QStringLiteral("inicial"));
    EXPECT_EQ(d.pedidos[3].tipo, Tipo::AbrirArquivo);
}

TEST(Dialogos, RealBoxesCarryPortugueseButtons)
{
    EXPECT_TRUE(InstalaTraducaoPortugues(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));

    // Inspect the real box once it is up, then answer "Não" by clicking it.
    QStringList legendas;
    QTimer::singleShot(0, [&legendas] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            legendas << b->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QStringLiteral("Não"))
                b->click();
    });
    EXPECT_EQ(dialogos::Pergunta(Tipo::Confirmacao, QStringLiteral("Pergunta?"), {Botao::Sim, Botao::Nao, Botao::Ok, Botao::Cancelar}),
              Botao::Nao);
    legendas.sort();
    EXPECT_EQ(legendas, QStringList({"Cancelar", "Não", "Ok", "Sim"}));
}
