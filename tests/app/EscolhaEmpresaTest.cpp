// The company choice offered at start-up when the settings name several club databases.

#include "app/EscolhaEmpresa.h"
#include "components/USelecionaCOMBO.h"
#include "common/ui/Dialogos.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(TFrmSelecionaCOMBO, CompanyChoice)
{
    QString titulo, rotulo;
    QStringList itens;
    dialogos::instalaExecutorModal([&](QDialog *d) {
        auto *f = static_cast<TFrmSelecionaCOMBO *>(d);
        titulo = f->windowTitle();
        rotulo = f->Label1->text();
        for (int i = 0; i < f->cbItem->count(); ++i)
            itens << f->cbItem->itemText(i);
        // The 3 is a company number, not a row: the list has two rows, and the call must return 3.
        f->cbItem->Posiciona(3);
        f->BitBtn1->click();
        return f->result();
    });
    EXPECT_EQ(EscolheEmpresaNoDialogo({{1, QStringLiteral("Clube Um")}, {3, QStringLiteral("srv:/c3.fdb")}}), 3);
    EXPECT_EQ(titulo, QStringLiteral("Seleção de Empresa"));
    EXPECT_EQ(rotulo, QStringLiteral("Selecione a Empresa"));
    EXPECT_EQ(itens, QStringList({"Clube Um", "srv:/c3.fdb"}));
    for (QWidget *janela : QApplication::topLevelWidgets()) // freed once answered
        EXPECT_EQ(qobject_cast<TFrmSelecionaCOMBO *>(janela), nullptr);

    // Leaving by the other button gives -1, even with a single company listed.
    dialogos::instalaExecutorModal([](QDialog *d) {
        static_cast<TFrmSelecionaCOMBO *>(d)->BitBtn2->click();
        return d->result();
    });
    EXPECT_EQ(EscolheEmpresaNoDialogo({{1, QStringLiteral("Clube Um")}}), -1);
    // The executor outlasts the test body, so an empty one replaces it before other tests run.
    dialogos::instalaExecutorModal({});
}
