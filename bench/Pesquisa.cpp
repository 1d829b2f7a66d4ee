// The member search against bare statements, on a demo club of 200,000 members, in one run:
// - the first page of a starts-with name search (the form's search: statement built, run
//   through the query class, model reset and columns laid out);
// - the next-page step from that page;
// - a card-number search on the other-fields page.
// Each floor is the same statement text prepared, executed and fetched through the client
// library's C API on the same attachment, in one read-committed transaction. Every round
// searches another name (or card), so both sides prepare a new statement each time.
// Also prints the plans of the starts-with name search and the member-number search.
//
//   bench_pesquisa [--pasta DIR] [--membros N]
// DIR keeps the demo club between runs (built when it holds none).

#include "Pares.h"

#include "common/Implantacao.h"
#include "common/LiteraisSql.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "components/BitBtnPlus.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "fb/Connection.h"
#include "search/UFrmPesqAss.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ibase.h>
#include <memory>

namespace {

// One statement through the C API: prepare, execute, fetch every row, free.
class Bare {
public:
    explicit Bare(fb::Connection &c) : c_(c), api_(c.api())
    {
        static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
        struct {
            isc_db_handle *db;
            int tamanho;
            const char *tpb;
        } teb{c_.handle(), sizeof(tpb), tpb}; // transaction existence block
        ISC_STATUS_ARRAY st;
        if (api_.start_multiple(st, &tr_, 1, &teb))
            falha("start");
    }
    ~Bare()
    {
        ISC_STATUS_ARRAY st;
        api_.commit_transaction(st, &tr_);
    }

    // Rows fetched.
    int executa(const QString &sql, QString *plano = nullptr)
    {
        ISC_STATUS_ARRAY st;
        isc_stmt_handle stmt = 0;
        if (api_.dsql_allocate_statement(st, c_.handle(), &stmt))
            falha("allocate");
        const QByteArray texto = sql.toLatin1();
        constexpr int kMax = 40;
        std::unique_ptr<char[]> memoria(new char[XSQLDA_LENGTH(kMax)]);
        auto *saida = reinterpret_cast<XSQLDA *>(memoria.get());
        saida->version = SQLDA_VERSION1;
        saida->sqln = kMax;
        if (api_.dsql_prepare(st, &tr_, &stmt, 0, texto.constData(), 3, saida))
            falha("prepare");
        std::vector<std::vector<char>> dados(saida->sqld);
        std::vector<short> nulos(saida->sqld);
        for (int i = 0; i < saida->sqld; ++i) {
            XSQLVAR &v = saida->sqlvar[i];
            dados[i].resize(static_cast<size_t>(v.sqllen) + 2);
            v.sqldata = dados[i].data();
            v.sqlind = &nulos[i];
        }
        if (plano) {
            char pedido[] = {isc_info_sql_get_plan};
            char resposta[4096];
            if (!api_.dsql_sql_info(st, &stmt, sizeof(pedido), pedido, sizeof(resposta), resposta) &&
                resposta[0] == isc_info_sql_get_plan) {
                const int n = static_cast<int>(api_.vax_integer(resposta + 1, 2));
                *plano = QString::fromLatin1(resposta + 3, n).trimmed();
            }
        }
        if (api_.dsql_execute2(st, &tr_, &stmt, 1, nullptr, nullptr))
            falha("execute");
        int linhas = 0;
        while (api_.dsql_fetch(st, &stmt, 1, saida) == 0)
            ++linhas;
        api_.dsql_free_statement(st, &stmt, DSQL_drop);
        return linhas;
    }

private:
    [[noreturn]] static void falha(const char *onde)
    {
        std::fprintf(stderr, "bare statement failed at %s\n", onde);
        std::exit(1);
    }
    fb::Connection &c_;
    const fb::ClientApi &api_;
    isc_tr_handle tr_ = 0;
};

QString argumento(const QStringList &args, const QString &nome, const QString &padrao)
{
    const int i = args.indexOf(nome);
    return i > 0 && i + 1 < args.size() ? args.at(i + 1) : padrao;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    const QStringList args = app.arguments();
    QTemporaryDir temporaria;
    const QString pasta = argumento(args, QStringLiteral("--pasta"), temporaria.path());
    const int membros = argumento(args, QStringLiteral("--membros"), QStringLiteral("200000")).toInt();
    QDir().mkpath(pasta);
    programa::simula(pasta, QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta;
    opcoes.settingsFile = QDir(pasta).filePath(QStringLiteral("tembro.ini"));
    opcoes.members = membros;
    opcoes.photos = 200;
    if (!QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("club.fdb")))) {
        std::printf("building a demo club of %d members in %s ...\n", membros, qPrintable(pasta));
        std::fflush(stdout);
        const demo::DemoSummary r = demo::buildDemo(opcoes);
        std::printf("demo club: %d members, %d dependants, %d cards\n", r.members, r.dependants, r.cards);
    } else {
        std::printf("demo club reused from %s\n", qPrintable(pasta));
    }

    TDM modulo;
    DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!modulo.Configuracoes_realizadas) {
        std::fprintf(stderr, "the data module did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 1;
    }
    fb::Connection &conexao = modulo.SQLConnection1.Conexao();
    Bare bare(conexao);

    TFrmPesqAss form;
    form.AbrePagina(form.tsNovaPesquisa);
    form.resize(1008, 689);
    form.ExecutaSetFocus = false;
    form.chkTitular->setChecked(true);
    form.chkDependentes->setChecked(true);
    form.chkAlunos->setChecked(true);

    // Names that begin as the demo's do: first name and first surname.
    const QStringList nomes = {"ANA SILVA", "JOÃO SANTOS", "MARIA OLIVEIRA", "JOSÉ SOUZA", "ANTÔNIO RODRIGUES",
                               "FRANCISCA FERREIRA", "CARLOS ALVES", "PAULO PEREIRA", "PEDRO LIMA", "LUCAS GOMES",
                               "LUÍZA COSTA", "GABRIEL RIBEIRO", "RAFAEL MARTINS", "MARIANA CARVALHO", "JULIANA ARAÚJO",
                               "FERNANDA MELO", "MARCOS BARBOSA", "LUÍS CARDOSO", "BEATRIZ ROCHA", "LETÍCIA DIAS",
                               "CAMILA NUNES", "BRUNO MARQUES"};
    const int rodadas = 21;
    int vez = 0;
    QString nome, sqlPagina1;
    auto proximoNome = [&] {
        nome = nomes.at(vez++ % nomes.size());
        form.edtPesquisa_NOVA->setText(nome);
    };

    // The statement the form builds for a name (read back from the query after a search).
    auto sqlDaBusca = [&] {
        form.PesquisaIntegrada(ModoPesquisa::IniciadoCom);
        return form.qPesq.commandtext();
    };

    int linhas = 0;
    const ResultadoPares primeira = emPares(
        rodadas,
        [&] {
            proximoNome();
            // The statement text of this name, for the floor, built without running it.
            FiltroIntegrada f;
            f.texto = nome;
            f.titulares = f.dependentes = f.alunos = true;
            f.modo = ModoPesquisa::IniciadoCom;
            sqlPagina1 = MontaPesquisaIntegrada(f, form.Padrao, form.UltimoPagamento, QString());
        },
        [&] {
            form.PesquisaIntegrada(ModoPesquisa::IniciadoCom);
            linhas = form.qPesq.RecordCount();
        },
        [&] { bare.executa(sqlPagina1); });
    relata("first page, starts-with name search", primeira, 1.2);
    std::printf("    (%d rows on the page; statement of the form == floor's: %s)\n", linhas,
                sqlDaBusca() == sqlPagina1 ? "yes" : "NO");

    QString sqlPagina2;
    const ResultadoPares proxima = emPares(
        rodadas,
        [&] {
            proximoNome();
            form.PesquisaIntegrada(ModoPesquisa::IniciadoCom);
            sqlPagina2 = MudaPagina(form.qPesq.commandtext(), true);
        },
        [&] { form.PaginaClick(true); },
        [&] { bare.executa(sqlPagina2); });
    relata("next-page step", proxima, 1.2);

    // Cards: the facility and number of a member, as an operator types them.
    form.AbrePagina(form.TabSheet2);
    QString sqlCartao;
    int codigo = 1001;
    const ResultadoPares cartao = emPares(
        rodadas,
        [&] {
            // In 64 bits: a club of a million members takes the product past an int.
            codigo = int(1001 + (qint64(codigo) * 7919) % membros);
            const int instalacao = 1 + codigo % 200;
            const int numero = codigo % 65536;
            form.edtcartao->setText(QStringLiteral("%1 %2").arg(instalacao).arg(numero));
            CamposOutros c;
            c.cartao = form.edtcartao->text();
            sqlCartao = MontaPesquisaOutros(c, form.Padrao, form.UltimoPagamento);
        },
        [&] {
            form.btnPesqOutrosClick();
            linhas = form.qPesq.RecordCount();
        },
        [&] { bare.executa(sqlCartao); });
    relata("card-number search", cartao, 1.2);
    std::printf("    (%d row(s) found for the last card)\n", linhas);

    // Plans.
    QString plano;
    bare.executa(sqlPagina1, &plano);
    std::printf("\nplan, starts-with name search:\n  %s\n", qPrintable(plano));
    FiltroIntegrada f;
    f.texto = QStringLiteral("123456");
    f.titulares = f.dependentes = f.alunos = true;
    bare.executa(MontaPesquisaIntegrada(f, form.Padrao, form.UltimoPagamento, QString()), &plano);
    std::printf("plan, member-number search:\n  %s\n", qPrintable(plano));
    return 0;
}
