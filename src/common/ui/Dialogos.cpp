/*
 * Turns each request for a dialog into a Pedido and answers it with a Resposta. The short
 * functions, from MostraMensagem to EscolheArquivoParaSalvar, fill in a Pedido and pass it to
 * mostra, which hands it to the installed respondent or, with none, builds the message box, input
 * box or file dialog for its kind. Modal forms take a separate path through executaModal, with an
 * executor of its own. Both replacements live in function-local statics and last until the next
 * install call, so a test that sets one must also clear it.
 */
#include "common/ui/Dialogos.h"

#include "common/Implantacao.h"
#include "common/ui/Tela.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QRegularExpression>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace dialogos {

namespace {

// Holds the one respondent of the process; an empty function means that real dialogs are shown.
Respondedor &respondedorInstalado()
{
    static Respondedor r;
    return r;
}

QString tituloPadrao()
{
    const QString nome = QGuiApplication::applicationDisplayName();
    return nome.isEmpty() ? QStringLiteral("FilaEventos") : nome;
}

// "\r" and "\r\n" are line breaks in the program's texts.
QString paraTela(QString texto)
{
    // The pair goes first: replacing "\r" alone beforehand would turn "\r\n" into two line breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// caixaDeMensagem uses this mapping both ways, to add the buttons and to recognise the one
// clicked, so two values of Botao must not share a Qt button.
QMessageBox::StandardButton padraoQt(Botao b)
{
    switch (b) {
    case Botao::Sim: return QMessageBox::Yes;
    case Botao::Nao: return QMessageBox::No;
    case Botao::Ok: return QMessageBox::Ok;
    case Botao::Cancelar: return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Resposta caixaDeMensagem(const Pedido &p, QWidget *pai)
{
    // Without a parent from the caller the box belongs to the active window, which keeps it in
    // front of that window.
    QMessageBox box(pai ? pai : QApplication::activeWindow());
    box.setWindowTitle(p.titulo.isEmpty() ? tituloPadrao() : p.titulo);
    box.setText(paraTela(p.texto));
    switch (p.tipo) {
    case Tipo::Erro: box.setIcon(QMessageBox::Critical); break;
    case Tipo::Aviso: box.setIcon(QMessageBox::Warning); break;
    case Tipo::Informacao: box.setIcon(QMessageBox::Information); break;
    case Tipo::Confirmacao: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // A request without buttons still gets Ok, which also keeps first() and last() below from
    // running on an empty list.
    const QList<Botao> botoes = p.botoes.isEmpty() ? QList<Botao>{Botao::Ok} : p.botoes;
    for (Botao b : botoes)
        box.addButton(padraoQt(b))->setText(legenda(b));
    // The first button listed is the one Enter presses, so the order in Pedido::botoes matters:
    // {Sim, Nao} makes "Sim" the default.
    box.setDefaultButton(padraoQt(botoes.first()));
    box.exec();
    const auto clicado = box.standardButton(box.clickedButton());
    for (Botao b : botoes)
        if (padraoQt(b) == clicado)
            return Resposta{b, QString()};
    // Closed with Esc or the window button: the cancelling answer.
    return Resposta{botoes.contains(Botao::Cancelar) ? Botao::Cancelar
                                                     : (botoes.contains(Botao::Nao) ? Botao::Nao : botoes.last()),
                    QString()};
}

Resposta caixaDeEntrada(const Pedido &p, QWidget *pai)
{
    // The buttons are fixed to Ok and Cancelar here; p.botoes is not read for an input box.
    QInputDialog dialog(pai ? pai : QApplication::activeWindow());
    dialog.setWindowTitle(p.titulo.isEmpty() ? tituloPadrao() : p.titulo);
    dialog.setLabelText(paraTela(p.texto));
    dialog.setTextValue(p.valorInicial);
    dialog.setOkButtonText(legenda(Botao::Ok));
    dialog.setCancelButtonText(legenda(Botao::Cancelar));
    if (dialog.exec() == QDialog::Accepted)
        return Resposta{Botao::Ok, dialog.textValue()};
    return Resposta{Botao::Cancelar, QString()};
}

// The extension of the filter's first pattern ("Arquivos lista (*.lqv);;Todos (*.*)": "lqv");
// empty when that pattern is no plain "*.ext".
QString sufixoDoFiltro(const QString &filtro)
{
    static const QRegularExpression primeiro(QStringLiteral("^[^(;]*\\(\\s*\\*\\.([A-Za-z0-9]+)[\\s)]"));
    const QRegularExpressionMatch m = primeiro.match(filtro);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The kind column of the file dialog: Qt's Portuguese translation lacks these texts and
// would show "Folder" and "File" among Portuguese labels.
class TiposEmPortugues : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        // A root is also a directory, so it has to be tested before isDir().
        if (info.isRoot())
            return QStringLiteral("Unidade");
        if (info.isDir())
            return QStringLiteral("Pasta");
        // suffix() is the part after the last dot: "dados.tar.gz" shows as "Arquivo GZ".
        const QString extensao = info.suffix();
        return extensao.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + extensao.toUpper();
    }
};

Resposta dialogoDeArquivo(const Pedido &p, QWidget *pai)
{
    TiposEmPortugues tipos; // outlives the dialog, which does not take it over
    QFileDialog dialog(pai ? pai : QApplication::activeWindow(), p.titulo, p.valorInicial, p.filtro);
    // The icon provider and the label texts set below need Qt's own dialog; the system's native
    // one would not follow them all.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&tipos);
    const bool salvar = p.tipo == Tipo::SalvarArquivo;
    dialog.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; opening insists on a
    // file that is there.
    dialog.setFileMode(salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog completes a bare name itself; EscolheArquivoParaSalvar applies the same extension
    // again for answers that come from a respondent.
    if (salvar)
        dialog.setDefaultSuffix(sufixoDoFiltro(p.filtro));
    // Our own words, whether or not Qt's translation is there.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, legenda(Botao::Ok));
    dialog.setLabelText(QFileDialog::Reject, legenda(Botao::Cancelar));
    // The path is the first selected one; cancelling yields an empty text, which the callers below
    // take as "no file".
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return Resposta{Botao::Ok, dialog.selectedFiles().first()};
    return Resposta{Botao::Cancelar, QString()};
}

} // namespace

QString legenda(Botao botao)
{
    switch (botao) {
    case Botao::Sim: return QStringLiteral("Sim");
    case Botao::Nao: return QStringLiteral("Não");
    case Botao::Ok: return QStringLiteral("Ok");
    case Botao::Cancelar: return QStringLiteral("Cancelar");
    }
    return QString();
}

void instalaRespondedor(Respondedor respondedor)
{
    respondedorInstalado() = std::move(respondedor);
}

// The respondent comes before the choice of dialog, so it sees the request as composed, with "\r"
// not yet converted, and does not receive `pai`. Kinds without a case of their own become message
// boxes, so a new kind of Tipo lands there unless it gets a case here.
Resposta mostra(const Pedido &pedido, QWidget *pai)
{
    if (respondedorInstalado())
        return respondedorInstalado()(pedido);
    switch (pedido.tipo) {
    case Tipo::Entrada: return caixaDeEntrada(pedido, pai);
    case Tipo::AbrirArquivo:
    case Tipo::SalvarArquivo: return dialogoDeArquivo(pedido, pai);
    default: return caixaDeMensagem(pedido, pai);
    }
}

namespace {
std::function<int(QDialog *)> &executorModal()
{
    static std::function<int(QDialog *)> e;
    return e;
}
} // namespace

int executaModal(QDialog *formulario)
{
    // A form designed for a larger screen opens within this one; its layout takes the rest.
    tela::CabeNaTela(formulario);
    // The fitting above has already been applied when an installed executor receives the form.
    if (executorModal())
        return executorModal()(formulario);
    return formulario->exec();
}

void instalaExecutorModal(std::function<int(QDialog *)> executor)
{
    executorModal() = std::move(executor);
}

void MostraMensagem(const QString &texto)
{
    mostra(Pedido{Tipo::Simples, QString(), texto, {Botao::Ok}, QString(), QString()});
}

// Closing the box with Esc counts as "Não", because caixaDeMensagem falls back to Nao when there
// is no Cancelar; the result is then false.
bool Confirma(const QString &texto)
{
    return Pergunta(Tipo::Confirmacao, texto, {Botao::Sim, Botao::Nao}) == Botao::Sim;
}

Botao Pergunta(Tipo tipo, const QString &texto, const QList<Botao> &botoes)
{
    return mostra(Pedido{tipo, QString(), texto, botoes, QString(), QString()}).botao;
}

// `valor` is both the initial text and the result. It keeps its old content when the box is
// cancelled, and an empty text confirmed with Ok still returns true.
bool PerguntaTexto(const QString &titulo, const QString &rotulo, QString &valor)
{
    const Resposta r = mostra(Pedido{Tipo::Entrada, titulo, rotulo, {Botao::Ok, Botao::Cancelar}, valor, QString()});
    if (r.botao != Botao::Ok)
        return false;
    valor = r.texto;
    return true;
}

QString EscolheArquivoParaAbrir(const QString &titulo, const QString &filtro, const QString &pasta)
{
    // The button in the answer is not looked at: a respondent that wants to cancel has to leave
    // the text empty.
    return mostra(Pedido{Tipo::AbrirArquivo, titulo, QString(), {Botao::Ok, Botao::Cancelar}, pasta, filtro}).texto;
}

QString EscolheArquivoParaSalvar(const QString &titulo, const QString &filtro, const QString &pasta)
{
    QString arquivo = mostra(Pedido{Tipo::SalvarArquivo, titulo, QString(), {Botao::Ok, Botao::Cancelar}, pasta, filtro}).texto;
    // Only the file's own name counts: a folder like "joao.silva" gives the name no extension.
    const QString sufixo = sufixoDoFiltro(filtro);
    // With the filter "CSV (*.csv)", "lista" becomes "lista.csv" while "lista.txt" stays as it is.
    // An empty path is left empty so that a cancelled dialog does not turn into ".csv".
    if (!arquivo.isEmpty() && !sufixo.isEmpty() && !QFileInfo(arquivo).fileName().contains(QLatin1Char('.')))
        arquivo += QLatin1Char('.') + sufixo;
    return arquivo;
}

QDialogButtonBox *BotoesOkCancela(QDialog *dialogo, QPushButton *&ok, QPushButton *&cancela)
{
    // `dialogo` owns the box and the box owns both buttons, so the caller must not delete them;
    // the pointers handed back are valid as long as the box lives.
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    ok = botoes->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("btnOk"));
    cancela = botoes->button(QDialogButtonBox::Cancel);
    cancela->setText(QStringLiteral("Cancelar"));
    cancela->setObjectName(QStringLiteral("btnCancela"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botoes;
}

} // namespace dialogos

void MensagemSistema(int tipo, const QString &texto)
{
    using namespace dialogos;
    // Kind 0 puts the support notice and its address before the text. The "\r" between them
    // becomes a line break in paraTela.
    if (tipo == 0) {
        const QString aviso = QStringLiteral("ERRO GRAVE. Favor contactar a Quinta Vera Imediatamente.") + QLatin1Char(' ') +
                              implantacao::valor(implantacao::EmailSuporte);
        Pergunta(Tipo::Erro, aviso + QLatin1Char('\r') + texto, {Botao::Ok});
    } else {
        Pergunta(tipo == 1 ? Tipo::Aviso : Tipo::Informacao, QLatin1Char('\r') + texto, {Botao::Ok});
    }
}
