#pragma once
// The program as if installed in a scratch folder: its settings file, its section name
// ("FilaEventos"), PastaIni, and deployment settings of the test's own.

#include "common/Aleatorio.h"
#include "common/ConfiguracaoIni.h"
#include "common/Implantacao.h"
#include "common/Programa.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

namespace testing_support {

// The scrambler key the tests use (the same as the shipped deployment file's).
inline const QString kChaveTeste = QStringLiteral(
    "Q7 ZK3MW9XA2 RB5TN8CJ4 VHL6PD1GF0 SYE7UKM2 QZ9WX3NR 5TB8JC4V HL1PD6GF0S YEA2UK7M ZQ3W9XN5R 8HJ");

class ProgramaSimulado {
public:
    ProgramaSimulado()
    {
        programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
        PastaIni = pasta.path() + QLatin1Char('/');
        implantacao::restaura();
        implantacao::define(implantacao::ChaveEmbaralhamento, kChaveTeste);
        implantacao::define(implantacao::EmailSuporte, QStringLiteral("suporte@exemplo.com.br"));
        implantacao::define(implantacao::EnderecoSite, QStringLiteral("https://exemplo.com.br"));
    }
    ~ProgramaSimulado()
    {
        programa::simula(QString(), QString());
        PastaIni.clear();
        implantacao::restaura();
        aleatorio::substitui({});
        relogio::fixa(QDateTime());
    }

    QString ini() const { return pasta.file(QStringLiteral("tembro.ini")); }
    // Writes the settings file as raw bytes (as another program or Windows would have).
    void escreveIni(const QByteArray &conteudo) const
    {
        QFile f(ini());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
    }
    QByteArray leIni() const
    {
        QFile f(ini());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    ScratchFolder pasta;
};

} // namespace testing_support
