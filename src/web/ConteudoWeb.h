#pragma once
// What the web pages show, as JSON: the location list, and a location's courts and waiting
// teams (names cut for privacy unless the club's setting shows them whole).

#include "data/LeitorFila.h"
#include "data/fila/EstimativaEspera.h"
#include "data/fila/LocaisFila.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace conteudoWeb {

struct Privacidade {
    bool nomesCompletos = false;
    bool fotos = false;
};

// "MARIA APARECIDA DA SILVA" -> "MARIA S.": the first name and the last name's initial.
QString NomeCurto(const QString &nome);

// {"locais": [{"codigo", "descricao"}]}
QJsonObject Locais(const locaisFila::LocaisAtivos &locais);

// A location's read: {"evento", "descricao", "quadras": [...], "equipes": [...]}. Courts:
// "descricao", "ocupada", "nomes", "categoria", "inicio" (ms since the epoch) and
// "limiteMinutos", from which the page counts the time played, left or over. Teams: "equipe"
// (its identifier), "posicao" (1: next), "categoria", "membros" [{"nome", "foto"?}],
// "esperaMinutos" and "espera" (the estimate's text; null and empty when there is none). The
// teams are those of `esperas` (the queue cut into teams with their estimates), their members
// found in `fila` by entry code.
QJsonObject Local(int evento, const QString &descricao, const FilaDoLocal &fila,
                  const QList<estimativaEspera::EsperaDaEquipe> &esperas, const Privacidade &privacidade);

// The address of a queue entry's photo, served only when the setting shows photos.
QString EnderecoFoto(int evento, int codigoEntrada);

} // namespace conteudoWeb
