/*
 * Turns text into pairs of hexadecimal digits and back with a repeating key, each character also
 * depending on the pair before it. The first pair is a random start value, so the same text can
 * scramble to different results. Both directions must step through the key in the same order, one
 * key character per text character. The key is fetched from the deployment settings at each call
 * that has work to do.
 */
#include "common/Embaralhador.h"

#include "common/Aleatorio.h"
#include "common/Erros.h"
#include "common/Implantacao.h"

#include <QCoreApplication>

namespace {

QString chave()
{
    const QString k = implantacao::valor(implantacao::ChaveEmbaralhamento);
    if (k.isEmpty())
        throw ErroArgumento(QStringLiteral("The scrambler key (ChaveEmbaralhamento) is not configured"));
    return k;
}

int hexadecimal(const QString &par)
{
    // Digits only: QString::toInt would skip blanks and accept a sign, so a damaged value
    // ("5A 1") would decode to some other text instead of failing.
    int v = 0;
    for (const QChar ch : par) {
        const char16_t u = ch.unicode();
        int digito = -1;
        if (u >= u'0' && u <= u'9')
            digito = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digito = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digito = u - u'a' + 10;
        if (digito < 0) {
            v = -1;
            break;
        }
        v = v * 16 + digito;
    }
    // An empty pair never enters the loop and leaves v at 0, so it needs its own test.
    if (par.isEmpty() || v < 0)
        throw ErroConversao(QStringLiteral("'$%1' is not a valid integer value").arg(par));
    return v;
}

QString doisDigitos(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString Embaralha(const QString &modo, const QString &texto)
{
    if (texto.isEmpty() || (modo != QLatin1String("C") && modo != QLatin1String("D")))
        return QString();
    const QString k = chave();
    const int n = static_cast<int>(k.size());
    int p = 0;
    // p counts from 1 and wraps after n: with a key of 3 characters it runs 1, 2, 3, 1.
    auto avanca = [&]() { p = p % n + 1; return static_cast<int>(k.at(p - 1).unicode()); };

    QString saida;
    if (modo == QLatin1String("C")) {
        aleatorio::semeiaPeloRelogio();
        int s = aleatorio::inteiro(256);
        saida = doisDigitos(s);
        for (const QChar c : texto) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            // With s = 200, "A" (65) gives 265 % 255 = 10 before the key is applied.
            const int b = ((static_cast<int>(c.unicode()) + s) % 255) ^ avanca();
            saida += doisDigitos(b);
            s = b;
        }
        return saida;
    }

    int s = hexadecimal(texto.mid(0, 2));
    qsizetype i = 2;
    // The body runs at least once, so a text holding only the start pair reaches hexadecimal()
    // with an empty pair and throws.
    do {
        const int c = hexadecimal(texto.mid(i, 2));
        const int d = c ^ avanca();
        // Undoes the sum modulo 255: d = 10 with s = 200 gives 10 + 255 - 200 = 65, "A" again.
        saida += QChar(s < d ? d - s : d + 255 - s);
        s = c;
        i += 2;
    } while (i < texto.size());
    return saida;
}

QString SegredoInterno(QChar seletor)
{
    if (seletor != QLatin1Char('d'))
        return QString();
    // With the setting empty, Embaralha returns an empty text before it asks for the key, so a
    // missing key does not throw here.
    return Embaralha(QStringLiteral("D"), implantacao::valor(implantacao::SegredoInternoD));
}
