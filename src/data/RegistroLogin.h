#pragma once
// The log-in register: one row of `logados` per run of a program on a computer, opened at
// its start and closed at its end; runs of the same computer left open are closed at a start.

#include <QString>

// The current run's row code (empty until IniciaLog runs).
extern QString CodigoLogin;
// The operator's name written into the rows; this program leaves it empty.
extern QString NomeUsuario;

// The program's version as the register shows it: major "." minor "." and the lower
// version word (patch × 65536 + tweak) as one number, from the build's project version.
QString VersaoDoPrograma();
