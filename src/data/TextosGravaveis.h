#pragma once
// Texts that an operator or the face link hands in for a text column: whether the column
// can hold them, told before any statement runs (a statement that fails on a value ends the
// program through the write path), and the column widths taken from the database itself.

#include "fb/TextCodec.h"

#include <QHash>
#include <QString>

namespace fb {
class Connection;
}

// Why `texto` cannot be written to a text column of `largura` characters through a connection
// of `charset`, as the end of a sentence ("tem 130 caracteres e cabem 100", "tem o caractere
// "€", que o banco de dados não guarda", ...); empty when it can. A width of 0 or less is not
// checked.
QString MotivoTextoNaoGravavel(const QString &texto, int largura, fb::Charset charset);

// The widths, in characters, of the text columns of `tabela` (names in upper case), read from
// the database's catalogue.
QHash<QString, int> LargurasDasColunas(fb::Connection &conexao, const QString &tabela);
