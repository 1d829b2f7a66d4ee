// The court grid's status row: the start time or "LIVRE", and, where the location limits the
// game's kind, the time played and the time left or over, highlighted once over. A timer
// redraws it from the last read as the clock moves; data changes come with the reloads.

#include "board/UFilaEventos.h"

#include "common/Aleatorio.h"
#include "common/ui/Cores.h"
#include "board/TextoQuadra.h"

#include <QFontMetrics>
#include <QHash>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

bool mesmaSituacao(const SituacaoQuadra &a, const SituacaoQuadra &b)
{
    return a.codigo == b.codigo && a.descricao == b.descricao && a.ocupada == b.ocupada && a.ocupacao == b.ocupacao &&
           a.categoria == b.categoria && a.limiteMinutos == b.limiteMinutos && a.nomes == b.nomes;
}

void destaca(QTableWidgetItem *item, bool excedido, QFont fonte)
{
    if (!excedido) {
        item->setData(Qt::BackgroundRole, QVariant());
        item->setData(Qt::ForegroundRole, QVariant());
        item->setData(Qt::FontRole, QVariant());
        return;
    }
    item->setBackground(cores::clRed);
    item->setForeground(cores::clWhite);
    fonte.setBold(true);
    item->setFont(fonte);
}

// The grid's frame as the board was designed, with its two one-line rows.
constexpr int kAlturaGrade = 88;
constexpr int kLinhasComLimite = 3;

} // namespace

void TFrmFilaEventos::montaTimerQuadras()
{
    TimerTempoQuadras = new QTimer(this);
    TimerTempoQuadras->setObjectName(QStringLiteral("TimerTempoQuadras"));
    TimerTempoQuadras->setInterval(IntervaloTempoQuadrasMs);
    connect(TimerTempoQuadras, &QTimer::timeout, this, &TFrmFilaEventos::AtualizaTemposQuadras);
}

bool TFrmFilaEventos::MostraAsQuadras(const FilaDoLocal &fila) const
{
    const int colunas = std::max(1, fila.quantidadeQuadras);
    if (sg1->columnCount() != colunas || quadrasMostradas_.size() != std::min<qsizetype>(fila.quadras.size(), colunas))
        return false;
    for (qsizetype c = 0; c < quadrasMostradas_.size(); ++c)
        if (!mesmaSituacao(quadrasMostradas_[c], fila.quadras[c]))
            return false;
    return true;
}

void TFrmFilaEventos::AtualizaTemposQuadras()
{
    const QDateTime agora = relogio::agora();
    bool comLimite = false;
    for (int c = 0; c < quadrasMostradas_.size() && c < sg1->columnCount(); ++c) {
        const TextoQuadra t = DescreveQuadra(quadrasMostradas_[c], agora);
        sg1->setItem(1, c, new QTableWidgetItem(t.texto));
        // A game past its time marks its whole column: the court's name and its times.
        for (int linha = 0; linha < 2; ++linha)
            if (QTableWidgetItem *item = sg1->item(linha, c))
                destaca(item, t.excedido, sg1->font());
        comLimite = comLimite || t.comLimite;
    }
    // The status row grows to the play-time lines only while a court shows them; otherwise
    // the grid keeps its designed size.
    const int alturaPadrao = sg1->verticalHeader()->defaultSectionSize();
    const int alturaStatus = comLimite ? std::max(alturaPadrao, kLinhasComLimite * sg1->fontMetrics().lineSpacing() + 8) : alturaPadrao;
    sg1->setRowHeight(0, alturaPadrao);
    sg1->setRowHeight(1, alturaStatus);
    GroupBox1->setFixedHeight(kAlturaGrade + alturaStatus - alturaPadrao);
    AtualizaEsperas();
}

void TFrmFilaEventos::AtualizaEsperas()
{
    const QList<estimativaEspera::EsperaDaEquipe> esperas =
        estimativaEspera::Estima(quadrasMostradas_, entradasMostradas_, duracoes_, relogio::agora());
    // The cards by entry, in one look over them: a search by name per entry would go over
    // every card for each, which a long queue feels.
    const QLatin1String prefixo("painel_familia_");
    QHash<int, PainelClicavel *> cartoes;
    for (QObject *filho : sb->widget()->children()) {
        auto *cartao = qobject_cast<PainelClicavel *>(filho);
        if (cartao && cartao->objectName().startsWith(prefixo))
            cartoes.insert(QStringView(cartao->objectName()).mid(prefixo.size()).toInt(), cartao);
    }
    for (const estimativaEspera::EsperaDaEquipe &espera : esperas) {
        const QString texto = estimativaEspera::Texto(espera);
        const QString dica = texto.isEmpty() ? QString() : QStringLiteral("Espera estimada: ") + texto;
        for (int codigo : espera.inscricoes)
            if (PainelClicavel *cartao = cartoes.value(codigo); cartao && cartao->toolTip() != dica)
                cartao->setToolTip(dica);
    }
}
