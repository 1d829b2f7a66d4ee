#pragma once
// Where the settings files live. A portable install (the executable's folder is writable)
// keeps "tembro.ini" beside the executable; an installed program keeps it in the user's
// configuration folder ($XDG_CONFIG_HOME/filaeventos, else ~/.config/filaeventos). The
// deployment file "implantacao.ini" is read beside the executable when it is there, else
// from the system folder /etc/filaeventos. The files the program writes for itself follow the
// settings: beside the executable when portable, in the user's data folder otherwise.

#include <QString>

namespace locaisConfiguracao {

// True when the executable's folder is writable and is not one of the system's program
// folders (/usr/bin, /usr/local/bin, ...): settings stay beside the executable.
bool portatil();

// Folder of "tembro.ini", without a trailing separator. The user's folder is created when
// it is the one chosen, so the first write finds it.
QString pastaIni();

// The user's configuration folder of the program (chosen when the install is not portable).
QString pastaUsuario();

// The user's data folder of the program ($XDG_DATA_HOME/filaeventos, else
// ~/.local/share/filaeventos), not created.
QString pastaDadosUsuario();

// The program's working folder, where it writes its own files (the debug log, the statements
// log, the face engine's folder "Reconhecimento"): the executable's folder when the install is
// portable, else the user's data folder, created when it is the one chosen.
QString pastaTrabalho();

// The system folder of the deployment settings ("/etc/filaeventos").
QString pastaSistema();

// The deployment settings file: beside the executable when it exists there, else in the
// system folder.
QString arquivoImplantacao();

// Test seams: another system folder (empty: the real one) and the executable's folder seen
// as read-only, as it is for a user of a program installed under /usr (false: the real test).
void simulaPastaSistema(const QString &pasta);
void simulaSomenteLeitura(bool somenteLeitura);

} // namespace locaisConfiguracao
