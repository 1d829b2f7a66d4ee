// The floor of the board's start-up: a Qt main window with the board's title, the same two
// attaches (the club database, then the images database, probed and let go), one statement
// reading the active locations, and a label per location in a bar, shown. What any program
// must do to show the board's first screen on these databases.
//
//   bench_inicio_piso <club database> <images database> <user> <password>

#include "fb/Connection.h"
#include "fb/Statement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_inicio_piso <club> <images> <user> <password>\n");
        return 2;
    }
    auto parametros = [&](const char *banco) {
        fb::ConnectionParams p;
        p.database = QString::fromLocal8Bit(banco);
        p.user = QString::fromLocal8Bit(argv[3]);
        p.password = QString::fromLocal8Bit(argv[4]);
        return p;
    };
    fb::Connection clube;
    clube.attach(parametros(argv[1]));
    fb::Statement locais(clube);
    locais.prepare(QStringLiteral("select CODIGO, DESCRICAO from EVENTOS where ATIVO = 'T' and "
                                  "COALESCE(FIM, current_date) <= current_date order by CODIGO"));
    const fb::ResultSet linhas = locais.execute();
    {
        fb::Connection imagens;
        imagens.attach(parametros(argv[2]));
        imagens.detach();
    }
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Seleciona grupo"));
    auto *barra = new QWidget;
    auto *disposicao = new QHBoxLayout(barra);
    for (const std::vector<fb::Value> &l : linhas.rows)
        disposicao->addWidget(new QLabel(l[1].toString()));
    janela.setCentralWidget(barra);
    janela.resize(1065, 735);
    janela.show();
    return app.exec();
}
