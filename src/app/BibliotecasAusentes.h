#pragma once
// Library names of the Unicode library that the loader did not find, answered from memory.

namespace bibliotecasAusentes {

// Whether `nome` is a name under which the embedded engine looks for its Unicode library
// ("libicuuc.so.<version>" or "libicui18n.so.<version>", a bare name with no folder).
bool NomeDaBibliotecaUnicode(const char *nome);

// How many loads of such a name were answered from memory so far.
int RespondidasDeMemoria();

} // namespace bibliotecasAusentes
