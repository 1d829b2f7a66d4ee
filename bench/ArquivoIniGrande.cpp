// The start-up's settings lookups on a "tembro.ini" with a 10 MB line: 40 LeIni reads (about
// what a start-up does, defaults and "geral" fallbacks included) against their floor, one read
// of the file from the page cache. The kept copy makes the lookups cost about one read; a
// reader that opens the file for every key costs forty.

#include "Medicao.h"

#include "common/ConfiguracaoIni.h"
#include "common/Programa.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    PastaIni = pasta.path() + QLatin1Char('/');
    const QString caminho = pasta.filePath(QStringLiteral("tembro.ini"));
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write("[geral]\r\nVersao Firebird=30\r\nTempo para desconectar=290\r\nComentario=");
        f.write(QByteArray(10 * 1024 * 1024, 'x'));
        f.write("\r\n[FilaEventos]\r\nBase de dados TEMBRO=/dados/clube.fdb\r\nBase de dados IMG=/dados/img.fdb\r\n");
    }
    // The file aged past the moment a recent copy is still compared by content.
    {
        QFile f(caminho);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    const auto piso = [&] {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        if (b.isEmpty())
            std::puts("empty");
    };
    const auto consultas = [&] {
        for (int i = 0; i < 10; ++i) {
            LeIni(QStringLiteral("Versao Firebird"), QStringLiteral("geral"), QStringLiteral("30"));
            LeIni(QStringLiteral("Base de dados TEMBRO"), QString(), NADATB);
            LeIni(QStringLiteral("#CONF%1#Base de dados TEMBRO").arg(i + 1), QString(), NADATB); // falls back to "geral"
            LeIni(QStringLiteral("Tempo para desconectar"), QStringLiteral("geral"), NADATB);
        }
    };
    const auto tempos = rodadasIntercaladas(9, {piso, consultas});
    std::printf("40 settings lookups on a file with a 10 MB line: %.1f ms; one read of the file: %.1f ms; ratio %.2f "
                "(goal < 3)\n",
                mediana(tempos[1]), mediana(tempos[0]), medianaDasRazoes(tempos[1], tempos[0]));
    return 0;
}
