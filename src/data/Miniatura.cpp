// Building a photo's thumbnail through working files in the program's folder.

#include "data/UDM.h"

#include "common/ui/Dialogos.h"
#include "common/Miniaturas.h"
#include "common/Programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The first free "temp_thumb_NNNN.jpg" of the program's folder (an existing file that can
// be deleted counts as free).
QString arquivoDeTrabalho()
{
    const QDir pasta(programa::pasta());
    QString nome;
    for (int contador = 1; contador <= 1000; ++contador) {
        nome = pasta.filePath(QStringLiteral("temp_thumb_%1.jpg").arg(contador, 4, 10, QLatin1Char('0')));
        if (!QFile::exists(nome) || QFile::remove(nome))
            return nome;
    }
    dialogos::MostraMensagem(QStringLiteral("Erro grave, não foi possivel excluir nenhum dos 1000 arquivos temporários"));
    return nome;
}

} // namespace

void TDM::GeraMiniatura(int codigo, int tipo, int codigoDependente, int largura, int altura)
{
    // Only the stored bytes go on: decoding at the smallest scale is enough to know that the
    // photo can be read (the scaling step decodes it again at the size it needs).
    std::optional<ImagemJpeg> foto = BuscaFoto(codigo, tipo, codigoDependente, false, QSize(1, 1));
    if (!foto)
        return;
    const QString arquivo = arquivoDeTrabalho();
    {
        QSaveFile saida(arquivo);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(foto->bytes) != foto->bytes.size() || !saida.commit())
            throw std::runtime_error(QStringLiteral("Cannot write %1").arg(arquivo).toStdString());
    }
    QCoreApplication::processEvents();
    foto.reset();
    RedimensionaJPEG(arquivo, largura, altura);

    SQLConnIMG.Open();
    QFile miniatura(QFileInfo(arquivo).absolutePath() + QStringLiteral("/_mini_") + QFileInfo(arquivo).fileName());
    if (!miniatura.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1").arg(miniatura.fileName()).toStdString());
    sqlIMG.setCommandtext(QStringLiteral("update fotos set imagem_mini = :imagem,  datahora_mini = current_timestamp, tipoIMG_mini = ") +
                          QStringLiteral("'jpg'") + QStringLiteral(" where codigo = ") + QString::number(codigo) +
                          QStringLiteral(" and tipo = ") + QString::number(tipo) + QStringLiteral(" and codigodependente = ") +
                          QString::number(codigoDependente));
    sqlIMG.ParamByName(QStringLiteral("Imagem")).AsBlob(miniatura.readAll());
    sqlIMG.ExecSQL();
    sqlIMG.setCommandtext(QString());
    SQLConnIMG.Close();
}
