/*
 * Writes this run's row in `logados`: IniciaLog draws a code, inserts the open row and closes
 * those the same host left open, and FechaLog closes the row again by that code. CodigoLogin links
 * the two, so IniciaLog must run first.
 */
#include "data/RegistroLogin.h"

#include "common/LiteraisSql.h"
#include "common/Programa.h"
#include "common/Sistema.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

#include <QCoreApplication>

QString CodigoLogin;
QString NomeUsuario;

QString VersaoDoPrograma()
{
    // Patch 2 and tweak 5 give 2 × 65536 + 5 = 131077; 64 bits keep a patch of 32768 or more from
    // overflowing an int.
    const qint64 palavraBaixa = qint64(FILAEVENTOS_VERSAO_PATCH) * 65536 + FILAEVENTOS_VERSAO_TWEAK;
    return QStringLiteral("%1.%2.%3").arg(FILAEVENTOS_VERSAO_MAJOR).arg(FILAEVENTOS_VERSAO_MINOR).arg(palavraBaixa);
}

void TDM::IniciaLog()
{
    {
        ReservaConsulta consulta(q2);
        consulta->Close();
        // The generator gives stations starting together different codes, and rdb$database has a
        // single row, so one value is drawn.
        consulta->setCommandtext(QStringLiteral("Select cast(gen_id(gen_logados, 1) as Integer) from rdb$database"));
        consulta->Open();
        CodigoLogin = consulta->Fields(0).AsString();
        consulta->Close();
    }
    const QString titulo = QCoreApplication::applicationName().isEmpty() ? programa::nome() : QCoreApplication::applicationName();
    IniciaTransacao(9);
    // The dates and times are the server's, so rows from different stations share one clock.
    SQL.setCommandtext(QStringLiteral("insert into logados (Codigo, ip, usuario, aplicativo,  inicio, horaini, situacao, host) values (") +
                       CodigoLogin + QLatin1Char(',') + SqlAspas(IPLocal()) + QLatin1Char(',') + SqlAspas(NomeUsuario) +
                       QLatin1Char(',') + SqlAspas(QStringLiteral("*") + titulo + QStringLiteral("* ") + VersaoDoPrograma()) +
                       QStringLiteral(",current_date,current_time,") + SqlAspas(QStringLiteral("L")) + QLatin1Char(',') +
                       SqlAspas(IdentificacaoEstacaoTrabalho) + QLatin1Char(')'));
    ExecutaSqlCommit(true, false, QStringLiteral("DM"), 0);
    // The new row is already in the table, so `codigo <>` keeps it open; `fim is null` preserves
    // the end times of rows closed earlier.
    SQL.setCommandtext(QStringLiteral("update logados set fim = current_date, horafim = current_time, situacao = ") +
                       SqlAspas(QStringLiteral("F")) + QStringLiteral(" where codigo <> ") + SqlAspas(CodigoLogin) +
                       QStringLiteral(" and host = ") + SqlAspas(IdentificacaoEstacaoTrabalho) + QStringLiteral(" and fim is null "));
    ExecutaSqlCommit(true, true, QStringLiteral("DM"), 0);
}

void TDM::FechaLog()
{
    if (CodigoLogin.trimmed().isEmpty())
        return;
    IniciaTransacao(0);
    // There is no `fim is null` here: a row already closed by another start gets this later end
    // instead.
    SQL.setCommandtext(QStringLiteral("update logados set fim = current_date, horafim = current_time, situacao = ") +
                       SqlAspas(QStringLiteral("F")) + QStringLiteral(" where codigo = ") + SqlAspas(CodigoLogin));
    ExecutaSqlCommit(true, true, QStringLiteral("DM"), 0);
}
