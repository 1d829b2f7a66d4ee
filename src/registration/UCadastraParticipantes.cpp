// The registration dialog's window: its controls, the kind of game, the participant count
// and leaving it.

#include "registration/UCadastraParticipantes.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Dialogos.h"
#include "common/ui/Fontes.h"
#include "common/ui/Tela.h"
#include "components/BitBtnPlus.h"
#include "common/Aleatorio.h"
#include "data/LeitorFila.h"
#include "data/UDM.h"
#include "data/fila/EstimativaEspera.h"
#include "data/fila/InscricaoMembro.h"
#include "data/fila/RemocaoNoTermino.h"
#include "registration/InscricoesDaFila.h"
#include "registration/QrEquipe.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>


const QString TFrmCadastraParticipantes::kEsperaEstimada =
    QStringLiteral("Equipe registrada na fila.\nEspera estimada para entrar em quadra: %1.");
const QString TFrmCadastraParticipantes::kEsperaAgora =
    QStringLiteral("Equipe registrada na fila.\nHá quadra livre: a equipe pode entrar agora.");
const QString TFrmCadastraParticipantes::kQuantidadeAtingida = QStringLiteral("Quantidade de participantes, já foi atingida.");
const QString TFrmCadastraParticipantes::kConfirmaExclusao =
    QStringLiteral("Ao fechar esta tela, os participantes selecionados serão EXCLUÍDOS e não farão parte da fila. "
                   "Confirma a exclusão?");
const QString TFrmCadastraParticipantes::kNovoCadastroRecusado =
    QStringLiteral("Um cadastro novo não é feito nesta tela: escolha na pesquisa um cadastro já existente.");
const QString TFrmCadastraParticipantes::kSemCadastroAtivo =
    QStringLiteral("Não há cadastro ativo para simular um participante.");

namespace {

// "Fecha" leaves with this result (neither OK nor Cancel).
constexpr int kResultadoAbandona = 3;

} // namespace

TFrmCadastraParticipantes::TFrmCadastraParticipantes(InscricoesDaFila &quadro, QWidget *parent)
    : QDialog(parent), quadro_(quadro)
{
    montaTela();
    FormCreate();
}

TFrmCadastraParticipantes::~TFrmCadastraParticipantes() = default;

void TFrmCadastraParticipantes::montaTela()
{
    setObjectName(QStringLiteral("FrmCadastraParticipantes"));
    setWindowTitle(QStringLiteral("Cadastra Participantes"));
    setFont(Fonte("Tahoma", 11));
    resize(1041, 614);
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFixedHeight(105);
    GroupBox2->setFont(Fonte("Tahoma", 21));
    auto *caixaTipo = new QVBoxLayout(GroupBox2);
    caixaTipo->setContentsMargins(2, 2, 2, 2);
    ScrollBox1 = new QScrollArea(GroupBox2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    auto *conteudoTipo = new QWidget();
    ScrollBox1->setWidget(conteudoTipo);
    caixaTipo->addWidget(ScrollBox1);
    ComboBox1 = new QComboBox(conteudoTipo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("DUPLA"), QStringLiteral("Individual"), QStringLiteral("Sozinho")});
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setGeometry(24, 32, 553, 33);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmCadastraParticipantes::ComboBox1Change);
    coluna->addWidget(GroupBox2);

    // The client area keeps its place while gb1 is hidden, so the kind stays at the top.
    auto *cliente = new QWidget(this);
    auto *areaCliente = new QVBoxLayout(cliente);
    areaCliente->setContentsMargins(0, 0, 0, 0);
    gb1 = new QGroupBox(cliente);
    gb1->setObjectName(QStringLiteral("gb1"));
    areaCliente->addWidget(gb1);
    auto *caixaCartoes = new QVBoxLayout(gb1);
    caixaCartoes->setContentsMargins(0, 0, 0, 0);
    caixaCartoes->addStretch(1);
    const struct {
        QPushButton *&botao;
        const char *nome;
        QString texto;
        int esquerda;
        void (TFrmCadastraParticipantes::*acao)();
    } botoes[] = {
        {Button3, "Button3", QStringLiteral("Novo Participante por ID Facial"), 11, &TFrmCadastraParticipantes::Button3Click},
        {Button2, "Button2", QStringLiteral("Novo Participante por Pesquisa"), 207, &TFrmCadastraParticipantes::Button2Click},
        {Button1, "Button1", QStringLiteral("Busca Participante SOLO na fila"), 403, &TFrmCadastraParticipantes::Button1Click},
        {Button4, "Button4", QStringLiteral("Simula Participante aleatório"), 599, &TFrmCadastraParticipantes::Button4Click},
    };
    for (const auto &b : botoes) {
        b.botao = new QPushButton(b.texto, gb1);
        b.botao->setObjectName(QLatin1String(b.nome));
        b.botao->setGeometry(b.esquerda, 11, 190, 33);
        b.botao->setAutoDefault(false);
        connect(b.botao, &QPushButton::clicked, this, b.acao);
    }
    // The cards go into "sb", where the board's card code looks for them.
    sb = new QScrollArea(gb1);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setFixedHeight(389);
    sb->setWidgetResizable(false);
    sb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *cartoes = new QWidget();
    cartoes->setObjectName(QStringLiteral("sb_conteudo"));
    sb->setWidget(cartoes);
    caixaCartoes->addWidget(sb);
    gb1->hide();
    coluna->addWidget(cliente, 1);

    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFixedHeight(54);
    ScrollBox2->setWidgetResizable(true);
    auto *rodape = new QWidget();
    ScrollBox2->setWidget(rodape);
    BitBtnPlus1 = new TBitBtnPlus(rodape);
    BitBtnPlus1->setObjectName(QStringLiteral("BitBtnPlus1"));
    BitBtnPlus1->SetKind(bkOK);
    BitBtnPlus1->setGeometry(664, 11, 177, 33);
    BitBtnPlus1->setEnabled(false);
    BitBtnPlus2 = new TBitBtnPlus(rodape);
    BitBtnPlus2->setObjectName(QStringLiteral("BitBtnPlus2"));
    BitBtnPlus2->setText(QStringLiteral("Fecha"));
    BitBtnPlus2->SetModalResult(kResultadoAbandona);
    BitBtnPlus2->setGeometry(847, 11, 177, 33);
    // On a screen narrower than the dialog, OK and "Fecha" stay inside its bottom bar.
    tela::MantemBotoesNaBarra(rodape, {BitBtnPlus1, BitBtnPlus2}, 15, 0);
    coluna->addWidget(ScrollBox2);
}

void TFrmCadastraParticipantes::FormCreate()
{
    // Every opening takes its own team identifier, used or not.
    Equipe_ = inscricaoMembro::NovaEquipe(*DM);
}

void TFrmCadastraParticipantes::ComboBox1Change()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    gb1->show();
    // The kind cannot change once members may have been added for it.
    ComboBox1->setEnabled(false);
}

int TFrmCadastraParticipantes::QuantidadeParticipantes() const
{
    switch (ComboBox1->currentIndex()) {
    case 0:
        return 4;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

bool TFrmCadastraParticipantes::VerificaQuantidade(bool mostra)
{
    // Equality: members identified by face meanwhile can push the count past the kind's
    // number, and such a team is not complete either.
    const bool completa = QuantidadeParticipantes() == quadro_.QuantidadeCartoes();
    BitBtnPlus1->setEnabled(completa);
    if (mostra && completa)
        dialogos::MostraMensagem(kQuantidadeAtingida);
    return completa;
}

void TFrmCadastraParticipantes::done(int resultado)
{
    if (!FormCloseQuery(resultado))
        return;
    const bool aceito = resultado == QDialog::Accepted && !aplicacao::terminoSolicitado();
    // A member can follow the team on a phone (when the club set the address): the wait then
    // heads that code's dialog, one dialog to answer after OK.
    const bool comCodigo = aceito && qrEquipe::Mostrara(quadro_.LocalSelecionado(), Equipe_);
    const QString espera = aceito ? textoDaEspera() : QString();
    if (!espera.isEmpty() && !comCodigo)
        dialogos::MostraMensagem(espera);
    QDialog::done(resultado);
    if (comCodigo)
        qrEquipe::Mostra(quadro_.LocalSelecionado(), Equipe_, parentWidget(), espera);
}

QString TFrmCadastraParticipantes::textoDaEspera()
{
    const int evento = quadro_.LocalSelecionado();
    if (evento < 0)
        return QString();
    QList<estimativaEspera::EsperaDaEquipe> esperas;
    try {
        const FilaDoLocal fila = leitorFila::Le(*DM, evento);
        const QDateTime agora = relogio::agora();
        esperas = estimativaEspera::Estima(fila.quadras, fila.entradas, quadro_.DuracoesEsperadas(), agora);
    } catch (const std::exception &) {
        // The team is registered either way: the estimate is only a courtesy.
        return QString();
    }
    for (const estimativaEspera::EsperaDaEquipe &espera : std::as_const(esperas)) {
        if (espera.equipe != Equipe_)
            continue;
        esperaEstimada_ = estimativaEspera::Texto(espera);
        if (esperaEstimada_.isEmpty())
            return QString();
        return espera.quadraLivre ? kEsperaAgora : kEsperaEstimada.arg(esperaEstimada_);
    }
    return QString();
}

bool TFrmCadastraParticipantes::FormCloseQuery(int resultado)
{
    // A member being added has its entry written and not yet its card: closing now would
    // leave that entry behind.
    if (incluindo_ && !aplicacao::terminoSolicitado())
        return false;
    // A team that grew past its kind meanwhile (faces identified) is not accepted.
    if (resultado == QDialog::Accepted)
        return VerificaQuantidade(false);
    if (quadro_.QuantidadeCartoes() <= 0)
        return true;
    // Nobody is there to answer, and a half team must not wait in the queue.
    if (aplicacao::terminoSolicitado()) {
        AbandonaNoTermino();
        return true;
    }
    if (!dialogos::Confirma(kConfirmaExclusao))
        return false;
    const QList<QWidget *> cartoes = cartoesProprios();
    if (cartoes.isEmpty())
        return true;
    QList<int> codigos;
    for (QWidget *cartao : cartoes)
        codigos << cartao->property("Tag").toInt();
    // All of them in one write, or none: a half-removed team would stay in the queue.
    if (!quadro_.RemoveNomes(codigos))
        return aplicacao::terminoSolicitado();
    qDeleteAll(cartoes);
    return true;
}

QList<QWidget *> TFrmCadastraParticipantes::cartoesProprios() const
{
    // This dialog's own cards (members identified by face went to the board, not here).
    QList<QWidget *> cartoes;
    for (QWidget *w : sb->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().contains(QLatin1String("painel_familia_")))
            cartoes.prepend(w);
    return cartoes;
}

bool TFrmCadastraParticipantes::AbandonaNoTermino()
{
    if (abandonado_)
        return *abandonado_;
    const QList<QWidget *> cartoes = cartoesProprios();
    QList<remocaoNoTermino::Inscricao> inscricoes;
    for (QWidget *cartao : cartoes) {
        const int codigo = cartao->property("Tag").toInt();
        // The card's first line is "code-name".
        const auto *etiqueta = cartao->findChild<QLabel *>(QStringLiteral("etiqueta_") + QString::number(codigo));
        const QString nome = etiqueta ? etiqueta->text().mid(QString::number(codigo).size() + 1) : QString();
        inscricoes << remocaoNoTermino::Inscricao{codigo, nome};
    }
    abandonado_ = inscricoes.isEmpty() || remocaoNoTermino::Remove(*DM, quadro_.LocalSelecionado(), inscricoes, objectName());
    if (*abandonado_)
        qDeleteAll(cartoes);
    return *abandonado_;
}
