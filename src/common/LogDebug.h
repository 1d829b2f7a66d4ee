#pragma once
// The debug log "logdebug.log" in the current folder, written only in debug mode.

#include <QString>

// True when the program was started with a debug switch (set by the data module).
extern bool ModoDebug;

// Appends "dd/mm/yy hh:mm[:ss] text" as one line; throws std::runtime_error when the file
// cannot be opened or written.
void GravaLogDebug(const QString &texto, bool comSegundos);
