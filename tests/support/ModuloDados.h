#pragma once
// A data module started for real against fresh databases: club, images and support, with a
// settings file that points at them. Dialogs are answered through the seam.

#include "common/ui/Aplicacao.h"
#include "common/Implantacao.h"
#include "common/ui/PainelMensagem.h"
#include "data/ConfiguracaoCPU.h"
#include "data/UDM.h"
#include "support/DialogosGravados.h"
#include "support/ProgramaSimulado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

namespace testing_support {

class ModuloDados {
public:
    explicit ModuloDados(Backend backend = Backend::Embedded) : backend_(backend)
    {
        aplicacao::esqueceTermino();
        NumeroCPU = 0;
        if (backend == Backend::Server)
            implantacao::define(implantacao::SenhaPadraoAdministrador, qEnvironmentVariable("FB_TEST_SERVER_PASSWORD"));
        else
            implantacao::define(implantacao::SenhaPadraoAdministrador, QStringLiteral("sem-uso-no-embarcado"));
        clube = freshDatabase(db::DatabaseKind::Club, backend, programa.pasta, QStringLiteral("clube"));
        imagens = freshDatabase(db::DatabaseKind::Images, backend, programa.pasta, QStringLiteral("imagens"));
        suporte = freshDatabase(db::DatabaseKind::Support, Backend::Embedded, programa.pasta, QStringLiteral("suporte"));
        implantacao::define(implantacao::SuporteServidor, QString());
        implantacao::define(implantacao::SuporteBaseProgramas, suporte.database);
        implantacao::define(implantacao::SuporteUsuario, QStringLiteral("SYSDBA"));
        implantacao::define(implantacao::SuporteDestinatario, QStringLiteral("11987654321"));
        ObservaPainelMensagem([this](const QString &t) { painel << t; });
    }
    ~ModuloDados()
    {
        ObservaPainelMensagem({});
        dm.reset();
        aplicacao::esqueceTermino();
        NumeroCPU = 0;
    }

    // The settings file's text; `clube`/`imagens` can be named with {clube} and {imagens}.
    void configura(QString texto) const
    {
        texto.replace(QStringLiteral("{clube}"), clube.database);
        texto.replace(QStringLiteral("{imagens}"), imagens.database);
        programa.escreveIni(texto.toLatin1());
    }
    void configuraPadrao() const
    {
        configura(QStringLiteral("[geral]\r\nBase de dados TEMBRO={clube}\r\nBase de dados IMG={imagens}\r\n"));
    }

    // Creates the data module and runs its start-up; waits for the deferred load unless the
    // start-up stopped. Returns the module, also installed as DM.
    TDM &inicia(const QStringList &argumentos = {QStringLiteral("FilaEventos")})
    {
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->EscolhaDeEmpresa = [this](const QList<EmpresaConfigurada> &lista) {
            empresasOferecidas = lista;
            return empresaEscolhida;
        };
        dm->DataModuleCreate(argumentos);
        QElapsedTimer relogio;
        relogio.start();
        while (dm->Timer1.isActive() && !dm->Configuracoes_realizadas && relogio.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return *dm;
    }

    // A direct connection to the club database, for checking rows.
    fb::Connection &clubeDireto()
    {
        if (!direto_) {
            direto_ = std::make_unique<fb::Connection>();
            direto_->attach(clube);
            // A test that restarts the server goes on checking rows: reconnect for a while.
            direto_->setLostHandler([tentativas = 0](fb::Connection &, const fb::Error &) mutable { return ++tentativas <= 40; });
        }
        return *direto_;
    }
    fb::ResultSet consulta(fb::Connection &c, const QString &sql)
    {
        TFDQueryLegado q(&c);
        q.setCommandtext(sql);
        q.Open();
        return q.Result();
    }
    fb::ResultSet consultaClube(const QString &sql) { return consulta(clubeDireto(), sql); }

    ProgramaSimulado programa;
    DialogosGravados dialogos;
    fb::ConnectionParams clube, imagens, suporte;
    QStringList painel;
    QList<EmpresaConfigurada> empresasOferecidas;
    int empresaEscolhida = -1;
    std::unique_ptr<TDM> dm;

private:
    Backend backend_;
    std::unique_ptr<fb::Connection> direto_;
};

} // namespace testing_support
