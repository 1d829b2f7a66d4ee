/*
 * Brings the data module from a bare process to a connected, configured one, in two stages.
 * DataModuleCreate runs the first stage in a fixed order, since each step uses what earlier ones
 * left behind: the client library in biblioteca_, the company prefix in PrefixoEmpresa, then the
 * open main connection. It returns at the first step that fails. The second stage hangs on two
 * timers started at its end: one prepares the queue's tables, the other loads this computer's
 * settings into config and raises Configuracoes_realizadas. The message window opened early on
 * stays up across both stages and is closed by the load or by a failing step.
 */
#include "data/UDM.h"
#include "common/CitaTexto.h"

#include "data/VigiaResposta.h"

#include "common/ConfiguracaoIni.h"
#include "common/DiagnosticoIni.h"
#include "common/Implantacao.h"
#include "common/LinhaComando.h"
#include "common/LiteraisSql.h"
#include "common/LocaisConfiguracao.h"
#include "common/LogDebug.h"
#include "common/Programa.h"
#include "common/Sistema.h"
#include "data/AjudantesDados.h"
#include "data/AquecimentoMotor.h"
#include "data/BibliotecaCliente.h"
#include "data/ConfiguracaoCPU.h"
#include "data/CredenciaisBanco.h"
#include "data/ExecucaoComPainel.h"
#include "data/FalhaConexao.h"
#include "data/Operador.h"
#include "data/ReservaConsulta.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>

// The constructor does not set this pointer; the destructor clears it only when it still points to
// the module being destroyed.
TDM *DM = nullptr;
int CodUsuario = 0;

// Builds one select over three tables, with aliases p, c and r. The personalisation columns sit in
// two arrays because MODULO_CONVITES, which is computed, goes between them. The left joins keep
// the padrao row when either other table is empty. Their conditions only test codigodoclube for
// null, so a second row in a joined table would repeat the result.
QString SqlQryPadrao()
{
    static const char *const personalizacao[] = {
        "ID_PERSONALIZACAO", "TXT_ASSOCIADOS", "TXT_MATRICULA", "TXT_DEPENDENTES", "TXT_ALUNOS", "TXT_VENDADEITENS",
        "TXT_MATRICULA_EMPRESA", "TXT_REGISTRO_CLASSE", "MODULO_DEPENDENTES", "MODULO_CONDOMINIO_LOTES",
        "MODULO_MENSALIDADES", "MODULO_CONSUMO", "MODULO_EMPRESTIMOS", "MODULO_RESERVAS"};
    static const char *const personalizacao2[] = {
        "MODULO_TELEFONIA", "MODULO_ATIVIDADES", "MODULO_EVENTOS", "MODULO_PRESTACOES", "TAB_ASS_PROFISSIONAIS",
        "TAB_ASS_DADOS_COMPLEMENTARES", "TAB_DEP_ENDERECO", "TAB_DEP_DADOS_COBRANCA", "TAB_DEP_OUTROS", "CLIENTES_CROO",
        "CONTROLA_COTA_ALFA", "MODULO_SEGURO", "MODULO_INGRESSOS_AGENDA", "MODULO_INGRESSOS_SIMPLES",
        "COBRANCA_DEBITO_CONTA", "COBRANCA_DESCONTO_FOLHA", "COBRANCA_BOLETOS_A4", "COBRANCA_BOLETOS_FEBRABAN",
        "COBRANCA_CARNE", "COBRANCA_CONSOLIDADA", "ACEITA_ITEM_NEGATIVO", "TXT_JURIDICO", "TXT_BENEMERITO",
        "TXT_MARCACAO_ESPECIAL", "MODULO_CLIENTES", "MODULO_COMISSOES", "COLABORADORES_SEM_GRID", "TXT_DEPARTAMENTO",
        "TXT_COMPLEMENTO_EMPRESA", "MODULO_NAO_SOCIO", "TXT_DATA_AQUISICAO", "TXT_TELEFONER3",
        "MODULO_FORMULARIO_OFFICE", "MODULO_EMBARCACOES", "MODULO_ARMAS", "MODULO_RESERVAS_HORA",
        "TIPO_COBRANCA_ATIVIDADES", "MASCARA_NIVEL1", "MASCARA_NIVEL2", "MASCARA_NIVEL3", "MASCARA_NIVEL4",
        "MASCARA_NIVEL5", "MASCARA_CONTA", "COTAALFA_FORMATACAO", "COTAALFA_POR_CATEGORIA", "COTAALFA_TAMANHO_PREFIXO",
        "COTAALFA_MASCARA_NUMERICA", "COTAALFA_COMPLEMENTO_PREFIXO"};
    QString s = QStringLiteral("select p.NOMEDOCLUBE, p.CODIGODOCLUBE, p.DATA_METADATA, p.ENDERECODOCLUBE, p.BAIRRODOCLUBE,"
                               " p.CIDADEDOCLUBE, p.ESTADODOCLUBE, p.CEPDOCLUBE, p.cnpj, p.email, c.*, current_date,"
                               " current_time, current_timestamp");
    for (const char *coluna : personalizacao)
        s += QStringLiteral(", r.") + QLatin1String(coluna);
    // The value from PROC_CONF wins; when the procedure gives no row or a null, the column of
    // PERSONALIZACAO is used. The alias keeps the field name readers would find if the column were
    // selected directly.
    s += QStringLiteral(", coalesce( (SELECT first 1 VALIDACAO FROM PROC_CONF ('TEMBROV8/MODULO CONVITES')), r.MODULO_CONVITES) AS MODULO_CONVITES");
    for (const char *coluna : personalizacao2)
        s += QStringLiteral(", r.") + QLatin1String(coluna);
    s += QStringLiteral(", versaoW_balcaoAtendimento, p.logomarca_grande, p.versaobancos "
                        "from padrao p  left join configuraambientecomandas c on not codigodoclube is null "
                        " left join PERSONALIZACAO r on not codigodoclube is null");
    return s;
}

namespace {

void aplicaCredenciais(ConexaoBanco &conexao, const CredenciaisBanco &c)
{
    conexao.User_Name = c.usuario;
    conexao.Password = c.senha;
    conexao.Server = c.servidor;
    conexao.Database = c.banco;
    // An empty role leaves the connection's current RoleName in place instead of clearing it.
    if (!c.papel.isEmpty())
        conexao.RoleName = c.papel;
}

} // namespace

TDM::TDM(QObject *parent) : QObject(parent)
{
    // The timer is only prepared here; DataModuleCreate starts it as its last steps, so a start-up
    // that stopped early never reaches the load through it.
    Timer1.setInterval(50);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TDM::Timer1Timer);
    preparacaoBanco_.setSingleShot(true);
    preparacaoBanco_.setInterval(0);
    connect(&preparacaoBanco_, &QTimer::timeout, this, [this] {
        // Never in the middle of a statement that lets events through while it waits.
        if (execucaoComPainel::emAndamento()) {
            // Passing 10 also changes the timer's interval, so the check repeats about every 10 ms
            // until no statement is waiting.
            preparacaoBanco_.start(10);
            return;
        }
        PreparaBancoDaFila();
    });
    LigaRecuperacao();
}

// The transaction is null when the client library never loaded, hence the test before abandoning
// it. A probe of the images database still running is waited for when provaImagens_ is destroyed,
// because a future from std::async blocks on release.
TDM::~TDM()
{
    aquecimentoMotor::Aguarda();
    if (FDTransaction1)
        FDTransaction1->abandon();
    if (DM == this)
        DM = nullptr;
}

void TDM::Grava_LOG(const QString &Texto)
{
    // Switched off at start-up; nothing in the program switches it on.
    if (!BOOL_LOG_Arquivo || LOG_ARQUIVO.isEmpty())
        return;
    // The file is opened and closed for each line, so nothing is held between calls; when it
    // cannot be opened the line is dropped silently.
    QFile arquivo(LOG_ARQUIVO);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        arquivo.write((Texto + QLatin1Char('\n')).toUtf8());
}

// Ties each query to its connection, once both connections have their library. The transaction
// gets the default lock wait here, because the settings file's value is read only later in the
// start-up; DataModuleCreate then sets it again.
void TDM::LigaConsultas()
{
    fb::Connection &principal = SQLConnection1.Conexao();
    FDTransaction1 = std::make_unique<fb::Transaction>(principal);
    FDTransaction1->setLockTimeout(EsperaBloqueio);
    for (TFDQueryLegado *consulta : {&QryPadrao, &q, &q2, &q3, &quni})
        consulta->SetConnection(&principal);
    // Both queries share the write transaction, so an audit row written through LogSucesso commits
    // or rolls back with the statements run through SQL. They hold a plain pointer: code that
    // replaces FDTransaction1 must set it on both again.
    for (TFDQueryLegado *escrita : {&SQL, &LogSucesso}) {
        escrita->SetConnection(&principal);
        escrita->SetTransaction(FDTransaction1.get());
    }
    ibQryIMG.SetConnection(&SQLConnIMG.Conexao());
    sqlIMG.SetConnection(&SQLConnIMG.Conexao());
    miniaturasFila.SetConnection(&SQLConnIMG.Conexao());
}

// The mark lives in an ordinary text field, so assigning anything else to clausulawhere also
// removes it.
bool TDM::SemBancoUtilizavel() const
{
    return clausulawhere == QLatin1String("ERROBD");
}

void TDM::MarcaSemBancoUtilizavel()
{
    clausulawhere = QStringLiteral("ERROBD");
}

// Only requests the end and sets the mark, then returns; the caller must leave the start-up
// itself.
void TDM::EncerraPrograma()
{
    operador::SolicitaTermino();
    MarcaSemBancoUtilizavel();
}

void TDM::CriaJanelaMensagem()
{
    FormMensagem = operador::AbreJanelaMensagem(CriaFormMensagem ? CriaFormMensagem() : nullptr,
                                                QStringLiteral("Aguarde, carregando banco de dados principal ..."));
}

void TDM::FechaJanelaMensagem()
{
    // FormMensagem is a QPointer and turns null when its object is destroyed, so this may be
    // called on any exit path, even with the window already gone.
    if (!FormMensagem)
        return;
    operador::FechaJanelaMensagem(FormMensagem.data());
    FormMensagem = nullptr;
}

bool TDM::CarregaBiblioteca()
{
    const QString versao = LeIni(QStringLiteral("Versao Firebird"), QStringLiteral("geral"), QStringLiteral("30"));
    BibliotecaEscolhida = NomeBibliotecaCliente(versao);
    try {
        // This library is checked whatever version the settings name, and fetched without a
        // message; the operator is told only when the chosen one is still absent afterwards. An
        // exception from either download, or from the load, ends in the catch and makes the method
        // return false.
        if (!BibliotecaPresente(QStringLiteral("fbclient30.dll")))
            BaixaBibliotecaCliente(QStringLiteral("fbclient30.dll"));
        if (!BibliotecaPresente(BibliotecaEscolhida)) {
            operador::MostraMensagem(QStringLiteral(
                "É necessário baixar o driver para acesso ao Banco de dados\r\nO sistema irá tentar baixar o arquivo através "
                "da Internet. Caso o problema persista, entre em contato com o Suporte da Quinta Vera."));
            BaixaBibliotecaCliente(BibliotecaEscolhida);
        }
        biblioteca_ = fb::ClientLibrary::load(ArquivoBibliotecaCliente(BibliotecaEscolhida));
    } catch (const std::exception &erro) {
        operador::MostraErro(erro);
        return false;
    }
    // Both connections share one loaded library, and receive it before LigaConsultas takes their
    // underlying fb::Connection objects.
    SQLConnection1.DefineBiblioteca(biblioteca_);
    SQLConnIMG.DefineBiblioteca(biblioteca_);
    LigaConsultas();
    return true;
}

// Settles PrefixoEmpresa, which later reads of the settings file put before their keys. A key
// without prefix wins and no question is asked. With neither that key nor the one of #CONF1# the
// method still succeeds with an empty prefix, and the check in DataModuleCreate then reports the
// missing database.
bool TDM::EscolheEmpresa()
{
    PrefixoEmpresa.clear();
    if (!LeIni(QStringLiteral("Base de dados TEMBRO"), QString(), NADATB).isEmpty())
        return true;
    if (LeIni(QStringLiteral("#CONF1#Base de dados TEMBRO"), QString(), NADATB).isEmpty())
        return true;
    QList<EmpresaConfigurada> empresas;
    // Gaps in the numbering are allowed: with #CONF1# and #CONF3# filled in, the list offers codes
    // 1 and 3, and choosing 3 gives the prefix "#CONF3#". A company 51 would not be seen.
    for (int n = 1; n <= 50; ++n) {
        const QString prefixo = QStringLiteral("#CONF%1#").arg(n);
        const QString banco = LeIni(prefixo + QStringLiteral("Base de dados TEMBRO"), QString(), NADATB);
        if (banco.isEmpty())
            continue;
        // The company's name is stored under the bare prefix as key, such as "#CONF3#"; without it
        // the database text is shown instead.
        const QString nome = LeIni(prefixo, QString(), NADATB);
        empresas.append(EmpresaConfigurada{n, nome.isEmpty() ? banco : nome});
    }
    // Without a dialog supplied the result is -1, the same as an operator who did not confirm.
    const int escolhida = EscolhaDeEmpresa ? EscolhaDeEmpresa(empresas) : -1;
    if (escolhida < 0)
        return false;
    PrefixoEmpresa = QStringLiteral("#CONF%1#").arg(escolhida);
    return true;
}

bool TDM::ConectaPrincipal()
{
    const QString stringBanco = LeConfBaseDados(QStringLiteral("TEMBRO"), PrefixoEmpresa);
    aplicaCredenciais(SQLConnection1, CalculaCredenciais(stringBanco, PrefixoEmpresa, TipoBanco::Principal));
    // The warm-up receives the library and the final parameters, so the credentials must be
    // applied first. AguardaAnexo comes before Open, and Libera after it whether or not Open
    // succeeded.
    aquecimentoMotor::Inicia(biblioteca_, SQLConnection1.Parametros());
    if (ModoDebug)
        operador::MensagemSistema(2, QStringLiteral("vai conectar"));
    QString explicacao;
    aquecimentoMotor::AguardaAnexo();
    try {
        SQLConnection1.Open();
    } catch (const std::exception &erro) {
        // The exception only supplies the explanation; success is judged by Connected() below, so
        // an Open that returns without a connection is treated as a failure too.
        explicacao = ExplicacaoFalhaConexao(erro, SQLConnection1.Server.isEmpty());
    }
    aquecimentoMotor::Libera();
    if (!SQLConnection1.Connected()) {
        FechaJanelaMensagem();
        operador::MensagemSistema(2, QStringLiteral("Não foi possível conectar ao banco de dados: \r") + CitaTextoExterno(stringBanco) +
                               (explicacao.isEmpty() ? QString() : QStringLiteral("\r\r") + explicacao));
        // The second attempt serves to show the database's own error; the start-up ends whatever
        // its outcome.
        if (ModoDebug) {
            try {
                SQLConnection1.Open();
            } catch (const std::exception &erro) {
                operador::MostraErro(erro);
            }
        }
        EncerraPrograma();
        return false;
    }
    if (ModoDebug)
        GravaLogDebug(QStringLiteral("Conectou ao banco de dados"), false);
    return true;
}

void TDM::AbreQryPadrao()
{
    QryPadrao.setCommandtext(SqlQryPadrao());
    QryPadrao.Open();
    if (ModoDebug) {
        GravaLogDebug(QStringLiteral("Abriu a qry Padrao"), false);
        operador::MensagemSistema(2, QStringLiteral("Abriu a qryPadrao"));
    }
}

void TDM::ProvaBancoImagens()
{
    existeImg_ = false;
    // If an earlier probe is still running, this assignment waits for it, as releasing a future
    // from std::async does.
    provaImagens_ = {};
    const QString stringBanco = LeConfBaseDados(QStringLiteral("IMG"), PrefixoEmpresa);
    if (SemBancoConfigurado(stringBanco))
        return;
    aplicaCredenciais(SQLConnIMG, CalculaCredenciais(stringBanco, PrefixoEmpresa, TipoBanco::Imagens));
    // The first colon in the database text decides where the probe runs. In
    // "servidor:C:/dados/img.fdb" it is at position 8, above 1, so a server is meant and the probe
    // runs here at once. In "C:/dados/img.fdb" it is at position 1, a drive letter, and without a
    // colon indexOf gives -1; both count as local files and go to a thread.
    const fb::ConnectionParams parametros = SQLConnIMG.Parametros();
    // Parameters and library are captured by value and `this` is not, so the thread touches no
    // member of the module. Any standard exception while attaching or detaching counts as no
    // images database.
    auto prova = [parametros, biblioteca = biblioteca_] {
        try {
            fb::Connection conexao(biblioteca);
            conexao.attach(parametros);
            conexao.detach();
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    // A server's answer is awaited here: it is quick, and the connection's waits belong to
    // the window's thread.
    if (parametros.database.indexOf(QLatin1Char(':')) > 1)
        existeImg_ = prova();
    else
        provaImagens_ = std::async(std::launch::async, prova);
}

bool TDM::ExisteIMG()
{
    // get() leaves the future empty, so the answer is kept in existeImg_ and later calls return it
    // without waiting.
    if (provaImagens_.valid())
        existeImg_ = provaImagens_.get();
    return existeImg_;
}

void TDM::DefineExisteIMG(bool existe)
{
    // The pending answer is collected and thrown away first; left in place, it would overwrite the
    // value set here at the next call to ExisteIMG.
    if (provaImagens_.valid())
        provaImagens_.get();
    existeImg_ = existe;
}

void TDM::AvisaArquivoIniInutil(const QString &chave)
{
    const QString arquivo = ArquivoIniDoPrograma();
    // A structural problem noted before the start-up wrote to the file takes precedence; only
    // without one is the file examined now for the key.
    QString problema = problemaEstruturaIni_.isEmpty() ? ProblemaDoArquivoIni(arquivo, SecoesDeLeitura(QString()), chave)
                                                     : problemaEstruturaIni_;
    // The reader found nothing where the diagnosis finds a value: a file that changed in between.
    if (problema.isEmpty())
        problema = QStringLiteral("não informa o banco de dados na chave \"") + chave + QStringLiteral("\"");
    operador::MensagemSistema(1, MensagemArquivoIniInutil(arquivo, problema, chave));
}

// Failures end the sequence in two ways. A library, company or connection failure asks the program
// to end; a main database missing from the settings only sets the mark and warns the operator. In
// both cases the timers are not started and Configuracoes_realizadas stays false.
void TDM::DataModuleCreate(const QStringList &argumentos)
{
    // 1-2
    BOOL_LOG_Arquivo = false;
    Configuracoes_realizadas = false;
    IdentificacaoEstacaoTrabalho = IdentificacaoComputador(QStringLiteral("C"), operador::MostraMensagem);
    Tentativas_reconexao = 10;
    Conta_tentativas = 0;
    PastaIni = locaisConfiguracao::pastaIni() + QLatin1Char('/');
    // Seen before the start-up writes its first defaults into the file (which would make
    // a missing or empty file look like one without the database key).
    problemaEstruturaIni_ = ProblemaDeEstruturaIni(ArquivoIniDoPrograma(), SecoesDeLeitura(QString()));

    // 3. Client library.
    if (!CarregaBiblioteca()) {
        EncerraPrograma();
        return;
    }

    // 4. Local IP and regional formats.
    IP_Capturado = IPLocal();
    formatos::separadorData = QLatin1Char('/');
    formatos::separadorDecimal = QLatin1Char(',');
    formatos::separadorMilhar = QLatin1Char('.');
    formatos::separadorHora = QLatin1Char(':');
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // 5. Preset both connections.
    for (ConexaoBanco *conexao : {&SQLConnection1, &SQLConnIMG}) {
        // These are presets: aplicaCredenciais later replaces user, password, server and database
        // with the configured ones, for images only when such a database is configured. DriverID
        // is not among them and keeps this value.
        conexao->Close();
        conexao->User_Name = QStringLiteral("sysdba");
        conexao->Password = implantacao::valor(implantacao::SenhaPadraoAdministrador);
        conexao->Server = QStringLiteral("localhost");
        conexao->DriverID = QStringLiteral("FB");
    }

    // 6. Message window.
    CriaJanelaMensagem();

    // 7. Debug mode and log levels.
    ModoDebug = linhaComando::ativaDebug(argumentos);
    Nivel_Log = 9;
    Nivel_log_inicial = 9;
    if (ModoDebug)
        operador::MensagemSistema(2, QStringLiteral("Esta versão é exclusiva para encontrar falhas no sistema. Só execute-a se "
                                          "solicitado por um técnico da Quintavera."));

    // 8. Company choice.
    if (!EscolheEmpresa()) {
        FechaJanelaMensagem();
        EncerraPrograma();
        return;
    }

    // 9. Main database configured?
    const QString configurada = LeIni(PrefixoEmpresa + QStringLiteral("Base de dados TEMBRO"), QString(), NADATB);
    if (SemBancoConfigurado(configurada)) {
        MarcaSemBancoUtilizavel();
        FechaJanelaMensagem();
        AvisaArquivoIniInutil(PrefixoEmpresa + QStringLiteral("Base de dados TEMBRO"));
        return;
    }

    // How long a statement waits for a server that stops answering ("Espera resposta", section
    // "geral", seconds, default 30); also bounds each attempt to attach to it.
    const QString resposta = LeIni(QStringLiteral("Espera resposta"), QStringLiteral("geral"), NADATB).trimmed();
    // "45" gives 45 seconds. Blank, "0", "abc" or a number too large for an int, for which toInt
    // returns 0, give 30. The limit must be in place before ConectaPrincipal, because it bounds
    // the attach as well.
    VigiaResposta::limitePadrao = std::chrono::seconds(SoNumeros(resposta) && resposta.toInt() > 0 ? resposta.toInt() : 30);
    // 10-11. Connect and open the club defaults.
    if (!ConectaPrincipal())
        return;
    // How long a write waits for a row another station holds before giving up.
    const QString espera = LeIni(QStringLiteral("Espera bloqueio"), QStringLiteral("geral"), NADATB).trimmed();
    // A value that is not a positive whole number leaves the default of 10 seconds.
    if (SoNumeros(espera) && espera.toInt() > 0)
        EsperaBloqueio = espera.toInt();
    FDTransaction1->setLockTimeout(EsperaBloqueio);
    AbreQryPadrao();

    // 12. Images database.
    operador::AtualizaPainel(FormMensagem, QStringLiteral("Aguarde, carregando banco de dados de Imagens ..."));
    ProvaBancoImagens();

    // 13. Local settings.
    operador::AtualizaPainel(FormMensagem, QStringLiteral("Aguarde, carregando Configurações locais ..."));
    // The suffix is added before RegistraEstacao runs, so the workstation's identity is already
    // complete when it is registered.
    if (CodigoDoClube() == 396)
        IdentificacaoEstacaoTrabalho += LeIni(QStringLiteral("Diferencial CPU"), QStringLiteral("geral"), QString());

    // 14.
    const QString tempo = LeIni(QStringLiteral("Tempo para desconectar"), QStringLiteral("geral"), NADATB);
    // Blank and exactly "30" are both replaced by 290; another value, such as "60", is kept.
    if (tempo == QLatin1String("30") || tempo.trimmed().isEmpty())
        GravaIni(QStringLiteral("Tempo para desconectar"), QStringLiteral("290"), QStringLiteral("geral"));

    // 15. Workstation number.
    if (!RegistraEstacao())
        return;

    // 16.
    Timer1.start();
    // The queue's columns and this program's own objects are looked at while the timer runs.
    bancoPreparado_ = false;
    // A zero interval fires on the next turn of the event loop, normally ahead of Timer1's 50 ms.
    // Should Timer1 come first, its handler does the preparation itself.
    preparacaoBanco_.start(0);
}

// Called by both timers, yet works once per start-up. bancoPreparado_ is set before the work, so a
// preparation that throws is not tried again. preparandoBanco_ covers the time the work takes,
// when a statement may let events through, and the scope guard clears it even on an exception.
void TDM::PreparaBancoDaFila()
{
    if (bancoPreparado_ || preparandoBanco_)
        return;
    preparandoBanco_ = true;
    bancoPreparado_ = true;
    preparacaoBanco_.stop();
    const auto fim = qScopeGuard([this] { preparandoBanco_ = false; });
    AjustaColunasDaFila();
    AcrescentaObjetosProprios();
}

void TDM::Timer1Timer()
{
    // The preparation under way (its statement let the timer through): the load follows it.
    if (preparandoBanco_) {
        // Timer1 is single-shot, so it has to be started again to come back 50 ms later.
        Timer1.start();
        return;
    }
    Timer1.stop();
    PreparaBancoDaFila();
    operador::AtualizaPainel(FormMensagem, QStringLiteral("Armazenando informações locais ..."));
    // The local quni hides the member of the same name: the code below works on what the
    // reservation hands out, which is valid while reserva lives.
    ReservaConsulta reserva(this->quni);
    TFDQueryLegado &quni = *reserva;
    quni.Close();
    // The rows are read by position further down, so the order of the selected columns must match
    // Fields(0) to Fields(5). The program's own group is compared in lower case on both sides,
    // while 'tb_caixa' must match exactly.
    quni.setCommandtext(QStringLiteral("SELECT id, cpu, grupo, chave, descricao, codigo  FROM CONFIGURACAO_CPU a  where cpu = ") +
                        QString::number(NumeroCPU) + QStringLiteral(" and (( lower(grupo) = '") + programa::nome().toLower() +
                        QStringLiteral("')") + QStringLiteral(" or ( grupo = 'tb_caixa') ") + QStringLiteral(")"));
    Grava_LOG(quni.commandtext());
    quni.Open();
    // Called only once the query has opened, so a query that fails leaves config as it was.
    config.Cria();
    while (!quni.Eof()) {
        operador::AtualizaPainel(FormMensagem, quni.FieldByName(QStringLiteral("chave")).AsString() + QStringLiteral(" ..."));
        // A new structure for each row keeps a null description or code at its default instead of
        // carrying over the previous row's value.
        LinhaConfig linha;
        linha.id = quni.Fields(0).AsInteger();
        linha.cpu = quni.Fields(1).AsInteger();
        linha.grupo = quni.Fields(2).AsString();
        linha.chave = quni.Fields(3).AsString();
        if (!quni.Fields(4).IsNull())
            linha.descricao = quni.Fields(4).AsString();
        if (!quni.Fields(5).IsNull())
            linha.codigo = quni.Fields(5).AsInteger();
        for (int i = 0; i < quni.FieldCount(); ++i)
            Grava_LOG(QStringLiteral("Campo: ") + QString::number(i) + QStringLiteral(" ->") + quni.Fields(i).AsString());
        config.Acrescenta(linha);
        quni.Next();
    }
    quni.Close();
    FechaJanelaMensagem();

    // Configuracao reads through config, so these settings are taken only after the loop has
    // filled it.
    RelatoriosPDF = Configuracao.Le(QStringLiteral("Relatorios PDF"), QString(), QStringLiteral("SIM"));
    ServidorTCP = Configuracao.Le(QStringLiteral("Servidor TCP"), QString(), QString());
    bool numero = false;
    const int porta = Configuracao.Le(QStringLiteral("Porta Conexao TCP"), QString(), QStringLiteral("8090")).toInt(&numero);
    // "9000" gives 9000; text that is not a whole number, such as "abc", gives 8090.
    PortaConexaoTCP = numero ? porta : 8090;

    // Raised before the pending events are processed, so handlers that run in that call already
    // find the settings loaded.
    Configuracoes_realizadas = true;
    QCoreApplication::processEvents();
}
