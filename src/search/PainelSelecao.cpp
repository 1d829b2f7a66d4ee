// The member search's selection panel and its ".lqv" list files.

#include "search/UFrmPesqAss.h"
#include "common/CitaTexto.h"

#include "common/Cp1252.h"
#include "common/LiteraisSql.h"
#include "common/ui/Dialogos.h"
#include "common/ui/Fontes.h"
#include "components/BitBtnPlus.h"
#include "data/AjudantesDados.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFiltroLista = QStringLiteral("Arquivos lista Quinta Vera (*.lqv);;Todos (*.*)");

QString celula(const QTableWidget *g, int linha, int coluna)
{
    const QTableWidgetItem *item = g->item(linha, coluna);
    return item ? item->text() : QString();
}

void defineCelula(QTableWidget *g, int linha, int coluna, const QString &texto)
{
    QTableWidgetItem *item = g->item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        g->setItem(linha, coluna, item);
    }
    item->setText(texto);
}

// One line of a list file as the grid's first three columns.
// A first field that is not a number (a heading, a total) gives an empty code.
struct LinhaLista {
    QString codigo, nome, dependente;
};

LinhaLista interpreta(QString L)
{
    LinhaLista r;
    L.replace(QLatin1Char(','), QLatin1Char(';'));
    const int p = L.indexOf(QLatin1Char(';'));
    QString codigo = p < 0 ? L : L.left(p);
    codigo.remove(QLatin1Char('"'));
    codigo.remove(QLatin1Char('\''));
    r.codigo = SoNumeros(codigo) ? codigo : QString();
    const QString resto = p < 0 ? L : L.mid(p + 1);
    const int q = resto.indexOf(QLatin1Char(';'));
    if (q < 0) {
        r.nome = resto;
    } else {
        r.nome = resto.left(q).isEmpty() ? QStringLiteral("Dependente") : resto.left(q);
        r.dependente = resto.mid(q + 1);
    }
    return r;
}

} // namespace

void TFrmPesqAss::montaPainelSelecao()
{
    Painel_Seleciona = new QWidget(this);
    Painel_Seleciona->setObjectName(QStringLiteral("Painel_Seleciona"));
    Painel_Seleciona->setFixedWidth(286);
    auto *coluna = new QVBoxLayout(Painel_Seleciona);
    coluna->setContentsMargins(4, 4, 4, 4);
    coluna->setSpacing(4);

    popSeleciona = new QMenu(this);
    popSeleciona->setObjectName(QStringLiteral("popSeleciona"));
    mnuSelecionaItem = popSeleciona->addAction(QStringLiteral("Seleciona um item"));
    mnuSelecionaItem->setObjectName(QStringLiteral("mnuSelecionaItem"));
    popSeleciona->setDefaultAction(mnuSelecionaItem);
    mnuSelecionaTodos = popSeleciona->addAction(QStringLiteral("Seleciona Todos"));
    mnuSelecionaTodos->setObjectName(QStringLiteral("mnuSelecionaTodos"));
    mnuRemoveiTEM = popSeleciona->addAction(QStringLiteral("Remove um item"));
    mnuRemoveiTEM->setObjectName(QStringLiteral("mnuRemoveiTEM"));
    mnuRemoveTodos = popSeleciona->addAction(QStringLiteral("Remove Todos"));
    mnuRemoveTodos->setObjectName(QStringLiteral("mnuRemoveTodos"));
    connect(mnuSelecionaItem, &QAction::triggered, this, &TFrmPesqAss::mnuSelecionaItemClick);
    connect(mnuSelecionaTodos, &QAction::triggered, this, &TFrmPesqAss::mnuSelecionaTodosClick);
    connect(mnuRemoveiTEM, &QAction::triggered, this, &TFrmPesqAss::mnuRemoveiTEMClick);
    connect(mnuRemoveTodos, &QAction::triggered, this, &TFrmPesqAss::mnuRemoveTodosClick);

    auto linhaBotoes = [&](TBitBtnPlus *&principal, const char *nome, const QString &texto, bool selecao) {
        auto *linha = new QWidget(Painel_Seleciona);
        linha->setFixedHeight(34);
        principal = new TBitBtnPlus(linha);
        principal->setObjectName(QString::fromLatin1(nome));
        principal->setText(texto);
        principal->setGeometry(0, 0, 250, 34);
        auto *seta = new TBitBtnPlus(linha);
        seta->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Seta"));
        seta->setText(QStringLiteral("▼"));
        seta->setGeometry(250, 0, 28, 34);
        // The drop-down shows the two items of its own button.
        connect(seta, &QAbstractButton::clicked, this, [this, selecao, seta] {
            mnuSelecionaItem->setVisible(selecao);
            mnuSelecionaTodos->setVisible(selecao);
            mnuRemoveiTEM->setVisible(!selecao);
            mnuRemoveTodos->setVisible(!selecao);
            popSeleciona->popup(seta->mapToGlobal(QPoint(0, seta->height())));
        });
        coluna->addWidget(linha);
    };
    linhaBotoes(btnseleciona, "btnseleciona", QStringLiteral("Seleciona"), true);
    linhaBotoes(btnRemove, "btnRemove", QStringLiteral("Remove"), false);
    connect(btnseleciona, &QAbstractButton::clicked, this, &TFrmPesqAss::mnuSelecionaItemClick);
    connect(btnRemove, &QAbstractButton::clicked, this, &TFrmPesqAss::mnuRemoveiTEMClick);
    BitBtn5 = new TBitBtnPlus(Painel_Seleciona);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setText(QStringLiteral("Salva lista"));
    BitBtn5->setFixedHeight(34);
    coluna->addWidget(BitBtn5);
    BitBtn4 = new TBitBtnPlus(Painel_Seleciona);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setText(QStringLiteral("Recupera lista"));
    BitBtn4->setFixedHeight(34);
    coluna->addWidget(BitBtn4);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFrmPesqAss::SalvaLista);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFrmPesqAss::RecuperaLista);

    Panel1 = new QLabel(QStringLiteral("Selecionados"), Painel_Seleciona);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFixedHeight(24);
    Panel1->setFont(Fonte("Arial", 13, true));
    Panel1->setStyleSheet(QStringLiteral("background-color: #a0a0a0; color: navy;"));
    coluna->addWidget(Panel1);

    grid = new QTableWidget(1, 4, Painel_Seleciona);
    grid->setObjectName(QStringLiteral("grid"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setColumnWidth(0, 60);
    grid->setColumnWidth(1, 286 - 8 - 60 - 20);
    grid->setColumnHidden(2, true); // width 0
    grid->setColumnHidden(3, true);
    coluna->addWidget(grid, 1);

    memo_selecionados = new QPlainTextEdit(Painel_Seleciona);
    memo_selecionados->setObjectName(QStringLiteral("memo_selecionados"));
    memo_selecionados->hide();
    memo_Selecionados_dep = new QPlainTextEdit(Painel_Seleciona);
    memo_Selecionados_dep->setObjectName(QStringLiteral("memo_Selecionados_dep"));
    memo_Selecionados_dep->hide();
}

void TFrmPesqAss::mostraContagem()
{
    Panel1->setText(QString::number(Selecionados) + QStringLiteral(" Selecionado(s)"));
}

bool TFrmPesqAss::ultimaLinhaTemCodigo() const
{
    return !celula(grid, grid->rowCount() - 1, 0).trimmed().isEmpty();
}

void TFrmPesqAss::acrescentaLinhaSelecao()
{
    grid->setRowCount(grid->rowCount() + 1);
}

void TFrmPesqAss::mnuSelecionaItemClick()
{
    if (!qPesq.Active() || qPesq.IsEmpty())
        return;
    const QString codigo = qPesq.Fields(0).AsString();
    const QString nome = qPesq.FieldCount() > 1 ? qPesq.Fields(1).AsString() : QString();
    const QString dependente = qPesq.HasField(QStringLiteral("codigodependente"))
                                   ? qPesq.FieldByName(QStringLiteral("codigodependente")).AsString()
                                   : QString();
    // Every result of this form carries an id column; one that did not leaves column 3 empty.
    const QString id = qPesq.HasField(QStringLiteral("id")) ? qPesq.FieldByName(QStringLiteral("id")).AsString() : QString();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (celula(grid, r, 0) == codigo && celula(grid, r, 2) == dependente) {
            grid->setCurrentCell(r, 0);
            return;
        }
    }
    if (ultimaLinhaTemCodigo())
        acrescentaLinhaSelecao();
    const int ultima = grid->rowCount() - 1;
    defineCelula(grid, ultima, 0, codigo);
    defineCelula(grid, ultima, 1, nome);
    defineCelula(grid, ultima, 2, dependente);
    defineCelula(grid, ultima, 3, id);
    grid->setCurrentCell(ultima, 0);
    ++Selecionados;
    mostraContagem();
}

void TFrmPesqAss::mnuSelecionaTodosClick()
{
    if (!qPesq.Active())
        return;
    qPesq.First();
    while (!qPesq.Eof()) {
        mnuSelecionaItemClick();
        qPesq.Next();
    }
}

void TFrmPesqAss::mnuRemoveiTEMClick()
{
    if (!ultimaLinhaTemCodigo())
        return;
    const int atual = qMax(0, grid->currentRow());
    for (int c = 0; c < 4; ++c)
        defineCelula(grid, atual, c, QString());
    --Selecionados;
    mostraContagem();
    for (int r = atual; r < grid->rowCount() - 1; ++r)
        for (int c = 0; c < 4; ++c)
            defineCelula(grid, r, c, celula(grid, r + 1, c));
    if (grid->rowCount() > 1)
        grid->setRowCount(grid->rowCount() - 1);
}

void TFrmPesqAss::mnuRemoveTodosClick()
{
    if (!ultimaLinhaTemCodigo())
        return;
    grid->setRowCount(1);
    for (int c = 0; c < 4; ++c)
        defineCelula(grid, 0, c, QString());
    Selecionados = 0;
    mostraContagem();
}

bool TFrmPesqAss::SalvaListaEm(const QString &arquivo, QString *erro)
{
    QByteArray dados;
    for (int r = 0; r < grid->rowCount(); ++r)
        dados += cp1252::codifica(celula(grid, r, 0) + QLatin1Char(';') + celula(grid, r, 1) + QLatin1Char(';') +
                                  celula(grid, r, 2)) +
                 QByteArrayLiteral("\r\n");
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

bool TFrmPesqAss::RecuperaListaDe(const QString &arquivo, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    // Every line loads; a line without a code leaves a row that the next line takes over.
    QList<QByteArray> brutas = bytes.split('\n');
    if (!brutas.isEmpty() && brutas.last().isEmpty())
        brutas.removeLast(); // the break that ends the last line opens none
    QList<LinhaLista> linhas;
    bool algumCodigo = false;
    for (QByteArray b : brutas) {
        if (b.endsWith('\r'))
            b.chop(1);
        linhas << interpreta(cp1252::decodifica(b));
        algumCodigo = algumCodigo || !linhas.last().codigo.trimmed().isEmpty();
    }
    // A file without a single code is no list (a wrong file chosen): the selection the
    // operator collected stays.
    if (!algumCodigo) {
        if (erro)
            *erro = QStringLiteral("nenhuma linha traz o código de um associado");
        return false;
    }
    // Remove Todos, then each line into a row.
    grid->setRowCount(1);
    for (int c = 0; c < 4; ++c)
        defineCelula(grid, 0, c, QString());
    Selecionados = 0;
    for (const LinhaLista &l : linhas) {
        if (ultimaLinhaTemCodigo())
            acrescentaLinhaSelecao();
        const int ultima = grid->rowCount() - 1;
        defineCelula(grid, ultima, 0, l.codigo);
        defineCelula(grid, ultima, 1, l.nome);
        defineCelula(grid, ultima, 2, l.dependente);
        defineCelula(grid, ultima, 3, QString());
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!celula(grid, r, 0).trimmed().isEmpty())
            ++Selecionados;
    mostraContagem();
    return true;
}

void TFrmPesqAss::SalvaLista()
{
    // The dialogs module gives a name typed without extension the filter's ".lqv".
    const QString arquivo = dialogos::EscolheArquivoParaSalvar(QStringLiteral("Salva lista"), kFiltroLista);
    if (arquivo.isEmpty())
        return;
    QString erro;
    if (!SalvaListaEm(arquivo, &erro))
        dialogos::MostraMensagem(QStringLiteral("Não foi possível gravar a lista \"") + CitaTextoExterno(arquivo) + QStringLiteral("\": ") + CitaTextoExterno(erro));
}

void TFrmPesqAss::RecuperaLista()
{
    const QString arquivo = dialogos::EscolheArquivoParaAbrir(QStringLiteral("Recupera lista"), kFiltroLista);
    if (arquivo.isEmpty())
        return;
    QString erro;
    if (!RecuperaListaDe(arquivo, &erro))
        dialogos::MostraMensagem(QStringLiteral("A lista \"") + CitaTextoExterno(arquivo) + QStringLiteral("\" não foi carregada: ") + CitaTextoExterno(erro) +
                                 QStringLiteral("."));
}

void TFrmPesqAss::btnConfirmaSelecaoClick()
{
    memo_selecionados->clear();
    memo_Selecionados_dep->clear();
    ListaSelecionados = QStringLiteral("(");
    QStringList codigos, dependentes;
    for (int r = 0; r < grid->rowCount(); ++r) {
        codigos << celula(grid, r, 0);
        dependentes << celula(grid, r, 2);
        ListaSelecionados += celula(grid, r, 0) + (r + 1 < grid->rowCount() ? QStringLiteral(",") : QStringLiteral(")"));
    }
    memo_selecionados->setPlainText(codigos.join(QLatin1Char('\n')));
    memo_Selecionados_dep->setPlainText(dependentes.join(QLatin1Char('\n')));
    if (ListaSelecionados == QLatin1String("()")) {
        ListaSelecionados.clear();
        dialogos::MostraMensagem(QStringLiteral("Atenção! Nenhum associado foi selecionado."));
    }
    done(QDialog::Accepted);
}
