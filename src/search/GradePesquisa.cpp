// The member search's result grid: the model over qPesq, the column layouts,
// the steps after a search, paging, re-sorting on a title click and the row's thumbnail.

#include "search/UFrmPesqAss.h"

#include "common/ui/Cores.h"
#include "data/UDM.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>

#include "components/BitBtnPlus.h"

ModeloResultado::ModeloResultado(TFDQueryLegado &consulta, QObject *parent) : QAbstractTableModel(parent), consulta_(consulta)
{
}

void ModeloResultado::Recarrega()
{
    beginResetModel();
    titulos_.clear();
    alinhamentos_.clear();
    endResetModel();
}

void ModeloResultado::DefineTitulo(int coluna, const QString &titulo)
{
    titulos_[coluna] = titulo;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

void ModeloResultado::DefineAlinhamento(int coluna, Qt::Alignment alinhamento)
{
    alinhamentos_[coluna] = alinhamento;
}

void ModeloResultado::LimpaLayout()
{
    titulos_.clear();
    alinhamentos_.clear();
}

QString ModeloResultado::NomeDoCampo(int coluna) const
{
    if (!consulta_.Active() || coluna < 0 || coluna >= consulta_.FieldCount())
        return QString();
    return consulta_.Result().columns[static_cast<size_t>(coluna)].name;
}

int ModeloResultado::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !consulta_.Active() ? 0 : consulta_.RecordCount();
}

int ModeloResultado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !consulta_.Active() ? 0 : consulta_.FieldCount();
}

QVariant ModeloResultado::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !consulta_.Active())
        return {};
    if (role == Qt::DisplayRole) {
        const auto &linhas = consulta_.Result().rows;
        if (index.row() >= static_cast<int>(linhas.size()))
            return {};
        const auto &linha = linhas[static_cast<size_t>(index.row())];
        if (index.column() >= static_cast<int>(linha.size()))
            return {};
        return linha[static_cast<size_t>(index.column())].toString();
    }
    if (role == Qt::TextAlignmentRole) {
        const auto it = alinhamentos_.find(index.column());
        return static_cast<int>((it != alinhamentos_.end() ? *it : Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModeloResultado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::DisplayRole) {
        const auto it = titulos_.find(section);
        return it != titulos_.end() ? *it : NomeDoCampo(section);
    }
    if (role == Qt::ForegroundRole)
        return cores::clNavy;
    return {};
}

namespace {

struct ColunaConhecida {
    const char *campo;
    const char *titulo;
    int larguraOutros;
    int larguraIntegrada;
    Qt::Alignment alinhamento;
    bool outros;
    bool integrada;
};

// The columns the layout knows, in order; "categoria" takes the rest of the width.
const ColunaConhecida kColunas[] = {
    {"matricula", "Matrícula", 100, 100, Qt::AlignHCenter, true, true},
    {"ultimoPagto", "Últ.pagto", 80, 80, Qt::AlignHCenter, true, true},
    {"PagtoAtividades", "Pagto.Ativ.", 80, 80, Qt::AlignHCenter, true, true},
    {"Tipo", "Tipo", 80, 100, Qt::AlignLeft, true, true},
    {"email", "email", 300, 300, Qt::AlignLeft, true, false},
    {"CPF", "CPF/CNPJ", 145, 145, Qt::AlignLeft, true, true},
    {"Telefone", "telefone", 120, 120, Qt::AlignLeft, true, false},
};

int coluna(const TFDQueryLegado &q, const char *nome)
{
    return q.Result().columnIndex(QString::fromLatin1(nome));
}

} // namespace

static void ajusta(TFrmPesqAss &f, bool integrada)
{
    TFDQueryLegado &q = f.qPesq;
    if (!q.Active())
        return;
    QTableView *g = f.DBGrid1;
    ModeloResultado *m = f.Modelo;
    for (int c = 0; c < q.FieldCount(); ++c) {
        g->setColumnHidden(c, false);
        g->setColumnWidth(c, g->horizontalHeader()->defaultSectionSize());
    }
    m->DefineTitulo(0, QStringLiteral("Código"));
    const int primeira = f.Padrao.cotaAlfa ? 0 : 80;
    g->setColumnWidth(0, primeira);
    if (primeira == 0)
        g->setColumnHidden(0, true); // the code is hidden; the alphanumeric number shows instead
    if (q.FieldCount() > 1) {
        m->DefineTitulo(1, QStringLiteral("Nome"));
        g->setColumnWidth(1, 280);
    }
    int total = primeira + 280;
    for (const ColunaConhecida &k : kColunas) {
        if (!(integrada ? k.integrada : k.outros))
            continue;
        const int c = coluna(q, k.campo);
        if (c < 2)
            continue;
        m->DefineTitulo(c, QString::fromUtf8(k.titulo));
        const int largura = integrada ? k.larguraIntegrada : k.larguraOutros;
        g->setColumnWidth(c, largura);
        m->DefineAlinhamento(c, k.alinhamento);
        total += largura;
    }
    const int cat = coluna(q, "categoria");
    if (cat >= 2) {
        m->DefineTitulo(cat, integrada ? QStringLiteral("Categoria") : QStringLiteral("categoria"));
        g->setColumnWidth(cat, qMax(60, g->viewport()->width() - total - 40));
    }
    const int tipo = coluna(q, "tipocadastro");
    if (tipo >= 0)
        g->setColumnHidden(tipo, true);
    if (integrada) {
        const int dep = coluna(q, "codigodependente");
        if (dep >= 0)
            g->setColumnHidden(dep, true);
        // The id of the dependant row serves the selection panel, not the operator.
        const int id = coluna(q, "id");
        if (id >= 0)
            g->setColumnHidden(id, true);
    }
}

void TFrmPesqAss::AjustaColunas()
{
    ajusta(*this, false);
}

void TFrmPesqAss::AjustaColunasIntegrada()
{
    ajusta(*this, true);
}

void TFrmPesqAss::sincronizaGrade()
{
    if (!qPesq.Active() || qPesq.IsEmpty())
        return;
    const int linha = qPesq.RecNo() - 1;
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid() || atual.row() != linha)
        DBGrid1->setCurrentIndex(Modelo->index(linha, qMax(0, atual.column())));
}

// Opens the statement in qPesq, reloads the model and lays the grid out.
void TFrmPesqAss::abreEAjusta(bool integrada)
{
    qPesq.Open();
    Modelo->Recarrega();
    if (integrada)
        AjustaColunasIntegrada();
    else
        AjustaColunas();
    if (!qPesq.IsEmpty())
        sincronizaGrade();
}

void TFrmPesqAss::depoisDaPesquisa(bool integrada)
{
    abreEAjusta(integrada);
    DBGrid1->show();
    QApplication::restoreOverrideCursor();
    if (!qPesq.IsEmpty()) {
        edtPagina->setText(QStringLiteral("1"));
        lblEscondidos->clear();
        btnProx->setEnabled(true);
        btnAnt->setEnabled(false);
    } else {
        qPesq.Close();
        Modelo->Recarrega();
        lblEscondidos->setText(QStringLiteral("Não existem registros nesta busca"));
        btnProx->setEnabled(false);
        btnAnt->setEnabled(edtPagina->text().toInt() > 1);
    }
}

void TFrmPesqAss::PaginaClick(bool proxima)
{
    if (gbPaginacao->isHidden())
        return;
    btnAnt->setEnabled(false);
    btnProx->setEnabled(false);
    const int pagina = edtPagina->text().toInt();
    if (!proxima && pagina < 2)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblEscondidos->setText(QStringLiteral("Aguarde, efetuando a busca ..."));
    limpaMiniatura();
    DBGrid1->hide();
    const bool integrada = PaginaIntegradaAtiva();
    const QString comando = MudaPagina(qPesq.commandtext(), proxima);
    qPesq.Close();
    qPesq.setCommandtext(comando);
    abreEAjusta(integrada);
    const int nova = proxima ? pagina + 1 : pagina - 1;
    edtPagina->setText(QString::number(nova));
    QApplication::restoreOverrideCursor();
    if (!qPesq.IsEmpty()) {
        lblEscondidos->clear();
        DBGrid1->show();
        btnProx->setEnabled(nova > 0);
        btnAnt->setEnabled(nova > 1);
        return;
    }
    // Past the end: nothing on show under the message. The statement keeps its new offset,
    // so "Página anterior" steps back to the last page that had rows.
    qPesq.Close();
    Modelo->Recarrega();
    lblEscondidos->setText(QStringLiteral("Não existem registros nesta busca"));
    btnProx->setEnabled(false);
    btnAnt->setEnabled(nova > 1);
}

void TFrmPesqAss::TituloClick(int coluna)
{
    if (!qPesq.Active())
        return;
    const QString campo = Modelo->NomeDoCampo(coluna);
    if (campo.isEmpty())
        return;
    const QString sql = qPesq.commandtext();
    const bool integrada = sql.contains(MarcadorOrdem);
    // Statements without the marker (other fields) are ordered by the column's position,
    // which keeps their select part whole.
    const QString novo = integrada ? ReordenaIntegrada(sql, campo) : ReordenaOutros(sql, coluna + 1);
    qPesq.Close();
    qPesq.setCommandtext(novo);
    abreEAjusta(integrada);
    if (qPesq.IsEmpty()) {
        qPesq.Close();
        Modelo->Recarrega();
    }
}

void TFrmPesqAss::limpaMiniatura()
{
    imgMiniatura->clear();
}

void TFrmPesqAss::AtualizaMiniatura()
{
    if (qPesq.Tag != 0)
        return;
    // Any failure while fetching or showing is ignored: the picture stays empty.
    try {
        imgMiniatura->clear();
        if (!DM || !qPesq.Active() || qPesq.IsEmpty())
            return;
        const int codigo = qPesq.Fields(0).AsInteger();
        const int dependente = qPesq.HasField(QStringLiteral("Codigodependente"))
                                   ? qPesq.FieldByName(QStringLiteral("Codigodependente")).AsInteger()
                                   : 0;
        const int tipo = dependente != 0 ? 89 : 0;
        const auto foto = DM->BuscaIMG(codigo, tipo, dependente, false, true, true);
        if (!foto || foto->imagem.isNull())
            return;
        imgMiniatura->setPixmap(QPixmap::fromImage(
            foto->imagem.scaled(imgMiniatura->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (...) {
        imgMiniatura->clear();
    }
}
