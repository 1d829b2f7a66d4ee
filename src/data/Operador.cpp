// The hooks through which data reaches the operator, and their fallbacks.

#include "data/Operador.h"

#include "common/CitaTexto.h"

#include <QCoreApplication>
#include <QDebug>
#include <QObject>

namespace operador {

namespace {

// A function-local static is built on first use, so even code that runs while other globals are
// being constructed finds a valid, empty set of hooks.
Ganchos &ganchos()
{
    static Ganchos g;
    return g;
}

// The fallback's own record of a termination request (a program without hooks).
bool &terminoProprio()
{
    static bool v = false;
    return v;
}

} // namespace

void instala(Ganchos novos)
{
    // The whole set is replaced, not merged: a hook left empty in `novos` goes back to its
    // fallback even if the previous set had it.
    ganchos() = std::move(novos);
    // A request the fallback recorded belongs to the hooks it was made under.
    terminoProprio() = false;
}

const Ganchos &instalados()
{
    return ganchos();
}

void MostraMensagem(const QString &texto)
{
    if (ganchos().mensagem)
        ganchos().mensagem(texto);
    else
        qWarning().noquote() << texto;
}

bool Confirma(const QString &texto)
{
    if (ganchos().confirma)
        return ganchos().confirma(texto);
    // With nobody to answer, the question counts as refused, so callers should put the harmless
    // outcome on false.
    qWarning().noquote() << texto << "-> Não";
    return false;
}

void Informacao(const QString &texto)
{
    if (ganchos().informacao)
        ganchos().informacao(texto);
    else
        qWarning().noquote() << texto;
}

void MensagemSistema(int tipo, const QString &texto)
{
    if (ganchos().mensagemSistema)
        ganchos().mensagemSistema(tipo, texto);
    else
        qWarning().noquote() << texto;
}

void MostraErro(const QString &texto)
{
    // An error's text comes from outside (the server, a file, the system) and may quote
    // anything it was given.
    if (ganchos().erro)
        ganchos().erro(CitaTextoExterno(texto, kLimiteCitacaoErro));
    else
        qWarning().noquote() << texto;
}

void MostraErro(const std::exception &erro)
{
    // Going through the text overload gives exceptions the same quoting and length limit; what()
    // is read as UTF-8.
    MostraErro(QString::fromUtf8(erro.what()));
}

bool PerguntaTexto(const QString &titulo, const QString &rotulo, QString &valor)
{
    // Without a hook `valor` keeps what the caller put in it, as if the box had been cancelled.
    return ganchos().perguntaTexto ? ganchos().perguntaTexto(titulo, rotulo, valor) : false;
}

QString EscolheArquivoParaAbrir(const QString &titulo, const QString &filtro, const QString &pasta)
{
    return ganchos().escolheArquivo ? ganchos().escolheArquivo(titulo, filtro, pasta) : QString();
}

void MostraPainel(QObject *dono, const QString &texto, bool processaMensagens)
{
    if (ganchos().mostraPainel)
        ganchos().mostraPainel(dono, texto, processaMensagens);
}

void AtualizaPainel(QObject *dono, const QString &texto)
{
    if (ganchos().atualizaPainel)
        ganchos().atualizaPainel(dono, texto);
}

void FechaPainel(QObject *dono)
{
    if (ganchos().fechaPainel)
        ganchos().fechaPainel(dono);
}

bool TemPainel(QObject *dono)
{
    // A null owner has no panel, so the hook is never called with one.
    return dono && ganchos().temPainel && ganchos().temPainel(dono);
}

QObject *JanelaParaPainel()
{
    return ganchos().janelaParaPainel ? ganchos().janelaParaPainel() : nullptr;
}

QObject *AbreJanelaMensagem(QObject *janela, const QString &texto)
{
    // Without a hook the caller gets its own `janela` back, possibly null, and can still hand it
    // to FechaJanelaMensagem.
    return ganchos().abreJanelaMensagem ? ganchos().abreJanelaMensagem(janela, texto) : janela;
}

void FechaJanelaMensagem(QObject *janela)
{
    if (!janela)
        return;
    // Either way the window is given up here: the caller must not use the pointer afterwards.
    if (ganchos().fechaJanelaMensagem)
        ganchos().fechaJanelaMensagem(janela);
    else
        delete janela;
}

void ExecutaComEspera(const std::function<void()> &trabalho)
{
    // The fallback runs the work on the calling thread, and what it throws reaches the caller
    // directly.
    if (ganchos().esperaDoBanco)
        ganchos().esperaDoBanco(trabalho);
    else
        trabalho();
}

void SolicitaTermino()
{
    // The fallback's flag stays untouched on this path, so solicitaTermino and terminoSolicitado
    // must be installed together: with only the first, TerminoSolicitado would go on answering
    // false.
    if (ganchos().solicitaTermino) {
        ganchos().solicitaTermino();
        return;
    }
    terminoProprio() = true;
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

bool TerminoSolicitado()
{
    return ganchos().terminoSolicitado ? ganchos().terminoSolicitado() : terminoProprio();
}

} // namespace operador
