#include "fb/CharacterSetModule.h"

#include <QFile>

#include <dlfcn.h>
#include <firebird/Interface.h>

namespace fb {

namespace {

// The module's interface for a collation's attributes: (collation, character set, the module's
// settings, attributes given, their length, room for the result, its length) -> the result's
// length. With no room it only measures, which is all that is asked here.
using SetupAttributes = unsigned (*)(const char *, const char *, const char *, unsigned, const unsigned char *, unsigned,
                                     unsigned char *);

// The module's file, as the engine's module loader names it on this system.
constexpr char kModuleFile[] = "/libfbintl.so";

} // namespace

QString characterSetFolder(const ClientLibrary &library)
{
    using GetMaster = Firebird::IMaster *(*)();
    const auto getMaster = reinterpret_cast<GetMaster>(library.symbol("fb_get_master_interface"));
    if (!getMaster)
        return QString();
    try {
        Firebird::IMaster *master = getMaster();
        Firebird::IConfigManager *config = master ? master->getConfigManager() : nullptr;
        const char *folder = config ? config->getDirectory(Firebird::IConfigManager::DIR_INTL) : nullptr;
        return folder ? QFile::decodeName(folder) : QString();
    } catch (...) {
        return QString();
    }
}

bool prepareCharacterSetModule(const ClientLibrary &library)
{
    const QString folder = characterSetFolder(library);
    if (folder.isEmpty())
        return false;
    // Never closed: the engine uses the same loaded module for the rest of the process.
    void *module = dlopen(QFile::encodeName(folder + QLatin1String(kModuleFile)).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    const auto setup = reinterpret_cast<SetupAttributes>(dlsym(module, "LD_setup_attributes"));
    if (!setup)
        return false;
    try {
        // A Unicode collation of a character set the module owns: setting up its attributes
        // needs the Unicode library's version, so the module looks for the library here.
        static const unsigned char none[] = "";
        return setup("ISO8859_1_UNICODE", "ISO8859_1", "", 0, none, 0, nullptr) != ~0u;
    } catch (...) {
        // The module's own exceptions (no Unicode library found) stay here.
        return false;
    }
}

} // namespace fb
