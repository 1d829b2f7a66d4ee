/*
 * Tells whether a text fits a column before it is written, and reads the column widths for that
 * check from the Firebird catalogue. The check looks for control characters, then for characters
 * the connection's charset cannot encode, then at the length, and returns the first reason it
 * finds. The widths are keyed by upper-case column name.
 */
#include "data/TextosGravaveis.h"

#include "data/UDMLegadoD7.h"
#include "fb/Connection.h"
#include "fb/Error.h"

namespace {

// Control characters have no place in a name; NUL would even cut the statement's text short.
bool controle(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString mostrado(char32_t c)
{
    // At least four hexadecimal digits: a tab is shown as "U+0009".
    return QStringLiteral("U+") + QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString MotivoTextoNaoGravavel(const QString &texto, int largura, fb::Charset charset)
{
    // Counted in code points, so a character stored as a surrogate pair counts once against the
    // width.
    const QList<uint> pontos = texto.toUcs4();
    for (const uint p : pontos) {
        const auto c = static_cast<char32_t>(p);
        if (controle(c))
            return QStringLiteral("tem um caractere de controle (") + mostrado(c) + QStringLiteral("), que não pode ser gravado");
    }
    if (charset != fb::Charset::Utf8) {
        try {
            // The encoded bytes are discarded; only whether the conversion throws matters.
            fb::encodeText(texto, charset);
        } catch (const fb::ConversionError &) {
            for (const uint p : pontos)
                if (p > 0xFF)
                    return QStringLiteral("tem o caractere \"") + QString::fromUcs4(reinterpret_cast<const char32_t *>(&p), 1) +
                           QStringLiteral("\", que o banco de dados não guarda");
        }
    }
    const qsizetype caracteres = pontos.size();
    if (largura > 0 && caracteres > largura)
        return QStringLiteral("tem %1 caracteres e cabem %2").arg(caracteres).arg(largura);
    return QString();
}

QHash<QString, int> LargurasDasColunas(fb::Connection &conexao, const QString &tabela)
{
    TFDQueryLegado q(&conexao);
    // Catalogue names come padded with blanks, hence the trim; the field length stands in where no
    // character length is recorded.
    q.setCommandtext(QStringLiteral("select trim(rf.rdb$field_name), coalesce(f.rdb$character_length, f.rdb$field_length) "
                                    "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                    "where rf.rdb$relation_name = :tabela and f.rdb$field_type in (14, 37)"));
    // Unquoted names are stored in upper case. An unknown table gives an empty result.
    q.ParamByName(QStringLiteral("tabela")).AsString(tabela.toUpper());
    q.Open();
    QHash<QString, int> larguras;
    while (!q.Eof()) {
        larguras.insert(q.Fields(0).AsString().toUpper(), q.Fields(1).AsInteger());
        q.Next();
    }
    q.Close();
    return larguras;
}
