/*
 * Normalises text in two independent ways: folding accents and stripping punctuation.
 */
#include "common/TextoValores.h"

#include <QLocale>

QString RemoveAcentos(const QString &texto, bool maiusculas, bool apostrofo)
{
    static const struct { const char16_t *de; char16_t para; } tabela[] = {
        {u"áàãâä", u'a'}, {u"éèêë", u'e'}, {u"íìîï", u'i'}, {u"óòõôö", u'o'}, {u"úùûü", u'u'}, {u"ç", u'c'},
        {u"ÁÀÃÂÄ", u'A'}, {u"ÉÈÊË", u'E'}, {u"ÍÌÎÏ", u'I'}, {u"ÓÒÕÔÖ", u'O'}, {u"ÚÙÛÜ", u'U'}, {u"Ç", u'C'},
        {u"º°", u'o'},    {u"ª", u'a'},
    };
    // Folding works on a copy and comes before the upper-casing, so "Ação" becomes "Acao", then
    // "ACAO".
    QString saida = texto;
    for (QChar &c : saida) {
        for (const auto &linha : tabela)
            if (QStringView(linha.de).contains(c)) {
                c = QChar(linha.para);
                break;
            }
        if (apostrofo && c == QLatin1Char('\''))
            c = QLatin1Char(' ');
    }
    return maiusculas ? QLocale().toUpper(saida) : saida;
}

QString LimpaPontuacao(const QString &texto)
{
    QString t = texto;
    // Each pass trims before removing its character; "123.456.789-09" ends as "12345678909", and
    // inner tabs stay.
    for (const QChar c : {QChar(u' '), QChar(u'.'), QChar(u'/'), QChar(u'-'), QChar(u',')}) {
        t = t.trimmed();
        t.remove(c);
    }
    return t;
}
