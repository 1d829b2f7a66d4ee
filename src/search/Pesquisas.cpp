// The member search's two searches: the integrated name search and the search by
// other fields.

#include "search/UFrmPesqAss.h"

#include "common/Implantacao.h"
#include "common/LiteraisSql.h"
#include "common/ui/Dialogos.h"
#include "components/BitBtnPlus.h"
#include "data/AjudantesDados.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

bool TFrmPesqAss::textosAceitos(const QStringList &textos)
{
    for (const QString &t : textos) {
        const qsizetype tamanho = t.toUcs4().size();
        if (tamanho > kLimiteTextoPesquisa) {
            dialogos::MostraMensagem(QStringLiteral("O texto digitado tem %1 caracteres e a pesquisa usa no máximo %2.\r"
                                                    "Corrija o texto e pesquise novamente.")
                                         .arg(tamanho)
                                         .arg(kLimiteTextoPesquisa));
            return false;
        }
        if (const auto ponto = CaractereNaoPesquisavel(t)) {
            // A control character shows as nothing (NUL would even cut the message short): its
            // code point alone names it.
            const QString codigo = QStringLiteral("U+%1").arg(static_cast<uint>(*ponto), 4, 16, QLatin1Char('0')).toUpper();
            const QString nome = *ponto > 0x9F
                                     ? QStringLiteral("\"") + QString::fromUcs4(&*ponto, 1) + QStringLiteral("\" (") + codigo + QLatin1Char(')')
                                     : codigo;
            dialogos::MostraMensagem(QStringLiteral("O texto digitado contém o caractere ") + nome +
                                     QStringLiteral(", que o banco de dados do clube não aceita.\rCorrija o texto e "
                                                    "pesquise novamente."));
            return false;
        }
    }
    return true;
}

// After a search that did not run: cursor, status line and grid as they were.
void TFrmPesqAss::restauraAposRecusa()
{
    QApplication::restoreOverrideCursor();
    lblEscondidos->clear();
    DBGrid1->show();
    btnProx->setEnabled(qPesq.Active());
    btnAnt->setEnabled(qPesq.Active() && edtPagina->text().toInt() > 1);
}

void TFrmPesqAss::PesquisaIntegrada(ModoPesquisa modo)
{
    const QString T = edtPesquisa_NOVA->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnProx->setEnabled(false);
    btnAnt->setEnabled(false);
    lblEscondidos->setText(QStringLiteral("Aguarde, efetuando a busca ..."));

    // A scanned card link turns into a card search.
    if (const auto cartao = CartaoDoLink(T, Padrao.codigoDoClube, implantacao::valor(implantacao::HostCarteiraClube),
                                         implantacao::valor(implantacao::HostQrCarteira))) {
        edtcartao->setText(*cartao);
        QApplication::restoreOverrideCursor();
        btnPesqOutrosClick();
        return;
    }

    limpaMiniatura();
    DBGrid1->hide();
    qPesq.Close();
    Modelo->Recarrega();

    if (!chkTitular->isChecked() && !chkDependentes->isChecked() && !chkAlunos->isChecked() && !chkPre->isChecked()) {
        restauraAposRecusa();
        dialogos::MostraMensagem(QStringLiteral("Algum Tipo de cadastro deve ser selecionado."));
        return;
    }
    if (!textosAceitos({T})) {
        restauraAposRecusa();
        return;
    }

    FiltroIntegrada f;
    f.texto = T;
    f.titulares = chkTitular->isChecked();
    f.dependentes = chkDependentes->isChecked();
    f.alunos = chkAlunos->isChecked();
    f.preCadastro = chkPre->isChecked();
    f.status = rgAtivoNovo->ItemIndex();
    f.ordem = rgordemnovo->ItemIndex();
    f.modo = modo;
    qPesq.setCommandtext(MontaPesquisaIntegrada(f, Padrao, UltimoPagamento, FiltroExtraPesquisa));
    try {
        depoisDaPesquisa(true);
    } catch (...) {
        restauraAposRecusa();
        throw;
    }
    if (ExecutaSetFocus)
        edtPesquisa_NOVA->setFocus();
}

void TFrmPesqAss::btnPesqOutrosClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnProx->setEnabled(false);
    btnAnt->setEnabled(false);
    lblEscondidos->setText(QStringLiteral("Aguarde, efetuando a busca ..."));
    qPesq.Close();
    Modelo->Recarrega();

    CamposOutros c;
    c.email = edtemail->text();
    c.telefoneCorporativo = edttelefone->text();
    c.cartao = edtcartao->text();
    c.codigoInterno = edtNumerodaCota->text();
    c.matriculaEmpresa = edtMatricula->text();
    c.cpf = edtCPF->text();
    c.telefones = edttelefonescadastrais->text();
    if (!textosAceitos({c.email, c.telefoneCorporativo, c.cartao, c.codigoInterno, c.matriculaEmpresa, c.cpf, c.telefones})) {
        restauraAposRecusa();
        return;
    }
    try {
        qPesq.setCommandtext(MontaPesquisaOutros(c, Padrao, UltimoPagamento));
        depoisDaPesquisa(false);
    } catch (...) {
        restauraAposRecusa();
        throw;
    }
    if (ExecutaSetFocus && edtNumerodaCota->isVisible() && edtNumerodaCota->isEnabled())
        edtNumerodaCota->setFocus();
}
