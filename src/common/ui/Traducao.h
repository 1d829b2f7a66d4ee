#pragma once
// Brazilian Portuguese for the dialogs and texts of Qt itself.

class QCoreApplication;

// Loads Qt's own pt_BR translation into the application; false when it is not installed.
bool InstalaTraducaoPortugues(QCoreApplication &app);
