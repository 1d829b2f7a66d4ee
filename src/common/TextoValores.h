#pragma once
// Text helpers shared by the member search and the data modules.

#include <QString>

// Folds accented Portuguese letters to plain ones, one character for one; optionally upper
// case and apostrophes as blanks.
QString RemoveAcentos(const QString &texto, bool maiusculas, bool apostrofo);
// Removes blanks, ".", "/", "-" and "," (a document number's punctuation).
QString LimpaPontuacao(const QString &texto);
