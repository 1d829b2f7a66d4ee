// The per-terminal configuration table: one row per terminal identification, one column per
// key, created on demand. Table and key names reach the statements as identifiers, so only
// plain names are accepted; values go in as quoted literals.

#include "data/UDM.h"

#include "common/LiteraisSql.h"
#include "data/ConfiguracaoCPU.h"

namespace {

const QString kFormulario = QStringLiteral("DM");

QString nomeDaChave(const QString &chave)
{
    QString nome = chave;
    nome.replace(QLatin1Char(' '), QLatin1Char('_'));
    return IdentificadorSql(nome);
}

} // namespace

void TDM::ReabreLinhaTerminal(const QString &tabela)
{
    // A fresh statement each time: one prepared before a column was added would not show it.
    qUniConf.SetConnection(&SQLConnection1.Conexao());
    qUniConf.setCommandtext(QStringLiteral("select * from ") + tabela + QStringLiteral(" where IP = ") +
                            SqlAspas(IdentificacaoEstacao()));
    qUniConf.Open();
    tabelaUniConf_ = tabela;
}

bool TDM::AbreLinhaTerminal(const QString &tabela)
{
    if (qUniConf.Active() && tabelaUniConf_ == tabela)
        return true;
    ReabreLinhaTerminal(tabela);
    if (!qUniConf.IsEmpty())
        return true;
    IniciaTransacao(9);
    SQL.setCommandtext(QStringLiteral("insert into ") + tabela + QStringLiteral(" (ip) values (") +
                       SqlAspas(IdentificacaoEstacao()) + QLatin1Char(')'));
    if (!ExecutaSqlCommit(true, true, kFormulario))
        return false;
    ReabreLinhaTerminal(tabela);
    return true;
}

QString TDM::LeConfBD(const QString &Tabela, const QString &Chave, const QString &CriaDefault)
{
    const QString tabela = IdentificadorSql(Tabela);
    const QString chave = nomeDaChave(Chave);
    if (!AbreLinhaTerminal(tabela))
        return QString();
    QString valor;
    if (!qUniConf.IsEmpty() && qUniConf.HasField(chave))
        valor = qUniConf.FieldByName(chave).AsString().left(255);
    if (!valor.trimmed().isEmpty())
        return valor;
    if (CriaDefault.trimmed().isEmpty())
        return QString();
    GravaConfBD(Tabela, Chave, CriaDefault);
    return CriaDefault;
}

void TDM::GravaConfBD(const QString &Tabela, const QString &Chave, const QString &Valor)
{
    const QString tabela = IdentificadorSql(Tabela);
    const QString chave = nomeDaChave(Chave);
    if (!AbreLinhaTerminal(tabela))
        return;
    if (!qUniConf.HasField(chave)) {
        qUniConf.SetConnection(&SQLConnection1.Conexao()); // nothing prepared on the table while it changes
        IniciaTransacao(9);
        SQL.setCommandtext(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" add ") + chave +
                           QStringLiteral(" Varchar(40)"));
        if (!ExecutaSqlCommit(true, true, kFormulario))
            return;
    }
    IniciaTransacao(9);
    SQL.setCommandtext(QStringLiteral("update ") + tabela + QStringLiteral(" set ") + chave + QStringLiteral(" = ") +
                       SqlAspas(Valor) + QStringLiteral(" where IP = ") + SqlAspas(IdentificacaoEstacao()));
    if (!ExecutaSqlCommit(true, true, kFormulario))
        return;
    // The open row follows what was just written, new column included.
    ReabreLinhaTerminal(tabela);
}
