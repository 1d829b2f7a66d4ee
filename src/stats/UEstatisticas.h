#pragma once
// "Estatísticas": a location's games over a period, a tab per chart with the table behind
// it; each chart can be saved as a PNG picture and each table as a CSV file.

#include "data/Estatisticas.h"
#include "data/TabelasEstatisticas.h"

#include <QDialog>
#include <QList>

class QChart;
class QChartView;
class QDateEdit;
class QTabWidget;
class QTableWidget;
class QTimer;
class TDM;

class TFrmEstatisticas : public QDialog {
    Q_OBJECT
public:
    // The tabs, in order.
    enum Aba { Ocupacao, JogosPorDia, EsperaPorDia, DistribuicaoEspera, TempoExcedido, NumeroDeAbas };

    // Opens on the last 30 days (today included) and reads them at once.
    TFrmEstatisticas(TDM &dm, int evento, const QString &local, QWidget *parent = nullptr);

    QDateEdit *dtDe = nullptr;
    QDateEdit *dtAte = nullptr;
    QTabWidget *abas = nullptr;

    // Reads the period in the date edits again and redraws every tab.
    void Atualiza();
    const estatisticas::Estatisticas &Dados() const { return dados_; }
    QChartView *Grafico(Aba aba) const { return paginas_[aba].grafico; }
    QTableWidget *Grade(Aba aba) const { return paginas_[aba].grade; }
    const estatisticas::Tabela &Tabela(Aba aba) const { return paginas_[aba].tabela; }
    // "Salvar imagem" and "Salvar CSV" of a tab: ask for the file, then write it.
    void SalvaImagem(Aba aba);
    void SalvaCsv(Aba aba);

private:
    struct Pagina {
        QChartView *grafico = nullptr;
        QTableWidget *grade = nullptr;
        estatisticas::Tabela tabela;
    };
    void montaAba(Aba aba, const QString &titulo);
    void mostraTabela(Aba aba, const estatisticas::Tabela &tabela);
    void trocaGrafico(Aba aba, QChart *grafico);

    TDM &dm_;
    int evento_;
    QString local_;
    estatisticas::Estatisticas dados_;
    Pagina paginas_[NumeroDeAbas];
    QTimer *espera_ = nullptr; // the period is read again shortly after the dates stop changing
};
