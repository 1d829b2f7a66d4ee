// The board's operations against their floors, on a demo club, in one run:
// - loading a queue of 60 and of 500 entries with photos (floor: the queue statement, the
//   court statements, one thumbnail statement and the decodes at card size, no widgets; and
//   a second floor that decodes only as many thumbnails as the board has cards on screen,
//   since the board decodes a card's thumbnail when the card is first drawn), and the peak
//   memory the loaded board takes per card;
// - the draw of 200 entries (floor: the same reads, the reset in its own transaction, one
//   prepared update and one prepared audit insert per entry in one transaction, then the
//   cards moved to their new places);
// - court entry of a team of four (floor: the same reads, the three prepared statements and
//   the audit rows per member in one transaction, then the team's cards removed and the
//   others moved).

#include "Pares.h"

#include "common/Implantacao.h"
#include "common/JpegCodec.h"
#include "common/Programa.h"
#include "common/ui/Aplicacao.h"
#include "common/ui/InstalaOperador.h"
#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "data/UDM.h"
#include "db/demo/DemoBuilder.h"
#include "components/ComboBoxPlus.h"
#include "components/FotoCartao.h"
#include "data/FotoArmazenada.h"
#include "data/LeitorFila.h"
#include "data/fila/EstimativaEspera.h"
#include "fb/Statement.h"
#include "board/UFilaEventos.h"
#include "components/USelecionaCOMBO.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QGroupBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <numeric>
#include <random>

namespace {

TDM *dm = nullptr;

int rodadas(int n)
{
    const int pedidas = qEnvironmentVariableIntValue("RODADAS_BENCH");
    return pedidas > 0 ? pedidas : n > 100 ? 9 : 21;
}
TFrmFilaEventos *quadro = nullptr;

void executa(const QString &sql)
{
    fb::Transaction t(dm->SQLConnection1.Conexao());
    t.start();
    TFDQueryLegado q(&dm->SQLConnection1.Conexao(), &t);
    q.setCommandtext(sql);
    q.ExecSQL();
    t.commit();
}

// `n` waiting entries in location `evento`, teams of four, not drawn.
void montaFila(int evento, int n)
{
    executa(QStringLiteral("delete from cadastrados where evento = %1").arg(evento));
    executa(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO) "
                           "select first %2 %1, numerodacota, nomedotitular, current_date, 0, "
                           "cast(%1 * 1000 + numerodacota / 4 as varchar(10)), 'DUPLA', 'F' from ass001 order by numerodacota")
                .arg(evento)
                .arg(n));
}

void mostra(int evento)
{
    quadro->evento_selecionado = evento;
    quadro->LimpaCartoes(true, quadro);
    quadro->repaint();
}

long kbDoProcesso(const char *campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith(campo))
            return linha.mid(static_cast<int>(qstrlen(campo))).trimmed().split(' ').first().toLong();
    return 0;
}

// The floor's own thumbnail read: one member's photo (the thumbnail where there is one), in
// its row when it is small enough, as a blob otherwise (a blob costs a server round trips of
// its own).
QString sqlFotoDoMembro()
{
    const QString foto = QStringLiteral("coalesce(imagem_mini, imagem)");
    const QString cabe = QStringLiteral("octet_length(%1) <= %2").arg(foto).arg(leitorFila::kMiniaturaNaLinha);
    return QStringLiteral("select iif(%1, cast(%2 as varchar(%3) character set octets), null), "
                          "iif(imagem_mini is null, tipoimg, tipoimg_mini), iif(%1, null, %2) from fotos "
                          "where codigo = ? and coalesce(tipo,0) = 0 and coalesce(codigodependente, 0) = 0 and imagem is not null")
        .arg(cabe, foto)
        .arg(leitorFila::kMiniaturaNaLinha);
}

// The stored picture of a row of sqlFotoDoMembro.
FotoArmazenada fotoDaLinha(const std::vector<fb::Value> &linha)
{
    return FotoArmazenada{(linha[0].isNull() ? linha[2] : linha[0]).toBytes(), linha[1].toString().toLower()};
}

// The cheapest correct reload of a location on a screen of its own, the size of the board:
// the queue, the courts and their games each read by one prepared statement, each thumbnail
// by a prepared statement run per member, then the same visible widgets as the board's (a
// court grid, and per entry a card with its picture and two labels, in team colours), kept
// from one reload to the next and given their new entries, each card's tooltip with its
// team's estimated wait (the play-time limits read by a prepared statement of its own, the
// estimate worked out from the values read), and one paint, which decodes the thumbnails of
// the cards in view.
struct PisoCarga {
    struct Cartao {
        PainelClicavel *painel;
        FotoCartao *foto;
        QLabel *nome;
        QLabel *equipe;
    };
    fb::Connection &clube = dm->SQLConnection1.Conexao();
    fb::Statement fila{clube}, quadras{clube}, jogos{clube}, limites{clube};
    std::unique_ptr<fb::Statement> foto;
    QWidget janela;
    QTableWidget grade{&janela};
    QScrollArea area{&janela};
    QWidget *conteudo = new QWidget;
    std::vector<Cartao> cartoes;

    PisoCarga()
    {
        janela.setGeometry(quadro->geometry());
        grade.setGeometry(quadro->GroupBox1->geometry());
        area.setGeometry(quadro->sb->geometry());
        area.setWidget(conteudo);
        fila.prepare(leitorFila::SqlFila(dm->ExisteDependenteFila));
        quadras.prepare(leitorFila::SqlQuadras(QString()));
        jogos.prepare(QStringLiteral("select h.QUADRA, h.NOME, h.ENTRADA_QUADRA, h.CATEGORIA from HISTORICO_FILA h where "
                                     "h.EVENTO = ? and h.ENTRADA_QUADRA >= current_date and h.SAIDA_QUADRA is null"));
        limites.prepare(QStringLiteral("select CATEGORIA, MINUTOS from LIMITES_TEMPO_JOGO where EVENTO = ? and MINUTOS > 0"));
        dm->SQLConnIMG.Open();
        foto = std::make_unique<fb::Statement>(dm->SQLConnIMG.Conexao());
        foto->prepare(sqlFotoDoMembro());
        janela.show();
    }

    Cartao &cartao(size_t i)
    {
        while (cartoes.size() <= i) {
            auto *p = new PainelClicavel(conteudo);
            p->setFrameStyle(QFrame::Panel | QFrame::Raised);
            auto *f = new FotoCartao(p);
            f->setGeometry(4, 6, 150, 200);
            auto *a = new QLabel(p);
            a->setGeometry(1, 213, 158, 34);
            a->setWordWrap(true);
            auto *b = new QLabel(p);
            b->setGeometry(1, 250, 158, 17);
            p->show();
            cartoes.push_back({p, f, a, b});
        }
        return cartoes[i];
    }

    void operator()(int evento)
    {
        fila.setParameter(0, evento);
        const fb::ResultSet entradas = fila.execute();
        quadras.setParameter(0, evento);
        const fb::ResultSet lista = quadras.execute();
        jogos.setParameter(0, evento);
        const fb::ResultSet emJogo = jogos.execute();
        grade.setColumnCount(std::max<int>(1, static_cast<int>(lista.rows.size())));
        grade.setRowCount(2);
        for (size_t c = 0; c < lista.rows.size(); ++c)
            grade.setItem(0, static_cast<int>(c), new QTableWidgetItem(lista.rows[c][1].toString()));
        for (size_t k = 0; k < emJogo.rows.size() && k < lista.rows.size(); ++k)
            grade.setItem(1, static_cast<int>(k), new QTableWidgetItem(emJogo.rows[k][1].toString()));
        QString equipe;
        QColor cor = cores::clBtnFace;
        for (size_t i = 0; i < entradas.rows.size(); ++i) {
            const std::vector<fb::Value> &e = entradas.rows[i];
            Cartao &c = cartao(i);
            if (e[4].toString() != equipe) {
                equipe = e[4].toString();
                cor = cor == cores::clBtnFace ? cores::clHighlight : cores::clBtnFace;
            }
            c.painel->setGeometry(static_cast<int>(i % 6) * 161, static_cast<int>(i / 6) * 287 + 10, 160, 268);
            c.painel->DefineCor(cor);
            c.nome->setText(e[3].toString() + QLatin1Char('-') + e[1].toString());
            c.equipe->setText(e[5].toString() + QStringLiteral(" / Partida: ") + e[4].toString());
            foto->setParameter(0, e[0]);
            const fb::ResultSet f = foto->execute();
            MiniaturaCartao m;
            if (!f.rows.empty())
                m.jpeg = BytesJpeg(fotoDaLinha(f.rows[0]));
            c.foto->DefineMiniatura(m);
            c.painel->setVisible(true);
        }
        for (size_t i = entradas.rows.size(); i < cartoes.size(); ++i)
            cartoes[i].painel->setVisible(false);
        dicasDeEspera(evento, entradas, lista, emJogo);
        conteudo->resize(6 * 161, static_cast<int>((entradas.rows.size() + 5) / 6) * 287 + 10);
        janela.repaint();
    }

    void dicasDeEspera(int evento, const fb::ResultSet &entradas, const fb::ResultSet &lista, const fb::ResultSet &emJogo)
    {
        limites.setParameter(0, evento);
        estimativaEspera::DuracoesPorTipo duracoes;
        for (const std::vector<fb::Value> &l : limites.execute().rows)
            duracoes.minutos.insert(l[0].toString(), l[1].toInt());
        QList<SituacaoQuadra> situacoes;
        for (const std::vector<fb::Value> &q : lista.rows) {
            SituacaoQuadra s;
            s.codigo = q[0].toInt();
            s.ocupada = !q[2].isNull();
            if (s.ocupada)
                s.ocupacao = q[2].toDateTime();
            for (const std::vector<fb::Value> &j : emJogo.rows)
                if (j[0].toInt() == s.codigo)
                    s.categoria = j[3].toString();
            situacoes.append(s);
        }
        QList<EntradaDaFila> fila;
        QHash<int, size_t> indice;
        for (size_t i = 0; i < entradas.rows.size(); ++i) {
            EntradaDaFila e;
            e.codigo = entradas.rows[i][3].toInt();
            e.equipe = entradas.rows[i][4].toString();
            e.categoria = entradas.rows[i][5].toString();
            e.iniciaEquipe = fila.isEmpty() || fila.last().equipe != e.equipe;
            indice.insert(e.codigo, i);
            fila.append(e);
        }
        for (const estimativaEspera::EsperaDaEquipe &espera :
             estimativaEspera::Estima(situacoes, fila, duracoes, QDateTime::currentDateTime())) {
            const QString dica = QStringLiteral("Espera estimada: ") + estimativaEspera::Texto(espera);
            for (int codigo : espera.inscricoes)
                if (const auto i = indice.constFind(codigo); i != indice.cend() && cartoes[*i].painel->toolTip() != dica)
                    cartoes[*i].painel->setToolTip(dica);
        }
    }
};

// The thumbnails of a queue as the board reads them, against a prepared statement run once
// per member, each keeping the bytes the same way.
void leituraMiniaturas(int evento, int n, double meta)
{
    montaFila(evento, n);
    QList<int> matriculas;
    QList<PessoaDaFoto> pessoas;
    {
        fb::Statement fila(dm->SQLConnection1.Conexao());
        fila.prepare(leitorFila::SqlFila());
        fila.setParameter(0, evento);
        for (const std::vector<fb::Value> &e : fila.execute().rows) {
            matriculas.append(e[0].toInt());
            pessoas.append(PessoaDaFoto{e[0].toInt(), 0});
        }
    }
    dm->SQLConnIMG.Open();
    fb::Statement foto(dm->SQLConnIMG.Conexao());
    foto.prepare(sqlFotoDoMembro());
    qsizetype bytes = 0;
    const ResultadoPares r = emPares(
        rodadas(n), [] {},
        [&] {
            for (const MiniaturaCartao &m : leitorFila::LeMiniaturas(*dm, pessoas, QSize(150, 200)))
                bytes += m.jpeg.size();
        },
        [&] {
            // The pictures are kept, as the board keeps them for its cards: memory that is
            // filled and held costs what memory handed back and taken again does not.
            QHash<int, QByteArray> guardadas;
            for (int m : matriculas) {
                foto.setParameter(0, m);
                const fb::ResultSet f = foto.execute();
                if (!f.rows.empty())
                    guardadas.insert(m, BytesJpeg(fotoDaLinha(f.rows[0])));
            }
            for (const QByteArray &b : std::as_const(guardadas))
                bytes += b.size();
        });
    char nome[96];
    std::snprintf(nome, sizeof nome, "thumbnails of %d entries", n);
    relata(nome, r, meta);
}

void cargaDaFila(int evento, int n, double meta)
{
    montaFila(evento, n);
    PisoCarga piso;
    const ResultadoPares r = emPares(rodadas(n), [] {}, [&] { mostra(evento); }, [&] { piso(evento); });
    char nome[96];
    std::snprintf(nome, sizeof nome, "queue load, %d entries", n);
    relata(nome, r, meta);
}

void memoriaPorCartao(int evento, int n)
{
    montaFila(evento, n);
    quadro->evento_selecionado = evento;
    quadro->LimpaCartoes(false, quadro);
    quadro->repaint();
    // The embedded engine runs in this process: its page cache grows as the queue's pages and
    // photos are first read, a bounded cost of the database, not of the cards. The floor reads
    // them once so that what is measured below is the board.
    PisoCarga()(evento);
    // Peak resident memory from here on (the kernel's high-water mark is reset).
    QFile limpa(QStringLiteral("/proc/self/clear_refs"));
    if (limpa.open(QIODevice::WriteOnly))
        limpa.write("5");
    limpa.close();
    malloc_trim(0);
    const long antes = kbDoProcesso("VmRSS:");
    mostra(evento);
    const long pico = kbDoProcesso("VmHWM:");
    std::printf("%-38s %ld kB over %d cards: %.1f kB per card  (goal <= 60: %s)\n", "peak memory of a loaded board", pico - antes,
                quadro->ordem, double(pico - antes) / quadro->ordem, double(pico - antes) / quadro->ordem <= 60 ? "met" : "NOT met");
}

// Moves the board's cards to the order just read, with their team colours: the cheapest
// redraw of a queue whose cards are all there already. Cards whose entry left are freed.
void reposicionaCartoes(TFDQueryLegado &fila, int evento)
{
    fila.setCommandtext(leitorFila::SqlFila());
    fila.Params(0).AsInteger(evento);
    fila.Open();
    QHash<int, PainelClicavel *> cartoes;
    for (PainelClicavel *c : quadro->sb->widget()->findChildren<PainelClicavel *>(Qt::FindDirectChildrenOnly))
        cartoes.insert(c->Tag, c);
    QWidget *conteudo = quadro->sb->widget();
    conteudo->setUpdatesEnabled(false);
    QString equipe;
    QColor cor = cores::clBtnFace;
    int i = 0;
    for (; !fila.Eof(); fila.Next(), ++i) {
        PainelClicavel *c = cartoes.take(fila.Fields(3).AsInteger());
        if (fila.Fields(4).AsString() != equipe) {
            equipe = fila.Fields(4).AsString();
            cor = cor == cores::clBtnFace ? cores::clHighlight : cores::clBtnFace;
        }
        c->setGeometry((i % 6) * 161, (i / 6) * 287 + 10, 160, 268);
        c->DefineCor(cor);
    }
    qDeleteAll(cartoes);
    conteudo->setUpdatesEnabled(true);
    quadro->repaint();
}

void sorteio(int evento, int n, double meta)
{
    montaFila(evento, n);
    fb::Connection &clube = dm->SQLConnection1.Conexao();
    TFDQueryLegado verifica(&clube), contagem(&clube), codigos(&clube), fila(&clube);
    fb::Transaction escrita(clube);
    TFDQueryLegado zera(&clube, &escrita), numera(&clube, &escrita), log(&clube, &escrita);
    std::mt19937 aleatorio(7);
    const QString e = QString::number(evento);
    const ResultadoPares r = emPares(
        15,
        [&] {
            executa(QStringLiteral("update cadastrados set sorteio = 0 where evento = ") + e);
            mostra(evento);
        },
        [&] {
            quadro->RealizaSorteio1Click();
            quadro->repaint();
        },
        [&] {
            verifica.setCommandtext(QStringLiteral("select first 1 1 from cadastrados where evento = ") + e +
                                    QStringLiteral(" and coalesce(sorteio, 0) > 0 "));
            verifica.Open();
            escrita.start();
            zera.setCommandtext(QStringLiteral("update cadastrados set sorteio = '0' where evento  = ") + e);
            zera.ExecSQL();
            escrita.commit();
            contagem.setCommandtext(QStringLiteral("select count(*) from cadastrados where evento  = ") + e);
            contagem.Open();
            codigos.setCommandtext(QStringLiteral("select Codigo from cadastrados where evento  = ") + e);
            codigos.Open();
            std::vector<int> posicoes(static_cast<size_t>(codigos.RecordCount()));
            std::iota(posicoes.begin(), posicoes.end(), 1);
            std::shuffle(posicoes.begin(), posicoes.end(), aleatorio);
            escrita.start();
            numera.setCommandtext(QStringLiteral("update cadastrados set sorteio = ? where Codigo = ?"));
            log.setCommandtext(QStringLiteral("insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, LOG_ERRO, "
                                              "Formulario) values (0 ,?,?,?,?,'F',?)"));
            for (size_t k = 0; !codigos.Eof(); codigos.Next(), ++k) {
                numera.Params(0).AsInteger(posicoes[k]);
                numera.Params(1).AsInteger(codigos.Fields(0).AsInteger());
                numera.ExecSQL();
                log.Params(0).AsInteger(0);
                log.Params(1).AsString(programa::caminhoCompleto().left(30));
                log.Params(2).AsString(dm->IP_Capturado);
                log.Params(3).AsString(QStringLiteral("update cadastrados set sorteio = ") + QString::number(posicoes[k]) +
                                       QStringLiteral(" where Codigo = ") + codigos.Fields(0).AsString());
                log.Params(4).AsString(NomeFormularioFila);
                log.ExecSQL();
            }
            escrita.commit();
            reposicionaCartoes(fila, evento);
        });
    char nome[64];
    std::snprintf(nome, sizeof nome, "draw of %d entries", n);
    relata(nome, r, meta);
}

void entradaNaQuadra(int evento, double meta)
{
    montaFila(evento, 40);
    fb::Connection &clube = dm->SQLConnection1.Conexao();
    TFDQueryLegado cabeca(&clube), livres(&clube), membros(&clube), fila(&clube);
    fb::Transaction escrita(clube);
    TFDQueryLegado paga(&clube, &escrita), ficha(&clube, &escrita), ocupa(&clube, &escrita), log(&clube, &escrita);
    const QString e = QString::number(evento);
    dialogos::instalaExecutorModal([](QDialog *d) {
        auto *f = static_cast<TFrmSelecionaCOMBO *>(d);
        f->cbItem->Posiciona(f->cbItem->Codigos.value(0));
        f->BitBtn1->click();
        return f->result();
    });
    auto registra = [&](const QString &instrucao) {
        log.Params(0).AsInteger(0);
        log.Params(1).AsString(programa::caminhoCompleto().left(30));
        log.Params(2).AsString(dm->IP_Capturado);
        log.Params(3).AsString(instrucao);
        log.Params(4).AsString(QString());
        log.ExecSQL();
    };
    const ResultadoPares r = emPares(
        21,
        [&] {
            executa(QStringLiteral("update SRRESERVAS set tiporeserva = 9 where tiporeserva = 1"));
            executa(QStringLiteral("update cadastrados set PAGO = 'F' where evento = ") + e);
            mostra(evento);
        },
        [&] {
            quadro->RealizaEntradaClick();
            quadro->repaint();
        },
        [&] {
            cabeca.setCommandtext(QStringLiteral("select first 1 c2.categoria, c2.equipe, c2.codigo from cadastrados c2  where c2.evento = ") +
                                  e + QStringLiteral(" and C2.PAGO = 'F' ORDER BY sorteio, codigo "));
            cabeca.Open();
            const QString equipe = cabeca.Fields(1).AsString();
            livres.setCommandtext(leitorFila::SqlQuadras(QStringLiteral("Livres")));
            livres.Params(0).AsInteger(evento);
            livres.Open();
            const int quadra = livres.Fields(0).AsInteger();
            membros.setCommandtext(QStringLiteral("select c2.categoria, c2.equipe, c2.codigo, c2.matricula  from cadastrados c2  where c2.evento = ") +
                                   e + QStringLiteral(" and C2.PAGO = 'F' and c2.EQUIPE = '") + equipe +
                                   QStringLiteral("' ORDER BY sorteio, codigo "));
            membros.Open();
            escrita.start();
            paga.setCommandtext(QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ?"));
            ficha.setCommandtext(QStringLiteral("INSERT INTO SRFICHARESERVA (\"DATA\", DATA_INI,  DATA_FIM, HORAINICIO, CONFIRMACAO_INSCRICAO, "
                                                "ENTRADA, COTA, ACOM1, CODUSUARIO, TIPO  ) VALUES (current_date,current_date,current_date, "
                                                "current_timestamp,current_timestamp,current_timestamp, ?,?,?,?)"));
            ocupa.setCommandtext(QStringLiteral("INSERT INTO SRRESERVAS (CODACOMODACAO, COTA,  TIPOOCUPACAO, \"DATA\", TIPORESERVA, FICHA)  "
                                                "values (?,?,?, current_date, 1, 0) "));
            log.setCommandtext(QStringLiteral("insert into log_SISTEMA (transacao, CodUsuario,  Programa, IP, Instrucao, LOG_ERRO, "
                                              "Formulario) values (0 ,?,?,?,?,'F',?)"));
            for (; !membros.Eof(); membros.Next()) {
                const int codigo = membros.Fields(2).AsInteger();
                const int matricula = membros.Fields(3).AsInteger();
                paga.Params(0).AsInteger(codigo);
                paga.ExecSQL();
                registra(QStringLiteral("update cadastrados c set c.PAGO = 'T' where  c.PAGO = 'F' and codigo = ") + QString::number(codigo));
                ficha.Params(0).AsInteger(matricula);
                ficha.Params(1).AsInteger(quadra);
                ficha.Params(2).AsInteger(0);
                ficha.ExecSQL();
                registra(ficha.commandtext());
                ocupa.Params(0).AsInteger(quadra);
                ocupa.Params(1).AsInteger(matricula);
                ocupa.Params(2).AsString(QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')).mid(2, 3));
                ocupa.ExecSQL();
                registra(ocupa.commandtext());
            }
            escrita.commit();
            reposicionaCartoes(fila, evento);
            TFDQueryLegado grade(&clube);
            grade.setCommandtext(leitorFila::SqlQuadras(QString()));
            grade.Params(0).AsInteger(evento);
            grade.Open();
        });
    dialogos::instalaExecutorModal({});
    relata("court entry, team of 4", r, meta);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalaOperador();
    QTemporaryDir pasta;
    programa::simula(pasta.path(), QStringLiteral("FilaEventos"));
    implantacao::define(implantacao::SuporteServidor, QString());

    demo::DemoOptions opcoes;
    opcoes.outputFolder = pasta.path();
    opcoes.settingsFile = pasta.filePath(QStringLiteral("tembro.ini"));
    opcoes.members = 2100;
    const demo::DemoSummary resumo = demo::buildDemo(opcoes);
    std::printf("demo club: %d members, %d photos\n", resumo.members, resumo.photos);

    TDM modulo;
    dm = DM = &modulo;
    modulo.DataModuleCreate({QStringLiteral("FilaEventos")});
    while (!modulo.Configuracoes_realizadas && !aplicacao::terminoSolicitado())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!modulo.Configuracoes_realizadas) {
        std::fprintf(stderr, "the data module did not start (%s)\n", qPrintable(modulo.clausulawhere));
        return 1;
    }
    executa(QStringLiteral("update cadastrados set PAGO = 'T'"));

    TFrmFilaEventos board({QStringLiteral("FilaEventos")});
    quadro = &board;
    board.FormCreate();
    board.show();
    QCoreApplication::processEvents();

    // Cases can be named on the command line (memoria, carga60, carga500, sorteio, quadra)
    // to profile one of them; without names all run.
    QStringList casos = QCoreApplication::arguments().mid(1);
    auto roda = [&](const char *caso) { return casos.isEmpty() || casos.contains(QLatin1String(caso)); };
    if (roda("memoria"))
        memoriaPorCartao(1, 500);
    if (roda("carga60"))
        cargaDaFila(1, 60, 1.2);
    if (roda("carga500"))
        cargaDaFila(1, 500, 1.2);
    if (roda("carga2000"))
        cargaDaFila(1, 2000, 1.2);
    if (roda("miniaturas")) {
        leituraMiniaturas(1, 500, 1.1);
        leituraMiniaturas(1, 2000, 1.1);
    }
    if (roda("sorteio"))
        sorteio(2, 200, 2.0);
    if (roda("quadra"))
        entradaNaQuadra(3, 2.0);
    return 0;
}
