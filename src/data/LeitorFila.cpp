// Reading a location's waiting queue, its courts and their thumbnails into plain values.

#include "data/LeitorFila.h"

#include "common/FotoCompacta.h"
#include "common/JpegCodec.h"
#include "data/FotoArmazenada.h"
#include "data/FotosPessoa.h"
#include "data/HistoricoFila.h"
#include "data/ReservaConsulta.h"
#include "data/UDM.h"

#include <QSet>

namespace leitorFila {

QString SqlFila()
{
    return QStringLiteral("select Matricula, Nome, Data, Codigo, equipe, categoria  from cadastrados where evento = ? "
                          "AND pago = 'F' ORDER by sorteio, codigo ");
}

QString SqlContaQuadras()
{
    return QStringLiteral("select count(*) from SRACOMODACAO a  where a.local = ? and (a.lotacao is null or a.lotacao > 0) ");
}

namespace {

QString quadras(const QString &local, const QString &filtro)
{
    QString s = QStringLiteral("select * from (  SELECT a.CODIGO, coalesce(a.DESCRICAO, 'Quadra: ' || a.NUMERO) descricao,  "
                               "(select first 1 modificacao from SRRESERVAS r where r.\"DATA\" = CURRENT_DATE   and "
                               "r.CODACOMODACAO = a.CODIGO and r.TIPORESERVA = 1) ocupacao  FROM SRACOMODACAO a  where a.local = ") +
                local + QStringLiteral(" and (a.lotacao is null or a.lotacao > 0) ") + QStringLiteral(" ) ");
    if (filtro == QLatin1String("Livres"))
        s += QStringLiteral(" where ocupacao is null ");
    else if (filtro == QLatin1String("Ocupados"))
        s += QStringLiteral(" where ocupacao is not null ");
    return s + QStringLiteral(" order by ocupacao");
}

} // namespace

QString SqlQuadras(const QString &filtro)
{
    return quadras(QStringLiteral("?"), filtro);
}

QString SqlDescricaoLocal()
{
    return QStringLiteral("select DESCRICAO from EVENTOS where CODIGO = ?");
}

QString SqlMiniaturas()
{
    // One text whatever the queue's length: prepared once, it serves every load, where a
    // list of the members' numbers spelled out would be a new statement to prepare each time.
    QStringList marcadores;
    for (int i = 0; i < kMiniaturasPorLote; ++i)
        marcadores.append(QStringLiteral("?"));
    return QStringLiteral("select codigo, coalesce(imagem_mini, imagem)  , iif(imagem_mini is null, tipoimg, tipoimg_mini) "
                          " from fotos where codigo in (") +
           marcadores.join(QLatin1Char(',')) +
           QStringLiteral(") and coalesce(tipo,0) = 0 and coalesce(codigodependente, 0) = 0 and imagem is not null ");
}

QList<EntradaDaFila> LeEntradas(TFDQueryLegado &consulta, int evento)
{
    consulta.Close();
    consulta.setCommandtext(SqlFila());
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    const int cMatricula = consulta.Result().columnIndex(QStringLiteral("Matricula"));
    const int cNome = consulta.Result().columnIndex(QStringLiteral("Nome"));
    const int cData = consulta.Result().columnIndex(QStringLiteral("Data"));
    const int cCodigo = consulta.Result().columnIndex(QStringLiteral("Codigo"));
    const int cEquipe = consulta.Result().columnIndex(QStringLiteral("equipe"));
    const int cCategoria = consulta.Result().columnIndex(QStringLiteral("categoria"));
    QList<EntradaDaFila> entradas;
    entradas.reserve(consulta.RecordCount());
    QString equipeAnterior;
    for (; !consulta.Eof(); consulta.Next()) {
        EntradaDaFila e;
        e.matricula = consulta.Fields(cMatricula).AsInteger();
        e.nome = consulta.Fields(cNome).AsString();
        e.data = consulta.Fields(cData).AsDate();
        e.codigo = consulta.Fields(cCodigo).AsInteger();
        e.equipe = consulta.Fields(cEquipe).AsString();
        e.categoria = consulta.Fields(cCategoria).AsString();
        e.iniciaEquipe = e.equipe != equipeAnterior;
        equipeAnterior = e.equipe;
        entradas.append(std::move(e));
    }
    consulta.Close();
    return entradas;
}

void LeQuadras(TDM &dm, TFDQueryLegado &consulta, int evento, FilaDoLocal &fila)
{
    consulta.Close();
    consulta.setCommandtext(SqlContaQuadras());
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    fila.quantidadeQuadras = consulta.IsEmpty() ? 0 : consulta.Fields(0).AsInteger();
    consulta.Close();
    consulta.setCommandtext(SqlQuadras(QString()));
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    fila.quadras.clear();
    for (; !consulta.Eof(); consulta.Next()) {
        SituacaoQuadra q;
        q.codigo = consulta.Fields(0).AsInteger();
        q.descricao = consulta.Fields(1).AsString();
        const TField ocupacao = consulta.Fields(2);
        q.ocupada = !ocupacao.IsNull();
        if (q.ocupada)
            q.ocupacao = ocupacao.AsDateTime();
        fila.quadras.append(q);
    }
    consulta.Close();
    const QHash<int, JogoEmQuadra> jogos = historicoFila::LeJogosEmQuadra(dm, consulta, evento);
    for (SituacaoQuadra &q : fila.quadras) {
        const auto jogo = jogos.constFind(q.codigo);
        if (!q.ocupada || jogo == jogos.cend())
            continue;
        q.categoria = jogo->categoria;
        q.limiteMinutos = jogo->limiteMinutos;
        q.nomes = jogo->nomes;
    }
}

QString LeDescricaoLocal(TDM &dm, int evento)
{
    // A query of its own: the public display reads from timers and database events, which
    // may run while an operation of the board holds the shared ones.
    TFDQueryLegado consulta(&dm.SQLConnection1.Conexao());
    consulta.setCommandtext(SqlDescricaoLocal());
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    const QString descricao = consulta.IsEmpty() ? QString() : consulta.Fields(0).AsString();
    consulta.Close();
    return descricao;
}

FilaDoLocal Le(TDM &dm, int evento)
{
    FilaDoLocal fila;
    fila.evento = evento;
    {
        ReservaConsulta q(dm.q);
        fila.entradas = LeEntradas(*q, evento);
    }
    ReservaConsulta quni(dm.quni);
    LeQuadras(dm, *quni, evento, fila);
    return fila;
}

bool GuardaComprimida(QSize imagem, qsizetype bytes, QSize tamanho)
{
    // Small enough that keeping it costs less than its pixels, and that decoding it when the
    // card comes into view costs little.
    constexpr qsizetype kMaximoBytes = 24 * 1024;
    return imagem.isValid() && bytes <= kMaximoBytes &&
           qint64(imagem.width()) * imagem.height() <= 4 * qint64(tamanho.width()) * tamanho.height();
}

QHash<int, MiniaturaCartao> LeMiniaturas(TDM &dm, const QList<int> &matriculas, QSize tamanho)
{
    QHash<int, MiniaturaCartao> miniaturas;
    if (!dm.ExisteIMG() || matriculas.isEmpty())
        return miniaturas;
    QList<int> distintas;
    QSet<int> vistas;
    for (int m : matriculas)
        if (!vistas.contains(m)) {
            vistas.insert(m);
            distintas.append(m);
        }
    dm.SQLConnIMG.Open();
    // The display reads from timers and database events, which may come while the board's
    // load waits for the server: the one that comes second gets a query of its own.
    ReservaConsulta consulta(dm.miniaturasFila);
    consulta->setCommandtext(SqlMiniaturas());
    for (int inicio = 0; inicio < distintas.size(); inicio += kMiniaturasPorLote) {
        for (int i = 0; i < kMiniaturasPorLote; ++i)
            consulta->Params(i).AsInteger(distintas.at(std::min(inicio + i, int(distintas.size()) - 1)));
        // Each photo is decoded as its row arrives and its bytes let go: the result of a long
        // queue never sits in memory whole.
        consulta->Percorre([&](const TFDQueryLegado &linha) {
            const int codigo = linha.Fields(0).AsInteger();
            // A member with several stored photos shows one of them, as a single fetch would.
            if (miniaturas.contains(codigo) || linha.Fields(1).IsNull())
                return;
            const QByteArray bytes = BytesJpeg(FotoArmazenada{linha.Fields(1).AsBytes(), linha.Fields(2).AsString().toLower()});
            if (bytes.isEmpty())
                return;
            MiniaturaCartao m;
            if (GuardaComprimida(jpeg::imageSize(bytes), bytes.size(), tamanho))
                m.jpeg = bytes;
            else if ((m.imagem = CompactaFoto(jpeg::decode(bytes, tamanho))).isNull())
                return;
            miniaturas.insert(codigo, m);
        });
    }
    return miniaturas;
}

} // namespace leitorFila
