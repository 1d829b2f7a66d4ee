// The statements of entering a member into the queue.

#include "data/fila/InscricaoMembro.h"

#include "common/LiteraisSql.h"
#include "data/HistoricoFila.h"
#include "data/ReservaConsulta.h"
#include "data/TextosGravaveis.h"
#include "data/UDM.h"

namespace inscricaoMembro {

namespace {

// The text as the message quotes it: a line, not too long, control characters shown as blanks.
QString citado(const QString &texto)
{
    // Quotes at most 60 characters: a text of 61 shows its first 60 followed by three dots inside
    // the closing quote, one of exactly 60 is shown whole.
    constexpr qsizetype kMostrados = 60;
    QString t = texto.left(kMostrados);
    // Control characters, line breaks among them, become blanks in this copy only; the check and
    // the write use the text as given.
    for (QChar &c : t)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QLatin1Char(' ');
    return QLatin1Char('"') + t + (texto.size() > kMostrados ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// Run inside the write group once the location's row is locked. It must keep the same condition as
// the query in JaNaFila, or the early check and the deciding one would disagree on who is waiting.
const QString kSqlJaNaFila =
    QStringLiteral("select first 1 codigo from cadastrados where evento = ? and PAGO = 'F' and matricula = ?");

} // namespace

QString TextoJaNaFila(const QString &nome)
{
    return QStringLiteral("O cadastro de ") + nome + QStringLiteral("já encontra-se na lista deste evento.");
}

// Tries name, team and category in that order and reports the first that cannot be stored, so an
// entry with two bad texts is refused once for each as the operator corrects them.
QString RecusaDosTextos(TDM &dm, const QString &nome, const QString &equipe, const QString &categoria)
{
    // Without a connection there is no character set to ask for, so Latin1 is assumed.
    const fb::Charset charset =
        dm.SQLConnection1.TemConexao() ? dm.SQLConnection1.Conexao().charset() : fb::Charset::Latin1;
    const struct {
        const char *campo;
        const char *coluna;
        // Refers to the caller's strings without copying them; the table must not outlive this
        // call.
        const QString &texto;
    } textos[] = {{"o nome", "NOME", nome}, {"a equipe", "EQUIPE", equipe}, {"a categoria", "CATEGORIA", categoria}};
    for (const auto &t : textos) {
        const QString motivo = MotivoTextoNaoGravavel(t.texto, dm.LargurasFila.value(QLatin1String(t.coluna)), charset);
        if (!motivo.isEmpty())
            return QStringLiteral("A inscrição não foi gravada: ") + QLatin1String(t.campo) + QLatin1Char(' ') + citado(t.texto) +
                   QLatin1Char(' ') + motivo + QStringLiteral(".\rCorrija o texto e inscreva de novo.");
    }
    return QString();
}

// Its answer can be out of date as soon as it returns, since nothing is locked. Inclui uses it to
// refuse the usual duplicate before opening a transaction, and relies on its own second check for
// the rest.
bool JaNaFila(TDM &dm, int evento, int cota)
{
    ReservaConsulta quni(dm.quni);
    quni->Close();
    quni->setCommandtext(QStringLiteral("select first 1 nome from cadastrados where evento = ? and PAGO = 'F' and matricula = ?"));
    quni->Params(0).AsInteger(evento);
    quni->Params(1).AsInteger(cota);
    quni->Open();
    const bool achou = !quni->IsEmpty();
    quni->Close();
    return achou;
}

InscricaoGravada Inclui(TDM &dm, int evento, int cota, const QString &nome, const QString &equipe, const QString &categoria,
                        const QString &formulario, int dependente)
{
    InscricaoGravada r;
    // Serves the refusals made before the write group opens; those found inside it get their text
    // after RepeteEmConflito returns.
    const auto recusa = [&r](const QString &texto) {
        r.desfecho.estado = DesfechoEscrita::Recusado;
        r.desfecho.recusa = texto;
        return r;
    };
    if (const QString textos = RecusaDosTextos(dm, nome, equipe, categoria); !textos.isEmpty())
        return recusa(textos);
    if (JaNaFila(dm, evento, cota))
        return recusa(TextoJaNaFila(nome));
    // The audit trail and the error path show each statement with its values.
    const QString e = QString::number(evento), m = QString::number(cota);
    // The body may run more than once, so each attempt starts its own transaction and drops the
    // code an undone attempt may have left.
    r.desfecho.estado = RepeteEmConflito(dm, [&]() {
        r.codigo.reset();
        dm.IniciaTransacao(9);
        // The location's row is held while the check is made again and the entry written:
        // two stations adding the same member at once leave one entry, not two.
        dm.SQL.setCommandtext(QStringLiteral("select CODIGO from EVENTOS where CODIGO = ? with lock"));
        dm.SQL.Params(0).AsInteger(evento);
        dm.InstrucaoDoLog = QStringLiteral("select CODIGO from EVENTOS where CODIGO = ") + e + QStringLiteral(" with lock");
        if (!dm.ExecutaSemRegistro(formulario))
            return DesfechoDaFalha(dm);
        dm.SQL.setCommandtext(kSqlJaNaFila);
        dm.SQL.Params(0).AsInteger(evento);
        dm.SQL.Params(1).AsInteger(cota);
        dm.InstrucaoDoLog = QStringLiteral("select first 1 codigo from cadastrados where evento = ") + e +
                            QStringLiteral(" and PAGO = 'F' and matricula = ") + m;
        if (!dm.ExecutaSemRegistro(formulario))
            return DesfechoDaFalha(dm);
        if (!dm.SQL.IsEmpty()) {
            // Ending the transaction here also frees the location's row for other stations.
            dm.DesfazTransacao();
            return DesfechoEscrita::Recusado;
        }
        // PAGO is not among the columns, so its starting value comes from the database; the entry
        // counts as waiting only while that is 'F'. The log text below is built separately and has
        // to follow any change of columns or values.
        dm.SQL.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria) "
                                             "values (?, ?, ?, current_date, 0, ?, ?) returning codigo"));
        dm.SQL.Params(0).AsInteger(evento);
        dm.SQL.Params(1).AsInteger(cota);
        dm.SQL.Params(2).AsString(nome);
        dm.SQL.Params(3).AsString(equipe);
        dm.SQL.Params(4).AsString(categoria);
        dm.InstrucaoDoLog = QStringLiteral("insert into cadastrados (Evento, Matricula, Nome,  Data, sorteio, Equipe, Categoria) values (") +
                            e + QLatin1Char(',') + m + QLatin1Char(',') + SqlAspas(nome) + QStringLiteral(", current_date, 0,") +
                            SqlAspas(equipe) + QLatin1Char(',') + SqlAspas(categoria) + QStringLiteral(")  returning codigo ");
        if (!dm.ExecutaSqlCommit(true, false, formulario, 0))
            return DesfechoDaFalha(dm);
        // Read before the history is written, because the history row carries this code; -1 goes
        // in its place if the insert gave no row back.
        if (dm.SQL.Active() && !dm.SQL.IsEmpty())
            r.codigo = dm.SQL.Fields(0).AsInteger();
        if (!historicoFila::RegistraEntrada(dm, r.codigo.value_or(-1), evento, cota, nome, equipe, categoria, formulario,
                                             dependente))
            return DesfechoDaFalha(dm);
        // Entry and history are committed together here; a failure in either leaves neither.
        return dm.ExecutaSqlCommit(false, true, formulario, 0) ? DesfechoEscrita::Gravado : DesfechoDaFalha(dm);
    });
    if (r.desfecho.estado == DesfechoEscrita::Recusado)
        r.desfecho.recusa = TextoJaNaFila(nome);
    // The insert may have returned a code before the history or the commit failed; that row does
    // not exist, so the caller must not see its code.
    if (!r.desfecho.gravado())
        r.codigo.reset();
    return r;
}

QString NovaEquipe(TDM &dm)
{
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    // A Firebird generator is not rolled back, so numbers are skipped but not handed out twice.
    quni.setCommandtext(QStringLiteral("select gen_id(gen_cadastrados, 1) from padrao"));
    quni.Open();
    const QString equipe = quni.Fields(0).AsString();
    quni.Close();
    return equipe;
}

std::optional<SocioSorteado> SocioAtivo(TDM &dm, int salto)
{
    ReservaConsulta reserva(dm.quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    quni.setCommandtext(QStringLiteral("select count(*) from ass001 where ativo = 'T'"));
    quni.Open();
    const int ativos = quni.Fields(0).AsInteger();
    quni.Close();
    if (ativos <= 0)
        return std::nullopt;
    // The skip stays within the active members: past the last one no row would come back,
    // and an entry of member 0 without a name would be written.
    if (salto >= ativos)
        salto %= ativos;
    // With 120 active members a skip of 250 becomes 10, and one of 120 becomes 0.
    quni.setCommandtext(QStringLiteral("select first 1 skip ? numerodacota, nomedotitular from ass001 where ativo = 'T'"));
    quni.Params(0).AsInteger(salto);
    quni.Open();
    std::optional<SocioSorteado> socio;
    if (!quni.IsEmpty())
        socio = SocioSorteado{quni.Fields(0).AsInteger(), quni.Fields(1).AsString()};
    quni.Close();
    return socio;
}

} // namespace inscricaoMembro
