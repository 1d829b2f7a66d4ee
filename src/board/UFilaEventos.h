#pragma once
// TFrmFilaEventos: the queue board, the program's main window. One panel per active
// location across the top; the chosen location's waiting queue as cards with photos; a
// one-row grid with each court free or occupied since when; menus for court entry and
// exit, the draw and clearing.

#include "data/EscritaConcorrente.h"
#include "data/LeitorFila.h"
#include "data/fila/EstimativaEspera.h"
#include "face/QuadroDoLink.h"
#include "registration/InscricoesDaFila.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QPushButton;
class TBitBtnPlus;
class QScrollArea;
class QTableWidget;
class QTimer;
class QFrame;
class LinkFacial;
class RecargaAoVivo;
class TFrmPainelPublico;

// A panel with a caption that reports clicks: location panels and cards are of this kind.
class PainelClicavel : public QLabel {
    Q_OBJECT
public:
    explicit PainelClicavel(QWidget *parent = nullptr);
    // Its own colour (not its parent's).
    void DefineCor(const QColor &cor);
    QColor Cor() const;
    int Tag = 0;
    // The colour of its team where it was laid out: what unmarking gives back.
    QColor CorDaEquipe;
    // A card's place in the queue's layout (0 first), kept when the rows are reflowed.
    int Posicao = -1;
signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class TFrmFilaEventos : public QMainWindow, public InscricoesDaFila, public QuadroDoLink {
    Q_OBJECT
public:
    explicit TFrmFilaEventos(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TFrmFilaEventos() override;

    // The form's creation handler: waits for the data module's configuration, then builds
    // the location bar.
    void FormCreate();

    // Location bar and queue view.
    bool MontaBarraDeLocais();
    void SelecionaLocal(PainelClicavel *painel);
    void DesmarcaLocais();
    void Panel2Click();
    void CarregaFila();
    void CarregaQuadras();
    // A load, an operation of the menus or a modal dialog is under way: a reload asked for
    // by another station waits until it ends.
    bool Ocupado() const;
    RecargaAoVivo *Recarga() const { return recargaAoVivo_; }
    // Other stations' changes announced within this long after a read of the queue are shown
    // together by one reload when it ends (a burst of commits costs each board one read).
    // Longer while reads are slow (a busy club), never so long that a change takes more
    // than PrazoRecargaMs to show.
    static constexpr int IntervaloRecargaMs = 300;
    static constexpr int PrazoRecargaMs = 1000;
    // Draws a queue read by the queue reader: its cards and the court grid. Cards already on
    // the board are moved and recoloured, new ones built with their thumbnails and the ones
    // gone put away, so a reload after an operation shows what a full reload shows. With
    // `todasAsFotos` every card's thumbnail is read again, not only the new cards'.
    void MostraFila(const FilaDoLocal &fila, bool todasAsFotos = false);
    void MostraQuadras(const FilaDoLocal &fila);
    // The court grid shows these courts as read (the clock aside).
    bool MostraAsQuadras(const FilaDoLocal &fila) const;
    // Rewrites the grid's status row from the last read at the current time (the timer's tick).
    void AtualizaTemposQuadras();
    // The courts the grid shows, as last read.
    const QList<SituacaoQuadra> &QuadrasMostradas() const { return quadrasMostradas_; }
    // Each card's tooltip tells its team's estimated wait, from the last read at the current
    // time (with every load and the grid's tick).
    void AtualizaEsperas();
    // Reads the selected queue, letting pending messages run once; a reload asked for by
    // them makes it read again. Nothing when a read is already under way (that one will
    // read again instead).
    std::optional<FilaDoLocal> LeFilaSemReentrar();

    // Tells the operator of the entries a registration left in the queue when the program last
    // ended without being able to remove them (and still waiting).
    void AvisaInscricoesPendentes();

    // Cards.
    void Inclui_Nome(bool VerificaNomes, int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria,
                     int Codigo, QWidget *Sender, int Dependente = 0) override;
    void Remove_Nome(int Codigo) override;
    bool RemoveNomes(const QList<int> &Codigos) override;
    void LimpaCartoes(bool recarrega, QWidget *form) override;
    int QuantidadeCartoes() const override { return ordem; }
    int LocalSelecionado() const override { return evento_selecionado; }
    estimativaEspera::DuracoesPorTipo DuracoesEsperadas() override;
    // Lays out one card on `Sender` with the given photo (none when it is null).
    void AcrescentaCartao(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria, int Codigo,
                          const MiniaturaCartao &foto, QWidget *Sender);
    void AcrescentaCartao(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria, int Codigo,
                          const QImage &foto, QWidget *Sender)
    {
        AcrescentaCartao(Cota, Nome, Equipe, Categoria, Codigo, MiniaturaCartao{QByteArray(), foto}, Sender);
    }
    // Gives a card the next place and the current team colour, and grows the scroll box.
    void PosicionaCartao(QWidget *cartao, QWidget *Sender);
    // Cards to a row on `form`: on the board as many as its card area holds (six at its
    // designed size), elsewhere six.
    int CartoesNaLinha(QWidget *form) const;
    void reutilizaCartao(PainelClicavel *cartao, const QString &Nome, const QString &Equipe, const QString &Categoria, int Codigo,
                         const MiniaturaCartao &foto);
    // The widget inside the form's "sb" scroll box that holds its cards.
    QWidget *caixaDosCartoes(QWidget *form) const;
    void AlternaCorEquipe();
    void MarcaCartao(QObject *Sender);
    void Button1Click(); // "Marca todos"
    void Button2Click(); // "Desmarca todos"
    void RemoveInscricoesSelecionadas();

    // "Entrada na Fila": registers one team into the selected location's queue.
    void EntradanaFila1Click();

    // Courts, draw and clearing.
    void RealizaEntradaClick();
    void RegistraSadadeQuadra1Click();
    void RealizaSorteio1Click();
    // The draw's reads and writes; false when the board need not reload (drawn already, or
    // the write failed).
    bool SorteiaPosicoes();
    // Tells the operator how a write group that another station may have disturbed ended.
    void informaDesfecho(DesfechoEscrita desfecho, const QString &recusa);
    // Deletes the entry when it is still waiting; Recusado when another station served or
    // removed it, Conflito when another station's change still stood in the way after a few
    // runs.
    DesfechoEscrita RemoveSeAindaEspera(int Codigo);
    void LimpalistadoEvento1Click();
    // "Histórico de sorteios": the selected location's past draws and the order of each.
    void HistoricoSorteios1Click();
    // "Tempos de jogo": the selected location's play time per kind of game.
    void TemposDeJogo1Click();
    // "Estatísticas": the selected location's occupation, games, waits and time exceeded.
    void Estatisticas1Click();
    bool JaSorteado(int numero) const;
    // "Painel público": opens the selected location's public display beside the board (on
    // another screen when there is one), or closes the one open.
    void PainelPublico1Click();
    TFrmPainelPublico *PainelPublicoAberto() const;
    // "Voz do painel": whether this computer's public display speaks its calls, and how loud.
    void VozPainel1Click();

    // The face link, with its timers, identification file and watermark.
    LinkFacial &LinkReconhecimento() const { return *linkFacial_; }
    // What the face link asks of the board.
    void MostraStatus(const QString &texto) override;
    void RepintaStatus() override;
    void IncluiIdentificado(int Cota, const QString &Nome, const QString &Equipe, const QString &Categoria) override;
    QWidget *JanelaDoLink() override { return this; }
    bool QuadroVisivel() const override { return isVisible(); }

    int evento_selecionado = -1;
    QColor Cor1;
    QColor Cor2;
    QColor CorEquipe;
    int ordem = 0;
    int Linha = 0;
    int coluna = -1;
    QVector<int> Sorteados;

    QFrame *Panel1 = nullptr;
    QLabel *Panel2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTableWidget *sg1 = nullptr;
    QScrollArea *sb = nullptr;
    QLabel *lblBio = nullptr;
    QFrame *Panel9 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    TBitBtnPlus *BitBtnPlus1 = nullptr;
    TBitBtnPlus *BitBtnPlus2 = nullptr;
    // Redraws the court grid's times while a location is shown.
    QTimer *TimerTempoQuadras = nullptr;
    static constexpr int IntervaloTempoQuadrasMs = 30000;
    QAction *SelecioneoLocal1 = nullptr;
    QAction *EntradanaFila1 = nullptr;
    QAction *RealizaEntrada = nullptr;
    QAction *RegistraSadadeQuadra1 = nullptr;
    QAction *LimpalistadoEvento1 = nullptr;
    QAction *RealizaSorteio1 = nullptr;
    QAction *RemoveInscricoesSelecionadas1 = nullptr;
    QAction *HistoricoSorteios1 = nullptr;
    QAction *TemposDeJogo1 = nullptr;
    QAction *PainelPublico1 = nullptr;
    QAction *VozPainel1 = nullptr;
    QAction *Estatisticas1 = nullptr;

    // Card geometry.
    static constexpr int LarguraColuna = 161;
    static constexpr int AlturaLinha = 287;
    static constexpr int CartoesPorLinha = 6;

    // The location bar's scroll area (it scrolls when the locations do not fit its width).
    QScrollArea *rolagemLocais = nullptr;
    // The board as its screen holds it: shrunk to the screen's free area, and on it.
    void AjustaATela();
    // Layout that follows the board's size: location panels across the bar, court columns
    // across the grid, cards to a row.
    void DistribuiLocais();
    void DistribuiColunasQuadras();
    void RedistribuiCartoes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaTela();
    void montaMenus();
    void montaTimerQuadras();
    void acompanhaTamanho();
    // Cards to a row of the current layout of the board's cards.
    int porLinhaDisposto_ = CartoesPorLinha;
    QList<SituacaoQuadra> quadrasMostradas_;
    // The queue and expected lengths of the last read, for the waits.
    QList<EntradaDaFila> entradasMostradas_;
    estimativaEspera::DuracoesPorTipo duracoes_;
    estimativaEspera::CacheDuracoes cacheDuracoes_;
    QStringList argumentos_;
    // A reload of the board is under way; another one was asked for meanwhile.
    bool carregando_ = false;
    // Cards put away by LimpaCartoes, for the next load to reuse.
    QList<PainelClicavel *> guardados_;
    // Puts a card away, nameless and hidden, for a later load to reuse.
    void guardaCartao(PainelClicavel *cartao);
    // Reads the queue and draws it (see MostraFila).
    void carregaFila(bool todasAsFotos);
    bool recargaPendente_ = false;
    std::unique_ptr<LinkFacial> linkFacial_;
    // Menu operations running (one may open another through the message pump).
    int operacoes_ = 0;
    // The load under way was asked for by another station's change: marks stay.
    bool mantemMarcas_ = false;
    RecargaAoVivo *recargaAoVivo_ = nullptr;
    QPointer<TFrmPainelPublico> painelPublico_;
    // Follows the selected location's changes made at other stations.
    void acompanhaLocal();
};

extern TFrmFilaEventos *FrmFilaEventos;

// Name of the board used in the error log.
inline const QString NomeFormularioFila = QStringLiteral("FrmFilaEventos");
