/*
 * Declares the board window and the state its handlers share, chiefly evento_selecionado, by which
 * the queue statements pick one location's rows.
 */
#pragma once
// TFrmFilaEventos: the queue board, the program's main window.

#include <QDateTime>
#include <QColor>
#include <QMainWindow>
#include <QStringList>

// The class holds only pointers to these, so forward declarations are enough here.
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QFrame;

class TFrmFilaEventos : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmFilaEventos(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TFrmFilaEventos() override;

    // The form's creation handler: waits for the data module's configuration, then builds
    // the board.
    void FormCreate();

    // Stays -1 while no location is selected; code that needs a location must check for it first.
    int evento_selecionado = -1;
    QString Arquivo;
    QColor Cor1;
    QColor Cor2;
    QDateTime DataHoraAtualizacao_face;
    bool InicializaFacial = false;

    // The widget pointers start null, so nothing may use them before the board is built.
    QFrame *Panel1 = nullptr;
    QLabel *Panel2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTableWidget *sg1 = nullptr;
    QScrollArea *sb = nullptr;
    QLabel *lblBio = nullptr;
    QFrame *Panel9 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *BitBtnPlus1 = nullptr;
    QPushButton *BitBtnPlus2 = nullptr;
    QTimer *TimerReconhecimento = nullptr;
    QTimer *TimerReconhecimento_arquivo = nullptr;

private:
    void montaTela();
    QStringList argumentos_;
};

extern TFrmFilaEventos *FrmFilaEventos;
