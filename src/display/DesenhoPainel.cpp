// The public display's drawing: the location's band, the court tiles and the team cards,
// laid out for the window's size from the last read.

#include "display/UPainelPublico.h"

#include "common/Aleatorio.h"
#include "components/FotoCartao.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

const QString kAguardando = QStringLiteral("Aguardando o banco de dados...");
const QString kProximo = QStringLiteral("PRÓXIMO");
const QString kLivre = QStringLiteral("LIVRE");

// Light text on dark fields, for a screen seen from across the court.
const QColor kFundo(16, 24, 48);
const QColor kFaixa(6, 12, 28);
const QColor kLivreCor(27, 110, 50);
const QColor kOcupadaCor(22, 70, 150);
const QColor kExcedidaCor(190, 20, 20);
const QColor kCartaoCor(38, 52, 92);
const QColor kProximoCor(255, 210, 0);
const QColor kProximoTexto(20, 20, 20);
const QColor kSemFotoCor(70, 82, 118);
const QColor kTexto(255, 255, 255);

// Designed for a 1080-line screen; everything scales with the window's height.
constexpr double kAlturaDesenho = 1080.0;
// A team's card is never narrower than this (design pixels): the rest of the queue waits
// off screen.
constexpr double kLarguraMinimaEquipe = 340.0;
// The most courts in one row. montaQuadras derives the number of rows from it and then evens out
// the columns, so a row can hold fewer.
constexpr int kQuadrasPorLinha = 5;
// A minimum of lines reserved for names, not a limit: a team or court with more names gets more
// and smaller lines, and one with fewer keeps the text size of a full one.
constexpr int kMembrosPorCartao = 4;

void pinta(QWidget *w, const QColor &fundo, const QColor &texto = kTexto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
    // A child widget does not paint its Window colour by itself; without this the field would show
    // whatever lies behind it.
    w->setAutoFillBackground(true);
}

// Makes a label owned by `pai`, so it goes when the parent is deleted. The caller still has to
// give it a geometry, and must do so before any fitting that reads the label's width or height.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto, int pixels, bool negrito, const QColor &cor,
               Qt::Alignment alinhamento)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Qt refuses a pixel size of zero or less, which a very small window would otherwise produce
    // here.
    f.setPixelSize(std::max(6, pixels));
    f.setBold(negrito);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    l->setAlignment(alinhamento);
    return l;
}

// The text cut to `largura` pixels in the label's font.
QString corta(const QLabel *l, const QString &texto, int largura)
{
    return QFontMetrics(l->font()).elidedText(texto, Qt::ElideRight, std::max(0, largura));
}

// Shrinks the label's font (down to `menor` of its size) until the widest of `textos` fits
// `largura` pixels; what still does not fit is cut when shown.
void encolheAte(QLabel *l, const QStringList &textos, int largura, double menor)
{
    QFont f = l->font();
    // The floor is a share of the size the label has now, so a second call on the same label
    // starts from the shrunk font and can go lower still. With 50 px and 0.6 the sizes tried are
    // 50, 45, 40, 36, 32 and 30.
    const int minimo = std::max(6, int(f.pixelSize() * menor));
    auto maisLargo = [&] {
        const QFontMetrics m(f);
        int w = 0;
        for (const QString &t : textos)
            w = std::max(w, m.horizontalAdvance(t));
        return w;
    };
    while (f.pixelSize() > minimo && maisLargo() > largura)
        f.setPixelSize(std::max(minimo, f.pixelSize() * 9 / 10));
    l->setFont(f);
}

// Shrinks a word-wrapped label's font until its whole text, wrapped to the label's width,
// fits its height: a name of three lines keeps its accents above and its descenders below
// instead of being cut at the label's edges.
void encolheParaCaber(QLabel *l)
{
    // Reads the label's text, width and height, so all three must be set before the call.
    QFont f = l->font();
    auto altura = [&] {
        // The very tall rectangle leaves the height unbounded, so the result is what the wrapped
        // text needs and not what the label offers.
        return QFontMetrics(f).boundingRect(QRect(0, 0, l->width(), 1 << 20), Qt::TextWordWrap, l->text()).height();
    };
    // Only the height is tested. Wrapping happens between words, so a single word wider than the
    // label does not make the font shrink.
    while (f.pixelSize() > 6 && altura() > l->height())
        f.setPixelSize(std::max(6, f.pixelSize() * 9 / 10));
    l->setFont(f);
}

} // namespace

// How many team cards fit side by side in the window. The margin of 24 and the gap of 20 are the
// ones monta and montaFila lay out with; change them together or the cards will no longer match
// this count.
int TFrmPainelPublico::colunasDaFila() const
{
    const double u = height() / kAlturaDesenho;
    // Design pixels to screen pixels, at least 1 so that no size or divisor becomes zero in a tiny
    // window.
    auto px = [u](double v) { return std::max(1, int(std::lround(v * u))); };
    const int largura = width() - 2 * px(24);
    // n cards need n widths and n - 1 gaps, so one gap is added to the space before dividing by a
    // card plus its gap. At 1920x1080: (1872 + 20) / (340 + 20) gives 5 columns. A window too
    // narrow for one card still gets one.
    return std::max(1, (largura + px(20)) / (px(kLarguraMinimaEquipe) + px(20)));
}

// Refreshes the clock, court times and waits on the labels monta has already built, without
// creating or moving any widget; everything is worked out from the last read and the present
// moment.
void TFrmPainelPublico::mostraTempos()
{
    const QDateTime agora = relogio::agora();
    if (hora_)
        hora_->setText(agora.toString(QStringLiteral("HH:mm")));
    for (const SituacaoQuadra &q : leitura_.fila.quadras) {
        // Free courts have no entry here, as montaQuadras registers the time labels of occupied
        // ones alone.
        const auto r = rotulosTempo_.constFind(q.codigo);
        if (r == rotulosTempo_.cend())
            continue;
        const painelPublico::TempoNaQuadra tempo = painelPublico::TempoDaQuadra(q, agora);
        r->jogando->setText(tempo.jogando);
        r->restante->setText(tempo.restante);
        r->quadro->setProperty("excedido", tempo.excedido);
        // Painted on each call, so a tile turns red once its limit has passed without waiting for
        // another read.
        pinta(r->quadro, tempo.excedido ? kExcedidaCor : kOcupadaCor);
    }
    // The waits move on with the clock as the court times do, from the same read.
    if (!rotulosEspera_.isEmpty()) {
        const QList<estimativaEspera::EsperaDaEquipe> esperas =
            estimativaEspera::Estima(leitura_.fila.quadras, leitura_.fila.entradas, leitura_.duracoes, agora);
        // Label and estimate are paired by position, so the estimates must come in the same team
        // order as EquipesDaFila gives the cards. There may be more teams than cards, hence the
        // two bounds.
        for (qsizetype i = 0; i < rotulosEspera_.size() && i < esperas.size(); ++i) {
            // As large as the place's line allows for this text: "agora" need not be as small
            // as the longest wait would have to be.
            QLabel *espera = rotulosEspera_[i];
            const QString texto = estimativaEspera::Texto(esperas[i]);
            QFont f = espera->font();
            // Back to the full size montaFila stored in the property. Without this encolheAte
            // would start from the previous shrunk size, and the text could get smaller from call
            // to call but never larger again.
            f.setPixelSize(espera->property("pixels").toInt());
            espera->setFont(f);
            encolheAte(espera, {texto}, espera->width(), 0.4);
            espera->setText(texto);
        }
    }
}

// Rebuilds the whole screen from the last read and the window's present size instead of adjusting
// what is there, so it serves a new read and a new size alike.
void TFrmPainelPublico::monta()
{
    pinta(this, kFundo);
    // This destroys every label inside the old contents. The containers and the pointer below
    // still refer to them and must be emptied before mostraTempos runs again.
    delete conteudo_;
    rotulosTempo_.clear();
    rotulosEspera_.clear();
    hora_ = nullptr;
    equipesMostradas_ = 0;
    conteudo_ = new QWidget(this);
    conteudo_->setObjectName(QStringLiteral("conteudo"));
    // Nothing on it answers the mouse: clicks reach the window, which ignores them.
    conteudo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    conteudo_->setGeometry(rect());

    const double u = height() / kAlturaDesenho;
    auto px = [u](double v) { return std::max(1, int(std::lround(v * u))); };
    const int W = width(), H = height();
    const int margem = px(24);

    auto *faixa = new QWidget(conteudo_);
    faixa->setObjectName(QStringLiteral("faixa"));
    const int alturaFaixa = px(100);
    faixa->setGeometry(0, 0, W, alturaFaixa);
    pinta(faixa, kFaixa);
    hora_ = rotulo(faixa, QStringLiteral("lblHora"), relogio::agora().toString(QStringLiteral("HH:mm")), px(60), true, kTexto,
                   Qt::AlignRight | Qt::AlignVCenter);
    const int larguraHora = px(220);
    hora_->setGeometry(W - margem - larguraHora, 0, larguraHora, alturaFaixa);
    QLabel *local = rotulo(faixa, QStringLiteral("lblLocal"), QString(), px(60), true, kTexto, Qt::AlignLeft | Qt::AlignVCenter);
    // Three margins: left of the name, between name and clock, and right of the clock. At 1920
    // wide the name ends at 1652 and the clock begins at 1676.
    local->setGeometry(margem, 0, W - 3 * margem - larguraHora, alturaFaixa);
    local->setText(corta(local, leitura_.descricao, local->width()));

    const int topo = alturaFaixa + margem;
    // With no queue to draw, the band stays and one label fills the rest: the waiting message, or
    // nothing when no read has been made yet. The call's banner is still rebuilt before leaving,
    // as on the full path.
    if (aguardando_ || !lido_) {
        QLabel *espera = rotulo(conteudo_, QStringLiteral("lblAguardando"), aguardando_ ? kAguardando : QString(), px(72), true,
                                kProximoCor, Qt::AlignCenter);
        espera->setWordWrap(true);
        espera->setGeometry(margem, topo, W - 2 * margem, H - topo - margem);
        conteudo_->show();
        montaFaixaChamada();
        return;
    }
    // The two margins are the one between courts and queue and the one at the foot. On a 1080-line
    // screen livre is 908, the courts take 408 and the queue gets 500; with no courts the queue
    // takes all 932.
    const int livre = H - topo - 2 * margem;
    const int alturaQuadras = leitura_.fila.quadras.isEmpty() ? 0 : livre * 9 / 20;
    // montaQuadras divides by its number of rows, so it must not be called with an empty list of
    // courts.
    if (alturaQuadras > 0) {
        QWidget *quadras = montaQuadras(conteudo_, QSize(W - 2 * margem, alturaQuadras));
        quadras->move(margem, topo);
    }
    const int topoFila = alturaQuadras > 0 ? topo + alturaQuadras + margem : topo;
    QWidget *fila = montaFila(conteudo_, QSize(W - 2 * margem, H - topoFila - margem));
    fila->move(margem, topoFila);
    // Has to follow both builders, which create the time and wait labels empty and register them;
    // running before show() means they never appear blank.
    mostraTempos();
    conteudo_->show();
    // A call on screen stays above the new contents.
    montaFaixaChamada();
}

// Brings the banner in line with chamando_: the old one is always removed, and a new one is made
// from chamadaAtual_ only while a call is on. mostraProximaChamada relies on this both to show a
// call and to clear the last one.
void TFrmPainelPublico::montaFaixaChamada()
{
    delete faixaChamada_;
    faixaChamada_ = nullptr;
    if (!chamando_)
        return;
    const double u = height() / kAlturaDesenho;
    auto px = [u](double v) { return std::max(1, int(std::lround(v * u))); };
    const int W = width(), H = height();
    const int margem = px(40);
    // A child of the window and not of conteudo_, so deleting the contents leaves it alone.
    faixaChamada_ = new QWidget(this);
    faixaChamada_->setObjectName(QStringLiteral("faixaChamada"));
    faixaChamada_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int altura = H * 11 / 20;
    faixaChamada_->setGeometry(0, (H - altura) / 2, W, altura);
    pinta(faixaChamada_, kProximoCor, kProximoTexto);
    const int alturaQuadra = altura * 2 / 5;
    QLabel *quadra = rotulo(faixaChamada_, QStringLiteral("lblChamadaQuadra"), chamadaAtual_.nomeQuadra, alturaQuadra * 3 / 4, true,
                            kProximoTexto, Qt::AlignCenter);
    quadra->setGeometry(margem, px(10), W - 2 * margem, alturaQuadra);
    encolheAte(quadra, {chamadaAtual_.nomeQuadra}, quadra->width(), 0.4);
    quadra->setText(corta(quadra, chamadaAtual_.nomeQuadra, quadra->width()));
    // The names two to a line, in the display's large type, shrunk until they all fit.
    QStringList linhas;
    // Five names give lines of two, two and one; mid() simply returns the shorter tail.
    for (qsizetype i = 0; i < chamadaAtual_.nomes.size(); i += 2)
        linhas << chamadaAtual_.nomes.mid(i, 2).join(QStringLiteral("   ·   "));
    const int topoNomes = px(10) + alturaQuadra;
    QLabel *nomes = rotulo(faixaChamada_, QStringLiteral("lblChamadaNomes"), linhas.join(QLatin1Char('\n')), px(80), true, kProximoTexto,
                           Qt::AlignCenter);
    nomes->setWordWrap(true);
    nomes->setGeometry(margem, topoNomes, W - 2 * margem, altura - topoNomes - px(20));
    // Height first, then width: the second step keeps each pair of names on its own line where it
    // can, and as it only shrinks the font it cannot undo the fit in height.
    encolheParaCaber(nomes);
    encolheAte(nomes, linhas, nomes->width(), 0.3);
    faixaChamada_->show();
    // monta creates its contents after an earlier banner, and a newer sibling lies on top, so the
    // banner has to be lifted above it.
    faixaChamada_->raise();
}

// Builds one tile per court in a box the caller positions. Needs at least one court. Occupied
// tiles get their time labels registered in rotulosTempo_, with texts left for mostraTempos.
QWidget *TFrmPainelPublico::montaQuadras(QWidget *pai, QSize area)
{
    auto *caixa = new QWidget(pai);
    caixa->setObjectName(QStringLiteral("quadras"));
    caixa->resize(area);
    // In the order of their codes, not free ones first as the reader lists them: a court keeps
    // its place on the screen when it is taken or released.
    QList<SituacaoQuadra> quadras = leitura_.fila.quadras;
    std::stable_sort(quadras.begin(), quadras.end(),
                     [](const SituacaoQuadra &a, const SituacaoQuadra &b) { return a.codigo < b.codigo; });
    const int n = static_cast<int>(quadras.size());
    const int linhas = (n + kQuadrasPorLinha - 1) / kQuadrasPorLinha;
    // Both divisions round up, which spreads the courts evenly: 6 courts make two rows of 3 rather
    // than 5 and 1, and 7 make rows of 4 and 3.
    const int colunas = (n + linhas - 1) / linhas;
    const int espaco = std::max(1, height() * 16 / int(kAlturaDesenho));
    const int w = (area.width() - (colunas - 1) * espaco) / colunas;
    const int h = (area.height() - (linhas - 1) * espaco) / linhas;
    const int folga = std::max(2, h / 25);
    for (int i = 0; i < n; ++i) {
        const SituacaoQuadra &q = quadras[i];
        const QString sufixo = QString::number(q.codigo);
        auto *quadro = new QWidget(caixa);
        quadro->setObjectName(QStringLiteral("quadra_") + sufixo);
        quadro->setGeometry((i % colunas) * (w + espaco), (i / colunas) * (h + espaco), w, h);
        quadro->setProperty("ocupada", q.ocupada);
        quadro->setProperty("excedido", false);
        pinta(quadro, q.ocupada ? kOcupadaCor : kLivreCor);
        const int larguraTexto = w - 2 * folga;

        const int alturaDescricao = h * 18 / 100;
        QLabel *descricao = rotulo(quadro, QStringLiteral("descricao_") + sufixo, QString(), alturaDescricao * 3 / 4, true, kTexto,
                                   Qt::AlignLeft | Qt::AlignVCenter);
        descricao->setGeometry(folga, folga, larguraTexto, alturaDescricao);
        encolheAte(descricao, {q.descricao}, larguraTexto, 0.6);
        descricao->setText(corta(descricao, q.descricao, larguraTexto));
        const int topo = folga + alturaDescricao;

        if (!q.ocupada) {
            QLabel *livre = rotulo(quadro, QStringLiteral("situacao_") + sufixo, kLivre, h * 22 / 100, true, kTexto, Qt::AlignCenter);
            livre->setGeometry(folga, topo, larguraTexto, h - topo - folga);
            continue;
        }
        // Two time lines at the foot; the names fill what is left between.
        const int alturaTempo = h * 13 / 100;
        const int pe = h - folga - 2 * alturaTempo;
        const int alturaNomes = pe - topo;
        const int linhasNomes = std::max<int>(kMembrosPorCartao, static_cast<int>(q.nomes.size()));
        // The font takes 10/13 of a line's height, leaving room for line spacing, and at most 9%
        // of the tile. In a tile 408 high the names have 197: four lines would allow 37 and are
        // capped at 36, while six names get 25.
        QLabel *nomes = rotulo(quadro, QStringLiteral("nomes_") + sufixo, QString(),
                               std::min(alturaNomes * 10 / (linhasNomes * 13), h * 9 / 100), false, kTexto,
                               Qt::AlignLeft | Qt::AlignVCenter);
        nomes->setGeometry(folga, topo, larguraTexto, alturaNomes);
        encolheAte(nomes, q.nomes, larguraTexto, 0.75);
        QStringList cortados;
        // encolheAte stops at 75% of the size, so a long name may still be too wide; each is cut
        // on its own and keeps its single line.
        for (const QString &nome : q.nomes)
            cortados << corta(nomes, nome, larguraTexto);
        nomes->setText(cortados.join(QLatin1Char('\n')));

        RotulosTempo r;
        r.quadro = quadro;
        r.jogando = rotulo(quadro, QStringLiteral("jogando_") + sufixo, QString(), alturaTempo * 3 / 4, true, kTexto,
                           Qt::AlignLeft | Qt::AlignVCenter);
        r.jogando->setGeometry(folga, pe, larguraTexto, alturaTempo);
        r.restante = rotulo(quadro, QStringLiteral("restante_") + sufixo, QString(), alturaTempo * 3 / 4, true, kTexto,
                            Qt::AlignLeft | Qt::AlignVCenter);
        r.restante->setGeometry(folga, pe + alturaTempo, larguraTexto, alturaTempo);
        rotulosTempo_.insert(q.codigo, r);
    }
    return caixa;
}

// Builds the cards of the first teams that fit, in queue order, and registers their wait labels
// for mostraTempos.
QWidget *TFrmPainelPublico::montaFila(QWidget *pai, QSize area)
{
    auto *caixa = new QWidget(pai);
    caixa->setObjectName(QStringLiteral("fila"));
    caixa->resize(area);
    const double u = height() / kAlturaDesenho;
    auto px = [u](double v) { return std::max(1, int(std::lround(v * u))); };
    const QList<painelPublico::EquipeNaFila> equipes = painelPublico::EquipesDaFila(leitura_.fila.entradas);
    const int espaco = px(20);
    const int colunas = colunasDaFila();
    const int w = (area.width() - (colunas - 1) * espaco) / colunas;
    const int h = area.height();
    const int folga = px(14);
    // Teams beyond the columns get no card. With fewer teams than columns the cards keep the
    // column width and the space on the right stays empty.
    equipesMostradas_ = std::min(colunas, static_cast<int>(equipes.size()));
    for (int i = 0; i < equipesMostradas_; ++i) {
        const painelPublico::EquipeNaFila &equipe = equipes[i];
        const bool proxima = i == 0;
        const QColor corTexto = proxima ? kProximoTexto : kTexto;
        auto *cartao = new QWidget(caixa);
        cartao->setObjectName(QStringLiteral("equipe_") + QString::number(i + 1));
        cartao->setGeometry(i * (w + espaco), 0, w, h);
        cartao->setProperty("proxima", proxima);
        pinta(cartao, proxima ? kProximoCor : kCartaoCor, corTexto);

        // The place in the queue, and the kind of game on a line of its own below.
        const int alturaPosicao = px(66), alturaCategoria = px(38);
        const int alturaCabecalho = alturaPosicao + alturaCategoria;
        const QString textoPosicao = proxima ? kProximo : QString::number(i + 1) + QStringLiteral("º");
        QLabel *posicao = rotulo(cartao, QStringLiteral("posicao_") + QString::number(i + 1), textoPosicao, px(50), true,
                                 corTexto, Qt::AlignLeft | Qt::AlignBottom);
        posicao->setGeometry(folga, 0, w - 2 * folga, alturaPosicao);
        encolheAte(posicao, {textoPosicao}, posicao->width(), 0.6);
        // The kind on the left of its line, the estimated wait on the right (its text comes
        // with the times).
        QLabel *categoria = rotulo(cartao, QStringLiteral("categoria_") + QString::number(i + 1), QString(), px(28), false,
                                   corTexto, Qt::AlignLeft | Qt::AlignVCenter);
        // The kind takes its text's width plus a small gap, up to 55% of the line, so the wait
        // keeps the remainder. In a card 358 wide the line is 330 and the kind gets at most 181.
        const int larguraCategoria =
            std::min((w - 2 * folga) * 11 / 20, QFontMetrics(categoria->font()).horizontalAdvance(equipe.categoria) + px(16));
        categoria->setGeometry(folga, alturaPosicao, larguraCategoria, alturaCategoria);
        categoria->setText(corta(categoria, equipe.categoria, categoria->width()));
        QLabel *espera = rotulo(cartao, QStringLiteral("espera_") + QString::number(i + 1), QString(), px(32), true, corTexto,
                                Qt::AlignRight | Qt::AlignVCenter);
        espera->setGeometry(folga + larguraCategoria, alturaPosicao, std::max(1, w - 2 * folga - larguraCategoria), alturaCategoria);
        // The starting size mostraTempos returns to before fitting each new text.
        espera->setProperty("pixels", espera->font().pixelSize());
        // Appended in card order: the label's index is its team's place in the queue, which
        // mostraTempos depends on.
        rotulosEspera_.append(espera);

        const int linhas = std::max<int>(kMembrosPorCartao, static_cast<int>(equipe.membros.size()));
        const int topoMembros = alturaCabecalho + px(8);
        // The height left under the heading is shared among the lines. In a card 500 high, four
        // lines get 93 each, with a photo of 83 by 62; six members get 62 each, with a photo of 52
        // by 39.
        const int alturaLinha = (h - topoMembros - folga) / linhas;
        const int alturaFoto = std::max(1, alturaLinha - px(10));
        const int larguraFoto = alturaFoto * 3 / 4;
        for (int j = 0; j < equipe.membros.size(); ++j) {
            const EntradaDaFila &membro = equipe.membros[j];
            const QString sufixo = QString::number(membro.codigo);
            const int y = topoMembros + j * alturaLinha;
            auto *foto = new FotoCartao(cartao);
            foto->setObjectName(QStringLiteral("foto_") + sufixo);
            foto->setGeometry(folga, y, larguraFoto, alturaFoto);
            pinta(foto, kSemFotoCor);
            const auto achada = fotos_.constFind(PessoaDaEntrada(membro));
            // A member without a picture in fotos_ keeps the plain field painted above, so the
            // names stay aligned.
            if (achada != fotos_.cend())
                foto->DefineMiniatura(*achada);
            const int xNome = folga + larguraFoto + px(14);
            QLabel *nome = rotulo(cartao, QStringLiteral("nome_") + sufixo, membro.nome,
                                  std::min(px(34), alturaLinha * 28 / 100), true, corTexto, Qt::AlignLeft | Qt::AlignVCenter);
            nome->setWordWrap(true);
            nome->setGeometry(xNome, y, w - xNome - folga, alturaFoto);
            // Comes after the wrapping and the geometry because it measures the text against the
            // label's final width and height.
            encolheParaCaber(nome);
        }
    }
    return caixa;
}
