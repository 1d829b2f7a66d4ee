#pragma once
// TFrmCadastraParticipantes: registers one team into the selected location's queue. The
// operator picks the kind of game (how many participants a team has) and adds members one
// by one, each written at once through the board and shown as a card here; all of them share
// the team identifier drawn when the dialog was created.

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class InscricoesDaFila;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class TBitBtnPlus;

class TFrmCadastraParticipantes : public QDialog {
    Q_OBJECT
public:
    // `quadro` is the board that writes the entries and counts the cards; it outlives the dialog.
    explicit TFrmCadastraParticipantes(InscricoesDaFila &quadro, QWidget *parent = nullptr);
    ~TFrmCadastraParticipantes() override;

    // Participants a team of the chosen kind needs: "DUPLA" 4, "Individual" 2, "Sozinho" 1;
    // 0 before a kind is chosen.
    int QuantidadeParticipantes() const;
    // Whether the board's count equals the kind's number exactly; enables OK accordingly and,
    // with `mostra`, tells the operator when the team is complete.
    bool VerificaQuantidade(bool mostra);
    // low + a uniform integer from 0 to high - low.
    static int SorteiaEntre(int low, int high);

    void ComboBox1Change();
    void Button1Click(); // "Busca Participante SOLO na fila"
    void Button2Click(); // "Novo Participante por Pesquisa"
    void Button3Click(); // "Novo Participante por ID Facial"
    void Button4Click(); // "Simula Participante aleatório"
    // Whether the dialog may close with `resultado`; leaving without OK after members were
    // added asks first and then deletes this dialog's own entries.
    bool FormCloseQuery(int resultado);
    // The program is ending: this dialog's entries are removed without asking, in one
    // transaction bounded in time; entries that could not be removed are named in the debug
    // output and at the next start. True when none is left behind.
    bool AbandonaNoTermino();

    // The team identifier of this opening.
    QString Equipe() const { return Equipe_; }
    // The team's estimated wait as OK told it ("agora", "≈ 25 min"); empty before OK or when
    // it could not be read.
    QString EsperaEstimada() const { return esperaEstimada_; }

    QGroupBox *GroupBox2 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QGroupBox *gb1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button4 = nullptr;
    QScrollArea *sb = nullptr;
    QScrollArea *ScrollBox2 = nullptr;
    TBitBtnPlus *BitBtnPlus1 = nullptr;
    TBitBtnPlus *BitBtnPlus2 = nullptr;

    // Texts the dialog shows.
    static const QString kQuantidadeAtingida;
    static const QString kConfirmaExclusao;
    static const QString kNovoCadastroRecusado;
    static const QString kSemCadastroAtivo;
    // After OK: the team's estimated wait ("%1" is "≈ 25 min"), or a court free for it now.
    static const QString kEsperaEstimada;
    static const QString kEsperaAgora;

public slots:
    void done(int resultado) override;

private:
    bool incluindo_ = false; // a member's entry is being written and its card made
    // Whether the removal at the end was tried (it runs once: the board asks again after the
    // dialog closed itself) and its outcome.
    std::optional<bool> abandonado_;
    void montaTela();
    void FormCreate();
    QList<QWidget *> cartoesProprios() const;
    // Writes the member (or her dependant) through the board with this dialog's team and kind.
    void inclui(int cota, const QString &nome, int dependente = 0);
    // Reads the location again: the new team's estimated wait as OK tells it (empty when
    // there is none to tell).
    QString textoDaEspera();
    QString esperaEstimada_;

    InscricoesDaFila &quadro_;
    QString Equipe_;
};
