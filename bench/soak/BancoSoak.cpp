/*
 * Builds a throwaway demo club on a Firebird server and adds triggers that log which transaction
 * wrote what. The constructor opens the folder to the server's account, has the demo builder
 * create both databases there, and only then instruments the club. The destructor drops the
 * databases through the server, unless they are to be kept, and the temporary folder goes
 * afterwards. Host and password come from the environment each time they are needed, so they must
 * stay the same for the object's whole life.
 */
#include "BancoSoak.h"

#include "db/demo/DemoBuilder.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Each trigger writes CURRENT_TRANSACTION beside the row it saw, in the transaction that
// wrote the row: what a station rolled back leaves no trace here either.
const char *const kInstrumentacao[] = {
    "create table VERIFICA_ENTRADA_QUADRA (RESERVA integer, QUADRA integer, COTA integer, TRANSACAO bigint)",
    "create table VERIFICA_SAIDA_QUADRA (RESERVA integer, TRANSACAO bigint)",
    "create table VERIFICA_CHAMADA (CODIGO integer, EVENTO integer, MATRICULA integer, TRANSACAO bigint)",
    "create table VERIFICA_FICHA (FICHA integer, COTA integer, QUADRA integer, TRANSACAO bigint)",
    "create index VERIFICA_ENTRADA_QUADRA_T on VERIFICA_ENTRADA_QUADRA (TRANSACAO, COTA)",
    "create index VERIFICA_SAIDA_QUADRA_R on VERIFICA_SAIDA_QUADRA (RESERVA)",
    "create index VERIFICA_CHAMADA_T on VERIFICA_CHAMADA (TRANSACAO, MATRICULA)",
    "create index VERIFICA_FICHA_T on VERIFICA_FICHA (TRANSACAO, COTA)",
    "create trigger VERIFICA_SRRESERVAS_AI for SRRESERVAS after insert as begin "
    "  insert into VERIFICA_ENTRADA_QUADRA values (new.CODIGO, new.CODACOMODACAO, new.COTA, current_transaction); end",
    "create trigger VERIFICA_SRRESERVAS_AU for SRRESERVAS after update as begin "
    "  if (new.TIPORESERVA = 9 and old.TIPORESERVA is distinct from 9) then "
    "    insert into VERIFICA_SAIDA_QUADRA values (new.CODIGO, current_transaction); end",
    "create trigger VERIFICA_CADASTRADOS_AU for cadastrados after update as begin "
    "  if (old.PAGO = 'F' and new.PAGO = 'T') then "
    "    insert into VERIFICA_CHAMADA values (new.CODIGO, new.EVENTO, new.MATRICULA, current_transaction); end",
    "create trigger VERIFICA_SRFICHARESERVA_AI for SRFICHARESERVA after insert as begin "
    "  insert into VERIFICA_FICHA values (new.CODIGO, new.COTA, new.ACOM1, current_transaction); end",
};

// Every attachment made here is as SYSDBA, for building the triggers as well as for dropping the
// databases.
fb::ConnectionParams parametros(const QString &banco)
{
    fb::ConnectionParams p;
    p.database = banco;
    p.user = QStringLiteral("SYSDBA");
    p.password = BancoSoak::senha();
    return p;
}

// A database is dropped through an attachment to it, so this attaches first. Called from the
// destructor, it reports an fb::Error instead of letting it out, so a failure on the club still
// leaves the images database its turn.
void remove(const QString &banco)
{
    try {
        fb::Connection c;
        c.attach(parametros(banco));
        c.dropDatabase();
    } catch (const fb::Error &erro) {
        std::fprintf(stderr, "could not drop %s: %s\n", qPrintable(banco), qPrintable(erro.message()));
    }
}

} // namespace

QString BancoSoak::servidor()
{
    return qEnvironmentVariable("FB_TEST_SERVER_HOST", QStringLiteral("localhost"));
}

QString BancoSoak::senha()
{
    return qEnvironmentVariable("FB_TEST_SERVER_PASSWORD");
}

BancoSoak::BancoSoak(int socios) : pasta_(QDir::tempPath() + QStringLiteral("/filaeventos-soak-XXXXXX"))
{
    // The server process may run under another account: it creates the files here.
    QFile::setPermissions(pasta_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta_.path();
    opcoes.settingsFile = pasta_.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = socios;
    opcoes.server = servidor();
    opcoes.serverPassword = senha();
    demo::buildDemo(opcoes);
    // The server opens these paths in its own file system, so it must see the same folder as this
    // process. An example is localhost:/tmp/filaeventos-soak-Ab12Cd/club.fdb.
    clube_ = servidor() + QLatin1Char(':') + pasta_.filePath(QStringLiteral("club.fdb"));
    imagens_ = servidor() + QLatin1Char(':') + pasta_.filePath(QStringLiteral("imagens.fdb"));
    // Comes last because the triggers are attached to tables that the demo builder has to create
    // first.
    instrumenta();
}

BancoSoak::~BancoSoak()
{
    // Keeping the databases also means keeping their folder, which the temporary directory would
    // otherwise delete along with them.
    if (mantem_) {
        pasta_.setAutoRemove(false);
        std::printf("soak databases kept in %s\n", qPrintable(pasta_.path()));
        return;
    }
    // Runs before the folder member is destroyed, so the server drops its files while the folder
    // still exists.
    remove(clube_);
    remove(imagens_);
}

fb::ConnectionParams BancoSoak::parametrosClube() const
{
    return parametros(clube_);
}

void BancoSoak::instrumenta()
{
    fb::Connection c;
    c.attach(parametrosClube());
    // Runs in the array's order, which matters: the logging tables come first, then the indexes on
    // them and the triggers that insert into them. The first statement that fails throws out of
    // the constructor.
    for (const char *sql : kInstrumentacao) {
        fb::Statement s(c);
        s.prepare(QString::fromLatin1(sql));
        s.execute();
    }
    c.detach();
}
