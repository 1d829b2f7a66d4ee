/*
 * Builds the member search's SQL as text and rewrites that text afterwards; nothing here runs a
 * query. The club defaults are read into a PadraoPesquisa, which steers the last-payment fragment
 * and both statement builders. Each builder starts its statement with "select first 19 skip 0",
 * and the paging functions later find that first "skip" and replace its number. Re-sorting also
 * edits finished text: the integrated statement is cut at its marker, the other one at its own
 * last "order by". Page and sort direction live in the text alone, so a caller must keep the
 * latest statement it got back.
 */
#include "search/SqlPesquisa.h"

#include "common/LiteraisSql.h"
#include "data/UDMLegadoD7.h"

namespace {

// The typed texts and the club's own words enter the statements through this one helper, so
// quoting is decided in a single place.
QString q(const QString &texto)
{
    return SqlAspas(texto);
}

QString campoTexto(const TFDQueryLegado &qry, const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    // A closed query, an empty one and a missing column all read as an empty text, so a club table
    // without one of these columns still loads.
    if (!qry.Active() || qry.IsEmpty() || !qry.HasField(n))
        return QString();
    return qry.FieldByName(n).AsString();
}

// T read as an integer, written with at least `digitos` digits.
QString comDigitos(const QString &texto, int digitos)
{
    // Zeros already typed are dropped before padding: with 5 digits both "123" and "0000123" give
    // "00123". A longer number keeps all its digits, and one beyond 64 bits converts to 0 and
    // gives "00000".
    return QStringLiteral("%1").arg(texto.toLongLong(), digitos, 10, QLatin1Char('0'));
}

} // namespace

// Fields that cannot be read end as 0, false or empty. Club 0 matches none of the club numbers
// tested in the builders, so it gets the general statements.
PadraoPesquisa LePadraoPesquisa(const TFDQueryLegado &qryPadrao)
{
    PadraoPesquisa p;
    p.codigoDoClube = campoTexto(qryPadrao, "CODIGODOCLUBE").toInt();
    p.txtAssociados = campoTexto(qryPadrao, "TXT_ASSOCIADOS");
    p.txtDependentes = campoTexto(qryPadrao, "TXT_DEPENDENTES");
    p.txtAlunos = campoTexto(qryPadrao, "TXT_ALUNOS");
    p.txtMatricula = campoTexto(qryPadrao, "TXT_MATRICULA");
    p.txtMatriculaEmpresa = campoTexto(qryPadrao, "TXT_MATRICULA_EMPRESA");
    p.cotaAlfa = campoTexto(qryPadrao, "CONTROLA_COTA_ALFA") == QLatin1String("T");
    // Kept as text rather than turned into a bool, because MontaUltimoPagamento writes it into the
    // SQL as a literal and the database does the comparison with 'T'.
    p.moduloMensalidades = campoTexto(qryPadrao, "MODULO_MENSALIDADES");
    p.moduloAtividades = campoTexto(qryPadrao, "MODULO_ATIVIDADES") == QLatin1String("T");
    p.moduloNaoSocio = campoTexto(qryPadrao, "MODULO_NAO_SOCIO") == QLatin1String("T");
    p.moduloDependentes = campoTexto(qryPadrao, "MODULO_DEPENDENTES") == QLatin1String("T");
    return p;
}

QString PalavraAlunos(const PadraoPesquisa &padrao)
{
    // Trimming serves the blank test alone; a word that is not blank is returned with its spaces.
    return padrao.txtAlunos.trimmed().isEmpty() ? QStringLiteral("Alunos (não sócios)") : padrao.txtAlunos;
}

// The fragment reads the aliases a (ass001) and c (cat001), so the statement around it must join
// both. It ends with a comma and must be followed by another column.
QString MontaUltimoPagamento(const PadraoPesquisa &padrao)
{
    // The date is cut out of its text form: 2024-03-15 gives "03" from position 6 and "2024" from
    // position 1, so "03/2024". The other branch pads the month by adding 100: March is 103, and
    // its last two digits are "03". Without a paid fee, the month of datanovacategoria is used,
    // and without that "Sem pagto.".
    QString s = QStringLiteral(" case when ") + q(padrao.moduloMensalidades) +
                QStringLiteral(" = 'T' and (coalesce(c.liberadocobranca, 'F') = 'F')  and (coalesce(a.tipoCadastro, '') = '')"
                               " then substring(a.dataremido from 6 for 2) || '/' || substring(a.dataremido from 1 for 4)"
                               "  else coalesce( (Select  substring(100 + extract(month from max(data)) from 2 for 2) || '/'"
                               " || extract(year from max(data))  from TAXAS  Where Cota = a.numerodacota and situacao = 'P'");
    if (padrao.codigoDoClube == 223)
        s += QStringLiteral(" and taxa_periodica is not null and produto <> -1 ");
    s += QStringLiteral(" ), iif(a.datanovacategoria is null, 'Sem pagto.',  lpad(extract(month from a.datanovacategoria), 2, 0)"
                        " || '/' ||       extract(year from a.datanovacategoria) )) end as UltimoPagto, ");
    // Takes the earliest date among the activities still open, so one activity that lags behind
    // decides the month shown. An activity without a payment counts from its start date.
    if (padrao.moduloAtividades)
        s += QStringLiteral("(SELECT substring(Min(COALESCE(ULTIMOPAGAMENTO, DATAINICIO)) from 6 for 2) || '/' ||"
                            " substring(Min(COALESCE(ULTIMOPAGAMENTO, DATAINICIO)) from 1 for 4)  FROM ACAD_PARTICIPACAO"
                            " WHERE COTANUMERO = A.NUMERODACOTA and (DATAFIM IS NULL OR DATAFIM >= CURRENT_DATE))"
                            " AS PagtoAtividades, ");
    return s;
}

// Makes one select for the holders, students and pre-registrations and one for the dependants,
// joins them with a union inside the derived table z, and pages and sorts z. A union needs the
// same columns in the same order, so a column added to one part must be added to the other.
// filtroExtra goes unchanged to the end of both where clauses: it must start with " and " and use
// aliases that both parts have.
QString MontaPesquisaIntegrada(const FiltroIntegrada &f, const PadraoPesquisa &padrao, const QString &ultimoPagamento,
                               const QString &filtroExtra)
{
    // With no kind checked there would be no select to put inside the brackets, so the caller gets
    // an empty text and must test for it.
    if (!f.titulares && !f.dependentes && !f.alunos && !f.preCadastro)
        return QString();
    const QString &T = f.texto;
    const bool numerico = SoNumeros(T);
    const int clube = padrao.codigoDoClube;

    // Club 380 shows holder and dependants as one numbered family: matricula 1234 becomes
    // "1234-00" for the holder and "1234-03" for the dependant with code 3.
    const QString sufixoTitular = clube == 380 ? QStringLiteral(" || '-00' ") : QString();
    const QString sufixoDependente =
        clube == 380 ? QStringLiteral(" || '-' || (select formatado from  formatFloat('00', d.codigodependente) ) ")
                     : QString();

    QString Ct, Cd;
    if (f.modo == ModoPesquisa::Apelido) {
        Ct = Cd = QStringLiteral("a.apelido");
    } else if (numerico) {
        if (padrao.cotaAlfa) {
            Ct = Cd = QStringLiteral("a.cotaalfa");
        } else {
            Ct = QStringLiteral("a.NumerodaCota");
            Cd = QStringLiteral("a.Numerodacota");
        }
    } else {
        // Each part compares its own name column, so a dependant is found by the dependant's name
        // and not by the holder's.
        Ct = QStringLiteral("a.Nomedotitular");
        Cd = QStringLiteral("d.nomedependente");
    }

    // The conditions of both parts (the dependant's begins with " and ").
    QString condTitular, condDependente;
    // The order of these tests matters. Titles and nicknames come before the numeric cases, so
    // digits typed in those two modes are still looked up as a title or nickname and not as a
    // member number.
    if (f.modo == ModoPesquisa::TodosTitulos) {
        // An "exists" test keeps a member with several matching CONTATOS rows to a single result
        // row, which a join would repeat.
        const QString c = QStringLiteral(" exists (select first 1 1 from CONTATOS where funcao = 1003  and cota = a.numerodacota"
                                         " and situacao containing ") + q(T) + QStringLiteral(")");
        condTitular = c;
        condDependente = QStringLiteral(" and") + c;
    } else if (f.modo == ModoPesquisa::Apelido) {
        condTitular = QStringLiteral(" apelido containing ") + q(T);
        condDependente = QStringLiteral(" and a.apelido containing ") + q(T);
    } else if (numerico && !padrao.cotaAlfa) {
        condTitular = QStringLiteral("a.NumerodaCota = ") + q(T);
        // The dependants' own member column as well: the dependants table drives its left
        // join, so only a condition on it reaches the dependants' index.
        condDependente = QStringLiteral(" and d.CotaDependente = ") + q(T) + QStringLiteral(" and a.NumerodaCota = ") + q(T);
    } else if (numerico && clube == 415) {
        // The typed number is padded before the comparison: "123" is searched as "00123", which
        // keeps codes such as "51234" out of the result.
        condTitular = QStringLiteral("a.CotaAlfa containing ") + q(comDigitos(T, 5));
        condDependente = QStringLiteral(" and ") + condTitular;
    } else if (numerico && clube == 37) {
        // The same rule with four digits: "12" is searched as "0012".
        condTitular = QStringLiteral("a.CotaAlfa containing ") + q(comDigitos(T, 4));
        // The holder's condition can be reused because it names alias a alone, which the dependant
        // part joins too. It brings the dependants of the holder found.
        condDependente = QStringLiteral(" and ") + condTitular;
    } else if (numerico) {
        // The code is compared twice, once after formatFloat on its first 20 characters and once
        // as stored, so a code that the formatting changes is still found by its exact text.
        condTitular = QStringLiteral("( ((select formatado from formatFloat('0', substring(a.CotaAlfa from 1 for 20))) = ") +
                      q(T) + QStringLiteral(") or (a.CotaAlfa = ") + q(T) + QStringLiteral("))");
        condDependente = QStringLiteral(" and ") + condTitular;
    } else if (f.modo == ModoPesquisa::IniciadoCom) {
        // A prefix test: "Iniciado com" finds the names that begin with the text (an
        // equality would find only whole names), and it still uses the name indexes.
        condTitular = Ct + QStringLiteral(" starting with ") + q(T);
        condDependente = QStringLiteral(" and ") + Cd + QStringLiteral(" starting with ") + q(T);
    } else {
        condTitular = Ct + QStringLiteral(" containing ") + q(T);
        condDependente = QStringLiteral(" and ") + Cd + QStringLiteral(" containing ") + q(T);
    }

    // Category columns. Every dependant category column is named "categoria", so that a
    // statement of the dependant part alone still gives every column of its derived table a name.
    QString catTitular, catDependente;
    // The category column shows what the search looked at: the titles, the nickname or, for the
    // other modes, the real category. The operator can then see why a row was found.
    if (f.modo == ModoPesquisa::TodosTitulos) {
        catTitular = QStringLiteral(" trim(iif(a.ativo = 'F', '(inativo)', '') || cast(( select list(situacao, ',') from CONTATOS"
                                    " where funcao = 1003  and cota = a.numerodacota ) as varchar(40))) as Categoria, ");
        catDependente = QStringLiteral(" trim(iif(a.ativo = 'F', '(inativo)', '') || cast(( select list(situacao, ',') from"
                                       " CONTATOS where funcao = 1003  and cota = d.cotadependente ) as varchar(40))) as Categoria ");
    } else if (f.modo == ModoPesquisa::Apelido) {
        catTitular = QStringLiteral(" trim(iif(a.ativo = 'F', '(inativo)', '') || a.apelido) as Categoria, ");
        catDependente = QStringLiteral(" trim(iif(a.ativo = 'F', '(inativo)', '') || a.apelido) as categoria ");
    } else {
        // For club 365 the latest CONTATOS row with funcao 31 puts its period before the category,
        // marked as expired when its end date has passed. In SQL, joining text with null gives
        // null, so the coalesce calls keep the category visible for members without such a row.
        if (clube == 365)
            catTitular = QStringLiteral(
                " coalesce(trim(iif(a.ativo = 'F', '(inativo)', '') || ( select first 1 case when data < current_date then"
                " '* Vencido * periodo:' else '' end ||  (select coalesce(formatado, '')  from FORMATDATE('dd/mm/yyyy',"
                " data_inicial)) ||  ' ate ' || (select formatado from FORMATDATE('dd/mm/yyyy', data))  from contatos where"
                " cota = a.numerodacota and funcao = 31  order by datahora desc )) || ' ', '') || coalesce(c.descricao, '')"
                " as Categoria, ");
        else
            catTitular = QStringLiteral(" trim(iif(a.ativo = 'F', '(inativo)', '') || c.Descricao) as Categoria, ");
        if (clube == 380)
            catDependente = QStringLiteral(" (select first 1 vt.TIPODEP from VIEW_TIPODEP_380 vt  where vt.id = d.id) as categoria ");
        else
            catDependente = QStringLiteral("  trim(iif(a.ativo = 'F' or d.ativo= 'F', '(inativo)', '') ||  case when"
                                           " coalesce(a.tipocadastro, '') = '' then p.descricao       when"
                                           " coalesce(a.tipocadastro, '') = 'A' then ") +
                            q(padrao.txtAlunos) +
                            QStringLiteral(" || ' ' || p.descricao       when coalesce(a.tipocadastro, '') = 'P' then"
                                           " 'Pré-cadastro' || ' ' || p.descricao  end) as categoria ");
    }

    // Paging sits outside the union, so the 19 rows are counted over the merged and sorted result
    // and not per part. This must stay the first "skip" of the text, because MudaPagina and
    // OffsetDaPagina look for the first one.
    QString s = QStringLiteral("select first ") + QString::number(TamanhoPaginaPesquisa) + QStringLiteral(" skip 0 * from (");
    // These three kinds share table ass001 and differ in tipocadastro, so one select serves them
    // all.
    const bool parteTitular = f.titulares || f.alunos || f.preCadastro;
    if (parteTitular) {
        s += QStringLiteral("select a.NumerodaCota Codigo,  a.Nomedotitular Nome, ");
        if (padrao.cotaAlfa)
            s += QStringLiteral("a.CotaAlfa ") + sufixoTitular + QStringLiteral(" as matricula, ");
        s += ultimoPagamento;
        s += QStringLiteral(" a.CIC  as CPF,  case when coalesce(a.tipocadastro, '') = '' then ") + q(padrao.txtAssociados) +
             QStringLiteral("      when coalesce(a.tipocadastro, '') = 'A' then ") + q(padrao.txtAlunos) +
             QStringLiteral("      when coalesce(a.tipocadastro, '') = 'P' then 'Pré-cadastro' end as Tipo, ");
        s += catTitular;
        // The zeros fill the columns that identify a dependant in the other part; codigodependente
        // 0 therefore means that the row is the member's own record.
        s += QStringLiteral(" a.tipocadastro, 0 as codigodependente, 0 as id from ass001 a  left join cat001 c on"
                            " a.categoriadacota = c.codigo where ");
        s += condTitular;
        if (f.status == 0)
            s += QStringLiteral(" and a.Ativo = 'T'");
        else if (f.status == 1)
            s += QStringLiteral(" and a.Ativo = 'F'");
        // With all three kinds checked no filter on tipocadastro is needed. Otherwise the list
        // names the checked ones: holders and students give in ( '','A'). The coalesce lets a null
        // type count as a holder.
        if (!(f.titulares && f.alunos && f.preCadastro)) {
            QStringList tipos;
            if (f.titulares)
                tipos << QStringLiteral("''");
            if (f.alunos)
                tipos << QStringLiteral("'A'");
            if (f.preCadastro)
                tipos << QStringLiteral("'P'");
            s += QStringLiteral(" and coalesce(a.tipoCadastro, '') in ( ") + tipos.join(QLatin1Char(',')) + QStringLiteral(") ");
        }
        s += filtroExtra;
    }
    if (f.dependentes) {
        if (parteTitular)
            s += QStringLiteral(" union ");
        s += QStringLiteral("select CotaDependente Codigo,  Nomedependente Nome, ");
        if (padrao.cotaAlfa)
            s += QStringLiteral("a.CotaAlfa ") + sufixoDependente + QStringLiteral(" as matricula, ");
        // A dependant has no payment of its own here. The nulls hold the places of the columns
        // from ultimoPagamento, so that fragment must come from the same padrao, or the two parts
        // differ in column count.
        s += QStringLiteral(" null as ultimopagto, ");
        if (padrao.moduloAtividades)
            s += QStringLiteral("null as  PagtoAtividades, ");
        s += QStringLiteral(" d.CIC  as cpf, ") + q(padrao.txtDependentes) + QStringLiteral(" as Tipo, ");
        s += catDependente;
        // "where 1=1" lets each later condition begin with " and ", even when the text condition
        // is left out.
        s += QStringLiteral(", A.tipocadastro, d.codigodependente, id  from dep001 d   left join PROC_CALCULA_IDADE(d.datanascimento,"
                            " current_date) i on 1=1  left join ass001 a on a.numerodacota = d.cotadependente left join"
                            " parente p on p.codigo = d.grauparentesco  where 1=1 ");
        // A blank text puts no text condition on the dependants; the status and the extra filter
        // still apply.
        if (!T.trimmed().isEmpty())
            s += condDependente;
        // Active means that holder and dependant are both active. An active dependant of an
        // inactive holder is therefore listed under the inactive ones.
        if (f.status == 0)
            s += QStringLiteral(" and (a.Ativo = 'T') and (d.Ativo = 'T')");
        else if (f.status == 1)
            s += QStringLiteral(" and ( (a.Ativo = 'F') or (d.Ativo = 'F'))");
        s += filtroExtra;
    }
    // The marker has to stand directly before the order clause, since ReordenaIntegrada drops
    // everything from the marker on.
    s += QStringLiteral(" ) z ") + MarcadorOrdem;
    // A search by number lists a family together whatever order was asked for: same matricula,
    // then the holder with codigodependente 0, then the dependants by code.
    if (padrao.cotaAlfa && numerico)
        s += QStringLiteral(" order by matricula, codigodependente, nome ");
    else if (f.ordem == 1)
        s += QStringLiteral(" order by Nome ");
    else {
        // The matricula column exists only for clubs with alphanumeric codes; the others sort by
        // the member number itself.
        s += padrao.cotaAlfa ? QStringLiteral(" order by matricula ") : QStringLiteral(" order by codigo ");
        if (f.ordem == 2)
            s += QStringLiteral(" desc ");
    }
    return s;
}

// The boxes are tried in a fixed order: email, corporate phone, card, internal code, company
// registration, CPF, phones. The first one filled decides and the rest are ignored, so two filled
// boxes do not narrow each other.
QString MontaPesquisaOutros(const CamposOutros &c, const PadraoPesquisa &padrao, const QString &U)
{
    const QString inicio = QStringLiteral("select first ") + QString::number(TamanhoPaginaPesquisa) + QStringLiteral(" skip 0 ");
    const QString M = padrao.cotaAlfa ? QStringLiteral("CotaAlfa as matricula, ") : QString();
    if (!c.email.isEmpty())
        // "0 as id": every result row carries what the selection panel stores.
        return inicio + QStringLiteral(" a.NumerodaCota as Codigo, a.Nomedotitular as Nome,  ") + M + U +
               QStringLiteral(" cast((SELECT first 1 p.INFORMACAO FROM PROC_COMUNICACAO_LISTA('F', 'F', 'F', 'T', '', 0,"
                              " a.numerodacota) p ) as varchar(200)) as email,  a.CIC  as CPF, tipocadastro, 0 as"
                              " codigodependente, 0 as id  from ass001 a  left join cat001 c on a.categoriadacota = c.codigo"
                              "   Where  exists( select first 1 1 from proc_comunicacao_email('', 0, a.numerodacota)  where"
                              " informacao containing ") +
               q(c.email) + QStringLiteral(")  Order By a.NomedoTitular");
    // This is an inner join, so a member with two matching lines appears twice, once for each
    // number. The card search below behaves the same way.
    if (!c.telefoneCorporativo.isEmpty())
        return inicio + QStringLiteral(" a.NumerodaCota as Codigo, a.Nomedotitular as Nome,  ") + M + U +
               QStringLiteral(" a.CIC  as CPF, ct.Telefone, tipocadastro, 0 as codigodependente, 0 as id  from ass001 a join"
                              " claro_titular ct on a.numerodacota = ct.MATRICULA  left join cat001 c on a.categoriadacota ="
                              " c.codigo   Where ct.TELEFONE containing ") +
               q(c.telefoneCorporativo) + QStringLiteral(" Order By a.NomedoTitular");
    if (!c.cartao.isEmpty())
        return inicio + QStringLiteral(" a.NumerodaCota as Codigo, a.Nomedotitular as Nome,  ") + M + U +
               QStringLiteral(" a.CIC  as CPF, ct.codigo_gerado, tipocadastro, 0 as codigodependente, 0 as id  from ass001 a"
                              " join carteiras ct on a.numerodacota = ct.codusuario and ct.tipousuario < 90  and ct.situacao"
                              " = '0' left join cat001 c on a.categoriadacota = c.codigo   Where ct.codigo_gerado containing ") +
               q(FormataIdentificador(c.cartao, 1)) + QStringLiteral(" Order By a.NomedoTitular");

    QString terceira = QStringLiteral(" a.CIC  as CPF ");
    // Stands when all the boxes are blank: the search then lists the members with a positive
    // number, page by page.
    QString condicao = QStringLiteral(" numerodacota > 0 ");
    if (!c.codigoInterno.trimmed().isEmpty()) {
        // The third column shows the value that was searched for; the CPF and phone searches keep
        // the CPF there.
        terceira = QStringLiteral(" NumerodaCota ");
        condicao = QStringLiteral(" NumerodaCota = ") + q(c.codigoInterno);
    } else if (!c.matriculaEmpresa.trimmed().isEmpty()) {
        terceira = QStringLiteral(" Matricula_Empresa ");
        condicao = QStringLiteral(" Matricula_Empresa containing ") + q(c.matriculaEmpresa);
    } else if (!c.cpf.trimmed().isEmpty()) {
        condicao = QStringLiteral(" CIC containing ") + q(c.cpf);
    } else if (!c.telefones.trimmed().isEmpty()) {
        condicao = QStringLiteral(" (exists( select first 1 1 from proc_comunicacao_geral('T', 'T', 'F', 'F', '',0,"
                                  " a.numerodacota)  where informacao containing ") +
                   q(c.telefones) + QStringLiteral(")) ");
    }
    // No order clause is written here, which is why ReordenaOutros must also cope with a statement
    // that has none.
    return inicio + QStringLiteral(" NumerodaCota Codigo, Nomedotitular Nome, ") + U + terceira +
           QStringLiteral(" ,c.descricao as Categoria, tipocadastro,  0 as codigodependente, 0 as id   from ass001 a  left"
                          " join cat001 c on a.categoriadacota = c.codigo where ") +
           condicao;
}

std::optional<QString> CartaoDoLink(const QString &T, int codigoDoClube, const QString &hostCarteira, const QString &hostQr)
{
    // Positions are those of the scanned link, counted from 0 here.
    if (!hostCarteira.isEmpty() && T.startsWith(QLatin1String("http")) && T.mid(7, 13) == hostCarteira)
        return T.mid(34, 32);
    if (!hostQr.isEmpty() && T.startsWith(QLatin1String("https")) && T.mid(8, 16) == hostQr) {
        // The club number is compared as three digits, so club 37 expects "037" at positions 25 to
        // 27, and "car" must follow at 29. The card code is the 32 characters from position 33.
        if (T.mid(25, 3) == QStringLiteral("%1").arg(codigoDoClube, 3, 10, QLatin1Char('0')) &&
            T.mid(29, 3) == QLatin1String("car"))
            return T.mid(33, 32);
        // A link of the QR host for another club or another purpose still counts as a link. A text
        // is returned instead of nullopt, which would mean that T is ordinary search text.
        return QStringLiteral("NADA");
    }
    return std::nullopt;
}

namespace {

// Where the first "skip" ends and where the offset number after it begins and ends.
struct PosicaoSkip {
    // The number occupies the range from numeroInicio up to, but not including, numeroFim. Both
    // stay -1 when there is no "skip", which the callers test before cutting the text.
    int numeroInicio = -1;
    int numeroFim = -1;
};

// In "select first 19 skip 38 * from (" the word is found at 16, the number starts at 21 and the
// end is 23. The number ends at the next space, so the offset must be followed by one.
PosicaoSkip achaSkip(const QString &sql)
{
    PosicaoSkip p;
    const int i = sql.indexOf(QLatin1String("skip"), 0, Qt::CaseInsensitive);
    if (i < 0)
        return p;
    int k = i + 4;
    while (k < sql.size() && sql.at(k).isSpace())
        ++k;
    int fim = k;
    while (fim < sql.size() && !sql.at(fim).isSpace())
        ++fim;
    p.numeroInicio = k;
    p.numeroFim = fim;
    return p;
}

} // namespace

int OffsetDaPagina(const QString &sql)
{
    const PosicaoSkip p = achaSkip(sql);
    if (p.numeroInicio < 0)
        return 0;
    return sql.mid(p.numeroInicio, p.numeroFim - p.numeroInicio).toInt();
}

QString MudaPagina(const QString &sql, bool proxima)
{
    const PosicaoSkip p = achaSkip(sql);
    if (p.numeroInicio < 0)
        return sql;
    const int n = OffsetDaPagina(sql);
    // From offset 38 the next page starts at 57 and the previous one at 19. Going back from 0
    // would give -19, which qMax below holds at 0. The end of the result is not known here, so the
    // caller decides whether a next page exists.
    const int novo = proxima ? n + TamanhoPaginaPesquisa : n - TamanhoPaginaPesquisa;
    return sql.left(p.numeroInicio) + QString::number(qMax(0, novo)) + sql.mid(p.numeroFim);
}

// campo is written into the SQL without quoting, so it must be a column name of the derived table
// z and not typed text. The row offset is kept as it was.
QString ReordenaIntegrada(const QString &sql, const QString &campo)
{
    const int m = sql.indexOf(MarcadorOrdem);
    if (m < 0)
        return sql;
    // The text before the marker holds operator input, so the direction is read after it. The
    // marker takes 24 of the 100 characters, which leaves 76 for the order clause. After " order
    // by Nome " the result is descending; the next call, for whichever column, is ascending again.
    const bool desc = sql.mid(m, 100).contains(QLatin1String(" desc"), Qt::CaseInsensitive);
    return sql.left(m) + MarcadorOrdem + QStringLiteral(" order by ") + campo + (desc ? QString() : QStringLiteral(" desc"));
}

QString ReordenaOutros(const QString &sql, int posicao)
{
    // The last "order by" outside literals and brackets is the statement's own.
    int profundidade = 0;
    // Brackets and the word "order" inside quotes are text and must not be counted. A doubled
    // quote inside a literal flips the flag twice and so leaves it unchanged.
    bool literal = false;
    int ultimo = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'')) {
            literal = !literal;
            continue;
        }
        if (literal)
            continue;
        if (ch == QLatin1Char('('))
            ++profundidade;
        else if (ch == QLatin1Char(')'))
            --profundidade;
        else if (profundidade == 0 && (ch == QLatin1Char('o') || ch == QLatin1Char('O')) &&
                 sql.mid(i, 5).compare(QLatin1String("order"), Qt::CaseInsensitive) == 0) {
            int k = i + 5;
            while (k < sql.size() && sql.at(k).isSpace())
                ++k;
            // The character before must be a space or the start of the text, so a name that merely
            // ends in "order" is not taken. Later matches replace earlier ones.
            if (sql.mid(k, 2).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0 && (i == 0 || sql.at(i - 1).isSpace()))
                ultimo = i;
        }
    }
    QString base = sql;
    bool desc = false;
    if (ultimo >= 0) {
        // The direction is read from the order clause alone; a " desc" in the select part has no
        // effect.
        desc = sql.mid(ultimo).contains(QLatin1String(" desc"), Qt::CaseInsensitive);
        base = sql.left(ultimo);
    }
    // Sorting by column position avoids ambiguous names between the joined tables. A first call
    // for column 2 appends " order by 2 desc", and a second one replaces it with " order by 2".
    return base.trimmed() + QStringLiteral(" order by ") + QString::number(posicao) + (desc ? QString() : QStringLiteral(" desc"));
}

// "João" passes, since ã is U+00E3, while a tab (U+0009) or a long dash (U+2013) is returned. An
// empty text has nothing to refuse.
std::optional<char32_t> CaractereNaoPesquisavel(const QString &texto)
{
    for (const char32_t ponto : texto.toUcs4()) {
        // A lone surrogate comes out of toUcs4 as U+FFFD, above Latin-1 as well.
        if (ponto > 0xFF || ponto < 0x20 || (ponto >= 0x7F && ponto <= 0x9F))
            return ponto;
    }
    return std::nullopt;
}
