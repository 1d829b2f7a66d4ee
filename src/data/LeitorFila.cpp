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
#include <algorithm>

namespace leitorFila {

QString SqlFila(bool comDependente)
{
    if (comDependente)
        return QStringLiteral("select c.Matricula, c.Nome, c.Data, c.Codigo, c.equipe, c.categoria, h.DEPENDENTE  from cadastrados c "
                              "left join HISTORICO_FILA h on h.INSCRICAO = c.codigo where c.evento = ? "
                              "AND c.pago = 'F' ORDER by c.sorteio, c.codigo ");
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

QString SqlMiniaturas(bool comDependentes)
{
    // One text whatever the queue's length: prepared once, it serves every load, where a
    // list of the members' numbers spelled out would be a new statement to prepare each time.
    // The members' own photos and, only where asked, their dependants': a condition that
    // left the choice to a parameter would cost every read an evaluation plan for both.
    // A picture of up to kMiniaturaNaLinha bytes comes in its row (column 1); a larger one as
    // a blob (column 4). Over a network each blob costs an open, a read and a close, each a
    // round trip: a board reading new cards' thumbnails at every other station's entry would
    // spend more on those than on the rest of its reload.
    auto texto = [](const char *pessoas) {
        QStringList marcadores;
        for (int i = 0; i < kMiniaturasPorLote; ++i)
            marcadores.append(QStringLiteral("?"));
        const QString foto = QStringLiteral("coalesce(imagem_mini, imagem)");
        const QString cabe = QStringLiteral("octet_length(%1) <= %2").arg(foto).arg(kMiniaturaNaLinha);
        return QStringLiteral("select codigo, iif(%1, cast(%2 as varchar(%3) character set octets), null) "
                              " , iif(imagem_mini is null, tipoimg, tipoimg_mini) "
                              " , iif(coalesce(tipo,0) = 89, coalesce(codigodependente, 0), 0), iif(%1, null, %2) "
                              "from fotos where codigo in (")
                   .arg(cabe, foto)
                   .arg(kMiniaturaNaLinha) +
               marcadores.join(QLatin1Char(',')) + QStringLiteral(") and imagem is not null and ") + QLatin1String(pessoas);
    };
    static const QString soMembros = texto("coalesce(tipo,0) = 0 and coalesce(codigodependente, 0) = 0 ");
    static const QString comEles =
        texto("((coalesce(tipo,0) = 0 and coalesce(codigodependente, 0) = 0) or coalesce(tipo,0) = 89) ");
    return comDependentes ? comEles : soMembros;
}

QList<EntradaDaFila> LeEntradas(TFDQueryLegado &consulta, int evento, bool comDependente)
{
    consulta.Close();
    consulta.setCommandtext(SqlFila(comDependente));
    consulta.Params(0).AsInteger(evento);
    consulta.Open();
    const int cMatricula = consulta.Result().columnIndex(QStringLiteral("Matricula"));
    const int cNome = consulta.Result().columnIndex(QStringLiteral("Nome"));
    const int cData = consulta.Result().columnIndex(QStringLiteral("Data"));
    const int cCodigo = consulta.Result().columnIndex(QStringLiteral("Codigo"));
    const int cEquipe = consulta.Result().columnIndex(QStringLiteral("equipe"));
    const int cCategoria = consulta.Result().columnIndex(QStringLiteral("categoria"));
    const int cDependente = comDependente ? consulta.Result().columnIndex(QStringLiteral("DEPENDENTE")) : -1;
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
        if (cDependente >= 0 && !consulta.Fields(cDependente).IsNull())
            e.dependente = std::max(0, consulta.Fields(cDependente).AsInteger());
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
        fila.entradas = LeEntradas(*q, evento, dm.ExisteDependenteFila);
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

QHash<PessoaDaFoto, MiniaturaCartao> LeMiniaturas(TDM &dm, const QList<PessoaDaFoto> &pessoas, QSize tamanho)
{
    QHash<PessoaDaFoto, MiniaturaCartao> miniaturas;
    if (!dm.ExisteIMG() || pessoas.isEmpty())
        return miniaturas;
    QList<PessoaDaFoto> distintas;
    QSet<PessoaDaFoto> pedidas;
    for (const PessoaDaFoto &p : pessoas)
        if (!pedidas.contains(p)) {
            pedidas.insert(p);
            distintas.append(p);
        }
    // The member's photo is read also for a dependant, who shows it when she has none.
    QHash<PessoaDaFoto, MiniaturaCartao> lidas;
    dm.SQLConnIMG.Open();
    // The display reads from timers and database events, which may come while the board's
    // load waits for the server: the one that comes second gets a query of its own.
    ReservaConsulta consulta(dm.miniaturasFila);
    QList<int> matriculas;
    QSet<int> vistas, comDependente;
    for (const PessoaDaFoto &p : std::as_const(distintas)) {
        if (!vistas.contains(p.matricula)) {
            vistas.insert(p.matricula);
            matriculas.append(p.matricula);
        }
        if (p.dependente > 0)
            comDependente.insert(p.matricula);
    }
    for (int inicio = 0; inicio < matriculas.size(); inicio += kMiniaturasPorLote) {
        // A dependant's photo is asked for only where the batch holds one: it then reads its
        // members' dependants' photos too, and keeps those asked for. Each text stays prepared.
        bool dependentes = false;
        for (int i = 0; i < kMiniaturasPorLote; ++i)
            dependentes = dependentes || comDependente.contains(matriculas.at(std::min(inicio + i, int(matriculas.size()) - 1)));
        if (consulta->commandtext() != SqlMiniaturas(dependentes))
            consulta->setCommandtext(SqlMiniaturas(dependentes));
        for (int i = 0; i < kMiniaturasPorLote; ++i)
            consulta->Params(i).AsInteger(matriculas.at(std::min(inicio + i, int(matriculas.size()) - 1)));
        // Each photo is decoded as its row arrives and its bytes let go: the result of a long
        // queue never sits in memory whole.
        consulta->Percorre([&](const TFDQueryLegado &linha) {
            const PessoaDaFoto pessoa{linha.Fields(0).AsInteger(), linha.Fields(3).AsInteger()};
            // A member with several stored photos shows one of them, as a single fetch would.
            const int coluna = linha.Fields(1).IsNull() ? 4 : 1;
            if (lidas.contains(pessoa) || (pessoa.dependente > 0 && !pedidas.contains(pessoa)) || linha.Fields(coluna).IsNull())
                return;
            const QByteArray bytes = BytesJpeg(FotoArmazenada{linha.Fields(coluna).AsBytes(), linha.Fields(2).AsString().toLower()});
            if (bytes.isEmpty())
                return;
            MiniaturaCartao m;
            if (GuardaComprimida(jpeg::imageSize(bytes), bytes.size(), tamanho))
                m.jpeg = bytes;
            else if ((m.imagem = CompactaFoto(jpeg::decode(bytes, tamanho))).isNull())
                return;
            lidas.insert(pessoa, m);
        });
    }
    for (const PessoaDaFoto &p : distintas) {
        auto achada = lidas.constFind(p);
        if (achada == lidas.cend())
            achada = lidas.constFind(PessoaDaFoto{p.matricula, 0});
        if (achada != lidas.cend())
            miniaturas.insert(p, *achada);
    }
    return miniaturas;
}

} // namespace leitorFila
