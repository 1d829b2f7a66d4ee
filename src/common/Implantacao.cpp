/*
 * Looks up a deployment setting in three places in turn: values set by define(), the environment,
 * then the file through a cache. One mutex guards both tables, and it stays held while the file is
 * read. The environment is asked anew at each lookup that gets that far, while file values stay
 * until restaura().
 */
#include "common/Implantacao.h"

#include "common/ArquivoIni.h"
#include "common/LocaisConfiguracao.h"

#include <QHash>
#include <mutex>

namespace implantacao {

namespace {

std::mutex mutex;
QHash<QString, QString> &cache()
{
    static QHash<QString, QString> v;
    return v;
}
QHash<QString, QString> &definidos()
{
    static QHash<QString, QString> v;
    return v;
}

QByteArray nomeAmbiente(const QString &chave)
{
    QByteArray nome("FILAEVENTOS_");
    // "Sha256_fbclient30.dll" becomes FILAEVENTOS_SHA256_FBCLIENT30_DLL; a letter outside ASCII
    // also becomes "_".
    for (const QChar c : chave.toUpper())
        nome += (c.isLetterOrNumber() && c.unicode() < 128) ? static_cast<char>(c.unicode()) : '_';
    return nome;
}

} // namespace

QString arquivo()
{
    return locaisConfiguracao::arquivoImplantacao();
}

QString valor(const char *chave)
{
    const QString k = QString::fromLatin1(chave);
    std::lock_guard<std::mutex> lock(mutex);
    if (definidos().contains(k))
        return definidos().value(k);
    const QByteArray ambiente = nomeAmbiente(k);
    // A variable that is set but empty still wins over the file.
    if (qEnvironmentVariableIsSet(ambiente.constData()))
        return qEnvironmentVariable(ambiente.constData());
    auto it = cache().find(k);
    // An empty result is cached too, so a missing key is not looked up in the file again.
    if (it == cache().end())
        it = cache().insert(k, ArquivoIni(arquivo()).le(QStringLiteral("implantacao"), k));
    return it.value();
}

void define(const char *chave, const QString &v)
{
    std::lock_guard<std::mutex> lock(mutex);
    definidos().insert(QString::fromLatin1(chave), v);
}

void restaura()
{
    std::lock_guard<std::mutex> lock(mutex);
    definidos().clear();
    cache().clear();
}

} // namespace implantacao
