#include "data/ConexaoBanco.h"

#include "data/ExecucaoComPainel.h"
#include "data/VigiaResposta.h"

#include "fb/Error.h"
#include "fb/EventListener.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

void ConexaoBanco::DefineBiblioteca(std::shared_ptr<fb::ClientLibrary> biblioteca)
{
    if (conexao_ && conexao_->library() == biblioteca)
        return;
    conexao_ = std::make_unique<fb::Connection>(std::move(biblioteca));
    // A statement on a server runs on a worker thread (ExecucaoComPainel); what these
    // callbacks touch belongs to the GUI thread.
    conexao_->setLostHandler([this](fb::Connection &, const fb::Error &erro) {
        bool repete = false;
        execucaoComPainel::naThreadPrincipal([&] { repete = recuperaInstrucao(erro); });
        return repete;
    });
    // Event requests wait for the server too: as a statement does, where the window paints,
    // within the answer limit. One asked for from inside such a wait (a listener arming itself
    // again on a new attachment while the operation that reattached goes on) would wait on the
    // window's thread: it is deferred, and the listener arms it once the window is free.
    fb::Connection &conexao = *conexao_;
    conexao_->setServerCall([&conexao](const std::function<void()> &chamada) {
        if (execucaoComPainel::emAndamento() && QThread::currentThread() == QCoreApplication::instance()->thread())
            throw fb::CallDeferred{};
        execucaoComPainel::vigiada(conexao, chamada);
    });
    // A reattachment inside a watched call waits at most what is left of it.
    conexao_->setConnectTimeout([] {
        const auto resta = VigiaResposta::restante();
        if (resta.count() < 0)
            return 0;
        return std::max(1, static_cast<int>((resta.count() + 999) / 1000));
    });
    conexao_->setAfterAttach([this] {
        execucaoComPainel::naThreadPrincipal([this] {
            if (AfterConnect)
                AfterConnect(*this);
        });
    });
}

bool ConexaoBanco::recuperaInstrucao(const fb::Error &erro)
{
    if (emExecuta_ || !OnRecover)
        return false;
    // The call's time is spent: the operator hears of the lost connection now, not after
    // another wait for an attach.
    if (VigiaResposta::semResposta() || VigiaResposta::restante().count() == 0)
        return false;
    AcaoRecuperacao acao = AcaoRecuperacao::FechaEAborta;
    OnRecover(*this, erro, acao);
    return acao == AcaoRecuperacao::Repete;
}

fb::Connection &ConexaoBanco::Conexao()
{
    if (!conexao_)
        throw fb::Error(QStringLiteral("No Firebird client library was chosen for this connection"));
    return *conexao_;
}

QString ConexaoBanco::StringBanco() const
{
    return Server.isEmpty() ? Database : Server + QLatin1Char(':') + Database;
}

fb::ConnectionParams ConexaoBanco::Parametros() const
{
    fb::ConnectionParams p;
    p.database = StringBanco();
    p.user = User_Name;
    p.password = Password;
    p.role = RoleName;
    p.charset = CharacterSet;
    p.connectTimeoutSeconds = static_cast<int>(VigiaResposta::limitePadrao.count() / 1000);
    return p;
}

void ConexaoBanco::Open()
{
    if (Connected())
        return;
    fb::Connection &conexao = Conexao();
    // Attached before to a server: the attach waits for it like any other call (the first
    // attach, at start-up, has no window to keep painted).
    if (conexao.wasAttached())
        execucaoComPainel::vigiada(conexao, [&] { conexao.attach(Parametros()); });
    else
        conexao.attach(Parametros());
}

void ConexaoBanco::Close()
{
    if (conexao_ && conexao_->isAttached())
        conexao_->detach();
}

void ConexaoBanco::Executa(const std::function<void()> &trabalho)
{
    struct Dentro {
        bool &flag;
        bool antes;
        explicit Dentro(bool &f) : flag(f), antes(f) { flag = true; }
        ~Dentro() { flag = antes; }
    } dentro(emExecuta_);
    for (int repeticoes = 0;; ++repeticoes) {
        bool conectou = false;
        const auto tentativa = [&] {
            Open();
            conectou = true;
            trabalho();
        };
        try {
            if (Espera)
                Espera(tentativa);
            else
                tentativa();
            return;
        } catch (const fb::Error &erro) {
            const bool perdida = erro.isConnectionLost() && (conectou || repeticoes > 0);
            if (!perdida || !OnRecover || repeticoes >= kLimiteRepeticoes || VigiaResposta::semResposta())
                throw;
            AcaoRecuperacao acao = AcaoRecuperacao::FechaEAborta;
            OnRecover(*this, erro, acao);
            // The dead attachment goes either way: retry attaches anew, abort leaves it closed.
            try {
                Close();
            } catch (const fb::Error &) {
            }
            if (acao != AcaoRecuperacao::Repete)
                throw;
        }
    }
}
