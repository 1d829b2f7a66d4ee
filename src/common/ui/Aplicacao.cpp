/*
 * Keeps the flag that asks the program to end and routes uncaught exceptions from event handling
 * to an error box.
 */
#include "common/ui/Aplicacao.h"

#include "common/ui/Dialogos.h"
#include "common/CitaTexto.h"

#include <QCoreApplication>

namespace aplicacao {

namespace {
bool &termino()
{
    static bool v = false;
    return v;
}
} // namespace

void solicitaTermino()
{
    termino() = true;
    // quit() has no effect before the event loop runs, so the flag set above carries an early
    // request.
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

bool terminoSolicitado()
{
    return termino();
}

void esqueceTermino()
{
    termino() = false;
}

void mostraErro(const std::exception &erro)
{
    mostraErro(QString::fromUtf8(erro.what()));
}

void mostraErro(const QString &texto)
{
    // The text of an error no code caught quotes whatever the failing call was given.
    dialogos::mostra(dialogos::Pedido{dialogos::Tipo::Erro, QString(), CitaTextoExterno(texto, kLimiteCitacaoErro),
                                      {dialogos::Botao::Ok}, QString(), QString()});
}

} // namespace aplicacao

bool AplicacaoFila::notify(QObject *receptor, QEvent *evento)
{
    try {
        // Catching here keeps the exception from unwinding through Qt's event loop; false reports
        // the event as unhandled.
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        aplicacao::mostraErro(erro);
        return false;
    }
}
