#pragma once
// TComboBoxPlus: a drop-down list that keeps an integer code and an extra text (several
// quoted fields) beside each item, and checks on leaving the field that a typed code or
// text belongs to the list.

#include <QComboBox>
#include <QSet>
#include <QVector>

class TFDQueryLegado;

// Field positions of a dataset that go into an item's extra text.
using TComboBoxPlusExtras = QSet<int>;

class TComboBoxPlus : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBoxPlus(QWidget *parent = nullptr);

    // Show messages when the exit check fails (default on).
    bool tb_MostraMsgErro = true;
    // A typed text must be one of the items (default on).
    bool tb_ListaObrigatoria = true;

    QVector<int> Codigos;
    QVector<QString> Extras;

    static inline const QString SeparadorExtra = QStringLiteral("|á|");

    void AddItems(const QString &Texto, int Codigo, const QString &CampoExtra);
    void AddDataset(TFDQueryLegado &datasource, int ordemNome, int OrdemCodigo, const TComboBoxPlusExtras &ordemExtra,
                    bool MostraLinhaemBranco);
    bool Posiciona(int Codigo);
    bool Posiciona_Extra(int Indice, const QString &Pesquisa);
    int RetornaCodigo() const;
    QString RetornaExtra(int Indice) const;
    // The exit check; runs when the box loses the focus.
    bool VerificaSaidaCombo();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int indiceDoTexto() const;
    void limpaSelecao();
};
