#pragma once
// Letterboxing a photo into the thumbnail box.

#include <QImage>
#include <QRect>
#include <QString>

// Where a photo of `tamanhoFoto` is drawn in a box of largura x altura: the longer side
// fits the box, the other follows the proportions (rounded half to even) and is centred
// (offset truncated toward zero). Throws ErroArgumento "Invalid Width" / "Invalid Height".
QRect GeometriaMiniatura(QSize tamanhoFoto, int largura, int altura);

// The letterboxed copy of a JPEG photo: a white box with the photo stretched into it. A
// null image when the bytes are not a decodable JPEG.
QImage MiniaturaDaFoto(const QByteArray &jpeg, int largura, int altura);

// The photo of `jpeg` decoded at the smallest scale libjpeg offers that still covers `destino`
// (the rectangle GeometriaMiniatura gives); null when the bytes do not decode.
QImage FotoParaMiniatura(const QByteArray &jpeg, const QRect &destino);

// A white box of largura x altura with `foto` (decoded at any size) stretched into `destino`.
QImage CaixaDaMiniatura(const QImage &foto, const QRect &destino, int largura, int altura);

// Reads the JPEG file `arquivo` and writes its letterboxed copy as the same folder +
// "_mini_" + the file name. Throws ErroArgumento for a box below 1 (before reading the file)
// and std::runtime_error when the file cannot be read, decoded or written.
void RedimensionaJPEG(const QString &arquivo, int largura, int altura);

// The thumbnail file of a working file: the same folder + "_mini_" + the file name.
QString ArquivoDaMiniatura(const QString &arquivo);

// Writes a working file (replacing it) without waiting for the disk; throws
// std::runtime_error when it cannot be written.
void GravaArquivoDeTrabalho(const QString &arquivo, const QByteArray &dados);

// The JPEG quality of thumbnails (the encoder's default).
inline constexpr int QualidadeMiniatura = 75;
