#pragma once
// What every reader of the photo store shares: the row filter of a person's photos and the
// conversion of a stored file into a JPEG photo.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A JPEG photo: its bytes and its decoded picture.
struct ImagemJpeg {
    QByteArray bytes;
    QImage imagem;
};

// " codigo = C and coalesce(tipo,0) = T and coalesce(codigodependente, 0) = D": a person's
// rows as fetches find them (kind and dependant may be null; a dependant of 0 or less is 0).
QString FiltroFotoPessoa(int Codigo, int tipo, int CodigoDependente);

// The same filter for several members (kind 0, the holder): " codigo in (...) and ...". With
// `dependentes`, also the photos of those dependants of the members (kind 89, as the member
// search reads a dependant's): any listed member's dependant of a listed code, so the text
// stays short whatever the pairs asked for; the reader keeps the ones it wants.
QString FiltroFotoMembros(const QList<int> &matriculas, const QList<int> &dependentes = {});

// A stored file as a JPEG photo: JPEG as it is, PNG drawn onto a white bitmap and encoded.
// The picture is decoded no smaller than `tamanhoMinimo` (full size when it is invalid);
// nothing when it cannot be decoded.
std::optional<ImagemJpeg> FotoComoJpeg(const QByteArray &dados, const QString &tipo, QSize tamanhoMinimo);
