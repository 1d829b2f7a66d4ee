/*
 * Drives the board as a random operator would, calling the same handlers that its clicks reach.
 * Every choice comes from one seeded generator: the operation by weight, then members, cards,
 * locations, courts and think times. Modal dialogs opened meanwhile are routed to a callback that
 * picks a court. Think time is gathered during the operation and subtracted from its measured
 * duration. A first location has to be chosen successfully before operations are run.
 */
#include "OperacoesEstacao.h"

#include "common/ui/Aplicacao.h"
#include "common/ui/Cores.h"
#include "common/ui/Dialogos.h"
#include "data/UDM.h"
#include "board/UFilaEventos.h"
#include "components/USelecionaCOMBO.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

QList<PainelClicavel *> paineis(TFrmFilaEventos &quadro, const QString &prefixo)
{
    QList<PainelClicavel *> lista;
    for (PainelClicavel *p : quadro.findChildren<PainelClicavel *>())
        if (p->objectName().startsWith(prefixo))
            lista << p;
    return lista;
}

// The operations and how often an operator does each (out of 100).
struct Peso {
    const char *nome;
    // The weights in the table add up to 100, the range of the draw that is walked through them.
    int peso;
    void (OperacoesEstacao::*operacao)();
};

} // namespace

OperacoesEstacao::OperacoesEstacao(TFrmFilaEventos &quadro, int estacao, quint32 semente)
    : quadro_(quadro), estacao_(estacao), aleatorio_(semente)
{
    // The fixed order matters: members are picked by index, so the same seed finds the same
    // members only if the list is sorted alike.
    TFDQueryLegado q(&DM->SQLConnection1.Conexao());
    q.setCommandtext(QStringLiteral("select numerodacota, nomedotitular from ass001 where ativo = 'T' order by numerodacota"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        membros_.append(q.Fields(0).AsInteger());
        nomes_.insert(q.Fields(0).AsInteger(), q.Fields(1).AsString());
    }
    dialogos::instalaExecutorModal([this](QDialog *d) { return respondeQuadra(d); });
}

OperacoesEstacao::~OperacoesEstacao()
{
    dialogos::instalaExecutorModal({});
}

// `limite` must be at least 1, as the distribution needs a non-empty range.
int OperacoesEstacao::sorteia(int limite)
{
    return std::uniform_int_distribution<int>(0, limite - 1)(aleatorio_);
}

bool OperacoesEstacao::escolheLocalInicial()
{
    const QList<PainelClicavel *> locais = paineis(quadro_, QStringLiteral("Painel_Evento_"));
    if (locais.isEmpty() || membros_.isEmpty())
        return false;
    // Spreads the stations over the locations, wrapping round: with 3 locations, station 5 takes
    // index 4 % 3 = 1, the second.
    quadro_.SelecionaLocal(locais[(estacao_ - 1) % locais.size()]);
    return true;
}

QString OperacoesEstacao::executaUma()
{
    static const Peso pesos[] = {
        {"add", 30, &OperacoesEstacao::inclui},   {"draw", 5, &OperacoesEstacao::sorteio},
        {"entry", 22, &OperacoesEstacao::entrada}, {"exit", 18, &OperacoesEstacao::saida},
        {"remove", 10, &OperacoesEstacao::remove}, {"location", 15, &OperacoesEstacao::trocaLocal},
    };
    // A draw of 37 passes "add" (37 - 30 = 7) and "draw" (7 - 5 = 2), then stops at "entry"
    // because 2 < 22.
    int r = sorteia(100);
    const Peso *escolhida = &pesos[0];
    for (const Peso &p : pesos) {
        escolhida = &p;
        if (r < p.peso)
            break;
        r -= p.peso;
    }
    // Counted before it runs, so an operation that fails with an exception is included.
    ++porTipo_[QString::fromLatin1(escolhida->nome)];
    QElapsedTimer relogio;
    relogio.start();
    pensadoNs_ = 0;
    try {
        (this->*escolhida->operacao)();
    } catch (const std::exception &erro) {
        ++errosNaoTratados_;
        aplicacao::mostraErro(erro);
    }
    // 350 ms on the clock with 120 ms of thinking gives 230. Time spent showing an error counts as
    // well.
    ultimaDuracao_ = static_cast<double>(relogio.nsecsElapsed() - pensadoNs_) / 1e6;
    return QString::fromLatin1(escolhida->nome);
}

void OperacoesEstacao::inclui()
{
    // The station number as prefix keeps team names apart between stations: the third team of
    // station 2 is "2-3".
    const QString equipe = QStringLiteral("%1-%2").arg(estacao_).arg(++equipes_);
    const int tamanho = 1 + sorteia(2);
    const QString categoria = tamanho == 2 ? QStringLiteral("DUPLA") : QStringLiteral("Individual");
    for (int i = 0; i < tamanho && !aplicacao::terminoSolicitado(); ++i) {
        // Members are drawn with no check for earlier picks, so one already waiting, or the same
        // one twice in a team, can come up.
        const int cota = membros_[sorteia(static_cast<int>(membros_.size()))];
        quadro_.Inclui_Nome(true, cota, nomes_.value(cota), equipe, categoria, -1, &quadro_);
    }
}

void OperacoesEstacao::sorteio()
{
    quadro_.RealizaSorteio1Click();
}

void OperacoesEstacao::entrada()
{
    quadro_.RealizaEntradaClick();
}

void OperacoesEstacao::saida()
{
    quadro_.RegistraSadadeQuadra1Click();
}

void OperacoesEstacao::remove()
{
    // The pointers are used only before the think time, since events processed during it could
    // replace the cards.
    const QList<PainelClicavel *> cartoes = paineis(quadro_, QStringLiteral("painel_familia_"));
    if (cartoes.isEmpty())
        return;
    const int marcar = 1 + sorteia(2);
    for (int i = 0; i < marcar; ++i)
        cartoes[sorteia(static_cast<int>(cartoes.size()))]->DefineCor(cores::clYellow);
    // Marking takes the operator a moment, during which other stations go on.
    pensa();
    quadro_.RemoveInscricoesSelecionadas();
}

void OperacoesEstacao::trocaLocal()
{
    const QList<PainelClicavel *> locais = paineis(quadro_, QStringLiteral("Painel_Evento_"));
    // Mostly the location already chosen, read again; now and then another one.
    PainelClicavel *local = nullptr;
    for (PainelClicavel *p : locais)
        if (p->Tag == quadro_.evento_selecionado)
            local = p;
    // One time in three any location is drawn, the current one included; with 4 locations the
    // station really moves about one time in four.
    if (!local || sorteia(3) == 0)
        local = locais[sorteia(static_cast<int>(locais.size()))];
    quadro_.SelecionaLocal(local);
}

void OperacoesEstacao::pensa()
{
    QElapsedTimer relogio;
    relogio.start();
    QEventLoop pensando;
    QTimer::singleShot(sorteia(201), &pensando, &QEventLoop::quit);
    pensando.exec();
    // The measured time is added, not the one drawn, because event handlers can hold the loop
    // beyond the timer. It accumulates, as one operation may pause more than once.
    pensadoNs_ += relogio.nsecsElapsed();
}

// The cast is unchecked: while this object exists, every modal dialog handed to it must be a
// TFrmSelecionaCOMBO.
int OperacoesEstacao::respondeQuadra(QDialog *dialogo)
{
    auto *f = static_cast<TFrmSelecionaCOMBO *>(dialogo);
    pensa();
    if (f->cbItem->Codigos.isEmpty()) {
        ++semQuadra_;
        f->BitBtn2->click();
    } else {
        f->cbItem->Posiciona(f->cbItem->Codigos[sorteia(static_cast<int>(f->cbItem->Codigos.size()))]);
        f->BitBtn1->click();
    }
    return f->result();
}
