#pragma once
// TFrmPainelPublico: the public display, a full-screen window for a TV facing the players.
// For one location it shows each court (free, or the names on it and their time on court)
// and the next teams in queue order with their photos, the one that goes next marked. It
// follows the location's changes live, redraws the court times every 30 s without a read,
// takes no input, and while the database cannot be read it says it is waiting for it and
// tries again by itself. Each team shows its estimated wait. A team that goes on court (at
// any station) is called: a banner across the screen with its names and court for 20 s, and
// the call spoken when the voice is on; calls in a row are shown in turn.

#include "display/ConteudoPainel.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>

class FalaChamada;
class QLabel;
class QScreen;
class RecargaAoVivo;
class TDM;

class TFrmPainelPublico : public QWidget {
    Q_OBJECT
public:
    // `ocupado` tells whether a reload must wait (an operation or dialog of the board under
    // way); empty: it never waits. A parent makes it that window's companion: it closes
    // when the parent closes and does not keep the program running.
    TFrmPainelPublico(TDM &dm, int evento, std::function<bool()> ocupado = {}, QWidget *parent = nullptr);
    ~TFrmPainelPublico() override;

    int Evento() const { return evento_; }
    // Waits for the data module's start-up as the board does (false: there is no usable
    // database, or the program is ending), then reads the location and follows it.
    bool Inicia();
    // Shows it full screen on `tela` (the primary screen when null).
    void Exibe(QScreen *tela);
    // The screen for the display of a board shown on `doQuadro`: another one when there is
    // one, else the same.
    static QScreen *TelaAoLado(QScreen *doQuadro);

    // Reads the location again: now, or as soon as the board is free.
    void Recarrega();
    // Redraws the court times and the clock from the last read (the 30 s tick).
    void AtualizaTempos();
    // The last read failed: "Aguardando o banco de dados..." is shown and reads are retried.
    bool AguardandoBanco() const { return aguardando_; }
    const painelPublico::LeituraPainel &UltimaLeitura() const { return leitura_; }
    // The teams shown, in order (as many as fit).
    int EquipesMostradas() const { return equipesMostradas_; }
    RecargaAoVivo *Recarga() const { return recarga_; }

    // The calls to court: how many banners were shown so far, the one on screen (nobody when
    // none) and how many wait their turn.
    int ChamadasMostradas() const { return chamadasMostradas_; }
    const painelPublico::Chamada *ChamadaNaTela() const { return chamando_ ? &chamadaAtual_ : nullptr; }
    int ChamadasPendentes() const { return static_cast<int>(chamadas_.size()); }
    FalaChamada &Fala() const { return *fala_; }
    // Test seam: how long a banner stays (kChamadaMs unless told).
    void DefineTempoChamada(int ms) { tempoChamada_.setInterval(ms); }

    static constexpr int kChamadaMs = 20000;
    static constexpr int kTemposMs = 30000;
    static constexpr int kNovaTentativaMs = 3000;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void le();
    // How many teams fit across the window, and the members of those shown.
    int colunasDaFila() const;
    QList<PessoaDaFoto> pessoasMostradas() const;
    bool faltamFotos() const;
    void leFotos();
    void monta();
    QWidget *montaQuadras(QWidget *pai, QSize area);
    QWidget *montaFila(QWidget *pai, QSize area);
    void mostraTempos();
    // Calls queued after a read; the next one shown when the banner's time is over.
    void enfileiraChamadas(const QList<painelPublico::Chamada> &novas);
    void mostraProximaChamada();
    void montaFaixaChamada();

    TDM &dm_;
    int evento_;
    std::function<bool()> ocupado_;
    RecargaAoVivo *recarga_ = nullptr;
    QTimer tempos_;
    QTimer novaTentativa_;
    bool aguardando_ = false;
    bool lido_ = false;
    painelPublico::LeituraPainel leitura_;
    // Photos of the people shown, kept between reads; people known to have none.
    QHash<PessoaDaFoto, MiniaturaCartao> fotos_;
    QSet<PessoaDaFoto> semFoto_;
    int equipesMostradas_ = 0;

    QWidget *conteudo_ = nullptr;
    QLabel *hora_ = nullptr;
    struct RotulosTempo {
        QLabel *jogando = nullptr;
        QLabel *restante = nullptr;
        QWidget *quadro = nullptr;
    };
    QHash<int, RotulosTempo> rotulosTempo_;
    // The wait of each team shown, in queue order.
    QList<QLabel *> rotulosEspera_;
    estimativaEspera::CacheDuracoes cacheDuracoes_;

    QList<painelPublico::Chamada> chamadas_;
    painelPublico::Chamada chamadaAtual_;
    bool chamando_ = false;
    int chamadasMostradas_ = 0;
    QTimer tempoChamada_;
    QWidget *faixaChamada_ = nullptr;
    FalaChamada *fala_ = nullptr;
};
