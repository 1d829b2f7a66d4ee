// The embedded engine finds its Unicode library by trying a long list of library names: every
// version from the oldest up, each under three spellings, each spelling twice, once in the
// engine and once more in its character-set module. At start-up that is nearly a thousand
// loads, for about 160 names, almost all of them not there; and the loader looks for each one
// in every folder it knows and in its cache, a fifth of a millisecond or more on some machines,
// with a lock that makes the two searches run one after the other. The loader's answer for a
// name does not change while the program runs (the engine, for its part, keeps the library it
// found for the rest of the process), so a name of that library that the loader did not find
// is answered from memory when it is asked again. Every other load goes to the loader as it
// came, and so does the first load of every name.
//
// The program's own `dlopen` stands in front of the C library's for the whole process (the
// executable exports it; see the build), and forwards to it.

#include "app/BibliotecasAusentes.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string>

namespace bibliotecasAusentes {

namespace {

std::atomic<int> respondidas{0};

std::mutex &guarda()
{
    static auto *m = new std::mutex; // never destroyed: a load may come during the process's end
    return *m;
}

std::set<std::string> &ausentes()
{
    static auto *nomes = new std::set<std::string>;
    return *nomes;
}

using FuncaoDlopen = void *(*)(const char *, int);

FuncaoDlopen dlopenDoCarregador()
{
    static const auto funcao = reinterpret_cast<FuncaoDlopen>(dlsym(RTLD_NEXT, "dlopen"));
    return funcao;
}

bool comecaCom(const char *texto, const char *prefixo, const char **resto)
{
    const size_t n = std::strlen(prefixo);
    if (std::strncmp(texto, prefixo, n) != 0)
        return false;
    *resto = texto + n;
    return true;
}

} // namespace

bool NomeDaBibliotecaUnicode(const char *nome)
{
    const char *versao = nullptr;
    if (!nome || !(comecaCom(nome, "libicuuc.so.", &versao) || comecaCom(nome, "libicui18n.so.", &versao)))
        return false;
    if (*versao == '\0')
        return false;
    for (const char *c = versao; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || *c == '_'))
            return false;
    return true;
}

int RespondidasDeMemoria()
{
    return respondidas.load();
}

} // namespace bibliotecasAusentes

extern "C" void *dlopen(const char *arquivo, int modo)
{
    using namespace bibliotecasAusentes;
    const FuncaoDlopen carregador = dlopenDoCarregador();
    if (!NomeDaBibliotecaUnicode(arquivo))
        return carregador(arquivo, modo);
    {
        std::lock_guard<std::mutex> trava(guarda());
        if (ausentes().count(arquivo)) {
            ++respondidas;
            return nullptr;
        }
    }
    // The loader's own answer; the lock is not held across it (a library's start may load
    // another).
    void *biblioteca = carregador(arquivo, modo);
    if (!biblioteca) {
        std::lock_guard<std::mutex> trava(guarda());
        ausentes().insert(arquivo);
    }
    return biblioteca;
}
