/*
 * Finds and appends in-memory rows by linear scan; the deque's push_back leaves references to
 * earlier rows valid, so a row handed out survives later appends until Cria clears the table.
 */
#include "data/ConfigCache.h"

#include <stdexcept>

LinhaConfig *ConfigCache::Localiza(int cpu, const QString &grupo, const QString &chave)
{
    if (!aberto_)
        throw std::logic_error("config: dataset not open (the configuration is not loaded yet)");
    for (LinhaConfig &l : linhas_)
        if (l.cpu == cpu && l.grupo.compare(grupo, Qt::CaseInsensitive) == 0 && l.chave.compare(chave, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

LinhaConfig &ConfigCache::Acrescenta(const LinhaConfig &linha)
{
    linhas_.push_back(linha);
    return linhas_.back();
}
