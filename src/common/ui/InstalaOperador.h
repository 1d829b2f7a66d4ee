#pragma once
// Installs the data layer's operator hooks (data/Operador.h) over this folder's dialogs
// module, message panel, wait dialog and application object. The program, the search
// program and every test program call it once, after the application object exists.

void InstalaOperador();
