#pragma once
// The settings scrambler with which passwords are kept in the settings file.

#include <QString>

// Mode "C" scrambles, mode "D" unscrambles; any other mode, or an empty text, gives an
// empty text. The key is the deployment setting ChaveEmbaralhamento (94 characters).
// Mode "D" throws ErroConversao on a pair that is not hexadecimal (or on a text of one pair
// only); a missing key throws ErroArgumento.
QString Embaralha(const QString &modo, const QString &texto);

// A built-in secret needed at run time. Selector 'd': the hosted-service password, kept
// scrambled in the deployment setting SegredoInternoD. Other selectors give an empty text.
QString SegredoInterno(QChar seletor);
