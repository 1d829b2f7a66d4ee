#pragma once
// Every dialog of the program goes through here: message boxes, confirmations, input boxes
// and file dialogs. Buttons read "Sim", "Não", "Ok" and "Cancelar". Tests install a
// respondent that answers (and records) each dialog instead of showing it.

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace dialogos {

enum class Tipo {
    Erro,          // error icon
    Aviso,         // warning icon
    Informacao,    // information icon
    Confirmacao,   // question icon
    Simples,       // a plain box without icon
    Entrada,       // an input box
    AbrirArquivo,  // choose a file to open
    SalvarArquivo, // choose a file to write
};

enum class Botao { Sim, Nao, Ok, Cancelar };

// Caption of a button as the program shows it.
QString legenda(Botao botao);

struct Pedido {
    Tipo tipo = Tipo::Simples;
    QString titulo;
    QString texto;         // the text as the program composed it ("\r" breaks lines)
    QList<Botao> botoes;
    QString valorInicial;  // input box: the initial text; file dialogs: the initial folder
    QString filtro;        // file dialogs: name filter
};

struct Resposta {
    Botao botao = Botao::Ok;
    QString texto;         // input box: the text typed; file dialogs: the chosen path
};

using Respondedor = std::function<Resposta(const Pedido &)>;

// Test seam: answer dialogs with `respondedor` instead of showing them; empty restores.
void instalaRespondedor(Respondedor respondedor);

// Shows the dialog (or hands it to the respondent) and returns the answer.
Resposta mostra(const Pedido &pedido, QWidget *pai = nullptr);

// Runs a modal form and returns its result (QDialog::Accepted, Rejected or its own code).
// Tests install an executor that works the form and returns a result instead of waiting.
int executaModal(QDialog *formulario);
void instalaExecutorModal(std::function<int(QDialog *)> executor);

// The "Ok" and "Cancelar" pair of the program's own dialogs, named btnOk and btnCancela,
// accepting and rejecting `dialogo`; `ok` and `cancela` get the buttons. The caller lays it out.
QDialogButtonBox *BotoesOkCancela(QDialog *dialogo, QPushButton *&ok, QPushButton *&cancela);

// A plain box with the single button Ok.
void MostraMensagem(const QString &texto);
// A question with "Sim" and "Não"; true for "Sim".
bool Confirma(const QString &texto);
// A dialog of the given kind with the given buttons; returns the button pressed.
Botao Pergunta(Tipo tipo, const QString &texto, const QList<Botao> &botoes);
// An input box; true and the text in `valor` when confirmed with Ok.
bool PerguntaTexto(const QString &titulo, const QString &rotulo, QString &valor);
// File dialogs; empty when cancelled. `pasta` is the folder they open in (empty: the working
// folder). Saving: a chosen name whose own file part has no "." gets the extension of the
// filter's first pattern ("CSV (*.csv)": ".csv"), whatever dots the folders' names hold; the
// respondent of the tests sees the same request and its answer gets the same extension.
QString EscolheArquivoParaAbrir(const QString &titulo, const QString &filtro, const QString &pasta = QString());
QString EscolheArquivoParaSalvar(const QString &titulo, const QString &filtro, const QString &pasta = QString());

} // namespace dialogos

// The program's one-button message: kind 0 error (with the support notice), 1 warning,
// any other information; the text begins with a line break.
void MensagemSistema(int tipo, const QString &texto);
