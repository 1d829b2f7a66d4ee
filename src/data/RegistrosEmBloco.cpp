// Success rows of the audit table in EXECUTE BLOCKs: a round trip for many rows, not one
// each (and, for Instrucao, a text parameter in place of a blob written apart).

#include "data/RegistrosEmBloco.h"

#include "data/UDMLegadoD7.h"

#include <algorithm>

namespace registrosEmBloco {

namespace {

// The most bytes a text parameter may declare.
constexpr int kMaximoTexto = 32765;
// Declared bytes of one block's parameters: the server refuses a message past 64 KiB.
constexpr int kOrcamento = 40000;
// Rows of one block: its text and compiled form stay small.
constexpr int kMaximoLinhas = 40;

QString nomeDoConjunto(fb::Charset charset)
{
    switch (charset) {
    case fb::Charset::Latin1: return QStringLiteral("ISO8859_1");
    case fb::Charset::Utf8: return QStringLiteral("UTF8");
    case fb::Charset::None: return QStringLiteral("NONE");
    }
    return QStringLiteral("NONE");
}

// The declared size for a value of `tamanho`: 32, 64, 128, ... up to `maximo`. A value the
// size cannot hold (past `maximo`) makes its block fail; the caller then writes its rows one
// by one, as they always were.
int degrau(qsizetype tamanho, int maximo)
{
    int d = 32;
    while (d < tamanho && d < maximo)
        d *= 2;
    return std::min(d, maximo);
}

struct Declaracao {
    QString texto; // the row's parameters, as declared in the block's header
    int bytes = 0; // what they take in the message
};

Declaracao declara(const Linha &l, int k, fb::Charset charset)
{
    const int porCaractere = charset == fb::Charset::Utf8 ? 4 : 1;
    const int maximoCaracteres = kMaximoTexto / porCaractere;
    const QString conjunto = nomeDoConjunto(charset);
    Declaracao d;
    d.bytes = 4 + 2;
    d.texto = QStringLiteral("u%1 integer = ?").arg(k);
    const auto texto = [&](QChar prefixo, const QString &valor) {
        const int n = degrau(valor.size(), maximoCaracteres);
        d.texto += QStringLiteral(", %1%2 varchar(%3) character set %4 = ?").arg(prefixo).arg(k).arg(n).arg(conjunto);
        d.bytes += n * porCaractere + 2 + 2;
    };
    texto(QLatin1Char('p'), l.programa);
    texto(QLatin1Char('i'), l.ip);
    const qsizetype bytesInstrucao = charset == fb::Charset::Utf8 ? l.instrucao.toUtf8().size() : l.instrucao.size();
    if (bytesInstrucao > kMaximoTexto) {
        d.texto += QStringLiteral(", s%1 blob sub_type 1 character set none = ?").arg(k);
        d.bytes += 8 + 2;
    } else {
        const int n = degrau(bytesInstrucao, kMaximoTexto);
        d.texto += QStringLiteral(", s%1 varchar(%2) character set none = ?").arg(k).arg(n);
        d.bytes += n + 2 + 2;
    }
    texto(QLatin1Char('f'), l.formulario);
    return d;
}

QString textoDoBloco(const QStringList &declaracoes)
{
    QString texto = QStringLiteral("execute block (") + declaracoes.join(QStringLiteral(", ")) + QStringLiteral(") as begin");
    for (qsizetype k = 0; k < declaracoes.size(); ++k)
        texto += QStringLiteral(" insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, LOG_ERRO, Formulario) "
                                "values (0, :u%1, :p%1, :i%1, :s%1, 'F', :f%1);")
                     .arg(k);
    return texto + QStringLiteral(" end");
}

} // namespace

QList<Bloco> Divide(const QList<Linha> &linhas, fb::Charset charset)
{
    QList<Bloco> blocos;
    QStringList declaracoes;
    int bytes = 0;
    qsizetype primeira = 0;
    const auto fecha = [&](qsizetype fim) {
        if (declaracoes.isEmpty())
            return;
        blocos.append({textoDoBloco(declaracoes), primeira, fim - primeira});
        declaracoes.clear();
        bytes = 0;
        primeira = fim;
    };
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        Declaracao d = declara(linhas[i], static_cast<int>(i - primeira), charset);
        if (!declaracoes.isEmpty() && (bytes + d.bytes > kOrcamento || declaracoes.size() >= kMaximoLinhas)) {
            fecha(i);
            d = declara(linhas[i], 0, charset);
        }
        declaracoes.append(d.texto);
        bytes += d.bytes;
    }
    fecha(linhas.size());
    return blocos;
}

void Vincula(TFDQueryLegado &consulta, const QList<Linha> &linhas, const Bloco &bloco)
{
    int p = 0;
    for (qsizetype i = bloco.primeira; i < bloco.primeira + bloco.quantas; ++i) {
        const Linha &l = linhas[i];
        consulta.Params(p++).AsInteger(l.codUsuario);
        consulta.Params(p++).AsString(l.programa);
        consulta.Params(p++).AsString(l.ip);
        consulta.Params(p++).AsString(l.instrucao);
        consulta.Params(p++).AsString(l.formulario);
    }
}

} // namespace registrosEmBloco
