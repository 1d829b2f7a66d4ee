// The code combo box (codes and extra texts per item, the exit check, filled from a query) and the pick-one dialog.

#include "common/Erros.h"
#include "common/ui/Cores.h"
#include "components/ComboBoxPlus.h"
#include "data/UDMLegadoD7.h"
#include "components/USelecionaCOMBO.h"
#include "support/DatabaseTest.h"
#include "support/DialogosGravados.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DialogosGravados;

TEST(ComboBoxPlus, CodesExtrasAndTheirLookups)
{
    // The box starts strict: it insists on the list and shows its messages. A code of 0 stands for
    // no text at all, while -1 means there is text that matches no item.
    TComboBoxPlus cb;
    EXPECT_TRUE(cb.tb_MostraMsgErro);
    EXPECT_TRUE(cb.tb_ListaObrigatoria);
    EXPECT_EQ(cb.RetornaCodigo(), 0); // empty box, empty text
    cb.setEditText(QStringLiteral("qualquer"));
    EXPECT_EQ(cb.RetornaCodigo(), -1);

    // The third argument holds several extras in one string, parted by "|á|". It is stored between
    // single quotes with inner quotes doubled, so D'Ávila becomes D''Ávila in Extras.
    cb.AddItems(QStringLiteral("Quadra 1"), 101, QStringLiteral("Saibro|á|4|á|D'Ávila"));
    cb.AddItems(QStringLiteral("Quadra 2"), 102, QStringLiteral("Rápida"));
    cb.AddItems(QStringLiteral("Quadra 1"), 103, QStringLiteral("repetida"));
    EXPECT_EQ(cb.Extras[0], QStringLiteral("'Saibro|á|4|á|D''Ávila'"));

    EXPECT_TRUE(cb.Posiciona(102));
    EXPECT_EQ(cb.currentText(), QStringLiteral("Quadra 2"));
    EXPECT_EQ(cb.RetornaCodigo(), 102);
    // Pieces count from 1. Index 0 and an index past the last piece both give an empty string
    // instead of failing.
    EXPECT_EQ(cb.RetornaExtra(1), QStringLiteral("Rápida"));
    EXPECT_EQ(cb.RetornaExtra(2), QString());
    EXPECT_EQ(cb.RetornaExtra(0), QString());

    EXPECT_TRUE(cb.Posiciona(103)); // same text as the first item: the first one answers
    EXPECT_EQ(cb.RetornaCodigo(), 101);
    EXPECT_EQ(cb.RetornaExtra(1), QStringLiteral("Saibro"));
    EXPECT_EQ(cb.RetornaExtra(2), QStringLiteral("4"));
    // Only the outer quotes go when a piece is read back. The doubled inner quote stays, so a
    // caller gets D''Ávila and not the text first passed in.
    EXPECT_EQ(cb.RetornaExtra(3), QStringLiteral("D''Ávila"));

    cb.setEditText(QStringLiteral("quadra 2")); // the item lookup ignores letter case
    EXPECT_EQ(cb.RetornaCodigo(), 102);

    // Unlike the lookup by item text, the search by extra heeds letter case: "Rápida" finds the
    // second item, "rápida" finds nothing. A failed search also drops the current selection,
    // leaving index -1 and an empty text.
    EXPECT_TRUE(cb.Posiciona_Extra(1, QStringLiteral("Rápida")));
    EXPECT_EQ(cb.currentIndex(), 1);
    EXPECT_FALSE(cb.Posiciona_Extra(1, QStringLiteral("rápida")));
    EXPECT_EQ(cb.currentIndex(), -1);
    EXPECT_TRUE(cb.currentText().isEmpty());
    EXPECT_FALSE(cb.Posiciona(999));
    EXPECT_TRUE(cb.currentText().isEmpty());
}

TEST(ComboBoxPlus, ExitCheckRefusesCodesAndTextsOutsideTheList)
{
    // Records the messages the exit check shows, so both their wording and their number can be
    // compared further down.
    DialogosGravados d;
    TComboBoxPlus cb;
    cb.AddItems(QStringLiteral("Areia 1"), 201, QString());
    cb.AddItems(QStringLiteral("Areia 2"), 202, QString());

    cb.setEditText(QStringLiteral("202"));
    EXPECT_TRUE(cb.VerificaSaidaCombo()); // a typed code picks its item
    EXPECT_EQ(cb.currentText(), QStringLiteral("Areia 2"));

    // The blanks around the number are dropped before the code is looked up: the message below
    // names 7, not " 7 ". A text that reads as a number gets the code message, any other text the
    // list message.
    cb.setEditText(QStringLiteral(" 7 "));
    EXPECT_FALSE(cb.VerificaSaidaCombo());
    cb.setEditText(QStringLiteral("Areia 9"));
    EXPECT_FALSE(cb.VerificaSaidaCombo());
    EXPECT_TRUE(cb.currentText().isEmpty());
    EXPECT_EQ(d.textos(), QStringList({"Não foi encontrado o código : 7",
                                       "Este campo deve respeitar a lista previamente definida ou cadastrada."}));

    cb.setEditText(QStringLiteral("areia 1"));
    EXPECT_TRUE(cb.VerificaSaidaCombo());
    // An empty box may be left even while the list is mandatory.
    cb.setEditText(QString());
    EXPECT_TRUE(cb.VerificaSaidaCombo());

    // Switching the messages off silences the refusal but does not lift it. The count of two at
    // the end proves that nothing was shown from here on.
    cb.tb_MostraMsgErro = false;
    cb.setEditText(QStringLiteral("nada"));
    EXPECT_FALSE(cb.VerificaSaidaCombo());
    cb.tb_ListaObrigatoria = false;
    cb.setEditText(QStringLiteral("livre"));
    EXPECT_TRUE(cb.VerificaSaidaCombo());
    // Too large for a 32-bit int, whose limit is 2147483647. The conversion error reaches the
    // caller instead of a false result, even with free text allowed.
    cb.setEditText(QStringLiteral("99999999999"));
    EXPECT_THROW(cb.VerificaSaidaCombo(), ErroConversao);
    EXPECT_EQ(d.pedidos.size(), 2);
}

class ComboBoxPlusDataset : public testing_support::DatabaseTest {};

TEST_P(ComboBoxPlusDataset, FilledFromAQuery)
{
    fb::Connection c;
    c.attach(fresh(db::DatabaseKind::Club));
    TFDQueryLegado ins(&c);
    ins.setCommandtext(QStringLiteral("insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\") values (?, ?, ?, 1)"));
    const QList<std::tuple<int, QString, int>> quadras = {{11, "Central", 1}, {12, QString(), 2}};
    for (const auto &[codigo, descricao, numero] : quadras) {
        ins.Params(0).AsInteger(codigo);
        // A null QString marks the row whose description must be SQL NULL. That row exercises both
        // the coalesce in the query and the blank extra.
        if (descricao.isNull())
            ins.Params(1).Clear();
        else
            ins.Params(1).AsString(descricao);
        ins.Params(2).AsInteger(numero);
        ins.ExecSQL();
    }
    TFDQueryLegado q(&c);
    q.setCommandtext(QStringLiteral("select CODIGO, coalesce(DESCRICAO, 'Quadra: ' || NUMERO), DESCRICAO, NUMERO from SRACOMODACAO order by CODIGO"));
    TComboBoxPlus cb;
    // Columns count from 0: the text comes from column 1, the code from column 0 and the extras
    // from columns 3 and 2. The last argument puts an empty item with code 0 in front, hence three
    // items for two rows. The extras come out with column 2 before column 3, although the list
    // names 3 first.
    cb.AddDataset(q, 1, 0, {3, 2}, true);
    ASSERT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.itemText(0), QString());
    EXPECT_EQ(cb.itemText(2), QStringLiteral("Quadra: 2"));
    EXPECT_EQ(cb.Codigos, QVector<int>({0, 11, 12}));
    EXPECT_EQ(cb.Extras[2], QStringLiteral("' |á|2'")); // empty field stored as one space
    cb.Posiciona(12);
    // The single space stored for the NULL description reads back as an empty string, so callers
    // never see the filler.
    EXPECT_EQ(cb.RetornaExtra(1), QString());
    EXPECT_EQ(cb.RetornaExtra(2), QStringLiteral("2"));

    TFDQueryLegado vazia(&c);
    vazia.setCommandtext(QStringLiteral("select CODIGO, DESCRICAO from SRACOMODACAO where CODIGO < 0"));
    // Filling again replaces the former items instead of adding to them. With no rows and no
    // leading blank item the list is empty, yet the rule of 0 for no text and -1 for unknown text
    // still holds.
    cb.AddDataset(vazia, 1, 0, {}, false);
    EXPECT_EQ(cb.count(), 0);
    EXPECT_EQ(cb.RetornaCodigo(), 0);
    cb.setEditText(QStringLiteral("x"));
    EXPECT_EQ(cb.RetornaCodigo(), -1);
}

INSTANTIATE_TEST_SUITE_P(Embedded, ComboBoxPlusDataset, ::testing::Values(testing_support::Backend::Embedded),
                         testing_support::backendParamName);

TEST(TFrmSelecionaCOMBO, LayoutAndDateMode)
{
    TFrmSelecionaCOMBO f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Selecione"));
    EXPECT_EQ(f.size(), QSize(527, 295));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Selecione o item desejado"));
    EXPECT_EQ(f.cbItem->geometry(), QRect(9, 91, 504, 33));
    EXPECT_EQ(f.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.BitBtn2->text(), QStringLiteral("Fecha"));
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells which ones were hidden explicitly.
    EXPECT_TRUE(f.jvData->isHidden());
    f.Entra_Apenas_Data();
    EXPECT_TRUE(f.cbItem->isHidden());
    EXPECT_TRUE(f.Label1->isHidden());
    EXPECT_FALSE(f.jvData->isHidden());
    EXPECT_FALSE(f.lblData->isHidden());
}

TEST(TFrmSelecionaCOMBO, OwnerDrawnButtonsAnswerTheKeyboard)
{
    struct Caso {
        const char *nome;
        std::function<void(TFrmSelecionaCOMBO &)> acao;
        int resultado;
    };
    const Caso casos[] = {
        {"Escape in the box clicks Fecha", [](TFrmSelecionaCOMBO &f) { QTest::keyClick(f.cbItem, Qt::Key_Escape); }, QDialog::Rejected},
        {"Enter on a focused OK",
         [](TFrmSelecionaCOMBO &f) {
             f.BitBtn1->setFocus();
             QTest::keyClick(f.BitBtn1, Qt::Key_Return);
         },
         QDialog::Accepted},
        {"Space on a focused Fecha",
         [](TFrmSelecionaCOMBO &f) {
             f.BitBtn2->setFocus();
             QTest::keyClick(f.BitBtn2, Qt::Key_Space);
         },
         QDialog::Rejected},
    };
    for (const Caso &c : casos) {
        // Each case needs its own dialog, because the action closes it.
        TFrmSelecionaCOMBO f;
        f.cbItem->tb_MostraMsgErro = false;
        f.show();
        f.activateWindow();
        // Keyboard focus takes effect only in an active window, so the keys must wait for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.cbItem->setFocus();
        // A new QDialog already has the result 0, which equals Rejected. Without -1 the two cases
        // that expect Rejected would pass even if the key did nothing.
        f.setResult(-1);
        c.acao(f);
        EXPECT_EQ(f.result(), c.resultado) << c.nome;
        EXPECT_FALSE(f.isVisible()) << c.nome;
    }
    // Drawn by the button itself: a white body with light top-left and shadow bottom-right edges.
    TFrmSelecionaCOMBO f;
    // grab() renders the button without showing the dialog. The pixel positions below assume a
    // device pixel ratio of 1.
    const QImage ok = f.BitBtn1->grab().toImage();
    EXPECT_EQ(ok.pixelColor(10, 20), cores::clWindow);
    EXPECT_EQ(ok.pixelColor(122, 20), cores::clBtnShadow);
    EXPECT_EQ(ok.pixelColor(60, 39), cores::clBtnShadow);
}
