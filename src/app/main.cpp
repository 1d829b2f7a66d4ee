// Process entry of the queue board.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("FrmFilaEventos"));
    window.setWindowTitle(QStringLiteral("Fila de Eventos"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
