/*
 * Seeds a club database and a photo database, then opens the real board widget on them so that
 * tests can drive it through its panels. The constructor only writes rows; a test adds its own
 * with entrada, executaClube or fotoDeDependente and then calls abre, which creates the widget.
 * The panel lookups and seleciona dereference that widget, so they need abre first. Rows are
 * written outside the widget, so a test can also change them while the board is open.
 */
#pragma once
// A queue board on a club with locations, courts, members and photos, started for real
// through the data module.

#include "common/JpegCodec.h"
#include "board/UFilaEventos.h"
#include "components/USelecionaCOMBO.h"
#include "support/ModuloDados.h"

#include <QPainter>
#include <functional>

namespace testing_support {

// A JPEG of one colour.
inline QByteArray jpegDeCor(QSize tamanho, QColor cor)
{
    QImage imagem(tamanho, QImage::Format_RGB888);
    imagem.fill(cor);
    // JPEG is lossy, so the decoded colour can be slightly off; the threshold in corDaFoto absorbs
    // that.
    return jpeg::encode(imagem, 90);
}

class QuadroDeTeste {
public:
    explicit QuadroDeTeste(Backend backend = Backend::Embedded) : m(backend)
    {
        m.configuraPadrao();
        // Each location is a different case: 10 has courts and no end date, 20 ended yesterday, 30
        // has no court, 40 is inactive and 50 ends tomorrow. Court 102 has neither description nor
        // capacity, and 103 has capacity 0; the browser test expects only 101 and 102 on the page
        // of location 10. Changing a row here changes what such tests count.
        executaClube({
            "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (10, 'Tênis', 'T')",
            "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO, FIM) values (20, 'Areia', 'T', current_date - 1)",
            "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (30, 'Sem quadras', 'T')",
            "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO) values (40, 'Inativo', 'F')",
            "insert into EVENTOS (CODIGO, DESCRICAO, ATIVO, FIM) values (50, 'Futuro', 'T', current_date + 1)",
            "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (101, 'Central', 1, 10, 4)",
            "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (102, null, 2, 10, null)",
            "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (103, 'Em reforma', 3, 10, 0)",
            "insert into SRACOMODACAO (CODIGO, DESCRICAO, NUMERO, \"LOCAL\", lotacao) values (201, 'Areia 1', 1, 20, 4)",
        });
        // Members 1001 to 1020. arg fills both %1 marks, so i = 3 gives number 1003 and name
        // 'SÓCIO 1003'. The temporary byte array lives until the call ends, which keeps the
        // pointer in the list valid.
        for (int i = 1; i <= 20; ++i)
            executaClube({QStringLiteral("insert into ass001 (numerodacota, nomedotitular, ativo) values (%1, 'SÓCIO %1', 'T')")
                              .arg(1000 + i).toUtf8().constData()});
        // Photos: member 1001 has a thumbnail (red) and a full photo (blue); 1002 only a full
        // photo (green).
        fb::Connection imagens;
        // Declared before the query that points to it, so it is destroyed after the query.
        imagens.attach(m.imagens);
        TFDQueryLegado foto(&imagens);
        foto.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, imagem_mini, tipoimg_mini) "
                                           "values (:c, 0, 0, :i, 'jpg', :m, 'jpg')"));
        foto.ParamByName(QStringLiteral("c")).AsInteger(1001);
        // The two pictures differ in colour so that a test can tell which column was shown: blue
        // is the full photo, red the thumbnail.
        foto.ParamByName(QStringLiteral("i")).AsBlob(jpegDeCor(QSize(300, 400), Qt::blue));
        foto.ParamByName(QStringLiteral("m")).AsBlob(jpegDeCor(QSize(120, 160), Qt::red));
        foto.ExecSQL();
        foto.ParamByName(QStringLiteral("c")).AsInteger(1002);
        foto.ParamByName(QStringLiteral("i")).AsBlob(jpegDeCor(QSize(300, 400), Qt::green));
        // The query is reused, so the red thumbnail of 1001 has to be cleared here or 1002 would
        // get it too.
        foto.ParamByName(QStringLiteral("m")).Clear();
        foto.ExecSQL();
    }
    // The board must go before the module it runs on. The member order below gives the same
    // result, since quadro is declared after m.
    ~QuadroDeTeste() { quadro.reset(); }

    // A dependant's own photo (kind 89, as the member search reads it), a thumbnail of `cor`.
    void fotoDeDependente(int matricula, int dependente, QColor cor)
    {
        fb::Connection imagens;
        imagens.attach(m.imagens);
        TFDQueryLegado foto(&imagens);
        foto.setCommandtext(QStringLiteral("insert into fotos (codigo, tipo, codigodependente, imagem, tipoimg, imagem_mini, tipoimg_mini) "
                                           "values (:c, 89, :d, :i, 'jpg', :m, 'jpg')"));
        foto.ParamByName(QStringLiteral("c")).AsInteger(matricula);
        foto.ParamByName(QStringLiteral("d")).AsInteger(dependente);
        foto.ParamByName(QStringLiteral("i")).AsBlob(jpegDeCor(QSize(120, 160), cor));
        // Both columns hold the same colour, so it tells whose photo is shown but not which column
        // it came from.
        foto.ParamByName(QStringLiteral("m")).AsBlob(jpegDeCor(QSize(120, 160), cor));
        foto.ExecSQL();
    }
    // The colour of a picture's middle, by name ("vermelha", "verde", "azul", "amarela"), or
    // "sem foto".
    static QString corDaFoto(const QImage &imagem)
    {
        if (imagem.isNull())
            return QStringLiteral("sem foto");
        const QColor c = imagem.pixelColor(imagem.width() / 2, imagem.height() / 2);
        // A channel counts as lit above 200: (254, 0, 0) gives only r and so "vermelha", while red
        // and green together give "amarela".
        const bool r = c.red() > 200, g = c.green() > 200, b = c.blue() > 200;
        if (r && g && !b)
            return QStringLiteral("amarela");
        if (r && !g && !b)
            return QStringLiteral("vermelha");
        if (!r && g && !b)
            return QStringLiteral("verde");
        if (!r && !g && b)
            return QStringLiteral("azul");
        // Any other mix comes back as its hex name, white as "#ffffff", so a failed comparison
        // shows the colour found.
        return c.name();
    }

    void executaClube(std::initializer_list<const char *> sqls)
    {
        // Statements run in list order, each in a query of its own, so a row can refer to one
        // inserted earlier in the list.
        for (const char *sql : sqls) {
            TFDQueryLegado q(&m.clubeDireto());
            q.setCommandtext(QString::fromUtf8(sql));
            q.ExecSQL();
        }
    }
    // A waiting entry written straight into the table (as another station would).
    int entrada(int evento, int matricula, const QString &equipe, const QString &categoria = QStringLiteral("DUPLA"),
                const QString &pago = QStringLiteral("F"), int sorteio = 0)
    {
        TFDQueryLegado q(&m.clubeDireto());
        q.setCommandtext(QStringLiteral("insert into cadastrados (Evento, Matricula, Nome, Data, sorteio, Equipe, Categoria, PAGO) "
                                        "values (?, ?, ?, current_date, ?, ?, ?, ?) returning codigo"));
        q.Params(0).AsInteger(evento);
        q.Params(1).AsInteger(matricula);
        // The name is built from the number, not read from ass001; a test that renames a member
        // has to update the entry as well.
        q.Params(2).AsString(QStringLiteral("SÓCIO %1").arg(matricula));
        // Data is filled by current_date and has no mark, so index 3 is sorteio.
        q.Params(3).AsInteger(sorteio);
        q.Params(4).AsString(equipe);
        q.Params(5).AsString(categoria);
        q.Params(6).AsString(pago);
        // Opened rather than executed because "returning" yields a row: the code of the new entry,
        // by which a test can address it later.
        q.Open();
        return q.Fields(0).AsInteger();
    }

    TFrmFilaEventos &abre()
    {
        m.inicia();
        quadro = std::make_unique<TFrmFilaEventos>(QStringList{QStringLiteral("FilaEventos")});
        quadro->FormCreate();
        quadro->show();
        QCoreApplication::processEvents();
        // Drops what startup recorded, so a test finds only the dialogs requested after opening.
        m.dialogos.pedidos.clear();
        return *quadro;
    }
    PainelClicavel *local(int tag)
    {
        // Cards are panels of the same class, so the name prefix is checked as well as the tag.
        // Without a match the result is null, which seleciona would pass on to the board.
        for (PainelClicavel *p : quadro->findChildren<PainelClicavel *>())
            if (p->objectName().startsWith(QLatin1String("Painel_Evento_")) && p->Tag == tag)
                return p;
        return nullptr;
    }
    void seleciona(int tag) { quadro->SelecionaLocal(local(tag)); }
    PainelClicavel *cartao(int codigo)
    {
        return quadro->findChild<PainelClicavel *>(QStringLiteral("painel_familia_%1").arg(codigo));
    }
    QList<PainelClicavel *> cartoes()
    {
        // Includes hidden cards, in the order of the widget tree, which need not be the order on
        // screen.
        QList<PainelClicavel *> lista;
        for (PainelClicavel *p : quadro->findChildren<PainelClicavel *>())
            if (p->objectName().startsWith(QLatin1String("painel_familia_")))
                lista << p;
        return lista;
    }
    fb::ResultSet clube(const QString &sql) { return m.consultaClube(sql); }

    // Answers the court dialog with `codigo` after running `enquantoAberto` (what another
    // station does while the operator looks at the dialog). The answer stays installed until
    // the dialogs seam is given another.
    static void respondeQuadra(int codigo, std::function<void()> enquantoAberto)
    {
        // Both values are captured by copy because the executor outlives this call; whatever
        // enquantoAberto itself refers to must live as long. The cast is unchecked, so no other
        // kind of dialog may open while this answer is installed.
        dialogos::instalaExecutorModal([codigo, enquantoAberto](QDialog *d) {
            auto *f = static_cast<TFrmSelecionaCOMBO *>(d);
            // Runs before the choice is made, so the change lands while the dialog is still open.
            // An empty function would throw here.
            enquantoAberto();
            f->cbItem->Posiciona(codigo);
            f->BitBtn1->click();
            return f->result();
        });
    }

    ModuloDados m;
    std::unique_ptr<TFrmFilaEventos> quadro;
};

} // namespace testing_support
