#pragma once
// What the data layer asks of the operator: messages, questions, the waiting panels and wait
// dialog, and the end of the program. Data shows nothing itself: the program installs the
// real answers (common/ui's InstalaOperador) at start-up, as it does the company choice.

#include <QString>
#include <exception>
#include <functional>

class QObject;

namespace operador {

// One hook per thing data may ask. A hook left empty falls back to what a program without
// an operator would do: messages go to the debug output, questions are answered "Não" (or
// cancelled), panels and windows are not shown, waits run in place, and a termination
// request is only recorded and the event loop asked to quit.
struct Ganchos {
    // A plain box with the single button Ok.
    std::function<void(const QString &texto)> mensagem;
    // A question with "Sim" and "Não"; true for "Sim".
    std::function<bool(const QString &texto)> confirma;
    // An information box with the single button Ok.
    std::function<void(const QString &texto)> informacao;
    // The program's one-button message (kind 0 error with the support notice, 1 warning,
    // other information).
    std::function<void(int tipo, const QString &texto)> mensagemSistema;
    // The application's error handler: an error no code caught, told in its own text.
    std::function<void(const QString &texto)> erro;
    // An input box; true and the text in `valor` when confirmed.
    std::function<bool(const QString &titulo, const QString &rotulo, QString &valor)> perguntaTexto;
    // A file to open; empty when cancelled.
    std::function<QString(const QString &titulo, const QString &filtro, const QString &pasta)> escolheArquivo;

    // The waiting panel over the window `dono` (the owner is opaque to data).
    std::function<void(QObject *dono, const QString &texto, bool processaMensagens)> mostraPainel;
    std::function<void(QObject *dono, const QString &texto)> atualizaPainel;
    std::function<void(QObject *dono)> fechaPainel;
    // Whether `dono` shows a waiting panel now.
    std::function<bool(QObject *dono)> temPainel;
    // The window a long statement puts its panel on (the active one, or the first visible);
    // null when there is none.
    std::function<QObject *()> janelaParaPainel;
    // The start-up message window: shows `janela` (or a plain window when null) frameless
    // with the panel reading `texto`, and returns the window shown.
    std::function<QObject *(QObject *janela, const QString &texto)> abreJanelaMensagem;
    // Closes and destroys that window.
    std::function<void(QObject *janela)> fechaJanelaMensagem;

    // Runs `trabalho` behind the database layer's wait dialog; rethrows what it throws.
    std::function<void(const std::function<void()> &trabalho)> esperaDoBanco;

    // The program's decision to end, and whether it was asked.
    std::function<void()> solicitaTermino;
    std::function<bool()> terminoSolicitado;
};

// Installs the hooks (replacing all of them); an empty Ganchos restores the fallbacks (and
// forgets a termination request they recorded).
void instala(Ganchos ganchos);
const Ganchos &instalados();

void MostraMensagem(const QString &texto);
bool Confirma(const QString &texto);
void Informacao(const QString &texto);
void MensagemSistema(int tipo, const QString &texto);
void MostraErro(const QString &texto);
void MostraErro(const std::exception &erro);
bool PerguntaTexto(const QString &titulo, const QString &rotulo, QString &valor);
QString EscolheArquivoParaAbrir(const QString &titulo, const QString &filtro, const QString &pasta = QString());

void MostraPainel(QObject *dono, const QString &texto, bool processaMensagens = true);
void AtualizaPainel(QObject *dono, const QString &texto);
void FechaPainel(QObject *dono);
bool TemPainel(QObject *dono);
QObject *JanelaParaPainel();
QObject *AbreJanelaMensagem(QObject *janela, const QString &texto);
void FechaJanelaMensagem(QObject *janela);

void ExecutaComEspera(const std::function<void()> &trabalho);

void SolicitaTermino();
bool TerminoSolicitado();

} // namespace operador
