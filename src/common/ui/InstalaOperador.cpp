// The data layer's operator hooks, answered by the dialogs module, the message panel, the
// wait dialog and the application object.

#include "common/ui/InstalaOperador.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "common/ui/EsperaBanco.h"
#include "common/ui/PainelMensagem.h"
#include "data/Operador.h"

#include <QApplication>
#include <QWidget>

namespace {

// Gives null for a null object as well as for one that is not a widget, so callers test the
// result.
QWidget *comoJanela(QObject *dono)
{
    return qobject_cast<QWidget *>(dono);
}

// The start-up message window: frameless, the size of the panel, the panel at its corner.
QObject *abreJanelaMensagem(QObject *criada, const QString &texto)
{
    // Reuses the object passed in when it is a widget; otherwise that object is deleted and a new
    // window takes its place. The caller must therefore go on with the returned pointer, and
    // release it through fechaJanelaMensagem.
    QWidget *janela = comoJanela(criada);
    if (!janela) {
        delete criada;
        janela = new QWidget();
    }
    janela->setObjectName(QStringLiteral("FrmMensagem"));
    // close() in fechaJanelaMensagem must leave the object alive, because that function deletes it
    // itself.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    janela->resize(LarguraPainelMensagem, AlturaPainelMensagem);
    MostraPainelMensagem(janela, texto);
    if (QWidget *painel = janela->findChild<QWidget *>(QStringLiteral("PainelMensagemV8")))
        painel->move(0, 0);
    janela->show();
    // Paints at once, as the event loop may not get a turn while the start-up work runs.
    janela->repaint();
    return janela;
}

void fechaJanelaMensagem(QObject *dono)
{
    if (QWidget *janela = comoJanela(dono)) {
        FechaPainelMensagem(janela);
        janela->close();
    }
    // Also covers an object that is no widget, and null.
    delete dono;
}

QObject *janelaParaPainel()
{
    // Prefers the active window, then the first visible top-level one; null means there is no
    // window to carry a panel.
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void InstalaOperador()
{
    using namespace dialogos;
    // The hooks are gathered in one object and installed together at the end, so the data layer
    // gets the full set in one step.
    operador::Ganchos g;
    g.mensagem = [](const QString &texto) { MostraMensagem(texto); };
    g.confirma = [](const QString &texto) { return Confirma(texto); };
    g.informacao = [](const QString &texto) { Pergunta(Tipo::Informacao, texto, {Botao::Ok}); };
    g.mensagemSistema = [](int tipo, const QString &texto) { ::MensagemSistema(tipo, texto); };
    g.erro = [](const QString &texto) { aplicacao::mostraErro(texto); };
    g.perguntaTexto = [](const QString &titulo, const QString &rotulo, QString &valor) {
        return PerguntaTexto(titulo, rotulo, valor);
    };
    g.escolheArquivo = [](const QString &titulo, const QString &filtro, const QString &pasta) {
        return EscolheArquivoParaAbrir(titulo, filtro, pasta);
    };
    // An owner that is no widget arrives as null, and the panel functions then return without
    // doing anything.
    g.mostraPainel = [](QObject *dono, const QString &texto, bool processa) {
        MostraPainelMensagem(comoJanela(dono), texto, nullptr, processa);
    };
    g.atualizaPainel = [](QObject *dono, const QString &texto) { AtualizaPainelMensagem(comoJanela(dono), texto); };
    g.fechaPainel = [](QObject *dono) { FechaPainelMensagem(comoJanela(dono)); };
    // Calls findChild on `dono` directly, so it needs a non-null owner.
    g.temPainel = [](QObject *dono) {
        return dono->findChild<PainelMensagemV8 *>(QStringLiteral("PainelMensagemV8")) != nullptr;
    };
    g.janelaParaPainel = janelaParaPainel;
    g.abreJanelaMensagem = abreJanelaMensagem;
    g.fechaJanelaMensagem = fechaJanelaMensagem;
    g.esperaDoBanco = [](const std::function<void()> &trabalho) { esperabanco::executa(trabalho); };
    g.solicitaTermino = [] { aplicacao::solicitaTermino(); };
    g.terminoSolicitado = [] { return aplicacao::terminoSolicitado(); };
    operador::instala(std::move(g));
}
