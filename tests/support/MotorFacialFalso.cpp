// A stand-in for the face engine's command program, for tests. Installed as "commands" in a
// scratch "Reconhecimento" folder, it appends each command line it receives to
// "comandos.log" in its working folder and does what the real engine leaves behind:
//   add <photo> <id>  writes Encodings/<id>.min, a template derived from the photo's bytes
//   get <template>    nothing more
//   del <id>          nothing more
// "motor.controle" in the same folder steers it, one "key=value" per line:
//   trava=<id>      a command about <id> never ends (until the board ends it)
//   falha=<id>      a command about <id> fails at once, writing nothing
//   espera=<ms>     every command takes that long
//   identifica=<t>  writes <t> into the identification file while it works (once: it
//                   leaves "identificou" behind)

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

namespace {

QHash<QString, QString> controle()
{
    QHash<QString, QString> valores;
    QFile arquivo(QStringLiteral("motor.controle"));
    if (arquivo.open(QIODevice::ReadOnly))
        for (const QByteArray &linha : arquivo.readAll().split('\n')) {
            const qsizetype igual = linha.indexOf('=');
            if (igual > 0)
                valores.insert(QString::fromUtf8(linha.left(igual)).trimmed(), QString::fromUtf8(linha.mid(igual + 1)).trimmed());
        }
    return valores;
}

// The id a command is about: the last argument of "add" and "del", the file name of "get".
QString idDoComando(const QStringList &a)
{
    if (a.size() >= 2 && a.first() == QLatin1String("get"))
        return QFileInfo(a.at(1)).completeBaseName();
    return a.isEmpty() ? QString() : a.last();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    {
        QFile log(QStringLiteral("comandos.log"));
        if (!log.open(QIODevice::Append))
            return 10;
        log.write((QLatin1Char(' ') + argumentos.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
    }
    const QHash<QString, QString> c = controle();
    const QString id = idDoComando(argumentos);
    if (c.contains(QStringLiteral("identifica")) && !QFile::exists(QStringLiteral("identificou"))) {
        QFile(QStringLiteral("identificou")).open(QIODevice::WriteOnly);
        QFile identificacao(QStringLiteral("tembro_identificacao.txt"));
        if (identificacao.open(QIODevice::WriteOnly))
            identificacao.write(c.value(QStringLiteral("identifica")).toUtf8() + "\r\n");
    }
    if (c.contains(QStringLiteral("espera")))
        QThread::msleep(c.value(QStringLiteral("espera")).toUInt());
    if (c.value(QStringLiteral("trava")) == id)
        for (;;)
            QThread::sleep(1);
    if (c.value(QStringLiteral("falha")) == id)
        return 3;
    if (argumentos.size() == 3 && argumentos.first() == QLatin1String("add")) {
        QFile foto(argumentos.at(1));
        if (!foto.open(QIODevice::ReadOnly))
            return 2;
        QDir().mkpath(QStringLiteral("Encodings"));
        QFile modelo(QStringLiteral("Encodings/") + argumentos.at(2) + QStringLiteral(".min"));
        if (!modelo.open(QIODevice::WriteOnly))
            return 4;
        modelo.write("MIN:" + QCryptographicHash::hash(foto.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return 0;
}
