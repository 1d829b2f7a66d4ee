#pragma once
// Letterboxing a photo into the thumbnail box.

#include <QImage>
#include <QRect>
#include <QString>

// Where a photo of `tamanhoFoto` is drawn in a box of largura x altura: the longer side
// fits the box, the other follows the proportions (rounded half to even) and is centred
// (offset truncated toward zero). Throws ErroArgumento "Invalid Width" / "Invalid Height".
QRect GeometriaMiniatura(QSize tamanhoFoto, int largura, int altura);

// The letterboxed copy of a JPEG photo: a white box with the photo stretched into it.
QImage MiniaturaDaFoto(const QByteArray &jpeg, int largura, int altura);

// Reads the JPEG file `arquivo` and writes its letterboxed copy as the same folder +
// "_mini_" + the file name. Throws ErroArgumento for a box below 1 (before reading the file)
// and std::runtime_error when the file cannot be read, decoded or written.
void RedimensionaJPEG(const QString &arquivo, int largura, int altura);

// The JPEG quality of thumbnails (the encoder's default).
inline constexpr int QualidadeMiniatura = 75;
