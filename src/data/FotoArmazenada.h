#pragma once
// A photo's stored file as the images database holds it, shared by the photo store and the
// thumbnail builder so that each reads the row once.

#include <QByteArray>
#include <QString>
#include <optional>

class TDM;

struct FotoArmazenada {
    QByteArray dados;
    QString tipo; // the file type in lower case ("jpg", "png", ...)
};

// The person's current stored file (with `Miniatura`, the thumbnail when there is one), or
// none when the images database is unusable or holds no such file. Connects the images
// database when needed and leaves it connected.
std::optional<FotoArmazenada> LeFotoArmazenada(TDM &dm, int Codigo, int tipo, int CodigoDependente, bool Miniatura);

// The stored file as JPEG bytes: a JPEG as it is (unchecked), a PNG drawn on white and
// encoded; empty when a PNG cannot be read.
QByteArray BytesJpeg(const FotoArmazenada &foto);
