#pragma once
// Answers the program's dialogs in tests and records what each one showed.

#include "common/ui/Dialogos.h"

#include <QList>
#include <QStringList>

namespace testing_support {

class DialogosGravados {
public:
    DialogosGravados()
    {
        dialogos::instalaRespondedor([this](const dialogos::Pedido &p) {
            pedidos << p;
            if (!respostas.isEmpty())
                return respostas.takeFirst();
            // No answer queued: the first button (Ok, Sim).
            return dialogos::Resposta{p.botoes.isEmpty() ? dialogos::Botao::Ok : p.botoes.first(), QString()};
        });
    }
    ~DialogosGravados() { dialogos::instalaRespondedor({}); }

    void responde(dialogos::Botao botao, const QString &texto = QString()) { respostas << dialogos::Resposta{botao, texto}; }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &p : pedidos)
            t << p.texto;
        return t;
    }

    QList<dialogos::Pedido> pedidos;
    QList<dialogos::Resposta> respostas;
};

} // namespace testing_support
