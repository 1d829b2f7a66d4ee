#pragma once
// Reading a location's waiting queue and its courts into plain values, without widgets:
// the entries in queue order with their team boundaries, the courts free or occupied since
// when, and the thumbnails of the whole queue in one statement. The board draws its cards
// and court grid from this; anything else that shows a queue can read it too.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class TDM;
class TFDQueryLegado;

// A card's thumbnail as it is kept: a small JPEG, decoded only when the card is drawn, or a
// picture decoded already (a large photo, decoded once at card size on arrival).
struct MiniaturaCartao {
    QByteArray jpeg;
    QImage imagem;
    bool isNull() const { return jpeg.isEmpty() && imagem.isNull(); }
};

// One waiting entry (a cadastrados row with PAGO 'F').
struct EntradaDaFila {
    int codigo = 0;
    int matricula = 0;
    QString nome;
    QDate data;
    QString equipe;
    QString categoria;
    // Which of the member's dependants the entry is (0: the member herself, or not known).
    int dependente = 0;
    // First entry of a team: its equipe text differs from the previous entry's (the first
    // entry of the queue starts a team unless its text is empty).
    bool iniciaEquipe = false;
};

// One court of the location.
struct SituacaoQuadra {
    int codigo = 0;
    QString descricao;
    bool ocupada = false;
    QDateTime ocupacao; // the occupation row's modificacao, when occupied
    // The game on it, from the queue's history (empty on a free court, or one whose game the
    // history does not know).
    QString categoria;     // its kind
    int limiteMinutos = 0; // the location's limit for that kind now; 0: none
    QStringList nomes;     // its members, in entry order
};

// Whose photo is shown: a member (dependente 0) or one of her dependants.
struct PessoaDaFoto {
    int matricula = 0;
    int dependente = 0;
    friend bool operator==(const PessoaDaFoto &, const PessoaDaFoto &) = default;
};
inline size_t qHash(const PessoaDaFoto &p, size_t seed = 0)
{
    return qHashMulti(seed, p.matricula, p.dependente);
}
inline PessoaDaFoto PessoaDaEntrada(const EntradaDaFila &e)
{
    return PessoaDaFoto{e.matricula, e.dependente};
}

struct FilaDoLocal {
    int evento = -1;
    QList<EntradaDaFila> entradas;
    // Courts counted by the count statement; the list holds what the court statement read.
    int quantidadeQuadras = 0;
    QList<SituacaoQuadra> quadras;
};

namespace leitorFila {

// The statements, as the board has always sent them, with the location's code as their one
// parameter. The queue `comDependente` also reads which dependant each entry is, from the
// history (a database where it keeps that column).
QString SqlFila(bool comDependente = false);
QString SqlContaQuadras();
// The court list: filter "Livres", "Ocupados" or empty (all), free courts first.
QString SqlQuadras(const QString &filtro);
// The location's description (EVENTOS.DESCRICAO).
QString SqlDescricaoLocal();
// Thumbnails (or photos where there is none) of up to `kMiniaturasPorLote` members, given as
// that many parameters (a shorter list repeats its last number), `comDependentes` also those
// of their dependants, one row per stored photo: codigo, photo (when it is no larger than
// kMiniaturaNaLinha), type, dependant (0 for the member), photo (when larger).
inline constexpr int kMiniaturasPorLote = 64;
// The largest picture (in bytes) that comes in its row rather than as a blob.
inline constexpr int kMiniaturaNaLinha = 16000;
QString SqlMiniaturas(bool comDependentes);

// Reads the queue on `consulta` (left closed).
QList<EntradaDaFila> LeEntradas(TFDQueryLegado &consulta, int evento, bool comDependente = false);
// Reads the court count, the courts and the games on them on `consulta` (left closed).
void LeQuadras(TDM &dm, TFDQueryLegado &consulta, int evento, FilaDoLocal &fila);
// The location's description; empty when there is no such location. On a query of its own.
QString LeDescricaoLocal(TDM &dm, int evento);
// The queue and courts of `evento` through the data module's queries for them (q, quni).
FilaDoLocal Le(TDM &dm, int evento);

// The thumbnails of the people, kept the way a card keeps them: a JPEG no larger than a few
// card pictures stays compressed; a larger photo (one without a thumbnail, say) is decoded at
// once no smaller than `tamanho`. A dependant without a photo of her own has her member's. A
// person without a photo, or whose large photo cannot be decoded, is absent. One prepared
// statement on the images database, run once per `kMiniaturasPorLote` members; nothing when
// there is none.
QHash<PessoaDaFoto, MiniaturaCartao> LeMiniaturas(TDM &dm, const QList<PessoaDaFoto> &pessoas, QSize tamanho);
// Whether a JPEG of this size and these bytes is kept compressed for a card of `tamanho`.
bool GuardaComprimida(QSize imagem, qsizetype bytes, QSize tamanho);

} // namespace leitorFila
