/*
 * Appends one time-stamped line to the debug log, opening the file anew on each call and leaving
 * the test of ModoDebug to the callers.
 */
#include "common/LogDebug.h"

#include "common/Aleatorio.h"
#include "common/LiteraisSql.h"

#include <QFile>
#include <stdexcept>

bool ModoDebug = false;

void GravaLogDebug(const QString &texto, bool comSegundos)
{
    const QString d = formatos::separadorData, t = formatos::separadorHora;
    // "MM" is the month and "mm" the minutes, so the letter case matters here.
    QString formato = QStringLiteral("dd") + d + QStringLiteral("MM") + d + QStringLiteral("yy HH") + t + QStringLiteral("mm");
    if (comSegundos)
        formato += t + QStringLiteral("ss");
    QFile file(QStringLiteral("logdebug.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw std::runtime_error(("I/O error: cannot open logdebug.log: " + file.errorString()).toStdString());
    // Encoded before writing because write() counts bytes: an accented letter is one character but
    // two bytes.
    const QByteArray linha = (relogio::agora().toString(formato) + QLatin1Char(' ') + texto + QLatin1Char('\n')).toUtf8();
    if (file.write(linha) != linha.size())
        throw std::runtime_error(("I/O error: cannot write logdebug.log: " + file.errorString()).toStdString());
}
