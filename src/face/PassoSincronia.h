#pragma once
// The state of a sync pass of the face link while the engine works in the background.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

enum class AcaoSincronia { Inclui, Template, Exclui };

// One photo row of the pass, read whole when the pass starts: the pass lives across many
// turns of the event loop, and no query is held open over them.
struct ItemSincronia {
    int id = 0;
    QString nId;
    AcaoSincronia acao = AcaoSincronia::Exclui;
    QByteArray dados; // the photo, or the stored template
    QString tipoImagem;
    QDateTime modificacao;
    // Filled when the item is prepared for its run.
    QStringList argumentos;
    QString status;
};

struct PassoSincronia {
    std::vector<ItemSincronia> itens;
    size_t proximo = 0; // the first item not yet sent
    bool tratou = false; // some row was handled: the watermark is stored at the end
    QString aviso; // shown at the end instead of the watermark
};
