#include "data/FalhaConexao.h"

#include "fb/Error.h"

namespace {

// The embedded engine opens the file for itself alone: a second process gets an I/O error
// on the "lock" operation with "Database already opened with engine instance, incompatible
// with current".
bool abertoPorOutroProcesso(const fb::Error &erro)
{
    return erro.hasCode(isc_already_opened);
}

} // namespace

QString ExplicacaoFalhaConexao(const std::exception &erro, bool semServidor)
{
    const auto *fbErro = dynamic_cast<const fb::Error *>(&erro);
    if (!semServidor || !fbErro || !abertoPorOutroProcesso(*fbErro))
        return QString();
    return QStringLiteral(
        "O banco de dados já está aberto por outro programa neste computador. Um banco de dados indicado só pelo "
        "caminho do arquivo, sem servidor, é aberto diretamente pelo programa e só um programa de cada vez pode usá-lo.\r"
        "Para usar o mesmo banco de dados em vários programas ou computadores, instale o servidor Firebird no computador "
        "que guarda o arquivo e indique o banco no tembro.ini como servidor:caminho (por exemplo "
        "localhost:/dados/clube.fdb, ou o nome desse computador nos demais).");
}
