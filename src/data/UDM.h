#pragma once
// TDM: the data module. It lives for the whole process, owns the connections to the club
// and images databases, the write transaction, the shared queries and the configuration
// cache, and runs the start-up: settings, client library, company choice, connection,
// club defaults, images probe, workstation registration and the deferred configuration load.

#include "data/ConexaoBanco.h"
#include "data/ConfigCache.h"
#include "data/ConfiguracaoCPU.h"
#include "data/FotosPessoa.h"
#include "data/UDMLegadoD7.h"
#include "fb/ScriptRunner.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <optional>

// One company offered in the company choice: its number and the text shown.
struct EmpresaConfigurada {
    int codigo = 0;
    QString texto;
};

class TDM : public QObject, public CaminhoDeEscrita {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The start-up sequence. `argumentos` is the command line (program name first).
    void DataModuleCreate(const QStringList &argumentos);

    // Fields read by the rest of the program.
    bool Configuracoes_realizadas = false;
    int Tentativas_reconexao = 0;
    int Conta_tentativas = 0;
    QString IP_Capturado;
    QString clausulawhere;
    // Whether the start-up found no usable database (the mark "ERROBD" in clausulawhere, which
    // is still written for any other reader), and setting that mark.
    bool SemBancoUtilizavel() const;
    void MarcaSemBancoUtilizavel();
    QString clausulaDependente;
    int int_guarda1 = 0;
    int int_guarda2 = 0;
    // When the member search's choice was made.
    QDateTime HoraInicio_carregamento;
    int Nivel_Log = 9;
    int Nivel_log_inicial = 9;
    // Whether the images database could be connected at start-up. The probe of a database
    // on this computer runs beside the board's first moments (see PreparaProvaImagens): the
    // first question waits for its answer.
    bool ExisteIMG();
    void DefineExisteIMG(bool existe);
    // The club database holds this program's history of the queue and play-time limits
    // (added at start-up to a database made before them) and this user may write them; false
    // otherwise, and the program works without them.
    bool ExisteHistoricoFila = false;
    // The history also keeps which dependant an entry is (its DEPENDENTE column is there and
    // this user may write it): a dependant's card then shows her own photo.
    bool ExisteDependenteFila = false;
    QPointer<QObject> FormMensagem;
    QString Log_Banco;
    // Settings loaded by the deferred configuration load.
    QString RelatoriosPDF;
    QString ServidorTCP;
    int PortaConexaoTCP = 8090;

    // Connections, transactions and queries.
    ConexaoBanco SQLConnection1;
    ConexaoBanco SQLConnIMG;
    std::unique_ptr<fb::Transaction> FDTransaction1;
    TFDQueryLegado QryPadrao;
    TFDQueryLegado q, q2, q3, quni;
    TFDQueryLegado SQL;
    // The text the audit trail and the error path give the statement in `SQL` when it runs
    // with parameters in place of the values it would otherwise spell out; each
    // ExecutaSqlCommit that runs a statement uses it once and clears it.
    QString InstrucaoDoLog;
    // Success rows of the audit table, written in the write transaction just before its commit.
    TFDQueryLegado LogSucesso;
    TFDQueryLegado ibQryIMG;
    TFDQueryLegado sqlIMG;
    // The cards' thumbnails: its prepared batch statement outlives each load.
    TFDQueryLegado miniaturasFila;
    ConfigCache config;
    // This computer's settings, over the club connection, `config` and the write path.
    ConfiguracaoCPU Configuracao{SQLConnection1, config, *this};
    QTimer Timer1;

    // The file log of statements (switched off at start-up; nothing switches it on).
    bool BOOL_LOG_Arquivo = false;
    QString LOG_ARQUIVO;
    void Grava_LOG(const QString &Texto) override;

    // Write transactions (see Transacoes.cpp).
    int IniciaTransacao(int Novo_Nivel_Log) override;
    bool ExecutaSqlCommit(bool xSQL, bool XCommit, const QString &Formulario, int Cota = 0) override;
    // Runs a read of the write group in progress (a row locked "with lock", a check of what
    // the operator saw) inside its transaction, into SQL. Like a statement of the group it
    // ends in the error path or in a conflict; a success leaves no audit row.
    bool ConsultaNaEscrita(const QString &sql, const QString &Formulario = QString());
    // Runs the statement set in SQL (text and parameters) in the write group in progress, as
    // ExecutaSqlCommit(true, false, ...) does, but a success leaves no audit row: the program's
    // own bookkeeping beside an operation (the queue's history), not an operation of its own.
    bool ExecutaSemRegistro(const QString &Formulario = QString());
    // Rolls back the write group in progress (a check inside it found the data changed).
    void DesfazTransacao();
    // Set when a statement of the write group met another station's change (a row changed,
    // removed or locked past the wait): the group was rolled back and the program goes on;
    // the group's later statements and its commit do nothing. Cleared by IniciaTransacao.
    bool ConflitoNaEscrita = false;
    // While positive the caller tells the operator about a conflict itself; otherwise
    // ExecutaSqlCommit shows kMensagemConflito.
    int ConflitosTratadosPeloChamador = 0;
    static const QString kMensagemConflito;
    // Set when the connection was lost in the write group (or could not be had at its start)
    // and the reconnection budget ran out: nothing of the group was written, the operator was
    // told kMensagemSemConexao, the program goes on. Cleared by IniciaTransacao.
    bool ConexaoPerdidaNaEscrita = false;
    static const QString kMensagemSemConexao;
    // What the operator reads when a write group was undone (a statement of it failed).
    static const QString kMensagemOperacoesDesfeitas;
    // What the write path met when it last failed, with the database's own text, for a
    // caller that reports rather than only shows: the operator was already told (or the
    // caller said it tells conflicts itself). Cleared by IniciaTransacao.
    enum class FalhaEscrita {
        Nenhuma,
        Conflito,       // another station's change; the group was undone, the program goes on
        SemConexao,     // the server was lost; nothing of the group was written
        Instrucao,      // a statement failed: logged, reported on request, the program asked to end
        Commit,         // the commit failed: told and reported, the program goes on
    };
    FalhaEscrita UltimaFalhaEscrita = FalhaEscrita::Nenhuma;
    QString TextoUltimaFalhaEscrita;
    // Seconds a write waits for a row another station holds ("Espera bloqueio" in section
    // "geral" of the settings file, default 10).
    int EsperaBloqueio = 10;
    TFDQueryLegado &BufferDeEscrita() override { return SQL; }

    // The company choice dialog, supplied by the program (the pick-one dialog): returns the
    // chosen company's number, or -1 when the operator did not confirm.
    std::function<int(const QList<EmpresaConfigurada> &)> EscolhaDeEmpresa;
    // The start-up message window, supplied by the program (a form of the suite's base form,
    // which the operator hooks show frameless); without it a plain window is used.
    std::function<QObject *()> CriaFormMensagem;

    // The company prefix ("" or "#CONFn#") chosen at start-up.
    QString PrefixoEmpresa;
    // This computer's identity (volume serial, or its stored substitute).
    QString IdentificacaoEstacaoTrabalho;
    // The name of the client library chosen ("fbclient30.dll" or "fbclient25.dll").
    QString BibliotecaEscolhida;

    void Timer1Timer();

    // Connection recovery (RecuperacaoConexao.cpp): the handler both connections ask when
    // they find their link lost, and the main connection's connect events.
    void SQLConnIMGRecover(ConexaoBanco &conexao, const fb::Error &erro, AcaoRecuperacao &acao);
    void SQLConnection1AfterConnect();
    void SQLConnection1Login();

    // The log-in register (RegistroLogin.cpp).
    void IniciaLog();
    void FechaLog();

    // Scripts on the club connection (ScriptsSql.cpp): build `Script`, then run it.
    std::unique_ptr<QStringList> Script;
    QPointer<QObject> GuardaQuemChamou;
    fb::ScriptRunner FDScript;
    void CriaLista_FDSCRIPT();
    void inicializa_CriaLista_FDSCRIPT();
    bool ExecutaSqlScript(QObject *QuemChamou);
    QString ExecutaSqlScript(const QString &NomeArquivo, int maxNumProc, QObject *QuemChamou, const QString &NomeProcedureTMP);
    void FDScriptProgress(int feitos, int total);

    // The per-terminal configuration table (ConfiguracaoTerminal.cpp). Table and key names
    // other than letters, digits and "_" (blanks in a key become "_"), up to 31 characters,
    // are refused with ErroArgumento before any statement runs.
    TFDQueryLegado qUniConf;
    QString LeConfBD(const QString &Tabela, const QString &Chave, const QString &CriaDefault);
    void GravaConfBD(const QString &Tabela, const QString &Chave, const QString &Valor);
    // Asks where the club database is, connects to it and stores it in the settings file
    // (ConfiguracaoBancoDados.cpp).
    bool EntraConfiguracaoBancodedados();

    // Photo store (images database).
    // The size a photo fetched by BuscaIMG as a thumbnail is decoded no smaller than (libjpeg
    // scales by eighths while decoding): the picture of the form that shows it, set by that
    // form. Invalid: full size.
    QSize TamanhoFotoMiniatura;
    std::optional<ImagemJpeg> BuscaIMG(int Codigo, int tipo, int CodigoDependente, bool RetornaNULL, bool Miniatura,
                                       bool Desconecta);
    bool ExisteFotoCadastro(int Codigo, int tipo, int CodigoDependente, bool Miniatura, bool Desconecta);
    bool GravaIMG_capturada(int Codigo, int tipo, int CodigoDependente, const QString &arquivo, bool ApagaArquivo,
                            bool AtualizaThumb, const QString &Descricao);
    bool GravaIMG_capturada(int Codigo, int tipo, int CodigoDependente, const ImagemJpeg &JPG, bool AtualizaThumb);
    bool ApagaImagem(int Codigo, int tipo, int CodigoDependente, const QString &descricao, int id);
    bool ApagaImagem(int id, const QString &descricao);
    // Builds and stores the thumbnail of one photo.
    void GeraMiniatura(int codigo, int tipo, int codigoDependente, int largura, int altura);

    // Queue entries' texts (InscricaoFila.cpp). At start-up the queue table's name column is
    // widened to the member register's name where it is narrower, and the widths of the
    // queue's text columns are kept (upper-case column name -> characters).
    void AjustaColunasDaFila();
    // Adds to the club database the objects of this program it lacks; sets ExisteHistoricoFila
    // and ExisteDependenteFila.
    void AcrescentaObjetosProprios();
    // Both of the above, once per start-up. Start-up asks for them when it has enabled the
    // configuration timer, to be done while that timer runs (nothing reads the queue before
    // the configuration is loaded); the timer's load does them first if they are still owed.
    void PreparaBancoDaFila();
    QHash<QString, int> LargurasFila;
    // True when the entry's name, team and category can be stored as they are; otherwise
    // says which and why in a message and returns false. Runs no statement.
    bool VerificaTextosInscricao(const QString &Nome, const QString &Equipe, const QString &Categoria);

private:
    bool leituraDaEscrita_ = false;
    // The success rows of the write group in progress, in order. They are written together
    // in its transaction just before its commit (EscreveRegistrosDoGrupo); a group that is
    // rolled back has them written on the connection's own instead (see
    // EscreveRegistrosDesfeitos), for support to read what was attempted.
    struct RegistroDoGrupo {
        QString instrucao;
        QString formulario;
        // The values its own insert had when the statement ran.
        int codUsuario = 0;
        QString programa;
        QString ip;
        // The attachment the statement ran on: a row of one that was lost went with it.
        quint64 geracao = 0;
    };
    QList<RegistroDoGrupo> registrosDoGrupo_;
    // Writes the group's success rows in its write transaction, in as few statements as the
    // server's limits allow. A row that cannot be written is let go, as a row that failed its
    // own insert always was; on a lost connection nothing more is tried (the commit fails
    // next and the rows are written on the connection's own).
    void EscreveRegistrosDoGrupo();
    // Writes the rolled-back group's success rows and then, when given, its failure row, on
    // the connection's own transaction; throws when they cannot be written.
    void EscreveRegistrosDesfeitos(const QString &caminho, const QString *instrucaoFalha = nullptr,
                                   const QString *textoFalha = nullptr, const QString &formularioFalha = QString());
    // The same without a failure row, for a rollback that is no fault (a conflict, an undo on
    // purpose, a failed commit): rows that cannot be written are let go.
    void RegistraGrupoDesfeito();
    void anotaFalha(FalhaEscrita falha, const QString &texto);
    // BuscaIMG with the decoded picture no smaller than `tamanhoMinimo` (invalid: full size).
    std::optional<ImagemJpeg> BuscaFoto(int Codigo, int tipo, int CodigoDependente, bool Miniatura, QSize tamanhoMinimo);
    bool CarregaBiblioteca();
    bool EscolheEmpresa();
    bool ConectaPrincipal();
    void AbreQryPadrao();
    // Says which settings file lacks what, when it does not name the main database.
    void AvisaArquivoIniInutil(const QString &chave);
    // Whether the images database opens (ExisteIMG), leaving it closed. A file of this
    // computer is opened on a thread of its own, on a connection of its own, while start-up
    // goes on: the embedded engine spends most of an attach searching for its collation
    // library, and nothing needs photos before the board is on screen.
    void ProvaBancoImagens();
    bool existeImg_ = false;
    std::future<bool> provaImagens_;
    QTimer preparacaoBanco_;
    bool bancoPreparado_ = false;
    bool preparandoBanco_ = false;
    bool RegistraEstacao();
    void CriaJanelaMensagem();
    void FechaJanelaMensagem();
    void EncerraPrograma();
    void LigaConsultas();
    void LigaRecuperacao();
    // The terminal's row of `tabela` in qUniConf, inserted when missing; false when the
    // insert failed.
    bool AbreLinhaTerminal(const QString &tabela);
    void ReabreLinhaTerminal(const QString &tabela);
    QString tabelaUniConf_;
    // What made the settings file unusable before the start-up wrote into it (no file, not
    // text, no section read); empty otherwise.
    QString problemaEstruturaIni_;

    std::shared_ptr<fb::ClientLibrary> biblioteca_;
};

// The single data module of the process.
extern TDM *DM;

// Operator code written into the logs; this program leaves it at 0.
extern int CodUsuario;

// The statement that opens the club-defaults row.
QString SqlQryPadrao();
