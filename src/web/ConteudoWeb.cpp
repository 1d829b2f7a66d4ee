// The web pages' contents: names cut for privacy, teams of the queue, and their JSON.

#include "web/ConteudoWeb.h"

#include <QHash>
#include <algorithm>
#include <QJsonArray>
#include <QRegularExpression>

namespace conteudoWeb {

// Turns what was read of the locations into the JSON for the web pages, with Privacidade deciding
// how much of each person goes out. Local takes the courts from fila and the teams from esperas,
// and finds the members' names by entry code; names on both sides pass through one lambda, which
// shortens them with NomeCurto unless full names are on. Nothing is kept between calls.
QString NomeCurto(const QString &nome)
{
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    const QStringList partes = nome.trimmed().split(espacos, Qt::SkipEmptyParts);
    // A single name goes out whole, and value(0) gives an empty string when there is no name at
    // all.
    if (partes.size() < 2)
        return partes.value(0);
    return partes.first() + QLatin1Char(' ') + partes.last().left(1) + QLatin1Char('.');
}

QJsonObject Locais(const locaisFila::LocaisAtivos &locais)
{
    QJsonArray lista;
    for (const locaisFila::Local &l : locais.locais)
        lista.append(QJsonObject{{QStringLiteral("codigo"), l.codigo}, {QStringLiteral("descricao"), l.descricao.trimmed()}});
    return QJsonObject{{QStringLiteral("locais"), lista}};
}

QString EnderecoFoto(int evento, int codigoEntrada)
{
    // The path must keep the shape that ServicoWeb::handleRequest recognises, for example
    // "/local/3/foto/57".
    return QStringLiteral("/local/%1/foto/%2").arg(evento).arg(codigoEntrada);
}

QJsonObject Local(int evento, const QString &descricao, const FilaDoLocal &fila,
                  const QList<estimativaEspera::EsperaDaEquipe> &esperas, const Privacidade &privacidade)
{
    const auto nome = [&](const QString &n) { return privacidade.nomesCompletos ? n.trimmed() : NomeCurto(n); };
    // Courts keep their places, in the order of their codes, free or taken (as on the public
    // display): a phone's list does not jump when a game starts.
    QList<SituacaoQuadra> emOrdem = fila.quadras;
    std::stable_sort(emOrdem.begin(), emOrdem.end(), [](const SituacaoQuadra &a, const SituacaoQuadra &b) { return a.codigo < b.codigo; });
    QJsonArray quadras;
    for (const SituacaoQuadra &q : emOrdem) {
        QJsonObject quadra{{QStringLiteral("codigo"), q.codigo},
                           {QStringLiteral("descricao"), q.descricao.trimmed()},
                           {QStringLiteral("ocupada"), q.ocupada}};
        // A free court carries only its code, description and state, so a reader must not count on
        // the other fields.
        if (q.ocupada) {
            QJsonArray nomes;
            for (const QString &n : q.nomes)
                nomes.append(nome(n));
            quadra.insert(QStringLiteral("nomes"), nomes);
            quadra.insert(QStringLiteral("categoria"), q.categoria.trimmed());
            quadra.insert(QStringLiteral("limiteMinutos"), q.limiteMinutos);
            // Left out when the start is unknown. JSON numbers are doubles, which hold present-day
            // epoch milliseconds exactly.
            if (q.ocupacao.isValid())
                quadra.insert(QStringLiteral("inicio"), double(q.ocupacao.toMSecsSinceEpoch()));
        }
        quadras.append(quadra);
    }
    // Points into fila.entradas, which stays unchanged during the call. If a code came twice, the
    // later entry would win.
    QHash<int, const EntradaDaFila *> porCodigo;
    for (const EntradaDaFila &e : fila.entradas)
        porCodigo.insert(e.codigo, &e);
    QJsonArray equipes;
    for (const estimativaEspera::EsperaDaEquipe &espera : esperas) {
        QJsonArray membros;
        for (int codigo : espera.inscricoes) {
            // A code no longer in the queue gives a null pointer; that member is skipped while the
            // team is still listed.
            const EntradaDaFila *e = porCodigo.value(codigo);
            if (!e)
                continue;
            QJsonObject membro{{QStringLiteral("nome"), nome(e->nome)}};
            if (privacidade.fotos)
                membro.insert(QStringLiteral("foto"), EnderecoFoto(evento, e->codigo));
            membros.append(membro);
        }
        // A negative number of minutes stands for no estimate and goes out as null, so 0 remains a
        // real wait.
        const bool comEstimativa = espera.minutos >= 0;
        equipes.append(QJsonObject{{QStringLiteral("equipe"), espera.equipe.trimmed()},
                                   {QStringLiteral("posicao"), espera.posicao},
                                   {QStringLiteral("categoria"), espera.categoria.trimmed()},
                                   {QStringLiteral("membros"), membros},
                                   {QStringLiteral("esperaMinutos"), comEstimativa ? QJsonValue(espera.minutos) : QJsonValue()},
                                   {QStringLiteral("espera"), estimativaEspera::Texto(espera)}});
    }
    return QJsonObject{{QStringLiteral("evento"), evento},
                       {QStringLiteral("descricao"), descricao.trimmed()},
                       {QStringLiteral("quadras"), quadras},
                       {QStringLiteral("equipes"), equipes}};
}

} // namespace conteudoWeb
