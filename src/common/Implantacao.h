#pragma once
// Deployment settings: credentials, hosts, addresses and keys that differ per installation
// and never appear in the code. They come from the file "implantacao.ini" (section
// "implantacao"; beside the executable, else in /etc/filaeventos), read once; an environment variable FILAEVENTOS_ +
// the key in upper case with every other character than letters and digits as "_" takes
// precedence (for instance FILAEVENTOS_CHAVEEMBARALHAMENTO). Values are never logged.

#include <QString>

namespace implantacao {

// Keys used by the program.
inline constexpr const char *ChaveEmbaralhamento = "ChaveEmbaralhamento"; // scrambler key, 94 characters
inline constexpr const char *SegredoInternoD = "SegredoInternoD";         // scrambled hosted-service password
inline constexpr const char *EnderecoSite = "EnderecoSite";               // maker's web site, no trailing slash
inline constexpr const char *EmailSuporte = "EmailSuporte";               // maker's support e-mail
// Database connections.
inline constexpr const char *SenhaPadraoAdministrador = "SenhaPadraoAdministrador"; // server's default SYSDBA password
inline constexpr const char *HostHospedagem = "HostHospedagem";           // the product's hosting service
inline constexpr const char *HostSegundoProvedor = "HostSegundoProvedor"; // a second hosting provider
inline constexpr const char *AliasHospedado1 = "AliasHospedado1";         // aliases of the fixed hosted database
inline constexpr const char *AliasHospedado2 = "AliasHospedado2";
inline constexpr const char *BaseHospedada = "BaseHospedada";             // the hosted club database string
inline constexpr const char *BaseHospedadaImagens = "BaseHospedadaImagens"; // the hosted images database string
// Folder of the club databases on a remote server, proposed by the database setup
// (with a trailing separator).
inline constexpr const char *PastaBaseRemota = "PastaBaseRemota";
inline constexpr const char *PrefixoSenhaDerivada = "PrefixoSenhaDerivada"; // one character
inline constexpr const char *SufixoSenhaDerivada = "SufixoSenhaDerivada";   // four characters
// Download of a missing client library: HTTPS base address and the SHA-256 of each file.
inline constexpr const char *EnderecoArquivos = "EnderecoArquivos";
inline constexpr const char *Sha256Cliente30 = "Sha256_fbclient30.dll";
inline constexpr const char *Sha256Cliente25 = "Sha256_fbclient25.dll";
// Member-card links scanned into the member search: the club-card web site's host (13
// characters, after "http://") and the card QR service's host (16 characters, after "https://").
inline constexpr const char *HostCarteiraClube = "HostCarteiraClube";
inline constexpr const char *HostQrCarteira = "HostQrCarteira";
// The maker's support server, where error reports go.
inline constexpr const char *SuporteServidor = "SuporteServidor";         // empty: databases opened locally (embedded)
inline constexpr const char *SuporteUsuario = "SuporteUsuario";
inline constexpr const char *SuporteSenha = "SuporteSenha";
inline constexpr const char *SuporteDestinatario = "SuporteDestinatario"; // 11 digits
inline constexpr const char *SuporteBaseProgramas = "SuporteBaseProgramas";
inline constexpr const char *SuporteBaseMembros = "SuporteBaseMembros";
inline constexpr const char *SuporteBaseCliente = "SuporteBaseCliente";
// The largest photo decoded, in megapixels (empty: 50). Photos whose header claims more
// are shown as no photo.
inline constexpr const char *LimiteMegapixelsFoto = "LimiteMegapixelsFoto";

// The value of a setting; empty when it is not configured.
QString valor(const char *chave);

// The file the settings come from.
QString arquivo();

// Test seam: a value that takes precedence over the file and the environment until
// `restaura` is called.
void define(const char *chave, const QString &valor);
void restaura();

} // namespace implantacao
