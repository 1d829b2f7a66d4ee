#pragma once
// TFrmPesqAss: the member search form. Finds titulars, dependants,
// students and pre-registrations, shows them 19 a page in a grid over the query qPesq, and
// hands the chosen record back as a value (and, for any other reader, through DM's
// clausulawhere, clausulaDependente, ...) or, in selection mode with several records, through
// the selection panel's lists.

#include "data/UDMLegadoD7.h"
#include "search/SqlPesquisa.h"
#include "common/ui/UFormBase.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QWidget;
class TBitBtnPlus;

// A radio group: a titled box of radio buttons with an item index.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &titulo, const QStringList &itens, QWidget *parent);
    int ItemIndex() const;
    void SetItemIndex(int indice);
    QList<QRadioButton *> Botoes;
};

// The rows of the page on show, as a table model over the result query (no widget per cell).
class ModeloResultado : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloResultado(TFDQueryLegado &consulta, QObject *parent = nullptr);
    // After the query opened or closed.
    void Recarrega();
    // Title and alignment of a column, by position.
    void DefineTitulo(int coluna, const QString &titulo);
    void DefineAlinhamento(int coluna, Qt::Alignment alinhamento);
    void LimpaLayout();
    QString NomeDoCampo(int coluna) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TFDQueryLegado &consulta_;
    QHash<int, QString> titulos_;
    QHash<int, Qt::Alignment> alinhamentos_;
};

// The record chosen in the search: a member (the titular's number also for a dependant, with
// the dependant's code) or the request for a new record.
struct EscolhaPesquisa {
    bool novoCadastro = false;
    QString codigo;     // the chosen row's code, as DM->clausulawhere gets it; "-1" for a new record
    QString dependente; // the dependant's code, or empty
    QString nome;       // the row's Nome (the dependant's own name for a dependant)
};

class TFrmPesqAss : public TFormBase {
    Q_OBJECT
public:
    explicit TFrmPesqAss(QWidget *parent = nullptr);
    ~TFrmPesqAss() override;

    // Selection mode: `Sender` is the calling form (its objectName and title are used),
    // `unicoResultado` one record only, `Cadastros` four "0"/"1" flags or empty.
    void Configura_Somente_pesquisa(QWidget *Sender, bool unicoResultado, const QString &Cadastros);

    // The form's own fields.
    QString QuemChamou;
    QString UltimoPagamento;
    int Selecionados = 0;
    bool SelecionaAssociados = false;
    bool SelecaoUnica = false;
    bool ExecutaSetFocus = true;

    // The choose step: records the current row (or a new record) as the form's choice, and
    // in DM's hand-over fields for any other reader.
    void EscolheCadastro(bool novo);
    // The choice of the last choose step; nothing when none was made.
    const std::optional<EscolhaPesquisa> &Escolha() const { return escolha_; }
    // The Nome column of the row chosen last (empty for a new record or no choice): a caller
    // that shows the person takes the name from the row itself, since the code in
    // clausulawhere is the titular's also for a dependant.
    QString NomeEscolhido;

    // Searches and the result grid.
    void PesquisaIntegrada(ModoPesquisa modo);
    void btnPesqOutrosClick();
    void AjustaColunas();
    void AjustaColunasIntegrada();
    // One handler for both page buttons; `proxima` tells next from previous.
    void PaginaClick(bool proxima);
    // Title click on column `coluna` of the grid.
    void TituloClick(int coluna);
    void AtualizaMiniatura();

    // Selection panel.
    void mnuSelecionaItemClick();
    void mnuSelecionaTodosClick();
    void mnuRemoveiTEMClick();
    void mnuRemoveTodosClick();
    void SalvaLista();
    void RecuperaLista();
    // Writes / reads a list file (the dialogs' parts of Salva lista and Recupera lista).
    // RecuperaListaDe loads every line (one without a numeric code leaves a row the next line
    // takes over); it returns false, and the grid keeps what it held, when the file is
    // unreadable or no line of it holds a code; `erro` then says why.
    bool SalvaListaEm(const QString &arquivo, QString *erro = nullptr);
    bool RecuperaListaDe(const QString &arquivo, QString *erro = nullptr);
    void btnConfirmaSelecaoClick();

    // The result query and the club defaults read at creation.
    TFDQueryLegado qPesq;
    PadraoPesquisa Padrao;
    ModeloResultado *Modelo = nullptr;

    // Components (objectName = the name given here).
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *tsNovaPesquisa = nullptr;
    QLabel *lblEscondidos = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *popGrade = nullptr;
    QAction *CriaNovaTarefa = nullptr;
    QWidget *Painel_Seleciona = nullptr;
    QGroupBox *gbPaginacao = nullptr;
    QLabel *lblF3 = nullptr;
    TBitBtnPlus *btnAnt = nullptr;
    TBitBtnPlus *btnProx = nullptr;
    QLineEdit *edtPagina = nullptr;
    TBitBtnPlus *btnConfirmaSelecao = nullptr;
    // Integrated page.
    QCheckBox *chkPadraoIntegrada = nullptr;
    TRadioGroup *rgAtivoNovo = nullptr;
    TRadioGroup *rgordemnovo = nullptr;
    QGroupBox *gbCadastros = nullptr;
    QCheckBox *chkTitular = nullptr;
    QCheckBox *chkDependentes = nullptr;
    QCheckBox *chkAlunos = nullptr;
    QCheckBox *chkPre = nullptr;
    QLabel *lblPesquisar2 = nullptr;
    QLineEdit *edtPesquisa_NOVA = nullptr;
    TBitBtnPlus *JvArrowButton1 = nullptr;
    TBitBtnPlus *JvArrowButton1Seta = nullptr;
    QMenu *popPesquisar = nullptr;
    QAction *mnuContemTexto = nullptr;
    QAction *Iniciadocomotextodigitado1 = nullptr;
    QAction *mnuBuscaNumericaContem = nullptr;
    QAction *mnuApelido = nullptr;
    QAction *mnuBuscaTodosTitulos = nullptr;
    TBitBtnPlus *btnNovo_NOVO = nullptr;
    QMenu *popNovo = nullptr;
    QAction *mnuNovoSocio = nullptr;
    QAction *mnuNovoNaosocio = nullptr;
    TBitBtnPlus *btnFiltrosIntegrada = nullptr;
    TBitBtnPlus *btnSaidaIntegrada = nullptr;
    QWidget *pnlMiniatura = nullptr;
    QLabel *imgMiniatura = nullptr;
    // Other-fields page.
    QLineEdit *edtNumerodaCota = nullptr;
    QLineEdit *edtMatricula = nullptr;
    QLabel *lblMatricula = nullptr;
    QLineEdit *edtCPF = nullptr;
    QLineEdit *edttelefonescadastrais = nullptr;
    QLineEdit *edttelefone = nullptr;
    QLineEdit *edtcartao = nullptr;
    QLineEdit *edtemail = nullptr;
    TBitBtnPlus *btnPesqOutros = nullptr;
    TBitBtnPlus *btnFiltrosOutros = nullptr;
    TBitBtnPlus *Button2 = nullptr;
    // Selection panel.
    TBitBtnPlus *btnseleciona = nullptr;
    TBitBtnPlus *btnRemove = nullptr;
    QMenu *popSeleciona = nullptr;
    QAction *mnuSelecionaItem = nullptr;
    QAction *mnuSelecionaTodos = nullptr;
    QAction *mnuRemoveiTEM = nullptr;
    QAction *mnuRemoveTodos = nullptr;
    TBitBtnPlus *BitBtn5 = nullptr;
    TBitBtnPlus *BitBtn4 = nullptr;
    QLabel *Panel1 = nullptr;
    QTableWidget *grid = nullptr;
    QPlainTextEdit *memo_selecionados = nullptr;
    QPlainTextEdit *memo_Selecionados_dep = nullptr;

    // Which page shows: 0 other fields (TabSheet2), 1 integrated (tsNovaPesquisa).
    bool PaginaIntegradaAtiva() const;
    // The four kind flags as the check boxes stand ("1" checked), in the stored order.
    QString flagsCadastros() const;
    void AbrePagina(QWidget *pagina);

protected:
    bool TeclaPressionada(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void montaTela();
    void montaPaginaIntegrada();
    void montaPaginaOutros();
    void montaPainelSelecao();
    void FormCreate();
    void FormActivate();
    void FormCloseHandler();
    void aplicaCadastros(const QString &flags);
    void recalculaBotaoNovo();
    void btnNovoClick();
    void novoCadastro();
    // Steps after a search with the integrated or the other-field layout.
    void depoisDaPesquisa(bool integrada);
    void abreEAjusta(bool integrada);
    void sincronizaGrade();
    void limpaMiniatura();
    // The operator's texts: refuses (with a message) a text longer than a search uses or a
    // character it cannot take.
    bool textosAceitos(const QStringList &textos);
    void restauraAposRecusa();
    void celulaClicada(const QModelIndex &indice);
    void celulaDuploClique(const QModelIndex &indice);
    void mostraContagem();
    bool ultimaLinhaTemCodigo() const;
    void acrescentaLinhaSelecao();
    void executa(const std::function<void()> &acao);

    QTimer miniaturaPendente_;
    bool fechou_ = false;
    bool escolhendo_ = false;
    std::optional<EscolhaPesquisa> escolha_;
};
