// filaeventos-pesquisa: the member search on its own, over the club the settings file
// names, as the registration dialog opens it. Prints the choice it hands to the data module
// ("escolha=<code> dependente=<code>") or the confirmed selection list.

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "common/ui/InstalaOperador.h"
#include "common/ui/Traducao.h"
#include "data/AjudantesDados.h"
#include "data/UDM.h"
#include "app/EscolhaEmpresa.h"
#include "components/BitBtnPlus.h"
#include "search/UFrmPesqAss.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    AplicacaoFila app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FilaEventos"));
    InstalaTraducaoPortugues(app);
    InstalaOperador();
    const QStringList argumentos = QCoreApplication::arguments();

    TDM dm;
    DM = &dm;
    dm.EscolhaDeEmpresa = EscolheEmpresaNoDialogo;
    dm.CriaFormMensagem = [] { return new TFormBase(); };
    try {
        dm.DataModuleCreate(argumentos);
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
        return 1;
    }
    if (aplicacao::terminoSolicitado())
        return 1;
    while (!dm.Configuracoes_realizadas && dm.Timer1.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // "--selecao": selection mode with the panel, as a caller that collects several members.
    const bool selecao = argumentos.contains(QStringLiteral("--selecao"));
    TFrmPesqAss pesquisa;
    TFrmPesqAss *const formulario = &pesquisa;
    QWidget chamador;
    chamador.setObjectName(QStringLiteral("FrmPesquisaAvulsa"));
    chamador.setWindowTitle(QStringLiteral("Pesquisar"));
    if (selecao)
        formulario->Configura_Somente_pesquisa(&chamador, false, QString());
    // "--captura arquivo.png [--texto T]": searches T, moves to the second row, saves a
    // picture of the window and closes it (the picture in the README comes from here).
    const int captura = argumentos.indexOf(QStringLiteral("--captura"));
    if (captura > 0 && captura + 1 < argumentos.size()) {
        const int t = argumentos.indexOf(QStringLiteral("--texto"));
        const QString texto = t > 0 && t + 1 < argumentos.size() ? argumentos.at(t + 1) : QStringLiteral("SILVA");
        const QString arquivo = argumentos.at(captura + 1);
        QTimer::singleShot(300, formulario, [formulario, texto, arquivo] {
            formulario->edtPesquisa_NOVA->setText(texto);
            formulario->JvArrowButton1->click();
            if (formulario->qPesq.RecordCount() > 1)
                formulario->DBGrid1->setCurrentIndex(formulario->Modelo->index(1, 1));
            QTimer::singleShot(300, formulario, [formulario, arquivo] {
                formulario->grab().save(arquivo);
                formulario->reject();
            });
        });
    }
    const int resultado = dialogos::executaModal(formulario);
    if (selecao && resultado == QDialog::Accepted) {
        std::printf("selecionados=%s\n", qPrintable(ListaSelecionados));
    } else {
        const std::optional<EscolhaPesquisa> escolha = formulario->Escolha();
        std::printf("escolha=%s dependente=%s\n", escolha ? qPrintable(escolha->codigo) : "",
                    escolha ? qPrintable(escolha->dependente) : "");
    }
    return 0;
}
