#pragma once
// Exceptions of the basic routines.

#include <QString>
#include <stdexcept>

// A text that cannot be converted to the value asked for (a number, a date, a code page).
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString &texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// A routine called with an argument it cannot work with.
class ErroArgumento : public std::runtime_error {
public:
    explicit ErroArgumento(const QString &texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};
