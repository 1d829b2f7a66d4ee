#pragma once
// The statements of the member search as text, built without widgets:
// the last-payment fragment, the integrated name search, the search by other fields, the
// page step that rewrites the row offset and the re-sort of a title click.

#include <QString>
#include <optional>

class TFDQueryLegado;

// Page size of every statement of the search.
inline constexpr int TamanhoPaginaPesquisa = 19;
// Marker integrated statements carry before their order clause.
inline const QString MarcadorOrdem = QStringLiteral("/*insert order by here*/");

// The club defaults the search reads (table padrao and its personalisation row).
struct PadraoPesquisa {
    int codigoDoClube = 0;
    QString txtAssociados;
    QString txtDependentes;
    QString txtAlunos;
    QString txtMatricula;
    QString txtMatriculaEmpresa;
    bool cotaAlfa = false;            // controla_cota_alfa = "T"
    QString moduloMensalidades;       // the value as stored ("T", "F" or empty)
    bool moduloAtividades = false;
    bool moduloNaoSocio = false;
    bool moduloDependentes = false;
};

// The defaults from the data module's open club-defaults query.
PadraoPesquisa LePadraoPesquisa(const TFDQueryLegado &qryPadrao);

// The students' word: txt_alunos when not blank, else "Alunos (não sócios)".
QString PalavraAlunos(const PadraoPesquisa &padrao);

// The select-list fragment of the columns UltimoPagto (and PagtoAtividades).
QString MontaUltimoPagamento(const PadraoPesquisa &padrao);

// The five items of the search menu, in menu order.
enum class ModoPesquisa { ContemTexto, IniciadoCom, BuscaNumerica, Apelido, TodosTitulos };

struct FiltroIntegrada {
    QString texto;            // exactly as typed
    bool titulares = true;
    bool dependentes = true;
    bool alunos = true;
    bool preCadastro = false;
    int status = 0;           // 0 Ativos, 1 Inativos, 2 Todos
    int ordem = 1;            // 0 Matrícula, 1 Nome, 2 Matrícula (decresc.)
    ModoPesquisa modo = ModoPesquisa::ContemTexto;
};

// The integrated statement; empty when no kind is checked.
QString MontaPesquisaIntegrada(const FiltroIntegrada &filtro, const PadraoPesquisa &padrao,
                               const QString &ultimoPagamento, const QString &filtroExtra);

// The boxes of the other-fields page, texts as typed.
struct CamposOutros {
    QString email;
    QString telefoneCorporativo;
    QString cartao;
    QString codigoInterno;
    QString matriculaEmpresa;
    QString cpf;
    QString telefones;
};

// The other-fields statement (the first box that applies decides).
QString MontaPesquisaOutros(const CamposOutros &campos, const PadraoPesquisa &padrao, const QString &ultimoPagamento);

// A card link scanned into the integrated box: the text for the card box, or none when T is
// not a link. `hostCarteira` is the 13-character host of the club-card site, `hostQr` the
// 16-character host of the card QR service.
std::optional<QString> CartaoDoLink(const QString &texto, int codigoDoClube, const QString &hostCarteira,
                                    const QString &hostQr);

// The row offset of a statement: the number after its first "skip" (ignoring case).
int OffsetDaPagina(const QString &sql);
// The statement with its row offset moved one page on (or back). Only the offset after the
// first "skip" is rewritten, so operator text that happens to hold " skip n" keeps it.
QString MudaPagina(const QString &sql, bool proxima);

// The integrated statement ordered by `campo`: descending unless the current order is.
QString ReordenaIntegrada(const QString &sql, const QString &campo);
// A statement without the sort marker (other fields) ordered by the column at `posicao`
// (1-based): its own trailing order clause is replaced, its select part kept.
QString ReordenaOutros(const QString &sql, int posicao);

// The first character a search refuses, as a whole code point: one the club database's
// character set (ISO8859_1) cannot hold, or a control character (NUL, tab, line breaks, the
// C1 controls), which no name or field is searched for and which would end the statement's
// text early or show as nothing in a message.
std::optional<char32_t> CaractereNaoPesquisavel(const QString &texto);
// The longest text a search takes, in characters: more than any name or field it compares with.
inline constexpr qsizetype kLimiteTextoPesquisa = 200;
