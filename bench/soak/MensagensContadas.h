#pragma once
// A station's answers to the program's dialogs: every message box is answered (a question
// with "Não", anything else with its first button) and counted by its text, with the parts
// that vary from one operation to the next (numbers, names) left out.

#include <QMap>
#include <QString>

class MensagensContadas {
public:
    // Installs itself as the dialogs' respondent until destroyed.
    MensagensContadas();
    ~MensagensContadas();
    MensagensContadas(const MensagensContadas &) = delete;
    MensagensContadas &operator=(const MensagensContadas &) = delete;

    // How many times each kind of text was shown.
    const QMap<QString, int> &porTexto() const { return porTexto_; }
    // Texts that none of the board's operations says when another station got there first:
    // an error, a consistency warning, anything else.
    int inesperadas() const { return inesperadas_; }

    // The text a message is counted under.
    static QString tipo(const QString &texto);
    // True for a message that a board operation gives when the data changed at another station.
    static bool esperada(const QString &tipo);

private:
    QMap<QString, int> porTexto_;
    int inesperadas_ = 0;
};
