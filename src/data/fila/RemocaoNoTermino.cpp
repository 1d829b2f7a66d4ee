// Removing a half-registered team while the program ends, and the record of what was left.

#include "data/fila/RemocaoNoTermino.h"

#include "common/LocaisConfiguracao.h"
#include "common/Programa.h"
#include "data/UDM.h"
#include "data/VigiaResposta.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <optional>

namespace remocaoNoTermino {

namespace {

QString textoDaLista(const QList<Inscricao> &inscricoes)
{
    QStringList linhas;
    for (const Inscricao &i : inscricoes)
        linhas << QString::number(i.codigo) + QLatin1Char('-') + i.nome;
    return linhas.join(QStringLiteral(", "));
}

void removeNaTransacao(TDM &dm, fb::Connection &conexao, int evento, const QList<Inscricao> &inscricoes, const QString &formulario)
{
    fb::Transaction escrita(conexao);
    // Another station holding one of the rows is not waited for long: the program is ending.
    escrita.setLockTimeout(1);
    escrita.start();
    fb::Statement remocao(conexao, escrita);
    remocao.prepare(QStringLiteral("delete from cadastrados where evento = ? and codigo = ? and PAGO = 'F'"));
    std::optional<fb::Statement> registro;
    if (dm.Nivel_Log == 9) {
        registro.emplace(conexao, escrita);
        registro->prepare(QStringLiteral("insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, LOG_ERRO, "
                                         "Formulario) values (0 ,?,?,?,?,'F',?)"));
    }
    for (const Inscricao &i : inscricoes) {
        remocao.setParameter(0, fb::Value(evento));
        remocao.setParameter(1, fb::Value(i.codigo));
        remocao.execute(escrita);
        if (registro) {
            // The audit row a removal of the board leaves, in the same transaction.
            registro->setParameter(0, fb::Value(CodUsuario));
            registro->setParameter(1, fb::Value(programa::caminhoCompleto().left(30)));
            registro->setParameter(2, fb::Value(dm.IP_Capturado));
            registro->setParameter(3, fb::Value(QStringLiteral("delete from cadastrados  where evento = ") + QString::number(evento) +
                                                QStringLiteral(" and  codigo = ") + QString::number(i.codigo) +
                                                QStringLiteral(" and PAGO = 'F'")));
            registro->setParameter(4, fb::Value(formulario));
            registro->execute(escrita);
        }
    }
    escrita.commit();
}

// First line of the file: the club database the entries belong to.
QString identificacaoBanco(const TDM &dm)
{
    return dm.SQLConnection1.Database;
}

} // namespace

bool Remove(TDM &dm, int evento, const QList<Inscricao> &inscricoes, const QString &formulario, std::chrono::milliseconds limite)
{
    if (inscricoes.isEmpty())
        return true;
    QString erro;
    try {
        if (!dm.SQLConnection1.Connected())
            throw std::runtime_error("sem conexão com o banco de dados");
        fb::Connection &conexao = dm.SQLConnection1.Conexao();
        // Past the limit the attachment is closed on this side and the statement fails: the
        // server rolls the transaction back on its own.
        VigiaResposta vigia(conexao, conexao.isRemote() ? limite : std::chrono::milliseconds(0));
        removeNaTransacao(dm, conexao, evento, inscricoes, formulario);
        return true;
    } catch (const std::exception &e) {
        erro = QString::fromLocal8Bit(e.what());
    }
    qWarning().noquote() << QStringLiteral("Inscrições não removidas ao encerrar o programa (continuam na fila): %1. Motivo: %2")
                                .arg(textoDaLista(inscricoes), erro);
    GravaPendentes(dm, evento, inscricoes);
    return false;
}

QString ArquivoPendentes()
{
    return QDir(locaisConfiguracao::pastaIni()).filePath(QStringLiteral("inscricoes_pendentes.txt"));
}

void GravaPendentes(const TDM &dm, int evento, const QList<Inscricao> &inscricoes)
{
    // One "location<TAB>code<TAB>name" line per entry; the names only help a person reading it.
    QFile arquivo(ArquivoPendentes());
    const bool novo = !arquivo.exists();
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning().noquote() << QStringLiteral("Não foi possível gravar %1").arg(arquivo.fileName());
        return;
    }
    QByteArray texto;
    if (novo)
        texto += identificacaoBanco(dm).toUtf8() + '\n';
    for (const Inscricao &i : inscricoes)
        texto += QStringLiteral("%1\t%2\t%3\n").arg(evento).arg(i.codigo).arg(QString(i.nome).replace(QLatin1Char('\n'), QLatin1Char(' '))).toUtf8();
    arquivo.write(texto);
}

QStringList LePendentes(TDM &dm)
{
    QFile arquivo(ArquivoPendentes());
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    arquivo.close();
    // Entries of another club database (the program started on another company) stay for it.
    if (linhas.isEmpty() || linhas.first() != identificacaoBanco(dm))
        return {};
    QList<int> codigos;
    for (const QString &linha : linhas.mid(1)) {
        const QStringList partes = linha.split(QLatin1Char('\t'));
        bool numero = false;
        const int codigo = partes.value(1).toInt(&numero);
        if (numero)
            codigos << codigo;
    }
    QStringList restantes;
    try {
        TFDQueryLegado consulta(&dm.SQLConnection1.Conexao());
        for (const int codigo : codigos) {
            consulta.setCommandtext(QStringLiteral("select Nome from cadastrados where codigo = ? and PAGO = 'F'"));
            consulta.Params(0).AsInteger(codigo);
            consulta.Open();
            // Removed or served at another station meanwhile: nothing to tell.
            if (!consulta.IsEmpty())
                restantes << QString::number(codigo) + QLatin1Char('-') + consulta.Fields(0).AsString();
            consulta.Close();
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Inscrições deixadas na fila no último encerramento não puderam ser lidas: %1")
                                    .arg(QString::fromLocal8Bit(e.what()));
        return {};
    }
    QFile::remove(ArquivoPendentes());
    if (!restantes.isEmpty())
        qWarning().noquote() << MensagemPendentes(restantes).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return restantes;
}

QString MensagemPendentes(const QStringList &inscricoes)
{
    return QStringLiteral("O programa foi encerrado durante um cadastro de participantes e estas inscrições não puderam ser "
                          "removidas; continuam na fila:\r") +
           inscricoes.join(QStringLiteral("\r"));
}

} // namespace remocaoNoTermino
