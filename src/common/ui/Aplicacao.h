#pragma once
// The application object's services that the start-up and the error path use: the request
// to end the program and the error handler that tells the operator about an error no code
// caught.

#include <QApplication>
#include <QString>
#include <exception>

namespace aplicacao {

// Records the request to end the program and asks the event loop to quit. The program ends
// when control returns to the message loop (or before it starts, see terminoSolicitado).
void solicitaTermino();
bool terminoSolicitado();
// Test seam: forget an earlier request.
void esqueceTermino();

// The application's error handler: shows the error's own text in a plain box.
void mostraErro(const std::exception &erro);
void mostraErro(const QString &texto);

} // namespace aplicacao

// The program's application object: an error that no handler caught (a failed read while
// choosing a location, say) is shown to the operator and the program goes on.
class AplicacaoFila : public QApplication {
public:
    AplicacaoFila(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receptor, QEvent *evento) override;
};
